// The standard message boxes: icons, buttons, answers and captions from the store.
#include "platform/forms/ui_services.h"
#include "report/resources/message_boxes.h"
#include "report/resources/resources.h"

#include <gtest/gtest.h>

// Shared-store texts under mbError, mbConfirm and mbZozo become box captions, and a scoped
// headless UI records each box instead of showing it. The keys are set first so that the captions
// do not depend on earlier tests.
TEST(MessageBoxes, CaptionsIconsAndAnswers) {
  qlxResources().Add("mbError", "Error");
  qlxResources().Add("mbConfirm", "Confirm");
  qlxResources().Add("mbZozo", "Information");
  TScopedHeadlessUI ui;
  ui->messageAnswers = {IDNO};

  ShowErrorBox("Bad thing");
  EXPECT_EQ(AskConfirmation("Sure?", MB_YESNO), IDNO);
  ShowZozoBox("Done");

  // Asserted, not expected: the loop below indexes three records and must not run past the end.
  ASSERT_EQ(ui->messages.size(), 3u);
  struct Expected {
    const char *text;
    const char *caption;
    unsigned flags;
  } expected[] = {{"Bad thing", "Error", MB_OK | MB_ICONERROR},
                  {"Sure?", "Confirm", MB_YESNO | MB_ICONQUESTION},
                  {"Done", "Information", MB_OK | MB_ICONINFORMATION}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ui->messages[i].text, expected[i].text);
    EXPECT_EQ(ui->messages[i].caption, expected[i].caption);
    EXPECT_EQ(ui->messages[i].flags, expected[i].flags);
  }
}

TEST(MessageBoxes, CaptionFollowsALanguageChange) {
  TScopedHeadlessUI ui;
  qlxResources().Add("mbError", "Fehler");
  ShowErrorBox("x");
  // English goes back before the checks because later tests share this store; the recorded box
  // keeps the caption it was shown with.
  qlxResources().Add("mbError", "Error");
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].caption, "Fehler");
}
