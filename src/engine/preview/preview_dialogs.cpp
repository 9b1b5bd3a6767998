// The preview's dialog hooks.
#include "engine/preview/preview_dialogs.h"

namespace {
// A function-local static exists from its first use, whatever order other static objects are
// initialised in.
TqlxPreviewDialogs &Dialogs() {
  static TqlxPreviewDialogs dialogs;
  return dialogs;
}
} // namespace

const TqlxPreviewDialogs &PreviewDialogs() { return Dialogs(); }
void SetPreviewDialogs(TqlxPreviewDialogs dialogs) { Dialogs() = std::move(dialogs); }
