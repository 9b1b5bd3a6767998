// The one way from an event to its script handler: the code page shows at the
// handler the event names, or at a new empty handler written into the script
// first. The component editors of controls and the inspector's event rows
// both go through here.
#pragma once

#include <QString>
#include <functional>

class TqlxDesignerController;

struct TqlxEventHandlerTarget {
  // The event's type ("TqlxNotifyEvent"): the parameter list a new handler gets.
  QString EventType;
  // The procedure the event names now; empty for none.
  QString Named;
  // The name a new handler gets when the event names none.
  QString NewName;
  // Gives the event a procedure name (empty clears it); false when no object
  // may take it, and nothing is written then.
  std::function<bool(const QString &name)> SetName;
};

// A named handler the script has: the caret goes to its body line, column 1,
// and the answer is false (nothing changed). Otherwise the event gets its
// name (the one it names, else NewName), the handler is found or written,
// and the caret goes to its body line, column 3: true. A handler that cannot
// be placed clears the event's name and raises "dsCantFindProc".
bool OpenEventHandler(TqlxDesignerController &designer, const TqlxEventHandlerTarget &target);
