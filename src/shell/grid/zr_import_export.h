// The grid's clipboard transfer: TzrExporter writes the records of a grid's
// data set as clipboard text (a header line of column titles, then one line
// per record, in the data set's order); TzrImporter appends the records of
// such text, each pasted column going to the field the user maps it to.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TField;
class TzrGrid;

// Visible and not a BLOB.
bool IsExportable(const TField &field);
// What a paste may fill: visible, no BLOB, not read-only (neither the field
// nor the grid column showing it), no generated value, and a type whose value
// text can give.
bool IsImportable(const TField &field, bool columnReadOnly);
// The empty text and "NULL", ignoring case.
bool IsNullLiteral(const QString &value);
// Stores a pasted value by the field's type: null literals make it null
// (strings only when not required), numbers are cleaned of what is not a
// digit, sign, exponent or the decimal separator ("1.234,56 kn", "(123)" as
// −123), Boolean words become True or False. Raises what the field's text
// conversion raises.
void SetFieldValue(TField &field, const QString &value);
// The number text left of value once cleaned, for a decimal separator.
QString CleanNumber(const QString &value, QChar decimalSeparator);

class TzrExporter {
public:
  void SetGrid(TzrGrid *grid) { grid_ = grid; }
  // Empty when the data set is closed or no column shows an exportable field.
  QString ExportText();

private:
  TzrGrid *grid_ = nullptr;
};

class TzrImporter {
public:
  void SetGrid(TzrGrid *grid) { grid_ = grid; }
  // Asks which source title goes to each target (its display label): gets the
  // titles and the targets, fills chosen with one title (or empty) per target;
  // false when the user cancelled.
  std::function<bool(const QStringList &sources, const QStringList &targets, QStringList &chosen)> Mapper;
  // Appends one record per line after the header. A line shorter than a
  // mapped column leaves that field null; an empty line adds nothing. A value
  // a field refuses cancels the record being built and raises; the records
  // posted before it stay.
  void ImportText(const QString &text);

  QStringList Sources;
  struct TTarget {
    TField *field;
    QString source;
  };
  std::vector<TTarget> Targets;

private:
  TzrGrid *grid_ = nullptr;
};
