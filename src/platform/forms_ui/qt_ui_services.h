// UI services on Qt Widgets: the implementation the program installs at start-up.
#pragma once

#include "platform/forms/ui_services.h"

#include <memory>

class TQtUIServices : public IUIServices {
public:
  int MessageBox(const QString &text, const QString &caption, unsigned flags) override;
  bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
  bool PasswordQuery(const TPasswordRequest &request, QString &value) override;
  QString FileDialog(const TFileDialogRequest &request) override;
  TFileDialogChoice FileDialogWithFilter(const TFileDialogRequest &request) override;
  bool ColorDialog(TColor &color) override;
  bool FontDialog(TFont &font) override;
  bool PrintDialog(TPrintDialogRequest &request) override;
  void ProcessMessages() override;
  QString ClipboardText() override;
  void SetClipboardText(const QString &text) override;
  bool OpenDocument(const QString &target) override;
  // A progress window that disables the window active at this moment.
  std::unique_ptr<IProgressView> CreateProgressView() override;
  // A hidden top-level widget (TQtParentForm).
  std::unique_ptr<TParentForm> CreateControlHost() override;
  // Shows the form's window application-modal and runs an event loop until
  // the form's modal result ends the run.
  int ShowModal(TForm &form) override;
};

class QDialog;
class QWidget;
// The password dialog: fixed 252 x 92 client area, prompt label "PasswordL",
// masked edit "PasswordE", buttons "OkB" (default) and "CancelB", all texts
// from the request; mirrored in a right-to-left user interface.
std::unique_ptr<QDialog> CreatePasswordDialog(QWidget *parent, const TPasswordRequest &request);

// Turns a "Description|*.ext|..." filter into Qt's "Description (*.ext);;..." form.
QString QtFileFilter(const QString &filter);
