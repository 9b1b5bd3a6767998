// The system text dialog's decisions: which of system variable, aggregate and
// free text the incoming text is, the aggregate built from its parts (a text
// the engine's total parser reads), the lists that follow a chosen band or
// data set, and the text OK hands back.
#pragma once

#include <QString>
#include <QStringList>

class TqlxComponent;
class TqlxReport;

struct TqlxAggregateParts {
  // "SUM", "MIN", "MAX", "AVG" or "COUNT"; empty while none is chosen.
  QString Function;
  QString Band, DataSet, Field;
  // Takes the field's place when not blank; the blanks around it go.
  QString Expression;
  bool CountInvisible = false, Running = false;
};

// COUNT(band[,n]); F(expression or <DataSet."Field">[,band[,n]]), where n is
// 1 for invisible bands counted, 2 for a running total, 3 for both.
QString AggregateText(const TqlxAggregateParts &parts);

enum TqlxAggregateGap { agNone, agFunction, agValue, agBand };
// What the aggregate still lacks before it is the total asked for: its
// function; for all but COUNT (which counts rows) a value, the expression or
// both the data set and its field; and for those, a band when an option is
// checked (the options are written after the band only).
TqlxAggregateGap AggregateGap(const TqlxAggregateParts &parts);
// What OK tells the user about the lacking part; empty for agNone.
QString AggregateGapText(TqlxAggregateGap gap);

enum TqlxSystemTextKind { stSystemVariable, stAggregate, stText };

class TqlxSystemTextModel {
public:
  // text loses a trailing line break (CR LF) only; the aggregate-only layout
  // starts on "Aggregate value".
  TqlxSystemTextModel(const QString &text, bool aggregateOnly);

  // "[DATE]" ... "[LINE#]" from the string store.
  static QStringList SystemVariables();
  static QStringList Functions();

  TqlxSystemTextKind Kind = stSystemVariable;
  QString Variable, FreeText;
  TqlxAggregateParts Aggregate;

  // The text after OK: the variable, "[" + aggregate + "]" or the free text.
  // False (and text untouched) for an aggregate that lacks a part (AggregateGap).
  bool Confirm(QString &text) const;
};

// The names of the data bands among page's objects.
QStringList DataBandNames(TqlxComponent *page);
// The user name of the data set of the named data band of page when it has
// one that is no user data set; empty otherwise.
QString DataSetOfBand(TqlxReport &report, TqlxComponent *page, const QString &band);
// The fields of the report's data set of that user name; none when unknown.
QStringList FieldsOf(TqlxReport &report, const QString &dataSet);
