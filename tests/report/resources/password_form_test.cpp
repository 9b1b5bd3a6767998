// The password form's texts come from the string store, so a language file
// reaches the caption, the prompt and both buttons.
#include "platform/forms/ui_services.h"
#include "report/resources/password_form.h"
#include "report/resources/resources.h"

#include <gtest/gtest.h>

// Four store texts are swapped for translations, the form is run against a scripted headless
// answer, and the recorded request is compared with them. The old texts are saved because the
// store is shared by the whole process.
TEST(PasswordForm, EveryTextFollowsTheStore) {
  const char *keys[] = {"5000", "5001", "1", "2"};
  const char *translated[] = {"Lozinka", "Unesite lozinku:", "U redu", "Odustani"};
  QString saved[4];
  for (int i = 0; i < 4; ++i) {
    saved[i] = qlxResources().Get(keys[i]);
    qlxResources().Add(keys[i], QString::fromUtf8(translated[i]));
  }
  TScopedHeadlessUI ui;
  ui->passwordAnswers = {{true, "typed"}};
  QString password;
  const bool accepted = TqlxPasswordForm().ShowModal(password);
  // Restored before any check, since a failing ASSERT returns at once and would leave the
  // translations behind.
  for (int i = 0; i < 4; ++i)
    qlxResources().Add(keys[i], saved[i]);

  EXPECT_TRUE(accepted);
  EXPECT_EQ(password, "typed");
  ASSERT_EQ(ui->passwordRequests.size(), 1u);
  const TPasswordRequest &request = ui->passwordRequests[0];
  EXPECT_EQ(QStringList({request.caption, request.prompt, request.okCaption, request.cancelCaption}),
            QStringList({"Lozinka", "Unesite lozinku:", "U redu", "Odustani"}));
}
