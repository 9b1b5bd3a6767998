// TqlxDockSite: a panel along one edge of a window into which tool windows
// of the same window dock, stacked across the site, with its TDockSplitter on
// the inner edge: a drag on the splitter resizes the site, a press on its grip
// collapses the site or brings it back to its remembered size. A site without
// docked windows takes no room.
#pragma once

#include "engine/docking/dock_geometry.h"
#include "engine/docking/dock_tree.h"

#include <QFrame>
#include <QList>

class QSplitter;
class TqlxDockSite;

// Thickness of a dock site's splitter.
inline constexpr int SplitterThickness = 6;

class TDockSplitter : public QWidget {
public:
  explicit TDockSplitter(TqlxDockSite *site);
  TqlxDockSite *OwnerSite() const { return site_; }
  bool Dragging() const { return dragging_; }

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  void UpdateCursor(QPoint point);

  TqlxDockSite *site_;
  bool dragging_ = false;
  QPoint pressPoint_;
};

class TqlxDockSite : public QFrame {
public:
  explicit TqlxDockSite(TqlxDockSide side, QWidget *parent = nullptr);

  TqlxDockSide Side() const { return side_; }
  TDockSplitter *SiteSplitter() const { return splitter_; }
  // Across the site (width of a left or right site): of the last window docked.
  int DragExtent() const { return dragExtent_; }
  // The size a collapsed site comes back to.
  int RestoreSize() const { return restoreSize_; }
  void SetRestoreSize(int size) { restoreSize_ = size; }
  // The docked area's size across the site; 0 when collapsed.
  int SiteSize() const { return siteSize_; }
  void SetSiteSize(int size);
  // The room the site takes across its edge: the docked area and the
  // splitter; 0 without docked windows.
  int Extent() const;
  void ToggleCollapsed();

  // A window docks only into a site of its own window: the names of its
  // owner window and of the site's window are equal, or one is missing.
  bool AcceptsControl(const QWidget *control) const;
  // Docks control below (or right of) the docked ones; false when refused.
  bool Dock(QWidget *control);
  // Floats control as a tool window of the site's window; false when the
  // control is not docked here or target belongs to another window.
  bool Undock(QWidget *control, const QWidget *target = nullptr);
  QList<QWidget *> DockedControls() const;

  // The docked windows by name with their sizes along the site.
  TqlxDockTree Tree() const;
  // Docks the windows the tree names, found by exact name (any case) among
  // the site's window, then among the application's windows; names found
  // nowhere are left out.
  void LoadTree(const TqlxDockTree &tree);

private:
  void UpdateVisibility();
  QWidget *FindControl(const QString &name) const;

  TqlxDockSide side_;
  QSplitter *docked_;
  TDockSplitter *splitter_;
  int dragExtent_ = 0;
  int restoreSize_ = 100;
  int siteSize_ = 0;
};

// The window that owns control: its own window when docked, the window it
// floats over when floating; none for a free window.
QWidget *OwnerWindow(const QWidget *control);
