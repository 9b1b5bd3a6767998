// The designer's find and replace: through the memos of the current page, or
// through the script on the code page. Each replacement is asked for
// (Yes, No, Cancel, All); after All the rest are replaced without a question.
#pragma once

#include <QString>
#include <functional>

class TqlxDesignerController;

class TqlxFindReplace {
public:
  explicit TqlxFindReplace(TqlxDesignerController &designer) : designer_(designer) {}

  // A new search from the top (or, on the code page, from fromOffset); runs FindNext.
  void Start(const QString &text, const QString &replacement, bool replace, bool caseSensitive, int fromOffset = 0);
  // Finds the next match from where the last one ended; false when none was found.
  bool FindNext();
  bool Armed() const { return armed_; }
  // On the code page: the text found or inserted last, as an offset and length into the script.
  int SelectionStart() const { return selStart_; }
  int SelectionLength() const { return selLength_; }

  // The code editor, when it shows the script: shows a match (offset and
  // length into the script) before its replacement is asked for, and puts a
  // replacement in place of the match it shows, as an edit it can undo (the
  // replacements after All as one edit: joinLast is true for all but the first
  // of them). Without them the script is changed directly.
  std::function<void(int start, int length)> OnScriptMatch;
  std::function<void(const QString &replacement, bool joinLast)> OnScriptReplace;

private:
  // One step: finds, selects and (when agreed) replaces; false when nothing more was found.
  bool FindInPage();
  bool FindInScript();
  // Asks for a replacement unless All was answered; false when this one is skipped.
  bool AgreeToReplace();
  // Records a replacement as a change: at once, or for the replacements after
  // All, once when they are done, so that one Undo takes them all back.
  void Replaced();

  TqlxDesignerController &designer_;
  QString text_, replacement_;
  bool replace_ = false, caseSensitive_ = false, armed_ = false;
  bool replaceAll_ = false, cancelled_ = false, pendingChange_ = false;
  int index_ = 0;
  int selStart_ = -1, selLength_ = 0;
};
