// The standard property editors: value texts and the values typed text gives,
// value lists, sets and their elements, and component references.
#include "editor_test_classes.h"

#include "designer/inspector/editor_dialogs.h"
#include "designer/inspector/editor_registries.h"
#include "designer/inspector/kind_editors.h"
#include "designer/inspector/property_list.h"
#include "designer/inspector/type_editors.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/date_time.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// The editor the property list gives a property of object.
TqlxPropertyEditor &EditorOf(TqlxPropertyList &list, TObject &object, const QString &name) {
  // This gives the list a new component, so use an editor returned earlier for the same list
  // before calling again. Callers must also keep the list alive as long as the editor.
  list.SetComponent(&object);
  TqlxPropertyItem *row = list.FindItem(name);
  // A missing row throws with its name, so the test ends with a clear message instead of a null
  // dereference.
  if (!row)
    throw std::runtime_error(("no row " + name).toStdString());
  return *row->Editor;
}

// The stored value as text; ordinals as their number.
QString Stored(const TObject &object, const QString &name) {
  const TPropInfo *prop = object.ClassInfo()->FindProperty(name);
  // Reading through the metadata bypasses the editor under test. Characters, enumerations and
  // colours come out as numbers too: the letter A reads as "65" and mdBusy as "1".
  return prop->IsOrdinal() ? QString::number(prop->GetOrdValue(&object)) : prop->GetValue(&object).ToString();
}

TEST(StandardEditors, TextToValueAndBack) {
  // A "$" marks hexadecimal: $1F is 16 + 15 = 31. Shortcuts add a modifier to a key code: Ctrl+A
  // is 16384 + 65, Shift+F5 is 8192 + 116 and Alt+BkSp is 32768 + 8. Names are found in any letter
  // case and shown in their own spelling, as "clwindow" comes back as "clWindow". A character is
  // shown as itself when printable and else as "#" with its code, so "#65" turns into "A" while
  // "#9" stays.
  const struct {
    const char *property;
    const char *typed;
    const char *stored; // as the metadata reads it back
    // Null leaves the shown text unchecked. The Ratio rows use it, so just their stored value is
    // compared.
    const char *shown;
  } cases[] = {
      {"Count", "42", "42", "42"},
      {"Count", "$1F", "31", "31"},
      {"Count", "-7", "-7", "-7"},
      {"Ratio", "1,5", "1.5", nullptr},
      {"Ratio", "1.5", "1.5", nullptr},
      {"Letter", "A", "65", "A"},
      {"Letter", "#9", "9", "#9"},
      {"Letter", "#65", "65", "A"},
      {"Letter", "", "0", "#0"},
      {"Caption", "Zdravo", "Zdravo", "Zdravo"},
      {"Mood", "MDBUSY", "1", "mdBusy"},
      {"Color", "clRed", "255", "clRed"},
      {"Color", "$00123456", "1193046", "$00123456"},
      {"Color", "clwindow", "-16777211", "clWindow"},
      {"ModalResult", "mrcancel", "2", "mrCancel"},
      {"ModalResult", "", "0", "mrNone"},
      {"ModalResult", "42", "42", "42"},
      {"ShortCut", "Ctrl+A", "16449", "Ctrl+A"},
      {"ShortCut", "shift+f5", "8308", "Shift+F5"},
      {"ShortCut", "Alt+BkSp", "32776", "Alt+BkSp"},
      {"ShortCut", "(none)", "0", "(None)"},
      {"ShortCut", "", "0", "(None)"},
      {"Cursor", "crHandPoint", "-21", "crHandPoint"},
      {"Cursor", "5", "5", "5"},
      {"When", "", "0", ""},
      {"Day", "", "0", ""},
      {"Hour", "", "0", ""},
  };
  for (const auto &c : cases) {
    // A fresh object per case keeps one case's value from passing for the result of the next.
    TEditable object;
    object.color = 1; // so that a stored 0 shows the write
    TqlxPropertyList list(nullptr);
    TqlxPropertyEditor &editor = EditorOf(list, object, c.property);
    editor.SetValueText(c.typed);
    EXPECT_EQ(Stored(object, c.property), QString(c.stored)) << c.property << " " << c.typed;
    if (c.shown) {
      EXPECT_EQ(editor.GetValueText(), QString(c.shown)) << c.property << " " << c.typed;
    }
  }
}

TEST(StandardEditors, InvalidTextRaisesAndChangesNothing) {
  // Two kinds of message occur. Text that fails to convert to a number, date or time is quoted in
  // the message, while a bad character, enumeration name or shortcut gives the general one. An
  // unknown colour name ends as a failed integer conversion, since colours may also be typed as
  // numbers.
  const struct {
    const char *property;
    const char *typed;
    const char *message;
  } cases[] = {
      {"Count", "12a", "'12a' is not a valid integer value"},
      {"Ratio", "x", "'x' is not a valid floating point value"},
      {"Letter", "AB", "Invalid property value"},
      {"Letter", "#70000", "Invalid property value"}, // beyond the character type
      {"Letter", "#-1", "Invalid property value"},
      {"Mood", "mdAsleep", "Invalid property value"},
      {"Color", "clNoSuch", "'clNoSuch' is not a valid integer value"},
      {"ShortCut", "Ctrl+", "Invalid property value"},
      {"When", "someday", "'someday' is not a valid date and time"},
      {"Day", "someday", "'someday' is not a valid date"},
      {"Hour", "25:99", "'25:99' is not a valid time"},
  };
  for (const auto &c : cases) {
    TEditable object;
    TqlxPropertyList list(nullptr);
    TqlxPropertyEditor &editor = EditorOf(list, object, c.property);
    // Taken before the write, so that a value stored ahead of the error would show up in the
    // comparison at the end of the loop.
    const QString before = Stored(object, c.property);
    try {
      editor.SetValueText(c.typed);
      // Unlike FAIL, this does not leave the function, so the remaining cases still run.
      ADD_FAILURE() << c.property << " accepted " << c.typed;
    } catch (const Exception &e) {
      EXPECT_EQ(e.Message(), QString(c.message)) << c.property;
    }
    EXPECT_EQ(Stored(object, c.property), before) << c.property;
  }
}

TEST(StandardEditors, FontsCharsetsByIdentifier) {
  TFont font;
  TqlxPropertyList list(nullptr);
  TqlxPropertyEditor &charset = EditorOf(list, font, "Charset");
  EXPECT_EQ(charset.GetEditorFlags(), 11u);
  // An identifier is found in any letter case and shown in upper case. The number 3 has no
  // identifier in the list, so it is stored and shown as a number.
  for (const auto &[typed, stored, shown] : {std::tuple{"russian_charset", "204", "RUSSIAN_CHARSET"},
                                             std::tuple{"3", "3", "3"}, std::tuple{"OEM_CHARSET", "255", "OEM_CHARSET"}}) {
    charset.SetValueText(typed);
    EXPECT_EQ(Stored(font, "Charset"), stored);
    EXPECT_EQ(charset.GetValueText(), shown);
  }
  charset.FillValueList();
  EXPECT_EQ(charset.Values.size(), 18);
  EXPECT_EQ(charset.Values.front(), "ANSI_CHARSET");
  EXPECT_EQ(charset.Values.back(), "TURKISH_CHARSET");
  TqlxPropertyEditor &name = EditorOf(list, font, "Name");
  EXPECT_EQ(name.GetEditorFlags(), 11u);
}

TEST(StandardEditors, DatesShowInTheLocaleForm) {
  TEditable object;
  // A date-time counts days, with the time of day as the fraction, so a date and a time can be
  // added. 14:30 is 14.5 / 24, about 0.604.
  object.when = EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0);
  object.day = EncodeDate(2024, 3, 5);
  object.hour = EncodeTime(14, 30, 0, 0);
  TqlxPropertyList list(nullptr);
  // The expected text comes from the same conversion functions and not from a literal, so the test
  // does not depend on the locale of the machine.
  EXPECT_EQ(EditorOf(list, object, "When").GetValueText(), DateTimeToStr(object.when));
  EXPECT_EQ(EditorOf(list, object, "Day").GetValueText(), DateToStr(object.day));
  TqlxPropertyEditor &hour = EditorOf(list, object, "Hour");
  EXPECT_EQ(hour.GetValueText(), TimeToStr(object.hour));
  // Text in the locale form must also be readable again: 8:15 is 8.25 / 24 = 0.34375 of a day.
  hour.SetValueText(TimeToStr(EncodeTime(8, 15, 0, 0)));
  EXPECT_DOUBLE_EQ(object.hour, EncodeTime(8, 15, 0, 0));
}

TEST(StandardEditors, FlagsAndValueLists) {
  TEditable object;
  TqlxPropertyList list(nullptr);
  list.SetComponent(&object);
  // The flags are compared as whole numbers, so a changed bit shows up in any position. In this
  // table the properties with a value list have odd flags, while 8 and 56 go with an empty list. A
  // null first entry marks such a list.
  const struct {
    const char *property;
    TqlxEditorFlags flags;
    int count;
    const char *first;
    const char *last;
  } cases[] = {
      {"Count", 8, 0, nullptr, nullptr},
      {"Mood", 11, 3, "mdBusy", "mdGone"}, // sorted
      {"Sides", 56, 0, nullptr, nullptr},
      {"Color", 73, 52, "clBlack", "clWindowText"}, // the table's order
      {"ModalResult", 9, 11, "mrNone", "mrYesToAll"},
      {"ShortCut", 9, 109, "(None)", "Shift+Alt+BkSp"},
      {"Cursor", 11, 21, "crAppStart", "crVSplit"},
  };
  for (const auto &c : cases) {
    TqlxPropertyEditor &editor = *list.FindItem(c.property)->Editor;
    EXPECT_EQ(editor.GetEditorFlags(), c.flags) << c.property;
    // Values has to be filled before it is read; the count, the first and the last entry below all
    // come from this call.
    editor.FillValueList();
    EXPECT_EQ(editor.Values.size(), c.count) << c.property;
    // Guards front and back, which must not be called on an empty list.
    if (c.first) {
      EXPECT_EQ(editor.Values.front(), c.first) << c.property;
      EXPECT_EQ(editor.Values.back(), c.last) << c.property;
    }
  }
  TqlxPropertyEditor &shortCut = *list.FindItem("ShortCut")->Editor;
  // A sample of the 109 entries: keys with one or two modifiers, a bare function key and the
  // editing keys.
  for (const char *entry : {"Ctrl+Z", "Ctrl+Alt+A", "F12", "Shift+Ctrl+F1", "Shift+Ins", "Ctrl+Del"})
    EXPECT_TRUE(shortCut.Values.contains(entry)) << entry;

  // Edit steps through the list; after the last comes the first.
  TqlxPropertyEditor &mood = *list.FindItem("Mood")->Editor;
  // Starts at the last entry in sorted order, so the first step has to wrap. The steps follow the
  // names and not the ordinals: mdBusy has ordinal 1 and still comes first.
  object.mood = mdGone;
  EXPECT_TRUE(mood.Edit());
  EXPECT_EQ(object.mood, mdBusy);
  EXPECT_TRUE(mood.Edit()); // sorted: mdBusy, mdCalm, mdGone
  EXPECT_EQ(object.mood, mdCalm);
  // Count has no value list to step through, so Edit reports that nothing was changed.
  EXPECT_FALSE(list.FindItem("Count")->Editor->Edit());
}

TEST(StandardEditors, SetElementsChangeOnlyTheirElementOnEveryObject) {
  TEditable first, second;
  // In the masks below sdA counts 1, sdB 2 and sdC 4, so the first object starts at 5 and the
  // second at 4.
  first.sides = TSet<TSide>{sdA, sdC};
  second.sides = TSet<TSide>{sdC};
  std::unique_ptr<TqlxPropertyList> merged = MergePropertyLists({&first, &second}, nullptr);
  TqlxPropertyItem &sides = *merged->FindItem("Sides");
  EXPECT_EQ(sides.Editor->GetValueText(), "[sdA,sdC]");
  ASSERT_NE(sides.SubProperties, nullptr);
  QStringList shown;
  for (int i = 0; i < sides.SubProperties->Count(); ++i)
    shown << sides.SubProperties->GetItem(i).Editor->GetValueText();
  // One row per element in the order sdA, sdB, sdC, read from the first object. The second object,
  // which lacks sdA, does not influence the texts.
  EXPECT_EQ(shown, QStringList({"True", "False", "True"}));

  sides.SubProperties->FindItem("sdB")->Editor->SetValueText("true");
  // Adding sdB gives 5 + 2 = 7 here and 4 + 2 = 6 in the second object. Writing the first object's
  // whole set to both would have given 7 twice.
  EXPECT_EQ(first.sides.Mask(), 7u);
  EXPECT_EQ(second.sides.Mask(), 6u) << "the second object keeps its own elements";
  // The second object never had sdA, so removing it there leaves 6, while the first goes from 7 to
  // 6.
  sides.SubProperties->FindItem("sdA")->Editor->SetValueText("False");
  EXPECT_EQ(first.sides.Mask(), 6u);
  EXPECT_EQ(second.sides.Mask(), 6u);
  // Removing sdC takes 4 from both masks: 6 becomes 2, with just sdB left.
  sides.SubProperties->FindItem("sdC")->Editor->SetValueText("False");
  EXPECT_EQ(first.sides.Mask(), 2u);
  EXPECT_EQ(second.sides.Mask(), 2u);
  // Element rows take True and False in any letter case, as "true" above, but no other word for
  // them.
  EXPECT_THROW(sides.SubProperties->FindItem("sdA")->Editor->SetValueText("yes"), Exception);
}

TEST(StandardEditors, AnEmptyNameIsRefusedAndTheNameKept) {
  TqlxMemoView memo(nullptr);
  memo.SetName("Memo1");
  TqlxPropertyList list(nullptr);
  list.SetComponent(&memo);
  TqlxPropertyEditor &name = *list.FindItem("Name")->Editor;
  EXPECT_THROW(name.SetValueText(""), Exception);
  EXPECT_EQ(memo.Name(), "Memo1");
  // The same editor takes a valid name after the refusal, so the failed write has not left it
  // unusable.
  name.SetValueText("Total");
  EXPECT_EQ(memo.Name(), "Total");
}

TEST(StandardEditors, NameLeavesAMultipleSelection) {
  TqlxMemoView a(nullptr), b(nullptr);
  a.SetName("Memo1");
  TqlxPropertyList single(nullptr);
  single.SetComponent(&a);
  EXPECT_EQ(single.FindItem("Name")->Editor->GetValueText(), "Memo1");
  // Both memos have a Name property, yet the merged list offers no row for it: one text written to
  // both would give them the same name.
  EXPECT_EQ(MergePropertyLists({&a, &b}, nullptr)->FindItem("Name"), nullptr);
}

// A report with two pages: MasterData1 and Child1 on the first, Child2 on the second.
class ComponentReferences : public testing::Test {
protected:
  ComponentReferences() {
    // Each object is created with an owner: the pages with the report, the bands with their page
    // and the memo with its band. The fixture therefore deletes nothing itself. The names matter
    // as well, because the editors refer to components by name.
    page1 = new TqlxReportPage(&report);
    page1->SetName("Page1");
    master = new TqlxMasterData(page1);
    master->SetName("MasterData1");
    memo = new TqlxMemoView(master);
    memo->SetName("Memo1");
    child1 = new TqlxChild(page1);
    child1->SetName("Child1");
    page2 = new TqlxReportPage(&report);
    page2->SetName("Page2");
    child2 = new TqlxChild(page2);
    child2->SetName("Child2");
  }
  TqlxReport report;
  TqlxReportPage *page1, *page2;
  TqlxMasterData *master;
  TqlxMemoView *memo;
  TqlxChild *child1, *child2;
};

TEST_F(ComponentReferences, CandidatesComeFromThePageAndNamesFromTheReport) {
  TqlxPropertyList list(nullptr);
  TqlxPropertyEditor &editor = EditorOf(list, *master, "Child");
  editor.FillValueList();
  // The list offers components of a fitting class on the band's own page. Memo1 is on that page
  // but of another class, and Child2 fits but is on the second page.
  EXPECT_EQ(editor.Values, QStringList({"Child1"}));
  editor.SetValueText("Child2"); // on another page of the same report
  EXPECT_EQ(master->Child(), child2);
  EXPECT_EQ(editor.GetValueText(), "Child2");
  // Empty text is a valid entry for a reference and clears it to null, unlike the empty component
  // name refused above.
  editor.SetValueText("");
  EXPECT_EQ(master->Child(), nullptr);
}

TEST_F(ComponentReferences, RefusesUnknownWrongClassAndSelfReferences) {
  TqlxPropertyList list(nullptr);
  TqlxPropertyEditor &editor = EditorOf(list, *child1, "Child");
  editor.FillValueList();
  EXPECT_FALSE(editor.Values.contains("Child1"));
  // One name for each reason to refuse: no such component, a component of the wrong class, and the
  // edited band itself, which would become its own child.
  for (const char *name : {"Nobody", "Memo1", "Child1"})
    EXPECT_THROW(editor.SetValueText(name), Exception) << name;
  EXPECT_EQ(child1->Child(), nullptr);
}

// A dialog stand-in that answers with a fixed choice.
class TChoosingDialogs : public IqlxEditorDialogs {
public:
  // The colour is overwritten even when the answer is false. The test can thus tell whether an
  // editor drops the result of a cancelled dialog or writes it regardless. The incoming colour is
  // recorded first, to show what the dialog was opened with.
  bool PickColor(TColor &color) override {
    shownColor = color;
    color = clTeal;
    return confirm;
  }
  // As with the colour, the font is changed whatever the answer, so an editor that passed an
  // object's own font would alter it even on cancel.
  bool PickFont(TFont &font) override {
    font.SetName("Courier New");
    font.SetSize(20);
    return confirm;
  }
  bool confirm = true;
  TColor shownColor = 0;
};

TEST(StandardEditors, DialogsChangeEveryObjectOnlyWhenConfirmed) {
  TChoosingDialogs dialogs;
  // The dialogs are a local object known to the editors by pointer, so they have to be taken out
  // again before this function ends.
  SetEditorDialogs(&dialogs);
  TqlxMemoView a(nullptr), b(nullptr);
  a.SetColor(clRed);
  std::unique_ptr<TqlxPropertyList> merged = MergePropertyLists({&a, &b}, nullptr);
  TqlxPropertyEditor &color = *merged->FindItem("Color")->Editor;
  TqlxPropertyEditor &font = *merged->FindItem("Font")->Editor;

  dialogs.confirm = false;
  EXPECT_FALSE(color.Edit());
  EXPECT_FALSE(font.Edit());
  // The dialog opens with the colour of the first object selected.
  EXPECT_EQ(dialogs.shownColor, clRed);
  EXPECT_EQ(b.Font()->Size(), a.Font()->Size());
  EXPECT_NE(b.Font()->Name(), "Courier New");

  dialogs.confirm = true;
  EXPECT_TRUE(color.Edit());
  EXPECT_TRUE(font.Edit());
  SetEditorDialogs(nullptr);
  // After confirmation both objects hold the chosen values, although the dialog was shown for one
  // colour and one font.
  for (TqlxMemoView *memo : {&a, &b}) {
    EXPECT_EQ(memo->Color(), clTeal);
    EXPECT_EQ(memo->Font()->Name(), "Courier New");
    EXPECT_EQ(memo->Font()->Size(), 20);
  }
  EXPECT_FALSE(color.Edit()); // no dialogs installed
}

TEST(StandardEditors, ColourSamples) {
  TqlxMemoView memo(nullptr);
  memo.SetColor(clLime);
  TqlxPropertyList list(nullptr);
  TqlxPropertyEditor &editor = EditorOf(list, memo, "Color");
  editor.FillValueList();
  TColor color = 0;
  // Index -1 asks for the colour of the current value and 0 upwards for the list entries. The
  // colour list starts with clBlack, so index 1 is clMaroon.
  ASSERT_TRUE(editor.SampleColor(-1, color));
  EXPECT_EQ(color, clLime);
  ASSERT_TRUE(editor.SampleColor(1, color));
  EXPECT_EQ(color, clMaroon);
  editor.ItemHeight = 16;
  // In a row 16 high the list sample is a 12 by 12 square, 2 in from the left, top and bottom. The
  // sample beside the value is 11 by 11 and starts at the left edge, 1 below the top. The list
  // text starts at 20, which is 6 to the right of the list sample.
  EXPECT_EQ(TqlxPropertyEditor::ListSampleRect(Rect(0, 0, 100, 16)), Rect(2, 2, 14, 14));
  EXPECT_EQ(TqlxPropertyEditor::ValueSampleRect(Rect(0, 0, 100, 16)), Rect(0, 1, 11, 12));
  EXPECT_EQ(editor.ListTextLeft(Rect(0, 0, 100, 16)), 20);
}

} // namespace
