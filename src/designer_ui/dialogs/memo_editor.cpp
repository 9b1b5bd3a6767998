/*
 * Edits a text object in three tabs: its text, its display format and its highlight. The last two
 * are complete dialogs of their own whose controls are moved into the tabs, so they are never
 * executed and this dialog commits them in done. The insert commands each ask a further dialog for
 * a piece of text, apply it to the memo's current selection and show the result. On OK, done hands
 * over the format and highlight, and EditMemo then sets the text.
 */
#include "designer_ui/dialogs/memo_editor.h"

#include "designer/designer_controller.h"
#include "designer/dialogs/format_editor_model.h"
#include "designer/dialogs/memo_insertion.h"
#include "designer_ui/controls/unicode_memo.h"
#include "designer_ui/dialogs/dialog_placement.h"
#include "designer_ui/dialogs/format_editor.h"
#include "designer_ui/dialogs/highlight_editor.h"
#include "designer_ui/dialogs/system_text_editor.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/resources/resources.h"

#include <QKeyEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace qlx::designer_ui {

namespace {

// Both the reading and the writing of WordWrap use this name; changing it leaves a stored setting
// unread.
const char *const Section = "Form4.TqlxMemoEditorForm";

} // namespace

TqlxMemoEditorForm::TqlxMemoEditorForm(TqlxCustomDesigner &designer, TqlxCustomMemoView &memo, QWidget *parent)
    : QDialog(parent), designer_(designer), report_(designer.Report()), object_(memo) {
  TqlxReport *report = report_;
  setObjectName("TqlxMemoEditorForm");
  setWindowTitle(UIText("3900"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  resize(338, 372);
  tabs_ = Named(new QTabWidget(this), "PageControl1");

  auto *textTab = Named(new QWidget, "TextTS");
  auto *textLayout = new QVBoxLayout(textTab);
  textLayout->setContentsMargins(0, 0, 0, 0);
  auto *toolBar = Named(new QToolBar(textTab), "ToolBar");
  toolBar->setIconSize(QSize(16, 16));
  auto add = [&](const char *name, const char *hint, int image) {
    QAction *action = toolBar->addAction(ImageListIcon(qlxResources().DesgnButtonsList(), image), UIText(hint));
    action->setObjectName(name);
    action->setToolTip(UIText(hint));
    return action;
  };
  connect(add("ExprB", "3901", 70), &QAction::triggered, this, [this] { RunGuarded(*this, [this] { InsertExpression(); }); });
  connect(add("AggregateB", "3902", 85), &QAction::triggered, this,
          [this] { RunGuarded(*this, [this] { InsertAggregate(); }); });
  connect(add("LocalFormatB", "3903", 86), &QAction::triggered, this,
          [this] { RunGuarded(*this, [this] { InsertFormatting(); }); });
  wordWrap_ = add("WordWrapB", "3904", 25);
  wordWrap_->setCheckable(true);
  connect(wordWrap_, &QAction::toggled, this, [this](bool on) { ApplyWordWrap(on); });
  memo_ = new TUnicodeMemo(textTab);
  memo_->setObjectName("Memo");
  // The filter sees keys before the memo does, which would otherwise consume Ctrl+Enter itself.
  memo_->installEventFilter(this);
  textLayout->addWidget(toolBar);
  textLayout->addWidget(memo_, 1);
  tabs_->addTab(textTab, UIText("3905"));

  auto *formatTab = Named(new QWidget, "FormatTS");
  // Owned by the unique_ptr although this dialog is also its Qt parent. Members are destroyed
  // before the QWidget base deletes its children, so the form is deleted once.
  format_ = std::make_unique<TqlxFormatEditorForm>(report, *memo.DisplayFormat(), this);
  format_->EmbedInto(formatTab);
  tabs_->addTab(formatTab, UIText("3906"));
  auto *highlightTab = Named(new QWidget, "HighlightTS");
  highlight_ = std::make_unique<TqlxHighlightEditorForm>(&designer, memo, this);
  highlight_->EmbedInto(highlightTab);
  tabs_->addTab(highlightTab, UIText("3907"));
  // Never smaller than what the tabs' controls need to show their texts whole.
  tabs_->setMinimumSize(tabs_->minimumSizeHint().expandedTo(QSize(324, 252)));

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tabs_, 1);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] { accept(); }));

  // The object's font, or the designer's memo font.
  const auto *controller = dynamic_cast<const TqlxDesignerController *>(&designer);
  // With a designer that is not a TqlxDesignerController, the default settings decide the font.
  const TqlxDesignerSettingsValues settings = controller ? controller->SettingsValues() : TqlxDesignerSettingsValues{};
  QFont font = memo_->font();
  if (settings.UseObjectFont) {
    font.setFamily(memo.Font()->Name());
    // QFont needs a point size above zero, so a size of 0 or below becomes 1.
    font.setPointSize(std::max(1, memo.Font()->Size()));
  } else {
    font.setFamily(settings.MemoFontName);
    font.setPointSize(std::max(1, settings.MemoFontSize));
  }
  memo_->setFont(font);
  // Exactly one closing line break is dropped, so the memo shows no extra empty line: "a\r\nb\r\n"
  // is edited as "a\r\nb", while "a\r\n\r\n" keeps one of its breaks.
  memo_->SetWideText(memo.Memo()->Text().endsWith("\r\n") ? memo.Memo()->Text().chopped(2) : memo.Memo()->Text());
  memo_->moveCursor(QTextCursor::Start);
  memo_->setFocus();

  KeepDialogPlace(
      *this, report,
      [this](TCustomIniFile &store) { wordWrap_->setChecked(store.ReadBool(Section, "WordWrap", false)); },
      [this](TCustomIniFile &store) { store.WriteBool(Section, "WordWrap", wordWrap_->isChecked()); });
  // toggled fires only on a change, and the button starts unchecked, so a stored false would never
  // set the mode by itself.
  ApplyWordWrap(false);
}

// Defined here because the unique_ptr members need the complete form types, which the header only
// declares.
TqlxMemoEditorForm::~TqlxMemoEditorForm() = default;

void TqlxMemoEditorForm::ApplyWordWrap(bool wrap) {
  memo_->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  memo_->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void TqlxMemoEditorForm::InsertExpression() {
  const QString delimited = DelimitedExpression(designer_.EditExpression(QString()), object_.ExpressionDelimiters());
  // An empty result leaves the text and the selection untouched.
  if (delimited.isEmpty())
    return;
  TqlxTextSelection edit = SelectionOf(*memo_);
  InsertAtSelection(edit, delimited);
  ShowSelection(*memo_, edit);
}

void TqlxMemoEditorForm::InsertAggregate() {
  const std::optional<QString> total = EditSystemText(designer_, QString(), true, this);
  // Only a missing value stops the insertion; an empty string is still applied to the selection.
  if (!total)
    return;
  TqlxTextSelection edit = SelectionOf(*memo_);
  InsertAtSelection(edit, *total);
  ShowSelection(*memo_, edit);
}

void TqlxMemoEditorForm::InsertFormatting() {
  // Starts from a default format, not the object's own: the tag formats one place in the text and
  // leaves the format tab alone.
  TqlxFormat format;
  TqlxFormatEditorForm dialog(report_, format, this);
  if (dialog.exec() != QDialog::Accepted)
    return;
  TqlxTextSelection edit = SelectionOf(*memo_);
  InsertFormattingTag(edit, FormattingTag(dialog.Format(), QString(FormatSettings().DecimalSeparator)));
  ShowSelection(*memo_, edit);
}

bool TqlxMemoEditorForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == memo_ && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        key->modifiers().testFlag(Qt::ControlModifier)) {
      accept();
      // Swallows the key, so no line break is added to the text.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TqlxMemoEditorForm::done(int result) {
  // Taken for every result, as Text() is read after the dialog has closed.
  text_ = memo_->GetWideText();
  // The embedded form is never shown, so it gets no hide event to commit on. This updates only the
  // form's own format; the object receives it below, after OK.
  format_->Commit();
  if (result == QDialog::Accepted)
    object_.SetDisplayFormat(const_cast<TqlxFormat *>(&format_->Format()));
  highlight_->Commit(result);
  QDialog::done(result);
}

bool EditMemo(TqlxCustomDesigner &designer, TqlxCustomMemoView &memo, QWidget *parent) {
  TqlxMemoEditorForm dialog(designer, memo, parent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // The format and highlight were stored during exec by done; the text is the last part to be
  // handed over.
  memo.SetText(dialog.Text());
  return true;
}

} // namespace qlx::designer_ui
