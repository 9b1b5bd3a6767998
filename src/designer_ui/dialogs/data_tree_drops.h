// A text box that takes items dragged from a dialog's data tree: the drag is
// accepted when it comes from the tree and carries text, the caret follows it,
// and the drop hands the text to the dialog's insertion.
#pragma once

#include <QString>
#include <functional>

class QPlainTextEdit;
class QWidget;

namespace qlx::designer_ui {

void AcceptDataTreeDrops(QPlainTextEdit &edit, QWidget &dataTree, std::function<void(const QString &)> insert);

} // namespace qlx::designer_ui
