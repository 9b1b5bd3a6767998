// Rich text is laid out in the faces the canvas draws: a family the platform
// substitutes is measured in its substitute at every size and weight, even
// where a face of bitmaps carries the family's own name.
#include "platform/graphics/font_substitution.h"
#include "platform/richtext/rich_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using qlx::richtext::TRichText;

namespace {

struct TMeasure {
  double width = 0;
  double height = 0;
};

TMeasure Measure(const QString &family, const char *format) {
  TRichText text;
  text.Load(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 %1;}}\\f0%2 Sales report for all regions\\par}")
                .arg(family, QLatin1String(format))
                .toLatin1());
  TMeasure measure;
  measure.height = text.ContentHeight(2000);
  measure.width = text.Document().begin().layout()->lineAt(0).naturalTextWidth();
  return measure;
}

} // namespace

TEST(RichFonts, SubstitutedFamiliesAreLaidOutInTheirSubstitute) {
  if (!QFile::exists(WineFontsFolder() + "/ms_sans_serif.ttf") || !QFile::exists(WineFontsFolder() + "/tahomabd.ttf"))
    GTEST_SKIP() << "Wine's fonts are not installed (fonts-wine)";
  ASSERT_EQ(SubstituteFontFamily("MS Sans Serif"), "Tahoma");
  for (const char *format : {"\\fs16", "\\fs16\\b", "\\fs48", "\\fs48\\b"}) {
    const TMeasure substituted = Measure("MS Sans Serif", format);
    const TMeasure substitute = Measure("Tahoma", format);
    EXPECT_NEAR(substituted.width, substitute.width, 0.5) << format;
    EXPECT_NEAR(substituted.height, substitute.height, 0.5) << format;
  }
}
