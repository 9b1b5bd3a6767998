// TqlxResources: the process-wide store of user-interface texts, looked up by
// key or by number; a missing key yields the key itself, so a text never fails.
// It also lists the language files next to the executable, loads them over the
// built-in tables, remembers the chosen language, opens the help file and
// holds the image lists of the designer, the preview, the object palette and
// the wizards.
//
// String tables and language files are XML: root "Resources" with a decimal
// "CodePage" attribute, one child "StrRes" per text with the attributes "Name"
// and "Text". A text is unescaped twice and then decoded from UTF-8, so a
// double quote or an ampersand that must survive is stored escaped twice.
#pragma once

#include "platform/graphics/image_list.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class TBitmap;

class TqlxResources {
public:
  // Empty store: code page 0, help file "QXUser.chm", languages of the
  // executable's folder listed.
  TqlxResources();

  // The text of key with one leading "!" removed (the string tables mark some
  // texts so); the key itself, likewise without a leading "!", when missing.
  // Keys compare without regard to case.
  QString Get(const QString &key) const;
  // Whether the store holds key (without regard to case).
  bool Contains(const QString &key) const;
  // Get converted to 8-bit text with CodePage; a character the code page lacks
  // becomes "?".
  AnsiString GetAnsi(const QString &key) const;
  // Get of the number written in decimal.
  QString ResourceText(int number) const;
  // Format of Get(key) with args. A language file's text whose directives do
  // not fit the arguments is shown with the arguments after it, so a message
  // or a page number never gives way to a format error.
  QString FormatText(const QString &key, const std::vector<TVarRec> &args) const;
  // Adds the key, or replaces its text when it is there already.
  void Add(const QString &key, const QString &text);
  // Add of an 8-bit text converted with CodePage.
  void AddStr(const QString &key, const AnsiString &text);
  int Count() const { return int(texts_.size()); }

  // The code page of 8-bit texts given to or taken from the store; 0 stands for
  // the system code page. String tables and language files set it when loaded.
  int CodePage() const { return codePage_; }
  void SetCodePage(int codePage) { codePage_ = codePage; }

  // Reads a string table or language file and adds or replaces its texts; keys
  // the table lacks keep their texts. A root of another name loads nothing. A
  // missing or non-numeric "CodePage" raises EConvertError before any text is
  // added; malformed XML raises TqlxInvalidXMLException (texts added before it
  // stay). The script engine's messages are refreshed afterwards in every case.
  void LoadFromStream(TStream &stream);
  void LoadFromString(const AnsiString &text);
  // Loads the file when it exists (its name matched without regard to case);
  // does nothing otherwise.
  void LoadFromFile(const QString &fileName);
  // Copies the texts of the script engine's 17 message keys into the engine.
  void UpdateScriptMessages() const;

  // The folder the language and help files lie in: the executable's folder
  // unless set (tests, portable installs); empty restores the default. Ends
  // with "/".
  QString AppFolder() const;
  void SetAppFolder(const QString &folder);

  // Names of the language files (*.qxc, any case) of AppFolder: the file name
  // in lower case with its first character upper-cased and the first ".qxc"
  // removed, sorted. Rebuilt by FillLanguages.
  const QStringList &LanguageList() const { return languageList_; }
  void FillLanguages();
  // Loads AppFolder + name + ".qxc" (found without regard to case) and, when
  // the file exists, remembers name as the user's language.
  void LoadLanguage(const QString &name);
  // The remembered language: the value "Language" under the per-user key
  // "\Software\Brennick\Resources"; empty when none.
  static QString StoredLanguage();
  static void SetStoredLanguage(const QString &name);

  const QString &HelpFileName() const { return helpFileName_; }
  void SetHelpFileName(const QString &fileName) { helpFileName_ = fileName; }
  // AppFolder + HelpFileName, followed by "::/" + the help page of the asking
  // window class when the class has one (without regard to case).
  QString HelpPath(const QString &askingClassName = QString()) const;
  // Opens the help file for the asking window class (none: at its start).
  // There is no HTML Help viewer here: the file itself is handed to the
  // desktop's opener, so the page part of the path cannot be shown; a missing
  // file or a failed opener is reported in an error box.
  void Help(const QString &askingClassName = QString()) const;

  // The image lists, each filled from its built-in strip on first use (an
  // empty list is filled again): designer buttons 16 x 16 with their disabled
  // twins, preview buttons 16 x 16, object images 16 x 16, wizard images
  // 32 x 32. The picture of each index is listed in resources/images/README.md.
  TImageList &DesgnButtonsList();
  TImageList &DisabledButtonsList();
  TImageList &PreviewButtonsList();
  TImageList &ObjectButtonsList();
  TImageList &WizardButtonsList();
  // Cut bitmap into tiles of the list's size, row by row, left to right, and
  // append them with the bitmap's transparent colour masked; replace empties
  // the list first. The designer strip holds pairs: an image, then its
  // disabled twin.
  void SetDesgnButtons(TBitmap *bitmap, bool replace);
  void SetPreviewButtons(TBitmap *bitmap, bool replace);
  void SetObjectButtons(TBitmap *bitmap, bool replace);
  void SetWizardButtons(TBitmap *bitmap, bool replace);

private:
  // Case-folded key -> index into texts_; the map keeps keys sorted, so lookups
  // are a binary search and texts keep the order in which they were added.
  std::map<QString, int> keys_;
  std::vector<QString> texts_;
  int codePage_ = 0;
  QString helpFileName_;
  QString appFolder_;
  QStringList languageList_;
  TImageList desgnButtons_{16, 16};
  TImageList disabledButtons_{16, 16};
  TImageList previewButtons_{16, 16};
  TImageList objectButtons_{16, 16};
  TImageList wizardButtons_{32, 32};
};

// Opens an HTML Help path ("file.chm" or "file.chm::/page.htm") with the
// desktop's opener; see TqlxResources::Help.
void ShowHtmlHelp(const QString &helpPath);

// The store with the built-in string tables loaded; made by its first caller
// and freed at shutdown.
TqlxResources &qlxResources();
// Adds the key's text to the store once it is made (at once when it is):
// registering a text does not read the built-in tables in a run that never
// shows one. Added after the tables, so it replaces a table's text of the key.
void AddResourceWhenLoaded(const QString &key, const QString &text);

// The text of a UI string key in the current language.
inline QString UIText(const char *key) { return qlxResources().Get(QString::fromLatin1(key)); }

namespace qlx::report {
void FreeResources();
} // namespace qlx::report
