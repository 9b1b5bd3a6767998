// Scrambling and unscrambling the stored password of unencrypted templates.
#include "report/document/stored_password.h"

namespace {

constexpr int kShift = 5;
constexpr char16_t kEscape = u'$';
constexpr int kEscapeDigits = 4;

// The characters that move: their scrambled forms are printable ASCII other
// than the escape ('%' to '~').
bool Shifts(char16_t c) { return c >= u' ' && c + kShift <= u'~'; }

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9')
    return u - u'0';
  if (u >= u'A' && u <= u'F')
    return u - u'A' + 10;
  if (u >= u'a' && u <= u'f')
    return u - u'a' + 10;
  return -1;
}

// The unit escaped at stored[i] ("$XXXX"); -1 when no escape starts there.
int EscapedUnit(const QString &stored, qsizetype i) {
  if (stored[i] != QChar(kEscape) || i + kEscapeDigits >= stored.size())
    return -1;
  int unit = 0;
  for (int k = 1; k <= kEscapeDigits; ++k) {
    const int digit = HexDigit(stored[i + k]);
    if (digit < 0)
      return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

} // namespace

QString ScramblePassword(const QString &password) {
  QString stored;
  stored.reserve(password.size());
  for (QChar c : password) {
    if (Shifts(c.unicode()))
      stored += QChar(char16_t(c.unicode() + kShift));
    else
      stored += QChar(kEscape) + QString("%1").arg(c.unicode(), kEscapeDigits, 16, QChar('0')).toUpper();
  }
  return stored;
}

QString UnscramblePassword(const QString &stored) {
  QString password;
  password.reserve(stored.size());
  for (qsizetype i = 0; i < stored.size(); ++i) {
    const int unit = EscapedUnit(stored, i);
    if (unit >= 0) {
      password += QChar(char16_t(unit));
      i += kEscapeDigits;
    } else {
      password += QChar(char16_t(stored[i].unicode() - kShift));
    }
  }
  return password;
}
