// Printing a completed cross-tab into the prepared pages: the header trees as
// bands cut into page slices, the corner, and one band of cells per row leaf,
// slice after slice, across then down or down then across.
#pragma once

#include "objects/cross/cross_header.h"

#include <memory>
#include <vector>

class TqlxComponent;
class TqlxCustomCrossView;
class TqlxCustomEngine;
class TqlxCustomPreviewPages;
class TqlxNullBand;
class TqlxReport;

class TqlxCrossPrinter {
public:
  TqlxCrossPrinter(TqlxCustomCrossView &view, TqlxReport &report);
  ~TqlxCrossPrinter();
  TqlxCrossPrinter(const TqlxCrossPrinter &) = delete;
  TqlxCrossPrinter &operator=(const TqlxCrossPrinter &) = delete;

  void PrintSlices();

private:
  struct TSlice {
    std::unique_ptr<TqlxNullBand> band;
    double offset = 0; // the band's place across the slice direction
    int first = 0, last = -1;
  };
  void AddSourceObjects();
  // The header tree as one band of output memos at the nodes' bounds.
  std::unique_ptr<TqlxNullBand> HeaderBand(TqlxCrossHeader &root, bool columns);
  void CutColumns();
  void CutRows();
  // Moves what lies before edge out of full into a new slice (splitting what
  // crosses edge), shifted back by start.
  void Cut(TqlxNullBand &full, bool columns, double edge, double start, double offset, int first, int last);
  void PrintSlice(int rowSlice, int columnSlice, double y);
  void PrintCorner(double x, double y);
  void ShowCellBand(TqlxCrossHeader &row, int position, const TSlice &columns, double x0);
  // A new output memo of the template's class kind, linked to the template.
  TqlxComponent *NewOutputMemo(TqlxComponent *owner, class TqlxCustomMemoView &source, bool withChildren);
  void DotMatrixAdjust(TqlxComponent &object) const;
  void FireBeforePrint(TqlxComponent &object);

  TqlxCustomCrossView &view_;
  TqlxReport &report_;
  TqlxCustomEngine &engine_;
  TqlxCustomPreviewPages &pages_;
  std::vector<TSlice> columnSlices_, rowSlices_;
  std::vector<TqlxCrossHeader *> columnLeaves_, rowLeaves_;
  double rightEdge_ = 0;
  // The cross-tab's distance from the top of its band (0 outside a band).
  double placeInBand_ = 0;
};
