// Registrations of the script bindings of platform and report classes: the
// binding modules join the module list in the order in which every script
// registers its vocabulary, after the built-in function library.
#include "script/bindings/startup.h"

#include "platform/forms/common_dialogs.h"
#include "platform/forms/ui_services.h"
#include "report/objects/printers.h"

#include "script/bindings/addon_objects_rtti.h"
#include "script/bindings/chart_rtti.h"
#include "script/bindings/classes_rtti.h"
#include "script/bindings/cross_rtti.h"
#include "script/bindings/db_rtti.h"
#include "script/bindings/dialogs_rtti.h"
#include "script/bindings/forms_rtti.h"
#include "script/bindings/graphics_rtti.h"
#include "script/bindings/ini_rtti.h"
#include "script/bindings/ole_rtti.h"
#include "script/bindings/report_rtti.h"
#include "script/bindings/rich_rtti.h"
#include "script/bindings/script_object_pool.h"
#include "script/library.h"
#include "script/script.h"

#include <QCoreApplication>

namespace qlx::bindings {

namespace {

// In module-list order; the pool adds no vocabulary.
const TvnRTTIModuleClass kModules[] = {
    &RTTIModuleClass<TScriptObjectPool>,
    &RTTIModuleClass<classes_rtti::TFunctions>,  &RTTIModuleClass<graphics_rtti::TFunctions>,
    &RTTIModuleClass<forms_rtti::TFunctions>,    &RTTIModuleClass<report_rtti::TFunctions>,
    &RTTIModuleClass<dialogs_rtti::TFunctions>,  &RTTIModuleClass<ini_rtti::TFunctions>,
    &RTTIModuleClass<db_rtti::TFunctions>,       &RTTIModuleClass<custom_db_rtti::TFunctions>,
    &RTTIModuleClass<ado_rtti::TFunctions>,      &RTTIModuleClass<ado_report_rtti::TFunctions>,
    &RTTIModuleClass<dialog_controls_rtti::TFunctions>,
    &RTTIModuleClass<cross_rtti::TFunctions>,
    &RTTIModuleClass<rich_rtti::TFunctions>,     &RTTIModuleClass<ole_rtti::TFunctions>,
    &RTTIModuleClass<barcode_rtti::TFunctions>,  &RTTIModuleClass<check_box_rtti::TFunctions>,
    &RTTIModuleClass<gradient_rtti::TFunctions>,
    &RTTIModuleClass<chart_kit_rtti::TFunctions>, &RTTIModuleClass<chart_rtti::TFunctions>,
};

void ShowScriptMessage(const QString &text) {
  UIServices().MessageBox(text, QCoreApplication::applicationName(), MB_OK);
}

} // namespace

void Startup() {
  for (TvnRTTIModuleClass module : kModules)
    AddRTTIModule(module);
  SetScriptMessageSink(&ShowScriptMessage);
  // Scripts are what make the platform's print dialogs; they offer the
  // report's printers, and a choice there is what the report prints on.
  SetPrinterChoice({[] {
                      QStringList names;
                      const TStringList &list = *SharedPrinters().PrinterNames();
                      for (int i = 0; i < list.Count(); ++i)
                        names << list.Strings(i);
                      return names;
                    },
                    [] { return SharedPrinters().CurrentIndex(); },
                    [](int index) { SharedPrinters().SetPrinterIndex(index); }});
}

void Shutdown() {
  SetScriptMessageSink(nullptr);
  SetPrinterChoice({});
  for (TvnRTTIModuleClass module : kModules)
    RemoveRTTIModule(module);
}

} // namespace qlx::bindings
