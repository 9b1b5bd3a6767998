#pragma once

// Runs a clean-up after the main work, also when the work raised; a second
// error from the clean-up itself does not hide the first.
template <typename Work, typename CleanUp> void WithCleanUp(Work work, CleanUp cleanUp) {
  try {
    work();
  } catch (...) {
    try {
      cleanUp();
    } catch (const std::exception &) {
    }
    throw;
  }
  cleanUp();
}
