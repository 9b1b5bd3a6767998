// Text objects: metadata, properties, and filling the text at run time (data
// fields, expressions with inline formats, page macros, highlight, repeated
// values and overflow into another object).
#include "report/objects/memo_view.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "report/data/data_set.h"
#include "report/data/report_hooks.h"
#include "report/data/text_object_hooks.h"
#include "report/data/variables.h"
#include "report/objects/memo_properties.h"
#include "report/objects/styles.h"
#include "report/resources/resources.h"
#include "report/text/bracketed_text.h"
#include "report/text/charsets.h"
#include "report/text/draw_text.h"
#include "report/text/expression_parts.h"
#include "report/text/shared_draw_text.h"

using qlx::report::AddMemoProperties;

const TEnumInfo &GetEnumInfo(TqlxHAlign) {
  static const TEnumInfo info("TqlxHAlign", {"haLeft", "haRight", "haCenter", "haBlock"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxVAlign) {
  static const TEnumInfo info("TqlxVAlign", {"vaTop", "vaBottom", "vaCenter"});
  return info;
}

const TClassInfo &TqlxCustomMemoView::StaticClassInfo() {
  using T = TqlxCustomMemoView;
  static const TClassInfo info = TClassBuilder<T, TqlxStretcheable>("TqlxCustomMemoView")
                                     .Property("FirstParaBreak", &T::FirstParaBreak, &T::SetFirstParaBreak)
                                     .Default(false)
                                     .Property("LastParaBreak", &T::LastParaBreak, &T::SetLastParaBreak)
                                     .Default(false)
                                     .Property("Cursor", &T::Cursor, &T::SetCursor)
                                     .TypeName("TCursor")
                                     .Default(0)
                                     .Property("TagStr", &T::TagStr, &T::SetTagStr)
                                     .Property("URL", &T::URL, &T::SetURL)
                                     .Abstract();
  return info;
}

const TClassInfo &TqlxMemoView::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassBuilder<TqlxMemoView, TqlxCustomMemoView> builder("TqlxMemoView");
    return TClassInfo(AddMemoProperties(
        builder, {"AutoWidth",     "AllowExpressions", "AllowHTMLTags",
                  "BrushStyle",    "Color",            "Frame",
                  "CharSpacing",   "Clipped",          "DataField",
                  "DataSet",       "DataSetName",      "DisplayFormat",
                  "ExpressionDelimiters", "FlowTo",    "Font",
                  "ParentFont",    "GapX",             "GapY",
                  "HAlign",        "HideZeros",        "Highlight",
                  "LineSpacing",   "Memo",             "ParagraphGap",
                  "Rotation",      "RTLReading",       "Style",
                  "SuppressRepeated", "Underlines",    "UseDefaultCharset",
                  "WordBreak",     "WordWrap",         "Wysiwyg",
                  "VAlign"}));
  }();
  return info;
}

const TClassInfo &TqlxSysMemoView::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassBuilder<TqlxSysMemoView, TqlxCustomMemoView> builder("TqlxSysMemoView");
    return TClassInfo(AddMemoProperties(
        builder, {"AutoWidth", "BrushStyle", "CharSpacing", "Color", "DisplayFormat", "Font", "Frame", "GapX",
                  "GapY", "HAlign", "HideZeros", "Highlight", "Memo", "ParentFont", "Rotation", "RTLReading",
                  "Style", "SuppressRepeated", "VAlign", "WordWrap"}));
  }();
  return info;
}

TqlxCustomMemoView::TqlxCustomMemoView(TComponent *owner)
    : TqlxStretcheable(owner) {
  // Prepared pages write a text object as its difference from its template object.
  TqlxComponentStyle style = ComponentStyle();
  style.Exclude(sfDefaultDiff);
  SetComponentStyle(style);
}

TqlxCustomMemoView::~TqlxCustomMemoView() = default;

QString TqlxCustomMemoView::ClassDescription() const { return qlxResources().Get("obText"); }

QString TqlxSysMemoView::ClassDescription() const { return qlxResources().Get("obSysText"); }

void TqlxCustomMemoView::Notification(TComponent *component, TOperation operation) {
  TqlxStretcheable::Notification(component, operation);
  if (operation == opRemove && component == flowTo_)
    flowTo_ = nullptr;
}

void TqlxCustomMemoView::SetFlowTo(TqlxCustomMemoView *value) {
  if (flowTo_ && flowTo_ != value)
    RemoveFreeNotification(flowTo_);
  flowTo_ = value;
  if (value)
    FreeNotification(value);
}

void TqlxCustomMemoView::SetMemo(TqlxWideStrings *value) {
  if (value)
    memo_.Assign(*value);
}

void TqlxCustomMemoView::SetStyle(const QString &value) {
  style_ = value;
  if (IqlxTextObjectHooks *hooks = TextObjectHooks(this))
    ApplyStyleItem(hooks->Styles().Find(value));
}

void TqlxCustomMemoView::ApplyStyleItem(TqlxStyleItem *item) {
  if (!item)
    return;
  SetColor(item->Color());
  SetFont(item->Font());
  SetFrame(item->Frame());
}

bool TqlxCustomMemoView::NeedsConversion() const {
  return Font()->Charset() != DEFAULT_CHARSET && !useDefaultCharset_;
}

AnsiString TqlxCustomMemoView::AnsiText() const { return WideToAnsi(Text(), Font()->Charset()); }

void TqlxCustomMemoView::SetAnsiText(const AnsiString &value) { SetText(AnsiToWide(value, Font()->Charset())); }

TqlxDrawText &TqlxCustomMemoView::Renderer() const {
  if (IqlxTextObjectHooks *hooks = TextObjectHooks(this))
    return hooks->DrawText();
  return *SharedDrawText();
}

// --- Values and formats ---------------------------------------------------------------

QString TqlxCustomMemoView::ShownText(const QString &text) const {
  return NeedsConversion() ? AnsiToWide(WideToSystem(text), Font()->Charset()) : text;
}

QString TqlxCustomMemoView::ValueText(const Variant &value) const { return ShownText(VarToStr(value)); }

QString TqlxCustomMemoView::FormatValue(const Variant &value, const TqlxFormat *format) const {
  if (value.IsNull())
    return QString();
  QString text;
  try {
    text = ValueText(value);
  } catch (const std::exception &) {
    // A value without a text of its own (an array, an object) shows none.
  }
  return FormatByDisplayFormat(value, format ? *format : displayFormat_, text);
}

bool TqlxCustomMemoView::HidesValue(const Variant &value) const {
  if (!hideZeros_ || value.IsNull() || value.IsEmpty() || VarIsStr(value))
    return false;
  try {
    return VarEquals(value, Variant(0));
  } catch (const std::exception &) {
    return false;
  }
}

QString TqlxCustomMemoView::CalcAndFormat(const QString &expression) {
  QString name = expression;
  TqlxFormat inlineFormat;
  const bool hasFormat = SplitInlineFormat(name, inlineFormat);
  return CalcAndFormat(name, hasFormat ? &inlineFormat : nullptr, ReportHooks(this));
}

QString TqlxCustomMemoView::CalcAndFormat(const QString &name, const TqlxFormat *inlineFormat,
                                          IqlxReportHooks *hooks) {
  // Every expression of every row passes here: the length tells most apart.
  auto is = [&name](QLatin1String macro) {
    return name.size() == macro.size() && name.compare(macro, Qt::CaseInsensitive) == 0;
  };
  if (is(QLatin1String("TOTALPAGES#"))) {
    value_ = Variant(QStringLiteral("[TotalPages#]"));
  } else if (is(QLatin1String("COPYNAME#"))) {
    value_ = Variant(QStringLiteral("[CopyName#]"));
  } else if (hooks) {
    // A font of another character set hands the script its code page's bytes
    // as system text (the values come back through the same code page in
    // FormatValue); otherwise the expression goes as it is, so characters
    // outside the system code page survive.
    value_ = hooks->Calc(NeedsConversion() ? SystemToWide(WideToAnsi(name, Font()->Charset())) : name);
  } else {
    value_ = Variant::Null();
  }
  if (HidesValue(value_))
    return QString();
  // A lone field whose value would read otherwise than the field (a decimal's
  // digits beyond a double's, a time at midnight) shows the field's text.
  const TVarType type = value_.VarType();
  if (hooks && (type == varDouble || type == varCurrency || type == varDate) &&
      (inlineFormat ? *inlineFormat : displayFormat_).Kind() == fkText)
    if (QString text; hooks->FieldValueText(name, text))
      return ShownText(text);
  return FormatValue(value_, inlineFormat);
}

// --- Run time ---------------------------------------------------------------------------

void TqlxCustomMemoView::SaveForPrint() {
  TqlxStretcheable::SaveForPrint();
  if (!HasDataField()) {
    // The text is asked for when the data is fetched; asked first, the saved
    // lines keep it too, and each row's restore brings it back ready.
    memo_.GetTextStr();
    savedMemo_.Assign(memo_);
  }
}

void TqlxCustomMemoView::RestoreAfterPrint() {
  if (!HasDataField())
    memo_.Assign(savedMemo_);
  TqlxStretcheable::RestoreAfterPrint();
}

void TqlxCustomMemoView::FetchFieldText(QString &text) {
  TqlxDataSet *dataSet = DataSet();
  if (dataSet->IsBlobField(DataField())) {
    const int savedLocale = GetThreadLocale();
    if (NeedsConversion())
      SetThreadLocale(CharsetToLocale(Font()->Charset()));
    try {
      dataSet->CopyBlobTo(DataField(), memo_);
    } catch (...) {
      SetThreadLocale(savedLocale);
      throw;
    }
    SetThreadLocale(savedLocale);
    text = memo_.Text();
    return;
  }
  value_ = dataSet->FieldValue(DataField());
  if (displayFormat_.Kind() != fkText)
    text = FormatValue(value_);
  else
    text = ShownText(dataSet->FieldDisplayText(DataField()));
  if (HidesValue(value_))
    text.clear();
}

void TqlxCustomMemoView::ExpandText(QString &text) {
  if (!expressionParts_ || !expressionParts_->IsOf(text, expressionDelimiters_))
    expressionParts_ = TqlxExpressionParts::Parse(text, expressionDelimiters_);
  // Held here: a script run by an expression may make this object take another text apart.
  const std::shared_ptr<const TqlxExpressionParts> parts = expressionParts_;
  if (!parts) {
    ExpandTextStepwise(text);
    return;
  }
  if (parts->Parts().empty())
    return;
  QString expanded;
  IqlxReportHooks *hooks = ReportHooks(this);
  for (const TqlxExpressionParts::TPart &part : parts->Parts()) {
    expanded += part.before;
    expanded += CalcAndFormat(part.expression, part.format.get(), hooks);
  }
  expanded += parts->Rest();
  text = std::move(expanded);
}

void TqlxCustomMemoView::ExpandTextStepwise(QString &text) {
  QString open, close;
  SplitExpressionDelimiters(expressionDelimiters_, open, close);
  if (open.isEmpty() || close.isEmpty())
    return;
  qsizetype i = 0;
  while ((i = text.indexOf(open, i)) >= 0) {
    int start = int(i), end = int(i);
    const QString expression = GetBracketedText(text, open, close, start, end);
    if (expression.isEmpty() && IsClosedBracket(start, end, open, expression, close)) {
      i = end + 1;
      continue;
    }
    // An unclosed expression ends the expansion and stays as written.
    if (expression.isEmpty() || !QStringView(text).mid(end - close.size() + 1).startsWith(close))
      return;
    text.remove(start, end - start + 1);
    const QString value = CalcAndFormat(expression);
    text.insert(start, value);
    i = start + value.size();
  }
}

bool TqlxCustomMemoView::HighlightHolds(IqlxReportHooks &hooks) const {
  const QString &condition = highlight_.Condition();
  const Variant value = hooks.Calc(condition);
  try {
    return value.ToBool();
  } catch (const EVariantError &e) {
    // A text or a null is no answer to the condition: say whose condition it is,
    // as a failing expression does.
    throw Exception(Name() + ": " + qlxResources().Get("clExprError") + " '" + condition + "': " + e.Message());
  }
}

void TqlxCustomMemoView::FetchData() {
  TqlxStretcheable::FetchData();
  QString text = memo_.Text();
  if (HasDataField())
    FetchFieldText(text);
  else if (allowExpressions_)
    ExpandText(text);
  memo_.SetText(text);

  if (IqlxTextObjectHooks *textHooks = TextObjectHooks(this))
    textHooks->SetScriptVariable(QStringLiteral("Value"), value_);
  highlight_.SetActive(false);
  // A condition of blanks is none, as the template keeps none for it.
  if (IsHighlightStored())
    if (IqlxReportHooks *hooks = ReportHooks(this))
      highlight_.SetActive(HighlightHolds(*hooks));

  if (suppressRepeated_) {
    const QString shown = memo_.Text();
    if (!previousText_.IsNull() && VarToStr(previousText_) == shown)
      memo_.Clear();
    else
      previousText_ = Variant(shown);
  }

  if (flowTo_) {
    InitPart();
    DrawPart();
    flowTo_->memo_.SetText(PendingText());
    flowTo_->SetAllowExpressions(false);
  }
}

namespace {

// Replaces every occurrence of marker (in any case) by replacement.
void ReplaceEvery(QString &text, QLatin1String marker, const QString &replacement) {
  qsizetype at = 0;
  while ((at = text.indexOf(marker, at, Qt::CaseInsensitive)) >= 0) {
    text.replace(at, marker.size(), replacement);
    at += replacement.size();
  }
}


// Both macros end in "#]" and hold no line break: a text without that pair on
// any line has nothing to expand. Exports ask this of every text object.
bool HasPageMacro(const TqlxWideStrings &lines) {
  for (int i = 0; i < lines.GetCount(); ++i) {
    const QString line = lines.Get(i);
    // A plain scan: the general search costs more than these short texts.
    for (qsizetype k = 1; k < line.size(); ++k)
      if (line[k] == u']' && line[k - 1] == u'#')
        return true;
  }
  return false;
}

} // namespace

void TqlxCustomMemoView::ExpandPageMacros() {
  if (!allowExpressions_ || !HasPageMacro(memo_))
    return;
  QString text = memo_.Text();
  const QString original = text;
  ReplaceEvery(text, QLatin1String("[TOTALPAGES#]"), IntToStr(totalPages_));
  if (text.contains(QLatin1String("[COPYNAME#]"), Qt::CaseInsensitive)) {
    const TqlxVariables &globals = qlxGlobalVariables();
    const QString name = QStringLiteral("CopyName") + IntToStr(copyNumber_);
    const int index = globals.IndexOf(name);
    ReplaceEvery(text, QLatin1String("[COPYNAME#]"), index >= 0 ? VarToStr(globals.Items(index)->Value()) : QString());
  }
  if (text != original)
    memo_.SetText(text);
}

QString TqlxCustomMemoView::ComponentText() const { return SystemToWide(WideToSystem(WideComponentText())); }

QString TqlxCustomMemoView::WideComponentText() const {
  QString text = memo_.Text();
  if (allowExpressions_)
    ReplaceEvery(text, QLatin1String("[TOTALPAGES]"), IntToStr(totalPages_));
  return text;
}
