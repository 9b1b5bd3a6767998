/*
 * Builds four trees as flat lists of nodes in display order, where Level gives the depth and a
 * node's children are the deeper nodes right after it. UpdateTrees rebuilds the data and variables
 * trees, while SetTab builds the functions and classes trees when they are first shown, both from
 * one script description kept in contents_. InsertText and Payload turn a node back into
 * expression text or into data to hand over. The indexes they take are positions in these lists
 * and hold only until a list changes.
 */
#include "designer/trees/data_tree_model.h"

#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/data/variables.h"
#include "report/document/report.h"
#include "report/resources/resources.h"
#include "script/contents_tree.h"
#include "script/script.h"
#include "script/xml_document.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// Designer button images of the nodes.
constexpr int FolderImage = 66, DataRootImage = 53, DataSetImage = 72, FieldImage = 54, VariableImage = 80,
              FunctionImage = 52, ClassImage = 78, PropertyImage = 73, EventImage = 79, MemberImage = 74;

const char *const SystemVariables[] = {"Date",        "Time", "Page",  "Page#",     "TotalPages",
                                       "TotalPages#", "Line", "Line#", "CopyName#"};

QString Utf8(const AnsiString &text) { return QString::fromStdString(text); }

// Nodes keep a handle instead of a pointer because a data set can be deleted while its nodes still
// stand. The handle is tested before the object is fetched, and the result is null for a dead data
// set or a node without one.
TqlxDataSet *DataSetOf(const TqlxDataTreeNode &node) {
  if (!node.DataSet || !TObjectHandles::IsLive(node.DataSet))
    return nullptr;
  return dynamic_cast<TqlxDataSet *>(TObjectHandles::ObjectOf(node.DataSet));
}

// A node is a leaf when the next one is not deeper, or when it is the last. With levels 0, 1, 2, 1
// the third and fourth nodes are leaves. The index must be valid.
bool IsLeaf(const std::vector<TqlxDataTreeNode> &nodes, int index) {
  return index + 1 >= int(nodes.size()) || nodes[index + 1].Level <= nodes[index].Level;
}

// Marks every node that has children as bold.
void MarkParents(std::vector<TqlxDataTreeNode> &nodes) {
  for (int i = 0; i < int(nodes.size()); ++i)
    nodes[i].Bold = !IsLeaf(nodes, i);
}

// Adds a folder before it descends into it, so the contents land right behind their folder with a
// level one higher, as the flat list requires.
void AddFunctions(std::vector<TqlxDataTreeNode> &nodes, const TvnXMLItem &item, int level) {
  for (int i = 0; i < item.Count(); ++i) {
    const TvnXMLItem &child = *item.Items(i);
    const QString text = Utf8(child.Prop("text"));
    // Skips the item with everything below it.
    if (text.compare("hidden", Qt::CaseInsensitive) == 0)
      continue;
    if (child.Count() > 0) {
      nodes.push_back({.Text = qlxResources().Get(text), .Level = level, .Image = FolderImage, .Expanded = true});
      AddFunctions(nodes, child, level + 1);
    } else {
      // Drops the first word: "function Abs(e: Extended): Extended" becomes "Abs(e: Extended):
      // Extended". Without a space indexOf gives -1, so mid starts at 0 and keeps the whole text.
      TqlxDataTreeNode node{.Text = text.mid(text.indexOf(' ') + 1), .Level = level, .Image = FunctionImage};
      node.Declaration = node.Text;
      node.Description = qlxResources().Get(Utf8(child.Prop("description")));
      nodes.push_back(node);
    }
  }
}

} // namespace

const char *TqlxDataTreePayload::MimeType = "application/x-quillax-data-field";

QByteArray TqlxDataTreePayload::Encode() const {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Decode reads the values back in this same order; a field added or moved here must change there
  // too.
  out << DataSet << Field << InsertField << InsertCaption;
  return bytes;
}

TqlxDataTreePayload TqlxDataTreePayload::Decode(const QByteArray &bytes) {
  TqlxDataTreePayload payload;
  QDataStream in(bytes);
  in >> payload.DataSet >> payload.Field >> payload.InsertField >> payload.InsertCaption;
  // Bytes that are too short or damaged give an empty payload instead of one filled halfway.
  if (in.status() != QDataStream::Ok)
    return {};
  return payload;
}

QString FunctionInsertText(const QString &declaration) {
  const qsizetype open = declaration.indexOf('(');
  if (open >= 0) {
    // Counts the separators to leave one place for each parameter: "Copy(s: String; from, count:
    // Integer): String" has one semicolon and one comma, so three parameters, and gives
    // "Copy(,,)". An empty list counts as one parameter and gives plain "()".
    const int parameters = int(declaration.count(',') + declaration.count(';')) + 1;
    return declaration.left(open + 1) + QString(parameters - 1, ',') + ')';
  }
  // Without parentheses the result type is cut off: "Pi: Extended" gives "Pi".
  const qsizetype colon = declaration.indexOf(':');
  return (colon >= 0 ? declaration.left(colon) : declaration).trimmed();
}

TqlxDataTreeModel::TqlxDataTreeModel(TqlxReport *report) : report_(report) {}

TqlxDataTreeModel::~TqlxDataTreeModel() = default;

// One set shared by all models for the life of the program, so the collapsed state can pass from
// one model to the next.
std::set<QString> &TqlxDataTreeModel::KeptCollapsedDataSets() {
  static std::set<QString> kept;
  return kept;
}

std::set<QString> TqlxDataTreeModel::CollapsedDataSets() const {
  // Before the first build there are no nodes to read the state from, so the names kept by an
  // earlier model stand in.
  if (firstTime_)
    return KeptCollapsedDataSets();
  std::set<QString> collapsed;
  for (const TqlxDataTreeNode &node : trees_[dtTabData])
    if (node.Level == 1 && !node.Expanded)
      collapsed.insert(node.Text);
  return collapsed;
}

void TqlxDataTreeModel::KeepCollapsedDataSets() const { KeptCollapsedDataSets() = CollapsedDataSets(); }

void TqlxDataTreeModel::UpdateTrees() {
  BuildDataTree();
  BuildVariablesTree();
  // Cleared only now, because BuildDataTree must still see it set to start from the kept names.
  firstTime_ = false;
}

void TqlxDataTreeModel::BuildDataTree() {
  // Must come before the nodes are cleared, since the old nodes are the only place where the state
  // is held. It is matched by name, so a renamed data set comes back expanded.
  const std::set<QString> collapsed = CollapsedDataSets();
  std::vector<TqlxDataTreeNode> &nodes = trees_[dtTabData];
  nodes.clear();
  TStringList dataSets;
  if (report_)
    report_->GetDataSetList(dataSets);
  if (SortByName)
    dataSets.Sort();
  // Without data sets the tree stays empty, without even a root, and noData_ holds the text that
  // explains it.
  if (dataSets.Count() == 0) {
    noData_ = UIText("dtNoData") + ".\r\n\r\n" + UIText("dtNoData1");
    return;
  }
  noData_.clear();
  nodes.push_back({.Text = UIText("dtData"), .Level = 0, .Image = DataRootImage, .Expanded = true});
  for (int i = 0; i < dataSets.Count(); ++i) {
    auto *dataSet = dynamic_cast<TqlxDataSet *>(dataSets.Objects(i));
    const QString name = report_->DataSetUserName(dataSet);
    const TObjectHandle handle = TObjectHandles::HandleOf(dataSet);
    nodes.push_back({.Text = name, .Level = 1, .Image = DataSetImage, .Expanded = !collapsed.count(name),
                     .DataSet = handle});
    TStringList fields;
    // A data set whose fields cannot be listed does not stop the build; the loop goes on with the
    // next one.
    try {
      dataSet->GetFieldList(fields);
    } catch (const std::exception &e) {
      // Why the fields are missing stands in their place; the line is no field to insert.
      nodes.push_back({.Text = QString::fromUtf8(e.what()), .Level = 2, .Image = -1, .Message = true});
      continue;
    }
    if (SortByName)
      fields.Sort();
    for (int f = 0; f < fields.Count(); ++f)
      nodes.push_back({.Text = fields.Get(f), .Level = 2, .Image = FieldImage, .DataSet = handle});
  }
  // Has to wait until the list is complete, because a node's boldness depends on the node after
  // it.
  MarkParents(nodes);
}

void TqlxDataTreeModel::BuildVariablesTree() {
  std::vector<TqlxDataTreeNode> &nodes = trees_[dtTabVariables];
  nodes.clear();
  nodes.push_back({.Text = UIText("dtVar"), .Level = 0, .Image = FolderImage, .Expanded = true});
  if (report_) {
    TqlxVariables &variables = report_->Variables();
    TStringList categories, names;
    // Variables before the first category (all of them without categories)
    // belong to none and hang under the root: expressions use them all the same.
    variables.ListVariablesOf(QString(), names);
    for (int v = 0; v < names.Count(); ++v)
      nodes.push_back({.Text = names.Get(v), .Level = 1, .Image = VariableImage});
    variables.ListCategories(categories);
    for (int c = 0; c < categories.Count(); ++c) {
      nodes.push_back({.Text = categories.Get(c), .Level = 1, .Image = FolderImage, .Expanded = true});
      variables.ListVariablesOf(categories.Get(c), names);
      for (int v = 0; v < names.Count(); ++v)
        nodes.push_back({.Text = names.Get(v), .Level = 2, .Image = VariableImage});
    }
  }
  // The system variables are added even without a report, so this tree is never empty after a
  // build.
  nodes.push_back({.Text = UIText("dtSysVar"), .Level = 1, .Image = FolderImage, .Expanded = true});
  for (const char *name : SystemVariables)
    nodes.push_back({.Text = QString::fromLatin1(name), .Level = 2, .Image = VariableImage});
  MarkParents(nodes);
}

void TqlxDataTreeModel::DescribeScript() {
  // Made once and then kept. The class nodes point to items inside this document, so replacing it
  // would leave their pointers dangling.
  if (contents_ || !report_)
    return;
  contents_ = std::make_unique<TvnXMLDocument>();
  // Has to run before the contents are generated, so that what it adds to the script is part of
  // the description.
  report_->Script().AddRTTI();
  GenerateXMLContents(report_->Script(), *contents_->Root());
}

void TqlxDataTreeModel::BuildFunctionsTree() {
  // The list is not cleared here: SetTab calls this only while it is empty.
  std::vector<TqlxDataTreeNode> &nodes = trees_[dtTabFunctions];
  nodes.push_back({.Text = UIText("dtFunc"), .Level = 0, .Image = FolderImage, .Expanded = true});
  if (TvnXMLItem *functions = contents_ ? contents_->Root()->FindItem("Functions") : nullptr)
    AddFunctions(nodes, *functions, 1);
  MarkParents(nodes);
}

void TqlxDataTreeModel::BuildClassesTree() {
  std::vector<TqlxDataTreeNode> &nodes = trees_[dtTabClasses];
  nodes.push_back({.Text = qlxResources().Get("2106"), .Level = 0, .Image = FolderImage, .Bold = true,
                   .Expanded = true});
  TvnXMLItem *classes = contents_ ? contents_->Root()->FindItem("Classes") : nullptr;
  for (int i = 0; classes && i < classes->Count(); ++i) {
    TvnXMLItem *item = classes->Items(i);
    nodes.push_back({.Text = Utf8(item->Prop("text")), .Level = 1, .Image = ClassImage, .ClassItem = item});
    // The placeholder gives the class a child, so it can be expanded before its members are
    // listed. ClassItem marks a class still waiting for them; SetExpanded then swaps the one for
    // the other.
    nodes.push_back({.Text = "more...", .Level = 2});
  }
}

bool TqlxDataTreeModel::SetTab(int index) {
  if (index < dtTabData || index > dtTabClasses)
    return false;
  tab_ = index;
  // Each build adds at least a root, so a tree is built only once, even when there is no report to
  // describe.
  if (index >= dtTabFunctions && trees_[index].empty()) {
    DescribeScript();
    if (index == dtTabFunctions)
      BuildFunctionsTree();
    else
      BuildClassesTree();
  }
  return true;
}

void TqlxDataTreeModel::SetExpanded(TqlxDataTreeTab tab, int node, bool expanded) {
  std::vector<TqlxDataTreeNode> &nodes = trees_[tab];
  if (node < 0 || node >= int(nodes.size()))
    return;
  nodes[node].Expanded = expanded;
  TvnXMLItem *item = nodes[node].ClassItem;
  if (tab != dtTabClasses || !expanded || !item)
    return;
  // Marks the members as listed, so expanding the class again only sets the flag and does not
  // erase its first member.
  nodes[node].ClassItem = nullptr;
  // The placeholder gives way to the members.
  nodes.erase(nodes.begin() + node + 1);
  std::vector<TqlxDataTreeNode> members;
  for (int i = 0; i < item->Count(); ++i) {
    const QString text = Utf8(item->Items(i)->Prop("text"));
    const int image = text.startsWith("property") ? PropertyImage : text.startsWith("event") ? EventImage : MemberImage;
    members.push_back({.Text = text, .Level = 2, .Image = image});
  }
  // The nodes behind the class move: five members in place of the one placeholder raise each later
  // index by 4, so indexes taken before this call no longer fit. A class without members ends up
  // as a leaf.
  nodes.insert(nodes.begin() + node + 1, members.begin(), members.end());
}

QString TqlxDataTreeModel::InsertText(TqlxDataTreeTab tab, int node) const {
  const std::vector<TqlxDataTreeNode> &nodes = trees_[tab];
  if (node < 0 || node >= int(nodes.size()) || !IsLeaf(nodes, node))
    return {};
  const TqlxDataTreeNode &n = nodes[node];
  switch (tab) {
  case dtTabData:
    // A data set without fields is a leaf as well, so the level is tested too. A field Name of the
    // data set Customers gives <Customers."Name">, with the data set's present user name rather
    // than the node's text.
    if (TqlxDataSet *dataSet = DataSetOf(n); dataSet && n.Level == 2 && report_)
      return QStringLiteral("<") + report_->DataSetUserName(dataSet) + ".\"" + n.Text + "\">";
    return {};
  // A category without variables is a leaf too, but no name an expression could read.
  case dtTabVariables: return n.Image == VariableImage ? QStringLiteral("<") + n.Text + QStringLiteral(">") : QString();
  // Folders have no declaration and give nothing.
  case dtTabFunctions: return n.Declaration.isEmpty() ? QString() : FunctionInsertText(n.Declaration);
  case dtTabClasses: break;
  }
  return {};
}

TqlxDataTreePayload TqlxDataTreeModel::Payload(TqlxDataTreeTab tab, int node) const {
  TqlxDataTreePayload payload;
  // The two insert options are filled in for every node. The data set and field stay empty unless
  // the node is a field of a live data set.
  payload.InsertField = InsertField;
  payload.InsertCaption = InsertCaption;
  if (tab == dtTabData && node >= 0 && node < int(trees_[tab].size()) && report_)
    if (TqlxDataSet *dataSet = DataSetOf(trees_[tab][node]); dataSet && trees_[tab][node].Level == 2) {
      payload.DataSet = report_->DataSetUserName(dataSet);
      payload.Field = trees_[tab][node].Text;
    }
  return payload;
}

int TqlxDataTreeModel::DataSetNode(const std::vector<TqlxComponent *> &selection) const {
  auto *dataSet = selection.size() == 1 ? dynamic_cast<TqlxDataSet *>(selection.front()) : nullptr;
  if (!dataSet)
    return -1;
  const std::vector<TqlxDataTreeNode> &nodes = trees_[dtTabData];
  // The fields carry the same handle as their data set, but its own node stands before them, so
  // the first match is the data set and not a field.
  for (int i = 0; i < int(nodes.size()); ++i)
    if (DataSetOf(nodes[i]) == dataSet)
      return i;
  return -1;
}
