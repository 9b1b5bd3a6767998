// FormatMaskText: laying a value into an edit mask.
#include "platform/rtl/edit_mask.h"

#include <algorithm>
#include <vector>

namespace {

// Lays a value's characters into an edit mask in two steps. ParseEditMask turns the mask text into
// a list of positions, each either a literal or an input slot with its letter case already fixed,
// and FormatMaskText walks that list once while an index moves through the value. Because case and
// separators are settled during parsing, the list can be reversed for right-aligned masks without
// changing what a position means.
bool IsInputChar(QChar c) {
  switch (c.unicode()) {
  case 'L': case 'l': case 'A': case 'a': case 'C': case 'c': case '0': case '9': case '#': return true;
  default: return false;
  }
}

QChar InCase(QChar c, TEditMaskCase letterCase) {
  switch (letterCase) {
  case TEditMaskCase::Upper: return c.toUpper();
  case TEditMaskCase::Lower: return c.toLower();
  default: return c;
  }
}

} // namespace

// The mask field split from the options at unescaped ";".
TEditMask ParseEditMask(const QString &editMask, const TFormatSettings &settings) {
  TEditMask parsed;
  std::vector<QString> fields(1);
  for (qsizetype i = 0; i < editMask.size(); ++i) {
    const QChar c = editMask[i];
    // The backslash stays in the field because the second pass needs it to tell an escaped
    // character from a mask character; an escaped ";" therefore does not end the mask.
    if (c == '\\' && i + 1 < editMask.size() && fields.size() == 1) {
      fields.back() += c;
      fields.back() += editMask[++i];
    } else if (c == ';' && fields.size() < 3) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  if (fields.size() > 1)
    parsed.valueHasLiterals = fields[1] != "0";
  if (fields.size() > 2 && !fields[2].isEmpty())
    parsed.blank = fields[2][0];

  const QString &mask = fields[0];
  TEditMaskCase letterCase = TEditMaskCase::Keep;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar c = mask[i];
    if (c == '!') {
      parsed.fromRight = true;
    } else if (c == '<' && i + 1 < mask.size() && mask[i + 1] == '>') {
      // Tested before the single "<", which would otherwise switch to lower case and leave ">" to
      // switch to upper.
      letterCase = TEditMaskCase::Keep;
      ++i;
    } else if (c == '<') {
      letterCase = TEditMaskCase::Lower;
    } else if (c == '>') {
      letterCase = TEditMaskCase::Upper;
    } else if (c == '\\' && i + 1 < mask.size()) {
      parsed.positions.push_back({false, mask[++i], letterCase});
    } else if (IsInputChar(c)) {
      parsed.positions.push_back({true, c, letterCase});
    } else {
      const QChar literal = c == ':' ? settings.TimeSeparator : c == '/' ? settings.DateSeparator : c == '_' ? QChar(' ') : c;
      parsed.positions.push_back({false, literal, letterCase});
    }
  }
  return parsed;
}

QString FormatMaskText(const QString &editMask, const QString &value) {
  return FormatMaskText(editMask, value, FormatSettings());
}

QString FormatMaskText(const QString &editMask, const QString &value, const TFormatSettings &settings) {
  TEditMask mask = ParseEditMask(editMask, settings);
  QString source = value;
  // Laying the value in from the right is laying the reversed value into the reversed mask.
  if (mask.fromRight) {
    // With "!(999)000-0000" and "5551234", the reversed walk yields "4321-555)   (", which turns
    // back into "(   )555-1234".
    std::reverse(mask.positions.begin(), mask.positions.end());
    std::reverse(source.begin(), source.end());
  }
  QString result;
  result.reserve(qsizetype(mask.positions.size()));
  qsizetype next = 0;
  for (const TEditMaskPosition &position : mask.positions) {
    if (!position.input) {
      // A literal is skipped in the value only if it stands there, so values without literals also
      // fit.
      if (mask.valueHasLiterals && next < source.size() && source[next] == position.character)
        ++next;
      result += position.character;
    } else if (next < source.size()) {
      result += InCase(source[next++], position.letterCase);
    } else {
      result += QChar(' ');
    }
  }
  if (mask.fromRight)
    std::reverse(result.begin(), result.end());
  return result;
}
