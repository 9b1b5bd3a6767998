// The QPainter surface: pens, brushes and raster modes mapped onto Qt, the
// platform's one-pixel line rules, shaped text in cells of the given advances
// and image drawing.
#include "platform/graphics/qt_surface.h"

#include "platform/graphics/font_face.h"
#include "platform/graphics/text_shaping.h"
#include "platform/rtl/exceptions.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Draws canvas primitives with a QPainter, either its own on a device or one lent by the caller.
// Most primitives call Prepare, which skips the no-operation pen mode and sets the raster mode and
// background; Painter starts the own painter on demand and applies a changed clip, and Flush ends
// it. One-pixel lines are walked pixel by pixel in CosmeticLine, while wide lines and shapes use
// the pen from QtPen. Text is shaped into clusters, placed in cells of the given advances and
// drawn face by face.
const std::vector<int> &StylePattern(TPenStyle style) {
  static const std::vector<int> solid;
  // The numbers are alternating drawn and skipped lengths, starting with a drawn one: 18 pixels
  // on, 6 off.
  static const std::vector<int> dash = {18, 6};
  static const std::vector<int> dot = {3, 3};
  static const std::vector<int> dashDot = {9, 6, 3, 6};
  static const std::vector<int> dashDotDot = {9, 3, 3, 3, 3, 3};
  switch (style) {
  case psDash:
    return dash;
  case psDot:
    return dot;
  case psDashDot:
    return dashDot;
  case psDashDotDot:
    return dashDotDot;
  // An empty pattern means an unbroken line. psClear ends up here as well, so callers test for it
  // first.
  default:
    return solid;
  }
}

// A styled pen of one pixel; wider styled pens draw solid like the platform's.
bool IsCosmetic(const TPenData &pen) { return pen.dashPattern.empty() && pen.width <= 1; }

// Gives the style's pattern only for a one-pixel pen without dashes of its own; any other pen gets
// the empty, solid one.
const std::vector<int> &CosmeticPattern(const TPenData &pen) {
  static const std::vector<int> solid;
  return IsCosmetic(pen) ? StylePattern(pen.style) : solid;
}

// The position of Not in a name tells what is inverted: pmMergePenNot inverts the destination,
// pmMergeNotPen the pen. Modes not listed paint normally; pmNop does not get this far, because
// Prepare returns first.
QPainter::CompositionMode CompositionOf(TPenMode mode) {
  switch (mode) {
  case pmBlack:
    return QPainter::RasterOp_ClearDestination;
  case pmWhite:
    return QPainter::RasterOp_SetDestination;
  case pmNot:
    return QPainter::RasterOp_NotDestination;
  case pmNotCopy:
    return QPainter::RasterOp_NotSource;
  case pmMergePenNot:
    return QPainter::RasterOp_SourceOrNotDestination;
  case pmMaskPenNot:
    return QPainter::RasterOp_SourceAndNotDestination;
  case pmMergeNotPen:
    return QPainter::RasterOp_NotSourceOrDestination;
  case pmMaskNotPen:
    return QPainter::RasterOp_NotSourceAndDestination;
  case pmMerge:
    return QPainter::RasterOp_SourceOrDestination;
  case pmNotMerge:
    return QPainter::RasterOp_NotSourceAndNotDestination;
  case pmMask:
    return QPainter::RasterOp_SourceAndDestination;
  case pmNotMask:
    return QPainter::RasterOp_NotSourceOrNotDestination;
  case pmXor:
    return QPainter::RasterOp_SourceXorDestination;
  case pmNotXor:
    return QPainter::RasterOp_NotSourceXorDestination;
  default:
    return QPainter::CompositionMode_SourceOver;
  }
}

Qt::BrushStyle QtBrushStyle(TBrushStyle style) {
  switch (style) {
  case bsClear:
    return Qt::NoBrush;
  case bsHorizontal:
    return Qt::HorPattern;
  case bsVertical:
    return Qt::VerPattern;
  case bsFDiagonal:
    return Qt::FDiagPattern;
  case bsBDiagonal:
    return Qt::BDiagPattern;
  case bsCross:
    return Qt::CrossPattern;
  case bsDiagCross:
    return Qt::DiagCrossPattern;
  default:
    return Qt::SolidPattern;
  }
}

QBrush QtBrush(const TBrushData &brush) {
  // Both a clear style and the colour clNone mean no filling, so shapes keep what lies under them.
  if (brush.style == bsClear || brush.color == clNone)
    return Qt::NoBrush;
  return QBrush(ColorToQColor(brush.color), QtBrushStyle(brush.style));
}

Qt::PenCapStyle QtCap(TPenEndCap cap) {
  switch (cap) {
  case pecSquare:
    return Qt::SquareCap;
  case pecFlat:
    return Qt::FlatCap;
  default:
    return Qt::RoundCap;
  }
}

// The Qt pen for a wide or geometric line and for shape outlines.
QPen QtPen(const TPenData &pen) {
  if (pen.style == psClear || pen.color == clNone)
    return Qt::NoPen;
  QPen result(ColorToQColor(pen.color));
  // A width of 0 counts as one pixel, which also keeps the division by width below valid.
  int width = std::max(1, pen.width);
  result.setWidth(width);
  result.setCapStyle(QtCap(pen.endCap));
  result.setJoinStyle(Qt::RoundJoin);
  // The pen's own dash pattern wins over its style.
  const std::vector<int> &pattern = pen.dashPattern.empty() ? CosmeticPattern(pen) : pen.dashPattern;
  if (!pattern.empty()) {
    // Lengths of 10 and 5 with a pen 5 wide become 2 and 1.
    QList<qreal> dashes;
    // Qt measures dashes in pen widths and draws nothing for a zero length.
    for (int length : pattern)
      dashes << std::max(0.001, double(length) / width);
    // Qt expects pairs of dash and gap, so an odd list is doubled: 4, 2, 1 becomes 4, 2, 1, 4, 2,
    // 1, with dashes and gaps changing places in the second half.
    if (dashes.size() % 2)
      dashes << dashes;
    result.setDashPattern(dashes);
  }
  return result;
}

// round(a / n) for n > 0, halves away from the line's start.
long long RoundDiv(__int128 a, long long n) {
  // 128 bits are needed because the numerator is a product of two coordinate differences, which
  // can exceed 64 bits.
  __int128 twice = 2 * a + n;
  __int128 q = twice / (2 * __int128(n));
  // Integer division cuts towards zero, so a negative quotient with a remainder is lowered by one.
  // For -3 / 4, twice is -2 and q would be 0; the step makes it -1.
  if (twice % (2 * __int128(n)) != 0 && twice < 0)
    --q;
  return static_cast<long long>(q);
}

// Tells whether the pixel at step is drawn, where total is the sum of the pattern. With 18 on and
// 6 off, step 20 is 2 pixels into the gap, and step 25 wraps to 1 and is drawn.
bool PatternOn(const std::vector<int> &pattern, long long total, long long step) {
  if (pattern.empty() || total <= 0)
    return true;
  long long position = step % total;
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    if (position < pattern[k])
      return k % 2 == 0;
    position -= pattern[k];
  }
  return true;
}

// Without a known size the whole coordinate range counts as visible.
QRect DeviceRect(const TDeviceCaps &caps) {
  if (caps.width > 0 && caps.height > 0)
    return QRect(0, 0, caps.width, caps.height);
  return QRect(-MaxDeviceCoordinate, -MaxDeviceCoordinate, 2 * MaxDeviceCoordinate, 2 * MaxDeviceCoordinate);
}

// The outline rectangle of a shape in Qt's terms: the platform's shapes cover
// Left..Right-1 and Top..Bottom-1.
QRect ShapeRect(const TRect &rect, int inset) {
  // Qt's outline reaches one pixel beyond the given width and height, hence the -1: from 10 to 20
  // it gets width 9 and paints 10 to 19. With a pen 5 wide and an inset of 2, the outline runs
  // from 12 to 17 and its thickness again covers 10 to 19.
  QRect r = ToQRect(rect);
  return QRect(r.left() + inset, r.top() + inset, r.width() - 1 - 2 * inset, r.height() - 1 - 2 * inset);
}

} // namespace

// The surface does not own the device, which must outlive it, since the destructor may still end a
// painter on it.
TQtSurface::TQtSurface(QPaintDevice *device, TDeviceCaps caps) : device_(device), caps_(caps) { CompleteCaps(); }

TQtSurface::TQtSurface(QPainter *painter, TDeviceCaps caps) : device_(painter->device()), external_(painter), caps_(caps) {
  // The lent painter's own clip is remembered because Painter replaces the clip later; each clip
  // set here is intersected with it.
  if (painter->hasClipping())
    baseClip_ = painter->clipRegion();
  CompleteCaps();
}

// A size the caller left out is the device's: one-pixel lines are walked over it.
void TQtSurface::CompleteCaps() {
  if (device_ && (caps_.width <= 0 || caps_.height <= 0)) {
    caps_.width = device_->width();
    caps_.height = device_->height();
  }
}

// Ends only the own painter; a lent one stays active for its owner.
TQtSurface::~TQtSurface() { Flush(); }

TDeviceCaps TQtSurface::CapsOf(const QPaintDevice &device, bool isPrinter) {
  TDeviceCaps caps;
  // A device that reports no resolution gets the screen's, so the caps never carry a zero dpi.
  caps.dpiX = device.logicalDpiX() > 0 ? device.logicalDpiX() : ScreenPixelsPerInch;
  caps.dpiY = device.logicalDpiY() > 0 ? device.logicalDpiY() : ScreenPixelsPerInch;
  caps.isPrinter = isPrinter;
  caps.width = device.width();
  caps.height = device.height();
  return caps;
}

// The image stays the caller's and must outlive the surface.
std::unique_ptr<TQtSurface> MakeImageSurface(QImage *image, int dpi) {
  TDeviceCaps caps;
  caps.dpiX = caps.dpiY = dpi;
  caps.width = image->width();
  caps.height = image->height();
  return std::make_unique<TQtSurface>(image, caps);
}

// Every drawing method gets its painter here, which lets the painter start with the first drawing
// and again after a Flush, and brings its clip up to date.
QPainter &TQtSurface::Painter() {
  QPainter *painter = external_;
  if (!painter) {
    if (!own_)
      own_ = std::make_unique<QPainter>();
    if (!own_->isActive()) {
      // An empty device (a bitmap of no size) takes the drawing without effect.
      QPaintDevice *target = device_;
      if (!device_ || device_->width() <= 0 || device_->height() <= 0) {
        // The scratch image is a member because the painter goes on using it after this call.
        scratch_ = QImage(1, 1, QImage::Format_RGB32);
        target = &scratch_;
      }
      if (!own_->begin(target))
        throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
      // A painter that has just begun has no clip, so the current one must be set again.
      clipDirty_ = true;
    }
    painter = own_.get();
  }
  if (clipDirty_) {
    std::optional<QRegion> clip = Clip();
    // The lent painter's clip still applies when the canvas has none; with both, only their common
    // area is drawn.
    if (baseClip_)
      clip = clip ? clip->intersected(*baseClip_) : *baseClip_;
    if (clip)
      painter->setClipRegion(*clip);
    else
      painter->setClipping(false);
    clipDirty_ = false;
  }
  return *painter;
}

// Finishes pending drawing so that the device can be used elsewhere; the next call of Painter
// begins anew.
void TQtSurface::Flush() {
  if (own_ && own_->isActive())
    own_->end();
}

void TQtSurface::RestoreClip() {
  TCanvasSurface::RestoreClip();
  // Only marks the change, so several clip changes between two drawings reach the painter as one.
  clipDirty_ = true;
}

void TQtSurface::IntersectClip(const TRect &rect) {
  TCanvasSurface::IntersectClip(rect);
  clipDirty_ = true;
}

// Sets the painter's modes anew for each primitive, since the previous one may have changed them.
// False means that nothing is to be drawn. Callers that need another composition or background
// mode must set it after this call.
bool TQtSurface::Prepare(const TDrawState &state) {
  if (state.pen.mode == pmNop)
    return false;
  QPainter &painter = Painter();
  painter.setCompositionMode(CompositionOf(state.pen.mode));
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBackgroundMode(state.backgroundMode == bmOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
  painter.setBackground(QBrush(ColorToQColor(state.backgroundColor)));
  return true;
}

// Null for devices that are not images, such as printers; the cast depends on the device type
// test.
QImage *TQtSurface::Image() const {
  return device_ && device_->devType() == QInternal::Image ? static_cast<QImage *>(device_) : nullptr;
}

// --- Lines -------------------------------------------------------------------

void TQtSurface::Line(TPoint from, TPoint to, const TDrawState &state) {
  // The pen is tested before Prepare, so an invisible line does not even start the painter.
  if (state.pen.style == psClear || state.pen.color == clNone || !Prepare(state))
    return;
  if (IsCosmetic(state.pen)) {
    CosmeticLine(from, to, state);
    return;
  }
  QPainter &painter = Painter();
  // Overrides what Prepare set: the gaps of a geometric pen stay transparent even with an opaque
  // background.
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setPen(QtPen(state.pen));
  painter.drawLine(ToQPoint(from), ToQPoint(to));
}

// The pixels of a one-pixel line, start included and end excluded, walked along
// the longer axis over the visible part only; runs of pixels in one row (or
// column) and one dash state are painted as rectangles.
void TQtSurface::CosmeticLine(TPoint from, TPoint to, const TDrawState &state) {
  QPainter &painter = Painter();
  // Widened first, because the difference of two int coordinates may not fit an int.
  const long long dx = (long long)to.X - from.X;
  const long long dy = (long long)to.Y - from.Y;
  const long long n = std::max(std::llabs(dx), std::llabs(dy));
  // The end point is not part of the line, so a line without length paints nothing.
  if (n == 0)
    return;
  bool axisAligned = dx == 0 || dy == 0;
  if (!axisAligned && painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Raster) {
    // Vector devices (printers) get a real line rather than a cloud of pixels.
    QPen pen = QtPen(state.pen);
    // Width 0 makes Qt draw one device pixel whatever the scaling.
    pen.setWidth(0);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(ToQPoint(from), ToQPoint(to));
    return;
  }
  // Exact diagonals are walked along x.
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long major0 = xMajor ? from.X : from.Y;
  const long long minor0 = xMajor ? from.Y : from.X;
  const long long step = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const long long dMinor = xMajor ? dy : dx;

  // The clip is used as it stands, while the device rectangle is in device pixels and has to be
  // taken back through the painter's transform to match the line's coordinates.
  QRect bounds = Clip() ? Clip()->boundingRect() : DeviceRect(caps_);
  if (!Clip() && !painter.worldTransform().isIdentity())
    bounds = painter.worldTransform().inverted().mapRect(bounds);
  long long lowBound = xMajor ? bounds.left() : bounds.top();
  long long highBound = (xMajor ? bounds.right() : bounds.bottom()) + 1;
  // Steps are counted from the line's true start even when its beginning is invisible, so clipping
  // changes neither the rounding nor the place of the dashes.
  long long first = 0, last = n; // steps [first, last)
  if (step > 0) {
    first = std::max(first, lowBound - major0);
    last = std::min(last, highBound - major0);
  } else {
    // Walking downwards, the high bound is met first. From 120 with visible pixels 0 to 99, first
    // is 120 - 100 + 1 = 21, which is pixel 99, and last is at most 121, so step 120 paints pixel
    // 0.
    first = std::max(first, major0 - highBound + 1);
    last = std::min(last, major0 - lowBound + 1);
  }
  if (first >= last)
    return;

  const std::vector<int> &pattern = CosmeticPattern(state.pen);
  long long total = 0;
  for (int length : pattern)
    total += length;
  const QColor penColor = ColorToQColor(state.pen.color);
  const QColor gapColor = ColorToQColor(state.backgroundColor);
  // Gaps are painted only for a styled pen on an opaque background; otherwise flush skips them.
  const bool fillGaps = state.backgroundMode == bmOpaque && !pattern.empty();

  long long runStart = first, runMinor = 0;
  bool runOn = true;
  // Paints the steps from runStart up to but not including end. On a line that runs backwards the
  // ends swap: from 10 downwards, steps 0 to 3 cover pixels 10 to 7, painted as 4 pixels from 7.
  auto flush = [&](long long end) {
    if (end <= runStart || (!runOn && !fillGaps))
      return;
    long long a = major0 + step * runStart, b = major0 + step * (end - 1);
    long long lo = std::min(a, b), length = std::llabs(b - a) + 1;
    QRect r = xMajor ? QRect(int(lo), int(runMinor), int(length), 1) : QRect(int(runMinor), int(lo), 1, int(length));
    painter.fillRect(r, runOn ? penColor : gapColor);
  };
  for (long long i = first; i < last; ++i) {
    // Computed from the start each time, so no error adds up. From (0, 0) to (4, 2) the rows are
    // 0, 1, 1, 2, which gives three runs.
    long long minor = minor0 + RoundDiv(__int128(i) * dMinor, n);
    bool on = PatternOn(pattern, total, i);
    if (i == first) {
      runMinor = minor;
      runOn = on;
    } else if (minor != runMinor || on != runOn) {
      flush(i);
      runStart = i;
      runMinor = minor;
      runOn = on;
    }
  }
  // The loop paints a run only when the next one begins, so the last is still pending.
  flush(last);
}

void TQtSurface::Polyline(const std::vector<TPoint> &points, const TDrawState &state) {
  if (points.size() < 2 || state.pen.style == psClear || state.pen.color == clNone || !Prepare(state))
    return;
  if (IsCosmetic(state.pen)) {
    // Each segment leaves out its end, which the next one paints as its start, so a joint is not
    // painted twice in the inverting modes. The last point stays unpainted, and the dashes start
    // afresh at each point.
    for (std::size_t i = 1; i < points.size(); ++i)
      CosmeticLine(points[i - 1], points[i], state);
    return;
  }
  QPainter &painter = Painter();
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setPen(QtPen(state.pen));
  QPolygon polygon;
  for (const TPoint &p : points)
    polygon << ToQPoint(p);
  painter.drawPolyline(polygon);
}

// --- Shapes ------------------------------------------------------------------

void TQtSurface::SetShapePen(const TDrawState &state) {
  QPainter &painter = Painter();
  painter.setPen(QtPen(state.pen));
  painter.setBrush(QtBrush(state.brush));
  // Only one-pixel dashes and hatches show the background; geometric pens never do.
  bool showsBackground = state.backgroundMode == bmOpaque &&
                         ((IsCosmetic(state.pen) && !CosmeticPattern(state.pen).empty()) ||
                          state.brush.style >= bsHorizontal);
  painter.setBackgroundMode(showsBackground ? Qt::OpaqueMode : Qt::TransparentMode);
}

// Runs draw with the painter set up for outlines and fillings. SetShapePen has to follow Prepare,
// because it narrows the background mode that Prepare has set.
template <typename F> void TQtSurface::Shape(const TDrawState &state, F draw) {
  if (!Prepare(state))
    return;
  bool clearPen = state.pen.style == psClear || state.pen.color == clNone;
  int width = std::max(1, state.pen.width);
  // Half of a wide psInsideFrame pen would reach outside the rectangle, so the outline moves
  // inwards by that half: 2 pixels for a width of 5.
  int inset = !clearPen && state.pen.style == psInsideFrame && width > 1 ? width / 2 : 0;
  SetShapePen(state);
  draw(Painter(), inset);
}

void TQtSurface::Rectangle(const TRect &rect, const TDrawState &state) {
  Shape(state, [&](QPainter &painter, int inset) { painter.drawRect(ShapeRect(rect, inset)); });
}

void TQtSurface::RoundRect(const TRect &rect, int ellipseWidth, int ellipseHeight, const TDrawState &state) {
  Shape(state, [&](QPainter &painter, int inset) {
    // The corner ellipse is given by its full width and height, while Qt takes radii: 20 becomes
    // 10. The sign does not matter.
    painter.drawRoundedRect(ShapeRect(rect, inset), std::abs(ellipseWidth) / 2.0, std::abs(ellipseHeight) / 2.0,
                            Qt::AbsoluteSize);
  });
}

void TQtSurface::Ellipse(const TRect &rect, const TDrawState &state) {
  Shape(state, [&](QPainter &painter, int inset) { painter.drawEllipse(ShapeRect(rect, inset)); });
}

void TQtSurface::Polygon(const std::vector<TPoint> &points, const TDrawState &state) {
  if (points.empty())
    return;
  Shape(state, [&](QPainter &painter, int) {
    QPolygon polygon;
    for (const TPoint &p : points)
      polygon << ToQPoint(p);
    // Where a polygon overlaps itself an even number of times, the area stays unfilled.
    painter.drawPolygon(polygon, Qt::OddEvenFill);
  });
}

void TQtSurface::FillRect(const TRect &rect, const TDrawState &state) {
  if (rect.IsEmpty() || !Prepare(state))
    return;
  QPainter &painter = Painter();
  // Filling ignores the raster mode of the pen, except that pmNop has already returned; Prepare is
  // still needed for the background colour behind hatches.
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setBackgroundMode(state.backgroundMode == bmOpaque && state.brush.style >= bsHorizontal ? Qt::OpaqueMode
                                                                                                 : Qt::TransparentMode);
  painter.fillRect(ToQRect(rect), QtBrush(state.brush));
}

void TQtSurface::FrameRect(const TRect &rect, const TDrawState &state) {
  if (rect.IsEmpty() || !Prepare(state))
    return;
  QPainter &painter = Painter();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setBackgroundMode(Qt::TransparentMode);
  QBrush brush = QtBrush(state.brush);
  QRect r = ToQRect(rect);
  // Four strips of one pixel, in the brush rather than the pen, all within the rectangle.
  painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), brush);
  painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), brush);
  painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), brush);
  painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), brush);
}

// --- Text --------------------------------------------------------------------

void TQtSurface::TextOut(const TTextOutput &text, const TDrawState &state) {
  // Text does not go through Prepare, so the pen's mode, pmNop included, has no influence on it.
  QPainter &painter = Painter();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setBackgroundMode(Qt::TransparentMode);
  const TFontFace &face = GetFontFace(state.font);
  const int n = int(text.text.size());

  // Glyphs go between pixels where the caller knows their exact places.
  const bool exact = !text.exactDx.empty();
  // Exact advances win over whole ones, and the font's own are used when neither is given. A list
  // shorter than the text leaves the remaining characters at width 0.
  std::vector<double> advances(std::size_t(n), 0);
  if (exact) {
    std::copy_n(text.exactDx.begin(), std::min<std::size_t>(text.exactDx.size(), advances.size()), advances.begin());
  } else if (text.dx.empty()) {
    std::vector<int> own(std::size_t(n), 0);
    face.Advances(text.text, own.data());
    std::copy(own.begin(), own.end(), advances.begin());
  } else {
    std::copy_n(text.dx.begin(), std::min<std::size_t>(text.dx.size(), advances.size()), advances.begin());
  }
  double total = 0;
  for (double advance : advances)
    total += advance;

  // The clip and transform set below bypass clipDirty_, so the restore at the end is what keeps
  // the painter in step with the surface's clip.
  painter.save();
  // Painted before the rotation, so the rectangle stays upright even under slanted text, and
  // before the clip is narrowed.
  if ((text.options & ETO_OPAQUE) && !text.rect.IsEmpty())
    painter.fillRect(ToQRect(text.rect), ColorToQColor(state.backgroundColor));
  if (text.options & ETO_CLIPPED) {
    // Clipping to an empty rectangle hides the text altogether.
    QRegion area(text.rect.IsEmpty() ? QRect() : ToQRect(text.rect));
    painter.setClipRegion(painter.hasClipping() ? painter.clipRegion().intersected(area) : area);
  }
  const auto clamp = [](double v) { return std::clamp(v, -double(MaxDeviceCoordinate), double(MaxDeviceCoordinate)); };
  if (exact)
    painter.translate(clamp(text.exactX), clamp(text.exactY));
  else
    painter.translate(ClampCoordinate(text.x), ClampCoordinate(text.y));
  // Orientation counts tenths of a degree anticlockwise and Qt turns clockwise, hence the sign:
  // 900 becomes -90. From here on the origin is the text's upper left corner and the baseline lies
  // at Ascent.
  painter.rotate(-state.font.orientation / 10.0);
  const TTextMetrics &metrics = face.Metrics();
  // The cell background is for text without its own opaque rectangle. Advances may add up to a
  // negative total, in which case the area extends to the left of the origin.
  if (state.backgroundMode == bmOpaque && !(text.options & ETO_OPAQUE))
    painter.fillRect(QRectF(std::min(0.0, total), 0, std::abs(total), metrics.Height),
                     ColorToQColor(state.backgroundColor));

  // Cells left to right in visual order, each as wide as the advances of its
  // characters, its glyphs from its left edge.
  struct TFaceGlyphs {
    const TFontFace *face;
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };
  std::vector<TFaceGlyphs> runs;
  std::vector<std::pair<double, QString>> missing;
  const TShapedText shaped = ShapeText(face, text.text, text.options & ETO_RTLREADING);
  double x = 0;
  for (const TShapedCluster &cluster : shaped.clusters) {
    // The cell follows the caller's advances, not the width of the glyphs: two characters of 5 and
    // 4 joined in one cluster get a cell of 9.
    double cell = 0;
    for (int k = cluster.start; k < cluster.start + cluster.length; ++k)
      cell += advances[std::size_t(k)];
    const auto first = shaped.glyphs.begin() + cluster.firstGlyph;
    const auto last = first + cluster.glyphCount;
    // Index 0 is a font's glyph for missing characters. One such glyph sends the whole cluster to
    // the fallback font, so a base character and its marks stay together.
    if (std::any_of(first, last, [](const TShapedGlyph &glyph) { return glyph.glyph == 0; })) {
      // The face lacks a glyph of the cluster: the fallback font draws its characters.
      const QString characters = text.text.mid(cluster.start, cluster.length);
      // Spaces and control characters draw nothing but still take up their cell.
      if (!characters.front().isSpace() && characters.front().unicode() >= 0x20)
        missing.emplace_back(x, characters);
      x += cell;
      continue;
    }
    for (auto glyph = first; glyph != last; ++glyph) {
      auto run = std::find_if(runs.begin(), runs.end(), [&](const TFaceGlyphs &r) { return r.face == glyph->face; });
      if (run == runs.end())
        run = runs.insert(runs.end(), TFaceGlyphs{glyph->face, {}, {}});
      run->glyphs << glyph->glyph;
      run->positions << QPointF(x + glyph->x, metrics.Ascent + glyph->y);
    }
    x += cell;
  }

  QColor color = ColorToQColor(state.font.color);
  painter.setPen(color);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // Leans the glyphs about the baseline, which itself stays in place: a point 10 above it moves 2
  // to the right. Each use is wrapped in save and restore, so the slant does not carry over to the
  // next run.
  auto slant = [&](const TFontFace &glyphFace) {
    if (glyphFace.SyntheticItalic()) {
      painter.translate(0, metrics.Ascent);
      painter.shear(-0.2, 0);
      painter.translate(0, -metrics.Ascent);
    }
  };
  const bool vectorDevice = painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Raster;
  for (const TFaceGlyphs &run : runs) {
    painter.save();
    slant(*run.face);
    QGlyphRun glyphRun;
    glyphRun.setRawFont(vectorDevice ? run.face->DeviceFont() : run.face->RawFont());
    glyphRun.setGlyphIndexes(run.glyphs);
    glyphRun.setPositions(run.positions);
    // Synthetic bold draws the glyphs a second time, one unit further right.
    for (int pass = 0; pass < (run.face->SyntheticBold() ? 2 : 1); ++pass)
      painter.drawGlyphRun(QPointF(pass, 0), glyphRun);
    painter.restore();
  }
  if (!missing.empty()) {
    painter.save();
    slant(face);
    painter.setFont(face.FallbackFont());
    for (int pass = 0; pass < (face.SyntheticBold() ? 2 : 1); ++pass)
      for (const auto &[position, characters] : missing)
        painter.drawText(QPointF(position + pass, metrics.Ascent), characters);
    painter.restore();
  }
  // Drawn after the slanted runs were restored, so the lines follow the rotation of the text but
  // not its lean.
  if (state.font.style.Contains(fsUnderline))
    painter.fillRect(QRectF(0, metrics.Ascent + face.UnderlinePosition(), total, face.LineThickness()), color);
  if (state.font.style.Contains(fsStrikeOut))
    painter.fillRect(QRectF(0, metrics.Ascent + face.StrikeOutPosition(), total, face.LineThickness()), color);
  painter.restore();
}

// --- Images and pixels -------------------------------------------------------

void TQtSurface::DrawImage(const TRect &dest, const QImage &image, const TImageDrawing &how, const TDrawState &) {
  // Only a zero extent is empty; a negative one is valid and mirrors.
  if (image.isNull() || dest.Width() == 0 || dest.Height() == 0)
    return;
  QPainter &painter = Painter();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, how.halftone);
  QImage source = image;
  // A negative extent mirrors the image, as the platform's stretching does.
  if (dest.Width() < 0 || dest.Height() < 0)
    source = source.mirrored(dest.Width() < 0, dest.Height() < 0);
  if (how.transparentColor != clNone) {
    // source shares its pixels with the caller's image until scanLine detaches it, so the key
    // colour is cleared in a copy only.
    source = source.convertToFormat(QImage::Format_ARGB32);
    QRgb key = ColorToQColor(how.transparentColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < source.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(source.scanLine(y));
      // The key is compared without alpha, and matching pixels become fully transparent.
      for (int x = 0; x < source.width(); ++x)
        if ((line[x] & 0xFFFFFF) == key)
          line[x] = 0;
    }
  }
  // After mirroring, the rectangle is put in order: Left 30 and Right 10 become a mirrored image
  // drawn from 10 to 30.
  TRect normal = Rect(std::min(dest.Left, dest.Right), std::min(dest.Top, dest.Bottom), std::max(dest.Left, dest.Right),
                      std::max(dest.Top, dest.Bottom));
  painter.drawImage(ToQRect(normal), source);
}

void TQtSurface::SetPixel(int x, int y, TColor color) {
  QPainter &painter = Painter();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // A filled square of one pixel depends on neither the pen nor its mode.
  painter.fillRect(QRect(ClampCoordinate(x), ClampCoordinate(y), 1, 1), ColorToQColor(color));
}

// Reads the image directly, so it works only on image devices; other devices, points outside the
// image and points outside the clip give CLR_INVALID.
TColor TQtSurface::GetPixel(int x, int y) {
  QImage *image = Image();
  if (!image || !image->valid(x, y))
    return CLR_INVALID;
  if (Clip() && !Clip()->contains(QPoint(x, y)))
    return CLR_INVALID;
  return QColorToColor(QColor(image->pixel(x, y)));
}
