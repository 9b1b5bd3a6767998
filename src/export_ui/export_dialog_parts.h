// What the export option dialogs share: the page range group (All, Current
// page, Pages with the page-number edit and its hint), named check boxes with
// captions from the string store, OK and Cancel, and F1 help.
#pragma once

#include "export/page_range_choice.h"

class QBoxLayout;
class QCheckBox;
class QDialog;
class QGroupBox;
class QIcon;
class QPushButton;
class QWidget;
class TImageList;

// The radio buttons "AllRB", "CurrentRB", "PagesRB" and the edit
// "PageNumbersE", which takes digits, "," and "-" only and selects "PagesRB"
// when typed in.
QGroupBox *CreatePageRangeGroup(QWidget *parent, const TqlxPageRangeChoice &choice);
TqlxPageRangeChoice ReadPageRangeGroup(const QWidget &dialog);
// F1 opens the help topic of className.
void AddDialogHelp(QDialog &dialog, const QString &className);
// A check box named name with the caption of the string-store key captionKey.
QCheckBox *NamedCheckBox(QWidget *parent, const char *name, const char *captionKey);
// "OkB" (default, accepts) and "CancelB" (rejects) at the end of layout; returns OK.
QPushButton *AddOkCancelButtons(QDialog &dialog, QBoxLayout &layout);
// The image at index of an image list, its mask colour transparent.
QIcon ImageListIcon(const TImageList &list, int index);
