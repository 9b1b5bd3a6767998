// What every designer dialog shares: its place in the report's settings store
// (section "Form4." + its class name, restored when it shows and saved when it
// hides, "Visible" written True on showing), F1 opening the help topic of its
// class, and its controls mirrored under a right-to-left language.
#pragma once

#include <QString>

#include <functional>

class QDialog;
class QPlainTextEdit;
class TCustomIniFile;
class TqlxReport;
struct TqlxTextSelection;

namespace qlx::designer_ui {

// Call once the dialog has its object name (its class name). report may be
// null: the dialog then keeps no place. onShow and onHide run with the store
// open, after the place was restored and before it is saved.
void KeepDialogPlace(QDialog &dialog, TqlxReport *report,
                     std::function<void(TCustomIniFile &)> onShow = {},
                     std::function<void(TCustomIniFile &)> onHide = {});

// The edit's own text with LF between lines: toPlainText would turn its
// non-breaking spaces into blanks.
QString RawEditText(const QPlainTextEdit &edit);
// The edit's text and selection, and showing a changed one again.
TqlxTextSelection SelectionOf(const QPlainTextEdit &edit);
void ShowSelection(QPlainTextEdit &edit, const TqlxTextSelection &selection);

} // namespace qlx::designer_ui
