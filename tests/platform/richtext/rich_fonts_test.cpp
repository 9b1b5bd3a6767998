// Rich text is laid out in the faces the canvas draws: a family is measured
// in the face that draws it at every size and weight, even where a face of
// bitmaps only carries the family's own name (Wine's "MS Sans Serif",
// "Courier", "System", ...).
#include "platform/graphics/font_face.h"
#include "platform/graphics/font_substitution.h"
#include "platform/richtext/rich_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using qlx::richtext::TRichText;

namespace {

const QString Sample = QStringLiteral("Sales report for all regions");

struct TMeasure {
  double width = 0;
  double height = 0;
};

TMeasure Measure(const QString &family, const QString &format) {
  TRichText text;
  text.Load(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 %1;}}\\f0%2 %3\\par}").arg(family, format, Sample).toLatin1());
  TMeasure measure;
  measure.height = text.ContentHeight(2000);
  measure.width = text.Document().begin().layout()->lineAt(0).naturalTextWidth();
  return measure;
}

bool WineFontsInstalled() {
  return QFile::exists(WineFontsFolder() + "/ms_sans_serif.ttf") && QFile::exists(WineFontsFolder() + "/tahomabd.ttf");
}

} // namespace

TEST(RichFonts, TextIsLaidOutWithTheAdvancesOfTheFaceThatDrawsIt) {
  if (!WineFontsInstalled())
    GTEST_SKIP() << "Wine's fonts are not installed (fonts-wine)";
  for (const char *family : {"MS Sans Serif", "Courier", "System", "Small Fonts", "Arial"}) {
    for (const bool bold : {false, true}) {
      const TMeasure laidOut = Measure(family, bold ? "\\fs48\\b" : "\\fs48");
      const TFontFace &face = GetFontFace(family, -32, bold ? TFontStyles{fsBold} : TFontStyles{});
      double drawn = 0;
      for (const QChar c : Sample)
        drawn += face.Advance(c.unicode());
      EXPECT_NEAR(laidOut.width, drawn, 2) << family << (bold ? " bold" : "");
    }
  }
}

TEST(RichFonts, SubstitutedFamiliesAreLaidOutInTheirSubstitute) {
  if (!WineFontsInstalled())
    GTEST_SKIP() << "Wine's fonts are not installed (fonts-wine)";
  ASSERT_EQ(SubstituteFontFamily("MS Sans Serif"), "Tahoma");
  for (const char *format : {"\\fs16", "\\fs16\\b", "\\fs48", "\\fs48\\b"}) {
    const TMeasure substituted = Measure("MS Sans Serif", format);
    const TMeasure substitute = Measure("Tahoma", format);
    EXPECT_NEAR(substituted.width, substitute.width, 0.5) << format;
    EXPECT_NEAR(substituted.height, substitute.height, 0.5) << format;
  }
}
