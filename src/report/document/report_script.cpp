// The report's script and expressions: compiling the script with the report's
// objects and functions, Calc with the expression cache, name resolution
// (data fields, system variables, report and global variables) and the
// functions Get, Set, IIF and the totals.
#include "report/document/report.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_lists.h"
#include "report/data/global_data_sets.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/data/variables.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/expression_cache.h"
#include "report/document/field_reference.h"
#include "report/objects/picture_view.h"
#include "report/resources/resources.h"
#include "script/methods.h"
#include "script/script.h"

#include <algorithm>

namespace {

// Compiles the report's script and evaluates expressions for the objects, the totals and the
// script itself. CompileScript fills the script with the report's objects and functions and must
// run before script variables can be set. Calc first tries ResolveName, which goes through fields,
// system, report, global and script variables, and only then the compiled expression cache. Report
// variables holding text lead back into Calc, so evaluation is recursive. Failures are collected
// in the report's error list, which Prepare in turn reads as a failed build.
enum TSystemVariable { svDate, svTime, svPage, svPageNo, svTotalPages, svTotalPagesNo, svLine, svLineNo, svCopyName };

// Names of script items are identifiers: anything else is not looked up there.
bool IsIdentifier(const QString &name) {
  // An empty name is tested first, because front() needs at least one character.
  if (name.isEmpty() || name.front().isDigit())
    return false;
  for (QChar c : name)
    if (!(c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80))
      return false;
  return true;
}

bool HasLineBreak(const QString &text) { return text.contains(u'\n') || text.contains(u'\r'); }

// The text inside `<...>` when the whole expression is one such field with
// nothing the script would read differently (quotes, brackets); a null text
// otherwise.
QString LoneFieldText(const QString &expression) {
  // `<Orders."Item">` gives `Orders."Item"`, while `<A> + <B>` gives a null text because of the
  // brackets inside. At least three characters are needed, so `<>` is refused too.
  if (expression.size() < 3 || expression.front() != u'<' || expression.back() != u'>')
    return QString();
  const QStringView inner = QStringView(expression).mid(1, expression.size() - 2);
  for (const QChar c : inner)
    if (c == u'<' || c == u'>' || c == u'[' || c == u']' || c == u'\'')
      return QString();
  return inner.toString();
}

// A null field value as the engine option ConvertNulls wants it.
Variant NullOfType(TqlxFieldType type) {
  switch (type) {
  case fftNumeric:
    return Variant(0);
  case fftString:
    return Variant(QString());
  case fftBoolean:
    return Variant(false);
  }
  // Field types without a case above stay null even when conversion is on.
  return Variant::Null();
}

} // namespace

// --- Compiling --------------------------------------------------------------------------------

bool TqlxReport::CompileScript() {
  // Starts from an empty cache, so that no expression compiled against the previous script is used
  // with the new one.
  expressionCache_->Clear();
  expressionCache_->SetScriptLanguage(scriptLanguage_);
  if (engine_)
    engine_->BandListeners().clear();

  // Items of the previous compilation go first. New ones are added with this report as current
  // owner, and the guard resets the owner on leaving, also after an exception.
  script_->ClearItems(this);
  struct TOwnerMark {
    TvnScript &script;
    ~TOwnerMark() { script.SetCurrentOwner(nullptr); }
  } ownerMark{*script_};
  script_->SetCurrentOwner(this);
  script_->SetIsMainScript(true);

  for (TqlxComponent *object : AllObjects()) {
    object->SetIsDesigning(false);
    object->PrepareForReport();
    // Pictures drawn from now on are bound for pages and draw through a bitmap.
    if (auto *picture = dynamic_cast<TqlxPictureView *>(object))
      picture->SetIsPrinting(true);
    script_->AddObject(WideToSystem(object->Name()), object);
  }
  script_->AddObject("Report", this);
  if (engine_)
    script_->AddObject("Engine", engine_.get());
  if (previewPages_ && previewPages_->Outline())
    script_->AddObject("Outline", previewPages_->Outline());
  // Declared here with null values so that scripts using them compile; the real values are written
  // during the build.
  script_->AddVariable("Value", "Variant", Variant::Null());
  script_->AddVariable("Self", "TqlxView", Variant::Null());

  // One callback serves all the functions below; CallScriptFunction tells them apart by upper-case
  // name.
  auto call = [this](TObject *, const TvnHostClass *, const AnsiString &name, TvnMethodHelper &caller) {
    return CallScriptFunction(name, caller);
  };
  for (const char *syntax : {"function Get(Name: String): Variant", "procedure Set(Name: String; Value: Variant)",
                             "macrofunction IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant",
                             "macrofunction SUM(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
                             "macrofunction AVG(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
                             "macrofunction MIN(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
                             "macrofunction MAX(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
                             "macrofunction COUNT(Band: Variant = 0; Flags: Integer = 0): Variant"})
    script_->AddMethod(syntax, call);

  // Looked up once per compilation, because the values are written very often. The pointers belong
  // to this compilation's items and have to be fetched again after ClearItems.
  localValue_ = script_->FindLocal("Value");
  selfValue_ = script_->FindLocal("Self");
  script_->SetLines(*scriptText_);
  script_->SetSyntaxType(WideToSystem(scriptLanguage_));
  bool compiled = false;
  QString message;
  // An exception counts as a failed compilation: the flag stays false and its message takes the
  // place of the script's error text.
  try {
    compiled = script_->Compile();
    message = script_->ErrorText();
  } catch (const Exception &e) {
    message = e.Message();
  }
  if (!compiled)
    errors_->Add(
        qlxResources().FormatText("clScrError", {TVarRec(SystemToWide(script_->ErrorPlace())), TVarRec(message)}));
  return compiled;
}

Variant TqlxReport::CallScriptFunction(const AnsiString &name, TvnMethodHelper &caller) {
  if (name == "GET")
    return Get(VarToStr(caller.ParamValue(0)));
  if (name == "SET") {
    Set(VarToStr(caller.ParamValue(0)), caller.ParamValue(1));
    return Variant::Null();
  }
  // Macro functions: their arguments arrive as source texts, run in the
  // program that called them.
  TvnScript *running = script_->RunningProgram();
  auto text = [&caller](int index) { return VarToStr(caller.ParamValue(index)); };
  if (name == "IIF") {
    // Only the chosen branch is evaluated, so IIF(<N> = 0, 0, 10 / <N>) does not divide when N is
    // 0.
    const bool condition = VarEquals(Calc(text(0), running), Variant(true));
    return Calc(text(condition ? 1 : 2), running);
  }
  const bool count = name == "COUNT";
  // COUNT has no expression argument: its band and flags are arguments 0 and 1, those of the other
  // totals 1 and 2.
  const int first = count ? 0 : 1;
  auto argument = [&](int index) {
    const QString source = text(index).trimmed();
    return source.isEmpty() ? Variant(0) : Calc(source, running);
  };
  const Variant band = argument(first);
  const Variant flags = argument(first + 1);
  if (!engine_)
    throw EInvalidOperation("Totals need the report engine, which is not installed");
  // The expression goes on as text, not as a value, because the engine has to relate it to the
  // band's records.
  return engine_->AggregateValue(SystemToWide(name), count ? QString() : text(0),
                                 dynamic_cast<TqlxComponent *>(band.ToObject()), flags.ToInt());
}

// --- Expressions ----------------------------------------------------------------------------

Variant TqlxReport::Calc(const QString &expression) { return Calc(expression, nullptr); }

// A shortcut for an expression that is just one data field, with or without angle brackets. False
// means that it is something else, the alias is unknown or the data set gave no text.
bool TqlxReport::FieldValueText(const QString &expression, QString &text) {
  const QString lone = LoneFieldText(expression);
  const QString &name = lone.isNull() ? expression : lone;
  const qsizetype at = LoneDataFieldDot(name);
  TqlxDataSet *dataSet = at < 0 ? nullptr : GetDataset(name.left(at));
  return dataSet && dataSet->FieldValueText(name.mid(at + 2, name.size() - at - 3), text);
}

// Resolves plain names first and uses the cache for real expressions. Errors leave as exceptions;
// they are also listed unless the script made the call.
Variant TqlxReport::Calc(const QString &expression, TvnScript *context, bool fromScript) {
  Variant value;
  QString errorText;
  // Compared after a failure to see whether a nested evaluation has added its own line meanwhile.
  const int listedBefore = errors_->Count();
  try {
    if (ResolveName(expression, value))
      return value;
    // A lone data field, as totals sum it, is what the script's Get of its
    // text would give.
    if (const QString field = LoneFieldText(expression); !field.isNull() && ResolveName(field, value))
      return value;
    value = expressionCache_->Calc(expression, errorText, context);
  } catch (const Exception &e) {
    errorText = e.Message();
  }
  if (errorText.isEmpty())
    return value;
  // A variable's expression that failed inside this one has listed its error
  // already, with the object's name: it is passed on, not listed a second time.
  if (!fromScript && errors_->Count() > listedBefore && errors_->Strings(errors_->Count() - 1) == errorText)
    throw Exception(errorText);
  // A field of a data set missing from the report's list gets a more useful message than the
  // script's own.
  if (const QString unlisted = UnlistedDataSetError(expression); !unlisted.isEmpty())
    errorText = unlisted;
  // The calling script receives the exception with a prefix, and no line is listed here.
  if (fromScript)
    throw Exception("Error in Calc expression: " + errorText);
  if (!currentObjectName_.isEmpty())
    errorText = currentObjectName_ + ": " + errorText;
  // The listed and the thrown text must be identical: an enclosing Calc compares them to recognize
  // an error that is already listed.
  errors_->Add(errorText);
  throw Exception(errorText);
}

// The order of the steps decides which of two equal names wins. On false the value is null.
bool TqlxReport::ResolveName(const QString &name, Variant &value) {
  value = Variant::Null();
  // `Alias."Field"` as GetDataSetAndField reads it, over name's own characters:
  // every evaluation of an expression asks this first.
  if (const qsizetype at = LoneDataFieldDot(name); at >= 0)
    if (TqlxDataSet *dataSet = GetDataset(QString::fromRawData(name.constData(), at))) {
      // A view of name's characters without a copy, valid only as long as name is. In
      // `Orders."Item"` the dot is at 6 and the length 13, so the field starts at 8 and has 13 - 6
      // - 3 = 4 characters.
      const QString fieldName = QString::fromRawData(name.constData() + at + 2, std::max<qsizetype>(0, name.size() - at - 3));
      value = dataSet->FieldValue(fieldName);
      if (value.IsNull() && engineOptions_->ConvertNulls())
        value = NullOfType(dataSet->GetFieldType(fieldName));
      return true;
    }

  int variable = -1;
  // The position found is used as a TSystemVariable value, so the list must keep the order of that
  // enumeration. Comparing sizes first spares most of the text comparisons.
  for (int i = 0; i < systemVariables_.size() && variable < 0; ++i)
    if (systemVariables_[i].size() == name.size() && systemVariables_[i].compare(name, Qt::CaseInsensitive) == 0)
      variable = i;
  if (variable >= 0) {
    value = SystemVariable(variable);
    return true;
  }

  if (OnGetValue) {
    OnGetValue(name, value);
    // A null or empty answer means the handler does not know the name, and the search goes on. A
    // handler can therefore replace report variables, but not data fields or system variables.
    if (!value.IsNull() && !value.IsEmpty())
      return true;
    value = Variant::Null();
  }
  // Report variables hide global ones of the same name. Their text is evaluated as an expression,
  // whereas a global value is returned as it is.
  if (const int index = variables_->IndexOf(name); index >= 0) {
    value = VariableValue(variables_->Items(index));
    return true;
  }
  if (const int index = qlxGlobalVariables().IndexOf(name); index >= 0) {
    value = qlxGlobalVariables().Items(index)->Value();
    return true;
  }
  if (IsIdentifier(name))
    if (TvnCustomVariable *item = script_->FindLocal(WideToSystem(name))) {
      value = item->ReadValue();
      return true;
    }
  return false;
}

// Without an engine or page store the numbers and dates are 0, so expressions can be evaluated
// outside a build.
Variant TqlxReport::SystemVariable(int index) {
  switch (index) {
  case svDate:
    return Variant::FromDate(engine_ ? engine_->StartDate() : 0);
  case svTime:
    return Variant::FromDate(engine_ ? engine_->StartTime() : 0);
  case svPage:
    return Variant(previewPages_ ? previewPages_->LogicalPageNo() : 0);
  case svPageNo:
    // The index counts from 0, so the first page gives 1.
    return Variant(previewPages_ ? previewPages_->CurrentPageIndex + 1 : 0);
  case svTotalPages:
    return Variant(previewPages_ ? previewPages_->LogicalTotalPages() : 0);
  case svTotalPagesNo:
    return Variant(engine_ ? engine_->TotalPages() : 0);
  case svLine:
    return Variant(engine_ ? engine_->CurLine() : 0);
  case svLineNo:
    return Variant(engine_ ? engine_->CurLineThrough() : 0);
  case svCopyName:
    return qlxGlobalVariables().Variables("CopyName0");
  }
  return Variant::Null();
}

Variant TqlxReport::VariableValue(const TqlxVariable *variable) {
  const Variant &stored = variable->Value();
  // Text on a single line is an expression to evaluate; other values and text with a line break
  // are returned unchanged.
  if (!VarIsStr(stored) || HasLineBreak(stored.ToString()))
    return stored;
  // If A holds "B" and B holds "A", reading A puts A and then B on the list, and the second
  // request for A stops here instead of recursing without end.
  for (const void *resolving : variablesResolving_)
    if (resolving == variable)
      throw Exception("Circular variable reference: \"" + variable->Name() + "\" is part of its own value");
  variablesResolving_.push_back(variable);
  // Removes the entry also when Calc throws; otherwise the next reading of this variable would
  // look circular.
  struct TPop {
    std::vector<const void *> &list;
    ~TPop() { list.pop_back(); }
  } pop{variablesResolving_};
  return Calc(stored.ToString());
}

// Reads a name for the script. Unlike Calc it does not raise for an unknown name: it lists an
// error and returns null, so the script continues although Prepare will return false.
Variant TqlxReport::Get(const QString &name) {
  Variant value;
  if (ResolveName(name, value))
    return value;
  // Totals may be asked for as text: `Sum(<Orders."Qty">)` gives the name SUM and goes to Calc.
  if (const qsizetype bracket = name.indexOf(u'('); bracket >= 0) {
    const QString function = name.left(bracket).trimmed().toUpper();
    for (const char *total : {"SUM", "MIN", "MAX", "AVG", "COUNT"})
      if (function == QLatin1String(total))
        return Calc(name);
  }
  const QString unlisted = UnlistedDataSetError(name);
  errors_->Add(unlisted.isEmpty() ? qlxResources().Get("clUnknownVar") + " " + name : unlisted);
  return Variant::Null();
}

QString TqlxReport::UnlistedDataSetError(const QString &text) const {
  auto unlisted = [this](const QString &alias) {
    return !alias.isEmpty() && !GetDataset(alias) && FindGlobalDataSet(nullptr, alias, const_cast<TqlxReport *>(this));
  };
  // Each round continues two characters after the dot, past the opening quote, until no field
  // reference is left.
  for (qsizetype from = 0, dot; (dot = DataFieldDot(QStringView(text).mid(from))) >= 0; from += dot + 2) {
    const qsizetype at = from + dot;
    // The alias is the whole text before the dot in a lone field (`<Order Lines."Item">`
    // as Get receives it) and the name just before it inside a larger expression.
    qsizetype start = at;
    // In `1 + Orders."Qty"` the dot is at 10 and the walk back stops at 4, which gives the alias
    // Orders.
    while (start > 0 && (text[start - 1].isLetterOrNumber() || text[start - 1] == u'_'))
      --start;
    for (QString alias : {text.left(at).trimmed(), text.mid(start, at - start)}) {
      // The text before the dot in `<Order Lines."Item">` still carries the opening bracket.
      if (alias.startsWith(u'<'))
        alias.remove(0, 1);
      if (unlisted(alias))
        return "Dataset \"" + alias + "\" exists but is not one of the report's data sets (Report \u25B8 Data...)";
    }
  }
  return QString();
}

void TqlxReport::Set(const QString &name, const Variant &value) { variables_->SetVariables(name, value); }

// Lists each entry without a data set rather than stopping at the first. The result covers the
// whole error list, which Prepare empties beforehand.
bool TqlxReport::CheckDataSets() {
  for (int i = 0; i < dataSets_->Count(); ++i) {
    TqlxDataSetItem *item = dataSets_->Items(i);
    if (!item->DataSet())
      errors_->Add(qlxResources().FormatText("clDSNotExist", {TVarRec(item->DataSetName())}));
  }
  return errors_->Count() == 0;
}

// --- Script variables ---------------------------------------------------------------------------

void TqlxReport::SetValueVariable(const Variant &value) {
  if (localValue_)
    localValue_->WriteValue(value);
}

void TqlxReport::SetSelfVariable(TqlxComponent *view) {
  if (selfValue_)
    selfValue_->WriteValue(Variant(static_cast<TObject *>(view)));
}

void TqlxReport::SetScriptVariable(const QString &name, const Variant &value) {
  // Text objects hand over their value this way for every record.
  static const QString valueName = QStringLiteral("Value");
  // The cached pointer saves converting and looking up the name. The comparison is case-sensitive,
  // so other spellings take the slower way below.
  if (localValue_ && name == valueName)
    localValue_->WriteValue(value);
  else
    script_->SetVariable(WideToSystem(name), value);
}
