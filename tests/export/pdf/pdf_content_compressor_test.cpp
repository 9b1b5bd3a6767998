// Page content compressed on worker threads: the bytes and their order are
// those of one compressor in one thread, however submissions and takes interleave.
#include "export/pdf/pdf_content_compressor.h"
#include "export/pdf/pdf_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Contents of very different sizes, so that workers finish out of order.
std::vector<std::string> Contents() {
  std::vector<std::string> contents;
  for (int i = 0; i < 60; ++i) {
    std::string content;
    const int lines = (i * 37) % 400 + (i % 7 == 0 ? 3000 : 0);
    for (int line = 0; line < lines; ++line)
      content += "BT /F1 9 Tf " + std::to_string(line * i) + " 700 Td (Customer " + std::to_string(i) + ") Tj ET\r\n";
    contents.push_back(content);
  }
  contents.push_back({}); // an empty page
  return contents;
}

TEST(PdfContentCompressor, ContentsComeBackInOrderAsOneThreadCompressesThem) {
  const std::vector<std::string> contents = Contents();
  TqlxPDFDeflater reference(1);
  for (int keep : {0, 1, 4, 1000}) {
    TqlxPDFContentCompressor compressor(1, 3);
    std::size_t taken = 0;
    auto takeOne = [&] {
      EXPECT_EQ(compressor.TakeOldest(), reference.Compress(contents[taken].data(), qsizetype(contents[taken].size())))
          << "content " << taken << ", " << keep << " kept waiting";
      ++taken;
    };
    for (const std::string &content : contents) {
      compressor.Submit(content);
      while (compressor.Waiting() > keep)
        takeOne();
    }
    while (taken < contents.size())
      takeOne();
    EXPECT_EQ(compressor.Waiting(), 0);
    EXPECT_TRUE(compressor.TakeOldest().isEmpty()) << "nothing left to take";
  }
}

TEST(PdfContentCompressor, ContentsNeverTakenAreDroppedWhenItEnds) {
  const std::vector<std::string> contents = Contents();
  TqlxPDFContentCompressor compressor(1, 2);
  for (const std::string &content : contents)
    compressor.Submit(content);
  EXPECT_EQ(compressor.Waiting(), int(contents.size()));
}

} // namespace
