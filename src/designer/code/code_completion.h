// What Control+Space offers in the code editor: the members of the class an
// expression such as "Memo1.Font" names, found through the report's objects
// and the script's class registry, each tagged by kind.
#pragma once

#include <QString>
#include <vector>

class TqlxReport;

namespace qlx::designer {

enum TqlxCompletionKind { ckOther = 0, ckProperty = 1, ckProcedure = 2, ckFunction = 3 };

struct TqlxCompletionItem {
  QString text; // "Font: TFont", "LoadFromFile(FileName: String)"
  TqlxCompletionKind kind = ckOther;
  friend bool operator==(const TqlxCompletionItem &, const TqlxCompletionItem &) = default;
};

// The entries for prefix: an empty prefix lists every object of the report as
// "Name : Class"; otherwise the first part names the report ("Report"), its
// engine ("Engine"), the outline ("Outline") or a report object, each further
// part a member of the class reached so far; the members of the final class
// and its ancestors, sorted, without duplicates. An unknown name or member
// gives no entries.
std::vector<TqlxCompletionItem> GetCompletionList(TqlxReport &report, const QString &prefix);

// What choosing an entry inserts: its leading word, followed by "()" when the
// entry declares parameters; caretBack is how far the caret then goes back
// (between the brackets).
struct TqlxCompletionInsert {
  QString text;
  int caretBack = 0;
};
TqlxCompletionInsert CompletionInsertOf(const QString &entry);

// The kind word an entry is shown with.
QString CompletionKindWord(const TqlxCompletionItem &item);

} // namespace qlx::designer
