// Registrations of the add-on objects library.
#include "objects/startup.h"

#include "objects/cross/cross_registration.h"
#include "objects/barcode/barcode_view.h"
#include "objects/chart/chart_view.h"
#include "objects/check_box_view.h"
#include "objects/db/ado_components.h"
#include "objects/db/db_data_set.h"
#include "objects/gradient_view.h"
#include "objects/ole/ole_view.h"
#include "objects/rich/rich_view.h"
#include "objects/db_lookup_combo_box.h"
#include "objects/dialog_controls.h"
#include "report/components/report_classes.h"
#include "report/components/design_registries.h"

#include <span>

namespace qlx::objects {

namespace {

// One registry entry: the class offered and the number of its palette picture. Startup reads both
// fields, Shutdown only the class.
struct TEntry {
  const TClassInfo *cls;
  int image;
};

// The add-on report objects with their palette images.
std::span<const TEntry> AddOnObjects() {
  // Built on the first call and kept until the program ends, so the returned span never dangles
  // and Startup and Shutdown walk the same entries. An object added here is therefore both
  // registered and taken out again without further changes.
  static const TEntry objects[] = {
      {&TqlxBarCodeView::StaticClassInfo(), 23},
      {&TqlxCheckBoxView::StaticClassInfo(), 24},
      {&TqlxChartView::StaticClassInfo(), TqlxChartView::PaletteImage},
      {&TqlxGradientView::StaticClassInfo(), 50},
      {&TqlxRichView::StaticClassInfo(), 26},
      {&TqlxOLEView::StaticClassInfo(), TqlxOLEView::PaletteImage},
      {&TqlxADODatabase::StaticClassInfo(), 51},
      {&TqlxADOTable::StaticClassInfo(), 52},
      {&TqlxADOQuery::StaticClassInfo(), 53},
  };
  return objects;
}

} // namespace

// Registers in a fixed sequence: the dialog controls, the data set adapter's class, the cross-tab
// objects, then the add-on objects. The control table is local to this method, so Shutdown does
// not reach it and leaves those entries in the registry.
void Startup() {
  // In palette order, with their palette images; no bitmap, hint or category.
  const TEntry controls[] = {
      {&TqlxLabelControl::StaticClassInfo(), 12},       {&TqlxEditControl::StaticClassInfo(), 13},
      {&TqlxMemoControl::StaticClassInfo(), 14},        {&TqlxButtonControl::StaticClassInfo(), 15},
      {&TqlxCheckBoxControl::StaticClassInfo(), 16},    {&TqlxRadioButtonControl::StaticClassInfo(), 17},
      {&TqlxListBoxControl::StaticClassInfo(), 18},     {&TqlxComboBoxControl::StaticClassInfo(), 19},
      {&TqlxPanelControl::StaticClassInfo(), 44},       {&TqlxGroupBoxControl::StaticClassInfo(), 43},
      {&TqlxDateEditControl::StaticClassInfo(), 20},    {&TqlxImageControl::StaticClassInfo(), 3},
      {&TqlxBevelControl::StaticClassInfo(), 33},       {&TqlxBitBtnControl::StaticClassInfo(), 45},
      {&TqlxSpeedButtonControl::StaticClassInfo(), 46}, {&TqlxMaskEditControl::StaticClassInfo(), 47},
      {&TqlxCheckListBoxControl::StaticClassInfo(), 48}, {&TqlxDBLookupComboBox::StaticClassInfo(), 41},
  };
  for (const TEntry &entry : controls)
    ObjectRegistry().RegisterObject(entry.cls, nullptr, QString(), QString(), 0, entry.image);
  // Templates of hosts that place the adapter themselves name its class.
  RegisterReportClasses({&TqlxDBDataset::StaticClassInfo()});
  // The cross-tab objects keep their own list, so they need their own pair of calls, here and in
  // Shutdown.
  RegisterCrossObjects();
  for (const TEntry &entry : AddOnObjects())
    ObjectRegistry().RegisterObject(entry.cls, nullptr, QString(), QString(), 0, entry.image);
}

// Undoes the last two steps of Startup in reverse: the add-on objects go first, then the cross-tab
// objects.
void Shutdown() {
  for (const TEntry &entry : AddOnObjects())
    ObjectRegistry().UnregisterObject(entry.cls);
  UnregisterCrossObjects();
}

} // namespace qlx::objects
