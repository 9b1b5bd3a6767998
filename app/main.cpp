// Program entry: starts the libraries, shows the main window, shuts down in reverse.
#include "startup/startup.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv) {
  QApplication application(argc, argv);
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
  return result;
}
