// The export filter base: its published settings and its entry in the
// export-filter registry.
#include "report/document/export_filter.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/design_registries.h"

namespace {
// Points at a filter without owning it. It is null until SetDotMatrixExport is called, and the
// destructor of the filter it points to resets it, so DotMatrixExport does not return a deleted
// filter.
TqlxCustomExportFilter *dotMatrixExport = nullptr;
}

TqlxCustomExportFilter *DotMatrixExport() { return dotMatrixExport; }
void SetDotMatrixExport(TqlxCustomExportFilter *filter) { dotMatrixExport = filter; }

const TClassInfo &TqlxCustomExportFilter::StaticClassInfo() {
  using T = TqlxCustomExportFilter;
  // Each Default repeats the initial value of its field in the header, such as true for ShowDialog
  // and false for OverwritePrompt; change the two together.
  static const TClassInfo info = TClassBuilder<T, TComponent>("TqlxCustomExportFilter")
                                     .Property("ShowDialog", &T::ShowDialog, &T::SetShowDialog)
                                     .Default(true)
                                     .Property("FileName", &T::FileName, &T::SetFileName)
                                     .Property("ExportNotPrintable", &T::ExportNotPrintable, &T::SetExportNotPrintable)
                                     .Default(false)
                                     .Property("UseFileCache", &T::UseFileCache, &T::SetUseFileCache)
                                     .Default(true)
                                     .Property("DefaultPath", &T::DefaultPath, &T::SetDefaultPath)
                                     .Property("ShowProgress", &T::ShowProgress, &T::SetShowProgress)
                                     .Default(true)
                                     .Property("OverwritePrompt", &T::OverwritePrompt, &T::SetOverwritePrompt)
                                     .Default(false)
                                     .Abstract();
  return info;
}

// Registration happens before derived constructors run, so a virtual call made on the filter at
// that moment reaches this class, not the derived one.
TqlxCustomExportFilter::TqlxCustomExportFilter(TComponent *owner) : TComponent(owner) {
  RegisterExportFilter(this);
}

// Passes no owner, so whoever makes the filter must delete it.
TqlxCustomExportFilter::TqlxCustomExportFilter(Unregistered) : TComponent(nullptr), notRegistered_(true) {}

TqlxCustomExportFilter::~TqlxCustomExportFilter() {
  // A filter already replaced in the slot leaves its successor there.
  if (dotMatrixExport == this)
    dotMatrixExport = nullptr;
  // Mirrors the constructors: only a filter that was registered is taken out again.
  if (!notRegistered_)
    UnregisterExportFilter(this);
}

// A filter without a dialog of its own thus lets the export go on.
int TqlxCustomExportFilter::ShowSettingsDialog() { return IDOK; }
