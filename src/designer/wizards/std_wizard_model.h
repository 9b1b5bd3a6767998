// The report wizard's choices as a model: the data set, the chosen fields and
// groups, the layout and the style, with the moves of its steps. The form of
// designer_ui shows it; BuildWizardReport builds from its Choices().
#pragma once

#include "report/objects/styles.h"

#include <QStringList>
#include <vector>

class TqlxDataSet;
class TqlxDesignerController;
class TqlxReport;

struct TqlxStdWizardChoices {
  // nullptr: no data set, so no fields.
  TqlxDataSet *DataSet = nullptr;
  // The laid-out fields (chosen and no group), left to right.
  QStringList Fields;
  // Group fields, the outermost first.
  QStringList Groups;
  bool Portrait = true;
  bool Tabular = true;
  bool FitToWidth = true;
  bool DotMatrix = false;
  // The chosen style set; nullptr for a dot-matrix report.
  TqlxStyles *Style = nullptr;
};

class TqlxStdWizardModel {
public:
  // The report's enabled database data sets by user name, the first chosen;
  // the style sets of styleFolder's "wizstyle.xml" or the built-in ones.
  TqlxStdWizardModel(TqlxReport &report, bool dotMatrix, const QString &styleFolder);

  bool DotMatrix() const { return dotMatrix_; }

  // --- Step 1: data ---------------------------------------------------------------
  const QStringList &DataSetNames() const { return dataSetNames_; }
  int DataSetIndex() const { return dataSetIndex_; }
  // Empties the field lists and the groups and lists the data set's fields
  // (-1: none).
  void SelectDataSet(int index);
  TqlxDataSet *DataSet() const;
  // Whether a database wizard of that class name ("TqlxDBTableWizard",
  // "TqlxDBQueryWizard") is registered; none: its button stays disabled.
  static bool DatabaseWizardRegistered(const QString &className);
  // Runs that wizard on the designer's report with its data-set list emptied;
  // when it succeeds the data sets are listed again and the one the wizard
  // put first in the report's list is chosen. The report's list is as before
  // afterwards, and the designer's data tree shows it. False when nothing was
  // added.
  bool RunDatabaseWizard(TqlxDesignerController &designer, const QString &className);

  // --- Step 2: fields -------------------------------------------------------------
  // Each change of the chosen fields resets the groups; a move that changes
  // nothing keeps them.
  const QStringList &AvailableFields() const { return available_; }
  const QStringList &SelectedFields() const { return selected_; }
  int AddFields(const std::vector<int> &rows);
  int RemoveFields(const std::vector<int> &rows);
  // All fields chosen in the data set's order (nothing when none is available).
  void AddAllFields();
  void RemoveAllFields();
  int MoveField(int row, int step);

  // --- Step 3: groups --------------------------------------------------------------
  // The chosen fields that are no group, in the order they are laid out.
  const QStringList &GroupCandidates() const { return candidates_; }
  const QStringList &Groups() const { return groups_; }
  int AddGroup(int row);
  int RemoveGroup(int row);
  int MoveGroup(int row, int step);

  // --- Step 4: layout ----------------------------------------------------------------
  bool Portrait = true;
  bool Tabular = true;
  bool FitToWidth = true;

  // --- Step 5: style -----------------------------------------------------------------
  TqlxStyleSheet &StyleSheet() { return styleSheet_; }
  // Why "wizstyle.xml" was passed over; empty when it was read or is missing.
  const QString &StyleSheetError() const { return styleSheetError_; }
  int StyleIndex = 0;

  TqlxStdWizardChoices Choices() const;

private:
  void LoadDataSets();
  void LoadFields();
  void ResetGroups();
  void ResetGroupsIfChanged(const QStringList &selectedBefore);

  TqlxReport &report_;
  bool dotMatrix_;
  std::vector<TqlxDataSet *> dataSets_;
  QStringList dataSetNames_;
  int dataSetIndex_ = -1;
  QStringList available_, selected_, candidates_, groups_;
  TqlxStyleSheet styleSheet_;
  QString styleSheetError_;
};
