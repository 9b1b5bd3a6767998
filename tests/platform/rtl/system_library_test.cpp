// Libraries opened on first use: a function table filled from the library's
// own header, the fallback to a later run-time name, and the messages that say
// what is missing.
#include "platform/rtl/system_library.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

#define QLX_TEST_Z_FUNCTIONS(F) F(zlibVersion) F(crc32)

struct TZFunctions {
  QLX_TEST_Z_FUNCTIONS(QLX_SYSTEM_FUNCTION_POINTER)
  explicit TZFunctions(const TSystemLibrary &library) { QLX_TEST_Z_FUNCTIONS(QLX_SYSTEM_FUNCTION_RESOLVE) }
};

QString SystemLibraryError(const std::function<void()> &action) {
  try {
    action();
  } catch (const ESystemLibraryError &e) {
    return e.Message();
  }
  return QString();
}

TEST(SystemLibrary, FillsAFunctionTableFromTheFirstNameThatLoads) {
  const TZFunctions z(TSystemLibrary(QStringLiteral("zlib"), {"libqlx-no-such-library.so.7", "libz.so.1"}));
  EXPECT_STREQ(z.zlibVersion(), zlibVersion());
  const unsigned char text[] = "123456789";
  EXPECT_EQ(z.crc32(0, text, 9), 0xCBF43926u);
}

TEST(SystemLibrary, SaysWhichLibraryOrFunctionIsMissing) {
  const QString missingLibrary = SystemLibraryError(
      [] { TSystemLibrary(QStringLiteral("the test client library"), {"libqlx-no-such-library.so.7"}); });
  EXPECT_TRUE(missingLibrary.startsWith("Cannot load the test client library: ")) << missingLibrary.toStdString();
  EXPECT_TRUE(missingLibrary.contains("libqlx-no-such-library.so.7")) << missingLibrary.toStdString();

  const TSystemLibrary z(QStringLiteral("zlib"), {"libz.so.1"});
  EXPECT_EQ(SystemLibraryError([&] { z.Function("qlx_no_such_function"); }),
            "The function qlx_no_such_function is missing from zlib (libz.so.1): a newer version is needed");
}

} // namespace
