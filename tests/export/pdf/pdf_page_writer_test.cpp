// Pages written on a worker thread: the content the exporting thread writes
// for the same objects, or the page left to that thread where it needs what
// only that thread may do.
#include "export/pdf/pdf_output.h"
#include "export/pdf/pdf_page_writer.h"
#include "export/pdf/pdf_test_support.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/picture.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/shape_view.h"

#include <thread>
#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// What a writer on a thread of its own makes of objects as a page of file:
// the content as the file stores it, or "left" for a page it leaves.
std::string WrittenAside(TqlxPDFFile &file, const std::vector<TqlxView *> &objects) {
  std::string result = "left";
  std::thread worker([&] {
    TKnownFacesOnly knownFaces;
    TqlxPDFPageWriter writer(file, false);
    try {
      writer.BeginPage(nullptr);
      for (TqlxView *view : objects)
        if (!writer.ExportView(view))
          return;
      if (std::unique_ptr<TqlxPageWrittenAside> written = writer.EndPage())
        result = dynamic_cast<TqlxPDFPageWritten &>(*written).content.toStdString();
    } catch (const std::exception &) {
      // Left: a worker hands the page on whatever it raises.
    }
  });
  worker.join();
  return result;
}

// Objects as the exporting thread writes them on a new page of file.
QByteArray WrittenHere(TqlxPDFFile &file, const std::vector<TqlxView *> &objects) {
  TqlxPDFPage &page = *file.AddPage(nullptr);
  for (TqlxView *view : objects)
    page.AddObject(view);
  return page.Content();
}

TqlxMemoView &WriterMemo(std::unique_ptr<TqlxView> &view) { return static_cast<TqlxMemoView &>(*view); }

TEST(PdfPageWriter, WritesWhatTheExportingThreadWrites) {
  std::vector<std::unique_ptr<TqlxView>> owned;
  owned.push_back(MakeMemo("plain", 10, 10));
  owned.push_back(MakeMemo("right aligned and spaced", 10, 40));
  WriterMemo(owned.back()).SetHAlign(haRight);
  WriterMemo(owned.back()).SetCharSpacing(1.5);
  owned.push_back(MakeMemo("centred, bold and underlined", 10, 70));
  WriterMemo(owned.back()).SetHAlign(haCenter);
  WriterMemo(owned.back()).Font()->SetStyle({fsBold, fsUnderline});
  owned.push_back(MakeMemo("a text long enough to wrap in its narrow box, over several lines", 10, 100, 80, 90));
  WriterMemo(owned.back()).Frame()->SetTyp({ftLeft, ftTop});
  WriterMemo(owned.back()).Frame()->SetDropShadow(true);
  WriterMemo(owned.back()).SetColor(clYellow);
  owned.push_back(MakeMemo("turned", 200, 100, 40, 90));
  WriterMemo(owned.back()).SetRotation(90);
  owned.push_back(MakeMemo("Жук in its code page", 10, 200, 300, 20, "Arial", 204));
  auto line = std::make_unique<TqlxLineView>(nullptr);
  line->SetBounds(10, 230, 200, 0);
  line->SetArrowEnd(true);
  owned.push_back(std::move(line));
  auto shape = std::make_unique<TqlxShapeView>(nullptr);
  shape->SetBounds(10, 240, 50, 30);
  shape->SetColor(clRed);
  owned.push_back(std::move(shape));
  std::vector<TqlxView *> objects;
  for (auto &view : owned)
    objects.push_back(view.get());

  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    TqlxPDFFile file(false, {});
    file.Compressed = compressed;
    // The page before numbers the fonts (and loads their faces).
    const QByteArray here = WrittenHere(file, objects);
    ASSERT_TRUE(here.contains("BT")) << here.toStdString();
    const QByteArray expected = compressed ? PdfDeflate(here, TqlxPDFFile::PageCompressionLevel()) : here;
    EXPECT_EQ(WrittenAside(file, objects), expected.toStdString());
  }
}

TEST(PdfPageWriter, LeavesPagesThatNeedTheExportingThread) {
  auto arial = MakeMemo("numbered", 10, 10);
  auto courier = MakeMemo("no page before used this font", 10, 40, 300, 20, "Courier New");
  auto greek = MakeMemo("Όνομα", 10, 70);
  auto rightToLeft = MakeMemo("שלום", 10, 100, 300, 20, "Arial", 177);
  WriterMemo(rightToLeft).SetRTLReading(true);
  TqlxPictureView picture(nullptr);
  picture.SetBounds(10, 130, 40, 20);
  TBitmap bitmap;
  bitmap.SetSize(4, 2);
  picture.Picture()->SetGraphic(&bitmap);
  const struct {
    const char *why;
    TqlxView *view;
    bool asideOnceNumbered; // a page after the one that numbered its font is written aside
  } cases[] = {{"a font no page before numbered", courier.get(), true},
               {"glyphs beyond the font's code page", greek.get(), false},
               {"a right-to-left text", rightToLeft.get(), false},
               {"an object drawn as an image", &picture, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.why);
    TqlxPDFFile file(false, {}), other(false, {});
    file.Compressed = other.Compressed = false;
    WrittenHere(file, {arial.get()});
    // The faces are loaded all the same, by a page of another document.
    WrittenHere(other, {arial.get(), c.view});
    EXPECT_EQ(WrittenAside(file, {arial.get(), c.view}), "left");
    // What is left is written here as it would have been.
    EXPECT_EQ(WrittenHere(file, {arial.get(), c.view}), WrittenHere(other, {arial.get(), c.view}));
    const std::string next = WrittenAside(file, {c.view, arial.get()});
    EXPECT_EQ(next, c.asideOnceNumbered ? WrittenHere(file, {c.view, arial.get()}).toStdString() : "left");
  }
}

} // namespace
