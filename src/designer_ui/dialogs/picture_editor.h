// TqlxPictureEditorForm: the picture editor. A toolbar loads, copies, pastes
// and clears the picture; the image sits centred in a scroll box, stretched
// when it is larger than the box; the status bar shows its size.
#pragma once

#include "platform/graphics/picture.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class QStatusBar;
class TqlxReport;

namespace qlx::designer_ui {

class TqlxPictureEditorForm : public QDialog {
public:
  TqlxPictureEditorForm(TqlxReport *report, QWidget *parent);
  TPicture &Picture() { return picture_; }
  // The picture changed: the image and the status follow.
  void ShowPicture();
  void Load();
  void Copy();
  void Paste();
  void Clear();
  QLabel *Image() const { return image_; }
  QString StatusText() const;
  bool Stretched() const { return stretched_; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TPicture picture_;
  QScrollArea *box_ = nullptr;
  QLabel *image_ = nullptr;
  QStatusBar *status_ = nullptr;
  bool stretched_ = false;
};

// Edits picture modally; true after OK, when picture has taken the result.
bool EditPicture(TqlxReport *report, TPicture &picture, QWidget *parent);

} // namespace qlx::designer_ui
