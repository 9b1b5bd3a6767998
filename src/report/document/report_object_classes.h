// The built-in report object classes: registered for streaming at start-up.
#pragma once

namespace qlx::report {
// Registers the graphic objects, sub-reports, bands and pages (report_classes.h).
void RegisterReportObjectClasses();
} // namespace qlx::report
