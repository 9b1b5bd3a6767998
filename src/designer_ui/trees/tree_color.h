// The designer's ToolsColor as the background of a tool window's tree.
#pragma once

#include <QColor>

class QTreeWidget;

namespace qlx::designer_ui {

void SetTreeColor(QTreeWidget &tree, const QColor &colour);

} // namespace qlx::designer_ui
