// The services through which non-window code talks to the user: message boxes,
// input and file dialogs, the event pump, the clipboard and opening documents.
// The program installs the Qt implementation; tests install the headless one.
#pragma once

#include "platform/graphics/colors.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TFont;
class TForm;
class TParentForm;

// Message-box buttons and icons, combinable as flags.
enum : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  // Yes, No, Cancel and All: a question asked for each of several items.
  MB_YESNOCANCELALL = 0x8,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
};

// Message-box results.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7, IDALL = 8 };

// The texts of the password dialog: its caption, the prompt above the edit
// and the captions of its two buttons.
struct TPasswordRequest {
  QString caption;
  QString prompt;
  QString okCaption;
  QString cancelCaption;
};

struct TFileDialogRequest {
  QString title;
  QString filter;      // "Description|*.ext|Other|*.a;*.b" as templates write it
  QString initialDir;
  QString fileName;
  bool save = false;
  // Saving: the extension ("qd3") a name typed without one gets in the dialog
  // itself, so that the dialog asks before replacing that file.
  QString defaultSuffix;
  // 1-based: the filter the dialog starts with.
  int filterIndex = 1;
};

// A file dialog's answer: the name (empty when cancelled) and the 1-based
// index of the filter the user left chosen.
struct TFileDialogChoice {
  QString fileName;
  int filterIndex = 1;
};

// What the print dialog shows and what the user chose. The printer setup
// dialog (setup) offers only the printer.
struct TPrintDialogRequest {
  bool setup = false;
  QStringList printers;
  int printerIndex = -1; // -1: none
  // The parts of the print dialog on offer.
  bool offerSelection = false;
  bool offerPageNumbers = false;
  bool offerPrintToFile = false;
  bool printToFileEnabled = true;
  // 0 all pages, 1 the selection, 2 the pages fromPage to toPage.
  int range = 0;
  int fromPage = 0;
  int toPage = 0;
  // The pages that exist; a maximum below the minimum sets no limit.
  int minPage = 0;
  int maxPage = 0;
  int copies = 1;
  bool collate = false;
  bool printToFile = false;
};

// A progress window as non-window code drives it: a message, a bar from 0 to
// a maximum and a Cancel button. Creating one disables the window that is
// active at that moment, until the view is hidden or destroyed.
class IProgressView {
public:
  virtual ~IProgressView() = default;
  virtual void SetCancelCaption(const QString &caption) = 0;
  virtual void SetCancelVisible(bool visible) = 0;
  // Shows the text at once, even while no events are processed.
  virtual void SetMessage(const QString &text) = 0;
  // While the bar is hidden the message takes its place.
  virtual void SetBarVisible(bool visible) = 0;
  virtual void SetBarMaximum(int maximum) = 0;
  virtual void SetBarPosition(int position) = 0;
  // Shows the window, fully on the screen of the window it disabled.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void BringToFront() = 0;
  // Called when the user presses Cancel (the button, or Escape while it is shown).
  virtual void SetOnCancel(std::function<void()> handler) = 0;
};

class IUIServices {
public:
  virtual ~IUIServices() = default;
  // Shows a message box; returns the pressed button (IDOK, IDYES, ...).
  virtual int MessageBox(const QString &text, const QString &caption, unsigned flags) = 0;
  // Asks for a line of text; false when the user cancelled (value untouched).
  virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
  // Asks for a password, shown masked; false when the user cancelled (value untouched).
  virtual bool PasswordQuery(const TPasswordRequest &request, QString &value) = 0;
  // Asks for a file name; empty when cancelled.
  virtual QString FileDialog(const TFileDialogRequest &request) = 0;
  // FileDialog that also tells the chosen filter; services that cannot tell
  // report the filter the request started with.
  virtual TFileDialogChoice FileDialogWithFilter(const TFileDialogRequest &request) {
    return {FileDialog(request), request.filterIndex};
  }
  // Asks for a colour, starting at color; false when cancelled (color untouched).
  virtual bool ColorDialog(TColor &color) = 0;
  // Asks for a font (name, size and style), starting at font; false when cancelled (font untouched).
  virtual bool FontDialog(TFont &font) = 0;
  // Shows the print or printer setup dialog with request's choices; true and
  // the user's choices in request when confirmed, false (request untouched)
  // when cancelled.
  virtual bool PrintDialog(TPrintDialogRequest &request) = 0;
  // Lets pending window events run once (long work calls this between steps).
  virtual void ProcessMessages() = 0;
  virtual QString ClipboardText() = 0;
  virtual void SetClipboardText(const QString &text) = 0;
  // Opens a file or an address with the desktop's default program.
  virtual bool OpenDocument(const QString &target) = 0;
  virtual std::unique_ptr<IProgressView> CreateProgressView() = 0;
  // A new control host (control_host.h) with its window created.
  virtual std::unique_ptr<TParentForm> CreateControlHost() = 0;
  // Runs form modally (TForm::ShowModal calls this): shows it, lets the user
  // work until its ModalResult ends the run, hides it and returns the result.
  virtual int ShowModal(TForm &form) = 0;
};

// The services in use; never null (the headless implementation until another
// one is installed).
IUIServices &UIServices();
// Installs services (not owned; nullptr restores the headless default).
void SetUIServices(IUIServices *services);
// UIServices().ProcessMessages(), unless this ran it less than a tenth of a
// second ago: long work (a report's build, a script's loop) calls it at every
// step to repaint and take a cancel without paying for the event loop each time.
void ProcessMessagesNowAndThen();

// What a headless progress view was told, kept after the view is gone.
struct THeadlessProgressRecord {
  QString cancelCaption;
  QString message;
  QStringList messageHistory;
  bool cancelVisible = true;
  bool barVisible = true;
  bool visible = false;
  bool destroyed = false;
  int barMaximum = 0;
  int barPosition = 0;
  int frontCount = 0;
  std::function<void()> onCancel;
  // Presses Cancel as a user could: only while the view lives, is shown and
  // shows the button. False when it could not be pressed.
  bool PressCancel();
};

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
  bool PasswordQuery(const TPasswordRequest &request, QString &value) override;
  QString FileDialog(const TFileDialogRequest &request) override;
  // FileDialog, with the next of filterAnswers as the chosen filter (the
  // request's own when there is none).
  TFileDialogChoice FileDialogWithFilter(const TFileDialogRequest &request) override;
  // The next of colorAnswers; cancelled when there is none.
  bool ColorDialog(TColor &color) override;
  // Applies the next of fontAnswers to font; cancelled when there is none.
  bool FontDialog(TFont &font) override;
  // Records the request, then applies the next of printAnswers to it;
  // cancelled when there is none.
  bool PrintDialog(TPrintDialogRequest &request) override;
  // Counts the call, then runs onProcessMessages (a test's stand-in for user input).
  void ProcessMessages() override;
  QString ClipboardText() override { return clipboard; }
  void SetClipboardText(const QString &text) override { clipboard = text; }
  bool OpenDocument(const QString &target) override;
  std::unique_ptr<IProgressView> CreateProgressView() override;
  std::unique_ptr<TParentForm> CreateControlHost() override;
  // Records the form's name, runs its show and activate events, then
  // onShowModal (a test's stand-in for the user), and while the form has no
  // modal result gives it the next of modalAnswers, then defaultModalResult
  // (a close query may refuse each). A form that refuses all of them raises
  // EInvalidOperation. Deactivate and hide events run at the end.
  int ShowModal(TForm &form) override;

  std::deque<int> messageAnswers;
  std::deque<std::pair<bool, QString>> inputAnswers;
  std::deque<std::pair<bool, QString>> passwordAnswers;
  std::deque<QString> fileAnswers;
  std::deque<int> filterAnswers;
  std::deque<TColor> colorAnswers;
  std::deque<std::function<void(TFont &font)>> fontAnswers;
  std::deque<std::function<void(TPrintDialogRequest &request)>> printAnswers;
  std::vector<TPrintDialogRequest> printRequests;
  std::vector<MessageRecord> messages;
  // Called as each message box is shown, before it is answered.
  std::function<void()> onMessage;
  std::vector<QString> inputPrompts;
  std::vector<TPasswordRequest> passwordRequests;
  std::vector<TFileDialogRequest> fileRequests;
  QStringList openedDocuments;
  QString clipboard;
  int pumpCount = 0;
  std::function<void()> onProcessMessages;
  std::deque<int> modalAnswers;
  int defaultModalResult = 2; // mrCancel
  QStringList modalForms;
  std::function<void(TForm &form)> onShowModal;
  std::vector<std::shared_ptr<THeadlessProgressRecord>> progressViews;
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
