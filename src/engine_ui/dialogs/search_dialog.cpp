// The find dialog's widgets.
#include "engine_ui/dialogs/search_dialog.h"

#include "engine_ui/dialogs/dialog_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A caption over an edit, in a panel of its own.
QWidget *EditPanel(QWidget *parent, const char *panelName, const char *captionKey, QLineEdit *edit) {
  auto *panel = Named(new QWidget(parent), panelName);
  auto *layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *caption = new QLabel(UIText(captionKey), panel);
  caption->setBuddy(edit);
  layout->addWidget(caption);
  // The layout moves the edit from the dialog into this panel, so hiding the panel hides caption
  // and field together.
  layout->addWidget(edit);
  return panel;
}

} // namespace

TqlxSearchDialog::TqlxSearchDialog(QWidget *parent, bool withReplace) : QDialog(parent) {
  setObjectName(QStringLiteral("TqlxSearchDialog"));
  setWindowTitle(UIText("300"));
  text_ = Named(new QLineEdit(this), "TextE");
  replace_ = Named(new QLineEdit(this), "ReplaceE");
  auto *layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(EditPanel(this, "Panel2", "301", text_));
  QWidget *replacePanel = EditPanel(this, "ReplacePanel", "303", replace_);
  // The replace field exists in both forms of the dialog, so Choices can read it without a test;
  // while hidden it stays empty.
  replacePanel->setVisible(withReplace);
  layout->addWidget(replacePanel);

  auto *options = Named(new QGroupBox(UIText("302"), this), "SearchL");
  auto *optionsLayout = new QVBoxLayout(options);
  fromBeginning_ = Named(new QCheckBox(UIText("304"), options), "TopCB");
  caseSensitive_ = Named(new QCheckBox(UIText("305"), options), "CaseCB");
  optionsLayout->addWidget(fromBeginning_);
  optionsLayout->addWidget(caseSensitive_);
  layout->addWidget(options);

  // The lambda calls the overridden accept, which is how the OK button stores the search text.
  layout->addLayout(OkCancelRow(*this, "OkB", [this] { accept(); }));
  text_->setMinimumWidth(237);
  AddHelpKey(*this, objectName());
  text_->setText(LastSearchText());
}

// Selecting the remembered text lets the first key typed replace it, while Enter can reuse it.
void TqlxSearchDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  text_->setFocus();
  text_->selectAll();
}

// The text is stored before the dialog closes, and an empty one is stored too. Cancelling does not
// come through here.
void TqlxSearchDialog::accept() {
  SetLastSearchText(text_->text());
  QDialog::accept();
}

TqlxSearchChoices TqlxSearchDialog::Choices() const {
  TqlxSearchChoices choices;
  choices.Text = text_->text();
  choices.ReplaceWith = replace_->text();
  choices.FromBeginning = fromBeginning_->isChecked();
  choices.CaseSensitive = caseSensitive_->isChecked();
  return choices;
}

std::optional<TqlxSearchChoices> ShowSearchDialog(bool withReplace, bool fromBeginningEnabled) {
  TqlxSearchDialog dialog(QApplication::activeWindow(), withReplace);
  // The box is found by the object name given in the constructor, so the two must change together.
  // It starts unchecked, so when disabled it yields FromBeginning false.
  dialog.findChild<QCheckBox *>(QStringLiteral("TopCB"))->setEnabled(fromBeginningEnabled);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  return dialog.Choices();
}
