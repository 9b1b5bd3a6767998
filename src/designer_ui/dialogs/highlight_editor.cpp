/*
 * Lets the user edit a text object's highlight on a body widget that can stay in this dialog or
 * move to another window's sheet. Colours and the transparent choice go into the model as they are
 * made, while the condition and font styles stay in their controls until Commit collects them.
 * Commit then stores the model into the object, and only for an accepted result. Run on its own,
 * the dialog reaches Commit through done; a host that has embedded the body must call Commit
 * itself.
 */
#include "designer_ui/dialogs/highlight_editor.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qlx::designer_ui {

QPixmap ColorButtonGlyph(TColor color, const QColor &face) {
  QPixmap glyph(14, 15);
  glyph.fill(face);
  QPainter painter(&glyph);
  painter.setPen(Qt::gray);
  // A transparent colour is painted in the button face, so the glyph shows as an empty frame.
  painter.setBrush(color == clTransparent ? face : ColorToQColor(color));
  // A one-pixel outline reaches one pixel past the given size, so 13 covers pixels 0 to 13 and row
  // 14 keeps the face colour.
  painter.drawRect(0, 0, 13, 13);
  return glyph;
}

TqlxHighlightEditorForm::TqlxHighlightEditorForm(TqlxCustomDesigner *designer, TqlxCustomMemoView &memo,
                                                 QWidget *parent)
    : QDialog(parent), designer_(designer), memo_(memo), model_(memo) {
  setObjectName("TqlxHighlightEditorForm");
  setWindowTitle(UIText("4600"));
  // Holds all the editing controls but not the OK row, so EmbedInto can move them with a single
  // setParent.
  body_ = new QWidget(this);
  auto *bodyLayout = new QGridLayout(body_);
  bodyLayout->setContentsMargins(0, 0, 0, 0);

  auto *conditionBox = Named(new QGroupBox(UIText("4603"), body_), "ConditionGB");
  auto *conditionLayout = new QHBoxLayout(conditionBox);
  condition_ = Named(new QLineEdit(model_.Condition, conditionBox), "ConditionE");
  auto *expression = Named(new QToolButton(conditionBox), "ConditionB");
  expression->setText("...");
  connect(expression, &QToolButton::clicked, this, [this] { RunGuarded(*this, [this] { EditCondition(); }); });
  conditionLayout->addWidget(condition_, 1);
  conditionLayout->addWidget(expression);

  auto *fontBox = Named(new QGroupBox(UIText("4604"), body_), "FontGB");
  auto *fontLayout = new QVBoxLayout(fontBox);
  bold_ = Named(new QCheckBox(UIText("4606"), fontBox), "BoldCB");
  italic_ = Named(new QCheckBox(UIText("4607"), fontBox), "ItalicCB");
  underline_ = Named(new QCheckBox(UIText("4608"), fontBox), "UnderlineCB");
  bold_->setChecked(model_.Bold);
  italic_->setChecked(model_.Italic);
  underline_->setChecked(model_.Underline);
  fontColor_ = Named(new QPushButton(UIText("4601"), fontBox), "FontColorB");
  for (QWidget *w : std::initializer_list<QWidget *>{bold_, italic_, underline_, fontColor_})
    fontLayout->addWidget(w);
  // Passes the model's field by reference; ChooseColor writes the picked colour straight into it.
  connect(fontColor_, &QPushButton::clicked, this, [this] { ChooseColor(model_.FontColor); });

  auto *backBox = Named(new QGroupBox(UIText("4605"), body_), "BackgroundGB");
  auto *backLayout = new QVBoxLayout(backBox);
  transparent_ = Named(new QRadioButton(UIText("4609"), backBox), "TransparentRB");
  other_ = Named(new QRadioButton(UIText("4610"), backBox), "OtherRB");
  (model_.Transparent() ? transparent_ : other_)->setChecked(true);
  background_ = Named(new QPushButton(UIText("4602"), backBox), "BackColorB");
  backLayout->addWidget(transparent_);
  backLayout->addWidget(other_);
  backLayout->addWidget(background_);
  backLayout->addStretch();
  // Connected after the initial check, so building the dialog does not count as a choice. The two
  // radio buttons exclude each other, so one switch toggles both; only the one turned on changes
  // the model.
  connect(transparent_, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      model_.ChooseTransparent();
    ShowColors();
  });
  connect(other_, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      model_.ChooseOther();
    ShowColors();
  });
  connect(background_, &QPushButton::clicked, this, [this] { ChooseColor(model_.Background); });

  bodyLayout->addWidget(conditionBox, 0, 0, 1, 2);
  bodyLayout->addWidget(fontBox, 1, 0);
  bodyLayout->addWidget(backBox, 1, 1);
  auto *layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(body_);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] { accept(); }));
  ShowColors();
  KeepDialogPlace(*this, designer ? designer->Report() : nullptr);
}

void TqlxHighlightEditorForm::EditCondition() {
  if (!designer_)
    return;
  const QString expression = designer_->EditExpression(condition_->text());
  // An empty answer keeps the condition as typed, so the expression button cannot clear it.
  if (!expression.isEmpty())
    condition_->setText(expression);
}

void TqlxHighlightEditorForm::ChooseColor(TColor &color) {
  // The colour dialog works on a copy, so the model's colour changes only when the dialog reports
  // success.
  TColor chosen = color;
  if (UIServices().ColorDialog(chosen))
    color = chosen;
  ShowColors();
}

void TqlxHighlightEditorForm::ShowColors() {
  const QColor face = palette().color(QPalette::Button);
  fontColor_->setIcon(ColorButtonGlyph(model_.FontColor, face));
  background_->setIcon(ColorButtonGlyph(model_.Background, face));
  // Set here because both radio handlers end in ShowColors, which keeps the button in step with
  // the transparent choice.
  background_->setEnabled(model_.BackgroundButtonEnabled());
}

void TqlxHighlightEditorForm::EmbedInto(QWidget *sheet) {
  auto *layout = sheet->layout() ? sheet->layout() : new QVBoxLayout(sheet);
  body_->setParent(sheet);
  layout->addWidget(body_);
  // The stretch takes up spare room after the body; other layout kinds have no such call.
  if (auto *box = qobject_cast<QBoxLayout *>(layout))
    box->addStretch();
  // Qt hides a widget when its parent changes, so it has to be shown again.
  body_->show();
}

void TqlxHighlightEditorForm::Commit(int result) {
  if (result != QDialog::Accepted)
    return;
  // Only these four values are still held by controls; the colours and the background choice are
  // already in the model.
  model_.Condition = condition_->text();
  model_.Bold = bold_->isChecked();
  model_.Italic = italic_->isChecked();
  model_.Underline = underline_->isChecked();
  model_.Store(memo_);
}

void TqlxHighlightEditorForm::done(int result) {
  // QDialog sends accept and reject through done, so both pass here; Commit ignores the rejected
  // result.
  Commit(result);
  QDialog::done(result);
}

bool EditHighlight(TqlxCustomDesigner *designer, TqlxCustomMemoView &memo, QWidget *parent) {
  TqlxHighlightEditorForm dialog(designer, memo, parent);
  // The object has already been written by done when exec returns, so there is nothing to copy
  // here.
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::designer_ui
