// Field values of the current record: conversions between the stored bytes and
// text, numbers, dates and variants.
#include "platform/db/fields.h"

#include "platform/db/data_set.h"
#include "platform/db/db_errors.h"
#include "platform/db/utf16_bytes.h"
#include "platform/db/value_codec.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Turns the stored bytes of one column of the current record into text, numbers, dates and
// variants, and turns such values back into bytes. Readers fetch the cell from the data set, take
// a null pointer as a null value and pick a conversion by the kind a column type is grouped under
// here. Writers encode the value and hand the bytes to the data set, so a field keeps no value of
// its own. Several conversions run through another one, such as text to integer to cell, so a
// change in one method reaches others. A field finds its cell by the index it gets when it is
// added to a TFields list.
enum TValueKind { vkText, vkWideText, vkInteger, vkBoolean, vkFloat, vkBCD, vkDateTime, vkBytes };

// Types not listed end up as vkBytes, so a new numeric or text type must be added here or its cell
// is handled as raw bytes. Memos count as text and therefore go through the code page.
TValueKind KindOf(TFieldType type) {
  switch (type) {
  case ftString: case ftFixedChar: case ftGuid: case ftMemo: case ftFmtMemo: return vkText;
  case ftWideString: case ftFixedWideChar: case ftWideMemo: return vkWideText;
  case ftShortint: case ftSmallint: case ftInteger: case ftAutoInc: case ftLargeint: case ftByte: case ftWord:
  case ftLongWord: return vkInteger;
  case ftBoolean: return vkBoolean;
  case ftFloat: case ftCurrency: case ftSingle: case ftExtended: return vkFloat;
  case ftBCD: case ftFMTBcd: return vkBCD;
  case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: return vkDateTime;
  default: return vkBytes;
  }
}



// Decimal text of a BCD value with the settings' separator, and back.
QString LocalDecimal(const std::string &text, QChar separator) {
  QString result = QString::fromLatin1(text.data(), qsizetype(text.size()));
  // Only the decimal point changes and no grouping is added: with a comma as separator, "1234.50"
  // becomes "1234,50".
  return separator == '.' ? result : result.replace('.', separator);
}

// Writes exactly scale decimals with a full stop, whatever the locale; a negative scale counts as
// 0. The digits come from the double's exact value, so 2.5 at scale 2 gives "2.50" but 2.675 gives
// "2.67", as that double lies just below the half.
std::string FixedText(double value, int scale) {
  char buffer[400];
  // The largest double has 309 digits before the point, so the 400 characters leave room for a
  // sign, the point and 89 decimals.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, scale < 0 ? 0 : scale);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

} // namespace

TField::TField(TDataSet *dataSet, const QString &fieldName, TFieldType dataType, int size, const TFieldLayout &layout)
    : dataSet_(dataSet), fieldName_(fieldName), dataType_(dataType), size_(size), layout_(layout) {
  // Currency columns start out with the currency display; SetCurrency can switch it for other
  // numeric columns or turn it off.
  currency_ = dataType == ftCurrency;
}

// AsVariant reads through Cell as usual, so this relies on the data set presenting the old record
// for as long as the callback runs.
Variant TField::OldValue() const {
  Variant value;
  dataSet_->PeekOldRecord([&] { value = AsVariant(); });
  return value;
}

// Null stands for a null value. A field without a data set also reads as null, while the setters
// require one.
const char *TField::Cell() const { return dataSet_ ? dataSet_->FieldCell(index_) : nullptr; }

void TField::SetCell(std::string bytes) { dataSet_->SetFieldCell(index_, std::move(bytes)); }

// It does not return, which lets the default branches of the value-returning readers end without a
// result.
void TField::ConversionError(const QString &typeName) const {
  throw EDatabaseError(QStringLiteral("Cannot access field '%1' as type %2").arg(fieldName_, typeName));
}

// Null gives an empty string, the same as an empty text, so callers that must tell them apart ask
// IsNull. The result is the plain text of the value: display format, currency format and OnGetText
// play no part.
QString TField::AsString() const {
  const char *cell = Cell();
  if (!cell)
    return {};
  const TFormatSettings &settings = dataSet_->FormatSettings();
  switch (KindOf(dataType_)) {
  case vkText: {
    std::string_view bytes = CellBytes(layout_, cell);
    // A string column's text ends at its first zero byte, so the bytes "AB\0\0" read as "AB".
    // Without a zero byte find gives npos and the whole cell is kept. Blobs keep all their bytes.
    if (!IsBlob())
      bytes = bytes.substr(0, bytes.find('\0'));
    return AnsiToWideCP(AnsiString(bytes), dataSet_->CodePage());
  }
  case vkWideText: return FromUtf16Le(CellBytes(layout_, cell));
  case vkInteger: return IntToStr(AsLargeInt());
  case vkBoolean: return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
  case vkFloat: return FloatText(AsFloat(), false);
  // The digits come straight from the decimal text and not through a double, so long values keep
  // every digit.
  case vkBCD: return LocalDecimal(CellBcdText(layout_, cell), settings.DecimalSeparator);
  case vkDateTime: return DateTimeText(AsDateTime(), false);
  case vkBytes: {
    std::string_view bytes = CellBytes(layout_, cell);
    // Latin-1 maps each byte to the character with the same code, so byte 0xE9 becomes U+00E9 and
    // SetAsString can turn it back into the same byte.
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  }
  }
  return {};
}

QString TField::FloatText(double value, bool display) const {
  const TFormatSettings &settings = dataSet_->FormatSettings();
  // A display format wins over the currency format, and both apply only when the text is for
  // display.
  if (display && !displayFormat_.isEmpty())
    return FormatFloat(displayFormat_, value, settings);
  if (display && currency_)
    return FloatToStrF(value, ffCurrency, 15, settings.CurrencyDecimals, settings);
  // A single holds about 7 significant digits. Stored 0.1 widens to 0.100000001490116 as a double,
  // and 15 digits would show that tail where 7 give 0.1.
  const int precision = dataType_ == ftSingle ? 7 : 15;
  return FloatToStrF(value, ffGeneral, precision, 0, settings);
}

QString TField::DateTimeText(TDateTime value, bool display) const {
  const TFormatSettings &settings = dataSet_->FormatSettings();
  if (display && !displayFormat_.isEmpty())
    return FormatDateTime(displayFormat_, value, settings);
  // Without a display format the column type decides which parts appear: the date, the time or
  // both.
  switch (dataType_) {
  case ftDate: return DateToStr(value, settings);
  case ftTime: return TimeToStr(value, settings);
  default: return DateTimeToStr(value, settings);
  }
}

QString TField::ClassDescription() const {
  QString name;
  switch (dataType_) {
  case ftMemo: name = "Memo"; break;
  case ftWideMemo: name = "WideMemo"; break;
  case ftFmtMemo: name = "FmtMemo"; break;
  case ftGraphic: name = "Graphic"; break;
  case ftTypedBinary: name = "TypedBinary"; break;
  case ftParadoxOle: name = "ParadoxOle"; break;
  case ftDBaseOle: name = "DBaseOle"; break;
  default: name = "Blob"; break;
  }
  // The case tells whether there is a value: a null memo shows "(Memo)", a filled one "(MEMO)".
  return "(" + (IsNull() ? name : name.toUpper()) + ")";
}

// The handler starts from the formatted text and may change it in place; it also runs for null
// values and blobs. The const_cast is needed because the handler takes a non-const sender.
QString TField::DisplayText() const {
  QString text = FormattedText();
  if (OnGetText)
    OnGetText(const_cast<TField *>(this), text, true);
  return text;
}

QString TField::FormattedText() const {
  // Tested before the null check, so that a null blob still shows its class description and not an
  // empty text.
  if (IsBlob())
    return ClassDescription();
  const char *cell = Cell();
  if (!cell)
    return {};
  switch (KindOf(dataType_)) {
  // Without a display format the integer's own digits are printed, with no detour through a
  // double.
  case vkInteger: return displayFormat_.isEmpty() ? AsString() : FormatFloat(displayFormat_, double(AsLargeInt()), dataSet_->FormatSettings());
  case vkFloat: return FloatText(AsFloat(), true);
  case vkBCD:
    // A decimal keeps all its stored digits unless a display format or the currency format asks
    // for the double-based formatting.
    return displayFormat_.isEmpty() && !currency_ ? AsString() : FloatText(AsFloat(), true);
  case vkDateTime: return DateTimeText(AsDateTime(), true);
  default: return AsString();
  }
}

QString TField::AsDecimalText() const {
  // The type is checked before the value, so a column of another kind raises the error even when
  // it is null. HasDecimalText is the test that does not throw.
  if (KindOf(dataType_) != vkBCD)
    ConversionError("decimal text");
  const char *cell = Cell();
  return cell ? QString::fromStdString(CellBcdText(layout_, cell)) : QString();
}

bool TField::HasDecimalText() const { return KindOf(dataType_) == vkBCD && !IsNull(); }

// Null reads as 0, which is also a valid value; IsNull tells them apart.
Int64 TField::AsLargeInt() const {
  const char *cell = Cell();
  if (!cell)
    return 0;
  switch (KindOf(dataType_)) {
  case vkInteger: return CellInt(layout_, cell);
  case vkBoolean: return AsBoolean() ? 1 : 0;
  case vkFloat:
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  case vkBCD: return Int64(std::llround(AsFloat()));
  case vkText:
  case vkWideText: return StrToInt64(AsString());
  default: ConversionError("Integer");
  }
}

int TField::AsInteger() const {
  Int64 value = AsLargeInt();
  // The range is checked on the 64-bit value before the cast, so 3000000000 raises an error and
  // does not wrap to a negative number.
  if (value < INT32_MIN || value > INT32_MAX)
    throw ERangeError(QStringLiteral("Value of field '%1' is out of the integer range").arg(fieldName_));
  return int(value);
}

double TField::AsFloat() const {
  const char *cell = Cell();
  if (!cell)
    return 0;
  switch (KindOf(dataType_)) {
  case vkInteger: return double(CellInt(layout_, cell));
  case vkFloat: return CellFloat(layout_, cell);
  case vkBCD: {
    std::string text = CellBcdText(layout_, cell);
    double value = 0;
    // from_chars expects a full stop and ignores the locale, which fits the codec's decimal text.
    // The settings' separator matters only for text columns, further down.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }
  // A date comes out as its day number with the time as the fraction; the filter code compares
  // dates in this form.
  case vkDateTime: return AsDateTime();
  case vkText:
  case vkWideText: return StrToFloat(AsString(), dataSet_->FormatSettings());
  default: ConversionError("Float");
  }
}

::Currency TField::AsCurrency() const { return ::Currency::FromDouble(AsFloat()); }

bool TField::AsBoolean() const {
  const char *cell = Cell();
  if (!cell)
    return false;
  switch (KindOf(dataType_)) {
  case vkBoolean:
  // The cell is read as an unsigned integer of the column's size, and any non-zero pattern is
  // true, not just 1. SetAsBoolean writes with the same layout, so the two must stay in step.
  case vkInteger: return CellInt({pktUInt, layout_.size, false}, cell) != 0;
  case vkText:
  case vkWideText: {
    QString text = AsString();
    // Case is ignored, and any text outside the two lists raises an error, an empty one included.
    // SetAsString accepts the same words, so a new word belongs in both places.
    if (SameText(text, "True") || SameText(text, "T") || SameText(text, "Y") || text == "1")
      return true;
    if (SameText(text, "False") || SameText(text, "F") || SameText(text, "N") || text == "0")
      return false;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
  }
  default: ConversionError("Boolean");
  }
}

TDateTime TField::AsDateTime() const {
  const char *cell = Cell();
  // Null gives day number 0, which is a date in its own right, so test IsNull first where it
  // matters.
  if (!cell)
    return 0;
  switch (KindOf(dataType_)) {
  case vkDateTime: return CellDateTime(layout_, cell);
  case vkFloat:
  case vkBCD:
  // Numbers are taken as day counts: 1.5 is noon of the day numbered 1.
  case vkInteger: return AsFloat();
  case vkText:
  case vkWideText: return StrToDateTime(AsString(), dataSet_->FormatSettings());
  default: ConversionError("DateTime");
  }
}

Variant TField::AsVariant() const {
  const char *cell = Cell();
  // Unlike the typed readers, which give 0, false or an empty string, this one keeps null apart
  // from a value.
  if (!cell)
    return Variant::Null();
  switch (dataType_) {
  // The casts pick the variant type of the column's own width, so a caller can still see a small
  // integer as such.
  case ftShortint: return Variant::FromShortInt(std::int8_t(CellInt(layout_, cell)));
  case ftSmallint: return Variant::FromSmallint(std::int16_t(CellInt(layout_, cell)));
  case ftByte: return Variant::FromByte(std::uint8_t(CellInt(layout_, cell)));
  case ftWord: return Variant::FromWord(std::uint16_t(CellInt(layout_, cell)));
  case ftLongWord: return Variant::FromLongWord(std::uint32_t(CellInt(layout_, cell)));
  case ftInteger:
  case ftAutoInc: return Variant(int(CellInt(layout_, cell)));
  case ftLargeint: return Variant(CellInt(layout_, cell));
  case ftBoolean: return Variant(AsBoolean());
  case ftSingle: return Variant::FromSingle(float(CellFloat(layout_, cell)));
  case ftFloat:
  case ftCurrency:
  case ftExtended: return Variant(AsFloat());
  case ftFMTBcd: {
    // A decimal of up to four places is exact as currency, as a BCD field's
    // value is: as a double, 2.675 would lie below its half and print 2.67.
    constexpr double kCurrencyLimit = 9e14;
    const double value = AsFloat();
    // With four decimal places 9e14 scales to 9e18, just under the 64-bit limit of about 9.22e18;
    // larger values, or scales above 4, go out as a double.
    if (size_ <= 4 && std::fabs(value) < kCurrencyLimit)
      return Variant::FromCurrency(::Currency::FromDouble(value).scaled);
    return Variant(value);
  }
  case ftBCD: return Variant::FromCurrency(AsCurrency().scaled);
  case ftDate:
  case ftTime:
  case ftDateTime:
  case ftTimeStamp: return Variant::FromDate(AsDateTime());
  default: break;
  }
  // Byte data goes out as an undecoded byte string, while the text types left over are decoded by
  // AsString.
  if (KindOf(dataType_) == vkBytes)
    return Variant(AnsiString(CellBytes(layout_, cell)));
  return Variant(AsString());
}

std::string TField::AsBytes() const {
  const char *cell = Cell();
  if (!cell)
    return {};
  switch (KindOf(dataType_)) {
  case vkText:
  case vkWideText:
  case vkBytes: return std::string(CellBytes(layout_, cell));
  // Numbers, booleans and dates give the raw cell as stored, layout_.size bytes long, and not a
  // readable form.
  default: return std::string(cell, std::size_t(layout_.size));
  }
}

void TField::SetAsString(const QString &value) {
  const TValueKind kind = KindOf(dataType_);
  // For numbers, dates and booleans an empty text means null; for text and byte columns it is a
  // value. The test comes before trimming, so a text of blanks still reaches the parser.
  if (value.isEmpty() && kind != vkText && kind != vkWideText && kind != vkBytes) {
    Clear();
    return;
  }
  switch (kind) {
  case vkText: {
    // Text longer than the column is cut without an error: "ABCDEF" in a column of size 4 becomes
    // "ABCD". The cut comes before the code page check, so a character beyond the limit cannot
    // cause a refusal. A size of 0 or less means no limit.
    const QString text = IsBlob() ? value : value.left(size_ > 0 ? size_ : value.size());
    AnsiString bytes = WideToAnsiCP(text, dataSet_->CodePage());
    // Must run before SetCell, since it reports a lost character by throwing.
    CheckEncoded(text, bytes);
    SetCell(BytesCell(layout_, bytes));
    break;
  }
  // No check for lost characters is needed here, as UTF-16 can hold whatever a QString holds.
  case vkWideText: SetCell(BytesCell(layout_, ToUtf16Le(IsBlob() || size_ <= 0 ? value : value.left(size_)))); break;
  case vkInteger: SetAsLargeInt(StrToInt64(value.trimmed())); break;
  case vkBoolean:
    if (SameText(value, "True") || SameText(value, "T") || SameText(value, "Y") || value == "1")
      SetAsBoolean(true);
    else if (SameText(value, "False") || SameText(value, "F") || SameText(value, "N") || value == "0")
      SetAsBoolean(false);
    else
      throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(value));
    break;
  case vkFloat: SetAsFloat(StrToFloat(value, dataSet_->FormatSettings())); break;
  case vkBCD: {
    QString text = value.trimmed();
    // The codec reads decimals with a full stop, so "12,50" becomes "12.50" under a comma setting.
    // The digits go in without passing through a double.
    text.replace(dataSet_->FormatSettings().DecimalSeparator, '.');
    SetCell(BcdCell(layout_, text.toStdString(), size_));
    break;
  }
  case vkDateTime: {
    const TFormatSettings &settings = dataSet_->FormatSettings();
    SetAsDateTime(dataType_ == ftDate   ? StrToDate(value, settings)
                  : dataType_ == ftTime ? StrToTime(value, settings)
                                        : StrToDateTime(value, settings));
    break;
  }
  case vkBytes: SetAsBytes(value.toLatin1().toStdString()); break;
  }
}

void TField::SetAsLargeInt(Int64 value) {
  switch (KindOf(dataType_)) {
  case vkInteger: SetCell(IntCell(layout_, value)); break;
  case vkBoolean: SetAsBoolean(value != 0); break;
  case vkFloat:
  case vkBCD:
  case vkDateTime: SetAsFloat(double(value)); break;
  // Text and byte columns receive the decimal digits as text.
  default: SetAsString(IntToStr(value)); break;
  }
}

void TField::SetAsFloat(double value) {
  switch (KindOf(dataType_)) {
  case vkFloat: SetCell(FloatCell(layout_, value)); break;
  // The value is rounded to the column's scale here, so 2.5 at scale 2 is stored from "2.50".
  case vkBCD: SetCell(BcdCell(layout_, FixedText(value, size_), size_)); break;
  case vkDateTime: SetAsDateTime(value); break;
  // Rounds to the nearest integer as AsLargeInt does, so 2.7 is stored as 3.
  case vkInteger: SetAsLargeInt(Int64(std::llround(value))); break;
  case vkText:
  case vkWideText: SetAsString(FloatToStr(value, dataSet_->FormatSettings())); break;
  default: ConversionError("Float");
  }
}

void TField::SetAsCurrency(::Currency value) { SetAsFloat(value.ToDouble()); }

void TField::SetAsBoolean(bool value) {
  switch (KindOf(dataType_)) {
  case vkBoolean: SetCell(IntCell({pktUInt, layout_.size, false}, value ? 1 : 0)); break;
  case vkInteger: SetAsLargeInt(value ? 1 : 0); break;
  case vkText:
  // SetAsString cuts the word to the column's size, so a column of size 1 holds "T" or "F", which
  // AsBoolean reads back.
  case vkWideText: SetAsString(value ? "True" : "False"); break;
  default: ConversionError("Boolean");
  }
}

// Integer columns are refused here, although AsDateTime reads them as day numbers.
void TField::SetAsDateTime(TDateTime value) {
  switch (KindOf(dataType_)) {
  case vkDateTime: SetCell(DateTimeCell(layout_, value)); break;
  case vkFloat:
  case vkBCD: SetAsFloat(value); break;
  case vkText:
  case vkWideText: SetAsString(DateTimeToStr(value, dataSet_->FormatSettings())); break;
  default: ConversionError("DateTime");
  }
}

void TField::CheckEncoded(const QString &text, const AnsiString &bytes) const {
  // The code page writes "?" for a character it has none for: the value would
  // change without a word, so it is refused and the field keeps what it held.
  if (std::count(bytes.begin(), bytes.end(), '?') == text.count(u'?'))
    return;
  // Looks for the first character the code page lacks, so that the message can name it.
  for (const QChar c : text)
    if (!CodePageHolds(c, dataSet_->CodePage()))
      throw EConvertError(QStringLiteral("'%1' cannot be stored in field '%2': its code page %3 has no character '%4'")
                              .arg(text, DisplayLabel())
                              .arg(dataSet_->CodePage())
                              .arg(c));
  // Reached when the counts differ although each UTF-16 unit passes the lookup on its own.
  throw EConvertError(QStringLiteral("'%1' cannot be stored in field '%2': its code page %3 lacks some of its characters")
                          .arg(text, DisplayLabel())
                          .arg(dataSet_->CodePage()));
}

void TField::SetAsVariant(const Variant &value) {
  if (value.IsNull() || value.IsEmpty()) {
    Clear();
    return;
  }
  // The column's kind picks the conversion, not the type the variant holds.
  switch (KindOf(dataType_)) {
  case vkInteger: SetAsLargeInt(value.ToInt64()); break;
  case vkBoolean: SetAsBoolean(value.ToBool()); break;
  case vkFloat:
  case vkBCD: SetAsFloat(value.ToDouble()); break;
  case vkDateTime: SetAsDateTime(value.ToDate()); break;
  case vkBytes: SetAsBytes(value.ToAnsiString()); break;
  default: SetAsString(value.ToString()); break;
  }
}

// Bytes go in without code page conversion or CheckEncoded, so for text columns the caller must
// supply them in the data set's code page, or as UTF-16LE for wide ones.
void TField::SetAsBytes(std::string_view value) { SetCell(BytesCell(layout_, value)); }

// No cell at all is null, which differs from a cell holding an empty value.
void TField::Clear() { dataSet_->SetFieldCell(index_, std::nullopt); }

// A null field writes nothing, so the stream alone cannot tell null from an empty value.
void TField::SaveToStream(TStream &stream) const {
  std::string bytes = AsBytes();
  stream.WriteBuffer(bytes.data(), Int64(bytes.size()));
}

void TField::LoadFromStream(TStream &stream) {
  // Reads from the stream's current position to its end, so a caller that has just written the
  // stream must rewind it first. With nothing left to read the field is set to empty bytes, not
  // cleared.
  std::string bytes(std::size_t(stream.Size() - stream.Position()), '\0');
  stream.ReadBuffer(bytes.data(), Int64(bytes.size()));
  SetAsBytes(bytes);
}

// Integer widths fit the longest value with its sign: -128 takes 4 characters and -2147483648
// takes 11.
int TField::DefaultWidth() const {
  switch (dataType_) {
  case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar: return size_;
  case ftGuid: return 38;
  case ftShortint: return 4;
  case ftByte: return 3;
  case ftSmallint: return 6;
  case ftWord: return 5;
  case ftInteger: case ftAutoInc: return 11;
  case ftLongWord: return 10;
  case ftLargeint: return 15;
  case ftBoolean: return 5;
  case ftDate: case ftTime: return 10;
  case ftDateTime: case ftTimeStamp: return 18;
  // Two characters more than the digits leave room for the sign and the decimal point; precision
  // 10 gives 12.
  case ftBCD: case ftFMTBcd: return precision_ > 0 ? precision_ + 2 : 10;
  case ftBytes: case ftVarBytes: return size_ * 2;
  default: return 10;
  }
}

// The result is a view into the caller's bytes, so those must outlive it. A blob without a
// matching header comes back whole.
std::string_view GraphicWithoutHeader(std::string_view blob) {
  if (blob.size() >= 8 && blob[0] == 1 && blob[1] == 0 && blob[2] == 0 && blob[3] == 1) {
    std::uint32_t rest = 0;
    // The length is stored lowest byte first, so the loop runs from byte 7 down to 4: the bytes 10
    // 02 00 00 in hex give 0x210, or 528.
    for (int i = 7; i >= 4; --i)
      rest = rest << 8 | static_cast<unsigned char>(blob[i]);
    // The length must match as well, so that a picture that merely begins with the same four bytes
    // keeps them.
    if (rest == blob.size() - 8)
      return blob.substr(8);
  }
  return blob;
}

// Searches in order, so the first of several fields with the same name wins. The list still owns
// the field it returns.
TField *TFields::FindField(const QString &fieldName) const {
  for (const auto &field : fields_)
    if (SameText(field->FieldName(), fieldName))
      return field.get();
  return nullptr;
}

void TFields::Add(std::unique_ptr<TField> field) {
  // The index selects the field's cell in the data set, so fields must be added in the order of
  // the record's cells. It is taken before the push, while the size is still the new position.
  field->index_ = int(fields_.size());
  fields_.push_back(std::move(field));
}

std::unique_ptr<TField> CreateField(TDataSet *dataSet, const QString &fieldName, TFieldType dataType, int size,
                                    const TFieldLayout &layout) {
  // T appears in no parameter, so it cannot be deduced and is named through operator() in the
  // calls below. The conversions follow the data type passed along, not the class.
  auto make = [&]<class T>() -> std::unique_ptr<TField> { return std::make_unique<T>(dataSet, fieldName, dataType, size, layout); };
  switch (dataType) {
  case ftString: case ftFixedChar: return make.operator()<TStringField>();
  case ftGuid: return make.operator()<TGuidField>();
  case ftWideString: case ftFixedWideChar: return make.operator()<TWideStringField>();
  case ftSmallint: return make.operator()<TSmallintField>();
  case ftShortint: return make.operator()<TShortintField>();
  case ftByte: return make.operator()<TByteField>();
  case ftWord: return make.operator()<TWordField>();
  case ftInteger: return make.operator()<TIntegerField>();
  case ftAutoInc: return make.operator()<TAutoIncField>();
  case ftLongWord: return make.operator()<TLongWordField>();
  case ftLargeint: return make.operator()<TLargeintField>();
  case ftFloat: return make.operator()<TFloatField>();
  case ftCurrency: return make.operator()<TCurrencyField>();
  case ftSingle: return make.operator()<TSingleField>();
  case ftExtended: return make.operator()<TExtendedField>();
  case ftBCD: return make.operator()<TBCDField>();
  case ftFMTBcd: return make.operator()<TFMTBCDField>();
  case ftBoolean: return make.operator()<TBooleanField>();
  case ftDate: return make.operator()<TDateField>();
  case ftTime: return make.operator()<TTimeField>();
  case ftDateTime: return make.operator()<TDateTimeField>();
  case ftTimeStamp: return make.operator()<TSQLTimeStampField>();
  case ftBytes: return make.operator()<TBytesField>();
  case ftVarBytes: return make.operator()<TVarBytesField>();
  case ftMemo: case ftFmtMemo: return make.operator()<TMemoField>();
  case ftWideMemo: return make.operator()<TWideMemoField>();
  case ftGraphic: case ftTypedBinary: return make.operator()<TGraphicField>();
  case ftBlob: case ftParadoxOle: case ftDBaseOle: return make.operator()<TBlobField>();
  default: break;
  }
  // An unsupported type raises an error, so callers do not get a null field.
  throw EDatabaseError(QStringLiteral("Field '%1' has the unsupported type %2").arg(fieldName, FieldTypeName(dataType)));
}
