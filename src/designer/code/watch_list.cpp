#include "designer/code/watch_list.h"

#include "platform/rtl/classes.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "script/host_class.h"

namespace qlx::designer {

QString EvaluateResultText(const Variant &value) {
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
      if (Evaluate) {
        try {
          value = EvaluateResultText(Evaluate(watch.expression));
        } catch (const Exception &error) {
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
  for (const QString &expression : expressions)
    if (!expression.trimmed().isEmpty())
      Add(expression);
}

} // namespace qlx::designer
