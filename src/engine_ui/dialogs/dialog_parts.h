// Small pieces the engine's dialogs share: texts of the string store (UIText), named
// controls, F1 help and the pixmap of an image-list entry.
#pragma once

#include "report/resources/resources.h"

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QPixmap;
class QWidget;
class TImageList;

// Gives widget its name and returns it, so that a control is made in one line.
template <typename T> T *Named(T *widget, const char *name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}
// The row of the default button okName ("OK") and "CancelB" ("Cancel"), right
// aligned. OK runs confirm guarded (RunGuarded); Cancel rejects the dialog.
QHBoxLayout *OkCancelRow(QDialog &dialog, const char *okName, const std::function<void()> &confirm);
// F1 opens the help topic of className; a help file that cannot be shown
// leaves the dialog as it is.
void AddHelpKey(QDialog &dialog, const QString &className);
// Runs an event handler; an error it raises is shown in a message box over
// dialog instead of reaching the event loop.
void RunGuarded(QWidget &dialog, const std::function<void()> &handler);
// The image with its mask colour transparent.
QPixmap ImageListPixmap(const TImageList &list, int index);
