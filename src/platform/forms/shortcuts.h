// TShortCut: a key code in the low 16 bits with the Shift, Ctrl and Alt bits
// above it, and its text in the platform's key-name form ("Ctrl+A",
// "Shift+F5", "Alt+BkSp").
#pragma once

#include <QString>

using TShortCut = unsigned short;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// Modifiers in the order Shift, Ctrl, Alt, then the key's name; empty for 0 or
// a key without a name.
QString ShortCutToText(TShortCut shortCut);
// Modifier words in any order and case, then a key name; 0 when the text is
// not a shortcut.
TShortCut TextToShortCut(const QString &text);
