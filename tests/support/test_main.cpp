// Test entry: a headless Qt application, then the libraries up to the tested layer started in order.
#include "startup/startup.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  qlx::StartupUpTo(qlx::TLayer::QLX_TEST_LAYER);
  int result = RUN_ALL_TESTS();
  qlx::ShutdownFrom(qlx::TLayer::QLX_TEST_LAYER);
  return result;
}
