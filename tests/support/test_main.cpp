// Test entry: a headless Qt application, then every library started in order.
#include "startup/startup.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  qlx::StartupAll();
  int result = RUN_ALL_TESTS();
  qlx::ShutdownAll();
  return result;
}
