// Hyphenation of Russian words for word break in text layout: the break
// positions of a word by its vowels, consonants and signs, and the part of a
// word that fits before an overflowing character.
#pragma once

#include <QString>
#include <vector>

// Break positions of an upper-case word: k means a break after its k-th letter.
// Words of 3 letters or fewer, and words without Russian vowels, have none.
std::vector<int> HyphenateWord(const QString &word);

// The length of the part of the word starting at text[wordStart] that goes on
// the line before a hyphen, when text[overflow] is the first character that
// does not fit; 0 when the word cannot be hyphenated there. The word ends at the
// first blank, ".", ",", "-" or ";" at or after overflow; only its first 32
// letters after overflow are read (a part after the break needs a vowel among them).
int HyphenatePart(const QString &text, int wordStart, int overflow);
