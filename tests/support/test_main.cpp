// Test entry: a headless Qt application, then the libraries up to the tested layer started in order.
#include "startup/startup.h"
#include "support/test_watchdog.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
  // Windows and dialogs keep their layout in the user's settings: a test run
  // keeps its own, so it neither changes the user's nor depends on them (the
  // programs the tests start inherit the folder).
  QTemporaryDir configHome;
  qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  qlx::StartupUpTo(qlx::TLayer::QLX_TEST_LAYER);
  // A test left waiting in a modal window fails after three minutes instead of stalling the run.
  qlx::test::TestWatchdog watchdog(std::chrono::minutes(3));
  testing::TestEventListeners &listeners = testing::UnitTest::GetInstance()->listeners();
  listeners.Append(&watchdog);
  int result = RUN_ALL_TESTS();
  listeners.Release(&watchdog);
  qlx::ShutdownFrom(qlx::TLayer::QLX_TEST_LAYER);
  return result;
}
