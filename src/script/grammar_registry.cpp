// The grammar registry and the four built-in dialect grammars.
#include "script/grammar_registry.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "script/messages.h"
#include "script/names.h"

#include <memory>
#include <string_view>

namespace qlx::embedded {
// The grammar documents of src/script/grammars, compiled in by the build.
extern const std::string_view PascalScriptGrammar;
extern const std::string_view CppScriptGrammar;
extern const std::string_view BasicScriptGrammar;
extern const std::string_view JScriptGrammar;
} // namespace qlx::embedded

namespace {

struct LanguageEntry {
  AnsiString name;
  AnsiString grammar;
};

// The pointer starts out null, which tells a registry not yet created or already freed from one
// that is merely empty.
std::unique_ptr<std::vector<LanguageEntry>> &Registry() {
  static std::unique_ptr<std::vector<LanguageEntry>> registry;
  return registry;
}

// The result points into the vector, so it holds only until RegisterLanguage appends another entry
// or the registry is freed.
LanguageEntry *FindLanguage(const AnsiString &name) {
  if (!Registry())
    return nullptr;
  for (LanguageEntry &entry : *Registry())
    if (SameName(entry.name, name))
      return &entry;
  return nullptr;
}

} // namespace

void RegisterLanguage(const AnsiString &name, const AnsiString &grammar) {
  if (!Registry())
    throw EInvalidOperation(QString("Script dialect '%1' registered before the grammar registry exists")
                                .arg(QString::fromLatin1(name.c_str())));
  // Replacing in place keeps the entry's position in the list and the spelling of the name it was
  // first registered under.
  if (LanguageEntry *entry = FindLanguage(name))
    entry->grammar = grammar;
  else
    Registry()->push_back({name, grammar});
}

AnsiString GetLanguageGrammar(const AnsiString &name) {
  if (const LanguageEntry *entry = FindLanguage(name))
    return entry->grammar;
  // Without a registry FindLanguage finds nothing, so that case ends in the same error as an
  // unknown name.
  throw Exception(FormatShowingArguments(ScriptMessage(SLangNotFound), {name}));
}

std::vector<AnsiString> GetLanguageList() {
  std::vector<AnsiString> names;
  if (Registry())
    for (const LanguageEntry &entry : *Registry())
      if (entry.name.empty() || entry.name[0] != '@')
        names.push_back(entry.name);
  return names;
}

namespace qlx::script {

// A second call replaces the vector, so the dialects registered until then are lost.
void CreateGrammarRegistry() { Registry() = std::make_unique<std::vector<LanguageEntry>>(); }

void FreeGrammarRegistry() { Registry().reset(); }

// CreateGrammarRegistry has to come first, since RegisterLanguage raises without a registry.
void RegisterStandardGrammars() {
  RegisterLanguage("PascalScript", AnsiString(embedded::PascalScriptGrammar));
  RegisterLanguage("C++Script", AnsiString(embedded::CppScriptGrammar));
  RegisterLanguage("BasicScript", AnsiString(embedded::BasicScriptGrammar));
  RegisterLanguage("JScript", AnsiString(embedded::JScriptGrammar));
}

} // namespace qlx::script
