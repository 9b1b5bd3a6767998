// The UI string store: case-insensitive keys, missing keys, "!" marks, numbers,
// 8-bit texts in the store's code page, the process-wide instance, and loading
// string tables.
#include "report/resources/resources.h"

#include "platform/rtl/exceptions.h"
#include "script/messages.h"

#include <gtest/gtest.h>
#include <vector>

// Most tests fill a local store and read it back through Get, ResourceText, FormatText or GetAnsi.
// A missing key comes back as its own name, and a leading "!" is dropped from stored texts and
// missing keys alike. Loading a table also rewrites the script messages, which are shared by the
// process, so a test that loads one can affect what others see.
TEST(Resources, LookupByNameAndNumber) {
  TqlxResources store;
  store.Add("mbError", "Error");
  store.Add("poDirect", "!Direct (1-9)");
  store.Add("2", "Cancel");
  struct Case {
    const char *key;
    const char *text;
  } cases[] = {{"mbError", "Error"},       {"MBERROR", "Error"},   {"noSuchKey", "noSuchKey"},
               {"!abc", "abc"},            {"poDirect", "Direct (1-9)"}, {"PODIRECT", "Direct (1-9)"},
               {"", ""}};
  for (const Case &c : cases)
    EXPECT_EQ(store.Get(c.key), c.text) << c.key;
  EXPECT_EQ(store.ResourceText(2), "Cancel");
  EXPECT_EQ(store.ResourceText(3), "3");
}

TEST(Resources, AddReplacesWhateverTheCase) {
  TqlxResources store;
  store.Add("mbZozo", "Information");
  // The second Add differs only in case, so it must replace the first text and not make a second
  // entry.
  store.Add("MBZOZO", "Info");
  store.Add("other", "x");
  EXPECT_EQ(store.Get("mbzozo"), "Info");
  EXPECT_EQ(store.Get("other"), "x");
}

TEST(Resources, FormattedTextsShowTheirArgumentsEvenWhenTheTextDoesNotFitThem) {
  TqlxResources store;
  struct Case {
    const char *text;
    std::vector<TVarRec> args;
    const char *shown;
  } cases[] = {
      {"Page %d of %d", {2, 5}, "Page 2 of 5"},
      {"Seite %s von %s", {2, 5}, "Seite %s von %s 2 5"},
      {"Seite %d von %d (%d)", {2, 5}, "Seite %d von %d (%d) 2 5"},
      {"Dataset \"%s\" does not exist", {"Rows"}, "Dataset \"Rows\" does not exist"},
      {"Datenmenge %d fehlt", {"Rows"}, "Datenmenge %d fehlt Rows"},
      {"Script error at %s: %s", {"1:2", "x"}, "Script error at 1:2: x"},
  };
  // When the arguments fit neither the number nor the types of the placeholders, the text stays
  // unformatted and the arguments follow, separated by spaces. "Datenmenge %d fehlt" with "Rows"
  // gives "Datenmenge %d fehlt Rows", so no information is lost to a bad translation.
  for (const Case &c : cases) {
    store.Add("key", c.text);
    EXPECT_EQ(store.FormatText("key", c.args), c.shown) << c.text;
  }
}

TEST(Resources, EightBitTextsFollowTheCodePage) {
  TqlxResources store;
  // Zero means that no code page has been set, and 8-bit texts are then read in the system one.
  EXPECT_EQ(store.CodePage(), 0);
  store.AddStr("a", "\xE9t\xE9"); // the system code page (1252 by default)
  EXPECT_EQ(store.Get("a"), QString::fromUtf8("été"));
  // Affects the texts added from here on: the bytes C4 E0 now read as Cyrillic "Да".
  store.SetCodePage(1251);
  store.AddStr("b", "\xC4\xE0");
  EXPECT_EQ(store.Get("b"), QString::fromUtf8("Да"));
}

TEST(Resources, SharedStoreLivesBetweenStartupAndShutdown) {
  TqlxResources &shared = qlxResources();
  EXPECT_EQ(&shared, &qlxResources());
  shared.Add("qlxTestOnlyKey", "value");
  EXPECT_EQ(qlxResources().Get("QLXTESTONLYKEY"), "value");
}

namespace {

// Wraps the children in a Resources root. The attributes are passed separately so that a test can
// omit or spoil CodePage.
AnsiString Table(const AnsiString &rootAttributes, const AnsiString &children) {
  return "<?xml version=\"1.1\" encoding=\"utf-8\"?><Resources " + rootAttributes + ">" + children + "</Resources>";
}

} // namespace

// The parser undoes one level of escapes and the store a second: "&#38;#34;" becomes "&#34;" and
// then a quotation mark. Number escapes may also spell single UTF-8 bytes, so 208 and 158 (D0 9E)
// together give the first letter of "Ошибка".
TEST(Resources, LoadedTextsAreUnescapedTwiceAndDecodedFromUtf8) {
  TqlxResources store;
  store.Add("kept", "old");
  store.Add("mbError", "Error");
  store.LoadFromString(Table("CodePage=\"1251\"",
                             "<StrRes Name=\"mbError\" Text=\"&#208;&#158;&#209;&#136;&#208;&#184;&#208;&#177;&#208;&#186;&#208;&#176;\"/>"
                             "<StrRes Name=\"quoted\" Text=\"Dataset &#38;#34;%s&#38;#34; does not exist\"/>"
                             "<StrRes Name=\"amp\" Text=\"R&#38;#38;D &#38;amp; more\"/>"
                             "<StrRes Name=\"mark\" Text=\"!Direct (1-9)\"/>"
                             "<Other Name=\"kept\" Text=\"ignored\"/>"
                             "<StrRes Name=\"utf8\" Text=\"Přerušit\"/>"));
  EXPECT_EQ(store.CodePage(), 1251);
  struct Case {
    const char *key;
    const char *text;
  } cases[] = {{"mbError", "Ошибка"},
               {"quoted", "Dataset \"%s\" does not exist"},
               {"amp", "R&D & more"},
               {"mark", "Direct (1-9)"},
               {"kept", "old"},
               {"utf8", "Přerušit"}};
  for (const Case &c : cases)
    EXPECT_EQ(store.Get(c.key), QString::fromUtf8(c.text)) << c.key;
  // The loaded code page governs every 8-bit conversion, old texts included.
  EXPECT_EQ(store.GetAnsi("mbError"), "\xCE\xF8\xE8\xE1\xEA\xE0");
  // Code page 1251 has no "ř" or "š", so each becomes a question mark.
  EXPECT_EQ(store.GetAnsi("utf8"), "P?eru?it");
  EXPECT_EQ(store.GetAnsi("noSuchKey"), "noSuchKey");
}

TEST(Resources, TablesThatLoadNothingOrFail) {
  struct Case {
    const char *what;
    AnsiString xml;
    const char *error; // empty: loads nothing without an error
  } cases[] = {
      {"other root", "<?xml version=\"1.0\"?><Strings CodePage=\"1250\"><StrRes Name=\"a\" Text=\"new\"/></Strings>", ""},
      {"root name case", "<?xml version=\"1.0\"?><resources CodePage=\"1250\"><StrRes Name=\"a\" Text=\"new\"/></resources>", ""},
      {"no code page", Table("", "<StrRes Name=\"a\" Text=\"new\"/>"), "'' is not a valid integer value"},
      {"bad code page", Table("CodePage=\"12x\"", "<StrRes Name=\"a\" Text=\"new\"/>"), "'12x' is not a valid integer value"},
      {"malformed", Table("CodePage=\"1250\"", "<StrRes Name=\"a\" Text=\"new\"/><StrRes Name=\"b"), "*"},
  };
  for (const Case &c : cases) {
    // A fresh store for each case, with one old text that a failed load must leave alone.
    TqlxResources store;
    store.Add("a", "old");
    if (*c.error == 0) {
      store.LoadFromString(c.xml);
    } else {
      try {
        store.LoadFromString(c.xml);
        ADD_FAILURE() << c.what << ": no error";
      } catch (const Exception &e) {
        // A star accepts any message, because the parser's wording is not fixed here. In that case
        // the first StrRes is complete, yet "a" stays old: nothing is stored before the whole text
        // has parsed.
        if (std::string(c.error) != "*") {
          EXPECT_EQ(e.Message(), c.error) << c.what;
        }
      }
    }
    EXPECT_EQ(store.Get("a"), "old") << c.what;
    EXPECT_EQ(store.CodePage(), 0) << c.what;
  }
}

TEST(Resources, EveryLoadRefreshesTheScriptMessages) {
  TqlxResources store;
  store.LoadFromString(Table("CodePage=\"1252\"", "<StrRes Name=\"SIdUndeclared\" Text=\"Nicht deklariert: \"/>"));
  EXPECT_EQ(ScriptMessage(SIdUndeclared), "Nicht deklariert: ");
  // A key the store lacks gives the key itself.
  EXPECT_EQ(ScriptMessage(SEventError), "SEventError");
  // Script messages belong to the process, not to the local store, so they are refilled from the
  // shared one for the tests that follow.
  qlxResources().UpdateScriptMessages();
  EXPECT_EQ(ScriptMessage(SIdUndeclared), "Undeclared identifier: ");
  EXPECT_EQ(ScriptMessage(SEventError), "Event handler must be a procedure");
}
