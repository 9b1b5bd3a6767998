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

#include <QPoint>
#include <QSize>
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


class TqlxDesignerWorkspace : public TObject {
public:
  using TNotifyEvent = std::function<void()>;

  TqlxDesignerWorkspace();
  virtual ~TqlxDesignerWorkspace() = default;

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
  void AdjustBands(bool force);
  void FitBandToChildren(TqlxBand *band);

  // --- Editing -----------------------------------------------------------------
  // Destroys the deletable selected objects; an object inherited from an
  // ancestor report raises after the rest of the selection was handled.
  virtual void DeleteObjects();
  void EditObject();
  void SetInsertion(const TClassInfo *cls, int flags, double width, double height);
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
  // The in-place editor is to open on InplaceObject, or to close unseen
  // because the object is about to go.
  TNotifyEvent OnInplaceEdit, OnInplaceCancel;
  // The view around the workspace, for the hand and zoom tools: its visible
  // size in pixels and its scroll position (sheet pixels, the paper's corner at
  // 0, 0). SetScrollPosition keeps the position within the view's range.
  std::function<QSize()> ClientSize;
  std::function<QPoint()> ScrollPosition;
  std::function<void(QPoint)> SetScrollPosition;
  // The designer's zoom setter (it keeps the scale within its limits); without
  // one the workspace takes the scale as it is.
  std::function<void(double)> OnScaleRequest;

protected:
  // Lets a subclass bend a drag step (guides); empty here.
  virtual void UpdateVirtualGuides(double &dx, double &dy, bool &skip) {}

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
};

// Rounds a position or size written back after an edit to 8 decimal places.
double RoundTo8(double value);
