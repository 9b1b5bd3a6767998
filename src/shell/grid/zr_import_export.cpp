// Copying records to and pasting them from the clipboard text.
#include "shell/grid/zr_import_export.h"

#include "platform/db/data_set.h"
#include "platform/rtl/exceptions.h"
#include "shell/grid/clipboard_text.h"
#include "shell/grid/zr_grid.h"

#include <algorithm>

namespace {

// Restores the controls of a data set however the transfer ends.
class TControlsOff {
public:
  explicit TControlsOff(TDataSet &dataSet) : dataSet_(dataSet) { dataSet_.DisableControls(); }
  ~TControlsOff() { dataSet_.EnableControls(); }
  TControlsOff(const TControlsOff &) = delete;
  TControlsOff &operator=(const TControlsOff &) = delete;

private:
  TDataSet &dataSet_;
};

// The grid is tested first because the data source is reached through it. Callers get a reference
// and need no null test, but the data set may still be closed: both test Active themselves.
TDataSet &CheckedDataSet(TzrGrid *grid, const char *noGrid, const char *noDataSet) {
  if (!grid)
    throw Exception(QString::fromUtf8(noGrid));
  if (!grid->DataSource() || !grid->DataSet())
    throw Exception(QString::fromUtf8(noDataSet));
  return *grid->DataSet();
}

bool IsOneOf(const QString &value, std::initializer_list<const char *> words) {
  return std::ranges::any_of(words, [&](const char *w) { return value.compare(w, Qt::CaseInsensitive) == 0; });
}

} // namespace

bool IsExportable(const TField &field) { return field.Visible() && !field.IsBlob(); }

bool IsImportable(const TField &field, bool columnReadOnly) {
  if (!field.Visible() || field.IsBlob() || columnReadOnly || field.ReadOnly())
    return false;
  // A type not listed is refused, so a new field type cannot be filled by a paste until it is
  // added here.
  switch (field.DataType()) {
  case ftString: case ftSmallint: case ftInteger: case ftWord: case ftBoolean: case ftFloat: case ftCurrency:
  case ftBCD: case ftDate: case ftTime: case ftDateTime: case ftFixedChar: case ftWideString: case ftLargeint:
  case ftVariant: case ftTimeStamp: case ftFMTBcd: case ftFixedWideChar: return true;
  default: return false;
  }
}

// Nothing is trimmed here: " NULL " counts as ordinary text unless the caller trims it first, as
// SetFieldValue does for numbers.
bool IsNullLiteral(const QString &value) { return value.isEmpty() || value.compare("NULL", Qt::CaseInsensitive) == 0; }

// Works on an upper-case copy, so "1e5" keeps its exponent as "1E5". With ',' as the separator,
// "1.234,56 kn" gives "1234,56": the dot, the space and the letters match no branch and drop out.
// The result keeps the given separator, so whatever converts it must expect the same one.
QString CleanNumber(const QString &value, QChar decimalSeparator) {
  const QString text = value.trimmed().toUpper();
  // An accounting-style "(123)" is negative.
  const bool parenthesised = text.startsWith('(') && text.endsWith(')');
  QString number;
  number.reserve(text.size() + 1);
  if (parenthesised)
    number += '-';
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isDigit() && c.unicode() < 128) {
      number += c;
    } else if (c == '+' || c == '-' || c == decimalSeparator) {
      number += c;
    } else if (c == 'E' && !number.isEmpty() && number.back().isDigit()) {
      // An exponent: E after a digit and before a digit, with or without sign.
      const qsizetype j = i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-') ? i + 2 : i + 1;
      // The digit before the E is looked for in the cleaned text, the one after it in the raw
      // text. In "12 EUR" the E follows the 2, since the space is gone, but U comes next and the E
      // is dropped; in "1E+3" j skips the sign and finds the 3.
      if (j < text.size() && text[j].isDigit())
        number += c;
    }
  }
  return number;
}

void SetFieldValue(TField &field, const QString &value) {
  switch (field.DataType()) {
  case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar: case ftVariant:
    if (!field.Required() && IsNullLiteral(value))
      field.Clear();
    else
      field.SetAsString(value);
    return;
  case ftSmallint: case ftInteger: case ftWord: case ftLargeint: case ftFloat: case ftCurrency: case ftBCD:
  case ftFMTBcd: {
    // Trimmed before the null test, so a cell of spaces makes the number null. The separator comes
    // from the field's data set, so the field must belong to one.
    const QString trimmed = value.trimmed();
    if (IsNullLiteral(trimmed))
      field.Clear();
    else
      field.SetAsString(CleanNumber(trimmed, field.DataSet()->FormatSettings().DecimalSeparator));
    return;
  }
  case ftBoolean:
    if (IsNullLiteral(value))
      field.Clear();
    else if (IsOneOf(value, {"0", "F", "false", "ne", "no", "n", "-"}))
      field.SetAsBoolean(false);
    else if (IsOneOf(value, {"1", "T", "true", "da", "yes", "d", "y", "+"}))
      field.SetAsBoolean(true);
    else
      field.SetAsString(value);
    return;
  default:
    if (IsNullLiteral(value))
      field.Clear();
    else
      field.SetAsString(value);
  }
}

QString TzrExporter::ExportText() {
  TDataSet &dataSet =
      CheckedDataSet(grid_, "Exporter nema postavljen Grid", "Grid na exporteru nema postavljen DataSource ili DataSet");
  if (!dataSet.Active())
    return {};
  std::vector<TField *> fields;
  // Fields are taken in the order of the columns shown; the part of a line before its first tab is
  // the field name. A column whose name finds no field is left out of the titles and the records
  // alike.
  for (const QString &line : grid_->ShownColumns())
    if (TField *field = dataSet.FindField(line.section('\t', 0, 0)); field && IsExportable(*field))
      fields.push_back(field);
  if (fields.empty())
    return {};
  TControlsOff off(dataSet);
  QString text;
  auto appendLine = [&](auto valueOf) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i)
        text += '\t';
      AppendQuoted(text, valueOf(fields[i]));
    }
    text += QStringLiteral("\r\n");
  };
  appendLine([](TField *f) { return f->DisplayLabel(); });
  // The walk moves the data set's own cursor, so the place is kept first. It is returned to before
  // off enables the controls again, so they come back on the record the user was at.
  const TBookmark position = dataSet.GetBookmark();
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
    appendLine([](TField *f) { return f->DisplayText(); });
  if (!position.isEmpty() && dataSet.BookmarkValid(position))
    dataSet.GotoBookmark(position);
  return text;
}

void TzrImporter::ImportText(const QString &text) {
  TDataSet &dataSet =
      CheckedDataSet(grid_, "Importer nema postavljen Grid", "Grid na importeru nema postavljen DataSource ili DataSet");
  if (!dataSet.Active())
    return;
  const std::vector<QStringList> lines = SplitClipboardText(text);
  if (lines.empty())
    return;
  Sources = lines.front();
  Targets.clear();
  for (const QString &text : grid_->ShownColumns()) {
    const TzrColumnLine line = TzrColumnLine::Parse(text);
    if (TField *field = dataSet.FindField(line.FieldName); field && IsImportable(*field, line.ReadOnly))
      Targets.push_back({field, {}});
  }
  QStringList targets, chosen;
  for (const TTarget &target : Targets)
    targets << target.field->DisplayLabel();
  if (!Mapper || !Mapper(Sources, targets, chosen))
    return;
  // chosen is matched to the targets by position. value() gives an empty text past the end, so a
  // short list leaves the last targets unmapped.
  for (std::size_t i = 0; i < Targets.size(); ++i)
    Targets[i].source = chosen.value(qsizetype(i));
  if (Targets.empty())
    return;

  // Where each mapped target's value stands in a line; -1 for none.
  std::vector<qsizetype> columnOf;
  // With the sources "Name" and "Qty", a target mapped to "qty" gets 1; of two equal titles the
  // first wins. Each target adds one entry, unmapped ones too, so the same index serves Targets
  // and columnOf below.
  for (const TTarget &target : Targets) {
    qsizetype column = -1;
    if (!target.source.isEmpty())
      for (qsizetype s = 0; s < Sources.size() && column < 0; ++s)
        if (Sources[s].compare(target.source, Qt::CaseInsensitive) == 0)
          column = s;
    columnOf.push_back(column);
  }
  TControlsOff off(dataSet);
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const QStringList &values = lines[l];
    if (values.size() == 1 && values.front().isEmpty())
      continue;
    dataSet.Append();
    try {
      for (std::size_t t = 0; t < Targets.size(); ++t)
        if (columnOf[t] >= 0 && columnOf[t] < values.size())
          SetFieldValue(*Targets[t].field, values[columnOf[t]]);
      // Post stands inside the try, so a record refused as a whole is cancelled just like one with
      // a refused value.
      dataSet.Post();
    } catch (...) {
      dataSet.Cancel();
      throw;
    }
  }
}
