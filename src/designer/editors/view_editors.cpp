// The built-in views' component editors.
#include "designer/editors/view_editors.h"

#include "designer/designer_controller.h"
#include "designer/inspector/editor_dialogs.h"
#include "platform/graphics/picture.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/subreport.h"
#include "report/resources/resources.h"
#include "report/text/text_format.h"

namespace {

// Runs set on every object of the class T among objects; true when one was.
template <class T, class F> bool ForEach(const std::vector<TqlxComponent *> &objects, F set) {
  // This tells whether an object of the type was found, not whether a value changed: setting a
  // property to what it was also gives true.
  bool handled = false;
  for (TqlxComponent *object : objects)
    if (auto *typed = dynamic_cast<T *>(object)) {
      set(*typed);
      handled = true;
    }
  return handled;
}

} // namespace

// --- TqlxViewEditor ---------------------------------------------------------------

std::vector<TqlxComponent *> TqlxViewEditor::ModifiableSelection() const {
  // With a designer, the selection replaces the edited object altogether. If nothing is selected
  // or everything is locked, the list is empty and the commands built on it return false.
  std::vector<TqlxComponent *> objects{Component()};
  if (Designer())
    objects = Designer()->SelectedObjects();
  std::erase_if(objects, [](TqlxComponent *object) { return object->Restrictions().Contains(rfDontModify); });
  return objects;
}

void TqlxViewEditor::BuildMenuItems() {
  auto *view = static_cast<TqlxView *>(Component());
  // The two shift items show one property, so at most one is checked, and neither is for
  // smDontShift.
  AddMenuItem(UIText("mvShift"), ShiftTag, view->ShiftMode() == smAlways);
  AddMenuItem(UIText("mvShiftOver"), ShiftOverTag, view->ShiftMode() == smWhenOverlapped);
  AddMenuItem(UIText("mvVisible"), VisibleTag, view->Visible());
  AddMenuItem(UIText("mvPrintable"), PrintableTag, view->Printable());
}

bool TqlxViewEditor::ExecuteMenuItem(int tag, bool checked) {
  // The range test has to come first, because the switch below treats a tag without a case as the
  // printable switch. A tag added between the two bounds needs its own case.
  if (tag < ShiftTag || tag > PrintableTag)
    return false;
  return ForEach<TqlxView>(ModifiableSelection(), [&](TqlxView &view) {
    switch (tag) {
    // Checking one shift item replaces the other's mode: with smAlways set, checking ShiftOverTag
    // gives smWhenOverlapped. Unchecking either item gives smDontShift.
    case ShiftTag: view.SetShiftMode(checked ? smAlways : smDontShift); break;
    case ShiftOverTag: view.SetShiftMode(checked ? smWhenOverlapped : smDontShift); break;
    case VisibleTag: view.SetVisible(checked); break;
    default: view.SetPrintable(checked); break;
    }
  });
}

// --- TqlxCustomMemoEditor ---------------------------------------------------------

void TqlxCustomMemoEditor::BuildMenuItems() {
  // The format and clear items are actions rather than switches, so they are added unchecked. The
  // memo's own items come before those common to all views.
  auto *memo = static_cast<TqlxCustomMemoView *>(Component());
  AddMenuItem(UIText("mvFormat"), FormatTag, false);
  AddMenuItem(UIText("mvClear"), ClearTag, false);
  AddMenuItem("-", -1, false);
  AddMenuItem(UIText("mvAutoWidth"), AutoWidthTag, memo->AutoWidth());
  AddMenuItem(UIText("mvWWrap"), WordWrapTag, memo->WordWrap());
  AddMenuItem(UIText("mvSuppress"), SuppressTag, memo->SuppressRepeated());
  AddMenuItem(UIText("mvHideZ"), HideZerosTag, memo->HideZeros());
  AddMenuItem(UIText("mvExpr"), ExpressionsTag, memo->AllowExpressions());
  // Dot-matrix memos share this editor but are not offered HTML tags.
  if (!dynamic_cast<TqlxDMPMemoView *>(memo))
    AddMenuItem(UIText("mvHTML"), HTMLTag, memo->AllowHTMLTags());
  AddMenuItem("-", -1, false);
  AddMenuItem(UIText("mvStretch"), StretchTag, memo->StretchMode() == smActualHeight);
  AddMenuItem(UIText("mvStretchToMax"), StretchToMaxTag, memo->StretchMode() == smMaxHeight);
  TqlxViewEditor::BuildMenuItems();
}

// The view commands are tried first, and their result is kept and combined with the memo's own, so
// one call covers both sets of tags.
bool TqlxCustomMemoEditor::ExecuteMenuItem(int tag, bool checked) {
  const bool viewResult = TqlxViewEditor::ExecuteMenuItem(tag, checked);
  TqlxFormat format;
  // The dialog opens once, before the loop, and starts from the edited memo's format. The format
  // it returns then goes to every memo in the modifiable selection; a cancelled dialog changes
  // none.
  if (tag == FormatTag) {
    IqlxEditorDialogs *dialogs = EditorDialogs();
    format.Assign(static_cast<TqlxCustomMemoView *>(Component())->DisplayFormat());
    if (!dialogs || !dialogs->EditDisplayFormat(format))
      return viewResult;
  }
  // The loop also runs for tags that are not the memo's, where the default case leaves each memo
  // alone.
  const bool handled = ForEach<TqlxCustomMemoView>(ModifiableSelection(), [&](TqlxCustomMemoView &memo) {
    switch (tag) {
    case FormatTag: memo.SetDisplayFormat(&format); break;
    case ClearTag: memo.Memo()->Clear(); break;
    case AutoWidthTag: memo.SetAutoWidth(checked); break;
    case WordWrapTag: memo.SetWordWrap(checked); break;
    case SuppressTag: memo.SetSuppressRepeated(checked); break;
    case HideZerosTag: memo.SetHideZeros(checked); break;
    case ExpressionsTag: memo.SetAllowExpressions(checked); break;
    case HTMLTag: memo.SetAllowHTMLTags(checked); break;
    // Both stretch items write the same property, so checking one takes the place of the other,
    // and unchecking either gives smDontStretch.
    case StretchTag: memo.SetStretchMode(checked ? smActualHeight : smDontStretch); break;
    case StretchToMaxTag: memo.SetStretchMode(checked ? smMaxHeight : smDontStretch); break;
    default: break;
    }
  });
  // ForEach returns true as soon as a memo is found, whatever the tag. Without this test an
  // unknown tag with one memo selected would count as handled.
  const bool known = (tag >= FormatTag && tag <= HTMLTag) || tag == StretchTag || tag == StretchToMaxTag;
  return viewResult || (handled && known);
}

bool TqlxMemoEditor::HasEditor() const { return HasObjectDialog(odMemo); }

bool TqlxMemoEditor::Edit() {
  auto *memo = static_cast<TqlxCustomMemoView *>(Component());
  // The dialog works on a copy of the text, so a cancelled edit leaves the memo as it was.
  QString text = memo->Text();
  if (memo->Restrictions().Contains(rfDontModify) || !HasEditor() || !EditorDialogs()->EditMemoText(*memo, text))
    return false;
  memo->SetText(text);
  // The accepted text takes the place of a bound field, so the binding is emptied. The system
  // memo's Edit below leaves DataField alone.
  memo->SetDataField(QString());
  return true;
}

bool TqlxSysMemoEditor::HasEditor() const { return HasObjectDialog(odSystemText); }

bool TqlxSysMemoEditor::Edit() {
  auto *memo = static_cast<TqlxCustomMemoView *>(Component());
  QString text = memo->Text();
  // The lock and the dialog's presence are tested before the dialog is called, so a locked memo
  // returns false without showing anything.
  if (memo->Restrictions().Contains(rfDontModify) || !HasEditor() || !EditorDialogs()->EditSystemText(*memo, text))
    return false;
  memo->SetText(text);
  return true;
}

// --- TqlxLineEditor ---------------------------------------------------------------

void TqlxLineEditor::BuildMenuItems() {
  auto *line = static_cast<TqlxCustomLineView *>(Component());
  // The editor also serves dot-matrix lines, and the cast keeps the diagonal item from them.
  if (dynamic_cast<TqlxLineView *>(line))
    AddMenuItem(UIText("lvDiagonal"), DiagonalTag, line->Diagonal());
  AddMenuItem(UIText("mvStretch"), StretchTag, line->StretchMode() == smMaxHeight);
  TqlxViewEditor::BuildMenuItems();
}

bool TqlxLineEditor::ExecuteMenuItem(int tag, bool checked) {
  const bool viewResult = TqlxViewEditor::ExecuteMenuItem(tag, checked);
  // Only the line's two tags may reach the loop, since its else branch would take any other tag
  // for the stretch switch.
  if (tag != DiagonalTag && tag != StretchTag)
    return viewResult;
  const bool handled = ForEach<TqlxCustomLineView>(ModifiableSelection(), [&](TqlxCustomLineView &line) {
    if (tag == DiagonalTag)
      line.SetDiagonal(checked);
    else
      line.SetStretchMode(checked ? smMaxHeight : smDontStretch);
  });
  return viewResult || handled;
}

// --- TqlxPictureEditor ------------------------------------------------------------

bool TqlxPictureEditor::HasEditor() const { return HasObjectDialog(odPicture); }

bool TqlxPictureEditor::Edit() {
  auto *view = static_cast<TqlxPictureView *>(Component());
  // The dialog edits this copy, and the view takes it over only once the edit is accepted.
  TPicture picture;
  picture.Assign(view->Picture());
  if (view->Restrictions().Contains(rfDontModify) || !HasEditor() || !EditorDialogs()->EditPicture(picture))
    return false;
  view->SetPicture(&picture);
  // The new picture goes into the designer's cache at once; with any other kind of designer, or
  // none, this step is skipped.
  if (auto *designer = dynamic_cast<TqlxDesignerController *>(Designer()))
    designer->PictureCache().StorePicture(view);
  return true;
}

void TqlxPictureEditor::BuildMenuItems() {
  auto *view = static_cast<TqlxPictureView *>(Component());
  AddMenuItem(UIText("pvAutoSize"), AutoSizeTag, view->AutoSize());
  // For a picture this is the on-off property Stretched, not the StretchMode that the memo and
  // line editors set under their own StretchTag.
  AddMenuItem(UIText("mvStretch"), StretchTag, view->Stretched());
  AddMenuItem(UIText("pvCenter"), CenterTag, view->Center());
  AddMenuItem(UIText("pvAspect"), AspectTag, view->KeepAspectRatio());
  AddMenuItem("-", -1, false);
  TqlxViewEditor::BuildMenuItems();
}

bool TqlxPictureEditor::ExecuteMenuItem(int tag, bool checked) {
  const bool viewResult = TqlxViewEditor::ExecuteMenuItem(tag, checked);
  // As in the view editor, the default case below relies on this range: a tag inside it without a
  // case of its own sets KeepAspectRatio.
  if (tag < AutoSizeTag || tag > AspectTag)
    return viewResult;
  const bool handled = ForEach<TqlxPictureView>(ModifiableSelection(), [&](TqlxPictureView &view) {
    switch (tag) {
    case AutoSizeTag: view.SetAutoSize(checked); break;
    case StretchTag: view.SetStretched(checked); break;
    case CenterTag: view.SetCenter(checked); break;
    default: view.SetKeepAspectRatio(checked); break;
    }
  });
  return viewResult || handled;
}

// --- TqlxSubreportEditor ----------------------------------------------------------

bool TqlxSubreportEditor::Edit() {
  auto *subreport = static_cast<TqlxSubreport *>(Component());
  // Editing a subreport only moves the designer to its page. Nothing in the report changes, so the
  // result is false even when the page was switched.
  if (subreport->Page() && Designer())
    Designer()->SetPage(subreport->Page());
  return false;
}

void TqlxSubreportEditor::BuildMenuItems() {
  // The view items are not added, because TqlxViewEditor's builder is not called here.
  AddMenuItem(UIText("srParent"), PrintOnParentTag, static_cast<TqlxSubreport *>(Component())->PrintOnParent());
}

// Unlike the view commands this one changes the edited subreport alone, however many are selected,
// so the lock is tested here and not through ModifiableSelection.
bool TqlxSubreportEditor::ExecuteMenuItem(int tag, bool checked) {
  auto *subreport = static_cast<TqlxSubreport *>(Component());
  if (tag != PrintOnParentTag || subreport->Restrictions().Contains(rfDontModify))
    return false;
  subreport->SetPrintOnParent(checked);
  return true;
}
