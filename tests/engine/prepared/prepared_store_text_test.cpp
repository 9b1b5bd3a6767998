// The stored text of printed objects, byte for byte: bands (written in full
// against their source), text objects (their own differences: frame, font,
// alignment, colour, text) and objects without a source object.
#include "prepared_fixture.h"
#include "report/objects/frame.h"

#include <gtest/gtest.h>

using qlx::test::TPreparedFixture;

namespace {

AnsiString PagesSection(TqlxPreviewPages &pages) {
  TMemoryStream stream;
  pages.SaveToStream(stream);
  const AnsiString saved = stream.Bytes();
  const size_t start = saved.find("<previewpages>"), end = saved.find("</previewpages>");
  return start == AnsiString::npos || end == AnsiString::npos ? AnsiString() : saved.substr(start, end - start);
}

} // namespace

TEST(PreparedStoreText, PrintedObjectsAreStoredAsTheseExactAttributes) {
  TPreparedFixture f;
  TqlxPreviewPages &pages = f.Pages();
  pages.PrepareStorage();
  pages.RegisterSourcePage(f.page);
  pages.StartPass();
  pages.AppendPage(f.page);
  pages.AppendObject(f.header);
  f.AppendRow("plain", 40);

  f.memo->Frame()->SetTyp(TqlxFrameTypes{ftLeft, ftBottom});
  f.memo->Frame()->SetWidth(2);
  f.memo->Frame()->Line(ftBottom)->SetColor(255);
  f.memo->Font()->SetSize(14);
  f.memo->Font()->SetName("Liberation Serif");
  f.memo->SetHAlign(haRight);
  f.memo->SetColor(65280);
  f.memo->SetWidth(120.5);
  f.band->SetTag(7);
  f.AppendRow("a <b> & \"c\"\r\nline 2", 60.25);

  TqlxMemoView loose(nullptr);
  loose.SetBounds(5, 6, 70, 8);
  loose.SetText("loose");
  pages.AppendObject(&loose);
  TqlxChild looseBand(nullptr);
  looseBand.SetBounds(0, 500, 718, 12);
  pages.AppendObject(&looseBand);
  pages.AppendObject(f.footer);
  pages.CompleteBuild();

  // Bands keep the blank pair and the repeated Tag of their full form: files
  // already written read back as before.
  EXPECT_EQ(PagesSection(pages),
            "<previewpages><page0><b1 Height=\"30\" Left=\"0\" Top=\"0\" Width=\"718\"  t=\"0\"><m1 u=\"Title\"/></b1>"
            "<b2 Height=\"20\" Left=\"0\" Top=\"40\" Width=\"718\" ColumnWidth=\"0\" ColumnGap=\"0\" RowCount=\"0\"  "
            "t=\"40\"><m2 u=\"plain\"/></b2>"
            "<b2 Tag=\"7\" Height=\"20\" Left=\"0\" Top=\"60.25\" Width=\"718\" ColumnWidth=\"0\" ColumnGap=\"0\" "
            "RowCount=\"0\"  t=\"60.25\" Tag=\"7\"><m2 w=\"120.5\" Font.Name=\"Liberation Serif\" Font.Size=\"14\" "
            "ParentFont=\"0\" Color=\"65280\" Frame.Typ=\"9\" Frame.Width=\"2\" Frame.BottomLine.Color=\"255\" "
            "HAlign=\"1\" u=\"a &#60;b&#62; &#38; &#34;c&#34;&#13;&#10;line 2\"/></b2>"
            "<TqlxMemoView Left=\"5\" Top=\"6\" Width=\"70\" Height=\"8\" Text=\"loose\"/>"
            "<TqlxChild Height=\"12\" Left=\"0\" Top=\"500\" Width=\"718\"/>"
            "<b3 Height=\"20\" Left=\"0\" Top=\"1000\" Width=\"718\"  t=\"1000\"/></page0>");
}
