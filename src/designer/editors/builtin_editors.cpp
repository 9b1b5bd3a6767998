/*
 * Fills the component editor registry with one entry per built-in class, each pairing an object's
 * class info with the editor class that serves it.
 */
#include "designer/editors/builtin_editors.h"

#include "designer/editors/band_editors.h"
#include "designer/editors/dialog_control_editor.h"
#include "designer/editors/view_editors.h"
#include "designer/inspector/editor_registries.h"
#include "report/dialogs/dialog_control.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "report/objects/subreport.h"

namespace {

// Object is identified by the address of its static class info, so it needs a StaticClassInfo of
// its own; without one the entry would be made under its base class.
template <class Object, class Editor> void Register() {
  ComponentEditorRegistry().RegisterComponentEditor(&Object::StaticClassInfo(), ComponentEditorClass<Editor>());
}

} // namespace

// One editor may serve several classes: the dot-matrix memo and line share the editors of the
// ordinary ones, which leave out the HTML and diagonal items for them at run time. A new object
// class with its own editor needs a line here.
void RegisterBuiltinComponentEditors() {
  Register<TqlxReportPage, TqlxPageEditor>();
  Register<TqlxView, TqlxViewEditor>();
  Register<TqlxMemoView, TqlxMemoEditor>();
  Register<TqlxSysMemoView, TqlxSysMemoEditor>();
  Register<TqlxDMPMemoView, TqlxMemoEditor>();
  Register<TqlxLineView, TqlxLineEditor>();
  Register<TqlxDMPLineView, TqlxLineEditor>();
  Register<TqlxPictureView, TqlxPictureEditor>();
  Register<TqlxBand, TqlxBandEditor>();
  Register<TqlxDataBand, TqlxDataBandEditor>();
  Register<TqlxHeader, TqlxHeaderEditor>();
  Register<TqlxPageHeader, TqlxPageHeaderEditor>();
  Register<TqlxPageFooter, TqlxPageFooterEditor>();
  Register<TqlxGroupHeader, TqlxGroupHeaderEditor>();
  Register<TqlxColumnHeader, TqlxColumnHeaderEditor>();
  Register<TqlxColumnFooter, TqlxColumnFooterEditor>();
  Register<TqlxOverlay, TqlxOverlayEditor>();
  Register<TqlxDialogControl, TqlxDialogControlEditor>();
  Register<TqlxSubreport, TqlxSubreportEditor>();
}
