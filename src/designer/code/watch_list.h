// The debugger's watch expressions and how a value is shown: a Boolean as
// True or False, a string between single quotes, Null as Null, an object by
// its name and class ("Memo1: TqlxMemoView"; nil for none), an array as its
// elements in parentheses, each shown the same way. A watch is
// evaluated only while a run is paused; otherwise it reads "not accessible".
#pragma once

#include "platform/rtl/variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace qlx::designer {

// The text the evaluate dialog and the watches show for a value.
QString EvaluateResultText(const Variant &value);

struct TqlxWatch {
  QString expression;
  bool enabled = true;
  friend bool operator==(const TqlxWatch &, const TqlxWatch &) = default;
};

class TqlxWatchList {
public:
  const std::vector<TqlxWatch> &Watches() const { return watches_; }
  void Add(const QString &expression) { watches_.push_back({expression, true}); }
  void Replace(int index, const QString &expression);
  void Delete(int index);
  void SetEnabled(int index, bool enabled);

  // The evaluation while a script runs; none outside a run.
  std::function<Variant(const QString &expression)> Evaluate;
  // The rows shown: "expression: value", or "expression: disabled".
  QStringList Rows() const;

  // The expressions as the settings keep them; loaded ones are enabled.
  QStringList Expressions() const;
  void SetExpressions(const QStringList &expressions);

private:
  bool Valid(int index) const { return index >= 0 && index < int(watches_.size()); }
  std::vector<TqlxWatch> watches_;
};

} // namespace qlx::designer
