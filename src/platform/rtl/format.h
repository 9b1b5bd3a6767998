// Format: the platform's %-directive formatting over an array of typed arguments
// (TVarRec), built character by character and never through C printf.
#pragma once

#include "platform/rtl/conversions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/types.h"

#include <QString>
#include <vector>

class TObject;

// One argument of Format: a tagged value with the kinds of the platform's
// "array of const" (its numbering is kept for code that switches on VType).
class TVarRec {
public:
  enum Kind : std::uint8_t {
    vtInteger = 0,
    vtBoolean = 1,
    vtChar = 2,
    vtExtended = 3,
    vtPointer = 5,
    vtObject = 7,
    vtWideChar = 9,
    vtAnsiString = 11,
    vtCurrency = 12,
    vtInt64 = 16,
    vtUnicodeString = 17,
  };

  TVarRec(int value) : kind_(vtInteger), int_(value) {}
  TVarRec(unsigned value);
  TVarRec(long value) : kind_(vtInt64), int_(value) {}
  TVarRec(long long value) : kind_(vtInt64), int_(value) {}
  TVarRec(unsigned long value);
  TVarRec(unsigned long long value);
  TVarRec(double value) : kind_(vtExtended), float_(value) {}
  TVarRec(bool value) : kind_(vtBoolean), int_(value ? 1 : 0) {}
  TVarRec(char value) : kind_(vtChar), ansi_(1, value) {}
  TVarRec(QChar value) : kind_(vtWideChar), wide_(value) {}
  // C++ literals are UTF-8 text; they become unicode strings.
  TVarRec(const char *value) : kind_(vtUnicodeString), wide_(QString::fromUtf8(value ? value : "")) {}
  TVarRec(char *value) : TVarRec(static_cast<const char *>(value)) {}
  // 8-bit text in the system code page (Windows-1252).
  TVarRec(const AnsiString &value) : kind_(vtAnsiString), ansi_(value) {}
  TVarRec(const QString &value) : kind_(vtUnicodeString), wide_(value) {}
  TVarRec(Currency value) : kind_(vtCurrency), int_(value.scaled) {}
  // Other pointers must say what they are (Pointer / Object), never become bool.
  template <class T> TVarRec(T *) = delete;

  // An extended holding an integer: the float directives print every digit of
  // it, as the platform's 80-bit extended does, where a double keeps 15 to 17.
  static TVarRec ExtendedInteger(Int64 value);
  static TVarRec Pointer(const void *value);
  static TVarRec Object(TObject *value);

  Kind VType() const { return kind_; }
  // vtInteger, vtInt64 and vtBoolean (0/1) value; vtCurrency: amount times 10000.
  Int64 IntValue() const { return int_; }
  double FloatValue() const { return float_; }
  // vtExtended made by ExtendedInteger: IntValue holds the integer exactly.
  bool ExactInteger() const { return exactInteger_; }
  // vtChar / vtAnsiString bytes; vtWideChar / vtUnicodeString text.
  const AnsiString &AnsiValue() const { return ansi_; }
  const QString &WideValue() const { return wide_; }
  const void *PointerValue() const { return pointer_; }
  TObject *ObjectValue() const { return object_; }

private:
  TVarRec() = default;
  Kind kind_ = vtInteger;
  Int64 int_ = 0;
  double float_ = 0;
  bool exactInteger_ = false;
  AnsiString ansi_;
  QString wide_;
  const void *pointer_ = nullptr;
  TObject *object_ = nullptr;
};

// %[index:][-][width][.precision]type with types d u e f g n m p s x, '*' taking
// width or precision from the arguments, and %%. A directive that does not fit
// its argument raises EConvertError "Format '<format>' invalid or incompatible with argument".
QString Format(const QString &format, const std::vector<TVarRec> &args);
QString Format(const QString &format, const std::vector<TVarRec> &args, const TFormatSettings &settings);
// Format, except that a format whose directives do not fit args (a typo in a
// translated text) gives the format followed by each argument after a blank,
// so the values still show instead of a format error.
QString FormatShowingArguments(const QString &format, const std::vector<TVarRec> &args);
