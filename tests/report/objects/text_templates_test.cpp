// Templates with text, system text and dot-matrix objects: a hand-written
// template loads into a report without error lines, keeps what it says, and
// saves and reloads to identical XML.
#include "platform/rtl/string_lists.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/memo_view.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// The bytes are copied out with an explicit size before the stream goes out of scope, so a zero
// byte inside the XML would not cut the string short.
std::string Save(TqlxReport &report) {
  TMemoryStream stream;
  report.SaveToStream(stream);
  return std::string(static_cast<const char *>(stream.Memory()), size_t(stream.Size()));
}

void LoadTextTemplate(TqlxReport &report, const std::string &xml) {
  TMemoryStream stream;
  stream.Write(xml.data(), Int64(xml.size()));
  // Writing leaves the position at the end of the data; without going back to 0 the load would
  // start after the last byte.
  stream.SetPosition(0);
  report.LoadFromStream(stream);
}

TEST(TextTemplates, TextAndDotMatrixObjectsRoundTrip) {
  TqlxReport report;
  LoadTextTemplate(report, qlx::test::ReadFile(qlx::test::FixturePath("report/text_objects/text_objects.qx3")));
  EXPECT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();

  auto *memo = dynamic_cast<TqlxMemoView *>(report.FindObject("Memo1"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Memo()->Get(0), QString::fromUtf8("Grüße, Добрый день: [Sum #n%2,2f]"));
  EXPECT_EQ(memo->Memo()->Count(), 2);
  // Compares object pointers, not names: the link in the template has to be resolved to the very
  // Memo2 object of this report.
  EXPECT_EQ(memo->FlowTo(), report.FindObject("Memo2"));
  EXPECT_EQ(memo->HAlign(), haRight);
  EXPECT_EQ(memo->Highlight()->Condition(), "[Value] > 100");
  EXPECT_TRUE(memo->Highlight()->Font()->Style().Contains(fsBold));
  auto *target = dynamic_cast<TqlxMemoView *>(report.FindObject("Memo2"));
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->DisplayFormat()->Kind(), fkNumeric);
  EXPECT_EQ(target->ExpressionDelimiters(), "<%,%>");
  EXPECT_EQ(target->Rotation(), -90);
  EXPECT_NE(dynamic_cast<TqlxSysMemoView *>(report.FindObject("SysMemo1")), nullptr);

  auto *page = dynamic_cast<TqlxDMPPage *>(report.FindObject("Page2"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->FontStyle(), TqlxDMPFontStyles{fsxItalic});
  auto *follower = dynamic_cast<TqlxDMPMemoView *>(report.FindObject("DMPMemo1"));
  auto *own = dynamic_cast<TqlxDMPMemoView *>(report.FindObject("DMPMemo2"));
  ASSERT_TRUE(follower && own);
  // The follower reports the page's italic as its own style, while DMPMemo2 below shows that a
  // memo with its own style does not mix in the page's.
  EXPECT_EQ(follower->FontStyle(), TqlxDMPFontStyles{fsxItalic}) << "follows the page";
  EXPECT_EQ(own->FontStyle(), (TqlxDMPFontStyles{fsxBold, fsx12cpi}));
  EXPECT_TRUE(own->TruncOutboundText());
  auto *command = dynamic_cast<TqlxDMPCommand *>(report.FindObject("DMPCommand1"));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(CommandBytes(*command), QByteArray("\x1B\x40"));

  const std::string saved = Save(report);
  TqlxReport copy;
  LoadTextTemplate(copy, saved);
  EXPECT_EQ(copy.Errors().Count(), 0) << copy.Errors().Text().toStdString();
  // The second save is compared with the first one, not with the template file, so the
  // hand-written file may differ in layout or attribute order. What counts is that one load and
  // save reaches a form that no longer changes.
  EXPECT_EQ(Save(copy), saved);
}

} // namespace
