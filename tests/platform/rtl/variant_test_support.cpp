// Shared pieces of the variant tests: settings scope, value maker and result texts.
#include "variant_test_support.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"

namespace qlx::test {

// Replaces the settings behind FormatSettings() for the length of a test, builds variants from
// short texts, and turns a computation's value or error into one comparable line. SetUp keeps the
// previous settings in saved_ and TearDown puts them back, so the two work only as a pair. Outcome
// runs the callable and formats its result; if that throws, ErrorClassName names the exception
// still being handled.
void VariantTest::SetUp() {
  saved_ = FormatSettings();
  FormatSettings() = DefaultFormatSettings();
}

void VariantTest::TearDown() { FormatSettings() = saved_; }

Variant MakeVariant(const std::string &valueText) {
  if (valueText == "E")
    return Variant();
  if (valueText == "N")
    return Variant::Null();
  // Only the first colon splits, so the text may hold more of them: "8:a:b" gives code 8 and
  // "a:b".
  const std::size_t colon = valueText.find(':');
  const auto code = static_cast<TVarType>(std::stoi(valueText.substr(0, colon)));
  const std::string text = valueText.substr(colon + 1);
  switch (code) {
  case varOleStr: return Variant(QString::fromStdString(text));
  case varString: return Variant(AnsiString(text));
  case varBoolean: return Variant(text == "T");
  case varSingle:
  case varDouble:
  // The number is parsed as a double first, then converted to the requested type.
  case varCurrency: return VarAsType(Variant(std::stod(text)), code);
  case varDate: return Variant::FromDate(std::stod(text));
  default: return VarAsType(Variant(Int64(std::stoll(text))), code);
  }
}

namespace {
std::string ErrorClassName() {
  try {
    // Rethrows the current exception, so this may only be called from inside a catch block. The
    // first matching handler wins, so a derived class must stand above its base.
    throw;
  } catch (const EVariantTypeCastError &) {
    return "EVariantTypeCastError";
  } catch (const EVariantInvalidOpError &) {
    return "EVariantInvalidOpError";
  } catch (const EVariantOverflowError &) {
    return "EVariantOverflowError";
  } catch (const EVariantBadIndexError &) {
    return "EVariantBadIndexError";
  } catch (const EVariantArrayCreateError &) {
    return "EVariantArrayCreateError";
  } catch (const EVariantInvalidArgError &) {
    return "EVariantInvalidArgError";
  } catch (const EVariantError &) {
    return "EVariantError";
  } catch (const EZeroDivide &) {
    return "EZeroDivide";
  } catch (const EDivByZero &) {
    return "EDivByZero";
  } catch (const EInvalidOp &) {
    return "EInvalidOp";
  } catch (const EIntOverflow &) {
    return "EIntOverflow";
  } catch (const EInvalidPointer &) {
    return "EInvalidPointer";
  } catch (const Exception &) {
    return "Exception";
  }
}
} // namespace

std::string Outcome(const std::function<Variant()> &compute) {
  try {
    const Variant result = compute();
    const QString text = result.VarType() == varDate ? FloatToStr(result.ToDate()) : VarToStr(result);
    return std::to_string(result.VarType()) + " " + text.toStdString();
  } catch (...) {
    return "!" + ErrorClassName();
  }
}

} // namespace qlx::test
