/*
 * Takes the dialog's state to text: the constructor sorts the incoming text into a kind, and
 * Confirm writes the text for whichever kind is set by then. For an aggregate Confirm asks
 * AggregateGap first and calls AggregateText only when nothing is lacking, because AggregateText
 * itself refuses nothing. The functions for bands, data sets and fields keep no state; each call
 * looks its names up afresh in the page or report it is given.
 */
#include "designer/dialogs/system_text_model.h"

#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/resources/resources.h"

QString AggregateText(const TqlxAggregateParts &parts) {
  const int options = (parts.CountInvisible ? 1 : 0) + (parts.Running ? 2 : 0);
  const QString optionText = options ? "," + QString::number(options) : QString();
  // COUNT takes the band alone; data set, field and expression are ignored even when they are
  // filled in.
  if (parts.Function == "COUNT")
    return parts.Function + "(" + parts.Band + optionText + ")";
  // Blanks and the expression box's line break around it are no part of it.
  const QString expression = parts.Expression.trimmed();
  QString text = parts.Function + "(";
  // SUM over data set Orders, field Total, band Lines with Running set gives
  // SUM(<Orders."Total">,Lines,2).
  text += expression.isEmpty() ? "<" + parts.DataSet + ".\"" + parts.Field + "\">" : expression;
  if (!parts.Band.isEmpty())
    text += "," + parts.Band + optionText;
  return text + ")";
}

TqlxAggregateGap AggregateGap(const TqlxAggregateParts &parts) {
  if (parts.Function.isEmpty())
    return agFunction;
  // Must come before the value test, which would refuse a COUNT for lacking a field it does not
  // use.
  if (parts.Function == "COUNT")
    return agNone;
  if (parts.Expression.trimmed().isEmpty() && (parts.DataSet.isEmpty() || parts.Field.isEmpty()))
    return agValue;
  // The options are written after the band only: without one they would go unsaid.
  if (parts.Band.isEmpty() && (parts.CountInvisible || parts.Running))
    return agBand;
  return agNone;
}

QString AggregateGapText(TqlxAggregateGap gap) {
  switch (gap) {
  case agFunction: return QStringLiteral("Choose the aggregate function.");
  case agValue: return QStringLiteral("Choose the data set and the field to total, or type an expression.");
  case agBand:
    return QStringLiteral("Choose the data band: counting invisible bands and the running total are written after it.");
  default: return {};
  }
}

TqlxSystemTextModel::TqlxSystemTextModel(const QString &text, bool aggregateOnly) {
  QString given = text;
  // Removed before the lookup below, since "[DATE]" with a line break behind it would match no
  // system variable.
  if (given.endsWith("\r\n"))
    given.chop(2);
  // Empty text counts as a system variable, not as free text. In the aggregate-only layout the
  // given text still lands in Variable, which Confirm does not read for an aggregate.
  if (aggregateOnly)
    Kind = stAggregate;
  else if (!given.isEmpty() && !SystemVariables().contains(given))
    Kind = stText;
  (Kind == stText ? FreeText : Variable) = given;
}

QStringList TqlxSystemTextModel::SystemVariables() {
  QStringList variables;
  for (int i = 1; i <= 6; ++i)
    variables << qlxResources().Get("vt" + QString::number(i));
  return variables;
}

QStringList TqlxSystemTextModel::Functions() { return {"SUM", "MIN", "MAX", "AVG", "COUNT"}; }

bool TqlxSystemTextModel::Confirm(QString &text) const {
  switch (Kind) {
  case stSystemVariable: text = Variable; return true;
  case stText: text = FreeText; return true;
  case stAggregate:
    // "[(...)]" is no total the engine could read, "<."">" no value it could
    // total, and options without their band would be dropped without a word.
    if (AggregateGap(Aggregate) != agNone)
      return false;
    text = "[" + AggregateText(Aggregate) + "]";
    return true;
  }
  return false;
}

QStringList DataBandNames(TqlxComponent *page) {
  QStringList names;
  if (page)
    for (TqlxComponent *object : page->AllObjects())
      if (dynamic_cast<TqlxDataBand *>(object))
        names << object->Name();
  return names;
}

QString DataSetOfBand(TqlxReport &report, TqlxComponent *page, const QString &band) {
  if (!page)
    return {};
  // The first data band of that name decides, even if it yields no data set name.
  for (TqlxComponent *object : page->AllObjects())
    if (auto *dataBand = dynamic_cast<TqlxDataBand *>(object); dataBand && object->Name() == band) {
      TqlxDataSet *dataSet = dataBand->DataSet();
      return dataSet && !dynamic_cast<TqlxUserDataSet *>(dataSet) ? report.DataSetUserName(dataSet) : QString();
    }
  return {};
}

QStringList FieldsOf(TqlxReport &report, const QString &dataSet) {
  TqlxDataSet *found = dataSet.isEmpty() ? nullptr : report.GetDataset(dataSet);
  return found ? found->ListedFieldNames() : QStringList();
}
