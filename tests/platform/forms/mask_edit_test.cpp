// The masked edit: our mask language translated for the widget, values laid in
// and read back by the platform's rules, and typing guided by the mask.
#include "platform/forms/mask_edit.h"
#include "platform/rtl/format_settings.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(MaskEdit, MasksTranslateIntoTheWidgetsLanguage) {
  const struct {
    const char *mask, *widget;
  } cases[] = {
      {"", ""},
      {"!(999)000-0000;1;_", "(000)999-9999;_"},
      {">LL<ll<>CcAa;0;*", ">AA<aa!XxNn;*"},
      // Letters that the widget reads as input classes stay literals.
      {"\\N\\X 00", "\\N\\X 99;_"},
      {"#", "#;_"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(WidgetInputMask(ParseEditMask(c.mask, FormatSettings())), c.widget) << c.mask;
}

TEST(MaskEdit, TextIsLaidIntoTheMaskAndReadBackByItsRules) {
  const struct {
    const char *mask, *value, *editText, *text;
  } cases[] = {
      // The value holds literals: they are skipped in the value and kept in Text.
      {"(000) 000-0000;1;_", "(555) 123-4567", "(555) 123-4567", "(555) 123-4567"},
      {"(000) 000-0000;1;_", "5551234567", "(555) 123-4567", "(555) 123-4567"},
      // Gaps in the value stay where they are; blanks read as spaces.
      {"000-000;1;_", "1 3", "1_3-___", "1 3-   "},
      // The value holds no literals; case follows the mask.
      {">LL-00;0;*", "ab12", "AB-12", "AB12"},
      // No mask: the text as it stands.
      {"", "free text", "free text", "free text"},
  };
  for (const auto &c : cases) {
    TMaskEdit edit(nullptr);
    edit.SetEditMask(c.mask);
    edit.SetText(c.value);
    EXPECT_EQ(edit.EditText(), c.editText) << c.mask << " / " << c.value;
    EXPECT_EQ(edit.Text(), c.text) << c.mask << " / " << c.value;
  }
}

TEST(MaskEdit, SettingTextChangesOnceAndTypingFollowsTheMask) {
  TMaskEdit edit(nullptr);
  edit.SetEditMask("(000) 000-0000;1;_");
  int changes = 0;
  edit.SetOnChange([&](TObject *) { ++changes; });
  edit.SetText("5551234567");
  EXPECT_EQ(changes, 1);

  edit.SetText("");
  auto &widget = static_cast<QLineEdit &>(edit.Widget());
  widget.setCursorPosition(0);
  QTest::keyClicks(&widget, "55x51234567");
  EXPECT_EQ(edit.Text(), "(555) 123-4567");
}

TEST(MaskEdit, ANewMaskKeepsTheText) {
  TMaskEdit edit(nullptr);
  edit.SetText("1234");
  edit.SetEditMask("00-00;0;_");
  EXPECT_EQ(edit.EditText(), "12-34");
  edit.SetEditMask("");
  EXPECT_EQ(edit.Text(), "1234");
}

} // namespace
