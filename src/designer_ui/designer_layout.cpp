// The designer window's layout in the settings store.
#include "designer_ui/designer_layout.h"

#include "engine/layout_state.h"
#include "engine_ui/docking/layout_persistence.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>

namespace qlx::designer_ui {

namespace {

constexpr char FormClassName[] = "TqlxDesignerForm";
constexpr char DockSiteName[] = "LeftDockSite1";

// The toolbars the View menu shows and hides. Others (the palette, the code
// page's and the watch list's) always show with their place: stored hidden
// while their page was, nothing could show them again.
QList<QToolBar *> LaidOutToolBars(QMainWindow &window) {
  static const QStringList names{"StandardTB", "TextTB", "FrameTB", "AlignTB", "ExtraToolsTB"};
  QList<QToolBar *> bars;
  for (QToolBar *bar : window.findChildren<QToolBar *>())
    if (names.contains(bar->objectName()))
      bars.push_back(bar);
  return bars;
}

} // namespace

QRect ClampToScreens(const QRect &rect) {
  const QList<QScreen *> screens = QGuiApplication::screens();
  if (screens.isEmpty())
    return rect;
  QRect area = screens.front()->availableGeometry();
  for (QScreen *screen : screens)
    if (screen->availableGeometry().intersects(rect)) {
      area = screen->availableGeometry();
      break;
    }
  QRect result(rect.topLeft(), rect.size().boundedTo(area.size()).expandedTo(QSize(200, 150)).boundedTo(area.size()));
  if (result.right() > area.right())
    result.moveRight(area.right());
  if (result.bottom() > area.bottom())
    result.moveBottom(area.bottom());
  if (result.left() < area.left())
    result.moveLeft(area.left());
  if (result.top() < area.top())
    result.moveTop(area.top());
  return result;
}

void SaveWindowLayout(QMainWindow &window, TCustomIniFile &store) {
  const QRect normal = window.isMaximized() ? window.normalGeometry() : window.geometry();
  TqlxFormState form;
  form.Left = normal.left(), form.Top = normal.top(), form.Width = normal.width(), form.Height = normal.height();
  form.Maximized = window.isMaximized();
  form.Placed = HasOwnPlace(window);
  qlxSaveFormState(store, FormClassName, form);
  for (QToolBar *bar : LaidOutToolBars(window)) {
    TqlxToolbarState state;
    state.Float = bar->isFloating();
    state.Visible = !bar->isHidden();
    state.Left = bar->x(), state.Top = bar->y(), state.Width = bar->width(), state.Height = bar->height();
    state.Dock4 = "DockTop";
    qlxSaveToolbarState(store, bar->objectName(), state);
  }
  TqlxDockState dock;
  dock.Data2005 = QString::fromLatin1(window.saveState().toHex().toUpper());
  qlxSaveDockState(store, DockSiteName, dock);
}

void RestoreWindowLayout(QMainWindow &window, TCustomIniFile &store, bool positionsOnly) {
  TqlxFormState current;
  const QRect now = window.geometry();
  current.Left = now.left(), current.Top = now.top(), current.Width = now.width(), current.Height = now.height();
  const TqlxFormState form = qlxRestoreFormState(store, FormClassName, current, true);
  // A maximized window gets the stored bounds to return to when the user restores it.
  const TqlxFormState normal = form.Maximized ? qlxRestoreFormBounds(store, FormClassName, current) : form;
  const QRect bounds = ClampToScreens(QRect(normal.Left, normal.Top, normal.Width, normal.Height));
  // Without a stored place the window system places the window: moving it
  // would pin it to the corner it stands in before it is shown.
  if (HasStoredPlace(store, FormClassName))
    window.setGeometry(bounds);
  else
    window.resize(bounds.size());
  if (form.Maximized)
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
  if (positionsOnly)
    return;
  const TqlxDockState dock = qlxRestoreDockState(store, DockSiteName, {});
  if (!dock.Data2005.isEmpty())
    window.restoreState(QByteArray::fromHex(dock.Data2005.toLatin1()));
  for (QToolBar *bar : LaidOutToolBars(window)) {
    TqlxToolbarState current;
    current.Visible = true;
    bar->setVisible(qlxRestoreToolbarState(store, bar->objectName(), current).Visible);
  }
}

} // namespace qlx::designer_ui
