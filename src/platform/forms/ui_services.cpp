// The current UI services and the headless implementation used by tests and batch runs.
#include "platform/forms/ui_services.h"

#include "platform/forms/control_host.h"
#include "platform/forms/forms.h"
#include "platform/rtl/exceptions.h"

#include <QElapsedTimer>

namespace {
// Built on the first call, so code that runs during static initialization can already ask for
// services. Its queues and records last to the program's end and are shared by all callers while
// nothing is installed.
THeadlessUIServices &DefaultServices() {
  static THeadlessUIServices services;
  return services;
}
// Null stands for the default services and is no error: UIServices() resolves it anew on each
// call. The object pointed to must stay alive for as long as it is installed.
IUIServices *current = nullptr;
} // namespace

IUIServices &UIServices() { return current ? *current : DefaultServices(); }

void SetUIServices(IUIServices *services) { current = services; }

void ProcessMessagesNowAndThen() {
  constexpr qint64 kIntervalMs = 100;
  // Each thread has its own timer. It starts out invalid, so a thread's first call pumps at once.
  thread_local QElapsedTimer sinceMessages;
  if (sinceMessages.isValid() && sinceMessages.elapsed() < kIntervalMs)
    return;
  UIServices().ProcessMessages();
  // Restarted after the pump, so time spent in handlers does not count: a pump that takes 300 ms
  // is still followed by 100 ms without another.
  sinceMessages.start();
}

int THeadlessUIServices::MessageBox(const QString &text, const QString &caption, unsigned flags) {
  // Recorded before onMessage runs, so the callback finds this box at the back of messages and can
  // still queue its answer.
  messages.push_back({text, caption, flags});
  if (onMessage)
    onMessage();
  // The low four bits hold the button set, the icon lies above them: MB_YESNO | MB_ICONQUESTION is
  // 0x24, the mask leaves 0x4 and the default answer is IDNO.
  if (messageAnswers.empty())
    return (flags & 0xF) == MB_YESNO ? IDNO : (flags & 0xF) == MB_OK ? IDOK : IDCANCEL;
  int answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

namespace {
// A refused answer uses up its entry too, but its text is dropped and value keeps what the caller
// put there.
bool AnswerQuery(std::deque<std::pair<bool, QString>> &answers, QString &value) {
  if (answers.empty())
    return false;
  auto [accepted, text] = answers.front();
  answers.pop_front();
  if (accepted)
    value = text;
  return accepted;
}
} // namespace

bool THeadlessUIServices::InputQuery(const QString &, const QString &prompt, QString &value) {
  inputPrompts.push_back(prompt);
  return AnswerQuery(inputAnswers, value);
}

bool THeadlessUIServices::PasswordQuery(const TPasswordRequest &request, QString &value) {
  passwordRequests.push_back(request);
  return AnswerQuery(passwordAnswers, value);
}

bool THeadlessUIServices::ColorDialog(TColor &color) {
  if (colorAnswers.empty())
    return false;
  color = colorAnswers.front();
  colorAnswers.pop_front();
  return true;
}

bool THeadlessUIServices::FontDialog(TFont &font) {
  if (fontAnswers.empty())
    return false;
  // Taken off the queue before it runs, so an answer that opens a font dialog itself gets the next
  // entry and not this one again.
  const auto answer = std::move(fontAnswers.front());
  fontAnswers.pop_front();
  answer(font);
  return true;
}

bool THeadlessUIServices::PrintDialog(TPrintDialogRequest &request) {
  // Copied before the answer changes the request, so the record shows what the caller offered, not
  // what was chosen.
  printRequests.push_back(request);
  if (printAnswers.empty())
    return false;
  const auto answer = std::move(printAnswers.front());
  printAnswers.pop_front();
  answer(request);
  return true;
}

QString THeadlessUIServices::FileDialog(const TFileDialogRequest &request) {
  fileRequests.push_back(request);
  if (fileAnswers.empty())
    return {};
  QString answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

TFileDialogChoice THeadlessUIServices::FileDialogWithFilter(const TFileDialogRequest &request) {
  // The name and the filter come from separate queues. A queued filter is used up even when the
  // name comes back empty, so tests must fill both in step.
  TFileDialogChoice choice{FileDialog(request), request.filterIndex};
  if (!filterAnswers.empty()) {
    choice.filterIndex = filterAnswers.front();
    filterAnswers.pop_front();
  }
  return choice;
}

bool THeadlessUIServices::OpenDocument(const QString &target) {
  openedDocuments << target;
  return true;
}

void THeadlessUIServices::ProcessMessages() {
  ++pumpCount;
  if (onProcessMessages)
    onProcessMessages();
}

bool THeadlessProgressRecord::PressCancel() {
  if (destroyed || !visible || !cancelVisible || !onCancel)
    return false;
  onCancel();
  return true;
}

namespace {
// Writes everything it is told into a record the test services keep.
class THeadlessProgressView : public IProgressView {
public:
  explicit THeadlessProgressView(std::shared_ptr<THeadlessProgressRecord> record) : record_(std::move(record)) {}
  ~THeadlessProgressView() override {
    // The record outlives the view through progressViews. Dropping the handler releases whatever
    // it captured and, with the flags, makes a later PressCancel answer false.
    record_->destroyed = true;
    record_->visible = false;
    record_->onCancel = nullptr;
  }
  void SetCancelCaption(const QString &caption) override { record_->cancelCaption = caption; }
  void SetCancelVisible(bool visible) override { record_->cancelVisible = visible; }
  void SetMessage(const QString &text) override {
    record_->message = text;
    record_->messageHistory << text;
  }
  void SetBarVisible(bool visible) override { record_->barVisible = visible; }
  void SetBarMaximum(int maximum) override { record_->barMaximum = maximum; }
  void SetBarPosition(int position) override { record_->barPosition = position; }
  void Show() override { record_->visible = true; }
  void Hide() override { record_->visible = false; }
  void BringToFront() override { ++record_->frontCount; }
  void SetOnCancel(std::function<void()> handler) override { record_->onCancel = std::move(handler); }

private:
  std::shared_ptr<THeadlessProgressRecord> record_;
};
} // namespace

std::unique_ptr<IProgressView> THeadlessUIServices::CreateProgressView() {
  progressViews.push_back(std::make_shared<THeadlessProgressRecord>());
  return std::make_unique<THeadlessProgressView>(progressViews.back());
}

// Saves the pointer as it is, null included, so guards can be nested as long as they end in the
// reverse order of their creation.
TScopedHeadlessUI::TScopedHeadlessUI() : previous_(current) { current = &services_; }

TScopedHeadlessUI::~TScopedHeadlessUI() { current = previous_; }

std::unique_ptr<TParentForm> THeadlessUIServices::CreateControlHost() { return std::make_unique<THeadlessParentForm>(); }

int THeadlessUIServices::ShowModal(TForm &form) {
  modalForms << form.Name();
  form.DoShow();
  form.DoActivate();
  if (onShowModal)
    onShowModal(form);
  bool defaultTried = false;
  // Tested again after each attempt, because a refused result leaves mrNone. With 1 queued and
  // refused, the default 2 comes next. If onShowModal already set a result, the loop is skipped
  // and modalAnswers stays untouched.
  while (form.ModalResult() == mrNone) {
    if (!modalAnswers.empty()) {
      form.SetModalResult(modalAnswers.front());
      modalAnswers.pop_front();
    } else if (!defaultTried) {
      defaultTried = true;
      form.SetModalResult(defaultModalResult);
    } else {
      throw EInvalidOperation(QString("The form %1 refused to close with the modal result %2")
                                  .arg(form.Name())
                                  .arg(defaultModalResult));
    }
  }
  form.DoDeactivate();
  form.DoHide();
  // Read after the deactivate and hide events, so a result changed by their handlers is the one
  // returned.
  return form.ModalResult();
}
