// The object, export-filter and wizard registries.
#include "report/components/design_registries.h"

#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "report/components/class_kinds.h"
#include "report/components/report_classes.h"

#include <algorithm>

namespace {

// The holder starts empty, and only the accessor ObjectRegistry fills it. Keeping the two apart
// lets shutdown code look at a holder without creating a registry.
std::unique_ptr<TqlxObjectCollection> &Objects() {
  static std::unique_ptr<TqlxObjectCollection> registry;
  return registry;
}

std::unique_ptr<TqlxExportFilterCollection> &ExportFilters() {
  static std::unique_ptr<TqlxExportFilterCollection> registry;
  return registry;
}

std::unique_ptr<TqlxWizardCollection> &Wizards() {
  static std::unique_ptr<TqlxWizardCollection> registry;
  return registry;
}

// The tests run in order and the first match decides; the result always holds exactly one page
// kind.
TqlxPageKinds PageKindsOf(const TClassInfo *cls) {
  using namespace qlx;
  if (IsClassKindOf(cls, DataSetKind) || IsClassKindOf(cls, DatabaseKind))
    return {pkData};
  if (IsClassKindOf(cls, DialogControlKind) || IsClassKindOf(cls, DialogComponentKind))
    return {pkDialog};
  return {pkReport};
}

} // namespace

// --- Objects ------------------------------------------------------------------------

TqlxObjectItem &TqlxObjectCollection::GetItem(int index) { return RegistryItemAt(items_, index); }

// A null class skips the duplicate test, the streaming registration and the derived page kinds,
// and the entry is still added.
void TqlxObjectCollection::RegisterObject(const TClassInfo *objectClass, TBitmap *bitmap, const QString &hintKey,
                                          const QString &category, std::uint16_t designFlags,
                                          std::int32_t iconIndex, TqlxPageKinds pageKinds) {
  // The class and the design flags together form the key, so one class can have several entries,
  // such as flags 0 and 1. The test comes before any other step, so a repeated call leaves the
  // first entry's bitmap, hint and category in place.
  for (const auto &item : items_)
    if (item->ObjectClass && item->ObjectClass == objectClass && item->DesignFlags == designFlags)
      return;
  // A second variant of a class passes here again, which does no harm because the class list
  // ignores repeats.
  if (objectClass)
    RegisterReportClasses({objectClass});
  // Page kinds given by the caller are kept as they are; only an empty set is derived from the
  // class.
  if (objectClass && pageKinds.Mask() == 0)
    pageKinds = PageKindsOf(objectClass);
  // Each item is allocated on its own, so a reference from GetItem stays valid while the list
  // grows, until that item is removed.
  items_.push_back(std::make_unique<TqlxObjectItem>(
      TqlxObjectItem{objectClass, bitmap, iconIndex, hintKey, category, designFlags, pageKinds}));
}

// Nothing is compared here, so registering the same category twice gives two entries.
void TqlxObjectCollection::RegisterObjectCategory(const QString &category, TBitmap *bitmap, const QString &hintKey,
                                                  std::int32_t iconIndex) {
  items_.push_back(
      std::make_unique<TqlxObjectItem>(TqlxObjectItem{nullptr, bitmap, iconIndex, hintKey, category, 0, {}}));
}

// Category entries carry a null class; without this test a null argument would match and remove
// them all.
void TqlxObjectCollection::UnregisterObject(const TClassInfo *objectClass) {
  if (!objectClass)
    return;
  std::erase_if(items_, [objectClass](const auto &item) { return item->ObjectClass == objectClass; });
}

// --- Export filters -------------------------------------------------------------------

TqlxExportFilterItem &TqlxExportFilterCollection::GetItem(int index) { return RegistryItemAt(items_, index); }

// Filters are told apart by address alone, and nothing in the object is read.
void TqlxExportFilterCollection::RegisterExportFilter(TqlxCustomExportFilter *filter) {
  if (!filter || std::any_of(items_.begin(), items_.end(), [filter](const auto &item) { return item->Filter == filter; }))
    return;
  items_.push_back(std::make_unique<TqlxExportFilterItem>(TqlxExportFilterItem{filter}));
}

// Since only addresses are compared, this also works while the filter is being destroyed. A filter
// that isn't in the list changes nothing.
void TqlxExportFilterCollection::UnregisterExportFilter(TqlxCustomExportFilter *filter) {
  std::erase_if(items_, [filter](const auto &item) { return item->Filter == filter; });
}

// --- Wizards --------------------------------------------------------------------------

TqlxWizardItem &TqlxWizardCollection::GetItem(int index) { return RegistryItemAt(items_, index); }

// The class alone is the key: a repeated call with another icon index is ignored and the first
// index stays.
void TqlxWizardCollection::RegisterWizard(const TClassInfo *wizardClass, std::int32_t iconIndex) {
  if (!wizardClass ||
      std::any_of(items_.begin(), items_.end(), [wizardClass](const auto &item) { return item->WizardClass == wizardClass; }))
    return;
  items_.push_back(std::make_unique<TqlxWizardItem>(TqlxWizardItem{wizardClass, nullptr, iconIndex, false}));
}

void TqlxWizardCollection::UnregisterWizard(const TClassInfo *wizardClass) {
  std::erase_if(items_, [wizardClass](const auto &item) { return item->WizardClass == wizardClass; });
}

// --- Accessors ------------------------------------------------------------------------

TqlxObjectCollection &ObjectRegistry() {
  // Libraries that register their classes on first use put palette entries too.
  RunWaitingClassRegistrations();
  // The test follows the waiting registrations on purpose: they may reach this accessor themselves
  // and create the registry, which must then be kept.
  if (!Objects())
    Objects() = std::make_unique<TqlxObjectCollection>();
  return *Objects();
}

// Unlike ObjectRegistry, this runs no waiting class registrations; it only creates the list when
// there is none.
TqlxExportFilterCollection &ExportFilterRegistry() {
  if (!ExportFilters())
    ExportFilters() = std::make_unique<TqlxExportFilterCollection>();
  return *ExportFilters();
}

TqlxWizardCollection &WizardRegistry() {
  if (!Wizards())
    Wizards() = std::make_unique<TqlxWizardCollection>();
  return *Wizards();
}

// Goes through the accessor and so creates the registry when needed, while the matching removal
// below never does.
void RegisterExportFilter(TqlxCustomExportFilter *filter) { ExportFilterRegistry().RegisterExportFilter(filter); }

void UnregisterExportFilter(TqlxCustomExportFilter *filter) {
  // A filter destroyed after shutdown finds no registry and needs none.
  if (ExportFilters())
    ExportFilters()->UnregisterExportFilter(filter);
}

// References obtained from the accessors or from GetItem are dangling after this call, so callers
// have to fetch them again.
void FreeDesignRegistries() {
  Objects().reset();
  ExportFilters().reset();
  Wizards().reset();
}
