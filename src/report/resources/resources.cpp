// The UI string store: case-insensitive keys over a list of wide texts, string
// table loading, language files, the language setting and the help file.
#include "report/resources/resources.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/settings_store.h"
#include "platform/rtl/windows_paths.h"
#include "report/resources/app_paths.h"
#include "report/resources/message_boxes.h"
#include "report/resources/ui_string_tables.h"
#include "report/xml/xml_document.h"
#include "report/xml/xml_escape.h"
#include "script/messages.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <memory>
#include <utility>

namespace {

// Keeps interface texts in a vector indexed through a map of case-folded keys and layers them:
// built-in tables first, then texts registered before the store existed, then whatever is added or
// loaded later, each replacing an earlier text of the same key. LoadLanguage goes through
// LoadFromFile to LoadFromStream, which ends by copying the current messages into the script
// engine. The language list, the language files and the help path all start from the folder
// AppFolder returns.
std::unique_ptr<TqlxResources> sharedResources;

const QString kLanguageKey = QStringLiteral("\\Software\\Brennick");
const QString kLanguageSection = QStringLiteral("Resources");
const QString kLanguageValue = QStringLiteral("Language");
const QString kLanguageExtension = QStringLiteral(".qxc");

struct THelpTopic {
  const char *className;
  const char *page;
};

// HelpPath appends a page for each matching row, so a class name may stand here only once. Names
// are compared whole, so a derived class needs its own row.
constexpr std::array<THelpTopic, 17> kHelpTopics{{
    {"TqlxDesignerForm", "Designer.htm"},
    {"TqlxOptionsEditor", "Designer_options.htm"},
    {"TqlxReportEditorForm", "Report_options.htm"},
    {"TqlxPageEditorForm", "Page_options.htm"},
    {"TqlxCrossEditorForm", "Cross_tab_reports.htm"},
    {"TqlxChartEditorForm", "Diagrams.htm"},
    {"TqlxSyntaxMemo", "Script.htm"},
    {"TqlxDialogPage", "Dialogue_forms.htm"},
    {"TqlxDialogComponent", "Data_access_components.htm"},
    {"TqlxVarEditorForm", "Variables.htm"},
    {"TqlxHighlightEditorForm", "Conditional_highlighting.htm"},
    {"TqlxSysMemoEditorForm", "Inserting_aggregate_function.htm"},
    {"TqlxFormatEditorForm", "Values_formatting.htm"},
    {"TqlxGroupEditorForm", "Report_with_groups.htm"},
    {"TqlxPictureEditorForm", "Picture_object.htm"},
    {"TqlxMemoEditorForm", "Text_object.htm"},
    {"TqlxSQLEditorForm", "TqlxADOQuery.htm"},
}};

QString WithoutMark(const QString &text) { return text.startsWith('!') ? text.mid(1) : text; }

// Keys of tables and language files are plain ASCII in practice; they are read
// like the texts so that a translated file cannot produce a different key.
QString DecodeKey(const AnsiString &value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

// The "Text" attribute as Prop gives it (references resolved once) has its
// references resolved a second time and is then UTF-8.
QString DecodeText(const AnsiString &value) {
  // Unescaping works on the bytes and therefore comes before decoding. A quote stored as
  // &amp;quot; arrives from Prop as &quot; and turns into the quote character here.
  const AnsiString bytes = XMLUnescape(value);
  return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// Runs the script-message refresh when a load ends, also by an exception.
class TScriptMessagesRefresh {
public:
  explicit TScriptMessagesRefresh(const TqlxResources &store) : store_(store) {}
  ~TScriptMessagesRefresh() { store_.UpdateScriptMessages(); }
  TScriptMessagesRefresh(const TScriptMessagesRefresh &) = delete;
  TScriptMessagesRefresh &operator=(const TScriptMessagesRefresh &) = delete;

private:
  const TqlxResources &store_;
};

} // namespace

// The folder is still unset at this point, so the list is made from the executable's folder.
TqlxResources::TqlxResources() : helpFileName_(QStringLiteral("QXUser.chm")) { FillLanguages(); }

QString TqlxResources::Get(const QString &key) const {
  auto found = keys_.find(key.toCaseFolded());
  // Only the lookup is case-folded; a missing key comes back in the caller's own spelling.
  return WithoutMark(found == keys_.end() ? key : texts_[std::size_t(found->second)]);
}

bool TqlxResources::Contains(const QString &key) const { return keys_.count(key.toCaseFolded()) != 0; }

AnsiString TqlxResources::GetAnsi(const QString &key) const { return WideToAnsiCP(Get(key), codePage_); }

QString TqlxResources::ResourceText(int number) const { return Get(QString::number(number)); }

QString TqlxResources::FormatText(const QString &key, const std::vector<TVarRec> &args) const {
  return FormatShowingArguments(Get(key), args);
}

void TqlxResources::Add(const QString &key, const QString &text) {
  // A new key gets the size before the push as its index, so map and vector must grow together.
  // Replacing a text leaves Count and the indexes of other keys unchanged.
  auto [place, added] = keys_.try_emplace(key.toCaseFolded(), int(texts_.size()));
  if (added)
    texts_.push_back(text);
  else
    texts_[std::size_t(place->second)] = text;
}

void TqlxResources::AddStr(const QString &key, const AnsiString &text) {
  Add(key, AnsiToWideCP(text, codePage_));
}

void TqlxResources::LoadFromStream(TStream &stream) {
  // Declared before everything else so that it is destroyed last: the refresh then sees all added
  // texts, and it also runs on the early return for another root name.
  TScriptMessagesRefresh refresh(*this);
  TqlxXMLDocument document;
  document.LoadFromStream(stream);
  const TqlxXMLItem &root = *document.Root();
  if (root.Name() != "Resources")
    return;
  // The number matters to later AddStr and GetAnsi calls; this table's own texts are read as UTF-8
  // whatever it says.
  codePage_ = StrToInt(DecodeKey(root.Prop("CodePage")));
  for (int i = 0; i < root.Count(); ++i) {
    const TqlxXMLItem &item = *root.Items(i);
    if (item.Name() == "StrRes")
      Add(DecodeKey(item.Prop("Name")), DecodeText(item.Prop("Text")));
  }
}

void TqlxResources::LoadFromString(const AnsiString &text) {
  TMemoryStream stream(text);
  LoadFromStream(stream);
}

void TqlxResources::LoadFromFile(const QString &fileName) {
  const QString found = FindFileCaseInsensitive(fileName);
  // A folder of that name is passed over as well, since only a regular file counts.
  if (!QFileInfo(found).isFile())
    return;
  TFileStream stream(found, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TqlxResources::UpdateScriptMessages() const {
  for (int i = 0; i < ScriptMessageCount; ++i) {
    const auto message = TvnMessage(i);
    // A message whose key the store lacks is still set, with the key itself as its text.
    SetScriptMessage(message, Get(QString::fromLatin1(ScriptMessageKey(message))));
  }
}

QString TqlxResources::AppFolder() const { return appFolder_.isEmpty() ? GetAppPath() : appFolder_; }

void TqlxResources::SetAppFolder(const QString &folder) {
  // Empty stays empty because AppFolder takes that as the sign to use the executable's folder. The
  // language list keeps the previous folder's names until FillLanguages runs again.
  appFolder_ = folder.isEmpty() || folder.endsWith('/') ? folder : folder + '/';
}

void TqlxResources::FillLanguages() {
  languageList_.clear();
  const QDir folder(AppFolder());
  const QStringList files =
      folder.entryList({QStringLiteral("*") + kLanguageExtension}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString &file : files) {
    QString name = file.toLower();
    if (!name.isEmpty())
      name[0] = name[0].toUpper();
    // GERMAN.QXC has become German.qxc by now and ends up as German. The name filter above ignores
    // case by default, so upper-case extensions are listed too.
    name.remove(name.indexOf(kLanguageExtension, 0, Qt::CaseInsensitive), kLanguageExtension.size());
    languageList_.append(name);
  }
  languageList_.sort(Qt::CaseInsensitive);
}

void TqlxResources::LoadLanguage(const QString &name) {
  const QString fileName = FindFileCaseInsensitive(AppFolder() + name + kLanguageExtension);
  // Checked here as well as in LoadFromFile so that a missing language is not remembered. The name
  // is stored after loading, so an exception during the load leaves the previous choice in place.
  if (!QFileInfo(fileName).isFile())
    return;
  LoadFromFile(fileName);
  SetStoredLanguage(name);
}

QString TqlxResources::StoredLanguage() {
  return OpenSettings(kLanguageKey)->ReadString(kLanguageSection, kLanguageValue, QString());
}

void TqlxResources::SetStoredLanguage(const QString &name) {
  OpenSettings(kLanguageKey)->WriteString(kLanguageSection, kLanguageValue, name);
}

// For TqlxChartEditorForm and the default help file the result is the folder followed by
// QXUser.chm::/Diagrams.htm; an empty or unlisted class name gives the file path alone.
QString TqlxResources::HelpPath(const QString &askingClassName) const {
  QString topic;
  if (!askingClassName.isEmpty())
    for (const THelpTopic &entry : kHelpTopics)
      if (askingClassName.compare(QLatin1String(entry.className), Qt::CaseInsensitive) == 0)
        topic += QStringLiteral("::/") + QLatin1String(entry.page);
  return AppFolder() + helpFileName_ + topic;
}

void TqlxResources::Help(const QString &askingClassName) const { ShowHtmlHelp(HelpPath(askingClassName)); }

void ShowHtmlHelp(const QString &helpPath) {
  // The page part has to be cut off before the file is looked up: QXUser.chm::/Script.htm is
  // searched for as QXUser.chm. A path without a page gives -1 and is used whole.
  const qsizetype topic = helpPath.indexOf(QStringLiteral("::/"));
  const QString fileName = FindFileCaseInsensitive(topic < 0 ? helpPath : helpPath.left(topic));
  if (!QFileInfo(fileName).isFile())
    ShowErrorBox(QStringLiteral("Help file not found: %1").arg(fileName));
  else if (!UIServices().OpenDocument(fileName))
    ShowErrorBox(QStringLiteral("No program could open the help file %1").arg(fileName));
}

namespace {

// The list is a local static, so it is constructed by its first use and can be filled even while
// other files' static objects are being initialised.
std::vector<std::pair<QString, QString>> &TextsAddedWhenLoaded() {
  static std::vector<std::pair<QString, QString>> texts;
  return texts;
}

} // namespace

TqlxResources &qlxResources() {
  // The built-in tables are read with the store, on first use: a run that
  // shows no text (a script, an export) never parses them.
  if (!sharedResources) {
    // The pointer is set before the tables load, so a qlxResources call made during loading finds
    // this store instead of starting another one.
    sharedResources = std::make_unique<TqlxResources>();
    LoadBuiltinStringTables(*sharedResources);
    // The exchange leaves the waiting list empty, so its texts are applied once, in order of
    // registration; of two texts for one key the later one stays.
    for (const auto &[key, text] : std::exchange(TextsAddedWhenLoaded(), {}))
      sharedResources->Add(key, text);
  }
  return *sharedResources;
}

void AddResourceWhenLoaded(const QString &key, const QString &text) {
  // The test must not go through qlxResources, which would create the store and parse the tables
  // just to register a text.
  if (sharedResources)
    sharedResources->Add(key, text);
  else
    TextsAddedWhenLoaded().emplace_back(key, text);
}

namespace qlx::report {

// References obtained from qlxResources are invalid after this; a later call builds a new store
// from the built-in tables.
void FreeResources() { sharedResources.reset(); }

} // namespace qlx::report
