/*
 * Sets a tree's Base palette colour, which item views paint behind their items.
 */
#include "designer_ui/trees/tree_color.h"

#include <QTreeWidget>

namespace qlx::designer_ui {

void SetTreeColor(QTreeWidget &tree, const QColor &colour) {
  QPalette palette = tree.palette();
  palette.setColor(QPalette::Base, colour);
  tree.setPalette(palette);
}

} // namespace qlx::designer_ui
