// Edit masks: the platform's mask language for formatted input ("!(999)000-0000;1;_")
// and FormatMaskText, which lays a value into a mask.
#pragma once

#include "platform/rtl/format_settings.h"

#include <QString>
#include <vector>

// A mask has up to three fields separated by ";": the mask characters, "0"
// when the value holds no literal characters (anything else, or no field, means
// it holds them), and the character the editor shows for blanks.
//
// Mask characters: "!" optional characters become leading blanks (the value is
// laid in from the right); ">" upper case and "<" lower case for what follows,
// "<>" no case change; "\" makes the next character a literal; "L" "l" letter,
// "A" "a" letter or digit, "C" "c" any character, "0" "9" digit, "#" digit or
// sign (upper case required, lower case optional); ":" and "/" the time and
// date separators of the settings; "_" a blank; anything else a literal.
//
enum class TEditMaskCase { Keep, Upper, Lower };

struct TEditMaskPosition {
  bool input;
  // The literal character (separators already replaced) or the input class
  // ("L", "l", "A", "a", "C", "c", "0", "9", "#").
  QChar character;
  TEditMaskCase letterCase;
};

struct TEditMask {
  std::vector<TEditMaskPosition> positions;
  bool fromRight = false;
  bool valueHasLiterals = true;
  // What the editor shows in input positions nobody filled.
  QChar blank = '_';
  bool IsEmpty() const { return positions.empty(); }
};

TEditMask ParseEditMask(const QString &editMask, const TFormatSettings &settings);

// FormatMaskText: the value's characters fill the input positions in order (with
// "!" from the end), taking the case the mask asks for; literals are written
// where the mask has them, and skipped in the value when it holds them; input
// positions the value does not reach become blanks; characters beyond the mask
// are dropped. The value is not checked against the character classes.
QString FormatMaskText(const QString &editMask, const QString &value);
QString FormatMaskText(const QString &editMask, const QString &value, const TFormatSettings &settings);
