// Dialect grammars as documents: loading a registered grammar and applying its
// parser block (lexer settings and keywords) to a lexer.
#pragma once

#include "platform/rtl/types.h"

class TvnParser;
class TvnXMLDocument;
class TvnXMLItem;

// Loads the grammar registered under name into doc; an unknown name raises
// Exception "Language '<name>' not found".
void LoadLanguageGrammar(const AnsiString &name, TvnXMLDocument &doc);

// Applies a grammar's "parser" element to lexer: every keyword, and every
// setting key (compared in lower case; unknown keys are ignored). Flag keys act
// only with their exact text ("1" for specstrchar and casesensitive, "0" for
// skipeol), so case sensitivity is never switched off again. "declarevars" =
// "0" clears declarationsRequired; nothing sets it.
void ApplyGrammarSettings(TvnParser &lexer, const TvnXMLItem &parserBlock, bool &declarationsRequired);
