// Styles: item names, style files and style sheets, and re-applying a set to
// the report's text objects.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/streams.h"
#include "report/objects/styles.h"
#include "report/xml/xml_document.h"
#include "report/xml/xml_item.h"
#include "run_report_support.h"
#include "support/test_support.h"
#include "view_support.h"

#include <gtest/gtest.h>

using qlx::test::ScratchDir;
using qlx::test::TRunReport;

namespace {

// Named like the text object base, so that Apply takes it for one.
class TFakeTextBase : public TqlxView {
  QLX_CLASS_INFO(TFakeTextBase)
public:
  using TqlxView::TqlxView;
};

// A text object whose Style applies the item of that name from styles.
class TStyledText : public TFakeTextBase {
  QLX_CLASS_INFO(TStyledText)
public:
  using TFakeTextBase::TFakeTextBase;
  // Part of the published Style property, along with the setter below.
  const QString &Style() const { return style_; }
  // Stores the name even when no item has it, and changes the look only when one is found. Every
  // call counts in writes, also one that repeats the value.
  void SetStyle(const QString &value) {
    style_ = value;
    ++writes;
    if (TqlxStyleItem *item = styles ? styles->Find(value) : nullptr) {
      SetColor(item->Color());
      SetFrame(item->Frame());
    }
  }
  // Not owned. Without a set, SetStyle only stores the name.
  TqlxStyles *styles = nullptr;
  int writes = 0;

private:
  QString style_;
};

const TClassInfo &TFakeTextBase::StaticClassInfo() {
  // Published under a name other than the C++ one, and marked abstract because only its descendant
  // is created here.
  static const TClassInfo info = TClassBuilder<TFakeTextBase, TqlxView>("TqlxCustomMemoView").Abstract();
  return info;
}

// Publishing Style in the class info lets Apply reach SetStyle without knowing this C++ class.
const TClassInfo &TStyledText::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TStyledText, TFakeTextBase>("TStyledText").Property("Style", &TStyledText::Style, &TStyledText::SetStyle);
  return info;
}

// The set keeps the item; the returned pointer is for further settings only.
TqlxStyleItem *AddStyle(TqlxStyles &set, const QString &name, TColor color) {
  TqlxStyleItem *item = set.Add();
  item->SetName(name);
  item->SetColor(color);
  return item;
}

TEST(Styles, NamesAreUniqueWithinTheSet) {
  TqlxStyles set;
  AddStyle(set, "Style1", clRed);
  TqlxStyleItem *third = AddStyle(set, "Style3", clBlue);
  TqlxStyleItem *fresh = set.Add();
  // Style1 and Style3 are taken, so the lowest free number is 2.
  fresh->CreateUniqueName();
  EXPECT_EQ(fresh->Name(), "Style2");
  // Names are looked up without regard to case, and the duplicate check below follows the same
  // rule.
  EXPECT_EQ(set.Find("style1"), set.Items(0));
  EXPECT_EQ(set.Find("missing"), nullptr);
  try {
    third->SetName("STYLE1");
    FAIL() << "a name of another item is refused";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Duplicate name");
  }
  // The refused name must not have been stored.
  EXPECT_EQ(third->Name(), "Style3");
  third->SetName("style3");
  EXPECT_EQ(third->Name(), "style3") << "an item may take its own name";
  TStringList names;
  set.GetList(names);
  // The list follows the order in which items were added, not the alphabet.
  EXPECT_EQ(names.CommaText(), "Style1,style3,Style2");
}

TEST(Styles, StyleFileRoundTrip) {
  TqlxStyles set;
  set.SetName("Corporate");
  TqlxStyleItem *title = AddStyle(set, "Title", clNavy);
  title->Font()->SetSize(16);
  title->Font()->SetStyle(TFontStyles{fsBold});
  title->Frame()->SetTyp(TqlxFrameTypes{ftBottom});
  // The frame's width goes to its lines as well: the copy's top line is expected at 2 though it is
  // never set by itself.
  title->Frame()->SetWidth(2);
  title->Frame()->BottomLine()->SetColor(clRed);
  // Body stays at the defaults, to show what the file leaves out.
  AddStyle(set, "Body", clTransparent);
  TMemoryStream stream;
  set.SaveToStream(stream);

  stream.SetPosition(0);
  TqlxXMLDocument document;
  document.LoadFromStream(stream);
  ASSERT_EQ(document.Root()->Name(), "style");
  EXPECT_EQ(document.Root()->Prop("Name"), "Corporate");
  ASSERT_EQ(document.Root()->Count(), 2);
  EXPECT_EQ(document.Root()->Items(1)->Name(), "item");
  // Item properties at their defaults are left out; a font writes its values.
  const AnsiString body = document.Root()->Items(1)->Text();
  // Searching backwards from position 0 can match only there, so this asks whether the text starts
  // with the name followed directly by the font.
  EXPECT_EQ(body.rfind("Name=\"Body\" Font.", 0), 0u) << body;
  // The leading space matters: without it the font's own "Font.Color=" would match.
  EXPECT_EQ(body.find(" Color="), AnsiString::npos) << body;
  EXPECT_EQ(body.find("Frame."), AnsiString::npos) << body;

  TqlxStyles copy;
  // Loading replaces the content, so this item must be gone and the count be 2, not 3.
  AddStyle(copy, "Old", clRed);
  stream.SetPosition(0);
  copy.LoadFromStream(stream);
  EXPECT_EQ(copy.Name(), "Corporate");
  ASSERT_EQ(copy.Count(), 2);
  const TqlxStyleItem &read = *copy.Items(0);
  EXPECT_EQ(read.Name(), "Title");
  EXPECT_EQ(read.Color(), clNavy);
  EXPECT_EQ(read.Font()->Name(), "Arial");
  EXPECT_EQ(read.Font()->Size(), 16);
  EXPECT_EQ(read.Font()->Style(), TFontStyles{fsBold});
  EXPECT_EQ(read.Frame()->Typ(), TqlxFrameTypes{ftBottom});
  EXPECT_EQ(read.Frame()->Width(), 2);
  EXPECT_EQ(read.Frame()->TopLine()->Width(), 2);
  EXPECT_EQ(read.Frame()->BottomLine()->Color(), clRed);
  EXPECT_EQ(copy.Items(1)->Color(), clTransparent);
  // Body's size was never set, so the copy must show the default of 10, not Title's 16.
  EXPECT_EQ(copy.Items(1)->Font()->Size(), 10);
}

TEST(Styles, StyleSheetRoundTripAndForeignRoots) {
  TqlxStyleSheet sheet;
  TqlxStyles *light = sheet.Add();
  light->SetName("Light");
  AddStyle(*light, "Header", clWhite);
  TqlxStyles *dark = sheet.Add();
  dark->SetName("Dark");
  AddStyle(*dark, "Header", clBlack);
  AddStyle(*dark, "Data", clGray);
  TMemoryStream sheetStream;
  sheet.SaveToStream(sheetStream);

  TqlxStyleSheet copy;
  sheetStream.SetPosition(0);
  copy.LoadFromStream(sheetStream);
  ASSERT_EQ(copy.Count(), 2);
  TStringList names;
  copy.GetList(names);
  EXPECT_EQ(names.CommaText(), "Light,Dark");
  ASSERT_NE(copy.Find("dark"), nullptr);
  EXPECT_EQ(copy.Find("dark")->Count(), 2);
  EXPECT_EQ(copy.Find("dark")->Find("data")->Color(), clGray);
  // The sheet was made without a report, and the sets it creates while loading have none either.
  EXPECT_EQ(copy.Find("dark")->Report(), nullptr);
  copy.Delete(0);
  EXPECT_EQ(copy.Items(0)->Name(), "Dark");
  // After the deletion Dark is item 0, so index 1 is out of range and raises.
  EXPECT_THROW(copy.Items(1), EListError);

  // A sheet read as a style set, and a set read as a sheet, give nothing.
  TqlxStyles set;
  AddStyle(set, "Kept?", clRed);
  sheetStream.SetPosition(0);
  set.LoadFromStream(sheetStream);
  // A foreign root raises no error, but the item that was there before is cleared all the same.
  EXPECT_EQ(set.Count(), 0);
  TMemoryStream setStream;
  light->SaveToStream(setStream);
  setStream.SetPosition(0);
  copy.LoadFromStream(setStream);
  EXPECT_EQ(copy.Count(), 0);
}

TEST(Styles, Files) {
  ScratchDir dir;
  TqlxStyles set;
  set.SetName("OnDisk");
  AddStyle(set, "A", clLime);
  const QString file = dir.File("styles.qs3");
  set.SaveToFile(file);
  TqlxStyles copy;
  copy.LoadFromFile(file);
  EXPECT_EQ(copy.Name(), "OnDisk");
  EXPECT_EQ(copy.Find("a")->Color(), clLime);
  // The failure must come before anything is cleared, unlike a readable file with a foreign root,
  // which empties the set.
  EXPECT_THROW(copy.LoadFromFile(dir.File("missing.qs3")), Exception);
  EXPECT_EQ(copy.Count(), 1) << "a missing file leaves the set";
}

TEST(Styles, ApplyReappliesKnownStylesAndClearsOthers) {
  TRunReport report;
  TqlxStyles styles(&report);
  AddStyle(styles, "Total", clYellow)->Frame()->SetTyp(TqlxFrameTypes{ftTop});
  auto *known = new TStyledText(&report);
  known->styles = &styles;
  auto *unknown = new TStyledText(&report);
  unknown->styles = &styles;
  auto *plain = new qlx::test::TTestView(&report);
  // Finds the item "Total" despite the case, and turns the object yellow.
  known->SetStyle("total");
  // The colour is set first, so that the later checks show the unknown style never touched it.
  unknown->SetColor(clRed);
  unknown->SetStyle("Gone");
  // Changing an item does not reach the objects that use it; known stays yellow until Apply.
  styles.Items(0)->SetColor(clAqua);

  styles.Apply();
  // The object keeps its own spelling of the name; it is not replaced by the item's "Total".
  EXPECT_EQ(known->Style(), "total");
  EXPECT_EQ(known->Color(), clAqua) << "the item is applied again";
  // A name the set does not have is emptied, while the colour stays.
  EXPECT_EQ(unknown->Style(), "");
  EXPECT_EQ(unknown->Color(), clRed) << "keeps its look";
  // Not a text object, so Apply passes it by.
  EXPECT_EQ(plain->Color(), clTransparent);

  // An item without a name is no style of the objects that have none.
  TqlxStyleItem *nameless = AddStyle(styles, "Nameless", clLime);
  nameless->SetName("");
  // An empty name must find nothing, or Apply would colour every object without a style lime.
  EXPECT_EQ(styles.Find(""), nullptr);
  auto *unstyled = new TStyledText(&report);
  unstyled->styles = &styles;
  unstyled->SetColor(clRed);
  styles.Apply();
  EXPECT_EQ(unstyled->Style(), "");
  EXPECT_EQ(unstyled->Color(), clRed) << "takes no nameless item's look";
  EXPECT_EQ(unknown->Color(), clRed);

  // A set without report styles nothing.
  TqlxStyles loose;
  // Resets the count left by the earlier calls, so that any write made by the loose set shows.
  known->writes = 0;
  loose.Apply();
  EXPECT_EQ(known->writes, 0);
}

} // namespace
