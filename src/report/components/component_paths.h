// Names by which report objects refer to components: lookup of a possibly
// qualified name ("Table1", "Form2.Table1", "Form2.Frame1.Table1") and the name
// under which one component refers to another.
#pragma once

#include <QString>
#include <functional>

class TComponent;

// Finds one of the application's global components (forms and data modules)
// by name; the forms layer installs it. Without one, qualified names find nothing.
using TqlxGlobalComponentFinder = std::function<TComponent *(const QString &name)>;
void SetGlobalComponentFinder(TqlxGlobalComponentFinder finder);

// A name without "." among the components context owns, then, when context is
// a report with an owner, among that owner's components. "A.B" is component B
// of the global component A; "A.B.C" is component C of that one. Each part
// after the first is cut to 255 characters. Anything not found gives nullptr,
// as does a null context for a plain name. A failure inside the lookup raises
// EClassNotFound "Missing <name>".
TComponent *FindComponentByPath(TComponent *context, const QString &name);

// The name under which context refers to referenced: empty for none; the plain
// name when referenced has no owner, is owned by context, or is owned by the
// owner of context when context is a report; "Form.Name" when its owner is a
// form or data module; "Owner.Frame.Name" (or "Frame.Name" for a frame without
// owner) when its owner is a frame; empty for any other owner.
QString GetComponentFullName(const TComponent *context, const TComponent *referenced);
