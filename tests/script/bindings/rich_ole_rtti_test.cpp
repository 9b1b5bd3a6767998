// The rich text and OLE objects as scripts see them: the rich edit control,
// the size modes by name, and the container whose server is not there.
#include "binding_test_support.h"

#include "objects/ole/ole_view.h"
#include "objects/rich/rich_view.h"

#include <gtest/gtest.h>

namespace {

TEST(RichAndOleBindings, ScriptsReachTheControlTheSizeModeAndTheContainer) {
  qlx::test::TBoundScript host;
  TqlxRichView rich(nullptr);
  TqlxOLEView ole(nullptr);
  host.Script().AddObject("Rich1", &rich);
  host.Script().AddObject("Ole1", &ole);
  ASSERT_EQ(host.Run("begin\n"
                     "  Ole1.SizeMode := fsmScale; Ole1.Stretched := True;\n"
                     "  Rich1.AllowExpressions := False; Rich1.GapX := 5;\n"
                     "  WriteLn(Rich1.RichEdit is TRxRichEdit);\n"
                     "  WriteLn(Rich1 is TqlxView); WriteLn(Ole1 is TqlxView);\n"
                     "  WriteLn(Ole1.OleContainer <> nil);\n"
                     "end."),
            "");
  ASSERT_EQ(host.RunError(), "");
  EXPECT_EQ(ole.SizeMode(), fsmScale);
  EXPECT_TRUE(ole.Stretched());
  EXPECT_FALSE(rich.AllowExpressions());
  EXPECT_EQ(rich.GapX(), 5);
  EXPECT_EQ(host.Output(), "True\nTrue\nTrue\nTrue\n");

  host.Run("begin Ole1.OleContainer.DoVerb(0); end.");
  EXPECT_TRUE(host.RunError().contains("not available on this platform")) << host.RunError().toStdString();
}

} // namespace
