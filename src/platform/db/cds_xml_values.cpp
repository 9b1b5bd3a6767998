// Conversions between ROW attribute texts and cell bytes.
#include "platform/db/cds_xml_values.h"

#include "platform/db/db_errors.h"
#include "platform/db/utf16_bytes.h"
#include "platform/db/value_codec.h"
#include "platform/db/xml_tag_scanner.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"

#include <QByteArray>
#include <charconv>
#include <cmath>

namespace {

// Converts between the text of a row attribute and the bytes of a cell, in both directions,
// choosing by the type code of the field's layout. XmlValueToCell resolves references through
// XmlAttributeText, parses the text with small helpers that return false on bad input, and reports
// failure with the field's name through BadValue. AppendXmlValue is the reverse and produces
// UTF-8, with character data passing through AppendXmlEscaped. Strings change code page by way of
// QString unless their bytes can be copied as they are.
bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  return true;
}

QString Decode(std::string_view bytes, bool utf8, int codePage) {
  if (utf8)
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  // Pure ASCII needs no code page conversion.
  if (IsAscii(bytes))
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  return AnsiToWideCP(AnsiString(bytes), codePage);
}

// Quotes at most 64 bytes of the value, which keeps the message short when a large memo or blob is
// damaged.
[[noreturn]] void BadValue(const TPacketField &field, std::string_view raw) {
  throw EPacketError(QStringLiteral("Damaged XML packet: \"%1\" is not a valid value of field \"%2\"")
                         .arg(QString::fromUtf8(raw.data(), qsizetype(std::min<std::size_t>(raw.size(), 64))), field.name));
}

// Blanks and a plus sign are stripped by hand because std::from_chars accepts neither: " +12 "
// gives 12. The text must then be consumed completely, so empty text and "12x" fail, as does a
// minus sign for an unsigned T.
template <class T> bool ParseNumber(std::string_view text, T &value) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Reads exactly count digits and checks the length first, so callers may ask for positions past
// the end and get false.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int &value) {
  if (at + count > text.size())
    return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// hh:nn:ss[mmm] (also hh:nn:ss.mmm) into milliseconds of the day.
bool ParseTime(std::string_view text, Int64 &ms) {
  int hour, minute, second, milli = 0;
  // The size test stands before the first index into text, so short input never reaches text[2] or
  // text[5].
  if (!Digits(text, 0, 2, hour) || text.size() < 8 || text[2] != ':' || !Digits(text, 3, 2, minute) ||
      text[5] != ':' || !Digits(text, 6, 2, second))
    return false;
  std::string_view rest = text.substr(8);
  if (!rest.empty() && rest.front() == '.')
    rest.remove_prefix(1);
  // At most three fraction digits are read; further characters are ignored.
  if (!rest.empty() && !Digits(rest, 0, rest.size() > 3 ? 3 : rest.size(), milli))
    return false;
  // Scales a short fraction to milliseconds: ".5" becomes 500 and ".12" becomes 120.
  if (rest.size() == 1)
    milli *= 100;
  else if (rest.size() == 2)
    milli *= 10;
  if (hour > 23 || minute > 59 || second > 59)
    return false;
  // "01:02:03250" gives 3723 seconds and 250 ms, that is 3723250. The range check above keeps the
  // result below one day.
  ms = ((hour * 60 + minute) * 60 + second) * 1000LL + milli;
  return true;
}

// Looks only at the first eight characters, yyyymmdd, so it also serves for timestamps. A caller
// that wants a bare date must check the length itself.
bool ParseDate(std::string_view text, TDateTime &date) {
  int year, month, day;
  return text.size() >= 8 && Digits(text, 0, 4, year) && Digits(text, 4, 2, month) && Digits(text, 6, 2, day) &&
         TryEncodeDate(year, month, day, date);
}



bool IsTextBlob(const TPacketField &field) { return field.dataType == ftMemo; }

// Writes the last two decimal digits with a leading zero, so 7 gives "07" and 250 gives "50".
void AppendTwo(std::string &out, int value) {
  out.push_back(char('0' + value / 10 % 10));
  out.push_back(char('0' + value % 10));
}

void AppendDate(std::string &out, TDateTime value) {
  int year, month, day;
  DecodeDate(value, year, month, day);
  AppendTwo(out, year / 100);
  AppendTwo(out, year % 100);
  AppendTwo(out, month);
  AppendTwo(out, day);
}

// Writes the form ParseTime reads, with the milliseconds directly after the seconds: 3723250 gives
// "01:02:03250".
void AppendTime(std::string &out, Int64 ms) {
  AppendTwo(out, int(ms / 3600000));
  out.push_back(':');
  AppendTwo(out, int(ms / 60000 % 60));
  out.push_back(':');
  AppendTwo(out, int(ms / 1000 % 60));
  out.push_back(char('0' + ms % 1000 / 100));
  AppendTwo(out, int(ms % 100));
}

} // namespace

// Decodes the stretches between references piece by piece and adds each referenced character
// directly, so a character reference can name one that the document's code page lacks.
QString XmlAttributeText(std::string_view raw, bool utf8, int codePage) {
  if (!HasReferences(raw))
    return Decode(raw, utf8, codePage);
  QString text;
  std::size_t pos = 0;
  while (pos < raw.size()) {
    std::size_t amp = raw.find('&', pos);
    text += Decode(raw.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos), utf8, codePage);
    if (amp == std::string_view::npos)
      break;
    std::size_t semi = raw.find(';', amp);
    // Limits a reference to 11 characters between & and ;, so a stray ampersand is reported
    // instead of being paired with a distant semicolon.
    if (semi == std::string_view::npos || semi - amp > 12)
      throw EPacketError(QStringLiteral("Damaged XML packet: unterminated reference in \"%1\"").arg(Decode(raw.substr(0, 64), utf8, codePage)));
    std::string_view name = raw.substr(amp + 1, semi - amp - 1);
    if (name == "amp") text += '&';
    else if (name == "lt") text += '<';
    else if (name == "gt") text += '>';
    else if (name == "quot") text += '"';
    else if (name == "apos") text += '\'';
    else if (!name.empty() && name[0] == '#') {
      std::uint32_t code = 0;
      bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
      // Skips "#x" or "#": for "&#x41;" the digits are "41", read in base 16 as 65, the letter A.
      std::string_view digits = name.substr(hex ? 2 : 1);
      auto result = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() || code > 0x10FFFF)
        throw EPacketError(QStringLiteral("Damaged XML packet: bad character reference &%1;").arg(QString::fromLatin1(name.data(), qsizetype(name.size()))));
      const char32_t ucs4 = code;
      text += QString::fromUcs4(&ucs4, 1);
    } else {
      throw EPacketError(QStringLiteral("Damaged XML packet: unknown entity &%1;").arg(QString::fromLatin1(name.data(), qsizetype(name.size()))));
    }
    pos = semi + 1;
  }
  return text;
}

void XmlValueToCell(const TPacketField &field, std::string_view raw, bool utf8, int documentCodePage,
                    int valueCodePage, std::string &cell) {
  const TFieldLayout &layout = field.type.layout;
  // Owns the resolved text that the view in text points to, so it must live as long as text is
  // used.
  std::string unescaped;
  std::string_view text = raw;
  const bool references = HasReferences(raw);
  // Numbers, dates and base64 are ASCII; resolve references only when present.
  auto ascii = [&]() -> std::string_view {
    if (references) {
      unescaped = XmlAttributeText(raw, utf8, documentCodePage).toStdString();
      text = unescaped;
    }
    return text;
  };
  switch (layout.typeCode) {
  case pktInt: {
    Int64 value = 0;
    if (!ParseNumber(ascii(), value))
      BadValue(field, raw);
    // For size 1 this admits -128 to 127. Size 8 is left out because the shift would overflow, and
    // ParseNumber has already refused what an Int64 cannot hold.
    if (layout.size < 8 && (value < -(Int64(1) << (8 * layout.size - 1)) || value >= (Int64(1) << (8 * layout.size - 1))))
      BadValue(field, raw);
    cell = IntCell(layout, value);
    return;
  }
  case pktUInt: {
    std::uint64_t value = 0;
    // Any bit left above the field's size means overflow: 65536 in a two-byte field shifts to 1.
    // Shifting by 64 bits is undefined, hence the test for size 8.
    if (!ParseNumber(ascii(), value) || (layout.size < 8 && value >> (8 * layout.size)))
      BadValue(field, raw);
    cell = IntCell(layout, Int64(value));
    return;
  }
  case pktBool: {
    const std::string_view value = ascii();
    QByteArray upper = QByteArray(value.data(), qsizetype(value.size())).trimmed().toUpper();
    if (upper != "TRUE" && upper != "FALSE" && upper != "1" && upper != "0")
      BadValue(field, raw);
    cell = IntCell({pktUInt, layout.size, false}, upper == "TRUE" || upper == "1" ? 1 : 0);
    return;
  }
  case pktFloat:
  case pktSingle: {
    double value = 0;
    if (!ParseNumber(ascii(), value))
      BadValue(field, raw);
    cell = FloatCell(layout, value);
    return;
  }
  case pktBCD:
  case pktFmtBCD:
    // A conversion error is turned into a packet error, so callers see one kind of exception for
    // damaged values.
    try {
      cell = BcdCell(layout, ascii(), field.type.decimals);
    } catch (const EConvertError &) {
      BadValue(field, raw);
    }
    return;
  case pktDate: {
    TDateTime date = 0;
    // ascii() also updates text, and || makes it run first, so the length test sees the text with
    // its references resolved.
    if (!ParseDate(ascii(), date) || text.size() != 8)
      BadValue(field, raw);
    cell = DateTimeCell(layout, date);
    return;
  }
  case pktTime: {
    Int64 ms = 0;
    if (!ParseTime(ascii(), ms))
      BadValue(field, raw);
    // The cell is built from a fraction of a day, noon being 0.5.
    cell = DateTimeCell(layout, double(ms) / MsPerDay);
    return;
  }
  case pktTimeStamp:
  case pktSQLTimeStamp: {
    TDateTime date = 0;
    Int64 ms = 0;
    // The time part is optional; without it ms stays 0, which is midnight. If anything follows the
    // date it must be a T and a valid time.
    if (!ParseDate(ascii(), date) || (text.size() > 8 && (text[8] != 'T' || !ParseTime(text.substr(9), ms))))
      BadValue(field, raw);
    // Before day zero the time fraction counts away from zero: 06:00 on day -2 is -2.25, not
    // -1.75.
    cell = DateTimeCell(layout, date < 0 ? date - double(ms) / MsPerDay : date + double(ms) / MsPerDay);
    return;
  }
  case pktZString:
    // The raw bytes can be stored directly only if they mean the same in the value code page:
    // ASCII within UTF-8, or identical code pages. References always need resolving first.
    if (!references && (utf8 ? IsAscii(raw) : documentCodePage == valueCodePage)) {
      cell = BytesCell(layout, raw);
      return;
    }
    cell = BytesCell(layout, WideToAnsiCP(XmlAttributeText(raw, utf8, documentCodePage), valueCodePage));
    return;
  case pktUnicode: cell = BytesCell(layout, ToUtf16Le(XmlAttributeText(raw, utf8, documentCodePage))); return;
  default: break;
  }
  // Byte fields: memo texts are plain text, everything else base64.
  if (IsTextBlob(field)) {
    if (!references && (utf8 ? IsAscii(raw) : documentCodePage == valueCodePage))
      cell = BytesCell(layout, raw);
    else
      cell = BytesCell(layout, WideToAnsiCP(XmlAttributeText(raw, utf8, documentCodePage), valueCodePage));
    return;
  }
  if (field.dataType == ftWideMemo) {
    cell = BytesCell(layout, ToUtf16Le(XmlAttributeText(raw, utf8, documentCodePage)));
    return;
  }
  const std::string_view base64 = ascii();
  // Strict decoding, so an invalid character is reported instead of being skipped and yielding
  // different bytes.
  auto decoded = QByteArray::fromBase64Encoding(QByteArray(base64.data(), qsizetype(base64.size())),
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded)
    BadValue(field, raw);
  cell = BytesCell(layout, std::string_view(decoded.decoded.constData(), std::size_t(decoded.decoded.size())));
}

void AppendXmlEscaped(std::string &out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&apos;"; break;
    // Line breaks and tabs become references because an XML parser normalises them to spaces when
    // they stand literally in an attribute.
    case '\r': out += "&#013;"; break;
    case '\n': out += "&#010;"; break;
    case '\t': out += "&#009;"; break;
    default:
      // The cast matters where char is signed: bytes of a multi-byte UTF-8 character would be
      // negative and count as control characters.
      if (static_cast<unsigned char>(c) < 0x20)
        throw EDatabaseError(QStringLiteral("The text holds the control character 0x%1, which an XML packet cannot store")
                                 .arg(int(c), 2, 16, QLatin1Char('0')));
      out.push_back(c);
    }
  }
}

void AppendXmlValue(std::string &out, const TPacketField &field, const char *cell, int valueCodePage) {
  const TFieldLayout &layout = field.type.layout;
  switch (layout.typeCode) {
  case pktInt: out += std::to_string(CellInt(layout, cell)); return;
  // The cast makes eight-byte values with the top bit set print as large positive numbers.
  case pktUInt: out += std::to_string(std::uint64_t(CellInt(layout, cell))); return;
  case pktBool: out += CellInt({pktUInt, layout.size, false}, cell) ? "TRUE" : "FALSE"; return;
  case pktFloat:
  case pktSingle: {
    char buffer[64];
    double value = CellFloat(layout, cell);
    // std::to_chars gives the shortest text that reads back to the same value. Four-byte fields
    // are formatted as single, so 0.1 prints as 0.1 and not with the extra digits of its double
    // form.
    auto result = layout.size == 4 ? std::to_chars(buffer, buffer + sizeof buffer, ToSingle(value))
                                   : std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
    return;
  }
  case pktBCD:
  case pktFmtBCD: out += CellBcdText(layout, cell); return;
  case pktDate: AppendDate(out, CellDateTime(layout, cell)); return;
  case pktTime: AppendTime(out, CellInt({pktUInt, 4, false}, cell)); return;
  case pktTimeStamp:
  case pktSQLTimeStamp: {
    Int64 day = 0, ms = 0;
    const TDateTime value = CellDateTime(layout, cell);
    DateTimeToPacket(value, day, ms);
    AppendDate(out, value);
    // Midnight is written as the date alone, which XmlValueToCell reads back with a time of 0.
    if (ms != 0) {
      out.push_back('T');
      AppendTime(out, ms);
    }
    return;
  }
  case pktZString: {
    std::string_view bytes = CellBytes(layout, cell);
    // The text ends at the first zero byte; without one, find returns npos and the whole cell is
    // kept.
    bytes = bytes.substr(0, bytes.find('\0'));
    AppendXmlEscaped(out, IsAscii(bytes) ? std::string(bytes) : AnsiToWideCP(AnsiString(bytes), valueCodePage).toStdString());
    return;
  }
  case pktUnicode: AppendXmlEscaped(out, FromUtf16Le(CellBytes(layout, cell)).toStdString()); return;
  default: break;
  }
  std::string_view bytes = CellBytes(layout, cell);
  // Unlike strings, memos are not cut at a zero byte; AppendXmlEscaped raises an error on one.
  if (IsTextBlob(field))
    AppendXmlEscaped(out, IsAscii(bytes) ? std::string(bytes) : AnsiToWideCP(AnsiString(bytes), valueCodePage).toStdString());
  else if (field.dataType == ftWideMemo)
    AppendXmlEscaped(out, FromUtf16Le(bytes).toStdString());
  else
    out += QByteArray(bytes.data(), qsizetype(bytes.size())).toBase64().toStdString();
}
