// The components the program's main window holds for the whole run: the
// report, the designer settings, one component of each export filter and
// object pack, the template compressor and crypter, the table that placeholder
// tables are built in and a data-set adapter, with their stored settings.
// Creating them registers the filters and makes the compressor and crypter
// current; freeing them undoes both.
#pragma once

#include "platform/rtl/classes.h"

#include <memory>

class TClientDataSet;
class TDataSource;
class TqlxDBDataset;
class TqlxDesigner;
class TqlxReport;

// One component of each export filter, owned by owner, with the settings the
// window stores for them. Creating them registers the filters (the preview's
// Export button lists them); freeing them unregisters them.
void AddExportFilters(TComponent &owner);

class TQXDesComponents {
public:
  TQXDesComponents();
  ~TQXDesComponents();
  TQXDesComponents(const TQXDesComponents &) = delete;
  TQXDesComponents &operator=(const TQXDesComponents &) = delete;

  // Owns every component below, by name.
  TComponent &Form() { return *form_; }
  TqlxReport &Report() const { return *report_; }
  TqlxDesigner &Designer() const { return *designer_; }
  TClientDataSet &DummyTable() const { return *cdsDummy_; }
  // DataSource1, which feeds the window's grid.
  TDataSource &GridSource() const { return *gridSource_; }

private:
  std::unique_ptr<TComponent> form_;
  TqlxReport *report_ = nullptr;
  TqlxDesigner *designer_ = nullptr;
  TClientDataSet *cdsDummy_ = nullptr;
  TDataSource *gridSource_ = nullptr;
};
