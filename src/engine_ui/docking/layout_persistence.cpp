// Layout records of toolbars, dock sites and windows, gathered from and
// applied to the widgets.
#include "engine_ui/docking/layout_persistence.h"

#include "engine/layout_state.h"
#include "engine_ui/docking/dock_site.h"
#include "platform/rtl/ini_files.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>
#include <QToolBar>

namespace {

const struct {
  Qt::ToolBarArea area;
  const char *name;
} ToolBarAreas[] = {{Qt::TopToolBarArea, "DockTop"},
                    {Qt::BottomToolBarArea, "DockBottom"},
                    {Qt::LeftToolBarArea, "DockLeft"},
                    {Qt::RightToolBarArea, "DockRight"}};

QMainWindow *MainWindowOf(const QToolBar &toolbar) {
  for (QWidget *parent = toolbar.parentWidget(); parent; parent = parent->parentWidget())
    if (auto *main = qobject_cast<QMainWindow *>(parent))
      return main;
  return nullptr;
}

std::vector<QRect> AvailableScreens() {
  std::vector<QRect> screens;
  for (const QScreen *screen : QGuiApplication::screens())
    screens.push_back(screen->availableGeometry());
  return screens;
}

TqlxDockSite *HostSite(const QWidget &form) {
  for (QWidget *parent = form.parentWidget(); parent; parent = parent->parentWidget())
    if (auto *site = dynamic_cast<TqlxDockSite *>(parent))
      return site;
  return nullptr;
}

TqlxDockSite *SiteNamed(const QWidget *scope, const QString &name) {
  if (!scope)
    return nullptr;
  for (TqlxDockSite *site : scope->findChildren<TqlxDockSite *>())
    if (site->objectName().compare(name, Qt::CaseInsensitive) == 0)
      return site;
  return nullptr;
}

// "Site" among the windows of the form's owner; "Form.Site" or
// "Form.Frame.Site" from one of the application's windows.
TqlxDockSite *FindDockSite(const QWidget &form, const QString &name) {
  if (!name.contains('.'))
    return SiteNamed(OwnerWindow(&form), name);
  QStringList parts = name.split('.');
  const QString siteName = parts.takeLast();
  QWidget *scope = nullptr;
  for (QWidget *window : QApplication::topLevelWidgets())
    if (window->objectName().compare(parts.first(), Qt::CaseInsensitive) == 0)
      scope = window;
  for (qsizetype i = 1; scope && i < parts.size(); ++i)
    scope = scope->findChild<QWidget *>(parts[i]);
  return SiteNamed(scope, siteName);
}

TqlxToolbarState ToolbarStateOf(const QToolBar &toolbar) {
  const QRect bounds = toolbar.geometry();
  TqlxToolbarState state{toolbar.isFloating(), toolbar.isVisible(), bounds.left(), bounds.top(), bounds.width(),
                         bounds.height(),      QString()};
  if (QMainWindow *main = MainWindowOf(toolbar); main && !state.Float)
    for (const auto &area : ToolBarAreas)
      if (main->toolBarArea(&toolbar) == area.area)
        state.Dock4 = QString::fromLatin1(area.name);
  return state;
}

// A maximized or full-screen window is stored with the bounds it returns to.
QRect NormalBounds(const QWidget &form) {
  return form.isMaximized() || form.isFullScreen() ? form.normalGeometry() : form.geometry();
}

TqlxFormState FormStateOf(const QWidget &form) {
  const QRect bounds = NormalBounds(form);
  const TqlxDockSite *site = HostSite(form);
  return {bounds.left(),    bounds.top(),   bounds.width(), bounds.height(), form.isMaximized(),
          form.isVisible(), site ? site->objectName() : QString(), HasOwnPlace(form)};
}

} // namespace

bool HasStoredPlace(TCustomIniFile &store, const QString &formClassName) {
  const QString section = "Form4." + formClassName;
  if (!store.ValueExists(section, "Left") && !store.ValueExists(section, "Top"))
    return false;
  // Older builds stored the corner for windows they never placed; nobody puts
  // a window there (see HasOwnPlace).
  return store.ReadInteger(section, "Left", 0) != 0 || store.ReadInteger(section, "Top", 0) != 0;
}

bool HasOwnPlace(const QWidget &window) {
  // Nobody drags a window's inside into the very corner (its frame would leave
  // the screen), and a window system places an unplaced window elsewhere.
  return window.testAttribute(Qt::WA_Moved) || NormalBounds(window).topLeft() != QPoint(0, 0);
}

void SaveToolbarLayout(TCustomIniFile &store, const QToolBar &toolbar) {
  qlxSaveToolbarState(store, toolbar.objectName(), ToolbarStateOf(toolbar));
}

void RestoreToolbarLayout(TCustomIniFile &store, QToolBar &toolbar) {
  QMainWindow *main = MainWindowOf(toolbar);
  const TqlxToolbarState state = qlxRestoreToolbarState(store, toolbar.objectName(), ToolbarStateOf(toolbar));
  toolbar.hide();
  if (state.Float) {
    // Floating is the toolbar as a frameless tool window of its own.
    toolbar.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    toolbar.setGeometry(FitOnScreens({state.Left, state.Top, state.Width, state.Height}, AvailableScreens()));
  } else if (main) {
    for (const auto &area : ToolBarAreas)
      if (state.Dock4.compare(QString::fromLatin1(area.name), Qt::CaseInsensitive) == 0 &&
          (toolbar.isFloating() || main->toolBarArea(&toolbar) != area.area))
        main->addToolBar(area.area, &toolbar);
  }
  toolbar.setVisible(state.Visible);
}

namespace {

// The site's current record: across its edge the room it takes, along it its widget's size.
TqlxDockState DockStateOf(const TqlxDockSite &site) {
  TqlxDockState state{DockTreeToHex(site.Tree()), site.width(), site.height(), site.RestoreSize()};
  (SizedByHeight(site.Side()) ? state.Height : state.Width) = site.Extent();
  return state;
}

} // namespace

void SaveDockSiteLayout(TCustomIniFile &store, const TqlxDockSite &site) {
  qlxSaveDockState(store, site.objectName(), DockStateOf(site));
}

void RestoreDockSiteLayout(TCustomIniFile &store, TqlxDockSite &site) {
  TqlxDockState current = DockStateOf(site);
  current.Data2005.clear();
  const TqlxDockState state = qlxRestoreDockState(store, site.objectName(), current);
  if (const std::optional<TqlxDockTree> tree = DockTreeFromHex(state.Data2005))
    site.LoadTree(*tree);
  const int extent = SizedByHeight(site.Side()) ? state.Height : state.Width;
  if (!site.DockedControls().isEmpty())
    site.SetSiteSize(extent - SplitterThickness);
  site.SetRestoreSize(state.Size);
}

void SaveFormLayout(TCustomIniFile &store, const QWidget &form) {
  qlxSaveFormState(store, form.objectName(), FormStateOf(form));
}

void RestoreFormLayout(TCustomIniFile &store, QWidget &form, bool keepVisibility) {
  const TqlxFormState state = qlxRestoreFormState(store, form.objectName(), FormStateOf(form), keepVisibility);
  if (!qobject_cast<QMdiSubWindow *>(form.parentWidget())) {
    if (form.isWindow()) {
      // A maximized window gets the stored bounds to return to when the user
      // restores it; without them it would return to wherever it stands now.
      const TqlxFormState normal =
          state.Maximized ? qlxRestoreFormBounds(store, form.objectName(), FormStateOf(form)) : state;
      const QRect bounds = FitOnScreens({normal.Left, normal.Top, normal.Width, normal.Height}, AvailableScreens());
      // A window that was never placed has no place of its own yet: moving it
      // would pin it to the screen's corner, where the window system would
      // have centred it over its owner.
      if (form.testAttribute(Qt::WA_Moved) || HasStoredPlace(store, form.objectName()))
        form.setGeometry(bounds);
      else
        form.resize(bounds.size());
    } else if (!state.Maximized)
      form.resize(state.Width, state.Height);
    if (state.Maximized)
      form.setWindowState(form.windowState() | Qt::WindowMaximized);
  }
  if (!state.Dock4.isEmpty())
    if (TqlxDockSite *site = FindDockSite(form, state.Dock4); site && site != HostSite(form))
      site->Dock(&form);
  if (!keepVisibility)
    form.setVisible(state.Visible);
}
