// The variables editor's decisions.
#include "designer/dialogs/variables_editor_model.h"

#include "designer/dialogs/checked_file_load.h"
#include "platform/rtl/string_lists.h"
#include "report/data/variables.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

namespace {

QString CategoryItem(const QString &name) { return " " + name; }

} // namespace

TqlxVariablesEditorModel::TqlxVariablesEditorModel(TqlxReport &report)
    : report_(report), variables_(std::make_unique<TqlxVariables>()) {
  variables_->Assign(&report.Variables());
}

TqlxVariablesEditorModel::~TqlxVariablesEditorModel() = default;

bool TqlxVariablesEditorModel::HasCategories() const {
  for (int i = 0; i < variables_->Count(); ++i)
    if (variables_->Items(i)->IsCategoryHeader())
      return true;
  return false;
}

std::vector<TqlxVariablesEditorModel::Group> TqlxVariablesEditorModel::Tree() const {
  // Variables before the first category (all of them without categories)
  // belong to none and hang under the root: they run like any other.
  std::vector<Group> groups;
  for (int i = 0; i < variables_->Count(); ++i) {
    const TqlxVariable *item = variables_->Items(i);
    if (item->IsCategoryHeader())
      groups.push_back({item->Name().mid(1), {}});
    else if (groups.empty())
      groups.push_back({{}, {item->Name()}});
    else
      groups.back().Variables << item->Name();
  }
  return groups;
}

QString TqlxVariablesEditorModel::RootText() const {
  return qlxResources().Get(variables_->Count() > 0 ? "vaVar" : "vaNoVar");
}

QString TqlxVariablesEditorModel::UniqueName(const QString &base) const {
  for (int number = 1;; ++number)
    if (variables_->IndexOf(base + QString::number(number)) < 0)
      return base + QString::number(number);
}

QString TqlxVariablesEditorModel::AddCategory() {
  const QString name = UniqueName(" New Category");
  // Variables listed before any category would drop out of sight under a
  // category that follows them: the first category goes in front and takes them in.
  (HasCategories() ? variables_->Add() : variables_->Insert(0))->SetName(name);
  return name.mid(1);
}

QString TqlxVariablesEditorModel::AddVariable(const QString &category) {
  QString target = category;
  if (target.isEmpty()) {
    TStringList categories;
    variables_->ListCategories(categories);
    if (categories.Count() > 0)
      target = categories.Strings(categories.Count() - 1);
    else if (variables_->Count() == 0)
      return {};
  }
  const QString name = UniqueName("New Variable");
  if (target.isEmpty()) {
    // Without any category the variables sit directly under the root, and a
    // new one joins them at the end of the list.
    TqlxVariable *item = variables_->Add();
    item->SetName(name);
    item->SetValue(QString());
    return name;
  }
  const int before = variables_->Count();
  variables_->PutVariable(target, name, QString());
  return variables_->Count() > before ? name : QString();
}

bool TqlxVariablesEditorModel::Rename(const QString &oldName, const QString &newName, bool category) {
  if (newName.trimmed().isEmpty() || newName != newName.trimmed())
    return false;
  const QString from = category ? CategoryItem(oldName) : oldName;
  const QString to = category ? CategoryItem(newName) : newName;
  const int index = variables_->IndexOf(from);
  const int existing = variables_->IndexOf(to);
  if (index < 0 || (existing >= 0 && existing != index))
    return false;
  variables_->Items(index)->SetName(to);
  return true;
}

void TqlxVariablesEditorModel::Remove(const QString &name, bool category) {
  if (category)
    variables_->RemoveCategory(name);
  else
    variables_->RemoveVariable(name);
}

QString TqlxVariablesEditorModel::Expression(const QString &variable) const {
  const int index = variables_->IndexOf(variable);
  return index < 0 ? QString() : VarToStr(variables_->Items(index)->Value());
}

void TqlxVariablesEditorModel::SetExpression(const QString &variable, const QString &expression) {
  const int index = variables_->IndexOf(variable);
  if (index >= 0)
    variables_->Items(index)->SetValue(expression);
}

QStringList TqlxVariablesEditorModel::ListLines() const {
  QStringList lines;
  for (int i = 0; i < variables_->Count(); ++i) {
    const TqlxVariable *item = variables_->Items(i);
    lines << (item->IsCategoryHeader() ? item->Name().mid(1) : " " + item->Name());
  }
  return lines;
}

QString TqlxVariablesEditorModel::ApplyList(const QStringList &lines) {
  TqlxVariables rebuilt;
  for (const QString &line : lines) {
    const QString bare = line.trimmed();
    if (bare.isEmpty())
      continue;
    // An indented line is a variable however it was indented; blanks around a
    // name are invisible here and in the tree, but an expression naming the
    // variable would never find it.
    const QString name = line.front().isSpace() ? bare : CategoryItem(bare);
    if (rebuilt.IndexOf(name) >= 0)
      return qlxResources().Get("vaDupName");
    TqlxVariable *item = rebuilt.Add();
    item->SetName(name);
    const int old = variables_->IndexOf(name);
    item->SetValue(old >= 0 ? variables_->Items(old)->Value() : Variant(QString()));
  }
  variables_->Assign(&rebuilt);
  return {};
}

void TqlxVariablesEditorModel::Load(const QString &fileName) {
  TqlxVariables loaded;
  LoadCheckedFile(fileName, "variables", [&](TStream &stream) { loaded.LoadFromStream(stream); });
  variables_->Assign(&loaded);
}

QString TqlxVariablesEditorModel::Save(const QString &fileName) {
  const QString target = WithDefaultExtension(fileName, ".qd3");
  variables_->SaveToFile(target);
  return target;
}

void TqlxVariablesEditorModel::Apply() { report_.Variables().Assign(variables_.get()); }
