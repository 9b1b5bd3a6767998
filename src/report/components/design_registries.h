// Process-wide registries through which every part of the system makes itself
// known to the designer and the preview without them knowing it: the report
// object classes and palette categories (ObjectRegistry) and the live export
// filters (ExportFilterRegistry) and the designer's wizards (WizardRegistry).
// The designer keeps its component and property editor registries beside its
// editor bases; they follow the same pattern.
//
// Each registry is an ordered list of item records in registration order; an
// item's index is a stable key for the rest of the run (palette buttons carry
// it as their tag). Each is reached only through its accessor, which creates it
// empty on first use; FreeDesignRegistries frees them at shutdown. The
// registries own only their records: bitmaps, filters and classes stay with
// their registrants. No operation raises an error of its own except an index
// outside the list.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sets.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;
class TClassInfo;
class TqlxCustomExportFilter;

// The kinds of page an object class may be inserted on (bits 1, 2, 4, 8).
enum TqlxPageKind { pkData, pkReport, pkDialog, pkDotMatrix };
using TqlxPageKinds = TSet<TqlxPageKind>;

struct TqlxObjectItem {
  // The report object class the palette offers; nullptr for a category entry.
  const TClassInfo *ObjectClass = nullptr;
  // A palette image of the registrant's, used only while IconIndex is -1.
  TBitmap *Bitmap = nullptr;
  // Index into the shared object image list; -1: use Bitmap.
  std::int32_t IconIndex = -1;
  // Resource key of the hint or caption; empty: the class's ClassDescription.
  QString HintKey;
  // The palette category of the entry; empty: a button of its own.
  QString Category;
  // The class variant handed to CreateForDesign on insertion (line and shape kinds).
  std::uint16_t DesignFlags = 0;
  TqlxPageKinds PageKinds;
};

class TqlxObjectCollection {
public:
  int Count() const { return int(items_.size()); }
  // EListError outside 0..Count-1.
  TqlxObjectItem &GetItem(int index);

  // Adds a palette entry unless one of the same class and design flags exists
  // (then nothing changes). The class is registered for streaming; empty page
  // kinds are derived from the class: data sets and databases go on data
  // pages, dialog controls and components on dialog pages, the rest on report pages.
  void RegisterObject(const TClassInfo *objectClass, TBitmap *bitmap, const QString &hintKey,
                      const QString &category, std::uint16_t designFlags, std::int32_t iconIndex,
                      TqlxPageKinds pageKinds = {});
  // A category entry: no class, design flags 0, no page kinds.
  void RegisterObjectCategory(const QString &category, TBitmap *bitmap, const QString &hintKey,
                              std::int32_t iconIndex);
  // Removes every entry of the class; category entries stay.
  void UnregisterObject(const TClassInfo *objectClass);

private:
  std::vector<std::unique_ptr<TqlxObjectItem>> items_;
};

struct TqlxExportFilterItem {
  // A live export filter, not owned.
  TqlxCustomExportFilter *Filter = nullptr;
};

class TqlxExportFilterCollection {
public:
  int Count() const { return int(items_.size()); }
  // EListError outside 0..Count-1.
  TqlxExportFilterItem &GetItem(int index);

  // Appends an entry unless filter is nullptr or already registered.
  void RegisterExportFilter(TqlxCustomExportFilter *filter);
  // Removes every entry holding filter.
  void UnregisterExportFilter(TqlxCustomExportFilter *filter);

private:
  std::vector<std::unique_ptr<TqlxExportFilterItem>> items_;
};

struct TqlxWizardItem {
  // A TqlxCustomWizard descendant.
  const TClassInfo *WizardClass = nullptr;
  // An image of the registrant's, used only while IconIndex is -1; never set by registration.
  TBitmap *Bitmap = nullptr;
  std::int32_t IconIndex = -1;
  // Whether the wizard also has a button on the Extra Tools toolbar; never set by registration.
  bool OnToolbar = false;
};

class TqlxWizardCollection {
public:
  int Count() const { return int(items_.size()); }
  // EListError outside 0..Count-1.
  TqlxWizardItem &GetItem(int index);

  // Appends an entry unless the class is nullptr or already registered.
  void RegisterWizard(const TClassInfo *wizardClass, std::int32_t iconIndex);
  // Removes every entry of the class.
  void UnregisterWizard(const TClassInfo *wizardClass);

private:
  std::vector<std::unique_ptr<TqlxWizardItem>> items_;
};

TqlxObjectCollection &ObjectRegistry();
TqlxExportFilterCollection &ExportFilterRegistry();
TqlxWizardCollection &WizardRegistry();

// The registrations export filters make through their base class.
void RegisterExportFilter(TqlxCustomExportFilter *filter);
void UnregisterExportFilter(TqlxCustomExportFilter *filter);

// The item at index of a registry's records; EListError outside the list.
template <typename Item> Item &RegistryItemAt(const std::vector<std::unique_ptr<Item>> &items, int index);

// Frees the registries, objects first and wizards last, and forgets them; the next access
// creates an empty one.
void FreeDesignRegistries();

template <typename Item> Item &RegistryItemAt(const std::vector<std::unique_ptr<Item>> &items, int index) {
  if (index < 0 || index >= int(items.size()))
    throw EListError(QString("List index out of bounds (%1)").arg(index));
  return *items[size_t(index)];
}
