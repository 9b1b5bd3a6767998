/*
 * Builds one dialog for two uses, told apart by watchMode_: evaluating expressions repeatedly, or
 * editing a single one and returning it. Enter is handled in keyPressEvent, which either accepts
 * the dialog or calls EvaluateExpression. That in turn asks the Evaluate callback for the value
 * and writes it to the result box.
 */
#include "designer_ui/code/evaluate_form.h"

#include "report/resources/resources.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TqlxEvaluateForm::TqlxEvaluateForm(QWidget *owner, bool watchMode) : QDialog(owner), watchMode_(watchMode) {
  setObjectName("TqlxEvaluateForm");
  setWindowTitle(qlxResources().ResourceText(5500));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(qlxResources().ResourceText(5501), this));
  expression_ = new QLineEdit(this);
  expression_->setObjectName("ExpressionE");
  layout->addWidget(expression_);
  resultLabel_ = new QLabel(qlxResources().ResourceText(5502), this);
  layout->addWidget(resultLabel_);
  result_ = new QPlainTextEdit(this);
  result_->setObjectName("ResultM");
  result_->setReadOnly(true);
  layout->addWidget(result_, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton(qlxResources().Get("1"), this);
  ok_->setObjectName("OkB");
  cancel_ = new QPushButton(qlxResources().Get("2"), this);
  cancel_->setObjectName("CancelB");
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Both sets of widgets exist in either mode and only their visibility differs, so the accessors
  // need no mode check.
  ok_->setVisible(watchMode_);
  cancel_->setVisible(watchMode_);
  resultLabel_->setVisible(!watchMode_);
  result_->setVisible(!watchMode_);
  // Push buttons in a dialog are auto-default unless told otherwise and would take Enter while
  // focused; switched off, Enter reaches keyPressEvent.
  ok_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  resize(360, watchMode_ ? 100 : 240);
}

QString TqlxEvaluateForm::Expression() const { return expression_->text(); }
void TqlxEvaluateForm::SetExpression(const QString &expression) { expression_->setText(expression); }
QString TqlxEvaluateForm::ResultText() const { return result_->toPlainText(); }

void TqlxEvaluateForm::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Each showing starts with the old expression selected, ready to be typed over, and without the
  // value of an earlier evaluation.
  expression_->selectAll();
  expression_->setFocus();
  result_->clear();
}

void TqlxEvaluateForm::EvaluateExpression() {
  // Without a callback the result stays as it was.
  if (Evaluate)
    result_->setPlainText(Evaluate(expression_->text()));
  expression_->selectAll();
}

void TqlxEvaluateForm::keyPressEvent(QKeyEvent *event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    if (watchMode_)
      accept();
    else
      EvaluateExpression();
    // Returns before QDialog sees Enter, which it would use to click a default button.
    return;
  }
  QDialog::keyPressEvent(event); // Escape rejects
}
