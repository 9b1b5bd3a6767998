/*
 * Drives the wizard as a small state machine over page_, creating real objects on the report's
 * first page as classes are picked. ShowPage selects a list entry, the Choose methods replace the
 * object behind it, Confirm copies the public edit fields into that object, and Finish hands it
 * over or deletes it. When a new table or query has no connection, returnPage_ and
 * returnSelection_ remember the detour until Confirm comes back from the connection page. Until
 * Finish or Confirm lets go of them, connection_, table_ and query_ are the wizard's to delete.
 */
#include "designer/dialogs/db/connection_wizard_model.h"

#include "designer/dialogs/db/connection_string_model.h"
#include "designer/inspector/property_list.h"
#include "objects/db/custom_db.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/design_registries.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <memory>

namespace {

// The description needs an instance, so a temporary one is made without a parent and freed on
// return. A class whose creation throws a standard exception is still listed, under its class
// name.
QString DescriptionOf(const TClassInfo &cls) {
  try {
    std::unique_ptr<TqlxComponent> sample(TqlxComponent::CreateForDesign(cls, nullptr, 0));
    return sample->ClassDescription();
  } catch (const std::exception &) {
    return cls.ClassName();
  }
}

// The first row of the object's inspector list whose property has one of the names.
TqlxPropertyEditor *FindEditor(const TqlxPropertyList &list, const QStringList &names) {
  // Names form the outer loop, so an earlier name wins over a later one wherever their rows stand.
  // The editor returned still belongs to the list and must not be used after it.
  for (const QString &name : names)
    for (int i = 0; i < list.Count(); ++i) {
      TqlxPropertyEditor *editor = list.GetItem(i).Editor.get();
      if (editor->GetPropZozo()->Name().compare(name, Qt::CaseInsensitive) == 0)
        return editor;
    }
  return nullptr;
}

} // namespace

QStringList PropertyValueList(TqlxCustomDesigner *designer, TqlxComponent &object, const QString &propertyName) {
  TqlxPropertyList list(designer);
  list.SetComponent(&object);
  TqlxPropertyEditor *editor = FindEditor(list, {propertyName});
  if (!editor || !(editor->GetEditorFlags() & efValueList))
    return {};
  // Values is filled on request, so this has to come before reading it. The caller gets a copy,
  // since the editor goes away with the local list.
  editor->FillValueList();
  return editor->Values;
}

bool EditPropertyByName(TqlxCustomDesigner *designer, TqlxComponent &object, const QStringList &propertyNames) {
  TqlxPropertyList list(designer);
  list.SetComponent(&object);
  TqlxPropertyEditor *editor = FindEditor(list, propertyNames);
  return editor && editor->Edit();
}

TqlxConnectionWizardModel::TqlxConnectionWizardModel(TqlxReport &report, TqlxCustomDesigner *designer,
                                                     TqlxWizardPage page, TqlxCustomDatabase *database)
    : designer_(designer), page_(page), editedDatabase_(database) {
  // In a report without pages dataPage_ stays null, and Make then creates objects without a
  // parent.
  if (report.PagesCount() > 0)
    dataPage_ = report.Pages(0);
  const QString notAssigned = qlxResources().Get("prNotAssigned");
  // These entries take index 0 of the table and query lists, so their real classes start at 1. The
  // connection list has no such entry and starts at 0.
  tableClasses_.push_back({notAssigned, nullptr});
  queryClasses_.push_back({notAssigned, nullptr});
  TqlxObjectCollection &registry = ObjectRegistry();
  for (int i = 0; i < registry.Count(); ++i) {
    const TClassInfo *cls = registry.GetItem(i).ObjectClass;
    if (!cls)
      continue;
    if (cls->InheritsFrom(TqlxCustomDatabase::StaticClassInfo()))
      connectionTypes_.push_back({DescriptionOf(*cls), cls});
    else if (cls->InheritsFrom(TqlxCustomTable::StaticClassInfo()))
      tableClasses_.push_back({DescriptionOf(*cls), cls});
    else if (cls->InheritsFrom(TqlxCustomQuery::StaticClassInfo()))
      queryClasses_.push_back({DescriptionOf(*cls), cls});
  }
}

// A wizard left without an answer is a cancelled one.
TqlxConnectionWizardModel::~TqlxConnectionWizardModel() {
  if (!finished_)
    Finish(false);
}

TqlxComponent *TqlxConnectionWizardModel::Make(const TClassInfo &cls) {
  TqlxComponent *object = TqlxComponent::CreateForDesign(cls, dataPage_, 0);
  // Taken after creation, so the count can include the new object: 3 objects on the page give
  // index 2 and Left 230, which sets the icons side by side.
  const int index = dataPage_ ? int(dataPage_->Objects().size()) - 1 : 0;
  object->SetLeft(30 + 100 * index);
  object->SetTop(20);
  object->SetWidth(32);
  object->SetHeight(32);
  return object;
}

void TqlxConnectionWizardModel::Show() { ShowPage(page_); }

void TqlxConnectionWizardModel::ShowPage(TqlxWizardPage page) {
  page_ = page;
  // The remembered selection counts only on the page that started the detour. Otherwise a list of
  // two or more entries starts at 1, which skips "not assigned" for tables and queries, and a
  // shorter one at 0.
  const auto initial = [this](const std::vector<TqlxWizardClass> &list) {
    if (returnSelection_ >= 0 && page_ == returnPage_)
      return returnSelection_;
    return list.size() >= 2 ? 1 : 0;
  };
  switch (page) {
  case TqlxWizardPage::Connection:
    // An edited database only has its type looked up. No object is made, so connection_ stays
    // null, and connectionType_ stays -1 if its class is not registered.
    if (editedDatabase_) {
      for (size_t i = 0; i < connectionTypes_.size(); ++i)
        if (connectionTypes_[i].Class == editedDatabase_->ClassInfo())
          connectionType_ = int(i);
      TakeDatabaseName(editedDatabase_->DatabaseName());
      PromptLogin = editedDatabase_->LoginPrompt();
    } else if (!connectionTypes_.empty()) {
      ChooseConnectionType(initial(connectionTypes_));
    }
    break;
  case TqlxWizardPage::Table: ChooseTableClass(initial(tableClasses_)); break;
  case TqlxWizardPage::Query: ChooseQueryClass(initial(queryClasses_)); break;
  case TqlxWizardPage::None: break;
  }
}

void TqlxConnectionWizardModel::ChooseConnectionType(int index) {
  if (editedDatabase_ || index < 0 || index >= int(connectionTypes_.size()))
    return;
  // The connection of the previous choice is freed before its successor is made, so browsing the
  // types leaves one object on the page. An edited database never gets here, because the check
  // above returns first.
  delete connection_;
  connectionType_ = index;
  connection_ = static_cast<TqlxCustomDatabase *>(Make(*connectionTypes_[size_t(index)].Class));
  DatabaseName = connection_->DatabaseName();
}

void TqlxConnectionWizardModel::ChooseTableClass(int index) { ChooseDataSetClass(TqlxWizardPage::Table, index); }

void TqlxConnectionWizardModel::ChooseQueryClass(int index) { ChooseDataSetClass(TqlxWizardPage::Query, index); }

// A class without a Database property needs no connection and counts as connected.
bool TqlxConnectionWizardModel::ObjectIsConnected(TqlxComponent *object) const {
  const TPropInfo *database = object->ClassInfo()->FindProperty("Database");
  return !database || database->GetObject(object) != nullptr;
}

void TqlxConnectionWizardModel::ChooseDataSetClass(TqlxWizardPage page, int index) {
  const bool table = page == TqlxWizardPage::Table;
  const std::vector<TqlxWizardClass> &classes = table ? tableClasses_ : queryClasses_;
  if (index < 0 || index >= int(classes.size()))
    return;
  if (table) {
    delete table_;
    table_ = nullptr;
  } else {
    delete query_;
    query_ = nullptr;
  }
  (table ? tableClass_ : queryClass_) = index;
  tableNames_.clear();
  if (!classes[size_t(index)].Class)
    return;
  TqlxComponent *object = Make(*classes[size_t(index)].Class);
  // The object served only to find out whether a connection is there. It is deleted, and its class
  // index is kept so that Confirm can have it made again once a connection exists.
  if (!ObjectIsConnected(object)) {
    delete object;
    returnPage_ = page;
    returnSelection_ = index;
    ShowPage(TqlxWizardPage::Connection);
    return;
  }
  if (table) {
    table_ = static_cast<TqlxCustomTable *>(object);
    tableNames_ = PropertyValueList(designer_, *table_, "TableName");
  } else {
    query_ = static_cast<TqlxCustomQuery *>(object);
  }
}

bool TqlxConnectionWizardModel::EditDatabaseName() {
  TqlxCustomDatabase *database = editedDatabase_ ? editedDatabase_ : connection_;
  if (!database || !EditPropertyByName(designer_, *database, {"DatabaseName", "ConnectionName"}))
    return false;
  TakeDatabaseName(database->DatabaseName());
  return true;
}

// Text that does not parse yields empty fields, so Login and Password are cleared rather than left
// from the previous string.
void TqlxConnectionWizardModel::TakeDatabaseName(const QString &text) {
  DatabaseName = text;
  const TqlxConnectionFields fields = ConnectionFieldsOf(text);
  Login = fields.User;
  Password = fields.Password;
}

bool TqlxConnectionWizardModel::Confirm() {
  switch (page_) {
  case TqlxWizardPage::Connection:
    if (TqlxCustomDatabase *database = editedDatabase_ ? editedDatabase_ : connection_) {
      // The string goes in before the login. SetLogin puts the user and password into that string,
      // so the reverse order would overwrite them with DatabaseName.
      database->ApplyDatabaseName(DatabaseName);
      database->ApplyLoginPrompt(PromptLogin);
      // Empty keys are not worth adding to a string that has none.
      if (!PromptLogin && !(Login.isEmpty() && Password.isEmpty()))
        database->SetLogin(Login, Password);
    }
    break;
  case TqlxWizardPage::Table:
    if (table_) {
      table_->SetTableName(TableName);
      table_->SetFilter(Filter);
      table_->SetFiltered(Filtered);
    }
    break;
  case TqlxWizardPage::Query:
    if (query_) {
      TStringList lines;
      for (const QString &line : SQL)
        lines.Add(line);
      query_->SetSQL(&lines);
    }
    break;
  case TqlxWizardPage::None: break;
  }
  // The dialog may close unless this page was a detour that produced a connection. Starting on
  // Table without one gives returnPage_ Table and page_ Connection, so the code below goes back
  // instead.
  if (returnPage_ == TqlxWizardPage::None || page_ != TqlxWizardPage::Connection || !connection_)
    return true;
  // The new connection stays in the report whatever happens to the table or query.
  connection_->MakeUniqueName();
  // Dropping the pointer is what keeps the object: ChooseConnectionType and Finish delete the
  // connection they find here.
  connection_ = nullptr;
  const TqlxWizardPage back = returnPage_;
  // The return fields are cleared only after this call, because ShowPage reads them to select the
  // class picked before the detour. Cleared earlier, entry 1 would be selected instead.
  ShowPage(back);
  returnPage_ = TqlxWizardPage::None;
  returnSelection_ = -1;
  return false;
}

// An edited database is never a result, so Finish can neither delete nor rename it.
TqlxComponent *TqlxConnectionWizardModel::Result() const {
  switch (page_) {
  case TqlxWizardPage::Connection: return connection_;
  case TqlxWizardPage::Table: return table_;
  case TqlxWizardPage::Query: return query_;
  case TqlxWizardPage::None: break;
  }
  return nullptr;
}

TqlxComponent *TqlxConnectionWizardModel::Finish(bool ok) {
  finished_ = true;
  // Read before the pointers are cleared. Clearing them means a later call finds nothing to
  // delete, and finished_ keeps the destructor from cancelling an accepted wizard.
  TqlxComponent *result = Result();
  connection_ = nullptr;
  table_ = nullptr;
  query_ = nullptr;
  if (!result)
    return nullptr;
  if (!ok) {
    delete result;
    return nullptr;
  }
  // The name is settled before the designer reloads the report, so the reload already meets the
  // final one.
  result->MakeUniqueName();
  if (designer_)
    designer_->LoadReportIntoDesigner();
  return result;
}
