// TqlxMemoEditorForm: the text of one text object, with buttons that insert an
// expression, an aggregate or a formatting tag, and the object's display
// format and highlight on tabs of their own, applied only on OK. The text is
// edited and given back as wide text, whatever the font's charset.
#pragma once

#include <QDialog>
#include <memory>

class QAction;
class QTabWidget;
class TUnicodeMemo;
class TqlxCustomMemoView;
class TqlxCustomDesigner;
class TqlxReport;

namespace qlx::designer_ui {

class TqlxFormatEditorForm;
class TqlxHighlightEditorForm;

class TqlxMemoEditorForm : public QDialog {
public:
  TqlxMemoEditorForm(TqlxCustomDesigner &designer, TqlxCustomMemoView &memo, QWidget *parent);
  ~TqlxMemoEditorForm() override;
  TUnicodeMemo *Memo() const { return memo_; }
  QTabWidget *Tabs() const { return tabs_; }
  // The text as the dialog left it (set on hiding).
  const QString &Text() const { return text_; }
  void InsertExpression();
  void InsertAggregate();
  void InsertFormatting();

protected:
  void done(int result) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void ApplyWordWrap(bool wrap);

  TqlxCustomDesigner &designer_;
  TqlxReport *report_;
  TqlxCustomMemoView &object_;
  QTabWidget *tabs_ = nullptr;
  TUnicodeMemo *memo_ = nullptr;
  QAction *wordWrap_ = nullptr;
  std::unique_ptr<TqlxFormatEditorForm> format_;
  std::unique_ptr<TqlxHighlightEditorForm> highlight_;
  QString text_;
};

// Edits the object's text (and format and highlight) modally; true after OK,
// when the object has taken them.
bool EditMemo(TqlxCustomDesigner &designer, TqlxCustomMemoView &memo, QWidget *parent);

} // namespace qlx::designer_ui
