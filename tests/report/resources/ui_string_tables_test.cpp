// The built-in UI string tables: every key of the key list in the right table,
// the counts per table, no key in two tables, and what start-up loads.
#include "report/resources/resources.h"
#include "report/resources/ui_string_tables.h"
#include "report/xml/xml_document.h"
#include "script/messages.h"
#include "support/test_support.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <map>

using qlx::test::FixturePath;

namespace {

// The key list fixture: "table | key prefix | keys", keys separated by commas,
// "first-last" standing for every number in between.
std::map<QString, QStringList> ExpectedKeys() {
  // A map from table name to its keys, which are kept in the order of the file.
  std::map<QString, QStringList> tables;
  const QString text = QString::fromUtf8(qlx::test::ReadFile(FixturePath("report/ui_string_keys.txt")));
  const QRegularExpression range(QStringLiteral("^(\\d+)-(\\d+)$"));
  for (const QString &line : text.split('\n')) {
    if (line.trimmed().isEmpty() || line.startsWith('#'))
      continue;
    // A data line needs at least one bar, because the prefix is read from the second field.
    const QStringList parts = line.split('|');
    // Appends to the entry, so several lines may add keys to the same table.
    QStringList &keys = tables[parts[0].trimmed()];
    // Joining the remaining fields again keeps a bar that is part of a key.
    for (const QString &entry : parts.mid(2).join('|').split(',')) {
      const QString item = entry.trimmed();
      const QRegularExpressionMatch numbers = range.match(item);
      if (numbers.hasMatch()) {
        // Both ends count: "3-5" gives 3, 4 and 5. The prefix is not put before numbers from a
        // range.
        for (int n = numbers.captured(1).toInt(); n <= numbers.captured(2).toInt(); ++n)
          keys << QString::number(n);
      } else {
        keys << parts[1].trimmed() + item;
      }
    }
  }
  return tables;
}

// Holds what one table's XML says, read without going through the store, so that the tests can
// compare the raw table with the key list.
struct TParsedTable {
  AnsiString header;
  AnsiString rootName;
  AnsiString codePage;
  QStringList keys;
};

TParsedTable Parse(std::string_view xml) {
  TParsedTable parsed;
  // The first line is taken from the raw text because the parsed document is only asked for its
  // root. Without a line break, find gives npos and the whole text is taken.
  parsed.header = AnsiString(xml.substr(0, xml.find('\n')));
  TMemoryStream stream{AnsiString(xml)};
  TqlxXMLDocument document;
  document.LoadFromStream(stream);
  parsed.rootName = document.Root()->Name();
  parsed.codePage = document.Root()->Prop("CodePage");
  // Repeated names are kept, which lets the caller notice a key that is listed twice.
  for (int i = 0; i < document.Root()->Count(); ++i)
    parsed.keys << QString::fromUtf8(document.Root()->Items(i)->Prop("Name"));
  return parsed;
}

} // namespace

TEST(UIStringTables, EachTableHoldsExactlyTheListedKeys) {
  const std::map<QString, QStringList> expected = ExpectedKeys();
  const std::map<QString, int> counts{{"qlxrcClass", 177}, {"qlxrcInsp", 267}, {"qlxrcDesgn", 846}, {"qlxrcExports", 192}};
  // Checks the fixture itself first: a wrong table name there would make the lookup with at()
  // below throw.
  ASSERT_EQ(expected.size(), 4u);
  QSet<QString> seen;
  for (const TqlxStringTable &table : BuiltinStringTables()) {
    SCOPED_TRACE(table.unitName);
    const TParsedTable parsed = Parse(table.xml);
    EXPECT_EQ(parsed.header, "<?xml version=\"1.1\" encoding=\"utf-8\"?>");
    EXPECT_EQ(parsed.rootName, "Resources");
    EXPECT_EQ(parsed.codePage, "1252");
    const QStringList &keys = expected.at(QString::fromLatin1(table.unitName));
    EXPECT_EQ(keys.size(), counts.at(table.unitName)) << "key list fixture";
    EXPECT_EQ(parsed.keys.size(), counts.at(table.unitName));
    // Equal sizes, every listed key present and no key repeated leave no room for an extra key, as
    // long as the fixture repeats none.
    const QSet<QString> have(parsed.keys.begin(), parsed.keys.end());
    for (const QString &key : keys)
      EXPECT_TRUE(have.contains(key)) << "missing " << key.toStdString();
    for (const QString &key : parsed.keys) {
      // Folded to one case because the store ignores case: two keys that differ only in case would
      // overwrite each other.
      EXPECT_FALSE(seen.contains(key.toCaseFolded())) << "in two places: " << key.toStdString();
      seen.insert(key.toCaseFolded());
    }
  }
}

TEST(UIStringTables, EveryKeyHasATextOnceLoaded) {
  TqlxResources store;
  LoadBuiltinStringTables(store);
  // 1482 in all. A key found in two tables would be stored once and make the count too small.
  EXPECT_EQ(store.Count(), 177 + 267 + 846 + 192);
  EXPECT_EQ(store.CodePage(), 1252);
  for (const auto &[table, keys] : ExpectedKeys())
    for (const QString &key : keys) {
      // Get answers a missing key with its name, so an empty result means an empty text; missing
      // keys show up in the count above.
      const QString text = store.Get(key);
      EXPECT_FALSE(text.trimmed().isEmpty()) << key.toStdString();
      // U+FFFD stands where bytes could not be decoded.
      EXPECT_FALSE(text.contains(QChar(0xFFFD))) << key.toStdString();
      // A remaining "&#" would be an escape that was not undone.
      EXPECT_FALSE(text.contains(QStringLiteral("&#"))) << key.toStdString();
    }
}

// Reads the shared store as it stands, so tests that change its texts must put them back.
TEST(UIStringTables, StartupLoadsTheEnglishTexts) {
  const TqlxResources &shared = qlxResources();
  struct Case {
    const char *key;
    const char *text;
  } cases[] = {
      {"mbError", "Error"},
      {"MBERROR", "Error"},
      {"2", "Cancel"},
      {"9", "Enter page numbers and/or page ranges, separated by commas. For example, 1,3,5-12"},
      {"poDirect", "Direct (1-9)"},
      {"clDSNotExist", "Dataset \"%s\" does not exist"},
      {"clErrors", "The following error(s) have occured:"},
      {"clFirstPass", "First pass: page "},
      {"crResize", "To resize a cross-tab, set its \"AutoSize\" property to False."},
      {"2456", "0\u00B0"},
      {"5611", "Add >"},
      {"ctDate", "Date & time"},
      {"8302", " Export properties  "},
      {"propAutoSize.TqlxPictureView", "Determines whether the object takes the size of its picture"},
      {"PDFexport", "PDF file"},
      {"noSuchKey", "noSuchKey"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(shared.Get(c.key), QString::fromUtf8(c.text)) << c.key;
  EXPECT_EQ(shared.ResourceText(5000), "Password");
  // Every script message must match the store's text for its key, which shows that start-up passed
  // the texts on to the script engine.
  for (int i = 0; i < ScriptMessageCount; ++i) {
    const auto message = TvnMessage(i);
    EXPECT_EQ(ScriptMessage(message), shared.Get(QString::fromLatin1(ScriptMessageKey(message))))
        << ScriptMessageKey(message);
  }
}

// Registrations add their texts without reading the tables; once the store is
// made the texts are there, after the tables.
TEST(UIStringTables, TextsAddedBeforeTheStoreIsMadeFollowTheTables) {
  // Drops the shared store, so that the next qlxResources() call builds a new one.
  qlx::report::FreeResources();
  AddResourceWhenLoaded("qlxAddedBeforeLoad", "added");
  // This key is also in the tables. The added text wins only because it is applied after them.
  AddResourceWhenLoaded("mbError", "Replaced");
  EXPECT_EQ(qlxResources().Get("qlxAddedBeforeLoad"), "added");
  EXPECT_EQ(qlxResources().Get("mbError"), "Replaced");
  EXPECT_EQ(qlxResources().Get("2"), "Cancel");
  // The store exists by now, so the text goes straight in.
  AddResourceWhenLoaded("qlxAddedAfterLoad", "at once");
  EXPECT_EQ(qlxResources().Get("qlxAddedAfterLoad"), "at once");
  // The next store is read from the tables alone.
  qlx::report::FreeResources();
  // Also leaves the plain built-in texts for later tests.
  EXPECT_EQ(qlxResources().Get("mbError"), "Error");
}

TEST(UIStringTables, TablesAreWellFormedForAnIndependentParser) {
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  qlx::test::ScratchDir dir;
  for (const TqlxStringTable &table : BuiltinStringTables()) {
    const QString file = dir.File(QString::fromLatin1(table.unitName) + ".xml");
    qlx::test::WriteFile(file, std::string(table.xml));
    // With --noout xmllint prints no document, so just the exit code and the error text matter.
    const qlx::test::ToolResult result = qlx::test::RunTool("xmllint", {"--noout", file});
    EXPECT_EQ(result.exitCode, 0) << table.unitName << ": " << result.err;
  }
}
