// The property editors' colour and font dialogs are the program's own, which
// the UI services show; the object and editor dialogs open over the active window.
#include "designer_ui/inspector/qt_editor_dialogs.h"

#include "designer_ui/dialogs/band_dialogs.h"
#include "designer_ui/dialogs/format_editor.h"
#include "designer_ui/dialogs/frame_editor.h"
#include "designer_ui/dialogs/memo_editor.h"
#include "designer_ui/dialogs/picture_editor.h"
#include "designer_ui/dialogs/strings_editor.h"
#include "designer_ui/dialogs/system_text_editor.h"
#include "platform/forms/ui_services.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"

#include <QApplication>

namespace {

// The dialogs open over the window the user works in.
QWidget *DialogParent() { return QApplication::activeWindow(); }

// Lets EditFrame and EditLines run without a designer: a null designer becomes a null report
// instead of being dereferenced.
TqlxReport *ReportOf(TqlxCustomDesigner *designer) { return designer ? designer->Report() : nullptr; }

// The designer the object is designed in; nullptr outside one.
TqlxCustomDesigner *DesignerOf(const TqlxComponent &object) {
  // The cast gives nullptr both when the object has no owner report and when the owner is of
  // another type, so the next line needs one test for both.
  auto *report = dynamic_cast<TqlxReport *>(object.OwnerReport());
  return report ? report->Designer() : nullptr;
}

} // namespace

bool TQtEditorDialogs::PickColor(TColor &color) { return UIServices().ColorDialog(color); }

bool TQtEditorDialogs::PickFont(TFont &font) { return UIServices().FontDialog(font); }

// The answer is the same for every kind of dialog; the argument is not looked at.
bool TQtEditorDialogs::HasObjectDialog(TqlxObjectDialog) const { return true; }

bool TQtEditorDialogs::EditGroup(TqlxGroupHeader &band) {
  return qlx::designer_ui::ShowGroupEditor(band, DialogParent());
}

bool TQtEditorDialogs::EditDataBand(TqlxDataBand &band) {
  return qlx::designer_ui::ShowDataBandEditor(band, DialogParent());
}

bool TQtEditorDialogs::EditMemoText(TqlxCustomMemoView &memo, QString &text) {
  TqlxCustomDesigner *designer = DesignerOf(memo);
  // The form takes the designer by reference, so a memo outside a designer gets no dialog and text
  // keeps its value.
  if (!designer)
    return false;
  qlx::designer_ui::TqlxMemoEditorForm dialog(*designer, memo, DialogParent());
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // The incoming text is never read: the form works from the memo, and text is written only after
  // the dialog is accepted.
  text = dialog.Text();
  return true;
}

bool TQtEditorDialogs::EditSystemText(TqlxCustomMemoView &memo, QString &text) {
  TqlxCustomDesigner *designer = DesignerOf(memo);
  if (!designer)
    return false;
  // Here memo serves only to find the designer; the dialog starts from the text passed in.
  const std::optional<QString> edited = qlx::designer_ui::EditSystemText(*designer, text, false, DialogParent());
  if (edited)
    text = *edited;
  return edited.has_value();
}

bool TQtEditorDialogs::EditPicture(TPicture &picture) {
  // The full qualification matters: a plain EditPicture here would find this method itself.
  return qlx::designer_ui::EditPicture(nullptr, picture, DialogParent());
}

bool TQtEditorDialogs::EditDisplayFormat(TqlxFormat &format) {
  return qlx::designer_ui::EditDisplayFormat(nullptr, format, DialogParent());
}

bool TQtEditorDialogs::EditMemo(TqlxCustomDesigner *designer, TqlxCustomMemoView &memo) {
  // The test comes first because the designer is dereferenced; without one the result is false and
  // no dialog opens.
  return designer && qlx::designer_ui::EditMemo(*designer, memo, DialogParent());
}

bool TQtEditorDialogs::EditFrame(TqlxCustomDesigner *designer, TqlxFrame &frame) {
  return qlx::designer_ui::EditFrame(ReportOf(designer), frame, DialogParent());
}

bool TQtEditorDialogs::EditLines(TqlxCustomDesigner *designer, QStringList &lines) {
  const std::optional<QStringList> edited = qlx::designer_ui::EditLines(ReportOf(designer), lines, DialogParent());
  // An accepted empty list still counts as a result: lines is cleared and the method returns true.
  // Without a result, lines stays untouched and it returns false.
  if (edited)
    lines = *edited;
  return edited.has_value();
}
