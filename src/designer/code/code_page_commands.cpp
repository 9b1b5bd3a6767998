/*
 * Carries out the code page's commands on the script as a list of lines. Switching the language
 * and loading a file are refused while the debugger is active; otherwise they hand new lines to
 * the designer and then mark the report modified. Saving only reads the lines and leaves that mark
 * alone. Two helpers convert between text and bytes: one picks the encoding from the characters,
 * the other recognises it from the bytes.
 */
#include "designer/code/code_page_commands.h"

#include "designer/code/code_templates.h"
#include "designer/designer_controller.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QStringDecoder>
#include <algorithm>

namespace qlx::designer {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// A script file is 8-bit text in the system code page, unless the script
// holds characters that page lacks: then it is UTF-8 behind a byte-order
// mark, so that none of them is written as "?".
AnsiString ScriptFileBytes(const QString &text) {
  const AnsiString bytes = WideToSystem(text);
  // A character the code page lacks does not survive the way there and back, so a difference shows
  // the loss without any knowledge of the page.
  if (SystemToWide(bytes) == text)
    return bytes;
  const QByteArray utf8 = text.toUtf8();
  return AnsiString(kUtf8Mark) + AnsiString(utf8.constData(), std::size_t(utf8.size()));
}

// UTF-8 or UTF-16LE after its byte-order mark, or text whose bytes beyond
// ASCII all form UTF-8 characters (what editors here write); otherwise the
// system code page.
QString ScriptFileText(const AnsiString &bytes) {
  // The marks come first and are cut off, so that they do not end up as a character in the
  // script's first line.
  if (bytes.starts_with(kUtf8Mark))
    return QString::fromUtf8(bytes.data() + kUtf8Mark.size(), qsizetype(bytes.size() - kUtf8Mark.size()));
  if (bytes.starts_with(kUtf16LeMark)) {
    QStringDecoder utf16(QStringDecoder::Utf16LE);
    return utf16(QByteArrayView(bytes.data() + kUtf16LeMark.size(), qsizetype(bytes.size() - kUtf16LeMark.size())));
  }
  const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
  if (beyondAscii) {
    // Stateless makes a sequence cut off at the end count as an error; otherwise the decoder would
    // hold it back for a next call. The bytes C3 A9 are read as one UTF-8 character, while a lone
    // E9 fails and falls through to the system code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError())
      return text;
  }
  return SystemToWide(bytes);
}

} // namespace

bool SwitchScriptLanguage(TqlxDesignerController &designer, const QString &language) {
  if (designer.DebuggerActive())
    return false;
  if (UIServices().MessageBox(qlxResources().Get("dsClearScript"), "Designer", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  designer.Report()->SetScriptLanguage(language);
  QStringList lines;
  // PascalScript gives "begin", an empty line and "end."; BasicScript and JScript have no
  // main-block mark, so their script starts with no lines.
  MakeEmptyScript(lines, language);
  designer.ScriptEdited(lines);
  designer.SetModified(true);
  return true;
}

bool LoadScriptFile(TqlxDesignerController &designer, const QString &fileName) {
  if (designer.DebuggerActive())
    return false;
  TStringList lines;
  try {
    // Reading and decoding finish before the designer is given anything, so a failure here leaves
    // the script as it was.
    lines.SetText(ScriptFileText(ReadFileBytes(fileName)));
  } catch (const Exception &error) {
    UIServices().MessageBox(error.Message(), "Designer", MB_OK | MB_ICONERROR);
    return false;
  }
  QStringList script;
  for (int i = 0; i < lines.Count(); ++i)
    script << lines.Strings(i);
  designer.ScriptEdited(script);
  designer.SetModified(true);
  return true;
}

bool SaveScriptFile(TqlxDesignerController &designer, const QString &fileName) {
  TStringList lines;
  lines.SetText(designer.ScriptLines().join("\r\n"));
  try {
    WriteFileBytesSafely(fileName, ScriptFileBytes(lines.Text()));
  } catch (const Exception &error) {
    UIServices().MessageBox(error.Message(), "Designer", MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

TqlxScriptFileKind ScriptFileKind(const QString &language) {
  static const std::pair<const char *, const char *> kKinds[] = {
      {"PascalScript", "pas"}, {"C++Script", "cpp"}, {"JScript", "js"}, {"BasicScript", "vb"}};
  // The filter index is the row's position plus one, so the rows must keep the order of the
  // dialogs' filters: "jscript" gives 3 and "js". Any other name gives 5 without an extension.
  for (int i = 0; i < 4; ++i)
    if (language.compare(kKinds[i].first, Qt::CaseInsensitive) == 0)
      return {i + 1, kKinds[i].second};
  return {5, {}};
}

} // namespace qlx::designer
