// Helpers shared by the run-time library tests.
#pragma once

#include <QString>

// The message of the exception of type E that call raises; another exception
// type propagates and fails the test.
template <class E, class F> QString MessageOf(F &&call) {
  try {
    call();
  } catch (const E &e) {
    return e.Message();
  }
  return QStringLiteral("(no exception)");
}
