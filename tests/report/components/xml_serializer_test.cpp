// The template serializer: golden documents with and without an ancestor,
// attribute reading, error lines, references, text encodings, PropData and
// objects made from text.
#include "model_test_classes.h"

#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/global_model_lock.h"
#include "report/components/xml_serializer.h"
#include "report/streams/stream_hex.h"
#include "report/xml/xml_document.h"
#include "report/xml/xml_escape.h"
#include "report/xml/xml_exception.h"
#include "report/xml/xml_reader.h"
#include "support/xml_load_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <random>
#include <thread>
#include <tuple>

using namespace qlx::test;

namespace {

// Besides opening each document, this header decides how string values are decoded: without a
// standalone attribute they are taken as system code page text, as
// StringValuesFollowTheDocumentHeader checks.
const std::string kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

// With writeAll the text also holds values that are empty or equal to their defaults. The
// attribute table test needs that, since it compares whole objects through their saved text.
std::string SaveText(TqlxComponent &object, bool writeAll = false) {
  TMemoryStream stream;
  object.SaveToStream(stream, true, writeAll);
  return stream.Bytes();
}

// The object need not be empty: elements whose names match objects it already has update those
// objects, which the tests with inherited objects depend on.
void LoadText(TqlxComponent &object, const std::string &text) {
  TMemoryStream stream(text);
  object.LoadFromStream(stream);
}

// Copying the lines into a QStringList lets one comparison check their number, order and text
// together.
QStringList Lines(const TStrings &list) {
  QStringList lines;
  for (int i = 0; i < list.Count(); ++i)
    lines << list.Get(i);
  return lines;
}

QStringList WideLines(const TqlxWideStrings &list) {
  QStringList lines;
  for (int i = 0; i < list.Count(); ++i)
    lines << list.Get(i);
  return lines;
}

// A view whose construction fails.
class TRefusedView : public TTestShapeView {
  QLX_CLASS_INFO(TRefusedView)
public:
  // The exception leaves after the base constructor has finished, so the language destroys the
  // base part again and the caller gets no object.
  explicit TRefusedView(TComponent *owner) : TTestShapeView(owner) { throw EInvalidOperation("refused"); }
};

// Each test gets its own report with the decimal point in force. The separator member is declared
// before the report, so it is set before the report is built and restored only after the report is
// gone.
class SerializerTest : public testing::Test {
protected:
  void SetUp() override { RegisterTestClasses(); }

  template <typename T> T *Make(TqlxComponent *parent, const QString &name) { return MakeObject<T>(parent, name); }

  // Page1 > Band1 > (Memo1, Shape1 linking to Memo1).
  void BuildSmallTemplate(TTestReport &target) {
    // The memo is made before the shape because the link needs its pointer. Tests call this for a
    // parent and a descendant alike, so the names and values must come out the same each time.
    auto *page = Make<TTestPage>(&target, "Page1");
    page->SetBounds(0, 0, 794.5, 1123);
    auto *band = Make<TTestBand>(page, "Band1");
    band->SetBounds(0, 20, 718, 18.9);
    auto *memo = Make<TTestMemoView>(band, "Memo1");
    memo->SetBounds(10, 0, 100, 18);
    memo->Lines().SetTextStr(QString::fromUtf8("Hello\r\nW\u00f6rld & <you>"));
    auto *shape = Make<TTestShapeView>(band, "Shape1");
    shape->SetLink(memo);
    shape->SetCaption(QString::fromUtf8("Gr\u00f6\u00dfe"));
    shape->SetShape(skEllipse);
    // Members count as bits by their ordinal: ftLeft is bit 0 and ftTop bit 2, so the set is
    // written as 1 + 4 = 5.
    shape->Frame()->SetTyp({ftLeft, ftTop});
  }

  TDecimalSeparatorScope decimalPoint{'.'};
  TTestReport report;
};

} // namespace

const TClassInfo &TRefusedView::StaticClassInfo() {
  // The static is built on the first call and keeps one address, so registering and unregistering
  // refer to the same class information.
  static const TClassInfo info = TClassBuilder<TRefusedView, TTestShapeView>("TqlxRefusedView");
  return info;
}

namespace {

TEST_F(SerializerTest, GoldenTemplateWithoutAncestor) {
  BuildSmallTemplate(report);
  // The two texts differ in encoding: the memo's Text is UTF-8, while Caption is in the system
  // code page, one byte per letter. The literal is split before the final e of the caption because
  // a hexadecimal escape would otherwise take that e as another digit. PropData is there even with
  // an empty variable list, and the colour 536870911 is the 0x1FFFFFFF the shape starts with.
  const std::string expected =
      kHeader +
      "<TTestReport PropData=\"095661726961626C65730100\">\r\n"
      "  <TqlxTestPage Name=\"Page1\" Width=\"794.5\" Height=\"1123\">\r\n"
      "    <TqlxTestBand Name=\"Band1\" Left=\"0\" Top=\"20\" Width=\"718\" Height=\"18.9\">\r\n"
      "      <TqlxTestMemoView Name=\"Memo1\" Left=\"10\" Top=\"0\" Width=\"100\" Height=\"18\" "
      "Text=\"Hello&#13;&#10;W\xC3\xB6rld &#38; &#60;you&#62;\"/>\r\n"
      "      <TqlxTestShapeView Name=\"Shape1\" Left=\"0\" Top=\"0\" Width=\"0\" Height=\"0\" Shape=\"skEllipse\" "
      "Color=\"536870911\" Ratio=\"0\" Caption=\"Gr\xF6\xDF"
      "e\" Value=\"\" Link=\"Memo1\" Frame.Typ=\"5\" Frame.Width=\"1\" Frame.LeftLine.Width=\"1\"/>\r\n"
      "    </TqlxTestBand>\r\n"
      "  </TqlxTestPage>\r\n"
      "</TTestReport>\r\n";
  EXPECT_EQ(SaveText(report), expected);

  TTestReport copy;
  // Loading the literal, not the text saved above, checks reading independently of writing. Saving
  // the copy must then give the same bytes.
  LoadText(copy, expected);
  EXPECT_TRUE(Lines(copy.Errors()).isEmpty()) << Lines(copy.Errors()).join("\n").toStdString();
  EXPECT_EQ(SaveText(copy), expected);
  auto *shape = static_cast<TTestShapeView *>(copy.FindObject("Shape1"));
  ASSERT_NE(shape, nullptr);
  // The link has to point to the copy's own memo, not to the one in the report the text came from.
  EXPECT_EQ(shape->Link(), copy.FindObject("Memo1"));
  EXPECT_EQ(shape->Caption(), QString::fromUtf8("Gr\u00f6\u00dfe"));
  EXPECT_EQ(static_cast<TTestMemoView *>(copy.FindObject("Memo1"))->Lines().Get(1),
            QString::fromUtf8("W\u00f6rld & <you>"));
}

TEST_F(SerializerTest, FloatsFollowTheDecimalSeparatorAndReadEitherOne) {
  // Overrides the fixture's decimal point until the test ends. Writing follows the comma; reading
  // takes either sign.
  TDecimalSeparatorScope comma(',');
  auto *band = Make<TTestBand>(&report, "Band1");
  band->SetBounds(439.65337, 0, 0, 0);
  TqlxXMLSerializer serializer;
  EXPECT_EQ(serializer.PropsToXML(band), " Left=\"439,65337\" Top=\"0\" Width=\"0\" Height=\"0\"");

  struct Case {
    const char *text;
    double left;
    int errors;
  } cases[] = {{"1,5", 1.5, 0},
               {"1.5", 1.5, 0},
               {" 2 5,25", 25.25, 0},
               {"-0,125", -0.125, 0},
               {"0.1", 0.1, 0},
               {"1e3", 1000, 0},
               {"12.", 12, 0},
               {"1.2.3", 7, 1},
               {"1,2,3", 7, 1},
               {"-", 7, 1},
               {"", 7, 1},
               {"--1", 7, 1},
               {"abc", 7, 1},
               // Beyond what the direct reading takes: too many digits for an exact
               // integer in a double, or a power of ten beyond the exact ones.
               {"0.30000000000000004", 0.30000000000000004, 0},
               {"9007199254740993", 9007199254740993.0, 0},
               {"123456789.123456789", 123456789.123456789, 0},
               {"0.000000000000000000000001", 1e-24, 0},
               {"12345678901234567890123", 12345678901234567890123.0, 0},
               {"-.5", -0.5, 0}};
  // Left is set to 7 first, so a refused text is recognised by the 7 that remains. In the accepted
  // texts blanks are dropped, so " 2 5,25" gives 25.25, and a trailing separator is allowed, so
  // "12." gives 12. Two separators or no digits at all are refused.
  for (const Case &c : cases) {
    TqlxXMLSerializer reader;
    band->SetLeft(7);
    reader.XMLToProps(AnsiString("Left=\"") + c.text + "\"", band);
    reader.XMLToProps(AnsiString("l=\"") + c.text + "\"", band); // the short key reads the same way
    EXPECT_EQ(band->Left(), c.left) << c.text;
    // A bad text is read twice, by the long and the short key, yet one line is expected: an equal
    // message is listed once.
    EXPECT_EQ(reader.Errors().Count(), c.errors) << c.text;
  }
}

TEST_F(SerializerTest, WritingAgainstAnAncestorKeepsOnlyDifferences) {
  TTestReport parent;
  BuildSmallTemplate(parent);
  BuildSmallTemplate(report);
  // The flag is what makes an object come out as an inherited element. Band2, made later without
  // it, is written under its class name with all its bounds.
  for (TqlxComponent *object : report.AllObjects())
    object->SetAncestorFlag(true);
  // Lets GetAncestor find the objects of parent by name, so that each inherited object has values
  // to be compared with.
  report.SetParentCopy(&parent);
  auto *shape = static_cast<TTestShapeView *>(report.FindObject("Shape1"));
  // Caption and Link show why the ancestor matters: an empty text or null link is normally left
  // out, but here that would bring the parent's value back on reading, so they are written as an
  // empty value and as nil. The shift of Left by 0.0000005 counts as no change.
  shape->SetLeft(shape->Left() + 0.0000005); // within the float tolerance
  shape->SetCaption("");                     // cleared relative to the ancestor
  shape->SetLink(nullptr);                   // cleared relative to the ancestor
  shape->SetCurve(4);
  auto *own = Make<TTestBand>(report.FindObject("Page1"), "Band2");
  own->SetBounds(0, 60, 718, 10);

  // Memo1 equals its ancestor, yet its element stays, with only the name. The root has no PropData
  // here, unlike a report written without an ancestor.
  const std::string expected = kHeader +
                               "<TTestReport>\r\n"
                               "  <inherited Name=\"Page1\">\r\n"
                               "    <inherited Name=\"Band1\">\r\n"
                               "      <inherited Name=\"Memo1\"/>\r\n"
                               "      <inherited Name=\"Shape1\" Curve=\"4\" Caption=\"\" Link=\"nil\"/>\r\n"
                               "    </inherited>\r\n"
                               "    <TqlxTestBand Name=\"Band2\" Left=\"0\" Top=\"60\" Width=\"718\" Height=\"10\"/>\r\n"
                               "  </inherited>\r\n"
                               "</TTestReport>\r\n";
  EXPECT_EQ(SaveText(report), expected);

  // Read back over the inherited objects: the clearing survives.
  TTestReport descendant;
  // The inherited elements only update objects that exist, so the descendant needs the parent's
  // objects before the text is loaded; an inherited element that finds no object is skipped.
  BuildSmallTemplate(descendant);
  for (TqlxComponent *object : descendant.AllObjects())
    object->SetAncestorFlag(true);
  LoadText(descendant, expected);
  auto *read = static_cast<TTestShapeView *>(descendant.FindObject("Shape1"));
  EXPECT_EQ(read->Caption(), "");
  EXPECT_EQ(read->Link(), nullptr);
  EXPECT_EQ(read->Curve(), 4);
  ASSERT_NE(descendant.FindObject("Band2"), nullptr);
  EXPECT_EQ(descendant.FindObject("Band2")->Top(), 60);
  EXPECT_TRUE(Lines(descendant.Errors()).isEmpty());
}

TEST_F(SerializerTest, WithoutAnAncestorEveryFloatButNoEmptyTextIsWritten) {
  auto *shape = Make<TTestShapeView>(&report, "Shape1");
  TqlxXMLSerializer serializer;
  // PropsToXML is given no ancestor here, so a zero Left still appears while the empty Caption and
  // the unset event do not.
  const AnsiString text = serializer.PropsToXML(shape);
  EXPECT_NE(text.find(" Left=\"0\""), AnsiString::npos);
  EXPECT_EQ(text.find("Caption"), AnsiString::npos);
  EXPECT_EQ(text.find("Tag"), AnsiString::npos);
  EXPECT_EQ(text.find("Hidden"), AnsiString::npos);  // not stored
  EXPECT_EQ(text.find("Kind"), AnsiString::npos);    // read-only
  EXPECT_EQ(text.find("Counter"), AnsiString::npos); // 64-bit integers are not template values
  EXPECT_EQ(text.find("OnBeforePrint"), AnsiString::npos);
}

TEST_F(SerializerTest, EventNamesAreKeptApartAndReadBack) {
  auto *shape = Make<TTestShapeView>(&report, "Shape1");
  shape->SetOnAfterPrint("");
  EXPECT_EQ(shape->OnAfterPrint(), "");
  // The events are set in a different order from the one they are read in below, and OnAfterData
  // is set and cleared again, so a mix-up between names or a wrong removal would show in the list.
  shape->SetOnPreviewClick("Click");
  shape->SetOnBeforePrint("Before");
  shape->SetOnAfterData("Data");
  shape->SetOnAfterData("");
  const QStringList names = {shape->OnAfterData(), shape->OnAfterPrint(), shape->OnBeforePrint(),
                             shape->OnPreviewClick(), shape->OnPreviewDblClick()};
  EXPECT_EQ(names, QStringList({"", "", "Before", "Click", ""}));

  TqlxXMLSerializer serializer;
  const AnsiString text = serializer.PropsToXML(shape);
  EXPECT_NE(text.find(" OnBeforePrint=\"Before\""), AnsiString::npos) << text;
  TTestReport copy;
  auto *read = Make<TTestShapeView>(&copy, "Shape1");
  // ReadPersistentStr reads the attributes into an object of another report. OnPreviewClick was
  // Click on the source and stays empty on the copy, so that name does not travel with the text,
  // while OnBeforePrint does.
  serializer.ReadPersistentStr(&copy, read, text);
  EXPECT_EQ(read->OnBeforePrint(), "Before");
  EXPECT_EQ(read->OnPreviewClick(), "");
}

TEST_F(SerializerTest, WriteAllWritesEqualAndEmptyValues) {
  auto *shape = Make<TTestShapeView>(&report, "Shape1");
  auto *ancestor = Make<TTestShapeView>(&report, "Shape2");
  TqlxXMLSerializer serializer;
  serializer.SetWriteAll(true);
  // The ancestor has the same values as the shape, which would normally leave nothing to write.
  // WriteAll overrides both that comparison and the omission of empty values. Symbol comes out as
  // 65, the ordinal of its initial 'A'.
  const AnsiString text = serializer.PropsToXML(shape, {}, ancestor);
  for (const char *attribute : {" Curve=\"0\"", " Caption=\"\"", " Left=\"0\"", " Shape=\"skRectangle\"",
                                " Symbol=\"65\"", " OnBeforePrint=\"\"", " Visible=\"True\""})
    EXPECT_NE(text.find(attribute), AnsiString::npos) << attribute << " in " << text;

  // Assign copies with WriteAll: clearing a text reaches the copy.
  ancestor->SetCaption("old");
  // If Assign left out empty values, the copy would keep "old".
  ancestor->Assign(shape);
  EXPECT_EQ(ancestor->Caption(), "");
}

TEST_F(SerializerTest, AttributePaths) {
  auto *shape = Make<TTestShapeView>(&report, "Shape1");
  TqlxXMLSerializer serializer;
  // Paths that lead nowhere, such as an unknown object, an unknown property of Frame or a part of
  // a plain string, are passed over without an error line.
  serializer.XMLToProps("Font.Name=\"Tahoma\" Frame.LeftLine.Width=\"3\" Nosuch.Name=\"x\" Caption.Size=\"4\" "
                        "Frame.Nosuch=\"1\" Link.Name=\"Evil\"",
                        shape);
  EXPECT_EQ(shape->Font()->Name(), "Tahoma");
  // Setting a part of the font also ends the use of the parent's font; otherwise the name just
  // read would not belong to the object itself.
  EXPECT_FALSE(shape->ParentFont());
  EXPECT_EQ(shape->Frame()->LeftLine()->Width(), 3);
  EXPECT_EQ(serializer.Errors().Count(), 0);
}

// One serializer reads the same names, in changing orders, on objects of
// different classes: each name means what it means on each object's class.
TEST_F(SerializerTest, NamesReadOnObjectsOfSeveralClassesInAnyOrder) {
  auto *shape1 = Make<TTestShapeView>(&report, "Shape1");
  auto *memo = Make<TTestMemoView>(&report, "Memo1");
  auto *shape2 = Make<TTestShapeView>(&report, "Shape2");
  auto *shape3 = Make<TTestShapeView>(&report, "Shape3");
  TqlxXMLSerializer serializer;
  // Shape1 and Shape3 read the same sequence of names, Shape2 reads it in another order, and the
  // memo comes in between with names it does not have, such as Curve. Anything the serializer
  // remembers about a name from one object must not be applied to an object of another class.
  serializer.XMLToProps("Curve=\"1\" Font.Name=\"Tahoma\" Frame.LeftLine.Width=\"3\" Caption=\"a\" Text=\"t\"", shape1);
  serializer.XMLToProps("Font.Name=\"Arial\" Frame.LeftLine.Width=\"3\" Text=\"line\" Curve=\"5\" Left=\"7\"", memo);
  serializer.XMLToProps("Text=\"t\" Caption=\"b\" Frame.LeftLine.Width=\"4\" Curve=\"2\" Font.Name=\"Courier New\"",
                        shape2);
  serializer.XMLToProps("Curve=\"1\" Font.Name=\"Tahoma\" Frame.LeftLine.Width=\"3\" Caption=\"a\" Left=\"9\"", shape3);
  EXPECT_EQ(serializer.Errors().Count(), 0);
  // The first entry fixes the element type for the other two, which is why its numbers are written
  // as 3.0 and 0.0: an int there would make those fields integers.
  for (auto [shape, curve, font, width, caption, left] : {std::tuple{shape1, 1, "Tahoma", 3.0, "a", 0.0},
                                                          {shape2, 2, "Courier New", 4.0, "b", 0.0},
                                                          {shape3, 1, "Tahoma", 3.0, "a", 9.0}}) {
    EXPECT_EQ(shape->Curve(), curve) << shape->Name().toStdString();
    EXPECT_EQ(shape->Font()->Name(), font) << shape->Name().toStdString();
    EXPECT_EQ(shape->Frame()->LeftLine()->Width(), width) << shape->Name().toStdString();
    EXPECT_EQ(shape->Caption(), caption) << shape->Name().toStdString();
    EXPECT_EQ(shape->Left(), left) << shape->Name().toStdString();
  }
  EXPECT_EQ(memo->Font()->Name(), "Arial");
  EXPECT_EQ(memo->Lines().Count(), 1);
  EXPECT_EQ(memo->Lines().Get(0), "line");
  EXPECT_EQ(memo->Left(), 7);
}

// Plain decimal floats are read directly; whatever their digits and separator,
// the value is the correctly rounded one of the general conversion.
TEST_F(SerializerTest, PlainFloatsReadExactly) {
  auto *band = Make<TTestBand>(&report, "Band1");
  // A fixed seed makes each run use the same texts, so a failure can be repeated.
  std::mt19937_64 random(3);
  for (int i = 0; i < 3000; ++i) {
    // The number is below 10 to the 19th, so it has at most 19 digits, of which a random leading
    // part is kept. The longer ones exceed what a double holds exactly, so both short and long
    // texts are covered.
    std::string digits = std::to_string(random() % 10000000000000000000ull).substr(0, 1 + random() % 19);
    // The position may be 0 or the full length, which gives texts such as ".25" and "25." too.
    // With digits 1234 and position 1 the text is "1.234" or "1,234", and both mean 1.234.
    const size_t separator = random() % (digits.size() + 1);
    std::string text = random() % 4 == 0
                           ? digits
                           : digits.substr(0, separator) + (random() % 2 ? "." : ",") + digits.substr(separator);
    if (random() % 2)
      text = "-" + text;
    std::string expected = text;
    // The comparison value comes from strtod, which gets the point in place of the comma.
    std::replace(expected.begin(), expected.end(), ',', '.');
    TqlxXMLSerializer reader;
    reader.XMLToProps(AnsiString("Left=\"") + text + "\"", band);
    ASSERT_EQ(reader.Errors().Count(), 0) << text;
    // The values must be equal to the last bit, so no tolerance is used. The sign is checked apart
    // because -0 and 0 compare equal.
    ASSERT_EQ(band->Left(), std::strtod(expected.c_str(), nullptr)) << text;
    ASSERT_EQ(std::signbit(band->Left()), text[0] == '-') << text;
  }
}

TEST_F(SerializerTest, OrdinalValues) {
  // Where an error is expected for Shape or Curve, the expected number is what the loop sets
  // beforehand, skRoundRect or 5. Curve has to fit 32 bits: -2147483648 is the lowest value taken,
  // 2147483648 is refused, and 4294967296 must not wrap round to 0. A dollar sign starts a
  // hexadecimal number, so $1F is 31, and $80000005 becomes the negative Color with the same bits.
  // Frame.Typ 15 is 1 + 2 + 4 + 8, all sides.
  struct Case {
    const char *attribute;
    const char *property;
    Int64 expected;
    int errors;
  } cases[] = {
      {"Shape=\"skTriangle\"", "Shape", skTriangle, 0},
      {"Shape=\"SKELLIPSE\"", "Shape", skEllipse, 0},
      {"Shape=\"2\"", "Shape", skEllipse, 0},
      {"Shape=\"7\"", "Shape", skRoundRect, 1},  // ordinal outside the type: refused
      {"Shape=\"-1\"", "Shape", skRoundRect, 1},
      {"Shape=\"skHexagon\"", "Shape", skRoundRect, 1},
      {"Shape=\"skEllipse \"", "Shape", skRoundRect, 1},
      {"Shape=\"sk\xC3\xA9\"", "Shape", skRoundRect, 1},
      {"Visible=\"False\"", "Visible", 0, 0},
      {"Visible=\"tRUE\"", "Visible", 1, 0},
      {"Visible=\"0\"", "Visible", 0, 0},
      {"Curve=\"-12\"", "Curve", -12, 0},
      {"Curve=\"$1F\"", "Curve", 31, 0},
      {"Curve=\"1x\"", "Curve", 5, 1},
      {"Curve=\"4294967296\"", "Curve", 5, 1},
      {"Curve=\"-2147483648\"", "Curve", -2147483648LL, 0},
      {"Curve=\"2147483648\"", "Curve", 5, 1},
      {"Curve=\"999999999999999999\"", "Curve", 5, 1},
      {"Curve=\"9999999999999999999\"", "Curve", 5, 1},
      {"Curve=\"007\"", "Curve", 7, 0},
      {"Curve=\"+7\"", "Curve", 7, 0},
      {"Curve=\" 7\"", "Curve", 7, 0},
      {"Curve=\"-\"", "Curve", 5, 1},
      {"Color=\"$80000005\"", "Color", std::int32_t(0x80000005u), 0},
      {"Symbol=\"66\"", "Symbol", 'B', 0},
      {"Restrictions=\"6\"", "Restrictions", 6, 0},
      {"Restrictions=\"64\"", "Restrictions", 0, 1},
      {"Frame.Typ=\"15\"", "Frame.Typ", 15, 0},
  };
  // Each value read twice by one serializer, as objects repeat values, and once
  // by a serializer that reads every case in turn.
  TqlxXMLSerializer everyCase;
  for (const Case &c : cases) {
    TqlxXMLSerializer serializer;
    // The same serializer stands in the list twice, so its second read meets a value it has
    // already converted. The shape is new each time, so a value left over from the first read
    // cannot hide a failure.
    for (TqlxXMLSerializer *reader : {&serializer, &serializer, &everyCase}) {
      auto *shape = Make<TTestShapeView>(&report, {});
      shape->SetShape(skRoundRect);
      shape->SetCurve(5);
      reader->XMLToProps(c.attribute, shape);
      TPersistent *holder = shape;
      QString name = c.property;
      // FindProperty looks up a single name, not a path, so "Frame.Typ" is turned into the frame
      // object and the name "Typ".
      if (name.startsWith("Frame.")) {
        holder = shape->Frame();
        name = name.mid(6);
      }
      EXPECT_EQ(holder->ClassInfo()->FindProperty(name)->GetOrdValue(holder), c.expected) << c.attribute;
      delete shape;
    }
    // Only this serializer is counted, since everyCase gathers the lines of all cases. Two failing
    // reads still give one line.
    EXPECT_EQ(serializer.Errors().Count(), c.errors) << c.attribute;
  }
}

TEST_F(SerializerTest, ReadingAHandWrittenTemplate) {
  // The report is declared after its owner, so it is destroyed first and has left the owner by the
  // time that deletes its remaining components. The owner must not delete an object that lives on
  // the stack.
  TComponent host(nullptr);
  auto *hosted = new TTestShapeView(&host);
  hosted->SetName("HostShape");
  TTestReport hostedReport(&host);
  // A refers to an element that comes later, B to an object outside the report, and C to a name
  // that exists nowhere; only the last stays null, and without an error line. An unknown class is
  // skipped together with its child elements. So is an inherited element that finds no object,
  // whatever the case of the tag, whereas inheritex is taken for a class name.
  LoadText(hostedReport,
           kHeader + "<TTestReport Name=\"Renamed\" Version=\"2.0\">"
                     "<TqlxTestPage Name=\"Page1\" Width=\"100\">"
                     "<TqlxNoSuchView Name=\"X\"><TqlxTestMemoView Name=\"Hidden1\"/></TqlxNoSuchView>"
                     "<TqlxTestShapeView Name=\"A\" Link=\"B\" Left=\"1\"/>"
                     "<TqlxTestShapeView Name=\"B\" Link=\"HostShape\" Top=\"2\"/>"
                     "<TqlxTestShapeView Name=\"C\" Link=\"Missing\"/>"
                     "<TqlxNoSuchView Name=\"Y\"/>"
                     "<inherited Name=\"Ghost\"><TqlxTestMemoView Name=\"Hidden2\"/></inherited>"
                     "<INHERITED Name=\"Ghost\"><TqlxTestMemoView Name=\"Hidden3\"/></INHERITED>"
                     "<inheritex Name=\"Z\"/>"
                     "<TqlxTestShapeView Name=\"D\" Shape=\"9\" Caption=\"ok\"/>"
                     "</TqlxTestPage></TTestReport>");
  // The root element's Name is not applied to the report, though its other attributes are.
  EXPECT_EQ(hostedReport.Name(), "");
  EXPECT_EQ(hostedReport.Version(), "2.0");
  TqlxComponent *page = hostedReport.FindObject("Page1");
  ASSERT_NE(page, nullptr);
  QStringList names;
  for (TqlxComponent *object : page->Objects())
    names << object->Name();
  EXPECT_EQ(names, (QStringList{"A", "B", "C", "D"}));
  auto *a = static_cast<TTestShapeView *>(hostedReport.FindObject("A"));
  auto *b = static_cast<TTestShapeView *>(hostedReport.FindObject("B"));
  EXPECT_EQ(a->Link(), b);
  EXPECT_EQ(b->Link(), hosted);
  EXPECT_EQ(static_cast<TTestShapeView *>(hostedReport.FindObject("C"))->Link(), nullptr);
  auto *d = static_cast<TTestShapeView *>(hostedReport.FindObject("D"));
  EXPECT_EQ(d->Shape(), skRectangle);
  EXPECT_EQ(d->Caption(), "ok");
  // The lines are sorted, not in document order: inheritex stands after the first TqlxNoSuchView
  // in the text but before it here. The two elements of that class share one line.
  EXPECT_EQ(Lines(hostedReport.Errors()),
            (QStringList{"Cannot find class inheritex", "Cannot find class TqlxNoSuchView",
                         "Invalid value 9 for property Shape: TTestShapeKind has the ordinals 0 to 3"}));
  EXPECT_EQ(hostedReport.FindObject("Hidden1"), nullptr);
  EXPECT_EQ(hostedReport.FindObject("Hidden2"), nullptr);
  EXPECT_EQ(hostedReport.FindObject("Hidden3"), nullptr);
}

// Values in single quotes are not this format's: they are read as the format
// reads them, and the error list says where, rather than the load passing as
// clean with wrong values.
TEST_F(SerializerTest, AttributesInSingleQuotesAreNamedAmongTheErrors) {
  TTestReport report(nullptr);
  LoadText(report, kHeader + "<TTestReport><TqlxTestPage Name=\"Page1\">"
                             "<TqlxTestShapeView Name=\"A\" Caption='x' Left=\"3\"/>"
                             "</TqlxTestPage></TTestReport>");
  // The line quotes the text from the first misread attribute to the end of the tag, so the
  // correctly quoted Left is part of it.
  EXPECT_EQ(Lines(report.Errors()),
            QStringList{"Attributes not written as name=\"value\" are misread: Caption='x' Left=\"3\""});
}

// A registered class that makes no report object is refused like an unknown one,
// however often and wherever among report objects it recurs.
TEST_F(SerializerTest, ElementsOfAClassOtherThanReportObjectsAreRefused) {
  RegisterClass(TComponent::StaticClassInfo());
  // The destructor removes the class even when an ASSERT leaves the test early; otherwise it would
  // stay registered for the tests that follow.
  struct TUnregister {
    ~TUnregister() { UnRegisterClass(TComponent::StaticClassInfo()); }
  } unregister;
  TTestReport report(nullptr);
  // The refused elements stand both next to each other and after an accepted one, so the refusal
  // has to hold beyond the first time and after the class has changed in between.
  LoadText(report, kHeader + "<TTestReport><TqlxTestPage Name=\"Page1\">"
                             "<TComponent Name=\"P\"/><TComponent Name=\"Q\"/>"
                             "<TqlxTestShapeView Name=\"A\"/><TComponent Name=\"R\"/>"
                             "<TqlxTestShapeView Name=\"B\"/></TqlxTestPage></TTestReport>");
  TqlxComponent *page = report.FindObject("Page1");
  ASSERT_NE(page, nullptr);
  QStringList names;
  for (TqlxComponent *object : page->Objects())
    names << object->Name();
  EXPECT_EQ(names, (QStringList{"A", "B"}));
  // FindComponent would also find a plain component owned by the report, which the list of report
  // objects does not show.
  for (const char *name : {"P", "Q", "R"})
    EXPECT_EQ(report.FindComponent(name), nullptr) << name;
  EXPECT_EQ(Lines(report.Errors()), QStringList{"Cannot find class TComponent"});
}

TEST_F(SerializerTest, LoadedRunsAfterReferencesAreSetAndLoadingEnds) {
  struct Seen {
    bool loading = true;
    TqlxComponent *link = nullptr;
    int calls = 0;
  };
  // A local class cannot use the automatic variables of the function around it, so what Loaded
  // sees is kept in a static. It is cleared before use, and its loading field starts as true so
  // that it passes only when Loaded has really stored false.
  static Seen seen;
  class TLoadProbe : public TTestShapeView {
  public:
    using TTestShapeView::TTestShapeView;
    void Loaded() override {
      TTestShapeView::Loaded();
      seen = {IsLoading(), Link(), seen.calls + 1};
    }
  };
  seen = {};
  // The probe's class is not registered, so the reader could not create it. It is made beforehand
  // under the name in the element, and the reader finds and updates it.
  auto *probe = new TLoadProbe(&report);
  probe->SetName("Probe");
  auto *target = Make<TTestShapeView>(&report, "Target");
  TqlxXMLItem element;
  element.SetName("TTestReport");
  TqlxXMLItem *child = element.Add();
  child->SetName("TqlxTestShapeView");
  child->SetText("Name=\"Probe\" Link=\"Target\"");
  TqlxXMLSerializer serializer;
  // The element tree is handed over directly, so no stream is parsed. Loaded must run once, at a
  // point where Link already points to the target and the probe no longer counts as loading.
  serializer.ReadRoot(&report, &element);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_FALSE(seen.loading);
  EXPECT_EQ(seen.link, target);
  EXPECT_FALSE(report.IsLoading());
}

TEST_F(SerializerTest, AnElementWithoutNameNeverStandsForAnUnnamedObject) {
  auto *unnamed = new TTestShapeView(&report);
  unnamed->SetCurve(1);
  TqlxXMLItem element;
  element.SetName("TTestReport");
  // One element has an empty name and the other has none. A lookup by empty name would match the
  // existing shape and overwrite its Curve of 1, so both must add new objects after it.
  for (const char *text : {"Name=\"\" Curve=\"2\"", "Curve=\"3\""}) {
    TqlxXMLItem *child = element.Add();
    child->SetName("TqlxTestShapeView");
    child->SetText(text);
  }
  TqlxXMLSerializer serializer;
  serializer.ReadRoot(&report, &element);
  ASSERT_EQ(report.Objects().size(), 3u);
  EXPECT_EQ(unnamed->Curve(), 1);
  EXPECT_EQ(static_cast<TTestShapeView *>(report.Objects()[1])->Curve(), 2);
  EXPECT_EQ(static_cast<TTestShapeView *>(report.Objects()[2])->Curve(), 3);
}

TEST_F(SerializerTest, AnEscapedNameFindsItsObjectAndNamesNoOtherElement) {
  auto *named = Make<TTestShapeView>(&report, "Shape1");
  // The reference &#49; is the character 1, so the name has to be decoded before the lookup to
  // match Shape1. The caption with the same raw value shows that decoding does not depend on the
  // attribute.
  TMemoryStream stream(kHeader + "<TTestReport><TqlxTestShapeView Name=\"Shape&#49;\" Caption=\"Shape&#49;\"/>"
                                 "<TqlxTestShapeView Curve=\"2\"/>"
                                 "<TqlxTestShapeView Name=\"Shape&#49;\" Curve=\"3\"/></TTestReport>");
  TqlxXMLSerializer serializer(&stream);
  serializer.ReadRoot(&report);
  ASSERT_EQ(report.Objects().size(), 3u);
  ASSERT_EQ(report.Objects()[0], named);
  auto *unnamed = static_cast<TTestShapeView *>(report.Objects()[1]);
  auto *again = static_cast<TTestShapeView *>(report.Objects()[2]);
  EXPECT_EQ(named->Name(), "Shape1");
  EXPECT_EQ(named->Caption(), "Shape1");
  EXPECT_EQ(named->Curve(), 0);
  EXPECT_EQ(unnamed->Name(), "");
  EXPECT_EQ(unnamed->Curve(), 2);
  // The third element repeats the decoded name: another object.
  EXPECT_EQ(again->Name(), "TestShape1");
  EXPECT_EQ(again->Curve(), 3);
  // The serializer was used directly, not through a load of the report, so the line is looked for
  // in its own list.
  EXPECT_EQ(Lines(serializer.Errors()),
            QStringList{"Duplicate name Shape1: the later object of that name is renamed TestShape1"});
}

// A merged or hand-edited template may repeat names that its designer never
// would. A name read again from the same document makes a new object, named as
// the designer names new ones and reported; an object that was there before the
// read (an ancestor's) is still found by its name and updated.
TEST_F(SerializerTest, ANameReadAgainFromOneDocumentMakesANewObject) {
  auto *kept = Make<TTestShapeView>(&report, "Kept");
  // Names are compared without regard to case, so BAND1 repeats Band1. The first Kept element
  // updates the shape made above, and the second, coming from the same document, may not touch it
  // again.
  TMemoryStream stream(kHeader + "<TTestReport>"
                                 "<TqlxTestShapeView Name=\"Kept\" Curve=\"2\"/>"
                                 "<TqlxTestPage Name=\"Page1\"><TqlxTestBand Name=\"Band1\">"
                                 "<TqlxTestMemoView Name=\"Memo1\" Text=\"first\"/></TqlxTestBand></TqlxTestPage>"
                                 "<TqlxTestPage Name=\"Page2\"><TqlxTestBand Name=\"BAND1\" Top=\"5\">"
                                 "<TqlxTestMemoView Name=\"Memo1\" Text=\"second\"/></TqlxTestBand></TqlxTestPage>"
                                 "<TqlxTestShapeView Name=\"Kept\" Curve=\"3\"/></TTestReport>");
  TqlxXMLSerializer serializer(&stream);
  serializer.ReadRoot(&report);
  // A new name is built from the class name without Tqlx at the front and View at the end, plus a
  // free number: TqlxTestMemoView gives TestMemo1, TqlxTestBand gives TestBand1.
  EXPECT_EQ(Lines(serializer.Errors()),
            (QStringList{"Duplicate name BAND1: the later object of that name is renamed TestBand1",
                         "Duplicate name Kept: the later object of that name is renamed TestShape1",
                         "Duplicate name Memo1: the later object of that name is renamed TestMemo1"}));
  EXPECT_EQ(kept->Curve(), 2);
  auto *again = static_cast<TTestShapeView *>(report.FindObject("TestShape1"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Curve(), 3);
  struct Expected {
    const char *page, *band, *memo, *text;
    double top;
  } pages[] = {{"Page1", "Band1", "Memo1", "first", 0}, {"Page2", "TestBand1", "TestMemo1", "second", 5}};
  // The second memo must lie in the renamed band of Page2. Looking up its parent by name would put
  // it in the band of Page1 instead.
  for (const Expected &e : pages) {
    SCOPED_TRACE(e.page);
    TqlxComponent *page = report.FindObject(e.page);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Objects().size(), 1u);
    TqlxComponent *band = page->Objects()[0];
    EXPECT_EQ(band->Name(), e.band);
    EXPECT_EQ(band->Top(), e.top);
    ASSERT_EQ(band->Objects().size(), 1u);
    auto *memo = static_cast<TTestMemoView *>(band->Objects()[0]);
    EXPECT_EQ(memo->Name(), e.memo);
    EXPECT_EQ(WideLines(memo->Lines()), QStringList{e.text});
  }
}

// A name the object refuses leaves no nameless object behind (what refers to
// objects by name could not reach it): it is named as a new object, after
// every name of the document is known, and both lines say so.
TEST_F(SerializerTest, AnObjectThatRefusesItsNameIsNamedAsANewOne) {
  LoadText(report, kHeader + "<TTestReport><TqlxTestPage Name=\"Page1\">"
                             "<TqlxTestMemoView Name=\"Memo 1\" Text=\"a\"/>"
                             "<TqlxTestMemoView Name=\"Memo 1\" Text=\"b\"/>"
                             "<TqlxTestMemoView Name=\"TestMemo1\" Text=\"c\"/></TqlxTestPage></TTestReport>");
  TqlxComponent *page = report.FindObject("Page1");
  ASSERT_NE(page, nullptr);
  QStringList names, texts;
  for (TqlxComponent *object : page->Objects()) {
    names << object->Name();
    texts << WideLines(static_cast<TTestMemoView *>(object)->Lines());
  }
  // The blank makes "Memo 1" an invalid name. The third element takes TestMemo1 for itself, so the
  // first two get numbers 2 and 3 although they come earlier; numbering them at once would have
  // taken the third one's name.
  EXPECT_EQ(names, (QStringList{"TestMemo2", "TestMemo3", "TestMemo1"}));
  EXPECT_EQ(texts, (QStringList{"a", "b", "c"}));
  EXPECT_EQ(Lines(report.Errors()), (QStringList{"'Memo 1' is not a valid component name",
                                                 "The name Memo 1 is refused: the object is named TestMemo2",
                                                 "The name Memo 1 is refused: the object is named TestMemo3"}));
}

TEST_F(SerializerTest, MalformedXMLRaisesBeforeAnyObjectIsTouched) {
  auto *shape = Make<TTestShapeView>(&report, "Shape1");
  shape->SetCaption("kept");
  // The shape's tag is complete but neither it nor the root is closed. Reading it piece by piece
  // would already have set the caption to "lost" by the time the end of the text is reached.
  TMemoryStream stream(kHeader + "<TTestReport><TqlxTestShapeView Name=\"Shape1\" Caption=\"lost\">");
  TqlxXMLSerializer serializer(&stream);
  EXPECT_ANY_THROW(serializer.ReadRoot(&report));
  EXPECT_EQ(shape->Caption(), "kept");
}

// However late the fault, the load raises what a document load raises and the
// object keeps what it had: its own values, and no object of the template.
TEST_F(SerializerTest, AMalformedTemplateLoadsNothing) {
  const std::string objects = "<TTestReport Version=\"2.0\"><TqlxTestPage Name=\"Page1\">"
                              "<TqlxTestShapeView Name=\"Shape1\" Caption=\"new\"/>";
  std::string deep = objects;
  // The loop runs MaxDepth + 1 times on top of the two elements already open, so the nesting
  // exceeds the reader's limit.
  for (int i = 0; i <= TqlxXMLReader::MaxDepth; ++i)
    deep += "<TqlxTestPage>";
  // In turn: the text ends after a complete element, it ends inside a tag, a closing tag does not
  // match the open page, the root is closed under another name, and the nesting is too deep.
  const std::string cases[] = {
      kHeader + objects,
      kHeader + objects + "</TqlxTestPage><TqlxTestShapeView Name=\"Shape2\"",
      kHeader + objects + "</TqlxTestShapeView></TTestReport>",
      kHeader + objects + "</TqlxTestPage></TTestReport2>",
      kHeader + deep,
  };
  for (const std::string &text : cases) {
    SCOPED_TRACE(text.substr(0, 200));
    // The expected message comes from loading the same text as a document, so both ways of reading
    // must report a fault alike. An empty message would mean the text is not malformed and the
    // case tests nothing.
    const QString expected = qlx::test::DocumentLoadError(text);
    ASSERT_FALSE(expected.isEmpty());
    TTestReport target;
    // The template carries version 2.0, so a root attribute applied before the fault would be
    // noticed.
    target.SetVersion("1.0");
    try {
      LoadText(target, text);
      ADD_FAILURE() << "no exception";
    } catch (const TqlxInvalidXMLException &error) {
      EXPECT_EQ(error.Message(), expected);
    }
    EXPECT_EQ(target.Version(), "1.0");
    EXPECT_TRUE(target.Objects().empty());
    EXPECT_EQ(target.FindComponent("Shape1"), nullptr);
    // The loading state has to end even when the load is left by an exception.
    EXPECT_FALSE(target.IsLoading());
  }
}

// ld="0" marks an element a partial load may leave on disk; a template read
// takes the whole element and not the mark.
TEST_F(SerializerTest, ADeferMarkIsDroppedAndItsElementReadWhole) {
  // The mark appears in both letter cases, once on an element with children and once on one
  // without. Width follows it in the same tag and must still be read.
  LoadText(report, kHeader + "<TTestReport><TqlxTestPage Name=\"Page1\" ld=\"0\" Width=\"100\">"
                             "<TqlxTestShapeView Name=\"A\" LD=\"0\"/><TqlxTestShapeView Name=\"B\"/>"
                             "</TqlxTestPage></TTestReport>");
  auto *page = report.FindObject("Page1");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Width(), 100);
  ASSERT_EQ(page->Objects().size(), 2u);
  EXPECT_EQ(page->Objects()[1]->Name(), "B");
  EXPECT_EQ(report.Errors().Count(), 0);
}

TEST_F(SerializerTest, AnObjectThatCannotBeMadeIsSkippedWithItsElements) {
  RegisterClass(TRefusedView::StaticClassInfo());
  struct TUnregister {
    ~TUnregister() { UnRegisterClass(TRefusedView::StaticClassInfo()); }
  } unregister;
  // The constructor's message becomes the error line, and the load goes on with the next element.
  // Inner has no parent to go to, so it must not turn up anywhere in the report.
  LoadText(report, kHeader + "<TTestReport><TqlxTestPage Name=\"Page1\">"
                             "<TqlxRefusedView Name=\"R\"><TqlxTestShapeView Name=\"Inner\"/></TqlxRefusedView>"
                             "<TqlxTestShapeView Name=\"After\"/></TqlxTestPage></TTestReport>");
  EXPECT_EQ(report.FindComponent("R"), nullptr);
  EXPECT_EQ(report.FindComponent("Inner"), nullptr);
  EXPECT_NE(report.FindObject("After"), nullptr);
  EXPECT_EQ(Lines(report.Errors()), QStringList{"refused"});
}

TEST_F(SerializerTest, AStreamWithoutElementsReadsNoObject) {
  auto *shape = Make<TTestShapeView>(&report, "Shape1");
  // In both texts there is no element to give a class name, so the message ends after the blank
  // where the name would stand. The existing shape must be left as it is.
  for (const std::string &rest : {std::string(), std::string("</>")}) {
    TMemoryStream stream(kHeader + rest);
    TqlxXMLSerializer serializer(&stream);
    serializer.ReadRoot(&report);
    EXPECT_EQ(Lines(serializer.Errors()), QStringList{"Cannot find class "}) << rest;
    EXPECT_EQ(report.Objects(), std::vector<TqlxComponent *>{shape}) << rest;
  }
}

TEST_F(SerializerTest, StringValuesFollowTheDocumentHeader) {
  // "ö" as UTF-8 bytes: system code page text under this system's header,
  // UTF-8 under a header with a standalone attribute. Text-object texts are UTF-8 always.
  const std::string body = "<TTestReport><TqlxTestShapeView Name=\"S\" Caption=\"\xC3\xB6\"/>"
                           "<TqlxTestMemoView Name=\"M\" Text=\"\xC3\xB6\"/></TTestReport>";
  struct Case {
    std::string header;
    QString caption;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", QString::fromUtf8("\u00c3\u00b6")},
      {"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>", QString::fromUtf8("\u00f6")},
  };
  for (const Case &c : cases) {
    TTestReport target;
    LoadText(target, c.header + body);
    // Under the first header the two bytes are read as two characters, under the second as one.
    // The memo's text gives one character under both.
    EXPECT_EQ(static_cast<TTestShapeView *>(target.FindObject("S"))->Caption(), c.caption) << c.header;
    EXPECT_EQ(static_cast<TTestMemoView *>(target.FindObject("M"))->Lines().Get(0), QString::fromUtf8("\u00f6"));
  }
}

// A string value repeated from object to object reads as each read's format decodes it.
TEST_F(SerializerTest, RepeatedStringValuesFollowTheFormatOfEachRead) {
  const QString system = QString::fromUtf8("\u00c3\u00b6"), utf8 = QString::fromUtf8("\u00f6");
  struct Case {
    bool oldFormat;
    const char *text;
    QString caption;
  } cases[] = {
      {true, "Caption=\"\xC3\xB6\"", system},
      {true, "Caption=\"\xC3\xB6\"", system},
      {false, "Caption=\"\xC3\xB6\"", utf8},
      {false, "Caption=\"\xC3\xB6\"", utf8},
      {false, "Caption=\"&#38;\"", "&"},
      {false, "Caption=\"\"", ""},
      {true, "Caption=\"\xC3\xB6\"", system},
      // Long values that differ only after many equal bytes.
      {true, "Caption=\"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGH\"",
       "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGH"},
      {true, "Caption=\"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGX\"",
       "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGX"},
      {true, "Caption=\"abcdefghijklmnopqrstuvwxyz012345\"", "abcdefghijklmnopqrstuvwxyz012345"},
      {true, "Caption=\"abcdefghijklmnopqrstuvwxyz012346\"", "abcdefghijklmnopqrstuvwxyz012346"},
      {true, "Caption=\"abcdefghijklmnopqrstuvwxyz012346\"", "abcdefghijklmnopqrstuvwxyz012346"},
      {true, "Caption=\"abcdefghijklmnopqrstuvwxyz01234\"", "abcdefghijklmnopqrstuvwxyz01234"},
  };
  TqlxXMLSerializer serializer;
  for (const Case &c : cases) {
    auto *shape = Make<TTestShapeView>(&report, {});
    // Starting from "before" shows that the empty value is really set and not just left out.
    shape->SetCaption("before");
    serializer.SetOldFormat(c.oldFormat);
    serializer.XMLToProps(c.text, shape);
    EXPECT_EQ(shape->Caption(), c.caption) << c.text;
  }
}

TEST_F(SerializerTest, ListTexts) {
  auto *list = Make<TTestListView>(&report, "List1");
  list->Lines().SetText("one\r\ntwo & three");
  auto *memo = Make<TTestMemoView>(&report, "Memo1");
  TqlxXMLSerializer serializer;
  const AnsiString text = serializer.PropsToXML(list);
  EXPECT_NE(text.find(" Items.Text=\"one&#13;&#10;two &#38; three\""), AnsiString::npos) << text;

  auto *copy = Make<TTestListView>(&report, "List2");
  serializer.XMLToProps(text, copy);
  EXPECT_EQ(Lines(copy->Lines()), (QStringList{"one", "two & three"}));

  // Memo.Text goes through the published list and is read in the system code page, where the
  // letter is the single byte F6; Text on the text object is UTF-8, with the same letter in two
  // bytes. The short key x follows the first way and u the second.
  struct Case {
    const char *attribute;
    QString line;
  } cases[] = {
      {"Memo.Text=\"\xF6\"", QString::fromUtf8("\u00f6")},       // the wide list: system code page
      {"Text=\"\xC3\xB6&#13;&#10;x\"", QString::fromUtf8("\u00f6")}, // the text object: UTF-8
      {"u=\"\xC3\xB6\"", QString::fromUtf8("\u00f6")},
      {"x=\"\xF6\"", QString::fromUtf8("\u00f6")},
  };
  for (const Case &c : cases) {
    memo->Lines().Clear();
    serializer.XMLToProps(c.attribute, memo);
    EXPECT_EQ(memo->Lines().Get(0), c.line) << c.attribute;
  }
  // The short text keys mean nothing on other objects.
  serializer.XMLToProps("u=\"x\" x=\"y\"", list);
  EXPECT_EQ(serializer.Errors().Count(), 0);
}

// Text-object texts: references and entities, every break kind, broken UTF-8 and
// marks, both keys; a value that cannot be read leaves the lines as they were.
TEST_F(SerializerTest, TextObjectTextsSplitIntoLines) {
  const QChar bad(0xFFFD), mark(0xFEFF);
  // A carriage return, a line feed or the pair of them is one break, but a line feed followed by a
  // carriage return is two. Character numbers are taken modulo 256: 269 gives 13 and 522 gives 10,
  // both breaks, while 256 gives 0, which ends the text. Entities are decoded once, so &#38;lt;
  // becomes &lt; and not a bracket. A byte order mark is dropped only at the very start.
  struct Case {
    std::string value;
    QStringList lines;
  } cases[] = {
      {"", {}},
      {"plain", {"plain"}},
      {"&#13;&#10;", {""}},
      {"a&#13;&#10;b&#13;&#10;", {"a", "b"}},
      {"a&#13;b&#10;c&#10;&#13;d&#13;&#10;&#13;&#10;e", {"a", "b", "c", "", "d", "", "e"}},
      {"&quot;&amp;&lt;&gt;&apos;&#38;lt;&amp;amp;&AMP;", {"\"&<>&apos;&lt;&amp;&AMP;"}},
      {"&&#38;& tail&", {"&&& tail&"}},
      {"a&#13;&#10;b&#65", {"a", "b&#65"}},
      {"&#0065;&#x42;&#$43;&#066;", {"ABCB"}},
      {"a&#269;b&#522;c", {"a", "b", "c"}},
      {"a&#0;b&#13;&#10;c", {"a"}},
      {"a&#256;b", {"a"}},
      {"\xC3\xB6\xE2\x82\xAC&#13;&#10;\xF0\x9F\x98\x80", {QString::fromUtf8("\u00f6\u20ac"), QString::fromUtf8("\U0001F600")}},
      {"&#195;&#182;&#226;&#128;&#168;x", {QString::fromUtf8("\u00f6"), "x"}},
      {"a\xE2\x80\xA8\xE2\x80\xA8&#13;&#10;b", {"a", "", "", "b"}},
      {"a\xC3&#13;&#10;\xFF\xC3\xB6", {QString("a") + bad, bad + QString::fromUtf8("\u00f6")}},
      {"\xED\xA0\x80\xC0\xAF", {QString(bad) + bad + bad + bad + bad}},
      {"\xEF\xBB\xBF" "a&#13;&#10;\xEF\xBB\xBF" "b", {"a", QString(mark) + "b"}},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "a", {QString(mark) + "a"}},
      {"\xEF\xBF\xBF\xEF\xB7\x90", {QString(QChar(0xFFFF)) + QChar(0xFDD0)}},
  };
  auto *memo = Make<TTestMemoView>(&report, "Memo1");
  for (const Case &c : cases) {
    for (const char *key : {"Text", "u"}) {
      TqlxXMLSerializer serializer;
      memo->Lines().SetTextStr("old");
      serializer.XMLToProps(key + ("=\"" + c.value + "\""), memo);
      EXPECT_EQ(WideLines(memo->Lines()), c.lines) << key << " " << c.value;
      EXPECT_EQ(serializer.Errors().Count(), 0) << key << " " << c.value;
    }
  }
  // Some of these begin with a valid line. The old lines must remain all the same, so the whole
  // value has to be checked before any line is replaced.
  for (const char *value : {"&#abc;", "x&#1a;y", "a&#13;&#10;&#;;", "a&#13;&#10;b&#65&#66;"}) {
    for (const char *key : {"Text", "u"}) {
      TqlxXMLSerializer serializer;
      memo->Lines().SetTextStr("old\r\nlines");
      serializer.XMLToProps(key + ("=\"" + std::string(value) + "\""), memo);
      EXPECT_EQ(WideLines(memo->Lines()), (QStringList{"old", "lines"})) << key << " " << value;
      EXPECT_EQ(serializer.Errors().Count(), 1) << key << " " << value;
    }
  }
  // Mixed values give the lines of the unescaped bytes split and decoded, or an error.
  const std::string pieces[] = {"a", "&", "&#", ";", "1", "&#13;", "&#10;", "&#0;", "&#38;", "&#195;&#182;", "&lt;",
                                "\xC3\xB6", "\xC3", "\xE2\x80\xA8", "\xEF\xBB\xBF", "\xF0\x9F\x98\x80", "\xFF"};
  std::mt19937 random(2024);
  TqlxWideStrings expected;
  for (int round = 0; round < 2000; ++round) {
    std::string value;
    for (int n = int(random() % 16); n > 0; --n)
      value += pieces[random() % std::size(pieces)];
    expected.SetTextStr("old");
    try {
      // This is the plain way to the result: unescape everything, then split and decode. If
      // XMLUnescape raises, SetTextUtf8 is not reached and "old" remains, which is what the reader
      // must leave as well.
      expected.SetTextUtf8(XMLUnescape(value));
    } catch (const EConvertError &) {
    }
    TqlxXMLSerializer serializer;
    memo->Lines().SetTextStr("old");
    serializer.XMLToProps("Text=\"" + value + "\"", memo);
    ASSERT_EQ(WideLines(memo->Lines()), WideLines(expected)) << value;
  }
}

TEST_F(SerializerTest, MalformedAttributeTextStopsAtItsEnd) {
  // A value without its closing quote runs to the end of the text, and a name without a value sets
  // nothing. Blanks around the equals sign are allowed. A pair without a name, or a value without
  // quotes, ends the reading, so the attributes after it have no effect.
  struct Case {
    const char *text;
    QString caption;
    int curve;
  } cases[] = {
      {"Curve=\"3\" Caption=\"abc", "abc", 3}, {"Curve=\"3\" Caption", "", 3},
      {"Curve = \"4\"", "", 4},                {"=\"1\" Curve=\"4\"", "", 0},
      {"Curve=4 Caption=\"x\"", "", 0},        {"", "", 0},
  };
  for (const Case &c : cases) {
    auto *shape = Make<TTestShapeView>(&report, {});
    TqlxXMLSerializer serializer;
    serializer.XMLToProps(c.text, shape);
    EXPECT_EQ(shape->Caption(), c.caption) << c.text;
    EXPECT_EQ(shape->Curve(), c.curve) << c.text;
    delete shape;
  }
}

// --- PropData ----------------------------------------------------------------------

std::string Hex(const std::string &bytes) {
  TMemoryStream stream(bytes);
  return StreamToHex(stream);
}

// Built by count because a literal holding only a null character would be appended as an empty
// string.
const std::string kNull(1, '\0');

std::string LongString(const std::string &text) {
  // The layout is the byte 0C, the length in four bytes with the lowest first, then the text. The
  // 19 characters of the first item below give the length bytes 13 00 00 00.
  const auto n = std::uint32_t(text.size());
  return std::string("\x0C") + char(n & 255) + char((n >> 8) & 255) + char((n >> 16) & 255) + char(n >> 24) + text;
}

TEST_F(SerializerTest, ListsInPropDataAreLongStringsOfAttributeText) {
  auto *first = static_cast<TTestItem *>(report.Variables().Add());
  first->SetName("X");
  first->SetValue("1");
  static_cast<TTestItem *>(report.Variables().Add())->SetName("Y");
  // The bytes are the property name preceded by its length, a byte that opens the list, each item
  // as 01, its attribute text and a null, and a last null that closes the list. The second item
  // has no value, so only its name is written.
  const std::string bytes = std::string("\x09") + "Variables" + "\x01" + "\x01" + LongString(" Name=\"X\" Value=\"1\"") +
                            kNull + "\x01" + LongString(" Name=\"Y\"") + kNull + kNull;
  TqlxXMLSerializer serializer;
  EXPECT_EQ(serializer.PropsToXML(&report), " PropData=\"" + Hex(bytes) + "\"");
}

TEST_F(SerializerTest, PropDataListItemsResolveTheirReferencesWithTheWholeTemplate) {
  const std::string items = std::string("\x09") + "Variables" + "\x01" + "\x01" +
                            LongString("Name=\"V\" Link=\"Memo1\"") + kNull + "\x01" + "\x06" + "\x09" +
                            "Name=\"W\"" + kNull + kNull;
  LoadText(report, kHeader + "<TTestReport PropData=\"" + Hex(items) +
                       "\"><TqlxTestMemoView Name=\"Memo1\"/></TTestReport>");
  ASSERT_EQ(report.Variables().Count(), 2);
  auto *v = static_cast<TTestItem *>(report.Variables().Items(0));
  EXPECT_EQ(v->Name(), "V");
  // PropData is an attribute of the root and is read before the memo's element exists, so the
  // item's link can be set only after all elements have been made.
  EXPECT_EQ(v->Link(), report.FindObject("Memo1"));
  EXPECT_EQ(static_cast<TTestItem *>(report.Variables().Items(1))->Name(), "W");
}

TEST_F(SerializerTest, PropDataInTheCollectionFormIsDecodedFromSevenBits) {
  TCollection source(nullptr, TTestItem::StaticClassInfo());
  static_cast<TTestItem *>(source.Add())->SetValue(QString("a") + QChar(1) + QChar('d')); // 0x64 + 128 = "ä"
  TMemoryStream data;
  TWriter writer(data);
  writer.WritePropName("Variables");
  // Here the writer stores the items as a streamed collection, not as attribute texts, and the
  // reader has to tell the two forms apart. In the value, the character 1 marks the next one as
  // shifted down by 128.
  writer.WriteCollection(&source);
  TqlxXMLSerializer serializer;
  serializer.XMLToProps("PropData=\"" + Hex(data.Bytes()) + "\"", &report);
  ASSERT_EQ(report.Variables().Count(), 1);
  EXPECT_EQ(static_cast<TTestItem *>(report.Variables().Items(0))->Value(), QString::fromUtf8("a\u00e4"));
}

TEST_F(SerializerTest, DamagedPropDataReadsWhatItCanWithoutErrorLines) {
  // The item without the closing null of the list serves for the cut case. Removing six
  // hexadecimal digits takes away three bytes, so the text is shorter than its stated length and
  // the item is not added. What follows a complete list, an odd digit or other characters, does no
  // harm.
  const std::string item = std::string("\x09") + "Variables" + "\x01" + "\x01" + LongString("Name=\"V\"") + kNull;
  const std::string complete = item + kNull;
  struct Case {
    std::string hex;
    int items;
  } cases[] = {
      {Hex(complete), 1},
      {Hex(complete) + "0", 1},               // odd length
      {Hex(complete) + "ZZ41", 1},            // not hexadecimal
      {Hex(item).substr(0, Hex(item).size() - 6), 0}, // cut inside the item
      {Hex(std::string("\x09") + "Variables" + "\x01" + "\x01" + "\x0C\xFF\xFF\xFF\x7F"), 0}, // length beyond the data
      {"X", 0},
  };
  for (const Case &c : cases) {
    TTestReport target;
    TqlxXMLSerializer serializer;
    // Version stands after the damaged value, so it is read only if the reader goes on with the
    // next attribute.
    serializer.XMLToProps("PropData=\"" + c.hex + "\" Version=\"after\"", &target);
    EXPECT_EQ(target.Variables().Count(), c.items) << c.hex;
    EXPECT_EQ(target.Version(), "after") << c.hex;
    EXPECT_EQ(serializer.Errors().Count(), 0) << c.hex;
  }
}

TEST_F(SerializerTest, WideStringListsStreamUTF8AndReadOlderStrings) {
  TqlxWideStrings lines;
  lines.SetTextStr(QString::fromUtf8("\u00f6ne\r\n\u4e8c"));
  TMemoryStream data;
  TWriter writer(data);
  lines.DefineProperties(writer);
  // The length 18 is given because the string ends in a null that would otherwise be cut off. Each
  // line is stored as 06, its length in bytes and its UTF-8 text: the first line has three letters
  // but four bytes.
  const std::string expected = std::string("\x04UTF8\x01\x06\x04\xC3\xB6ne\x06\x03\xE4\xBA\x8C\x00", 18);
  EXPECT_EQ(data.Bytes(), expected);

  TqlxWideStrings empty;
  TMemoryStream nothing;
  TWriter emptyWriter(nothing);
  // An empty list writes nothing at all, not even its property name.
  empty.DefineProperties(emptyWriter);
  EXPECT_TRUE(nothing.Bytes().empty());

  TqlxWideStrings back;
  // The writer left the position at the end, so the stream has to be rewound before reading.
  data.SetPosition(0);
  TReader reader(data);
  reader.ReadProperty(&back);
  EXPECT_EQ(back.GetTextStr(), lines.GetTextStr());

  // "Strings": 8-bit values in the system code page, wide values as they are.
  TMemoryStream older;
  TWriter olderWriter(older);
  olderWriter.WritePropName("Strings");
  olderWriter.WriteListBegin();
  olderWriter.WriteString("\xF6");
  olderWriter.WriteWideString(QString::fromUtf8("\u4e8c"));
  olderWriter.WriteListEnd();
  older.SetPosition(0);
  TReader olderReader(older);
  // The list still holds the lines read before, so the expected text also shows that reading
  // replaces them. GetTextStr ends each line, including the last, with a break.
  olderReader.ReadProperty(&back);
  EXPECT_EQ(back.GetTextStr(), QString::fromUtf8("\u00f6\r\n\u4e8c\r\n"));
}

// --- Objects from text, tags -------------------------------------------------------------

TEST_F(SerializerTest, ObjectFromText) {
  auto *memo = Make<TTestMemoView>(&report, "Memo1");
  TqlxXMLSerializer serializer;
  TqlxComponent *object =
      serializer.ObjectFromText(&report, "  TqlxTestShapeView Name=\"S1\" Curve=\"3\" Link=\"Memo1\"  ", false);
  auto *shape = dynamic_cast<TTestShapeView *>(object);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Name(), "S1");
  EXPECT_EQ(shape->Curve(), 3);
  EXPECT_EQ(shape->Link(), memo);
  EXPECT_EQ(shape->Parent(), &report);
  EXPECT_FALSE(shape->IsLoading());

  TqlxXMLSerializer dropping;
  // With true as the last argument references are dropped, not postponed: the link stays null
  // although Memo1 exists, and nothing is left in the list of fixups.
  auto *dropped =
      static_cast<TTestShapeView *>(dropping.ObjectFromText(&report, "TqlxTestShapeView Link=\"Memo1\"", true));
  EXPECT_EQ(dropped->Link(), nullptr);
  EXPECT_TRUE(dropping.Fixups().empty());

  auto *bare = dynamic_cast<TTestBand *>(serializer.ObjectFromText(&report, "TqlxTestBand", false));
  ASSERT_NE(bare, nullptr);
  // Text with only blanks gives no object, while an unknown class raises an exception here, not
  // just an error line as when a template is loaded.
  EXPECT_EQ(serializer.ObjectFromText(&report, "   ", false), nullptr);
  EXPECT_THROW(serializer.ObjectFromText(&report, "TqlxNoSuchView Name=\"Z\"", false), EClassNotFound);
}

// A table sets what the text sets: every kind of value, paths, short keys,
// texts, references, names, values that convert with an error and names that
// mean nothing; the first object it is worked out on and the next alike, and
// the same after the format flag changed; with more attributes after it that
// set a text or not.
TEST_F(SerializerTest, ObjectsOfATableAreThoseOfItsText) {
  struct TCase {
    const char *cls;
    std::string attributes;
  };
  const TCase cases[] = {
      {"TqlxTestShapeView",
       "l=\"1.5\" t=\"2\" w=\"3,5\" Height=\"4\" Shape=\"skEllipse\" Curve=\"$10\" Color=\"$FFFFFFFF\" "
       "Ratio=\"0.25\" Caption=\"Gr\xC3\xB6&amp;&#60;\" Symbol=\"66\" Value=\"v\" Counter=\"7\" Kind=\"4\" "
       "Frame.Typ=\"3\" Frame.Width=\"2.5\" Frame.LeftLine.Width=\"1\" Font.Name=\"Tahoma\" Font.Style=\"1\" "
       "Link=\"Memo1\" Name=\"S9\" Hidden=\"h\" Nosuch=\"1\" Frame.Nosuch=\"1\" Nosuch.Name=\"x\" "
       "Shape=\"skNoSuch\" Curve=\"x\" Ratio=\"abc\" Align=\"7\" Visible=\"False\" ParentFont=\"True\""},
      // Ordinals the property refuses: out of the Integer range, the enumeration,
      // the set and Char; a Boolean's number is made 0 or 1.
      {"TqlxTestShapeView", "Curve=\"5\" Curve=\"4294967296\" Shape=\"skEllipse\" Shape=\"9\" Font.Style=\"1\" "
                            "Font.Style=\"255\" Symbol=\"66\" Symbol=\"70000\" Visible=\"2\""},
      {"TqlxTestMemoView", "Text=\"a&#13;&#10;b\xC3\xB6\" AutoWidth=\"True\" u=\"c&#13;d\" Left=\"2\""},
      {"TqlxTestMemoView", "x=\"plain\" Memo.Text=\"m\" Text=\"one line\" Font.Height=\"-12\""},
      {"TqlxTestListView", "Items.Text=\"x&#13;&#10;y\" Text=\"z\" l=\"3\""},
  };
  for (const TCase &c : cases)
    for (const std::string_view more : {"Curve=\"9\"", "Curve=\"9\" u=\"later&#13;&#10;text\" Tag=\"2\""})
      for (bool switchFormat : {false, true}) {
        SCOPED_TRACE(c.attributes + " + " + std::string(more) + (switchFormat ? " (format switched)" : ""));
        const TClassInfo &cls = FindClass(c.cls);
        // Both ways start from the same state: a report holding only Memo1, the target of the
        // links. The result pairs the saved object, with every value written, and the error lines,
        // so a difference in either one is seen. Without a table the class and its attribute text
        // are passed instead.
        auto made = [&](TqlxXMLSerializer &serializer, TTestReport &owner, TqlxAttributeTable *table) {
          Make<TTestMemoView>(&owner, "Memo1");
          TqlxComponent *object = table ? serializer.ObjectOfClass(*table, &owner, more, false)
                                        : serializer.ObjectOfClass(cls, &owner, c.attributes, more, false);
          return std::pair(SaveText(*object, true), Lines(serializer.Errors()));
        };
        TTestReport byText;
        TqlxXMLSerializer textReader;
        const auto expected = made(textReader, byText, nullptr);
        TqlxAttributeTable table(cls, c.attributes);
        TqlxXMLSerializer tableReader;
        // The first use works the table out and the second takes it again with a new report. When
        // the format is switched, the third reads string bytes as UTF-8, so anything the table
        // kept from the old format may not be used.
        for (int use = 0; use < 3; ++use) {
          if (switchFormat && use == 2) {
            tableReader.SetOldFormat(false);
            tableReader.Errors().Clear();
            TTestReport switched, other;
            TqlxXMLSerializer otherReader;
            otherReader.SetOldFormat(false);
            // The flag changes what the text means as well, so the expected result is made anew by
            // a reader with the same setting.
            EXPECT_EQ(made(tableReader, switched, &table), made(otherReader, other, nullptr));
            continue;
          }
          TTestReport byTable;
          // The reader serves several rounds and its error list would otherwise carry lines over
          // to the next one.
          tableReader.Errors().Clear();
          EXPECT_EQ(made(tableReader, byTable, &table), expected) << "use " << use;
        }
      }
}

TEST_F(SerializerTest, ObjectTagAndComponentText) {
  auto *band = Make<TTestBand>(&report, "Band1");
  band->SetBounds(1, 2, 3, 4);
  TMemoryStream stream;
  TqlxXMLSerializer serializer(&stream);
  // The tag has the class and the properties but neither a header nor the object's name.
  // ComponentToStr gives the same without the brackets, which is the form ObjectFromText takes.
  serializer.WriteObjectTag(band);
  EXPECT_EQ(stream.Bytes(), "<TqlxTestBand Left=\"1\" Top=\"2\" Width=\"3\" Height=\"4\"/>");
  EXPECT_EQ(serializer.ComponentToStr(band), "TqlxTestBand Left=\"1\" Top=\"2\" Width=\"3\" Height=\"4\"");
}

TEST_F(SerializerTest, FixupsCanBeCopiedAndCleared) {
  auto *shape = Make<TTestShapeView>(&report, "Shape1");
  TqlxXMLSerializer serializer;
  serializer.SetOwner(&report);
  // No object is called Later yet, so the reference waits in the list with its object and the
  // name.
  serializer.XMLToProps("Link=\"Later\"", shape);
  std::vector<TqlxFixupItem> copies;
  serializer.CopyFixups(copies);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].Object, shape);
  EXPECT_EQ(copies[0].Value, "Later");
  auto *later = Make<TTestShapeView>(&report, "Later");
  // Now that the object exists, the waiting reference is set and the list is emptied.
  serializer.FixupReferences();
  EXPECT_EQ(shape->Link(), later);
  EXPECT_TRUE(serializer.Fixups().empty());

  shape->SetLink(nullptr);
  serializer.XMLToProps("Link=\"Later\"", shape);
  // Later exists this time, so the link would be set if clearing had left the entry in place.
  serializer.ClearFixups();
  serializer.FixupReferences();
  EXPECT_EQ(shape->Link(), nullptr);
}

TEST_F(SerializerTest, ThreadSafeLoadsHoldTheGlobalLock) {
  struct Seen {
    bool lockFree = false;
    bool serializerKnown = false;
  };
  // Static because the local class below cannot reach the function's automatic variables. It is
  // cleared in each round, so both flags start as false.
  static Seen seen;
  class TLockProbe : public TTestShapeView {
  public:
    using TTestShapeView::TTestShapeView;
    void Loaded() override {
      TTestShapeView::Loaded();
      auto *report = dynamic_cast<IqlxReportServices *>(OwnerReport());
      seen.serializerKnown = report && report->LoadingSerializer();
      // Whether the lock is held can be learned only from another thread, because the loading
      // thread may be its holder. A lock that was obtained is given back by the same thread, and
      // the join makes the result visible before Loaded returns.
      std::thread other([] {
        seen.lockFree = GlobalModelLock().try_lock();
        if (seen.lockFree)
          GlobalModelLock().unlock();
      });
      other.join();
    }
  };
  auto *probe = new TLockProbe(&report);
  probe->SetName("Probe");
  // The class is not registered, so the probe has to exist before the load and is reached through
  // the inherited element.
  probe->SetAncestorFlag(true);
  for (bool threadSafe : {false, true}) {
    seen = {};
    report.SetThreadSafeMode(threadSafe);
    LoadText(report, kHeader + "<TTestReport><inherited Name=\"Probe\" Curve=\"2\"/></TTestReport>");
    EXPECT_EQ(probe->Curve(), 2);
    // Without thread-safe mode the lock must be free during the load, and with it held. In both
    // modes the report knows its serializer while loading and forgets it afterwards.
    EXPECT_EQ(seen.lockFree, !threadSafe);
    EXPECT_TRUE(seen.serializerKnown);
    EXPECT_EQ(report.LoadingSerializer(), nullptr);
  }
}

} // namespace
