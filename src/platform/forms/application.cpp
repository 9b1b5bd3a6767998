// The application object.
#include "platform/forms/application.h"

#include "platform/forms/ui_services.h"
#include "platform/forms/widget_application.h"
#include "platform/rtl/executable_file.h"
#include "platform/rtl/property_metadata.h"

#include <QApplication>
#include <QWidget>

// Acts on the program as a whole by passing each request on: the file name comes from the runtime,
// events go to the UI services, and windows are found through Qt's top-level list.
const TClassInfo &TApplication::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TApplication, TComponent>("TApplication");
  return info;
}

QString TApplication::ExeName() const { return ExecutableFileName(); }

void TApplication::ProcessMessages() { UIServices().ProcessMessages(); }

void TApplication::Minimize() {
  if (!WidgetsAvailable())
    return;
  // Hidden windows are passed over, because showMinimized would also show them.
  for (QWidget *window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->isWindow())
      window->showMinimized();
}

void TApplication::Restore() {
  if (!WidgetsAvailable())
    return;
  // Takes any minimized window, whether Minimize or the user put it down.
  for (QWidget *window : QApplication::topLevelWidgets())
    if (window->isMinimized())
      window->showNormal();
}
