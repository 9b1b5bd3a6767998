// FormatMaskText: values laid into edit masks, from the left and (with "!") from
// the right, with and without literals in the value, case changes and escapes.
#include "platform/rtl/edit_mask.h"

#include <gtest/gtest.h>

namespace {

TEST(EditMask, FormatMaskTextLaysTheValueIntoTheMask) {
  TFormatSettings settings = DefaultFormatSettings();
  settings.DateSeparator = QChar('.');
  settings.TimeSeparator = QChar('-');
  struct Case {
    const char *mask;
    const char *value;
    const char *expected;
  };
  const Case cases[] = {
      {"!(999)000-0000;0;_", "5551234567", "(555)123-4567"},
      {"!(999)000-0000;0;_", "1234567", "(   )123-4567"},
      {"(999)000-0000;0;_", "1234567", "(123)456-7   "},
      {"(999)000-0000;1;_", "(555)123-4567", "(555)123-4567"},
      {"(999)000-0000", "(555)123-4567", "(555)123-4567"},
      {"000-000;0", "1234567890", "123-456"},
      {">LL<ll;0", "abCD", "ABcd"},
      {">L<>l<L;0", "aBC", "ABc"},
      {"00/00/0000;0", "31122024", "31.12.2024"},
      {"00:00;0", "1230", "12-30"},
      {"\\A00;0", "12", "A12"},
      {"0\\;0;0", "12", "1;2"},
      {"00_00;0", "1234", "12 34"},
      {"", "abc", ""},
      {"000;0", "", "   "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(FormatMaskText(c.mask, c.value, settings), c.expected) << c.value;
  }
}

} // namespace
