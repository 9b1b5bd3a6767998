// TqlxSyntaxMemo: the code editor control of the script page and the SQL
// editors. It shows a TqlxSyntaxMemoModel on a fixed character grid with
// syntax colours, a gutter of bookmarks, executable-line dots and breakpoints,
// the debugger's line and a message band, and passes keys, composed input and
// clicks to the model. It knows nothing of the window it sits in: owners read
// the model and set the events.
#pragma once

#include "designer/code/code_completion.h"
#include "designer/code/syntax_memo_model.h"
#include "engine_ui/controls/scroll_win.h"

#include <QFont>
#include <functional>

class TqlxCompletionPopup;

class TqlxSyntaxMemo : public TqlxScrollWin {
public:
  explicit TqlxSyntaxMemo(QWidget *parent = nullptr);
  ~TqlxSyntaxMemo() override;

  qlx::designer::TqlxSyntaxMemoModel &Model() { return model_; }
  const qlx::designer::TqlxSyntaxMemoModel &Model() const { return model_; }

  // "SQL" or a registered script dialect.
  void SetSyntaxLanguage(const QString &name) { model_.SetSyntaxLanguage(name); }
  // Shows the gutter 30 pixels wide, or hides it; an owner may set another
  // width afterwards with GutterWidth.
  void SetShowGutter(bool show);
  bool ShowGutter() const { return showGutter_; }
  void SetGutterWidth(int width);
  void setFont(const QFont &font);
  QFont Font() const { return font_; }

  // Replaces the text as the model's AssignLines does.
  void AssignLines(const QStringList &lines);

  // The entries for the expression at the caret; Control+Space shows them.
  std::function<std::vector<qlx::designer::TqlxCompletionItem>(const QString &expression)> OnCodeCompletion;
  std::function<void()> OnChangeText;
  std::function<void()> OnChangePos;

  // The completion list while it is shown (for tests), else nullptr.
  TqlxCompletionPopup *CompletionPopup() const { return popup_; }

protected:
  void HScrollChanged() override;
  void VScrollChanged() override;
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void inputMethodEvent(QInputMethodEvent *event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

private:
  void MeasureCells();
  void SyncScrollBars();
  void ShowCompletion();
  QRect CaretRect() const;
  void PaintLine(QPainter &painter, int line, int y);
  void PaintGutterMarks(QPainter &painter, int line, int y);

  qlx::designer::TqlxSyntaxMemoModel model_;
  QFont font_;
  bool showGutter_ = true;
  bool syncing_ = false;
  TqlxCompletionPopup *popup_ = nullptr;
};
