// The tab-order dialog's decisions. Controls carry no tab number: a live form
// tabs through its controls in the order they were made, which is the order of
// their container's children. So moving an entry moves the object among the
// children and chains the controls' widgets in the listed order; Cancel puts
// both back as they were.
#pragma once

#include <QString>
#include <vector>

class QWidget;
class TqlxComponent;

struct TqlxTabOrderEntry {
  // Name + ": " + class description.
  QString Caption;
  TqlxComponent *Object = nullptr;
};

class TqlxTabOrderModel {
public:
  // Lists the children of container that wrap a windowed control.
  explicit TqlxTabOrderModel(TqlxComponent &container);
  const std::vector<TqlxTabOrderEntry> &Entries() const { return entries_; }
  // Exchanges the entry with its neighbour (not above the first, not below
  // the last); the index it moved to, or index when it could not move.
  int MoveUp(int index);
  int MoveDown(int index);
  // Cancel: the children in their old order and the controls chained so again.
  void Restore();

private:
  int Exchange(int index, int other);
  // The listed controls' widgets chained in the entries' order.
  void ChainWidgets(const std::vector<TqlxComponent *> &order) const;

  TqlxComponent &container_;
  std::vector<TqlxComponent *> oldOrder_;
  std::vector<TqlxTabOrderEntry> entries_;
};

// The windowed control's widget of a dialog control; nullptr for anything else.
QWidget *TabStopWidget(TqlxComponent *object);
