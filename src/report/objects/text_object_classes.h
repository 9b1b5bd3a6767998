// The text and dot-matrix object classes: registered for streaming at start-up,
// the dot-matrix ones also in the designer's object registry.
#pragma once

namespace qlx::report {
void RegisterTextObjectClasses();
} // namespace qlx::report
