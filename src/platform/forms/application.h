// TApplication: what scripts reach of the program as a whole: its file, its
// windows minimized and restored together, and a pass over pending events.
#pragma once

#include "platform/rtl/classes.h"

#include <QString>

class TApplication : public TComponent {
  QLX_CLASS_INFO(TApplication)
public:
  using TComponent::TComponent;
  // The full path of the program file.
  QString ExeName() const;
  // Handles the pending events (through the UI services, so headless runs count it).
  void ProcessMessages();
  // Minimizes the program's visible windows; nothing without widgets.
  void Minimize();
  // Shows the minimized windows again.
  void Restore();
};
