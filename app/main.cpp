// Program entry: starts the libraries, runs the main window until it closes,
// shuts down in reverse. The first command-line argument is the template path.
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/printer_properties_dialog.h"
#include "platform/forms_ui/qt_ui_services.h"
#include "platform/printing/printer_device.h"
#include "shell_ui/main_window.h"
#include "startup/startup.h"

#include <QApplication>

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  // Message boxes, dialogs and the control host are real windows here; the
  // libraries' start-up already uses them.
  TQtUIServices uiServices;
  SetUIServices(&uiServices);
  InstallPrinterPropertiesDialog();
  qlx::StartupAll();
  int result = 0;
  {
    TfmQX_Des window(application.arguments().value(1));
    window.show();
    result = application.exec();
  }
  qlx::ShutdownAll();
  SetDevicePropertiesDialog(nullptr);
  SetUIServices(nullptr);
  return result;
}
