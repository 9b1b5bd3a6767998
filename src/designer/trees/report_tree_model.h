// The report tree as a model: the report, its pages, bands and objects in
// child order (a data page lists only its dialog components), each node with
// its caption and image and a guarded reference to its object; a click on a
// node selects the object alone, showing its page first when it lies on
// another one.
#pragma once

#include "platform/rtl/object.h"

#include <QString>
#include <vector>

class TqlxComponent;
class TqlxDesignerController;

struct TqlxReportTreeNode {
  QString Caption;
  // Index into the object images; -1 for none.
  int Image = -1;
  // 0 for the report.
  int Level = 0;
  TObjectHandle Object = 0;
};

class TqlxReportTreeModel {
public:
  explicit TqlxReportTreeModel(TqlxDesignerController &designer) : designer_(designer) {}
  void Rebuild();
  // Forgets every node (while the designer changes the report under it).
  void Clear() { nodes_.clear(); }
  const std::vector<TqlxReportTreeNode> &Nodes() const { return nodes_; }
  // The object of a node; nullptr when it is gone.
  TqlxComponent *ObjectOf(int index) const;
  // The node of the designer's first selected object; -1 when none.
  int CurrentIndex() const;
  // The user chose a node: false when its object is gone.
  bool SelectNode(int index);

private:
  void Add(TqlxComponent *object, int level);
  TqlxDesignerController &designer_;
  std::vector<TqlxReportTreeNode> nodes_;
};

// The object image of a report tree node: the report, the page kinds and bands
// their own, any other object that of its class's own registry entry.
int ReportTreeImage(const TqlxComponent *object);
