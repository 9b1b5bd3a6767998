// The connection wizard's decisions: it makes a database connection, a table
// or a query on the template's data page, one page at a time. A table or
// query class whose new object finds no connection sends the user to the
// connection page first and back afterwards, with the new connection linked.
// Objects the wizard made and did not hand over are freed on Cancel and when
// another class is picked; a connection made on the way stays.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TClassInfo;
class TqlxComponent;
class TqlxCustomDatabase;
class TqlxCustomDesigner;
class TqlxCustomQuery;
class TqlxCustomTable;
class TqlxReport;

enum class TqlxWizardPage { None, Connection, Table, Query };

struct TqlxWizardClass {
  QString Description;
  // nullptr for the "(Not assigned)" entry of the table and query lists.
  const TClassInfo *Class = nullptr;
};

class TqlxConnectionWizardModel {
public:
  // database: the connection to edit on the connection page, else nullptr.
  TqlxConnectionWizardModel(TqlxReport &report, TqlxCustomDesigner *designer, TqlxWizardPage page,
                            TqlxCustomDatabase *database = nullptr);
  ~TqlxConnectionWizardModel();
  TqlxConnectionWizardModel(const TqlxConnectionWizardModel &) = delete;
  TqlxConnectionWizardModel &operator=(const TqlxConnectionWizardModel &) = delete;

  TqlxWizardPage Page() const { return page_; }
  const std::vector<TqlxWizardClass> &ConnectionTypes() const { return connectionTypes_; }
  const std::vector<TqlxWizardClass> &TableClasses() const { return tableClasses_; }
  const std::vector<TqlxWizardClass> &QueryClasses() const { return queryClasses_; }
  int ConnectionType() const { return connectionType_; }
  int TableClass() const { return tableClass_; }
  int QueryClass() const { return queryClass_; }
  // False while an existing connection is edited.
  bool ConnectionTypeEnabled() const { return !editedDatabase_; }

  // Fills the current page: its list's selection and the object for it.
  void Show();
  void ChooseConnectionType(int index);
  void ChooseTableClass(int index);
  void ChooseQueryClass(int index);

  TqlxCustomDatabase *Connection() const { return connection_; }
  TqlxCustomTable *Table() const { return table_; }
  TqlxCustomQuery *Query() const { return query_; }
  // The table names the table's connection offers (filled on choosing a class).
  const QStringList &TableNames() const { return tableNames_; }
  // The connection's DatabaseName (or ConnectionName) through its property
  // editor's dialog; true when it changed, and DatabaseName, Login and
  // Password show it (OK writes the login edits back into the string).
  bool EditDatabaseName();

  QString DatabaseName;
  bool PromptLogin = true;
  QString Login;
  QString Password;
  QString TableName;
  QString Filter;
  bool Filtered = false;
  QStringList SQL;

  // OK: the page's values go to its object. False when the dialog stays open:
  // the connection made for a pending table or query is named and the user
  // is back on that page.
  bool Confirm();
  // The dialog hides. With ok the result (none when an existing connection
  // was edited) is named uniquely and returned; otherwise it is freed.
  TqlxComponent *Finish(bool ok);

private:
  TqlxComponent *Make(const TClassInfo &cls);
  void ShowPage(TqlxWizardPage page);
  // DatabaseName is text; the login edits show its user and password.
  void TakeDatabaseName(const QString &text);
  void ChooseDataSetClass(TqlxWizardPage page, int index);
  bool ObjectIsConnected(TqlxComponent *object) const;
  TqlxComponent *Result() const;

  TqlxCustomDesigner *designer_;
  TqlxComponent *dataPage_ = nullptr;
  TqlxWizardPage page_;
  TqlxCustomDatabase *editedDatabase_;
  std::vector<TqlxWizardClass> connectionTypes_, tableClasses_, queryClasses_;
  int connectionType_ = -1, tableClass_ = -1, queryClass_ = -1;
  TqlxCustomDatabase *connection_ = nullptr;
  TqlxCustomTable *table_ = nullptr;
  TqlxCustomQuery *query_ = nullptr;
  QStringList tableNames_;
  TqlxWizardPage returnPage_ = TqlxWizardPage::None;
  int returnSelection_ = -1;
  bool finished_ = false;
};

// The value list of the object's published property of that name, from its
// inspector editor; empty when it has no such property or no list.
QStringList PropertyValueList(TqlxCustomDesigner *designer, TqlxComponent &object, const QString &propertyName);
// Runs the Edit of the object's property editor for the first of the names
// found among its published properties; false without one.
bool EditPropertyByName(TqlxCustomDesigner *designer, TqlxComponent &object, const QStringList &propertyNames);
