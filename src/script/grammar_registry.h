// The process-wide grammar registry: each script dialect by name with the XML
// text of its grammar, in registration order. Names compare case-insensitively;
// a name beginning with "@" is usable but left out of the dialect list.
#pragma once

#include "platform/rtl/types.h"

#include <vector>

// Replaces the grammar of a registered name, or appends a new entry.
void RegisterLanguage(const AnsiString &name, const AnsiString &grammar);
// The grammar of a dialect; an unknown name raises Exception "Language '<name>' not found".
AnsiString GetLanguageGrammar(const AnsiString &name);
// The registered names, in registration order, without those beginning with "@".
std::vector<AnsiString> GetLanguageList();

namespace qlx::script {
// Creates the empty registry; FreeGrammarRegistry drops it with every entry.
void CreateGrammarRegistry();
void FreeGrammarRegistry();
// Registers "PascalScript", "C++Script", "BasicScript" and "JScript", in this
// order, with the grammars built into the library.
void RegisterStandardGrammars();
} // namespace qlx::script
