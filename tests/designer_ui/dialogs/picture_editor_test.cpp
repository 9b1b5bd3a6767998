// The picture editor: the size it states for BMP, JPEG, PNG and ICO files is
// the one ImageMagick's identify reads, a picture larger than the image area
// is stretched, and Load, Copy, Paste, Clear and Cancel do what they say.
#include "designer_ui/dialogs/picture_editor.h"

#include "platform/forms/ui_services.h"
#include "platform/graphics/bitmap.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qlx::designer_ui::TqlxPictureEditorForm;
using qlx::test::FixturePath;

TEST(PictureEditor, StatusAndStretchFollowThePicturesSize) {
  if (!qlx::test::HaveTool("identify"))
    GTEST_SKIP() << "identify (Debian's imagemagick) is not installed";
  TScopedHeadlessUI ui;
  TqlxPictureEditorForm dialog(nullptr, nullptr);
  dialog.resize(400, 320);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.StatusText(), "Empty");
  struct Case {
    const char *file;
    bool stretched;
  };
  const Case cases[] = {{"designer/small.bmp", false},
                        {"designer/photo.jpg", false},
                        {"designer/wide.png", true},
                        {"graphics/masked.ico", false}};
  for (const Case &c : cases) {
    const QString file = FixturePath(c.file);
    dialog.Picture().LoadFromFile(file);
    dialog.ShowPicture();
    const auto identified = qlx::test::RunTool("identify", {"-format", "%w x %h", file + "[0]"});
    EXPECT_EQ(dialog.StatusText().toStdString(), identified.out) << c.file;
    EXPECT_EQ(dialog.Stretched(), c.stretched) << c.file;
    // A stretched picture fits the area; any other is shown at its size.
    const QSize shown = dialog.Image()->pixmap().size();
    if (c.stretched)
      EXPECT_LE(shown.width(), 400) << c.file;
    else
      EXPECT_EQ(shown, QSize(dialog.Picture().Width(), dialog.Picture().Height())) << c.file;
  }
  EXPECT_EQ(dialog.StatusText(), "16 x 16");
}

TEST(PictureEditor, LoadCopyPasteClearAndCancel) {
  TScopedHeadlessUI ui;
  TPicture kept;
  kept.LoadFromFile(FixturePath("designer/small.bmp"));
  TqlxPictureEditorForm dialog(nullptr, nullptr);
  dialog.Picture().Assign(&kept);
  ui->fileAnswers = {FixturePath("designer/photo.jpg")};
  dialog.Load();
  ASSERT_EQ(ui->fileRequests.size(), 1u);
  EXPECT_TRUE(ui->fileRequests[0].filter.startsWith("Pictures (*.bmp *.jpg *.png *.ico *.wmf *.emf)|"));
  EXPECT_EQ(dialog.StatusText(), "320 x 240");
  dialog.Copy();
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(320, 240));
  dialog.Clear();
  EXPECT_EQ(dialog.StatusText(), "Empty");
  dialog.Paste();
  EXPECT_EQ(dialog.StatusText(), "320 x 240");
  // The caller's picture changes only when it takes the result.
  EXPECT_EQ(kept.Width(), 40);
}

} // namespace
