// Where the benchmarks' templates, scripts and the script driver are. Defined
// in a source file generated at configure time, so that no benchmark's command
// line holds a path of this checkout and the compiler cache serves every clone.
#pragma once

namespace qlx::bench::paths {

// The customer list template (list_report/customers.qx3).
extern const char *const kListTemplate;
// The folder of the script workloads (scripts/).
extern const char *const kScripts;
// The qx-script test driver, or "" where the tests are not built.
extern const char *const kScriptDriver;

} // namespace qlx::bench::paths
