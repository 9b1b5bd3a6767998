// Where the source tree, the build folder and the test drivers are. Defined in
// a source file generated at configure time, so that no other object's
// command line holds a path of this checkout and the compiler cache serves
// every clone.
#pragma once

namespace qlx::test::paths {

extern const char *const kSourceDir;
extern const char *const kBuildDir;
extern const char *const kReportDriver;
extern const char *const kScriptDriver;

} // namespace qlx::test::paths
