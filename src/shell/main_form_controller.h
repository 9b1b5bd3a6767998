// TQXDesController: what the program's main window does, without a widget.
// It keeps the sample tables (the window's table list shows them in order,
// so an entry can never outlive its table), the requirements of the template
// named by the template edit, and runs "Design now...": placeholder tables
// for the data sets nobody supplied, the template load and the designer.
// Questions and error boxes go through the UI services; the window listens to
// OnChange to redraw from the controller's state.
#pragma once

#include "shell/main_form_components.h"
#include "shell/requirements_model.h"
#include "shell/tablica.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TObject;
class TqlxCustomDesigner;
class TQXDesignerFormLink;

class TQXDesController {
public:
  TQXDesController();
  ~TQXDesController();
  TQXDesController(const TQXDesController &) = delete;
  TQXDesController &operator=(const TQXDesController &) = delete;

  // The template edit's text changed: the title follows, and the requirements
  // are scanned afresh when the path names a file (partial paths typed on the
  // way raise nothing); a file that cannot be scanned shows an error box.
  void SetTemplatePath(const QString &path);
  const QString &TemplatePath() const { return templatePath_; }
  // "Quillax Designer", with " - " and the template's name when one is set.
  QString Title() const;
  const TQXIzvjestaj &Requirements() const { return requirements_; }

  // The insert button: with Ctrl alone held, asks for a placeholder's name;
  // otherwise loads the shown file and then the selected ones, stopping at the
  // first that fails (its error is shown). The list shows once it has entries.
  void InsertCDS(bool ctrlOnly, const QString &shownFile, const QStringList &selectedFiles);
  // Adds the packet file as a table; false when the name is already listed.
  // Raises when the file is no packet or its name is no identifier.
  bool InsertCDSFile(const QString &path);
  // Adds an empty table with the fields the requirements give for name (text
  // as strings of 20, numbers as floats; "DummyCol" when none); false when the
  // name is listed already. A name that is no identifier ("Order Lines")
  // still names the table and its data set; only its component name differs.
  bool InsertDummyCDS(const QString &name);
  // Whether a table of that name (ignoring case) is in the list.
  bool CDSExists(const QString &name) const;
  // The delete buttons; the list hides when they leave it empty. A table with
  // changes not yet saved goes only when the user says so.
  void DeleteCDS(int index);
  void DeleteAllCDS();
  // The question before tables with unsaved changes are dropped.
  static QString UnsavedTablesQuestion(const QStringList &names);
  // Whether the program may end: yes when no table has unsaved changes, else
  // the user decides (UnsavedTablesOnExitQuestion).
  bool MayExit() const;
  static QString UnsavedTablesOnExitQuestion(const QStringList &names);
  // Writes the table to the file it came from: an XML packet for ".xml" in any
  // case, else binary. A table made in memory has no file: an error box.
  void SaveCDS(int index);

  // The table list's click: the grid's data source shows that table. The
  // source lets go of a table when the table is freed.
  void SelectCDS(int index);
  TDataSource &GridSource() const { return components_.GridSource(); }

  int TableCount() const { return int(tables_.size()); }
  TqlxTablica *Tables(int index) const { return tables_.at(std::size_t(index)).get(); }
  // The tables themselves, for the table editor, which adds and deletes them.
  std::vector<std::unique_ptr<TqlxTablica>> &TableList() { return tables_; }
  // Whether the table list and the grid are shown.
  bool TablesShown() const { return tablesShown_; }

  // The requirements' data sets, in their order, that no table serves.
  QStringList MissingDataSets() const;
  // The question that offers placeholders for those data sets.
  static QString MissingDataSetsQuestion(const QStringList &names);
  // "Design now...": without a template a new report (its dot-matrix flag
  // from DotMatrix, no file name); otherwise the question about missing data
  // sets (Cancel ends here, Yes adds placeholders for the names that can be
  // tables and shows the list), the template's load and
  // the designer, modal, and a new scan of the template it may have saved; a
  // file that holds no template opens no designer.
  // Errors are shown, never raised.
  void DesignNow();
  bool DotMatrix() const { return dotMatrix_; }
  void SetDotMatrix(bool value) { dotMatrix_ = value; }

  // The designer settings' OnShow: a designer window that shows becomes
  // DesignerForm and gets the "Tablice" command through OnDesignerShown.
  void DesignerShown(TObject *sender);
  // The designer window shown last that is still alive; nullptr when none is.
  TqlxCustomDesigner *DesignerForm() const;
  // "Tablice": the table editor runs on the tables (OnEditTables), then the
  // table list and the designer's data tree show what it changed.
  void EditTables();

  TQXDesComponents &Components() { return components_; }
  TqlxReport &Report() const { return components_.Report(); }

  // Called after every change of the title, the tables or their visibility.
  std::function<void()> OnChange;
  // Adds the "Tablice" command to a designer window that shows.
  std::function<void(TqlxCustomDesigner &designer)> OnDesignerShown;
  // Runs the table editor modally on TableList().
  std::function<void()> OnEditTables;

private:
  // Appends the table unless its name is listed; false (the table freed) then.
  bool AddTable(std::unique_ptr<TqlxTablica> table);
  // A copy of the placeholder table built with the fields of name.
  std::unique_ptr<TqlxTablica> BuildPlaceholder(const QString &name);
  // Whether the tables may go: yes when none has unsaved changes, else the
  // user answers the question made from their names.
  bool MayDrop(const std::vector<const TqlxTablica *> &tables,
               QString (*question)(const QStringList &names) = UnsavedTablesQuestion) const;
  std::vector<const TqlxTablica *> AllTables() const;
  // Placeholders for the data sets named; the list shows them.
  void InsertPlaceholders(const QStringList &names);
  // Fills the requirements from the template file, when the path names one;
  // an error of the scan is shown when showErrors is set.
  void ScanTemplate(bool showErrors = true);
  // Reads the template into the report; false when no template could be read.
  bool LoadTemplate();
  void Changed();

  TQXDesComponents components_;
  std::unique_ptr<TQXDesignerFormLink> designerForms_;
  std::vector<std::unique_ptr<TqlxTablica>> tables_;
  TQXIzvjestaj requirements_;
  QString templatePath_;
  bool tablesShown_ = false;
  bool dotMatrix_ = false;
};
