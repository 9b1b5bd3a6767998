// The property editors' colour and font dialogs are the program's own, which
// the UI services show; the others are the designer's editor dialogs.
#include "designer_ui/inspector/qt_editor_dialogs.h"

#include "designer_ui/dialogs/format_editor.h"
#include "designer_ui/dialogs/frame_editor.h"
#include "designer_ui/dialogs/memo_editor.h"
#include "designer_ui/dialogs/picture_editor.h"
#include "designer_ui/dialogs/strings_editor.h"
#include "platform/forms/ui_services.h"
#include "report/document/custom_designer.h"

#include <QApplication>

bool TQtEditorDialogs::PickColor(TColor &color) { return UIServices().ColorDialog(color); }

bool TQtEditorDialogs::PickFont(TFont &font) { return UIServices().FontDialog(font); }

namespace {

// The dialogs open over the window the user works in.
QWidget *DialogParent() { return QApplication::activeWindow(); }

TqlxReport *ReportOf(TqlxCustomDesigner *designer) { return designer ? designer->Report() : nullptr; }

} // namespace

bool TQtEditorDialogs::EditMemo(TqlxCustomDesigner *designer, TqlxCustomMemoView &memo) {
  return designer && qlx::designer_ui::EditMemo(*designer, memo, DialogParent());
}

bool TQtEditorDialogs::EditFrame(TqlxCustomDesigner *designer, TqlxFrame &frame) {
  return qlx::designer_ui::EditFrame(ReportOf(designer), frame, DialogParent());
}

bool TQtEditorDialogs::EditPicture(TqlxCustomDesigner *designer, TPicture &picture) {
  return qlx::designer_ui::EditPicture(ReportOf(designer), picture, DialogParent());
}

bool TQtEditorDialogs::EditLines(TqlxCustomDesigner *designer, QStringList &lines) {
  std::optional<QStringList> edited = qlx::designer_ui::EditLines(ReportOf(designer), lines, DialogParent());
  if (edited)
    lines = *edited;
  return edited.has_value();
}

bool TQtEditorDialogs::EditDisplayFormat(TqlxCustomDesigner *designer, TqlxFormat &format) {
  return qlx::designer_ui::EditDisplayFormat(ReportOf(designer), format, DialogParent());
}
