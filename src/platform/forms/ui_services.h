// The services through which non-window code talks to the user: message boxes,
// input and file dialogs, the event pump, the clipboard and opening documents.
// The program installs the Qt implementation; tests install the headless one.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

// Message-box buttons and icons, combinable as flags.
enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
};

// Message-box results.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct TFileDialogRequest {
  QString title;
  QString filter;      // "Description|*.ext|Other|*.a;*.b" as templates write it
  QString initialDir;
  QString fileName;
  bool save = false;
};

class IUIServices {
public:
  virtual ~IUIServices() = default;
  // Shows a message box; returns the pressed button (IDOK, IDYES, ...).
  virtual int MessageBox(const QString &text, const QString &caption, unsigned flags) = 0;
  // Asks for a line of text; false when the user cancelled (value untouched).
  virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
  // Asks for a password, shown masked; false when the user cancelled (value untouched).
  virtual bool PasswordQuery(const QString &caption, const QString &prompt, QString &value) = 0;
  // Asks for a file name; empty when cancelled.
  virtual QString FileDialog(const TFileDialogRequest &request) = 0;
  // Lets pending window events run once (long work calls this between steps).
  virtual void ProcessMessages() = 0;
  virtual QString ClipboardText() = 0;
  virtual void SetClipboardText(const QString &text) = 0;
  // Opens a file or an address with the desktop's default program.
  virtual bool OpenDocument(const QString &target) = 0;
};

// The services in use; never null (the headless implementation until another
// one is installed).
IUIServices &UIServices();
// Installs services (not owned; nullptr restores the headless default).
void SetUIServices(IUIServices *services);

// Answers every request from queues filled by the test, and records what was
// asked. An empty queue gives the default answer (IDOK / cancel / empty).
class THeadlessUIServices : public IUIServices {
public:
  struct MessageRecord {
    QString text;
    QString caption;
    unsigned flags;
  };

  int MessageBox(const QString &text, const QString &caption, unsigned flags) override;
  bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
  bool PasswordQuery(const QString &caption, const QString &prompt, QString &value) override;
  QString FileDialog(const TFileDialogRequest &request) override;
  void ProcessMessages() override { ++pumpCount; }
  QString ClipboardText() override { return clipboard; }
  void SetClipboardText(const QString &text) override { clipboard = text; }
  bool OpenDocument(const QString &target) override;

  std::deque<int> messageAnswers;
  std::deque<std::pair<bool, QString>> inputAnswers;
  std::deque<std::pair<bool, QString>> passwordAnswers;
  std::deque<QString> fileAnswers;
  std::vector<MessageRecord> messages;
  std::vector<QString> inputPrompts;
  std::vector<QString> passwordPrompts;
  std::vector<TFileDialogRequest> fileRequests;
  QStringList openedDocuments;
  QString clipboard;
  int pumpCount = 0;
};

// Installs a headless service object for the lifetime of the guard (tests).
class TScopedHeadlessUI {
public:
  TScopedHeadlessUI();
  ~TScopedHeadlessUI();
  TScopedHeadlessUI(const TScopedHeadlessUI &) = delete;
  TScopedHeadlessUI &operator=(const TScopedHeadlessUI &) = delete;
  THeadlessUIServices &operator*() { return services_; }
  THeadlessUIServices *operator->() { return &services_; }

private:
  THeadlessUIServices services_;
  IUIServices *previous_;
};
