// Shortcut texts with the platform's key names.
#include "platform/forms/shortcuts.h"

#include <array>
#include <utility>

namespace {

// Named keys other than letters, digits and function keys.
constexpr std::array<std::pair<int, const char *>, 15> kKeyNames{{
    {0x08, "BkSp"},
    {0x09, "Tab"},
    {0x0D, "Enter"},
    {0x1B, "Esc"},
    {0x20, "Space"},
    {0x21, "PgUp"},
    {0x22, "PgDn"},
    {0x23, "End"},
    {0x24, "Home"},
    {0x25, "Left"},
    {0x26, "Up"},
    {0x27, "Right"},
    {0x28, "Down"},
    {0x2D, "Ins"},
    {0x2E, "Del"},
}};

// The 24 function keys follow each other from here, so F5 is 0x74.
constexpr int kF1 = 0x70;

QString KeyName(int key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    return QString(QChar(key));
  if (key >= kF1 && key < kF1 + 24)
    return QString("F%1").arg(key - kF1 + 1);
  for (const auto &[code, name] : kKeyNames)
    if (code == key)
      return QString::fromLatin1(name);
  return {};
}

// The reverse of KeyName, in any letter case; 0 means no such key. A single character is tried
// first, so "F" is the letter and only longer names such as "F5" can be function keys.
int KeyOfName(const QString &name) {
  if (name.size() == 1) {
    const QChar c = name.front().toUpper();
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
      return c.unicode();
  }
  for (const auto &[code, keyName] : kKeyNames)
    if (name.compare(QLatin1String(keyName), Qt::CaseInsensitive) == 0)
      return code;
  if (name.size() >= 2 && name.front().toUpper() == 'F') {
    bool ok = false;
    const int n = name.mid(1).toInt(&ok);
    if (ok && n >= 1 && n <= 24)
      return kF1 + n - 1;
  }
  return 0;
}

} // namespace

QString ShortCutToText(TShortCut shortCut) {
  // Without the three modifier bits the key code is left: 0x4041 gives 0x41, so the text is
  // "Ctrl+A".
  const QString key = KeyName(shortCut & ~(scShift | scCtrl | scAlt));
  if (key.isEmpty())
    return {};
  QString text;
  if (shortCut & scShift)
    text += "Shift+";
  if (shortCut & scCtrl)
    text += "Ctrl+";
  if (shortCut & scAlt)
    text += "Alt+";
  return text + key;
}

TShortCut TextToShortCut(const QString &text) {
  QString rest = text;
  TShortCut modifiers = 0;
  // Passes repeat until one strips nothing, which allows any order. "Alt+Shift+F5" loses "Alt+" in
  // the first pass and "Shift+" in the second, and ends as 0xA074.
  for (bool found = true; found;) {
    found = false;
    for (const auto &[word, bit] : {std::pair{"Shift+", scShift}, std::pair{"Ctrl+", scCtrl}, std::pair{"Alt+", scAlt}})
      if (rest.startsWith(QLatin1String(word), Qt::CaseInsensitive)) {
        modifiers |= bit;
        rest = rest.mid(int(qstrlen(word)));
        found = true;
      }
  }
  const int key = KeyOfName(rest);
  // Modifiers alone are no shortcut: "Ctrl+" leaves an empty name, so the result is 0, not 0x4000.
  return key ? TShortCut(modifiers | key) : 0;
}
