// Variant conversions, error texts, type names, value semantics, object handles and Format arguments.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/variant.h"
#include "variant_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

using qlx::test::MakeVariant;
using qlx::test::Outcome;

class VariantConversionTest : public qlx::test::VariantTest {};

// Runs the action and returns the text of the Exception it raises. The marker for a normal return
// makes a missing error show up as a text mismatch; an exception of an unrelated class passes
// through to the test framework.
QString MessageOf(const std::function<void()> &action) {
  try {
    action();
  } catch (const Exception &error) {
    return error.Message();
  }
  return QStringLiteral("(no error)");
}

// A value is written as "typecode:text", or E for Empty and N for Null. The outcome is the type
// code, a blank and the text, or "!" with the name of the exception class.
struct ConversionCase {
  const char *value;
  TVarType target;
  const char *outcome;
};

TEST_F(VariantConversionTest, ConvertsBetweenKinds) {
  // Rounding comes before the range check: 2147483647.6 becomes 2147483648, one too many for
  // Integer. A text of digits that is too large, such as 99999999999, is an overflow, while a text
  // that is no integer is a cast error. A leading blank is accepted, a trailing one is not. True
  // converts to -1, not 1.
  const ConversionCase cases[] = {
      // To Integer: floating values and currency round halves to even, texts must hold an integer.
      {"5:2.5", varInteger, "3 2"},
      {"5:-2.5", varInteger, "3 -2"},
      {"6:2.5", varInteger, "3 2"},
      {"6:3.5", varInteger, "3 4"},
      {"6:-3.5", varInteger, "3 -4"},
      {"7:1.75", varInteger, "3 2"},
      {"8: 42", varInteger, "3 42"},
      {"8:42 ", varInteger, "!EVariantTypeCastError"},
      {"8:", varInteger, "!EVariantTypeCastError"},
      {"256:-17", varInteger, "3 -17"},
      {"11:T", varSmallint, "2 -1"},
      {"E", varInteger, "3 0"},
      // Range checks instead of silent wrapping.
      {"3:2147483647", varInteger, "3 2147483647"},
      {"20:2147483648", varInteger, "!EVariantOverflowError"},
      {"5:2147483647.6", varInteger, "!EVariantOverflowError"},
      {"5:1e300", varInt64, "!EVariantOverflowError"},
      {"3:-129", varShortInt, "!EVariantOverflowError"},
      {"3:-128", varShortInt, "16 -128"},
      {"3:65535", varWord, "18 65535"},
      {"3:65536", varWord, "!EVariantOverflowError"},
      {"20:4294967295", varLongWord, "19 4294967295"},
      {"8:99999999999", varInteger, "!EVariantOverflowError"},
      {"5:3.4e39", varSingle, "!EVariantOverflowError"},
      {"5:1e20", varCurrency, "!EVariantOverflowError"},
      // To Double, Boolean, Currency, Date.
      {"8:1.5e3", varDouble, "5 1500"},
      {"8:abc", varDouble, "!EVariantTypeCastError"},
      {"11:T", varDouble, "5 -1"},
      {"8:FALSE", varBoolean, "11 False"},
      {"8:0", varBoolean, "11 False"},
      {"8:2.5", varBoolean, "11 True"},
      {"5:0.5", varBoolean, "11 True"},
      {"8:1.23456", varCurrency, "6 1.2346"},
      {"3:36526", varDate, "7 36526"},
      {"N", varDouble, "!EVariantTypeCastError"},
      {"N", varBoolean, "!EVariantTypeCastError"},
      // To text.
      {"11:T", varOleStr, "8 True"},
      {"20:-5000000000", varOleStr, "8 -5000000000"},
      {"6:-0.5", varString, "256 -0.5"},
      {"N", varString, "!EVariantTypeCastError"},
      {"E", varString, "256 "},
  };
  for (const ConversionCase &c : cases)
    EXPECT_EQ(Outcome([&] { return VarAsType(MakeVariant(c.value), c.target); }), c.outcome)
        << c.value << " as " << VarTypeAsText(c.target).toStdString();
}

TEST_F(VariantConversionTest, ErrorsNameBothKinds) {
  // The expected texts pin both the source and the target kind, so a conversion that passes
  // through an intermediate kind must still report the kinds the caller sees. A QString or a
  // literal is reported as OleStr, an AnsiString as String.
  EXPECT_EQ(MessageOf([] { Variant::Null().ToInt(); }),
            "Could not convert variant of type (Null) into type (Integer)");
  EXPECT_EQ(MessageOf([] { Variant("abc").ToDouble(); }),
            "Could not convert variant of type (OleStr) into type (Double)");
  EXPECT_EQ(MessageOf([] { Variant(AnsiString("maybe")).ToBool(); }),
            "Could not convert variant of type (String) into type (Boolean)");
  EXPECT_EQ(MessageOf([] { VarArrayOf({Variant(1)}).ToString(); }),
            "Could not convert variant of type (Array of Variant) into type (OleStr)");
  EXPECT_EQ(MessageOf([] { Variant(Int64(1) << 40).ToInt(); }),
            "Overflow while converting variant of type (Int64) into type (Integer)");
  EXPECT_EQ(MessageOf([] { VarAsType(Variant(1000), varByte); }),
            "Overflow while converting variant of type (Integer) into type (Byte)");
  EXPECT_EQ(MessageOf([] { VarAdd(VarArrayOf({}), Variant(1)); }), "Invalid variant operation");
  // VarDiv divides as floating point even when an operand is an Integer, so its zero divisor gives
  // a different error from that of VarIntDiv below.
  EXPECT_EQ(MessageOf([] { VarDiv(Variant(1.5), Variant(0)); }), "Floating point division by zero");
  EXPECT_EQ(MessageOf([] { VarIntDiv(Variant(1), Variant(0)); }), "Division by zero");
  EXPECT_THROW(Variant::Null().ToString(), EVariantTypeCastError);
}

TEST_F(VariantConversionTest, TypeNamesAsThePlatformPrintsThem) {
  // The array and by-reference flags turn into a prefix before the name of the base type. A code
  // without a name, such as 0x000F, prints as "$" and four hex digits.
  const std::pair<TVarType, const char *> names[] = {
      {varEmpty, "Empty"},       {varNull, "Null"},         {varSmallint, "Smallint"},
      {varInteger, "Integer"},   {varSingle, "Single"},     {varDouble, "Double"},
      {varCurrency, "Currency"}, {varDate, "Date"},         {varOleStr, "OleStr"},
      {varDispatch, "Dispatch"}, {varError, "Error"},       {varBoolean, "Boolean"},
      {varVariant, "Variant"},   {varUnknown, "Unknown"},   {varShortInt, "ShortInt"},
      {varByte, "Byte"},         {varWord, "Word"},         {varLongWord, "LongWord"},
      {varInt64, "Int64"},       {varString, "String"},     {varAny, "Any"},
      {varObject, "Object"},     {0x000F, "$000F"},         {varArray | varInteger, "Array of Integer"},
      {varByRef | varInteger, "Ref to Integer"},
  };
  for (const auto &[type, name] : names)
    EXPECT_EQ(VarTypeAsText(type).toStdString(), name);
}

TEST_F(VariantConversionTest, TextFollowsFormatSettingsAndCodePage) {
  // FormatSettings() hands out shared settings, so the comma reaches the conversions below without
  // being passed to them, both when writing a number and when reading one.
  FormatSettings().DecimalSeparator = QChar(',');
  EXPECT_EQ(Variant(1.5).ToString(), "1,5");
  EXPECT_DOUBLE_EQ(Variant("2,25").ToDouble(), 2.25);
  EXPECT_EQ(VarAdd(Variant("0,5"), Variant(1)).ToString(), "1,5");
  // Currency counts in ten-thousandths, so -12345 stands for -1.2345.
  EXPECT_EQ(Variant::FromCurrency(-12345).ToString(), "-1,2345");
  // Day 36526 is 1 January 2000 and the fraction .5 is noon, so date and time both appear.
  EXPECT_EQ(Variant::FromDate(36526.5).ToString(), DateTimeToStr(36526.5));
  // A time of day alone (no day count) shows no date of 1899; day 0 itself does.
  EXPECT_EQ(Variant::FromDate(0.5).ToString(), TimeToStr(0.5));
  EXPECT_EQ(Variant::FromDate(0).ToString(), DateToStr(0));

  // The byte literals below mean é and € only in code page 1252, so the test stops here under
  // another one.
  ASSERT_EQ(SystemCodePage(), 1252);
  EXPECT_EQ(Variant(AnsiString("caf\xE9 \x80")).ToString(), QString::fromUtf8("café €"));
  EXPECT_EQ(Variant(QString::fromUtf8("café €")).ToAnsiString(), "caf\xE9 \x80");
  const Variant mixed = VarAdd(Variant(AnsiString("\xE9")), Variant(QString::fromUtf8("€")));
  // The 8-bit text is decoded before joining and the result is OleStr, the kind that can hold
  // characters from outside the code page.
  EXPECT_EQ(mixed.VarType(), varOleStr);
  EXPECT_EQ(mixed.ToString(), QString::fromUtf8("é€"));
}

TEST_F(VariantConversionTest, KindTests) {
  struct KindCase {
    const char *value;
    bool isStr, isOrdinal, isFloat, isNumeric;
  };
  // A Boolean counts as ordinal and numeric. A Date is neither float nor numeric, although its
  // value is a floating day count.
  const KindCase cases[] = {
      {"8:1", true, false, false, false},   {"256:1", true, false, false, false},
      {"3:1", false, true, false, true},    {"11:T", false, true, false, true},
      {"20:1", false, true, false, true},   {"5:1", false, false, true, true},
      {"6:1", false, false, true, true},    {"7:1", false, false, false, false},
      {"N", false, false, false, false},    {"E", false, false, false, false},
  };
  for (const KindCase &c : cases) {
    const Variant v = MakeVariant(c.value);
    EXPECT_EQ(VarIsStr(v), c.isStr) << c.value;
    EXPECT_EQ(VarIsOrdinal(v), c.isOrdinal) << c.value;
    EXPECT_EQ(VarIsFloat(v), c.isFloat) << c.value;
    EXPECT_EQ(VarIsNumeric(v), c.isNumeric) << c.value;
  }
  EXPECT_TRUE(VarIsNull(Variant::Null()));
  EXPECT_TRUE(VarIsEmpty(Variant()));
  // Null becomes an empty text here, whereas ToString() raises an error for it.
  EXPECT_EQ(VarToStr(Variant::Null()), "");
  EXPECT_EQ(VarToStrDef(Variant::Null(), "-"), "-");
}

TEST_F(VariantConversionTest, CurrencyArithmeticIsExact) {
  // 0.1 + 0.2 is exactly 0.3 in currency, unlike in floating point.
  const Variant sum = VarAdd(Variant::FromCurrency(1000), Variant::FromCurrency(2000));
  // The raw values 1000 and 2000 are 0.1 and 0.2; they add as whole numbers to 3000, which is
  // exactly 0.3.
  EXPECT_EQ(sum.VarType(), varCurrency);
  EXPECT_EQ(sum.ToCurrency(), 3000);
  EXPECT_TRUE(VarEquals(sum, VarAsType(Variant("0.3"), varCurrency)));
  // Large amounts keep every digit through multiplication.
  const Variant big = VarMul(Variant::FromCurrency(900000000000'0001), Variant(1));
  // Near 900000000000 a double moves in steps of about 0.00012, coarser than the last digit of
  // this amount, so the product must not depend on a double holding it.
  EXPECT_EQ(big.ToCurrency(), 900000000000'0001);
  EXPECT_EQ(VarMul(Variant::FromCurrency(1), Variant::FromCurrency(5000)).ToCurrency(), 0); // 0.00005 -> 0
  EXPECT_EQ(VarMul(Variant::FromCurrency(3), Variant::FromCurrency(5000)).ToCurrency(), 2); // 0.00015 -> 0.0002
  // Doubling the raw value gives 10^19, above the Int64 maximum of about 9.22 * 10^18, so the call
  // raises instead of wrapping.
  EXPECT_THROW(VarMul(Variant::FromCurrency(5'000'000'000'000'000'000), Variant(2)), EInvalidOp);
}

TEST_F(VariantConversionTest, ComparisonRules) {
  // VarCompareValue gives Null no order against a value, only inequality. VarLess below does order
  // it, placing Null even before an empty text.
  EXPECT_EQ(VarCompareValue(Variant::Null(), Variant(1)), vrNotEqual);
  EXPECT_EQ(VarCompareValue(Variant(1), Variant::Null()), vrNotEqual);
  EXPECT_TRUE(VarLess(Variant::Null(), Variant("")));
  EXPECT_FALSE(VarLess(Variant(""), Variant::Null()));
  EXPECT_TRUE(Variant::Null() == Variant::Null());
  EXPECT_TRUE(Variant::Null() <= Variant::Null());
  // Texts compare linguistically, as the platform's string comparison does.
  EXPECT_TRUE(Variant("a") < Variant("B"));
  // The order of "b" and "B" is left open; what matters is that they are not equal, so one of them
  // must come first.
  EXPECT_TRUE(Variant("B") < Variant("b") || Variant("b") < Variant("B"));
  EXPECT_FALSE(Variant("b") == Variant("B"));
  EXPECT_TRUE(Variant("10") < Variant("9"));  // two texts: as text
  EXPECT_TRUE(Variant("10") > Variant(9));    // text and number: as numbers
  // These are 2^53 + 1 and 2^53. Both become the same double, so two Int64 values must be compared
  // as integers.
  EXPECT_TRUE(Variant(Int64(9007199254740993)) > Variant(Int64(9007199254740992)));
  // Raw 1 is 0.0001; converting the amount to the Integer kind of the other operand would round it
  // to 0 and make the two equal.
  EXPECT_TRUE(Variant::FromCurrency(1) > Variant(0));
  EXPECT_EQ(VarBinaryOp(Variant(2), Variant(1), opCompare).ToInt(), 1);
  EXPECT_THROW(VarEquals(VarArrayOf({}), VarArrayOf({})), EVariantInvalidOpError);
}

TEST_F(VariantConversionTest, ValueSemantics) {
  Variant text("shared");
  Variant copy = text;
  // The result is a new value assigned to copy alone; appending in place to a shared text would
  // change the first variant too.
  copy = VarAdd(copy, Variant("!"));
  EXPECT_EQ(text.ToString(), "shared");
  EXPECT_EQ(copy.ToString(), "shared!");

  Variant moved = std::move(copy);
  EXPECT_TRUE(copy.IsEmpty()); // NOLINT(bugprone-use-after-move): a moved-from variant is Empty
  EXPECT_EQ(moved.ToString(), "shared!");

  Variant &alias = moved;
  // Assigning a variant to itself must keep its text, which an assignment that releases the old
  // content before copying would lose. The reference makes it a self-assignment without spelling
  // one out.
  moved = alias;
  EXPECT_EQ(moved.ToString(), "shared!");
  moved = Variant(7);
  EXPECT_EQ(moved.VarType(), varInteger);
  moved.Clear();
  EXPECT_TRUE(moved.IsEmpty());
  // An upper limit on the size, so that a new member cannot make variants larger unnoticed.
  EXPECT_LE(sizeof(Variant), 32u);
}

// SetInteger replaces a value of any kind; a text or an array it held is let
// go of, and a copy that shared it keeps its own value.
TEST_F(VariantConversionTest, SetIntegerReplacesEveryKind) {
  const QString text = QStringLiteral("shared text");
  const std::pair<Variant, const char *> cases[] = {
      {Variant(), "Empty"},          {Variant(7), "Integer"},
      {Variant(2.5), "Double"},      {Variant(Int64(1) << 40), "Int64"},
      {Variant(text), "OleStr"},     {Variant(AnsiString("ansi")), "String"},
      {VarArrayOf({Variant(1), Variant("a")}), "Array"},
  };
  for (const auto &[original, name] : cases) {
    // The copy shares any text or array with the table entry, so SetInteger has to let go of a
    // shared payload and not only of one it owns alone.
    Variant value = original;
    value.SetInteger(-42);
    EXPECT_EQ(value.VarType(), varInteger) << name;
    EXPECT_EQ(value.ToInt(), -42) << name;
    // -42 as an unsigned 32-bit number is 4294967254 and the upper half must be zero. Sign
    // extension, or bits left over from the Int64 case 1 << 40, would make the raw value differ.
    EXPECT_EQ(value.RawInt64(), Int64(std::uint32_t(-42))) << name; // the whole payload, as Variant(int) stores it
  }
  QString alone = QString::number(123456789); // allocated, not static data
  Variant holder(alone);
  // The text is shared with the variant at this point; without this check the later isDetached()
  // would prove nothing.
  EXPECT_FALSE(alone.isDetached());
  holder.SetInteger(1);
  EXPECT_TRUE(alone.isDetached()); // the variant's share of the text is gone
  const Variant array = VarArrayOf({Variant(1), Variant(2)});
  Variant sharer = array;
  sharer.SetInteger(3);
  // Stops the test if the write through sharer reached array, since reading an element of a
  // non-array would raise.
  ASSERT_TRUE(array.IsArray());
  EXPECT_EQ(VarArrayGet(array, {1}).ToInt(), 2);
}

class Probe : public TObject {};

// Pointers other than objects must not silently become Booleans.
static_assert(std::is_constructible_v<Variant, Probe *>);
// Any pointer converts to bool in C++, so without a guard Variant(int *) would compile and hold
// True.
static_assert(!std::is_constructible_v<Variant, int *>);
// A const object pointer cannot become a TObject *, so it too would end up as a Boolean if it were
// not refused.
static_assert(!std::is_constructible_v<Variant, const Probe *>);

TEST_F(VariantConversionTest, ConstructorsPickThePlatformKinds) {
  // The literal type picks the kind: 4000000000u exceeds the Integer range and becomes a LongWord,
  // and 1.5f stays Single. Kinds that share a C++ type with another need a named function such as
  // FromWord.
  const std::pair<Variant, TVarType> cases[] = {
      {Variant(true), varBoolean},          {Variant(7), varInteger},
      {Variant(4000000000u), varLongWord},  {Variant(Int64(7)), varInt64},
      {Variant(qint64(7)), varInt64},       {Variant(1.5f), varSingle},
      {Variant(1.5), varDouble},            {Variant("text"), varOleStr},
      {Variant(QString("text")), varOleStr}, {Variant(AnsiString("text")), varString},
      {Variant::FromShortInt(-1), varShortInt}, {Variant::FromSmallint(-1), varSmallint},
      {Variant::FromWord(1), varWord},      {Variant::FromError(0x80020004), varError},
  };
  for (const auto &[value, type] : cases)
    EXPECT_EQ(value.VarType(), type) << VarTypeAsText(type).toStdString();
  // The two bytes C3 A9 form the single character U+00E9; read as code page 1252 they would become
  // two characters.
  EXPECT_EQ(Variant("\xC3\xA9").ToString(), QString(QChar(0xE9))); // literals are UTF-8
}

TEST_F(VariantConversionTest, ObjectsTravelAsHandles) {
  auto probe = std::make_unique<Probe>();
  // The variant refers to the object without owning it; probe stays the owner and decides when it
  // is destroyed.
  const Variant object(probe.get());
  EXPECT_EQ(object.VarType(), varObject);
  EXPECT_EQ(object.ToObject(), probe.get());
  EXPECT_TRUE(VarEquals(object, Variant(probe.get())));
  EXPECT_FALSE(VarEquals(object, Variant(0))); // not nil
  // A nil object equals the integer 0, while the live object above does not.
  EXPECT_TRUE(VarEquals(Variant(static_cast<TObject *>(nullptr)), Variant(0)));
  // An integer that holds the handle leads back to the object; nil and Null to none.
  EXPECT_EQ(Variant(static_cast<Int64>(object.ToHandle())).ToObject(), probe.get());
  EXPECT_EQ(Variant(0).ToObject(), nullptr);
  EXPECT_EQ(Variant::Null().ToObject(), nullptr);
  EXPECT_THROW(Variant("Probe").ToObject(), EVariantTypeCastError);
  EXPECT_THROW(VarAdd(object, Variant(1)), EVariantInvalidOpError);
  EXPECT_THROW(object.ToString(), EVariantTypeCastError);

  // Copying the variant copies the handle and not the object, so the end of the object must be
  // noticed through both.
  const Variant copy = object;
  probe.reset();
  auto other = std::make_unique<Probe>(); // handles are never reused
  // After the object is destroyed its handle leads nowhere, and ToObject raises instead of
  // returning a dangling pointer.
  EXPECT_THROW(object.ToObject(), EInvalidPointer);
  EXPECT_THROW(copy.ToObject(), EInvalidPointer);
  // The new object may be given the memory address of the old one, so a handle made from the
  // address could bring the stale variant back to life.
  EXPECT_NE(Variant(other.get()).ToHandle(), object.ToHandle());
  // The kind stays readable after the object is gone; only reaching for the object raises.
  EXPECT_EQ(object.VarType(), varObject);
}

TEST_F(VariantConversionTest, FormatArguments) {
  EXPECT_EQ(VariantToVarRec(Variant(5)).VType(), TVarRec::vtInteger);
  // A Byte of 200 must arrive as 200; read as a signed 8-bit value it would be -56.
  EXPECT_EQ(VariantToVarRec(Variant::FromByte(200)).IntValue(), 200);
  EXPECT_EQ(VariantToVarRec(Variant(Int64(1) << 40)).VType(), TVarRec::vtInt64);
  // Currency travels as a floating argument, which is what lets "%.2f" below print raw 12500 as
  // 1.25.
  EXPECT_EQ(VariantToVarRec(Variant::FromCurrency(15000)).VType(), TVarRec::vtExtended);
  EXPECT_EQ(VariantToVarRec(Variant::FromDate(2.5)).FloatValue(), 2.5);
  EXPECT_EQ(VariantToVarRec(Variant(true)).VType(), TVarRec::vtBoolean);
  EXPECT_EQ(VariantToVarRec(Variant(AnsiString("x"))).VType(), TVarRec::vtAnsiString);
  // Null does not raise here as it does in ToInt(); it is passed on as the integer 0.
  EXPECT_EQ(VariantToVarRec(Variant::Null()).IntValue(), 0);
  // The temporary variants live until the end of the whole statement, so their texts are still
  // there while Format reads the arguments.
  EXPECT_EQ(Format("%s/%d/%.2f/%s",
                   {VariantToVarRec(Variant("a")), VariantToVarRec(Variant::FromWord(7)),
                    VariantToVarRec(Variant::FromCurrency(12500)), VariantToVarRec(Variant(AnsiString("z")))}),
            "a/7/1.25/z");
}

} // namespace
