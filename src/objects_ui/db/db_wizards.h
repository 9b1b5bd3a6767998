// The designer's wizards that make database objects on the data page: a
// connection (also run on an existing one by its component editor), a table
// and a query. Each shows the connection wizard's dialog on its page.
#pragma once

#include "designer/dialogs/db/connection_wizard_model.h"
#include "report/document/custom_wizard.h"

namespace qlx::objects_ui {

class TqlxDBWizard : public TqlxCustomWizard {
  QLX_CLASS_INFO(TqlxDBWizard)
public:
  using TqlxCustomWizard::TqlxCustomWizard;
  // True when the dialog closed with OK.
  bool Execute() override;

protected:
  virtual TqlxWizardPage Page() const = 0;
  virtual TqlxCustomDatabase *EditedDatabase() const { return nullptr; }
};

class TqlxDBConnWizard : public TqlxDBWizard {
  QLX_CLASS_INFO(TqlxDBConnWizard)
public:
  using TqlxDBWizard::TqlxDBWizard;
  QString WizardDescription() const override;
  // The connection to edit; nullptr makes a new one.
  TqlxCustomDatabase *Database = nullptr;

protected:
  TqlxWizardPage Page() const override { return TqlxWizardPage::Connection; }
  TqlxCustomDatabase *EditedDatabase() const override { return Database; }
};

class TqlxDBTableWizard : public TqlxDBWizard {
  QLX_CLASS_INFO(TqlxDBTableWizard)
public:
  using TqlxDBWizard::TqlxDBWizard;
  QString WizardDescription() const override;

protected:
  TqlxWizardPage Page() const override { return TqlxWizardPage::Table; }
};

class TqlxDBQueryWizard : public TqlxDBWizard {
  QLX_CLASS_INFO(TqlxDBQueryWizard)
public:
  using TqlxDBWizard::TqlxDBWizard;
  QString WizardDescription() const override;

protected:
  TqlxWizardPage Page() const override { return TqlxWizardPage::Query; }
};

void RegisterDatabaseWizards();
void UnregisterDatabaseWizards();

} // namespace qlx::objects_ui
