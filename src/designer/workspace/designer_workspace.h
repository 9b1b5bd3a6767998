// TqlxDesignerWorkspace: the page canvas of the designer as a model, without a
// widget: the page shown, the designer's object and selection lists, zoom and
// grid, band stacking, and what mouse and keyboard input does to the objects
// (hit testing, selecting, moving, sizing, scaling, inserting, deleting),
// container objects, in-place text editing and the designer's tools (hand,
// zoom, text, format painter). Positions are report units (pixels at 96 dpi,
// relative to the printable area); mouse points arrive in workspace pixels
// (units × Scale). The widget that shows it passes its input in, paints
// through PaintWorkspace (workspace_painter.h), follows Cursor and answers the
// events: the context menu, the in-place editor, the view's size and scroll
// position, and the designer's zoom.
#pragma once

#include "platform/forms/control_events.h"
#include "platform/graphics/geometry.h"
#include "report/components/component.h"
#include "report/components/container_site.h"

#include <QPoint>
#include <QSize>
#include <QStringList>
#include <functional>
#include <vector>

class TqlxBand;
class TqlxCustomMemoView;
class TqlxReportPage;

enum TqlxGridKind { gkPixels, gkCentimetres, gkInches, gkDialog, gkCharacters, gkDataPage };

enum TqlxWorkspaceAction {
  waNone,
  waMove,
  waResize,
  waResizeBand,
  waScale,
  waInplaceEdit,
  waRubberBand,
  waInsertObject,
  waInsertLine,
  waMoveGuide,
  waContainer
};

// What the mouse does besides editing: the designer's tool buttons.
enum TqlxWorkspaceTool { dtSelect, dtHand, dtZoom, dtText, dtFormat };

// The cursor the widget shows over the workspace.
enum TqlxWorkspaceCursor {
  wcDefault, wcSizeNWSE, wcSizeNESW, wcSizeWE, wcSizeNS, wcCross, wcSplitH, wcSplitV, wcText, wcHand, wcZoom, wcFormat
};

// A line in units, from (X1, Y1) to (X2, Y2).
struct TqlxGuideLine {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  bool operator==(const TqlxGuideLine &) const = default;
};

// Left, top, width, height in units.
struct TqlxFloatBounds {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TqlxFloatBounds &) const = default;
};

struct TqlxInsertion {
  const TClassInfo *ComponentClass = nullptr;
  double Left = 0, Top = 0, Width = 0, Height = 0, DefaultWidth = 0, DefaultHeight = 0;
  int Flags = 0;
};


class TqlxDesignerWorkspace : public TObject, public IqlxContainerSite {
public:
  using TNotifyEvent = std::function<void()>;

  TqlxDesignerWorkspace();
  virtual ~TqlxDesignerWorkspace() = default;

  // A container object under the mouse asks for a split cursor over its grid lines.
  void SetContainerCursor(TCursor cursor) override;

  // --- Page and lists ---------------------------------------------------------
  TqlxComponent *Page() const { return page_; }
  void SetPage(TqlxComponent *page) { page_ = page; }
  // The designer's lists; the workspace never owns what they hold.
  void SetLists(std::vector<TqlxComponent *> *objects, std::vector<TqlxComponent *> *selection);
  std::vector<TqlxComponent *> &Objects() { return *objects_; }
  std::vector<TqlxComponent *> &SelectedObjects() { return *selection_; }

  // --- Zoom, paper and grid ----------------------------------------------------
  double Scale() const { return scale_; }
  void SetScale(double value) { scale_ = value; }
  int PageWidth() const { return pageWidth_; }
  int PageHeight() const { return pageHeight_; }
  // Left, top, right, bottom margins in units.
  const int *Margins() const { return margins_; }
  void SetPageDimensions(int width, int height, int left, int top, int right, int bottom);
  // The printable area in workspace pixels.
  int WorkspaceWidth() const;
  int WorkspaceHeight() const;

  TqlxGridKind GridKind() const { return gridKind_; }
  void SetGridKind(TqlxGridKind value);
  double GridX() const { return gridX_; }
  double GridY() const { return gridY_; }
  void SetGrid(double x, double y) { gridX_ = x, gridY_ = y; }
  bool GridAlign() const { return gridAlign_; }
  void SetGridAlign(bool value) { gridAlign_ = value; }
  bool GridLCD() const { return gridLCD_; }
  void SetGridLCD(bool value) { gridLCD_ = value; }
  bool ShowGrid() const { return showGrid_; }
  void SetShowGrid(bool value) { showGrid_ = value; }
  bool ShowBandCaptions() const { return showBandCaptions_; }
  void SetShowBandCaptions(bool value);
  bool FreeBands() const { return freeBands_; }
  void SetFreeBands(bool value) { freeBands_ = value; }
  int BandsGap() const { return bandsGap_; }
  void SetBandsGap(int value) { bandsGap_ = value; }
  double BandCaptionHeight() const { return bandCaptionHeight_; }
  TColor PageColor() const { return pageColor_; }
  void SetPageColor(TColor value) { pageColor_ = value; }

  // --- Updates -----------------------------------------------------------------
  bool DisableUpdate() const { return disableUpdate_; }
  void DisableUpdates();
  void EnableUpdates() { disableUpdate_ = false; }
  bool ModifyFlag() const { return modifyFlag_; }
  // OnModify once when something changed since the last call.
  void NotifyModified();
  void UpdateView();

  // --- Selection -----------------------------------------------------------------
  // Selected objects, a selection of only the page or only the report counting 0.
  int SelectedCount() const;
  // One object: its own (parent-relative) bounds; several: the union of their
  // absolute rectangles; none: zeros.
  TqlxFloatBounds SelectionBounds() const;
  // Group expansion, OnSelectionChanged, repaint.
  void SelectionChanged();
  void GroupSelection();
  void UngroupSelection();
  // The selected object with the greatest right edge (then bottom edge).
  TqlxComponent *BottomRightObject() const;

  // --- Bands -------------------------------------------------------------------
  // Stacks the horizontal bands of a report page and gives every view to the
  // band under its top (force false keeps children on the page); gives every
  // dialog control to the group box or panel listed before it that holds its
  // top-left corner, or back to the page.
  // Starts by arranging the page (ArrangePage).
  void AdjustBands(bool force);
  void FitBandToChildren(TqlxBand *band);
  // A horizontal band given a height above some of its objects' tops in one
  // step (typed in the inspector) grows back to hold them, as a dragged edge
  // stops at them, instead of leaving them outside every band.
  void KeepChildrenInBand(TqlxBand *band);
  // The page's bands as they are drawn: a horizontal band from the page's left
  // edge, a vertical one from its top, however far either was nudged across,
  // and each then sized by the report page it is on.
  void ArrangePage();

  // --- Editing -----------------------------------------------------------------
  // Destroys the deletable selected objects; an object inherited from an
  // ancestor report raises after the rest of the selection was handled.
  virtual void DeleteObjects();
  void EditObject();
  void SetInsertion(const TClassInfo *cls, int flags, double width, double height);
  // Arms an insertion that follows something dragged over the workspace: the
  // mouse leaving the workspace disarms it.
  void SetDragInsertion(const TClassInfo *cls, double width, double height);
  const TqlxInsertion &Insertion() const { return insertion_; }
  int InsertState() const { return insertState_; }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DblClick();
  void MouseLeft();
  // key: a Qt::Key value.
  void KeyDown(int key, TShiftState shift);
  void KeyUp(int key, TShiftState shift);

  void MoveSelection(int dx, int dy, bool byPixel);
  void ResizeSelection(int dx, int dy);
  void SelectNext();
  void SelectNeighbour(int dx, int dy);
  void SnapToNeighbour(int dx, int dy);

  // --- Tools ---------------------------------------------------------------------
  TqlxWorkspaceTool Tool() const { return tool_; }
  void SetTool(TqlxWorkspaceTool value);

  // --- Guides ------------------------------------------------------------------------
  // The report page's guides (HGuides: y positions, VGuides: x positions) are
  // shown and attract edges; equal edges show virtual guides while dragging.
  bool ShowGuides() const { return showGuides_; }
  void SetShowGuides(bool value);
  // The alignment lines of the last drag step; emptied when the mouse is released.
  const std::vector<TqlxGuideLine> &VirtualGuides() const { return virtualGuides_; }
  // Whether a guide dragged out of a ruler is taken: report pages with guides shown.
  bool AcceptsRulerGuide() const;
  // A guide dragged out of a ruler is over the workspace at this pixel (x for a
  // vertical guide from the left ruler, y for a horizontal one from the top
  // ruler); it shows where it would go, snapped to the grid.
  void RulerGuideOver(bool vertical, int position);
  // Dropped there: the guide is added to the page. False when not taken.
  bool RulerGuideDrop(bool vertical, int position);
  // The dragged guide left the workspace.
  void RulerGuideLeft();
  // The preview of a guide being dragged out of a ruler, in workspace pixels;
  // -1 when none.
  int RulerGuidePreview() const { return rulerGuidePreview_; }
  bool RulerGuideVertical() const { return rulerGuideVertical_; }

  // --- Field drop-down ---------------------------------------------------------------
  // Text objects of data bands offer their band's fields in a drop-down.
  bool DropFields() const { return dropFields_; }
  void SetDropFields(bool value) { dropFields_ = value; }
  // The text object under the mouse that shows the drop-down button, nullptr when none.
  TqlxCustomMemoView *DropDownMemo() const { return dropDownMemo_; }
  // The button (workspace pixels) and the list's rectangle below it.
  TRect DropDownButton() const;
  TRect DropDownListBounds() const;
  // The fields of the memo's band's data set, and the one the memo shows now.
  QStringList DropDownFields() const;
  QString DropDownCurrentField() const;
  // Binds the memo to the chosen field of its band's data set (one change).
  void ChooseDropDownField(const QString &field);

  // --- Carrying pasted objects ----------------------------------------------------------
  // After a paste the selection follows the mouse until the next click; Esc
  // removes it again.
  void StartCarry();
  bool Carrying() const { return simulateMove_; }

  // --- In-place text editing ------------------------------------------------------
  // The text object being edited in place, nullptr when none.
  TqlxCustomMemoView *InplaceObject() const { return inplaceObject_; }
  // Selects the object alone and asks the widget to open the editor on it.
  void EditInPlace(TqlxCustomMemoView *object);
  // The editor closed: a modified text goes into the object, and a size the
  // editor grew to (pixels) becomes the object's size.
  void FinishInplaceEdit(bool modified, const QString &text, int width, int height);
  // Where the editor opened and its start size, in workspace pixels.
  const TRect &InplaceEditorBounds() const { return inplaceStart_; }
  // The editor's text: the object's without its final line break.
  QString InplaceEditorText() const;

  // --- State the widget shows ---------------------------------------------------
  TqlxWorkspaceAction EditAction() const { return editAction_; }
  int ActiveHandle() const { return activeHandle_; }
  bool IsMouseDown() const { return mouseDown_; }
  TqlxWorkspaceCursor Cursor() const { return cursor_; }
  // The rubber band in workspace pixels (left/top the press point).
  const TqlxFloatBounds &SelectionRect() const { return selectionRect_; }
  // Whether the insertion rectangle is to be drawn.
  bool ShowsInsertion() const { return editAction_ == waInsertObject && insertState_ != 0; }

  // --- Hit tests (units) --------------------------------------------------------
  bool IsObjectHit(TqlxComponent *object, double x, double y) const;
  // The handle 1..8 of a single selection at (x, y), before line rules; 0 none.
  int HandleAt(TqlxComponent *object, double x, double y) const;

  // Events.
  TNotifyEvent OnModify, OnEdit, OnInsert, OnSelectionChanged, OnRepaint;
  std::function<void(const TqlxFloatBounds &)> OnNotifyPosition;
  // A right click on the page: the context menu at this workspace pixel.
  std::function<void(int x, int y)> OnPopup;
  // The in-place editor is to open on InplaceObject, to close unseen
  // because the object is about to go, or to close keeping what was typed
  // because the workspace is clicked.
  TNotifyEvent OnInplaceEdit, OnInplaceCancel, OnInplaceFinish;
  // The view around the workspace, for the hand and zoom tools: its visible
  // size in pixels and its scroll position (sheet pixels, the paper's corner at
  // 0, 0). SetScrollPosition keeps the position within the view's range.
  std::function<QSize()> ClientSize;
  std::function<QPoint()> ScrollPosition;
  std::function<void(QPoint)> SetScrollPosition;
  // The designer's zoom setter (it keeps the scale within its limits); without
  // one the workspace takes the scale as it is.
  std::function<void(double)> OnScaleRequest;
  // The field drop-down is to open for DropDownMemo.
  TNotifyEvent OnFieldDropDown;

protected:
  // Bends a drag step onto the page guides near the moving edges and collects
  // the virtual guides of edges equal to other objects' edges.
  virtual void UpdateVirtualGuides(double &dx, double &dy, bool &skip);

private:
  void StackBands(TqlxReportPage &page, bool force);
  void PlaceDialogControls();
  void Repaint();
  bool IsSelected(TqlxComponent *object) const;
  void SelectOnly(TqlxComponent *object);
  // false when the step is to be skipped.
  bool SnapStep(double &dx, double &dy, TShiftState shift);
  void HoverHandles(double x, double y);
  void HoverBandEdges(double x, double y);
  void MoveStep(double dx, double dy);
  void ResizeStep(double dx, double dy);
  void ScaleStep(double dx, double dy);
  void FinishInsertion();
  void FinishRubberBand();
  void NotifyPosition(const TqlxFloatBounds &bounds);
  // The tools' share of the mouse handlers; true when the tool took the event.
  bool ToolMouseDown(TMouseButton button, int x, int y);
  void ToolMouseMove(int x, int y);
  bool ToolMouseUp(TMouseButton button, int x, int y);
  void ZoomAt(TMouseButton button, const TqlxFloatBounds &band);
  // A drag beyond the visible part of the page scrolls the view after it.
  void ScrollToPoint(int x, int y);
  void RequestScale(double value);
  // The last text object whose rectangle holds the point (units), nullptr when none.
  TqlxCustomMemoView *MemoAt(double x, double y) const;
  void TextToolUp(double x, double y);
  void FormatToolUp(double x, double y);
  // The guides' share of the mouse handlers.
  void HoverGuides(double x, double y);
  void DragGuide(double x, double y, TShiftState shift);
  void ReleaseGuide();
  // The drop-down's share: true when a press opened it.
  bool DropDownMouseDown(double x, double y);
  void HoverDropDown(double x, double y);

  TqlxComponent *page_ = nullptr;
  std::vector<TqlxComponent *> emptyObjects_, emptySelection_;
  std::vector<TqlxComponent *> *objects_ = &emptyObjects_;
  std::vector<TqlxComponent *> *selection_ = &emptySelection_;
  double scale_ = 1;
  int pageWidth_ = 0, pageHeight_ = 0;
  int margins_[4] = {0, 0, 0, 0};
  TqlxGridKind gridKind_ = gkCentimetres;
  double gridX_ = 3.77953, gridY_ = 3.77953;
  bool gridAlign_ = true, gridLCD_ = false, showGrid_ = true, showBandCaptions_ = false, freeBands_ = false;
  int bandsGap_ = 0;
  double bandCaptionHeight_ = 0;
  TColor pageColor_ = 0xFFFFFF;
  bool disableUpdate_ = false, modifyFlag_ = false;

  TqlxWorkspaceAction editAction_ = waNone;
  TqlxWorkspaceCursor cursor_ = wcDefault;
  int activeHandle_ = 0;
  int insertState_ = 0;
  TqlxInsertion insertion_;
  bool mouseDown_ = false, dblClicked_ = false;
  double lastX_ = 0, lastY_ = 0;
  TqlxFloatBounds selectionRect_;
  // Left, top, right, bottom (units) of a scaled selection, now and at the start.
  double scaleRect_[4] = {0, 0, 0, 0}, startScaleRect_[4] = {0, 0, 0, 0};
  TqlxBand *sizedBand_ = nullptr;
  TqlxWorkspaceTool tool_ = dtSelect;
  // The pixel the hand tool drags from, and the last one the mouse was at.
  int handX_ = 0, handY_ = 0, hoverX_ = 0, hoverY_ = 0;
  TqlxCustomMemoView *inplaceObject_ = nullptr;
  // The text object Alt hovers over; a click edits it in place.
  TqlxCustomMemoView *hoverMemo_ = nullptr;
  // The text an Alt click edits once the button is released without a move.
  TqlxCustomMemoView *pendingInplace_ = nullptr;
  TRect inplaceStart_;
  bool showGuides_ = true, dropFields_ = true, simulateMove_ = false;
  // The guide being dragged: vertical (VGuides) or horizontal, and its index.
  bool guideVertical_ = false;
  int guide_ = -1;
  int rulerGuidePreview_ = -1;
  bool rulerGuideVertical_ = false;
  std::vector<TqlxGuideLine> virtualGuides_;
  // The objects virtual guides compare with, taken when a drag or insertion starts.
  std::vector<TqlxComponent *> virtualGuideObjects_;
  TqlxCustomMemoView *dropDownMemo_ = nullptr;
};

// Rounds a position or size written back after an edit to 8 decimal places.
double RoundTo8(double value);
