// TqlxExpressionCache: the compiled expressions of a report. Each expression
// is compiled once, as a function of a script of the cache's own whose parent
// is the program that asks, and from then on only run. Expressions that differ
// only in the letter case of their names and keywords share one function; the
// case of quoted text counts.
#pragma once

#include "platform/rtl/variant.h"

#include <QString>
#include <memory>
#include <vector>

class TvnCustomVariable;
class TvnScript;

class TqlxExpressionCache {
public:
  // mainScript: the report's script.
  explicit TqlxExpressionCache(TvnScript &mainScript);
  ~TqlxExpressionCache();

  // Empties the list and the cache's script.
  void Clear();
  // The dialect the wrappers are written in.
  void SetScriptLanguage(const QString &value) { language_ = value; }
  int Count() const { return int(entries_.size()); }

  // The value of expression run in context (the report's script when null).
  // A compile error or a run error of the general kind leaves its text in
  // errorText (empty otherwise) and gives Null.
  Variant Calc(const QString &expression, QString &errorText, TvnScript *context = nullptr);

private:
  struct Entry {
    QString expression;
    TvnCustomVariable *function;
  };
  // The function of expression, compiled when it is new; nullptr with errorText on failure.
  TvnCustomVariable *FunctionOf(const QString &expression, QString &errorText);
  TvnCustomVariable *Compile(const QString &expression, QString &errorText);
  // The wrapper of expression as a function named name in the dialect; empty
  // for an unknown dialect.
  QString WrapperText(const QString &name, const QString &expression) const;

  TvnScript &mainScript_;
  std::unique_ptr<TvnScript> script_;
  QString language_;
  // Sorted by expression, the letter case counting only inside quotes.
  std::vector<Entry> entries_;
};
