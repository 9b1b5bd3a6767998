// The layout of windows, toolbars and dock sites as the settings store keeps
// it: forms in "Form4." + class name, toolbars in "ToolBar4." + name, dock
// sites in "Dock4." + name. The window code gathers a state from its widgets
// and applies a restored one; reading takes the current state as defaults.
#pragma once

#include <QString>

class TCustomIniFile;

struct TqlxFormState {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Maximized = false;
  bool Visible = true;
  // The name of the dock site hosting the form; empty when it floats.
  QString Dock4;
  // False for a form that has no place of its own yet: its Left and Top are
  // then not stored (a stored one is removed), so that it is not pinned later.
  bool Placed = true;
};

struct TqlxToolbarState {
  bool Float = false;
  bool Visible = true;
  // Of the floating host window when floating, else of the toolbar.
  int Left = 0, Top = 0, Width = 0, Height = 0;
  // The control bar hosting a docked toolbar.
  QString Dock4;
};

struct TqlxDockState {
  // The dock tree as hexadecimal text; empty leaves the tree as it is.
  QString Data2005;
  int Width = 0, Height = 0;
  // The remembered size of a docked window that was hidden.
  int Size = 100;
};

void qlxSaveFormState(TCustomIniFile &store, const QString &formClassName, const TqlxFormState &state);
// A maximized form keeps current's bounds; a form that is not keeps current's
// Maximized as False. The designer window's own visibility is not read.
TqlxFormState qlxRestoreFormState(TCustomIniFile &store, const QString &formClassName, const TqlxFormState &current,
                                  bool isDesignerWindow = false);
// The stored bounds (missing values current's), also of a form stored
// maximized: they are where it goes when the user restores it.
TqlxFormState qlxRestoreFormBounds(TCustomIniFile &store, const QString &formClassName, const TqlxFormState &current);

// "Dock4" is written only for a docked toolbar.
void qlxSaveToolbarState(TCustomIniFile &store, const QString &toolbarName, const TqlxToolbarState &state);
TqlxToolbarState qlxRestoreToolbarState(TCustomIniFile &store, const QString &toolbarName,
                                        const TqlxToolbarState &current);

void qlxSaveDockState(TCustomIniFile &store, const QString &dockSiteName, const TqlxDockState &state);
// Size defaults to 100, the rest to current.
TqlxDockState qlxRestoreDockState(TCustomIniFile &store, const QString &dockSiteName, const TqlxDockState &current);
