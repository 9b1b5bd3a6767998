// The text and dot-matrix object classes: registered for streaming at start-up.
#pragma once

namespace qlx::report {
void RegisterTextObjectClasses();
} // namespace qlx::report
