// TqlxStringsEditorForm: the lines editor ("Lines"), a text box of lines
// under a toolbar with Cancel and OK. The caller fills Memo before showing and
// reads its lines after OK. Ctrl+Enter confirms, Escape cancels; Enter alone
// starts a new line.
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QPlainTextEdit;
class TqlxReport;

namespace qlx::designer_ui {

class TqlxStringsEditorForm : public QDialog {
public:
  TqlxStringsEditorForm(TqlxReport *report, QWidget *parent);
  QPlainTextEdit *Memo() const { return memo_; }
  void SetLines(const QStringList &lines);
  QStringList Lines() const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QPlainTextEdit *memo_ = nullptr;
};

// The lines after OK, nothing after Cancel.
std::optional<QStringList> EditLines(TqlxReport *report, const QStringList &lines, QWidget *parent);

} // namespace qlx::designer_ui
