// TQXTabliceController: what the table editor does, without a widget. It works
// on the main window's list of sample tables (adding and deleting there, so a
// table is live for templates the moment it is added) and edits the selected
// table's structure and records. The window shows the table names as a tree,
// the field rows and the records, and passes the user's commands in; questions,
// file dialogs and error boxes go through the UI services.
#pragma once

#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/field_types.h"
#include "shell/tablica.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The values of one row of the field grid: a field definition.
struct TQXFieldRow {
  QString Name;
  QString DataType; // the platform's type name, "ftString"
  int Precision = 0; // shown, not applied
  int Size = 0;
  bool operator==(const TQXFieldRow &) const = default;
};

class TQXTabliceController {
public:
  using TTables = std::vector<std::unique_ptr<TqlxTablica>>;

  // applicationTitle heads the delete question.
  TQXTabliceController(TTables &tables, const QString &applicationTitle);
  ~TQXTabliceController();
  TQXTabliceController(const TQXTabliceController &) = delete;
  TQXTabliceController &operator=(const TQXTabliceController &) = delete;

  // The names the type column offers, in the platform's order.
  static QStringList FieldTypeNames();
  // The type of a name of FieldTypeNames (ignoring case); false when none is.
  static bool FieldTypeOfName(const QString &name, TFieldType &type);

  // The tree: one entry per table, its name, in list order.
  QStringList TreeNames() const;
  // The selected table's position in the list; -1 for none.
  int Selected() const;
  TqlxTablica *SelectedTable() const { return selected_; }
  // A tree entry was selected: what was being typed is finished, its fields
  // fill the field grid and the record grid shows its records. -1 selects nothing and keeps the rows shown.
  void treeViewChange(int index);

  // The field grid: the rows of cdsPolja (Name, DataType, Precision, Size),
  // one per field definition of the selected table. Posting a new row adds a
  // field, posting a changed one replaces it (the rows then follow the table's
  // new order, with that row current), deleting one drops it; a change
  // the table refuses raises from Post or Delete (the row stays in editing,
  // or stays), with the table's fields and records as they were.
  TClientDataSet &cdsPolja() { return cdsPolja_; }
  TDataSource &dsPolja() { return dsPolja_; }
  // Fills cdsPolja with the definitions of dataSet, without changing it.
  void LoadFieldGrid(const TDataSet &dataSet);
  // The record grid's source (dsData).
  TDataSource &DataSource() { return dsData_; }

  // Each rebuilds the selected table's data set; a changed field moves to the
  // end. The records stay: fields that stay (by name, or renamed with their
  // type unchanged) keep their values, a retyped field keeps those its new
  // type can take. A refused change raises and leaves the table's fields and
  // records as they were.
  void InsertFieldDef(const TQXFieldRow &row);
  void ReplaceFieldDef(const QString &oldName, const TQXFieldRow &row);
  void DropFieldDef(const QString &name);
  // The definition steps; "Niste odabrali tablicu" without a selected table.
  void AddFieldDef(const QString &name, TFieldType type, int size);
  void DeleteFieldDef(const QString &name);

  // Posts a row or record still being typed in either grid; one the table
  // refuses is dropped, its error shown. Done before another table is shown
  // and when the editor closes, so no table stays in editing.
  void FinishEditing();

  // "Dodaj": asks for a name (the proposal stays when cancelled) and adds an
  // empty table under it, selected; an empty name is refused with a message.
  void aiDodajTablicuExecute();
  // "Izbriši": after the question, frees the selected table.
  void aiIzbrisiTablicuExecute();
  // "Export": the selected table to a chosen file, XML for ".xml" in any case;
  // the table then counts as saved.
  void aiExportToXmlExecute();
  // "Import": a packet file as a new table named after the file, selected.
  void aiImportFromXmlExecute();

  // Called after the tree, the selection, the field rows or the records changed.
  std::function<void()> OnChange;

private:
  // Changes the selected table's structure by change, then rebuilds its data
  // set with its records; on an error puts its fields and records back and
  // raises again.
  // renamed maps a new field name to the old one whose values it takes.
  void ChangeStructure(const std::function<void()> &change, const QHash<QString, QString> &renamed = {});
  void cdsPoljaBeforePost(TDataSet *dataSet);
  void cdsPoljaBeforeDelete(TDataSet *dataSet);
  void cdsPoljaAfterPost();
  // Appends the table and selects it.
  void AddTable(std::unique_ptr<TqlxTablica> table);
  void Changed();

  TTables &tables_;
  QString applicationTitle_;
  TqlxTablica *selected_ = nullptr;
  TClientDataSet cdsPolja_{nullptr};
  TDataSource dsPolja_{nullptr};
  // Off while the field grid is filled, so that filling changes no table.
  bool hooksEnabled_ = true;
  // Set by a posted change of a field row, whose field the table moved to its end.
  bool fieldMoved_ = false;
  TDataSource dsData_{nullptr};
};
