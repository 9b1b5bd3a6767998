// Called first in a window's destructor: an editable combo box that loses its
// focus while being destroyed still reports an activation, and nothing may
// call back into the half-destroyed window.
#pragma once

#include <QObject>

inline void SilenceChildren(QObject &window) {
  for (QObject *child : window.findChildren<QObject *>())
    child->blockSignals(true);
}
