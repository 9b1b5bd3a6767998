// TqlxEvaluateForm: the Evaluate dialog. Enter in the expression box shows
// the expression's value in the running script; in watch mode it only edits
// an expression, with OK and Cancel.
#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QPushButton;

class TqlxEvaluateForm : public QDialog {
public:
  TqlxEvaluateForm(QWidget *owner, bool watchMode);

  QString Expression() const;
  void SetExpression(const QString &expression);
  QString ResultText() const;
  // The value text of an expression (the debugger's Evaluate).
  std::function<QString(const QString &expression)> Evaluate;
  // Evaluates the expression box into the result (Enter outside watch mode).
  void EvaluateExpression();

protected:
  void showEvent(QShowEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  bool watchMode_;
  QLineEdit *expression_;
  QLabel *resultLabel_;
  QPlainTextEdit *result_;
  QPushButton *ok_;
  QPushButton *cancel_;
};
