// Small text helpers: splitting at a delimiter and replacing single characters.
#pragma once

#include <QChar>
#include <QString>

class TStrings;

// Clears list and adds the pieces between delimiters: "a,,b" gives "a", "",
// "b"; ",a" gives "", "a"; a delimiter at the very end adds no empty piece
// ("a," gives "a"); an empty text gives no piece.
void SplitString(const QString &text, TStrings &list, QChar delimiter);
// text with every occurrence of from replaced by to.
QString SubstituteChar(const QString &text, QChar from, QChar to);
// text with every "/" replaced by "\".
QString SlashesToBackslashes(const QString &text);
