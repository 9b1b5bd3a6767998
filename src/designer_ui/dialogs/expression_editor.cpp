/*
 * Builds the expression dialog and routes each insertion from the data tree through one method. A
 * double click fetches the tree's insert text, a drop brings its own, and both end in InsertText,
 * which changes a snapshot of the box and shows it again. The tree's tab and scroll position are
 * remembered under the dialog's object name between openings. AskExpression runs the dialog
 * modally around a given text.
 */
#include "designer_ui/dialogs/expression_editor.h"

#include "designer/dialogs/data_tree_place.h"
#include "designer/dialogs/text_insertion.h"
#include "designer_ui/dialogs/data_tree_drops.h"
#include "designer_ui/dialogs/dialog_placement.h"
#include "designer_ui/trees/data_tree_form.h"
#include "engine_ui/dialogs/dialog_parts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qlx::designer_ui {

TqlxExprEditorForm::TqlxExprEditorForm(TqlxReport *report, QWidget *parent) : QDialog(parent), report_(report) {
  // Set before KeepDialogPlace, which uses the name for the stored place and the help topic.
  setObjectName("TqlxExprEditorForm");
  setWindowTitle(UIText("4400"));
  resize(640, 546);

  auto *panel = Named(new QWidget(this), "Panel");
  auto *panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  dataTree_ = new TqlxDataTreeForm(report, panel);
  // Hosted, not docked: no title bar, no floating.
  dataTree_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  // An empty widget hides the title bar; passing null would bring the standard one back.
  dataTree_->setTitleBarWidget(new QWidget(dataTree_));
  dataTree_->OnDblClick = [this] { InsertFromDataTree(); };
  panelLayout->addWidget(dataTree_);

  auto *bottom = new QWidget(this);
  auto *bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->addWidget(Named(new QLabel(UIText("4401"), bottom), "ExprL"));
  exprMemo_ = Named(new QPlainTextEdit(bottom), "ExprMemo");
  exprMemo_->setFrameShape(QFrame::Panel);
  exprMemo_->setFrameShadow(QFrame::Sunken);
  QFont font = exprMemo_->font();
  font.setPixelSize(13);
  exprMemo_->setFont(font);
  exprMemo_->setMinimumHeight(56);
  bottomLayout->addWidget(exprMemo_, 1);

  auto *splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(panel);
  splitter->addWidget(bottom);
  // Extra height goes to the tree, while the expression box keeps its own.
  splitter->setStretchFactor(0, 1);
  splitter->setSizes({420, 80});

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] { accept(); }));

  // Filled before the dialog shows, since the show handler selects a tab and scrolls to a node.
  dataTree_->UpdateTrees();
  AcceptDataTreeDrops(*exprMemo_, *dataTree_, [this](const QString &text) { InsertText(text); });
  KeepDialogPlace(
      *this, report,
      [this](TCustomIniFile &) {
        const TqlxDataTreePlace place = RememberedDataTreePlace(objectName());
        // The tab comes first, because the node was read while that tab was showing.
        dataTree_->SetTab(place.Tab);
        if (place.TopNode >= 0)
          dataTree_->ScrollToNode(place.TopNode);
        exprMemo_->setFocus();
      },
      [this](TCustomIniFile &) {
        // Written through the returned reference; the settings store passed in is not used for it.
        RememberedDataTreePlace(objectName()) = {dataTree_->Model().TabIndex(), dataTree_->TopNode()};
      });
}

void TqlxExprEditorForm::InsertFromDataTree() { InsertText(dataTree_->InsertText()); }

void TqlxExprEditorForm::InsertText(const QString &text) {
  if (text.isEmpty())
    return;
  TqlxTextSelection selection = SelectionOf(*exprMemo_);
  InsertAtSelection(selection, text);
  ShowSelection(*exprMemo_, selection);
  // A double click leaves the focus in the tree; typing should go on in the box.
  exprMemo_->setFocus();
}

std::optional<QString> AskExpression(TqlxReport *report, const QString &expression, QWidget *parent) {
  TqlxExprEditorForm dialog(report, parent);
  dialog.ExprMemo()->setPlainText(expression);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  // An emptied box gives an empty string after OK, which differs from the nullopt of Cancel.
  return RawEditText(*dialog.ExprMemo());
}

} // namespace qlx::designer_ui
