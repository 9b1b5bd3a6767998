/*
 * Resolves a dotted prefix in two stages. The first part finds a live object, and that object's
 * class name finds a class in the script's registry. Each later part then steps from class to
 * declared type without touching any object. The members of the class reached are split into kind
 * and text, sorted and stripped of repeats.
 */
#include "designer/code/code_completion.h"

#include "platform/rtl/code_pages.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "script/classes.h"
#include "script/contents_tree.h"
#include "script/host_class.h"
#include "script/script.h"
#include "script/xml_document.h"

#include <algorithm>

namespace qlx::designer {

namespace {

// The three fixed words are tested first, so they win over a report object of the same name. Null,
// as for "Outline" without preview pages, ends in an empty list.
TObject *StartingObject(TqlxReport &report, const QString &name) {
  if (name.compare("Report", Qt::CaseInsensitive) == 0)
    return &report;
  if (name.compare("Engine", Qt::CaseInsensitive) == 0)
    return report.Engine();
  if (name.compare("Outline", Qt::CaseInsensitive) == 0)
    return report.PreviewPages() ? report.PreviewPages()->Outline() : nullptr;
  return report.FindObject(name);
}

TqlxCompletionItem ItemOf(QString text) {
  static const std::pair<const char *, TqlxCompletionKind> kPrefixes[] = {
      {"property ", ckProperty}, {"index property ", ckProperty}, {"procedure ", ckProcedure}, {"function ", ckFunction}};
  // "property Font: TFont" becomes "Font: TFont" with ckProperty; a text with none of these
  // prefixes stays whole as ckOther.
  for (const auto &[prefix, kind] : kPrefixes)
    if (text.startsWith(prefix))
      return {text.mid(qsizetype(strlen(prefix))), kind};
  return {text, ckOther};
}

} // namespace

std::vector<TqlxCompletionItem> GetCompletionList(TqlxReport &report, const QString &prefix) {
  std::vector<TqlxCompletionItem> items;
  QStringList parts = prefix.split('.');
  for (QString &part : parts)
    part = part.trimmed();
  // Splitting an empty prefix still gives one empty part, so emptiness is tested on the prefix
  // itself. These entries keep the order of AllObjects.
  if (prefix.trimmed().isEmpty()) {
    for (TqlxComponent *object : report.AllObjects())
      items.push_back({object->Name() + " : " + object->ClassName(), ckOther});
    return items;
  }
  TObject *start = StartingObject(report, parts.front());
  if (!start)
    return items;
  TvnScript &script = report.Script();
  TvnClassVariable *type = script.FindClass(ObjectClassName(*start));
  // For "Memo1.Font.Name" the loop runs twice: Font gives its declared type, in which Name is then
  // looked up. A null type stops it.
  for (qsizetype i = 1; i < parts.size() && type; ++i) {
    TvnCustomVariable *member = type->FindMember(WideToSystem(parts[i]));
    type = member ? script.FindClass(member->DeclType()) : nullptr;
  }
  if (!type)
    return items;
  TvnXMLItem members;
  GenerateMembers(script, type->HostClass(), members);
  for (int i = 0; i < members.Count(); ++i)
    items.push_back(ItemOf(SystemToWide(members.Items(i)->Prop("text"))));
  std::sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.text.compare(b.text, Qt::CaseInsensitive) < 0; });
  // unique compares neighbours only, so the sort must come first. Kind is ignored: of two
  // neighbours with equal text the first stays.
  items.erase(std::unique(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.text == b.text; }),
              items.end());
  return items;
}

// "LoadFromFile(FileName: String)" gives "LoadFromFile()" with the caret one back; "Font: TFont"
// gives "Font" and 0.
TqlxCompletionInsert CompletionInsertOf(const QString &entry) {
  qsizetype end = 0;
  while (end < entry.size() && (entry[end].isLetterOrNumber() || entry[end] == u'_'))
    ++end;
  if (end < entry.size() && entry[end] == u'(')
    return {entry.left(end) + "()", 1};
  return {entry.left(end), 0};
}

QString CompletionKindWord(const TqlxCompletionItem &item) {
  if (item.text.contains("Constructor"))
    return "constructor";
  // Indexed by the enum's value, so the order must follow TqlxCompletionKind.
  static const char *const kWords[] = {"var", "property", "procedure", "function"};
  return kWords[item.kind];
}

} // namespace qlx::designer
