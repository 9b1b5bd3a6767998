// The designer's contents tree of a script (groups, function categories, class
// members, enumeration types, variables and constants) and the member list of a
// class with its ancestors.
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/streams.h"
#include "script/contents_tree.h"
#include "script/host_class.h"
#include "script/xml_document.h"
#include "script_test_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The only class here with metadata of its own. It supplies the published properties and the event
// that the member lists must show next to the members registered by hand.
class TContentsShape : public TPersistent {
  QLX_CLASS_INFO(TContentsShape)
public:
  QString Caption() const { return caption_; }
  void SetCaption(const QString &value) { caption_ = value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  // An event property holds a text, so its getter and setter work with strings and not with a
  // callable.
  QString OnPaint() const { return onPaint_; }
  void SetOnPaint(const QString &value) { onPaint_ = value; }

private:
  QString caption_;
  bool visible_ = true;
  QString onPaint_;
};

// It declares no class information, so it answers with the shape's.
class TContentsCircle : public TContentsShape {};
class TContentsOther : public TObject {};
// Never registered with the script. Its member list must come out empty although its ancestors are
// registered.
class TContentsUnknown : public TContentsCircle {};

const TClassInfo &TContentsShape::StaticClassInfo() {
  // Built on the first call and kept, so each caller gets the same object. Visible is declared
  // before Caption on purpose for the tests: the expected lists have Caption first, which shows
  // sorting by name.
  static const TClassInfo info =
      TClassBuilder<TContentsShape, TPersistent>("TContentsShape")
          .Property("Visible", &TContentsShape::Visible, &TContentsShape::SetVisible)
          .Property("Caption", &TContentsShape::Caption, &TContentsShape::SetCaption)
          .Event("OnPaint", "TNotifyEvent", &TContentsShape::OnPaint, &TContentsShape::SetOnPaint);
  return info;
}

namespace {

using Texts = std::vector<std::string>;

// The "text" of every child of element.
Texts ChildTexts(const TvnXMLItem &element) {
  Texts texts;
  for (int i = 0; i < element.Count(); ++i)
    texts.push_back(element.Items(i)->Prop("text"));
  return texts;
}

Texts ChildNames(const TvnXMLItem &element) {
  Texts names;
  for (int i = 0; i < element.Count(); ++i)
    names.push_back(element.Items(i)->Name());
  return names;
}

// The lookup ignores case, since a group named CONSTANTS is found as Constants. A missing child is
// recorded as a failure, and the first child is returned in its place so that the index is never
// -1.
const TvnXMLItem &Child(const TvnXMLItem &element, const char *name) {
  const int index = element.Find(name);
  EXPECT_GE(index, 0) << "no child " << name;
  return *element.Items(index < 0 ? 0 : index);
}

// Published properties come first, by name, then the registered members in the order they were
// added. A constructor is listed as a function, index parameters get the names p0 and p1, and a
// component appears as an event. OnPaint is both published and registered but is listed once.
const Texts kShapeMembers = {
    "property Caption: String",
    "property Visible: Boolean",
    "function Create(AOwner: TComponent): Constructor",
    "procedure Draw(Scale: Extended = 1)",
    "property Area: Extended",
    "property Partner: TContentsShape",
    "index property Points(p0: Integer; p1: Integer): Extended",
    "index property Items(p0: Integer): String",
    "event OnPaint",
    "event Button1",
};
// The circle's metadata is the shape's, so its entry lists the published properties too.
const Texts kCircleMembers = {"property Caption: String", "property Visible: Boolean", "property Radius: Integer",
                              "function Grow(By: Integer): Integer"};

class ContentsTreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    qlx::test::AddCoreVocabulary(script_);
    // The callbacks return a plain 0, because the tree is made from declarations and no test here
    // calls them.
    const TvnMethodCallBack call = [](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &) {
      return Variant(0);
    };
    const TvnPropertyGetter get = [](TObject *, const TvnHostClass *, const AnsiString &) { return Variant(0); };

    // Pos is added before Copy and has no description, so the tests can see the sorting by name
    // and the function's name used as the description.
    script_.AddMethod("function Pos(substr, s: String): Integer", call, "ctString");
    script_.AddMethod("function IntToStr(i: Integer): String", call, "ctConv", "Integer as text");
    script_.AddMethod("function Copy(s: String; Index, Count: Integer): String", call, "ctString");

    // The second argument is the ancestor's name, which the tree prints in brackets after the word
    // class.
    TvnClassVariable *shape = script_.AddClass(HostClass<TContentsShape>(), "TPersistent");
    shape->AddConstructor("constructor Create(AOwner: TComponent)", call);
    shape->AddMethod("procedure Draw(Scale: Extended = 1)", call);
    shape->AddProperty("Area", "Extended", get);
    shape->AddProperty("Partner", "TContentsShape", get);
    shape->AddIndexProperty("Points", "Integer, Integer", "Extended", call, true);
    shape->AddDefaultProperty("Items", "Integer", "String", call);
    shape->AddEvent("OnPaint", [](TObject *, const AnsiString &, TvnProcVariable *) { return nullptr; });
    // The component's name is the text shown in the member list, so it is set before the component
    // is added.
    button_.SetName("Button1");
    shape->AddComponent(button_);
    TvnClassVariable *circle = script_.AddClass(HostClass<TContentsCircle>(), "TContentsShape");
    circle->AddProperty("Radius", "Integer", get);
    circle->AddMethod("function Grow(By: Integer): Integer", call);
    script_.AddClass(HostClass<TContentsOther>(), "TObject")->AddMethod("procedure Ping", call);

    // The values are given out of alphabetical order, so the sorted lists in the tests differ from
    // the declaration.
    script_.AddEnum("TAlign", "alNone, alLeft, alClient");
    script_.AddEnumSet("TFontStyles", "fsItalic, fsBold");
    // A plain type name and, further down, a procedure are added only to prove that they do not
    // turn up under Types or Variables.
    script_.AddType("TMyInt", fvtInt);
    script_.AddVariable("Counter", "Integer", Variant(5));
    script_.AddVariable("Title", "String", Variant(QString("x")));
    script_.AddObject("Shape1", &shapeObject_);
    script_.AddConst("Answer", "Integer", Variant(42));
    qlx::test::DeclareProcedure(script_, "DoWork", "", {});
  }

  TvnScript script_{nullptr};
  TComponent button_{nullptr};
  TContentsShape shapeObject_;
};

TEST_F(ContentsTreeTest, FillsTheFiveGroupsInNameOrder) {
  TvnXMLItem root;
  GenerateXMLContents(script_, root);

  EXPECT_EQ(ChildNames(root), (Texts{"Functions", "Classes", "Types", "Variables", "Constants"}));

  // Categories in the order their first function comes by name; each keeps its name as text.
  const TvnXMLItem &functions = Child(root, "Functions");
  // Copy is the first function by name and belongs to ctString, IntToStr comes next with ctConv,
  // so ctString leads although it sorts after ctConv.
  EXPECT_EQ(ChildNames(functions), (Texts{"ctString", "ctConv"}));
  EXPECT_EQ(ChildTexts(functions), (Texts{"ctString", "ctConv"}));
  const TvnXMLItem &strings = Child(functions, "ctString");
  EXPECT_EQ(ChildNames(strings), (Texts{"item", "item"}));
  EXPECT_EQ(ChildTexts(strings), (Texts{"function Copy(s: String; Index, Count: Integer): String",
                                        "function Pos(substr, s: String): Integer"}));
  // Pos was registered without a description, so its name takes that place.
  EXPECT_EQ(strings.Items(1)->Prop("description"), "Pos");
  EXPECT_EQ(Child(functions, "ctConv").Items(0)->Prop("description"), "Integer as text");

  const TvnXMLItem &classes = Child(root, "Classes");
  EXPECT_EQ(ChildTexts(classes),
            (Texts{"TContentsCircle = class(TContentsShape)", "TContentsOther = class(TObject)",
                   "TContentsShape = class(TPersistent)"}));
  EXPECT_EQ(ChildTexts(*classes.Items(0)), kCircleMembers);
  EXPECT_EQ(ChildTexts(*classes.Items(1)), (Texts{"procedure Ping"}));
  EXPECT_EQ(ChildTexts(*classes.Items(2)), kShapeMembers);

  // Values in name order; the type entries themselves and plain type names add nothing.
  EXPECT_EQ(ChildNames(Child(root, "Types")), (Texts{"item", "item"}));
  // The types follow the order of their value names: alClient comes before fsBold, so TAlign is
  // first.
  EXPECT_EQ(ChildTexts(Child(root, "Types")), (Texts{"TAlign: (alClient,alLeft,alNone)", "TFontStyles: (fsBold,fsItalic)"}));

  // Procedures, helpers and type names are no variables.
  EXPECT_EQ(ChildTexts(Child(root, "Variables")), (Texts{"Counter: Integer", "Shape1: TContentsShape", "Title: String"}));
  // Sorting ignores case, or nil would come after True. A nil is written as 0, and Null as an
  // empty text after the equals sign.
  EXPECT_EQ(ChildTexts(Child(root, "Constants")), (Texts{"Answer: Integer = 42", "False: Boolean = False",
                                                        "nil: Variant = 0", "Null: Variant = ", "True: Boolean = True"}));
}

TEST_F(ContentsTreeTest, FunctionsOnlyEntersJustTheFunctions) {
  TvnXMLItem root;
  // With the last argument true, the other four groups are still created but stay empty.
  GenerateXMLContents(script_, root, true);

  EXPECT_EQ(ChildNames(root), (Texts{"Functions", "Classes", "Types", "Variables", "Constants"}));
  EXPECT_EQ(ChildNames(Child(root, "Functions")), (Texts{"ctString", "ctConv"}));
  for (const char *group : {"Classes", "Types", "Variables", "Constants"})
    EXPECT_EQ(Child(root, group).Count(), 0) << group;
}

TEST_F(ContentsTreeTest, ExistingGroupsAndCategoriesAreReused) {
  TvnXMLItem root;
  // The tree is filled in part beforehand: a group in other letter case, a category with an entry,
  // and a finished type entry. FindItem adds a child that is missing, so Functions and Types exist
  // after these lines.
  TvnXMLItem *constants = root.Add();
  constants->SetName("CONSTANTS");
  constants->Add()->SetName("keep");
  TvnXMLItem *ctString = root.FindItem("Functions")->FindItem("ctString");
  ctString->Add()->SetProp("text", "function Older: String");
  // A finished entry of Types that happens to be named like an enumeration type.
  TvnXMLItem *oldType = root.FindItem("Types")->Add();
  // Finished entries are named item, and the new enumeration type is called Item. A lookup that
  // ignores case could take the old entry for that type's group, so both must appear separately in
  // the result.
  oldType->SetName("item");
  oldType->SetProp("text", "TOld: (x)");
  script_.AddEnum("Item", "itFirst, itSecond");

  GenerateXMLContents(script_, root);

  // The three groups made beforehand keep their places and spelling, and only Classes and
  // Variables are added at the end.
  EXPECT_EQ(ChildNames(root), (Texts{"CONSTANTS", "Functions", "Types", "Classes", "Variables"}));
  // The kept entry plus the five constants: Answer, False, nil, Null and True.
  EXPECT_EQ(Child(root, "Constants").Count(), 6);
  EXPECT_EQ(Child(root, "Constants").Items(0)->Name(), "keep");
  EXPECT_EQ(ChildNames(Child(root, "Functions")), (Texts{"ctString", "ctConv"}));
  // New functions go after the older entry and are sorted only among themselves.
  EXPECT_EQ(ChildTexts(Child(Child(root, "Functions"), "ctString")),
            (Texts{"function Older: String", "function Copy(s: String; Index, Count: Integer): String",
                   "function Pos(substr, s: String): Integer"}));
  EXPECT_EQ(ChildTexts(Child(root, "Types")), (Texts{"TOld: (x)", "TAlign: (alClient,alLeft,alNone)",
                                                    "TFontStyles: (fsBold,fsItalic)", "Item: (itFirst,itSecond)"}));
}

// Texts with quotes, markup characters and line breaks stay as they are, in
// memory and through a saved and reloaded document.
TEST_F(ContentsTreeTest, TextsSurviveSavingTheTree) {
  // Holds quotes, an ampersand, angle brackets, text that looks like a character reference, and a
  // CR LF. Text written without escaping would come back changed or break the document.
  const std::string awkward = "say \"hi\" & <bye> &#65;\r\nnext";
  script_.AddConst("Quote", "String", Variant(QString::fromStdString(awkward)));
  TvnXMLDocument document;
  document.Root()->SetName("contents");
  GenerateXMLContents(script_, *document.Root());
  const Texts expected = ChildTexts(Child(*document.Root(), "Constants"));
  // Five constants and Quote make six. By name Quote stands between Null and True, which is index
  // 4.
  ASSERT_EQ(expected.size(), 6u);
  ASSERT_EQ(expected[4], "Quote: String = " + awkward);

  TMemoryStream stream;
  document.SaveToStream(stream);
  // Saving leaves the position at the end of the stream, so it is set back to the start for the
  // reader.
  stream.SetPosition(0);
  TvnXMLDocument reloaded;
  reloaded.LoadFromStream(stream);
  EXPECT_EQ(ChildTexts(Child(*reloaded.Root(), "Constants")), expected);

  // The round trip above is already checked at this point; only the opinion of an independent
  // parser is skipped when the tool is missing.
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  qlx::test::ScratchDir dir;
  const QString file = dir.File("contents.xml");
  document.SaveToFile(file);
  // With --noout the tool only parses, and its exit code is not zero when the file is not
  // well-formed XML.
  const auto result = qlx::test::RunTool("xmllint", {"--noout", file});
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(ContentsTreeTest, MembersOfAClassAndItsAncestors) {
  struct Case {
    const char *what;
    const TvnHostClass &classRef;
    Texts expected;
  };
  // The class's own members come first, then its ancestor's. The two published properties
  // therefore appear twice, since the circle shares the shape's metadata.
  Texts circleAndShape = kCircleMembers;
  circleAndShape.insert(circleAndShape.end(), kShapeMembers.begin(), kShapeMembers.end());
  const Case cases[] = {
      {"descendant", HostClass<TContentsCircle>(), circleAndShape},
      {"base", HostClass<TContentsShape>(), kShapeMembers},
      {"unrelated", HostClass<TContentsOther>(), {"procedure Ping"}},
      {"not registered", HostClass<TContentsUnknown>(), {}},
  };
  for (const Case &c : cases) {
    TvnXMLItem item;
    // An entry that is already there must survive. It has no text, which is why the expected list
    // starts with an empty string.
    item.Add()->SetName("earlier");
    GenerateMembers(script_, c.classRef, item);
    Texts expected{""};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(ChildTexts(item), expected) << c.what;
    // Starts at 1 to pass over the earlier entry, which keeps its own name.
    for (int i = 1; i < item.Count(); ++i)
      EXPECT_EQ(item.Items(i)->Name(), "item") << c.what;
  }
}

} // namespace
