// The decisions of the group and data-band dialogs: what they show of the
// band, the data sets and fields they offer, and what OK writes back. The
// dialogs fill the public fields from their controls before Apply.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TqlxDataBand;
class TqlxDataSet;
class TqlxGroupHeader;
class TqlxReport;

class TqlxGroupEditorModel {
public:
  explicit TqlxGroupEditorModel(TqlxGroupHeader &band);

  // The user names of the report's data sets, user data sets included.
  const QStringList &DataSets() const { return dataSets_; }
  // The fields of the data set of that user name; empty for an unknown one.
  QStringList Fields(const QString &dataSet) const;
  // What the group breaks on: a data field (DataSet."Field") or an expression.
  // A condition of the data-field form shows as a data field, whatever way it was typed.
  bool ByField = true;
  QString DataSet, Field, Expression;
  bool KeepTogether = false, StartNewPage = false, ShowInOutline = false, DrillDown = false,
       ResetPageNumbers = false;

  // The condition the choices make.
  QString Condition() const;
  // Why OK is refused ("Data field" without a data set or a field); empty when it may close.
  QString InputError() const;
  // Writes the choices into the band (after InputError is empty).
  void Apply();

private:
  TqlxGroupHeader &band_;
  TqlxReport *report_ = nullptr;
  QStringList dataSets_;
};

class TqlxDataBandEditorModel {
public:
  explicit TqlxDataBandEditorModel(TqlxDataBand &band);

  // "[not assigned]" first (no data set), then the report's data sets sorted by name.
  struct Entry {
    QString Caption;
    TqlxDataSet *DataSet = nullptr;
  };
  const std::vector<Entry> &Entries() const { return entries_; }
  // The chosen entry (the band's data set when shown, the first for none) and
  // the records printed without one. -1, no entry, for a data set the report
  // does not list or a name that finds none: OK then leaves the band bound to it.
  int Selected = 0;
  int RowCount = 0;
  // Choosing a data set (not the first entry) drops the number of records.
  void Choose(int index);
  void Apply();

private:
  TqlxDataBand &band_;
  std::vector<Entry> entries_;
};
