/*
 * Connects object-valued properties to the dialogs installed through EditorDialogs. Apart from the
 * memo, an editor hands the dialog a working copy and writes it back only after OK, so Cancel
 * leaves the object as it was. Edit returns true when something was written, or for the memo what
 * the dialog returned. Without installed dialogs it returns false.
 */
#include "designer/inspector/dialog_editors.h"

#include "designer/inspector/editor_dialogs.h"
#include "designer/inspector/editor_registries.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/picture.h"
#include "platform/rtl/string_lists.h"
#include "report/components/component.h"
#include "report/document/custom_designer.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/frame.h"
#include "report/objects/memo_view.h"
#include "report/resources/resources.h"

#include <functional>

namespace {

// The picture dialog on a copy of what owner holds; after OK, takeBack gives
// the result to it.
bool EditPictureCopy(TObject *owner, TPersistent *held, const std::function<void(TPicture &)> &takeBack) {
  IqlxEditorDialogs *dialogs = EditorDialogs();
  if (!dialogs || !MayModify(owner))
    return false;
  // A TPicture serves as the working copy for both callers, so a held bitmap and a held picture
  // can go through the same dialog.
  TPicture edited;
  edited.Assign(held);
  if (!dialogs->EditPicture(edited))
    return false;
  takeBack(edited);
  return true;
}

} // namespace

bool MayModify(const TObject *object) {
  // Restrictions exist only on report components. Null or an object of another class fails the
  // cast and counts as modifiable.
  const auto *component = dynamic_cast<const TqlxComponent *>(object);
  return !component || !component->Restrictions().Contains(rfDontModify);
}

bool TqlxMemoProperty::Edit() {
  IqlxEditorDialogs *dialogs = EditorDialogs();
  auto *memo = dynamic_cast<TqlxCustomMemoView *>(GetInstance());
  if (!dialogs || !memo || !MayModify(memo))
    return false;
  // The dialog gets the object itself, not a copy, so permission has to be checked before this
  // call.
  return dialogs->EditMemo(Designer(), *memo);
}

bool TqlxFrameProperty::Edit() {
  IqlxEditorDialogs *dialogs = EditorDialogs();
  auto *current = dynamic_cast<TqlxFrame *>(GetObjectValue());
  if (!dialogs || !current)
    return false;
  // The dialog works on this local frame, which is then assigned to the targets one by one.
  TqlxFrame edited;
  edited.Assign(current);
  if (!dialogs->EditFrame(Designer(), edited))
    return false;
  bool changed = false;
  // EditedObjects and PropInfos are read with the same index, so they must stay parallel; each
  // object's frame is fetched through its own property info. With three objects and the second
  // locked, the first and third take the frame and the result is true. If all are locked the
  // result is false even after OK.
  for (size_t i = 0; i < EditedObjects().size(); ++i)
    if (MayModify(EditedObjects()[i]))
      if (auto *frame = dynamic_cast<TqlxFrame *>(PropInfos()[i]->GetObject(EditedObjects()[i]))) {
        frame->Assign(&edited);
        changed = true;
      }
  return changed;
}

QString TqlxPictureProperty::GetValueText() const {
  // A null picture, a picture without a graphic and one with an empty graphic all show as not
  // assigned.
  auto *picture = dynamic_cast<TPicture *>(GetObjectValue());
  return qlxResources().Get(picture && picture->Graphic() && !picture->Graphic()->Empty() ? "prPict"
                                                                                            : "prNotAssigned");
}

bool TqlxPictureProperty::Edit() {
  auto *current = dynamic_cast<TPicture *>(GetObjectValue());
  // The lambda keeps a plain pointer to the held picture. That is enough because EditPictureCopy
  // calls it before returning and does not store it.
  return current && EditPictureCopy(GetInstance(), current, [current](TPicture &edited) { current->Assign(&edited); });
}

QString TqlxBitmapProperty::GetValueText() const { return qlxResources().Get("prPict"); }

bool TqlxBitmapProperty::Edit() {
  auto *current = dynamic_cast<TBitmap *>(GetObjectValue());
  // The bitmap takes the graphic inside the edited picture, not the TPicture wrapper.
  return current &&
         EditPictureCopy(GetInstance(), current, [current](TPicture &edited) { current->Assign(edited.Graphic()); });
}

bool TqlxStringsProperty::Edit() {
  IqlxEditorDialogs *dialogs = EditorDialogs();
  auto *current = dynamic_cast<TStrings *>(GetObjectValue());
  if (!dialogs || !current || !MayModify(GetInstance()))
    return false;
  // Plain strings are copied out for the dialog, so the list itself is untouched until OK.
  QStringList lines;
  for (int i = 0; i < current->Count(); ++i)
    lines << current->Strings(i);
  if (!dialogs->EditLines(Designer(), lines))
    return false;
  // The existing list is emptied and refilled in place, so its owner goes on holding the same
  // object.
  current->Clear();
  for (const QString &line : lines)
    current->Add(line);
  return true;
}

bool TqlxDisplayFormatProperty::Edit() {
  IqlxEditorDialogs *dialogs = EditorDialogs();
  auto *current = dynamic_cast<TqlxFormat *>(GetObjectValue());
  if (!dialogs || !current)
    return false;
  TqlxFormat edited;
  edited.Assign(current);
  if (!dialogs->EditDisplayFormat(edited))
    return false;
  // Every text object selected in the designer, or the edited ones without one.
  std::vector<TObject *> targets = EditedObjects();
  // A designer selection that is not empty replaces the inspector's objects as targets. It may
  // hold objects of any class, which is why the loop picks out the text objects and checks each
  // one's restrictions.
  if (Designer() && !Designer()->SelectedObjects().empty())
    targets.assign(Designer()->SelectedObjects().begin(), Designer()->SelectedObjects().end());
  bool changed = false;
  for (TObject *object : targets)
    if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(object); memo && MayModify(memo)) {
      memo->SetDisplayFormat(&edited);
      changed = true;
    }
  return changed;
}

void RegisterDialogPropertyEditors() {
  TqlxPropertyEditorCollection &editors = PropertyEditorRegistry();
  // The entries up to TStringList go by type name, with no class or property given.
  editors.RegisterPropertyEditor("TqlxFrame", nullptr, {}, PropertyEditorClass<TqlxFrameProperty>());
  editors.RegisterPropertyEditor("TPicture", nullptr, {}, PropertyEditorClass<TqlxPictureProperty>());
  editors.RegisterPropertyEditor("TBitmap", nullptr, {}, PropertyEditorClass<TqlxBitmapProperty>());
  editors.RegisterPropertyEditor("TStrings", nullptr, {}, PropertyEditorClass<TqlxStringsProperty>());
  editors.RegisterPropertyEditor("TStringList", nullptr, {}, PropertyEditorClass<TqlxStringsProperty>());
  // From here on the type is left blank and the class and property name select the editor.
  // DisplayFormat is entered separately for each of the two memo classes.
  editors.RegisterPropertyEditor({}, &TqlxCustomMemoView::StaticClassInfo(), "Memo",
                                 PropertyEditorClass<TqlxMemoProperty>());
  editors.RegisterPropertyEditor({}, &TqlxMemoView::StaticClassInfo(), "DisplayFormat",
                                 PropertyEditorClass<TqlxDisplayFormatProperty>());
  editors.RegisterPropertyEditor({}, &TqlxDMPMemoView::StaticClassInfo(), "DisplayFormat",
                                 PropertyEditorClass<TqlxDisplayFormatProperty>());
}
