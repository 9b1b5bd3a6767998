// Loading dialect grammars and applying their lexer settings.
#include "script/grammar.h"

#include "platform/rtl/streams.h"
#include "script/grammar_registry.h"
#include "script/lexer.h"
#include "script/names.h"
#include "script/xml_document.h"

#include <QString>

// Fetches a dialect's grammar text from the registry, parses it into an XML document, and passes
// the lexer part of such a document to a lexer, setting by setting. The two functions share no
// state: the caller finds the parser element in a loaded document and hands it to
// ApplyGrammarSettings. Nothing here resets the lexer first, so a setting missing from the block
// leaves the lexer as it was.
void LoadLanguageGrammar(const AnsiString &name, TvnXMLDocument &doc) {
  TMemoryStream stream(GetLanguageGrammar(name));
  doc.LoadFromStream(stream);
}

namespace {

AnsiString LowerName(const AnsiString &name) {
  AnsiString result = name;
  for (char &c : result)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return result;
}

} // namespace

void ApplyGrammarSettings(TvnParser &lexer, const TvnXMLItem &parserBlock, bool &declarationsRequired) {
  for (int i = 0; i < parserBlock.Count(); ++i) {
    const TvnXMLItem &setting = *parserBlock.Items(i);
    const AnsiString key = LowerName(setting.Name());
    // Keywords are the names of the child elements, not a text attribute, so this key is handled
    // before the text is read.
    if (key == "keywords") {
      for (int k = 0; k < setting.Count(); ++k)
        lexer.AddKeyword(setting.Items(k)->Name());
      continue;
    }
    const AnsiString text = setting.Prop("text");
    if (key == "commentline1")
      lexer.SetCommentLine1(text);
    else if (key == "commentline2")
      lexer.SetCommentLine2(text);
    else if (key == "commentblock1")
      lexer.SetCommentBlock1(text);
    else if (key == "commentblock2")
      lexer.SetCommentBlock2(text);
    else if (key == "stringquotes")
      lexer.SetStringQuotes(text);
    else if (key == "hexsequence")
      lexer.SetHexSequence(text);
    else if (key == "identchars")
      lexer.SetIdentifierCharset(text);
    else if (key == "specstrchar" && text == "1")
      lexer.SetEscapeMode(true);
    else if (key == "casesensitive" && text == "1")
      lexer.SetCaseSensitive(true);
    else if (key == "skipeol" && text == "0")
      lexer.SetSkipEol(false);
    else if (key == "skipchar")
      lexer.SetSkipChar(text.empty() ? '\0' : text[0]);
    else if (key == "declarevars" && text == "0")
      declarationsRequired = false;
  }
}
