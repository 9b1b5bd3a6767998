// Libraries opened on first use: a function table filled from the library's
// own header, the fallback to a later run-time name, and the errors that say
// what is missing.
#include "platform/rtl/system_library.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

#define QLX_TEST_Z_FUNCTIONS(F) F(zlibVersion) F(crc32)
QLX_SYSTEM_FUNCTION_TABLE(TZFunctions, QLX_TEST_Z_FUNCTIONS);
// A table whose library is missing.
QLX_SYSTEM_FUNCTION_TABLE(TMissingFunctions, QLX_TEST_Z_FUNCTIONS);

template <class TError> QString ErrorOf(const std::function<void()> &action) {
  try {
    action();
  } catch (const TError &e) {
    return e.Message();
  }
  return QString();
}

TEST(SystemLibrary, FillsAFunctionTableFromTheFirstNameThatLoads) {
  const TZFunctions z(TSystemLibrary(QStringLiteral("zlib"), {"libqlx-no-such-library.so.7", "libz.so.1"}));
  EXPECT_STREQ(z.zlibVersion(), zlibVersion());
  const unsigned char text[] = "123456789";
  EXPECT_EQ(z.crc32(0, text, 9), 0xCBF43926u);
  // Loaded once: every caller gets the same table.
  const TZFunctions &loaded = LoadedFunctions<TZFunctions>("zlib", {"libz.so.1"});
  EXPECT_EQ(&loaded, &LoadedFunctions<TZFunctions>("zlib", {"libz.so.1"}));
  EXPECT_EQ(loaded.crc32, z.crc32);
}

TEST(SystemLibrary, SaysWhichLibraryOrFunctionIsMissing) {
  const auto missing = [] {
    LoadedFunctions<TMissingFunctions, EConvertError>("the test client library", {"libqlx-no-such-library.so.7"});
  };
  // Each use tries again and raises the caller's error class.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const QString message = ErrorOf<EConvertError>(missing);
    EXPECT_TRUE(message.startsWith("Cannot load the test client library: ")) << message.toStdString();
    EXPECT_TRUE(message.contains("libqlx-no-such-library.so.7")) << message.toStdString();
  }
  const TSystemLibrary z(QStringLiteral("zlib"), {"libz.so.1"});
  EXPECT_EQ(ErrorOf<ESystemLibraryError>([&] { z.Function("qlx_no_such_function"); }),
            "The function qlx_no_such_function is missing from zlib (libz.so.1): a newer version is needed");
}

} // namespace
