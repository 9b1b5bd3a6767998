/*
 * Turns script values into display text and keeps the list of watch expressions. Rows calls
 * Evaluate afresh for each enabled watch and passes the result to EvaluateResultText. That
 * function and ArrayText call each other, so an array's elements read just as single values do.
 * The edits that take an index ignore one outside the list.
 */
#include "designer/code/watch_list.h"

#include "platform/rtl/classes.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "script/host_class.h"

namespace qlx::designer {

namespace {

// A dimension of an array as "(a, b, c)", the later dimensions nested inside;
// a long one shows its first elements and "...".
QString ArrayText(const Variant &array, std::vector<int> &indices) {
  constexpr int kShown = 100;
  const int dim = int(indices.size()) + 1;
  const int low = VarArrayLowBound(array, dim);
  const int high = VarArrayHighBound(array, dim);
  QStringList items;
  // The recursion shares this one vector, and its size tells a nested call which dimension it is
  // in, so the push here and the pop after the loop must stay paired.
  indices.push_back(low);
  for (int i = low; i <= high && i - low < kShown; ++i) {
    indices.back() = i;
    items << (dim < VarArrayDimCount(array) ? ArrayText(array, indices)
                                             : EvaluateResultText(VarArrayGet(array, indices)));
  }
  indices.pop_back();
  // The limit holds for each dimension separately. Bounds 0 to 149 show elements 0 to 99 and then
  // "..."; a dimension whose high bound is below its low one gives "()".
  if (high - low + 1 > kShown)
    items << "...";
  return "(" + items.join(", ") + ")";
}

} // namespace

QString EvaluateResultText(const Variant &value) {
  if (VarIsArray(value)) {
    std::vector<int> indices;
    return ArrayText(value, indices);
  }
  switch (value.VarType()) {
  case varBoolean: return value.ToBool() ? "True" : "False";
  case varNull: return "Null";
  case varOleStr:
  case varString: return "'" + value.ToString() + "'";
  case varObject: {
    // An object has no text of its own: its name and class tell which it is.
    TObject *object = value.ToObject();
    if (!object)
      return "nil";
    const QString className = SystemToWide(ObjectClassName(*object));
    auto *component = dynamic_cast<TComponent *>(object);
    return component && !component->Name().isEmpty() ? component->Name() + ": " + className : className;
  }
  default: return VarToStr(value);
  }
}

void TqlxWatchList::Replace(int index, const QString &expression) {
  if (Valid(index))
    watches_[std::size_t(index)].expression = expression;
}

void TqlxWatchList::Delete(int index) {
  if (Valid(index))
    watches_.erase(watches_.begin() + index);
}

void TqlxWatchList::SetEnabled(int index, bool enabled) {
  if (Valid(index))
    watches_[std::size_t(index)].enabled = enabled;
}

QStringList TqlxWatchList::Rows() const {
  QStringList rows;
  for (const TqlxWatch &watch : watches_) {
    QString value = "disabled";
    if (watch.enabled) {
      value = "not accessible";
      // Calling an empty std::function would throw, so without an evaluator the row keeps "not
      // accessible".
      if (Evaluate) {
        try {
          value = EvaluateResultText(Evaluate(watch.expression));
        } catch (const Exception &error) {
          // The error text becomes this row's value, so one failing expression does not stop the
          // rows after it.
          value = error.Message();
        }
      }
    }
    rows << watch.expression + ": " + value;
  }
  return rows;
}

QStringList TqlxWatchList::Expressions() const {
  QStringList expressions;
  for (const TqlxWatch &watch : watches_)
    expressions << watch.expression;
  return expressions;
}

void TqlxWatchList::SetExpressions(const QStringList &expressions) {
  watches_.clear();
  // Blank entries are dropped, but the others are added untrimmed.
  for (const QString &expression : expressions)
    if (!expression.trimmed().isEmpty())
      Add(expression);
}

} // namespace qlx::designer
