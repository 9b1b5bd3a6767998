// Painting of the design workspace on a canvas: paper colour, grid, the page's
// objects drawn by themselves as the preview draws them, and what exists only
// at design time (band frames and captions, corner, event and inherited-object
// marks, selection handles, the rubber band and the insertion rectangle, page
// and virtual guides, the drop-down button of a data-band text).
#pragma once

#include <vector>

class TCanvas;
class TqlxComponent;
class TqlxDesignerWorkspace;

// Paints the whole printable area; the canvas's origin is the workspace's.
void PaintWorkspace(TCanvas &canvas, TqlxDesignerWorkspace &workspace);
// Paints the sheet behind the workspace: paper, shadow and margin marks, on a
// canvas of the paper's size in workspace pixels.
void PaintMargins(TCanvas &canvas, const TqlxDesignerWorkspace &workspace, int width, int height);
// Draws the objects once off screen: an object that works out its own size
// when drawn (a barcode, a cross-tab, an auto-sized label) takes it now, not
// at the next paint.
void TakeDrawnSizes(const std::vector<TqlxComponent *> &objects);
