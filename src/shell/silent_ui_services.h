// While an object of this class lives, nothing asks the user: message boxes,
// questions, password prompts, file, colour, font and print dialogs and modal
// forms are answered with Cancel without showing; everything else goes to the
// services that were in use, which are put back afterwards. The scanner reads
// templates under it.
#pragma once

#include "platform/forms/control_host.h"
#include "platform/forms/ui_services.h"

class TSilentUIServices : public IUIServices {
public:
  TSilentUIServices();
  ~TSilentUIServices() override;
  TSilentUIServices(const TSilentUIServices &) = delete;
  TSilentUIServices &operator=(const TSilentUIServices &) = delete;

  int MessageBox(const QString &text, const QString &caption, unsigned flags) override;
  bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
  bool PasswordQuery(const TPasswordRequest &request, QString &value) override;
  QString FileDialog(const TFileDialogRequest &request) override;
  bool ColorDialog(TColor &) override { return Suppress(); }
  bool FontDialog(TFont &) override { return Suppress(); }
  bool PrintDialog(TPrintDialogRequest &) override { return Suppress(); }
  int ShowModal(TForm &form) override;
  void ProcessMessages() override { previous_.ProcessMessages(); }
  QString ClipboardText() override { return previous_.ClipboardText(); }
  void SetClipboardText(const QString &text) override { previous_.SetClipboardText(text); }
  bool OpenDocument(const QString &target) override { return false; }
  std::unique_ptr<IProgressView> CreateProgressView() override { return previous_.CreateProgressView(); }
  std::unique_ptr<TParentForm> CreateControlHost() override { return previous_.CreateControlHost(); }

  // How many requests were answered without asking.
  int Suppressed() const { return suppressed_; }

private:
  bool Suppress() {
    ++suppressed_;
    return false;
  }

  IUIServices &previous_;
  int suppressed_ = 0;
};
