// The check for a widget application.
#include "platform/forms/widget_application.h"

#include "platform/graphics/gui_application.h"
#include "platform/rtl/exceptions.h"

#include <QApplication>

bool WidgetsAvailable() {
  EnsureGuiApplication();
  // A QCoreApplication or QGuiApplication that is no QApplication fails this cast, and a null
  // instance gives null as well.
  return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void RequireWidgetApplication(const QString &what) {
  if (!WidgetsAvailable())
    throw EInvalidOperation(QString("%1 needs a widget application to make its window").arg(what));
}
