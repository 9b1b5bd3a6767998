// The base events of the dialog controls, published by name: each control
// publishes the ones it has.
#pragma once

#include "platform/rtl/property_metadata.h"
#include "report/dialogs/dialog_control.h"

#include <QByteArray>
#include <initializer_list>

namespace qlx::objects {

// Holds one shared table of the base dialog events and a helper that publishes a chosen subset of
// them on a class builder. A control passes a list of event names, and the helper finds each in
// the table and hands its type name, getter and setter to the builder. The accessors belong to the
// common base class, so one table serves the different controls.
struct TDialogEventEntry {
  const char *name;
  const char *typeName;
  const QString &(TqlxDialogControl::*get)() const;
  void (TqlxDialogControl::*set)(const QString &);
};

// An event must have a row here before a control can publish it by name; the type name tells which
// kind of handler it takes.
inline constexpr TDialogEventEntry kDialogEvents[] = {
    {"OnClick", "TqlxNotifyEvent", &TqlxDialogControl::OnClick, &TqlxDialogControl::SetOnClick},
    {"OnDblClick", "TqlxNotifyEvent", &TqlxDialogControl::OnDblClick, &TqlxDialogControl::SetOnDblClick},
    {"OnEnter", "TqlxNotifyEvent", &TqlxDialogControl::OnEnter, &TqlxDialogControl::SetOnEnter},
    {"OnExit", "TqlxNotifyEvent", &TqlxDialogControl::OnExit, &TqlxDialogControl::SetOnExit},
    {"OnKeyDown", "TqlxKeyEvent", &TqlxDialogControl::OnKeyDown, &TqlxDialogControl::SetOnKeyDown},
    {"OnKeyPress", "TqlxKeyPressEvent", &TqlxDialogControl::OnKeyPress, &TqlxDialogControl::SetOnKeyPress},
    {"OnKeyUp", "TqlxKeyEvent", &TqlxDialogControl::OnKeyUp, &TqlxDialogControl::SetOnKeyUp},
    {"OnMouseDown", "TqlxMouseEvent", &TqlxDialogControl::OnMouseDown, &TqlxDialogControl::SetOnMouseDown},
    {"OnMouseMove", "TqlxMouseMoveEvent", &TqlxDialogControl::OnMouseMove, &TqlxDialogControl::SetOnMouseMove},
    {"OnMouseUp", "TqlxMouseEvent", &TqlxDialogControl::OnMouseUp, &TqlxDialogControl::SetOnMouseUp},
};

// All ten base events.
inline const std::initializer_list<const char *> kTenEvents = {
    "OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
    "OnMouseUp"};

// Events are published in the order of names, not of the table. The comparison is exact and
// case-sensitive, and a name without a row is skipped silently, so a misspelt one simply goes
// unpublished.
template <class B> B &AddDialogEvents(B &builder, std::initializer_list<const char *> names) {
  for (const char *name : names)
    for (const TDialogEventEntry &entry : kDialogEvents)
      if (qstrcmp(entry.name, name) == 0)
        builder.Event(entry.name, entry.typeName, entry.get, entry.set);
  return builder;
}

} // namespace qlx::objects
