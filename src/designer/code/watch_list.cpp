#include "designer/code/watch_list.h"

#include "platform/rtl/exceptions.h"

namespace qlx::designer {

QString EvaluateResultText(const Variant &value) {
  switch (value.VarType()) {
  case varBoolean: return value.ToBool() ? "True" : "False";
  case varNull: return "Null";
  case varOleStr:
  case varString: return "'" + value.ToString() + "'";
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

QStringList TqlxWatchList::SaveLines() const {
  QStringList lines;
  for (const TqlxWatch &watch : watches_)
    lines << QString(watch.enabled ? "1" : "0") + watch.expression;
  return lines;
}

void TqlxWatchList::LoadLines(const QStringList &lines) {
  watches_.clear();
  for (const QString &line : lines)
    if (!line.isEmpty())
      watches_.push_back({line.mid(1), line.front() != u'0'});
}

} // namespace qlx::designer
