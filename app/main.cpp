// Program entry: starts the libraries, shows the main window, shuts down in reverse.
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/printer_properties_dialog.h"
#include "platform/forms_ui/qt_ui_services.h"
#include "platform/printing/printer_device.h"
#include "startup/startup.h"

#include <QApplication>
#include <QMainWindow>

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
    QMainWindow window;
    window.setWindowTitle("Quillax Designer");
    window.resize(1024, 720);
    window.show();
    result = application.exec();
  }
  qlx::ShutdownAll();
  SetDevicePropertiesDialog(nullptr);
  SetUIServices(nullptr);
  return result;
}
