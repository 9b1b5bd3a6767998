// Where a dialog that hosts the data tree left it: the tab and the node at the
// top of the tab's view. Each kind of dialog remembers its own place for the
// run of the program, so the next one opens where the last one was closed.
#pragma once

#include <QString>

struct TqlxDataTreePlace {
  int Tab = 0;
  // The node shown at the top; -1 for the start of the tree.
  int TopNode = -1;
};

// The place of the dialogs of that class name (a new place the first time).
TqlxDataTreePlace &RememberedDataTreePlace(const QString &dialogClass);
