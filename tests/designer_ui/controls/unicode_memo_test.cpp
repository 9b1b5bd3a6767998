// The wide-text edit: report texts go in and come out unchanged, and setting
// the text shown already notifies nobody.
#include "designer_ui/controls/unicode_memo.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(UnicodeMemo, TextsRoundTripWithTheirLineBreaksAndCharacters) {
  TUnicodeMemo memo;
  const QString texts[] = {
      "one\r\ntwo\r\n",
      // Beyond the basic plane: surrogate pairs stay whole.
      QString::fromUtf8("\xF0\x9F\x98\x80 and \xF0\x9D\x94\x98\r\nline"),
      // A non-breaking space stays one.
      QString::fromUtf8("1\xC2\xA0" "000 kn"),
      "",
  };
  for (const QString &text : texts) {
    memo.SetWideText(text);
    EXPECT_EQ(memo.GetWideText(), text) << text.toStdString();
  }
  // Lone CR and LF break lines too and come back as CR LF.
  memo.SetWideText("a\rb\nc");
  EXPECT_EQ(memo.GetWideText(), "a\r\nb\r\nc");
}

TEST(UnicodeMemo, OnlyAChangedTextNotifies) {
  TUnicodeMemo memo;
  memo.SetWideText("first\r\nsecond");
  QSignalSpy changes(&memo, &QPlainTextEdit::textChanged);
  memo.SetWideText("first\r\nsecond");
  EXPECT_EQ(changes.count(), 0);
  memo.SetWideText("first\nsecond");
  EXPECT_EQ(changes.count(), 0);
  memo.SetWideText("other");
  EXPECT_GE(changes.count(), 1);
}

} // namespace
