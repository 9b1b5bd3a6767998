// Saving and restoring the layout of toolbars, dock sites and windows in the
// settings store, under "ToolBar4.", "Dock4." and "Form4." followed by the
// object name. A toolbar docked in a main window names its area ("DockTop",
// "DockBottom", "DockLeft", "DockRight"); a window names the dock site that
// hosts it. Restored window bounds are fitted onto the screens that exist;
// stored values that name nothing leave the object where it is, and a window
// without a stored place is left for the window system to place (a dialog
// opens centred over its owner).
#pragma once

class QToolBar;
class QWidget;
class TCustomIniFile;
class TqlxDockSite;

void SaveToolbarLayout(TCustomIniFile &store, const QToolBar &toolbar);
void RestoreToolbarLayout(TCustomIniFile &store, QToolBar &toolbar);
void SaveDockSiteLayout(TCustomIniFile &store, const TqlxDockSite &site);
// A docking tree that cannot be read is ignored; the sizes still apply.
void RestoreDockSiteLayout(TCustomIniFile &store, TqlxDockSite &site);
// Whether the store holds a place (Left, Top) for the window of that class.
bool HasStoredPlace(TCustomIniFile &store, const QString &formClassName);
// Whether the window has a place of its own to return to: a window shown
// maximized or full screen from the start was never placed, its normal bounds
// still stand in the screen's corner where nobody put it.
bool HasOwnPlace(const QWidget &window);
// The window's section is named after its object name (its class name).
void SaveFormLayout(TCustomIniFile &store, const QWidget &form);
// A window that shows itself when its owner asks (the designer, the preview)
// keeps its own visibility; a window inside a multiple-document area keeps its
// bounds.
void RestoreFormLayout(TCustomIniFile &store, QWidget &form, bool keepVisibility = false);
