// Objects in lists, constructing for scripts, and which objects a script may free.
#include "script/bindings/binding_support.h"

#include "platform/forms/controls.h"
#include "platform/forms/widget_application.h"
#include "platform/rtl/ini_files.h"
#include "report/document/custom_engine.h"
#include "report/document/report.h"
#include "script/bindings/script_object_pool.h"
#include "script/set_values.h"

namespace qlx::bindings {

namespace {

// Classes that only stand for their descendants: making one would give an
// object no script can use.
bool IsAbstractForScripts(const TvnHostClass &cls) {
  for (const char *name : {"TPersistent", "TStrings", "TStream", "TGraphic", "TCollection", "TCustomIniFile"})
    if (cls.ClassName() == name)
      return true;
  return !cls.CanCreate();
}

QString Describe(TObject &object) {
  QString text = QString::fromStdString(ObjectClassName(object));
  if (auto *component = dynamic_cast<TComponent *>(&object); component && !component->Name().isEmpty())
    text = component->Name() + ": " + text;
  return text;
}

// A report object the script did not make: it may go while its report is not
// being built (the object leaves its parent); the report itself never.
bool MayFreeReportObject(TObject &object) {
  auto *component = dynamic_cast<TqlxComponent *>(&object);
  return component && !dynamic_cast<TqlxReport *>(component) && !IsInRunningReport(*component);
}

} // namespace

bool IsInRunningReport(const TqlxComponent &object) {
  auto *report = dynamic_cast<TqlxReport *>(object.OwnerReport());
  return report && report->Engine() && report->Engine()->Running();
}

unsigned SetArg(const TvnMethodHelper &caller, int index) { return SetMask(caller.ParamValue(index)); }

Variant ListedObject(const void *address) {
  if (!address)
    return Variant(static_cast<TObject *>(nullptr));
  auto *object = static_cast<TObject *>(const_cast<void *>(address));
  if (!TObjectHandles::IsLiveObject(object))
    throw EInvalidPointer("The object in the list no longer exists");
  return Variant(object);
}

TObject *ConstructForScript(const TvnMethodHelper &caller, TComponent *owner) {
  const TvnHostClass *cls = caller.ConstructClass();
  if (!cls)
    throw EInvalidOperation("A constructor was called without a class");
  if (IsAbstractForScripts(*cls))
    throw EInvalidOperation(QString("Cannot create an instance of the abstract class %1")
                                .arg(QString::fromStdString(cls->ClassName())));
  // A control makes its widget as it is constructed.
  if (const TClassInfo *info = cls->Metadata(); info && info->InheritsFrom(TControl::StaticClassInfo()))
    RequireWidgetApplication(QString::fromStdString(cls->ClassName()));
  return AdoptByScript(caller.CreateInstance(owner), caller);
}

TObject *AdoptByScript(TObject *object, const TvnMethodHelper &caller) {
  TScriptObjectPool::Adopt(object, caller.HostProgram());
  return object;
}

void FreeFromScript(TObject *object) {
  if (!object)
    return;
  if (!TScriptObjectPool::IsScriptMade(object) && !MayFreeReportObject(*object))
    throw EInvalidOperation(QString("Cannot free %1: the script does not own it").arg(Describe(*object)));
  if (auto *ini = dynamic_cast<TMemIniFile *>(object); ini && ini->Modified())
    ini->UpdateFile(); // a failed write raises and keeps the object with its data
  TScriptObjectPool::Forget(object);
  delete object;
}

void AddEnumType(TvnScript &script, const TEnumInfo &info) {
  script.AddEnum(info.TypeName().toStdString(), info.Names().join(", ").toStdString());
}

} // namespace qlx::bindings
