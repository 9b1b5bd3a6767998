/*
 * Searches either the memos of the current page or the script, one match per step, and replaces
 * where the user agrees. Start stores the search and runs FindNext, which picks the page or script
 * step each time by whether the designer has a page. The steps share index_, which counts objects
 * on a page but characters in the script. AgreeToReplace asks and Replaced records the change.
 * After an answer of All, FindNext repeats the step until nothing is found and then records one
 * change for them all.
 */
#include "designer/commands/find_replace.h"

#include "designer/code/text_search.h"
#include "designer/designer_controller.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/format.h"
#include "report/objects/memo_view.h"
#include "report/resources/resources.h"

void TqlxFindReplace::Start(const QString &text, const QString &replacement, bool replace, bool caseSensitive,
                            int fromOffset) {
  text_ = text;
  replacement_ = replacement;
  replace_ = replace;
  caseSensitive_ = caseSensitive;
  index_ = designer_.Page() ? 0 : fromOffset;
  armed_ = true;
  FindNext();
}

// All is remembered in replaceAll_, which FindNext clears, so it lasts for one run only. Any
// answer other than Yes, All or No, such as closing the box, counts as Cancel.
bool TqlxFindReplace::AgreeToReplace() {
  if (replaceAll_)
    return true;
  const QString question = qlxResources().Get("dsReplace").replace("%s", text_);
  switch (UIServices().MessageBox(question, "Designer", MB_YESNOCANCELALL | MB_ICONQUESTION)) {
  case IDYES:
    return true;
  case IDALL:
    replaceAll_ = true;
    return true;
  case IDNO:
    return false;
  default:
    cancelled_ = true;
    return false;
  }
}

void TqlxFindReplace::Replaced() {
  if (replaceAll_)
    pendingChange_ = true;
  else
    designer_.SetModified(true);
}

bool TqlxFindReplace::FindInPage() {
  const Qt::CaseSensitivity cs = caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const std::vector<TqlxComponent *> &objects = designer_.Objects();
  for (; index_ < int(objects.size()); ++index_) {
    auto *memo = dynamic_cast<TqlxCustomMemoView *>(objects[size_t(index_)]);
    if (!memo || !memo->Text().contains(text_, cs))
      continue;
    // Moved on before anything is asked, so each memo is visited once, even if its new text holds
    // the search text again.
    ++index_;
    designer_.SelectedObjects() = {memo};
    designer_.SelectionChanged(TqlxDesignerController::lmWindow);
    if (replace_ && AgreeToReplace()) {
      // One Yes replaces every match in the memo: searching "cat" without case turns both words of
      // "Cat cat".
      memo->SetText(memo->Text().replace(text_, replacement_, cs));
      Replaced();
    }
    return true;
  }
  return false;
}

bool TqlxFindReplace::FindInScript() {
  QString script = designer_.ScriptLines().join('\n');
  const int at = int(qlx::designer::FindTextFrom(script, text_, caseSensitive_, index_));
  if (at < 0)
    return false;
  selStart_ = at;
  selLength_ = int(text_.size());
  if (OnScriptMatch)
    OnScriptMatch(selStart_, selLength_);
  if (replace_ && AgreeToReplace()) {
    selLength_ = int(replacement_.size());
    if (OnScriptReplace) {
      // pendingChange_ is still false at the first replacement after All and true for later ones,
      // because Replaced sets it only afterwards. This call must therefore stay ahead of Replaced.
      OnScriptReplace(replacement_, pendingChange_);
    } else {
      script.replace(at, text_.size(), replacement_);
      designer_.ScriptEdited(script.split('\n'));
    }
    Replaced();
  }
  // The search goes on after what was found or inserted, so a replacement
  // that holds the search text is not found again.
  index_ = selStart_ + selLength_;
  return true;
}

bool TqlxFindReplace::FindNext() {
  // An empty text is contained in every memo, so it is refused, without a message.
  if (!armed_ || text_.isEmpty())
    return false;
  replaceAll_ = false;
  cancelled_ = false;
  bool foundAny = false;
  bool found;
  do {
    found = designer_.Page() ? FindInPage() : FindInScript();
    foundAny = foundAny || found;
  } while (found && replaceAll_ && !cancelled_);
  if (pendingChange_) {
    pendingChange_ = false;
    designer_.SetModified(true);
  }
  if (!foundAny)
    UIServices().MessageBox(qlxResources().Get("dsTextNotFound").replace("%s", text_), "Designer",
                            MB_OK | MB_ICONINFORMATION);
  return foundAny;
}
