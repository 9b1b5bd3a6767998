// The rich editor ("Rich Editor"): a small word processor on a copy of a rich
// text object's content: a tool bar (files, undo, font, expressions, bold,
// italic, underline, alignment, bullets, font name and size), a ruler with
// the paragraph's indent markers and the text. OK gives the object the
// edited content; Cancel leaves it as it was.
#pragma once

#include "platform/richtext/rich_text.h"

#include <QDialog>

class QComboBox;
class QTextEdit;
class QToolButton;
class TqlxCustomDesigner;
class TqlxRichView;

namespace qlx::objects_ui {

class TRichRuler;

class TqlxRichEditorForm : public QDialog {
public:
  // designer may be null: inserting expressions is then disabled.
  TqlxRichEditorForm(TqlxRichView &view, TqlxCustomDesigner *designer, QWidget *parent);
  ~TqlxRichEditorForm() override;

  QTextEdit *Editor() const { return editor_; }
  qlx::richtext::TRichText &Text() { return text_; }
  // Loads a file into the editor; false (and a message) when it cannot be read.
  bool OpenFile(const QString &fileName);
  // Writes the content as RTF to fileName with its extension made ".rtf".
  bool SaveFile(const QString &fileName);
  void InsertExpression(const QString &expression);

protected:
  // The rich edit control's keys: Ctrl+B, I and U switch the styles, Ctrl+L,
  // E, R and J align the paragraph, as the tool bar's buttons do.
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The editor on the text's current document (loading replaces it).
  void ShowDocument();
  // Shows the selection's formats on the tool bar and the ruler.
  void SelectionChanged();
  // At a paragraph's start text is typed in the format of the character
  // after the cursor, as the tool bar shows it, not in the paragraph's own.
  void TypeInFollowingFormat();
  void ApplyStyle();
  void SetBullets(bool on);

  TqlxRichView &view_;
  qlx::richtext::TRichText text_;
  QTextEdit *editor_ = nullptr;
  TRichRuler *ruler_ = nullptr;
  QToolButton *bold_ = nullptr, *italic_ = nullptr, *underline_ = nullptr, *bullets_ = nullptr;
  QToolButton *align_[4] = {};
  QComboBox *fontName_ = nullptr, *fontSize_ = nullptr;
  bool updating_ = false;
};

// Edits the object modally; true on OK (the object then holds the edited content).
bool ShowRichEditor(TqlxRichView &view, TqlxCustomDesigner *designer, QWidget *parent);

} // namespace qlx::objects_ui
