// The expression cache: wrapper functions compiled into one script and found
// again by their expression text.
#include "report/document/expression_cache.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "report/resources/resources.h"
#include "script/script.h"

#include <algorithm>

namespace {

// Letter case counts only inside quoted text: a name or a keyword is the same
// in any case, a text constant is not ('a' and 'A' give different values).
int CompareExpressions(const QString &a, const QString &b) {
  const qsizetype length = std::min(a.size(), b.size());
  QChar quote; // the quote that opened the text being read; null outside quotes
  for (qsizetype i = 0; i < length; ++i) {
    const QChar x = a[i], y = b[i];
    if (x != y) {
      const QChar foldedX = quote.isNull() ? x.toCaseFolded() : x;
      const QChar foldedY = quote.isNull() ? y.toCaseFolded() : y;
      if (foldedX != foldedY)
        return foldedX < foldedY ? -1 : 1;
    }
    if (quote.isNull() && (x == u'\'' || x == u'"'))
      quote = x;
    else if (x == quote)
      quote = QChar();
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool Less(const QString &a, const QString &b) { return CompareExpressions(a, b) < 0; }

} // namespace

TqlxExpressionCache::TqlxExpressionCache(TvnScript &mainScript)
    : mainScript_(mainScript), script_(std::make_unique<TvnScript>(nullptr)) {
  script_->SetNationalIdentChars(true);
}

TqlxExpressionCache::~TqlxExpressionCache() = default;

void TqlxExpressionCache::Clear() {
  entries_.clear();
  script_->Clear();
}

QString TqlxExpressionCache::WrapperText(const QString &name, const QString &expression) const {
  if (language_.compare("PascalScript", Qt::CaseInsensitive) == 0)
    return "function " + name + ": Variant; begin Result := " + expression + " end; begin end.";
  if (language_.compare("C++Script", Qt::CaseInsensitive) == 0)
    return "Variant " + name + "() { return " + expression + "; } {}";
  if (language_.compare("BasicScript", Qt::CaseInsensitive) == 0)
    return "function " + name + "\r\nreturn " + expression + "\r\nend function";
  if (language_.compare("JScript", Qt::CaseInsensitive) == 0)
    return "function " + name + "() { return " + expression + "; }";
  return QString();
}

TvnCustomVariable *TqlxExpressionCache::Compile(const QString &expression, QString &errorText) {
  const QString name = "qx3f" + QString::number(entries_.size());
  const AnsiString ansiName = WideToSystem(name);
  const QString text = WrapperText(name, expression);
  QString message;
  if (text.isEmpty()) {
    message = "Language '" + language_ + "' not found";
  } else {
    script_->Lines().SetText(text);
    script_->SetSyntaxType(WideToSystem(language_));
    try {
      if (script_->Compile())
        if (TvnCustomVariable *function = script_->FindLocal(ansiName))
          return function;
      message = script_->ErrorText();
    } catch (const Exception &e) {
      message = e.Message();
    }
    // A half-built function must not be found by a later expression.
    while (TvnCustomVariable *function = script_->FindLocal(ansiName))
      script_->Remove(function);
  }
  errorText = qlxResources().Get("clExprError") + " '" + expression + "': " + message;
  return nullptr;
}

TvnCustomVariable *TqlxExpressionCache::FunctionOf(const QString &expression, QString &errorText) {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), expression,
                             [](const Entry &entry, const QString &text) { return Less(entry.expression, text); });
  if (at != entries_.end() && CompareExpressions(at->expression, expression) == 0)
    return at->function;
  TvnCustomVariable *function = Compile(expression, errorText);
  if (function) {
    // Compiling may have run scripts that filled the list: find the place again.
    at = std::lower_bound(entries_.begin(), entries_.end(), expression,
                          [](const Entry &entry, const QString &text) { return Less(entry.expression, text); });
    entries_.insert(at, Entry{expression, function});
  }
  return function;
}

Variant TqlxExpressionCache::Calc(const QString &expression, QString &errorText, TvnScript *context) {
  errorText.clear();
  // Expressions evaluated inside others (IIF) give the parent and the main
  // mark back when they end, also by an error.
  struct TRunState {
    TvnScript &cache, &main;
    TvnScript *parent;
    bool mainMark;
    ~TRunState() {
      cache.SetParentScript(parent);
      main.SetIsMainScript(mainMark);
    }
  } state{*script_, mainScript_, script_->ParentScript(), mainScript_.IsMainScript()};
  script_->SetParentScript(context ? context : &mainScript_);
  TvnCustomVariable *function = FunctionOf(expression, errorText);
  if (!function)
    return Variant::Null();
  // The procedure that asked stays the running program of the report's script.
  mainScript_.SetIsMainScript(false);
  try {
    return function->ReadValue();
  } catch (const Exception &e) {
    errorText = e.Message();
    return Variant::Null();
  }
}
