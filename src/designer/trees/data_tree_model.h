// The data tree as a model: four trees of what expressions and scripts can
// refer to (data sets with their fields, variables with the system variables,
// the script's functions by category, its classes with their members), the
// text a node inserts into an expression or the code, and the drag payload.
// Collapsed data sets survive a rebuild and, through a process-wide set of
// exact names, the next designer window.
#pragma once

#include "platform/rtl/object.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <set>
#include <vector>

class TqlxComponent;
class TqlxReport;
class TvnXMLDocument;
class TvnXMLItem;

enum TqlxDataTreeTab { dtTabData, dtTabVariables, dtTabFunctions, dtTabClasses };

struct TqlxDataTreeNode {
  QString Text;
  int Level = 0;
  // Index into the designer button images.
  int Image = -1;
  // Nodes with children are drawn bold.
  bool Bold = false;
  bool Expanded = false;
  // A sentence rather than a name (why a data set has no fields): shown whole, however long.
  bool Message = false;
  // Data set and field nodes: their data set.
  TObjectHandle DataSet = 0;
  // Function nodes: the declaration and the description's resource text.
  QString Declaration{}, Description{};
  // Class nodes: the class's item, until the node is first expanded.
  TvnXMLItem *ClassItem = nullptr;
};

// What a drag from the data tree carries besides its insert text.
struct TqlxDataTreePayload {
  QString DataSet, Field;
  bool InsertField = false, InsertCaption = false;
  // The private MIME type of the payload; text/plain carries the insert text.
  static const char *MimeType;
  QByteArray Encode() const;
  static TqlxDataTreePayload Decode(const QByteArray &bytes);
};

class TqlxDataTreeModel {
public:
  explicit TqlxDataTreeModel(TqlxReport *report);
  ~TqlxDataTreeModel();

  // Rebuilds the data and variables trees.
  void UpdateTrees();
  // Shows a tab, building the functions or classes tree on first need; false
  // for an index outside the tabs.
  bool SetTab(int index);
  int TabIndex() const { return tab_; }
  const std::vector<TqlxDataTreeNode> &Nodes(TqlxDataTreeTab tab) const { return trees_[tab]; }
  // The explanation shown instead of an empty data tree; empty when there are data sets.
  QString NoDataText() const { return noData_; }
  // Expanding a class node for the first time lists its members.
  void SetExpanded(TqlxDataTreeTab tab, int node, bool expanded);
  // The text the node inserts; empty when it inserts nothing.
  QString InsertText(TqlxDataTreeTab tab, int node) const;
  TqlxDataTreePayload Payload(TqlxDataTreeTab tab, int node) const;
  // The data tab's first node of the data set the designer has selected alone;
  // -1 when the selection is no single data set or the tree does not show it.
  int DataSetNode(const std::vector<TqlxComponent *> &selection) const;

  bool SortByName = false, InsertField = true, InsertCaption = false;
  // Keeps the collapsed data sets for the next data tree of a designer window.
  void KeepCollapsedDataSets() const;
  // The process-wide names of collapsed data sets.
  static std::set<QString> &KeptCollapsedDataSets();

private:
  void BuildDataTree();
  void BuildVariablesTree();
  void BuildFunctionsTree();
  void BuildClassesTree();
  void DescribeScript();
  std::set<QString> CollapsedDataSets() const;

  TqlxReport *report_;
  std::vector<TqlxDataTreeNode> trees_[4];
  QString noData_;
  int tab_ = dtTabData;
  bool firstTime_ = true;
  std::unique_ptr<TvnXMLDocument> contents_;
};

// The call a function's declaration inserts: the name with a comma per
// further parameter ("IIF(,,)"), the name alone without parameters.
QString FunctionInsertText(const QString &declaration);
