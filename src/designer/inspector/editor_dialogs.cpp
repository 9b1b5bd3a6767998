// The installed editor dialogs.
#include "designer/inspector/editor_dialogs.h"

namespace {
// Not owned: SetEditorDialogs replaces the pointer without deleting the previous object. Null
// until set, so users test it first.
IqlxEditorDialogs *installed = nullptr;
}

IqlxEditorDialogs *EditorDialogs() { return installed; }

void SetEditorDialogs(IqlxEditorDialogs *dialogs) { installed = dialogs; }

bool HasObjectDialog(TqlxObjectDialog dialog) { return installed && installed->HasObjectDialog(dialog); }
