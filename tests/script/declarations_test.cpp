// Tests of the host declaration parser, the kind compatibility rules and the
// value conversions of the script engine.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "script/declarations.h"
#include "script/value_conversions.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A script stand-in: a few types, classes with their ancestors, and values.
class FakeScript : public TvnTypeResolver {
public:
  // Looks the name up in upper case, so "Integer" and "INTEGER" give the same kind. A name missing
  // from the table counts as a class, which is why TDateTime, TStrings and TvnXMLItem appear with
  // kind 5 in the expected texts.
  TvnVarType KindOfTypeName(const AnsiString &typeName) const override {
    static const std::map<AnsiString, TvnVarType> kinds{
        {"INTEGER", fvtInt}, {"WORD", fvtInt},        {"BOOLEAN", fvtBool},   {"EXTENDED", fvtFloat},
        {"STRING", fvtString}, {"VARIANT", fvtVariant}, {"ARRAY", fvtArray}, {"TCOLOR", fvtEnum}};
    AnsiString upper = typeName;
    // The cast matters for bytes from 0x80 up: toupper is undefined for negative values, and plain
    // char may be signed.
    for (char &c : upper)
      c = char(std::toupper(static_cast<unsigned char>(c)));
    auto it = kinds.find(upper);
    return it == kinds.end() ? fvtClass : it->second;
  }
  // Climbs from source through Ancestor until target is met or the chain ends with an empty name.
  // A class inherits from itself here, and names are compared with their case. TButton to
  // TComponent takes two steps: TButton, TControl, TComponent.
  bool ClassInherits(const AnsiString &source, const AnsiString &target) const override {
    for (AnsiString c = source; !c.empty(); c = Ancestor(c))
      if (c == target)
        return true;
    return false;
  }
  // Knows a single constant, "True". Null stands for an unknown name: the parameter "Missing:
  // Integer = Nothing" is then expected without an ":opt" part, so it stays a required one.
  Variant ValueOf(const AnsiString &name) const override {
    if (name == "True")
      return Variant(true);
    return Variant::Null();
  }
  bool NationalIdentChars() const override { return national; }

  // Set by a test between two parses to switch letters beyond ASCII on in identifiers.
  bool national = false;

private:
  // The empty name returned for a class without a listed ancestor is what ends the loop in
  // ClassInherits.
  static AnsiString Ancestor(const AnsiString &name) {
    if (name == "TButton")
      return "TControl";
    if (name == "TControl")
      return "TComponent";
    return {};
  }
};

// One parameter as "name:type:kind[:var][:opt=value]".
std::string Describe(const TvnParamDeclaration &p) {
  std::string text = p.name + ":" + p.typeName + ":" + std::to_string(int(p.kind));
  if (p.byReference)
    text += ":var";
  // The default is written as its converted value, not as its source text: 'a''b' in a declaration
  // shows up as a'b.
  if (p.optional)
    text += ":opt=" + VarToStr(p.defaultValue).toStdString();
  return text;
}

// Flattens the parsed method into one line, so that a mismatch shows the whole declaration at
// once. A procedure has an empty type name, which leaves "->:" in the text, as in "Inc->:5 (...)".
std::string Describe(const TvnMethodDeclaration &d) {
  std::string text = (d.isMacro ? "macro " : "") + d.name + "->" + d.typeName + ":" + std::to_string(int(d.kind)) + " (";
  for (std::size_t i = 0; i < d.params.size(); ++i)
    text += (i ? "; " : "") + Describe(d.params[i]);
  return text + ")";
}

TEST(DeclarationTest, ParsesHostDeclarations) {
  // Rows worth knowing before changing the parser: one "var" covers a whole name list, so "var
  // Year, Month, Day: Word" gives three reference parameters; a parameter without a type, such as
  // NoType, is dropped while the ones after it stay; a semicolon after the result type is
  // accepted.
  const struct {
    AnsiString declaration;
    std::string parsed;
  } cases[] = {
      {"procedure Inc(var i: Integer; incr: Integer = 1)", "Inc->:5 (i:Integer:0:var; incr:Integer:0:opt=1)"},
      {"procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)",
       "DecodeDate->:5 (Date:TDateTime:5; Year:Word:0:var; Month:Word:0:var; Day:Word:0:var)"},
      {"function Pos(substr, s: String): Integer", "Pos->Integer:0 (substr:String:4; s:String:4)"},
      {"procedure WriteTStrings(const Section :String; Value :TStrings; IsClear :Boolean = True)",
       "WriteTStrings->:5 (Section:String:4; Value:TStrings:5; IsClear:Boolean:1:opt=True)"},
      {"procedure Move(Delta: Integer = -5)", "Move->:5 (Delta:Integer:0:opt=-5)"},
      {"macrofunction COUNT(Band: Variant = 0; Flags: Integer = 0): Variant",
       "macro COUNT->Variant:7 (Band:Variant:7:opt=0; Flags:Integer:0:opt=0)"},
      {"macrofunction IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant",
       "macro IIF->Variant:7 (Expr:Boolean:1; TrueValue:Variant:7; FalseValue:Variant:7)"},
      {"function ReadString(const Section, Ident, Default: String): String;",
       "ReadString->String:4 (Section:String:4; Ident:String:4; Default:String:4)"},
      {"procedure Text(S: String = 'a''b'; Missing: Integer = Nothing)", "Text->:5 (S:String:4:opt=a'b; Missing:Integer:0)"},
      {"function Add: TvnXMLItem", "Add->TvnXMLItem:5 ()"},
      {"constructor Create", "Create->:5 ()"},
      {"procedure Odd(NoType; x: Integer)", "Odd->:5 (x:Integer:0)"},
      {"function Format(Fmt: String; Args: array): String", "Format->String:4 (Fmt:String:4; Args:array:6)"},
  };
  FakeScript script;
  for (const auto &c : cases)
    EXPECT_EQ(Describe(ParseMethodDeclaration(c.declaration, script)), c.parsed) << c.declaration;
}

// With national letters off, the name stops before the first byte outside ASCII and "Gr" remains,
// without an error. With them on, the same declaration keeps its four-byte name.
TEST(DeclarationTest, NationalNamesAndBrokenDeclarations) {
  FakeScript script;
  EXPECT_EQ(ParseMethodDeclaration("procedure Gr\xFC\xDF(x: Integer)", script).name, "Gr");
  script.national = true;
  EXPECT_EQ(ParseMethodDeclaration("procedure Gr\xFC\xDF(x: Integer)", script).name, "Gr\xFC\xDF");

  // In order: a function without a result type, an unknown leading word, a missing name, an
  // unclosed parameter list, a missing type, a missing default and a minus sign with no number
  // after it.
  const AnsiString broken[] = {
      "function NoResult(x: Integer)", "property X", "procedure", "procedure P(x: Integer",
      "procedure P(x: )", "procedure P(x: Integer = )", "procedure P(x: Integer = -)",
  };
  for (const AnsiString &declaration : broken) {
    // EXPECT_THROW would not give access to the message, and the message has to contain the full
    // declaration so that a host can tell which one was refused.
    try {
      ParseMethodDeclaration(declaration, script);
      ADD_FAILURE() << "accepted: " << declaration;
    } catch (const Exception &e) {
      EXPECT_TRUE(e.Message().contains(QString::fromLatin1(declaration.c_str()))) << e.Message().toStdString();
    }
  }
}

// Checks two rules side by side: KindAccepts for operands in an expression and AssignmentAllowed
// for storing a value. They part in one row, Extended to Integer, which may be mixed in an
// expression but not assigned.
TEST(DeclarationTest, KindCompatibility) {
  FakeScript script;
  // Type names decide where the kinds alone do not. A class accepts its descendants but not its
  // ancestors. Enumerations need matching names regardless of case, and the last row expects two
  // 34-character names that differ in their final character to match.
  const struct {
    TvnVarType target;
    const char *targetType;
    TvnVarType source;
    const char *sourceType;
    bool inExpression;
    bool inAssignment;
  } cases[] = {
      {fvtInt, "Integer", fvtInt, "Integer", true, true},
      {fvtInt, "Integer", fvtFloat, "Extended", true, false}, // no Float value into an Integer
      {fvtInt, "Integer", fvtEnum, "TColor", true, true},
      {fvtInt, "Integer", fvtString, "String", false, false},
      {fvtFloat, "Extended", fvtInt, "Integer", true, true},
      {fvtString, "String", fvtInt, "Integer", false, false},
      {fvtString, "String", fvtChar, "Char", true, true},
      {fvtBool, "Boolean", fvtInt, "Integer", false, false},
      {fvtBool, "Boolean", fvtVariant, "Variant", true, true},
      {fvtClass, "TControl", fvtClass, "TButton", true, true},
      {fvtClass, "TButton", fvtClass, "TControl", false, false},
      {fvtClass, "TControl", fvtVariant, "", true, true},
      {fvtArray, "array", fvtArray, "array", true, true},
      {fvtEnum, "TColor", fvtEnum, "tcolor", true, true},
      {fvtEnum, "TColor", fvtEnum, "TAlign", false, false},
      {fvtEnum, "TColor", fvtInt, "Integer", true, true},
      {fvtVariant, "Variant", fvtClass, "TButton", true, true},
      {fvtConstructor, "", fvtVariant, "Variant", false, false},
      {fvtEnum, "TVeryLongEnumerationTypeNameOf32XA", fvtEnum, "TVeryLongEnumerationTypeNameOf32XB", true, true},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(KindAccepts(c.target, c.targetType, c.source, c.sourceType, script), c.inExpression)
        << c.targetType << " <- " << c.sourceType;
    EXPECT_EQ(AssignmentAllowed(c.target, c.targetType, c.source, c.sourceType, script), c.inAssignment)
        << c.targetType << " := " << c.sourceType;
  }
}

// The form of the text picks the variant type. 2147483647 still fits an Integer, and one more
// gives an Int64; a "$" marks a hexadecimal number, so $1F is 31; quotes give a string. Empty text
// is Null, while a pair of quotes is an empty string.
TEST(ValueConversionTest, StrToValue) {
  EXPECT_TRUE(StrToValue("").IsNull());
  const struct {
    AnsiString text;
    int varType;
    QString value;
  } cases[] = {
      {"2147483647", varInteger, "2147483647"},
      {"-2147483648", varInteger, "-2147483648"},
      {"2147483648", varInt64, "2147483648"},
      {"$1F", varInteger, "31"},
      {"1.5", varDouble, "1.5"},
      {"2.5E3", varDouble, "2500"},
      {"'text'", varOleStr, "text"},
      {"''", varOleStr, ""},
      {"'\xE9'", varOleStr, QString(QChar(0xE9))},
  };
  for (const auto &c : cases) {
    const Variant v = StrToValue(c.text);
    EXPECT_EQ(v.VarType(), c.varType) << c.text;
    EXPECT_EQ(VarToStr(v), c.value) << c.text;
  }
  // Text that is neither a number nor quoted raises an error instead of being taken as a string.
  EXPECT_THROW(StrToValue("abc"), EConvertError);
}

// The text holds the row first and the point holds it second, so "12:7" becomes x = 7, y = 12.
// Empty text gives the origin, but a missing colon or a part that is not a number raises an error.
TEST(ValueConversionTest, StrToSourcePos) {
  EXPECT_EQ(StrToSourcePos("12:7"), QPoint(7, 12));
  EXPECT_EQ(StrToSourcePos(""), QPoint(0, 0));
  EXPECT_THROW(StrToSourcePos("12"), EConvertError);
  EXPECT_THROW(StrToSourcePos("a:b"), EConvertError);
}

TEST(ValueConversionTest, FormatArgumentsKeepLongStringsWhole) {
  // 300 characters are more than the 255 a Pascal short string can hold, so a conversion through
  // one would show as a shorter result.
  const QString longText(300, QChar('x'));
  const Variant args = VarArrayOf({Variant(longText), Variant(42), Variant(1.5), Variant(true),
                                   Variant(Int64(1) << 40), Variant::Null(), Variant::FromByte(7)});
  const std::vector<TVarRec> recs = VariantsToFormatArgs(args);
  // Stops the test on a wrong count, because the lines below index the records directly.
  ASSERT_EQ(recs.size(), 7u);
  EXPECT_EQ(Format("%s", {recs[0]}).size(), 300);
  // Int64(1) << 40 must arrive as 1099511627776, which does not fit 32 bits, and Null is formatted
  // as 0 by %d. Record 3, the Boolean, is left out here and checked by its type below.
  EXPECT_EQ(Format("%d|%g|%d|%d|%d", {recs[1], recs[2], recs[4], recs[5], recs[6]}),
            "42|1.5|1099511627776|0|7");
  EXPECT_EQ(recs[3].VType(), TVarRec::vtBoolean);
  // A plain variant is refused; the arguments have to come as a variant array.
  EXPECT_THROW(VariantsToFormatArgs(Variant(1)), EVariantError);
}

// The opposite direction of the test above: values passed by the host turn into variants. The byte
// 0xE9 must become the character U+00E9, a null pointer becomes Null, and an object keeps its
// identity, so the address is compared.
TEST(ValueConversionTest, HostArgumentsBecomeVariants) {
  EXPECT_EQ(VarRecToVariant(TVarRec(5)).VarType(), varInteger);
  EXPECT_EQ(VarToStr(VarRecToVariant(TVarRec(true))), "True");
  EXPECT_EQ(VarToStr(VarRecToVariant(TVarRec('c'))), "c");
  EXPECT_EQ(VarToStr(VarRecToVariant(TVarRec(AnsiString("\xE9")))), QString(QChar(0xE9)));
  EXPECT_EQ(VarToStr(VarRecToVariant(TVarRec(QString("wide")))), "wide");
  EXPECT_EQ(VarRecToVariant(TVarRec(2.5)).ToDouble(), 2.5);
  EXPECT_EQ(VarRecToVariant(TVarRec(Currency::FromDouble(1.25))).ToDouble(), 1.25);
  EXPECT_TRUE(VarRecToVariant(TVarRec::Pointer(nullptr)).IsNull());
  TObject object;
  EXPECT_EQ(VarRecToVariant(TVarRec::Object(&object)).ToObject(), &object);
}

} // namespace
