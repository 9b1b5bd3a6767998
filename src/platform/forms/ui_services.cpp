// The current UI services and the headless implementation used by tests and batch runs.
#include "platform/forms/ui_services.h"

namespace {
THeadlessUIServices &DefaultServices() {
  static THeadlessUIServices services;
  return services;
}
IUIServices *current = nullptr;
} // namespace

IUIServices &UIServices() { return current ? *current : DefaultServices(); }

void SetUIServices(IUIServices *services) { current = services; }

int THeadlessUIServices::MessageBox(const QString &text, const QString &caption, unsigned flags) {
  messages.push_back({text, caption, flags});
  if (messageAnswers.empty())
    return (flags & 0xF) == MB_YESNO ? IDNO : (flags & 0xF) == MB_OK ? IDOK : IDCANCEL;
  int answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

namespace {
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

bool THeadlessUIServices::PasswordQuery(const QString &, const QString &prompt, QString &value) {
  passwordPrompts.push_back(prompt);
  return AnswerQuery(passwordAnswers, value);
}

QString THeadlessUIServices::FileDialog(const TFileDialogRequest &request) {
  fileRequests.push_back(request);
  if (fileAnswers.empty())
    return {};
  QString answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

bool THeadlessUIServices::OpenDocument(const QString &target) {
  openedDocuments << target;
  return true;
}

TScopedHeadlessUI::TScopedHeadlessUI() : previous_(current) { current = &services_; }

TScopedHeadlessUI::~TScopedHeadlessUI() { current = previous_; }
