// Lookup of components by qualified name and the names references are written with.
#include "report/components/component_paths.h"

#include "platform/rtl/classes.h"
#include "platform/rtl/exceptions.h"
#include "report/components/class_kinds.h"
#include "report/components/report_services.h"

#include <QStringList>

namespace {

// A static inside a function exists by its first use, even when another static's initializer
// installs the finder. Until one is installed it is an empty function that tests false.
TqlxGlobalComponentFinder &GlobalFinder() {
  static TqlxGlobalComponentFinder finder;
  return finder;
}

bool IsReport(const TComponent *component) { return dynamic_cast<const IqlxReportServices *>(component) != nullptr; }

// The classes are matched by name, so this code needs no header that declares them.
bool IsFormOrDataModule(const TComponent *component) {
  return qlx::IsKindOf(component, u"TCustomForm") || qlx::IsKindOf(component, u"TDataModule");
}

bool IsFrame(const TComponent *component) { return qlx::IsKindOf(component, u"TCustomFrame"); }

TComponent *FindOwned(TComponent *owner, const QString &name) {
  return owner ? owner->FindComponent(name.left(255)) : nullptr;
}

// A plain name is searched from context, while a qualified name ignores context and starts at the
// global finder.
TComponent *Lookup(TComponent *context, const QString &name) {
  const QStringList parts = name.split('.');
  if (parts.size() == 1) {
    if (!context)
      return nullptr;
    TComponent *found = context->FindComponent(name);
    // The report's own components win over those of its owner when both have the name.
    if (!found && IsReport(context) && context->Owner())
      found = context->Owner()->FindComponent(name);
    return found;
  }
  // Calling an empty std::function would throw, so the finder is tested first. Four parts, as in
  // "A.B.C.D", are never searched.
  if (parts.size() > 3 || !GlobalFinder())
    return nullptr;
  TComponent *found = GlobalFinder()(parts[0]);
  // For "Form2.Frame1.Table1" the finder gives Form2, step 1 finds Frame1 in it and step 2 Table1
  // in that; the first miss ends the loop with nullptr.
  for (qsizetype i = 1; found && i < parts.size(); ++i)
    found = FindOwned(found, parts[i]);
  return found;
}

} // namespace

void SetGlobalComponentFinder(TqlxGlobalComponentFinder finder) { GlobalFinder() = std::move(finder); }

TComponent *FindComponentByPath(TComponent *context, const QString &name) {
  // Only Exception and its descendants are turned into EClassNotFound; anything else thrown passes
  // through unchanged.
  try {
    return Lookup(context, name);
  } catch (const Exception &) {
    throw EClassNotFound("Missing " + name);
  }
}

QString GetComponentFullName(const TComponent *context, const TComponent *referenced) {
  if (!referenced)
    return {};
  const TComponent *owner = referenced->Owner();
  // Past the first test owner is not null, so a null context can never match it by accident.
  if (!owner || owner == context || (context && IsReport(context) && owner == context->Owner()))
    return referenced->Name();
  if (IsFormOrDataModule(owner))
    return owner->Name() + "." + referenced->Name();
  if (IsFrame(owner)) {
    if (owner->Owner())
      return owner->Owner()->Name() + "." + owner->Name() + "." + referenced->Name();
    return owner->Name() + "." + referenced->Name();
  }
  return {};
}
