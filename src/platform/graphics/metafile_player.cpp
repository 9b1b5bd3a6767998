// Playing WMF and EMF records onto a canvas: the mapping, the object table,
// the tools and the drawing the two record kinds share.
#include "platform/graphics/metafile_player.h"

#include "platform/graphics/metafile_playback.h"

#include "platform/graphics/bmp_codec.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <cmath>

namespace qlx::graphics::playback {

namespace {

// The brush style of a metafile hatch (HS_HORIZONTAL ... HS_DIAGCROSS).
TBrushStyle HatchStyle(int hatch) {
  // The table follows the numeric order of the hatch constants, so hatch 3 gives bsBDiagonal; a
  // number outside 0 to 5 becomes a solid fill rather than an index past the end.
  static const TBrushStyle styles[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
  return hatch >= 0 && hatch < 6 ? styles[hatch] : bsSolid;
}

} // namespace

// Turns a logical x into device units. In map modes 7 and 8 the window extent is stretched to the
// viewport extent: with windowX 0, windowWidth 200, viewportWidth 100 and viewportX 10, x 50 gives
// 50 * 100 / 200 + 10 = 35. Other modes, or a zero extent that would be a divisor, only shift by
// the two origins.
double TMetafilePlayer::DeviceX(double x) const {
  const TMetaState &s = state_;
  if (!enhanced_) // a WMF's window is its frame
    return x;
  if ((s.mapMode == 7 || s.mapMode == 8) && s.windowWidth != 0 && s.viewportWidth != 0)
    return (x - s.windowX) * s.viewportWidth / s.windowWidth + s.viewportX;
  return x - s.windowX + s.viewportX;
}

// The extents are tested per axis, so a zero height leaves y merely shifted while x may still be
// scaled. A negative extent keeps its sign and flips the axis.
double TMetafilePlayer::DeviceY(double y) const {
  const TMetaState &s = state_;
  if (!enhanced_)
    return y;
  if ((s.mapMode == 7 || s.mapMode == 8) && s.windowHeight != 0 && s.viewportHeight != 0)
    return (y - s.windowY) * s.viewportHeight / s.windowHeight + s.viewportY;
  return y - s.windowY + s.viewportY;
}

// Logical point to canvas pixel, in two steps: DeviceX and DeviceY first, then the frame is
// stretched over target_. With the frame at 0 and 1000 wide, and a target at 20 and 500 wide,
// device x 300 lands on 20 + 300 * 500 / 1000 = 170.
TPoint TMetafilePlayer::Map(double x, double y) const {
  double frameX = frameX_, frameY = frameY_, frameWidth = frameWidth_, frameHeight = frameHeight_;
  // DeviceX and DeviceY leave WMF coordinates unchanged, so the window has to take the frame's
  // place here; until a usable window is set, the stored frame serves.
  if (!enhanced_ && state_.windowSet && state_.windowWidth != 0 && state_.windowHeight != 0) {
    frameX = state_.windowX, frameY = state_.windowY;
    frameWidth = state_.windowWidth, frameHeight = state_.windowHeight;
  }
  const double px = target_.Left + (DeviceX(x) - frameX) * target_.Width() / frameWidth;
  const double py = target_.Top + (DeviceY(y) - frameY) * target_.Height() / frameHeight;
  // Limiting the value before rounding keeps far-off coordinates within int, and leaves room for
  // the sums and differences callers form from them.
  const auto clamp = [](double v) { return int(std::lround(std::clamp(v, -1e6, 1e6))); };
  return Point(clamp(px), clamp(py));
}

// For points already in device units: the window and viewport mapping of Map must not be applied
// to them a second time. The frame's width and height are divisors here and have to be non-zero.
TPoint TMetafilePlayer::MapDevice(double x, double y) const {
  const auto clamp = [](double v) { return int(std::lround(std::clamp(v, -1e6, 1e6))); };
  return Point(clamp(target_.Left + (x - frameX_) * target_.Width() / frameWidth_),
               clamp(target_.Top + (y - frameY_) * target_.Height() / frameHeight_));
}

// The corners are sorted after mapping, because a flipped axis or a record with swapped corners
// would otherwise give a rectangle with negative width or height.
TRect TMetafilePlayer::MapRect(double left, double top, double right, double bottom) const {
  const TPoint a = Map(left, top), b = Map(right, bottom);
  return Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

// Canvas pixels for one logical unit, measured by mapping two points 1000 units apart: if they
// land 250 pixels apart the scale is 0.25. The distance hides the origins, abs hides a flipped
// axis, and the result can be 0 when the picture is shrunk strongly.
double TMetafilePlayer::ScaleX() const {
  const TPoint a = Map(0, 0), b = Map(1000, 0);
  return std::abs(b.X - a.X) / 1000.0;
}

double TMetafilePlayer::ScaleY() const {
  const TPoint a = Map(0, 0), b = Map(0, 1000);
  return std::abs(b.Y - a.Y) / 1000.0;
}

// The two kinds number their objects differently: a WMF object gets its number from the slot it
// lands in, so index is ignored, while an EMF record brings its own.
void TMetafilePlayer::AddObject(TMetaObject object, int index) {
  if (!enhanced_) {
    // A WMF object takes the lowest free slot.
    auto free = std::find_if(wmfObjects_.begin(), wmfObjects_.end(),
                             [](const TMetaObject &o) { return std::holds_alternative<std::monostate>(o); });
    // Freed slots hold monostate and are reused before the table grows, which keeps later slot
    // numbers in step with the file. With no free slot and a full table the object is dropped.
    if (free != wmfObjects_.end())
      *free = std::move(object);
    else if (wmfObjects_.size() < size_t(MetafileObjectSlots))
      wmfObjects_.push_back(std::move(object));
    return;
  }
  // A full table still lets an existing index be replaced; only an object under a new index is
  // dropped.
  if (emfObjects_.size() < size_t(MetafileObjectSlots) || emfObjects_.count(quint32(index)))
    emfObjects_[quint32(index)] = std::move(object);
}

// Copies the tool into the state, so the selection does not depend on the table entry staying
// there. The canvas sees it only when UsePen, UseBrush or UseFont runs before drawing; an object
// of another kind changes nothing.
void TMetafilePlayer::Select(const TMetaObject &object) {
  if (const auto *pen = std::get_if<TMetaPen>(&object))
    state_.pen = *pen;
  else if (const auto *brush = std::get_if<TMetaBrush>(&object))
    state_.brush = *brush;
  else if (const auto *font = std::get_if<TMetaFont>(&object))
    state_.font = *font;
}

// Stock numbers stand for ready-made tools: 0 to 4 are solid brushes from white to black, 5 is the
// clear brush, 6 and 7 are white and black pens, 8 is the clear pen (style 5 in UsePen's table)
// and 10 to 17 all give the default font. Other numbers leave the state alone.
void TMetafilePlayer::SelectStock(int stock) {
  static const TColor greys[] = {clWhite, TColor(0xC0C0C0), TColor(0x808080), TColor(0x404040), clBlack};
  if (stock >= 0 && stock <= 4)
    state_.brush = TMetaBrush{0, greys[stock], 0};
  else if (stock == 5)
    state_.brush = TMetaBrush{1, clWhite, 0};
  else if (stock == 6 || stock == 7)
    state_.pen = TMetaPen{0, 0, stock == 6 ? clWhite : clBlack};
  else if (stock == 8)
    state_.pen = TMetaPen{5, 0, clBlack};
  else if (stock >= 10 && stock <= 17)
    state_.font = TMetaFont{};
}

void TMetafilePlayer::UsePen() {
  TPenData pen;
  // Only the low four bits choose the line style; the remaining bits are ignored, and a value
  // above 6 is drawn solid.
  const int style = state_.pen.style & 0xF;
  static const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame};
  pen.style = style <= 6 ? styles[style] : psSolid;
  pen.color = state_.pen.color;
  // A pen is at least one pixel wide, so thin lines survive shrinking: width 20 at scale 0.1 gives
  // 2, width 0 gives 1. The upper limit bounds what a record can ask for.
  pen.width = int(std::clamp<long>(std::lround(state_.pen.width * ScaleX()), 1, MetafileLargestTool));
  canvas_.Pen()->SetData(pen);
}

// Style 1 is clear and 2 takes its hatch; any other style falls back to a solid fill in the brush
// colour. Background mode and colour are set along with it, so a shape does not depend on what an
// earlier record left on the canvas.
void TMetafilePlayer::UseBrush() {
  TBrushData brush;
  brush.color = state_.brush.color;
  brush.style = state_.brush.style == 1 ? bsClear : state_.brush.style == 2 ? HatchStyle(state_.brush.hatch) : bsSolid;
  canvas_.Brush()->SetData(brush);
  canvas_.SetBackgroundMode(state_.opaque ? bmOpaque : bmTransparent);
  canvas_.SetBackgroundColor(state_.backColor);
}

void TMetafilePlayer::UseFont() {
  // Starts from the canvas's present font, so that fields not set below keep their values.
  TFontData font = canvas_.Font()->Data();
  font.name = state_.font.face.isEmpty() ? QStringLiteral("Arial") : state_.font.face;
  const int height = int(std::min<long>(std::lround(std::abs(double(state_.font.height)) * ScaleY()), MetafileLargestTool));
  // The sign of the height is kept, since it tells a cell height (positive) from a character
  // height (negative). At ScaleY 0.5, -40 becomes -20; a positive 3 at 0.1 rounds to 0 and is
  // raised to 1; a height of 0 becomes -12.
  font.height = state_.font.height > 0 ? std::max(1, height) : -std::max(1, height == 0 ? 12 : height);
  TFontStyles style;
  if (state_.font.weight >= 600)
    style.Include(fsBold);
  if (state_.font.italic)
    style.Include(fsItalic);
  if (state_.font.underline)
    style.Include(fsUnderline);
  if (state_.font.strikeOut)
    style.Include(fsStrikeOut);
  font.style = style;
  font.charset = state_.font.charset;
  font.color = state_.textColor;
  font.orientation = state_.font.escapement;
  canvas_.Font()->SetData(font);
}

// Sets up pen and brush for a filled figure and notes that something was drawn. Callers deal with
// an open path first, because collecting points paints nothing.
void TMetafilePlayer::Shape() {
  UsePen();
  UseBrush();
  drawn_ = true;
}

void TMetafilePlayer::Text(double x, double y, const QString &text, const std::vector<int> &logicalDx) {
  if (text.isEmpty())
    return;
  UseFont();
  // Clears only the canvas's brush; state_.brush is untouched, and the next Shape puts it back.
  canvas_.Brush()->SetStyle(bsClear);
  canvas_.SetBackgroundMode(state_.opaque ? bmOpaque : bmTransparent);
  canvas_.SetBackgroundColor(state_.backColor);
  // Bit 1 of the alignment makes the text start at the pen position, and the x and y passed in are
  // ignored.
  const bool updatesPosition = state_.textAlign & 1;
  if (updatesPosition)
    x = state_.penX, y = state_.penY;
  TPoint at = Map(x, y);
  std::vector<int> dx;
  // Advances count only when there is one for each UTF-16 unit of the text; a shorter list is
  // ignored and the canvas spaces the glyphs itself.
  if (logicalDx.size() >= size_t(text.size())) {
    const double scale = ScaleX();
    double exact = 0;
    int placed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      // Rounding the running sum keeps errors from piling up: three advances of 5 at scale 0.5
      // reach 2.5, 5 and 7.5, rounded to 3, 5 and 8, so the steps are 3, 2, 3. Rounded singly they
      // would add up to 9.
      exact += logicalDx[size_t(i)] * scale;
      dx.push_back(int(std::lround(exact)) - placed);
      placed += dx.back();
    }
  }
  int width = 0;
  if (dx.empty())
    width = canvas_.TextWidth(text);
  else
    for (int advance : dx)
      width += advance;
  // Alignment is applied after mapping, because width and the font metrics are canvas pixels. The
  // centre value contains the bit for right, hence the comparison with the whole masked value
  // rather than a bit test.
  const int horizontal = state_.textAlign & 6; // TA_RIGHT 2, TA_CENTER 6
  if (horizontal == 6)
    at.X -= width / 2;
  else if (horizontal == 2)
    at.X -= width;
  const int vertical = state_.textAlign & 24; // TA_BOTTOM 8, TA_BASELINE 24
  if (vertical == 24)
    at.Y -= canvas_.TextMetrics().Ascent;
  else if (vertical == 8)
    at.Y -= canvas_.TextMetrics().Height;
  canvas_.ExtTextOut(at.X, at.Y, 0, nullptr, text, dx.empty() ? nullptr : dx.data());
  // The pen position is logical, so the pixel width is scaled back: 30 pixels at scale 0.25 move
  // it by 120. The lower bound avoids dividing by a zero scale.
  if (updatesPosition && horizontal == 0)
    state_.penX += width / std::max(1e-9, ScaleX());
  drawn_ = true;
}

// Paints the box at once or, while a path is being made, adds its outline to the path. An oval
// then goes through DrawArc with start and end at the same point, the middle of the right side,
// which DrawArc takes as a full turn.
void TMetafilePlayer::DrawBox(TBoxKind kind, double left, double top, double right, double bottom, double cornerWidth,
                              double cornerHeight) {
  const TRect box = MapRect(left, top, right, bottom);
  if (MakingPath()) {
    // A rounded box joins the path as a plain one.
    if (kind == Oval)
      DrawArc(Chord, left, top, right, bottom, right, (top + bottom) / 2, right, (top + bottom) / 2);
    else
      StrokePoints({Point(box.Left, box.Top), Point(box.Right, box.Top), Point(box.Right, box.Bottom),
                    Point(box.Left, box.Bottom)},
                   true);
    return;
  }
  Shape();
  if (kind == Box)
    canvas_.Rectangle(box);
  else if (kind == Oval)
    canvas_.Ellipse(box);
  else
    canvas_.RoundRect(box.Left, box.Top, box.Right, box.Bottom, int(std::lround(cornerWidth * ScaleX())),
                      int(std::lround(cornerHeight * ScaleY())));
}

// Approximates the arc by straight segments. The start and end points need not lie on the ellipse:
// only their directions from the centre count, and the arc runs from the first to the second with
// rising angle.
void TMetafilePlayer::DrawArc(TArcKind kind, double left, double top, double right, double bottom, double startX,
                              double startY, double endX, double endY) {
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double rx = std::abs(right - left) / 2, ry = std::abs(bottom - top) / 2;
  // A box without width or height has no arc, and its zero radius would be a divisor below.
  if (rx == 0 || ry == 0)
    return;
  // Angles as seen on the page, whose y runs down.
  const auto angle = [&](double x, double y) { return std::atan2((cy - y) / ry, (x - cx) / rx); };
  const double start = angle(startX, startY);
  double sweep = angle(endX, endY) - start;
  // Brings the sweep into the range above 0 up to a full turn. From 90 to 0 degrees the difference
  // is -90, which becomes 270; equal directions give 0, which becomes the whole ellipse.
  while (sweep <= 0)
    sweep += 2 * M_PI;
  // One segment for about 5 degrees: a 40 degree arc takes 8. At least two keep a short arc from
  // collapsing into its chord.
  const int steps = std::max(2, int(std::ceil(sweep / (2 * M_PI) * 72)));
  std::vector<TPoint> points;
  if (kind == Pie)
    points.push_back(Map(cx, cy));
  for (int i = 0; i <= steps; ++i) {
    const double a = start + sweep * i / steps;
    points.push_back(Map(cx + rx * std::cos(a), cy - ry * std::sin(a)));
  }
  // In a path even a pie or chord is only collected, as a closed figure; outside one these two are
  // filled polygons, while an open arc is stroked without the brush.
  if (kind == OpenArc || MakingPath()) {
    StrokePoints(std::move(points), kind != OpenArc);
  } else {
    Shape();
    canvas_.Polygon(points);
  }
}

// The pen position is kept in logical units and moves whether the line is painted or collected.
void TMetafilePlayer::LineTo(double x, double y) {
  const TPoint from = Map(state_.penX, state_.penY), to = Map(x, y);
  state_.penX = x, state_.penY = y;
  if (MakingPath()) {
    // The start is passed as well, in case this line opens a figure; when it repeats the figure's
    // last point, PathPoint drops it.
    PathPoint(from, false);
    PathPoint(to, false);
    return;
  }
  UsePen();
  canvas_.MoveTo(from.X, from.Y);
  canvas_.LineTo(to.X, to.Y);
  drawn_ = true;
}

// Draws on from the pen position. Curves use the points in threes, two controls and an end, and an
// incomplete group at the end is ignored: of 7 points the last is left out. The pen position then
// moves to the last end point used, or stays when there is none.
void TMetafilePlayer::PolylineTo(const std::vector<QPointF> &points, bool curves) {
  std::vector<TPoint> line{Map(state_.penX, state_.penY)};
  QPointF from(state_.penX, state_.penY);
  const size_t step = curves ? 3 : 1;
  for (size_t i = 0; i + step <= points.size(); i += step) {
    if (curves)
      FlattenBezier(from, points[i], points[i + 1], points[i + 2], line);
    else
      line.push_back(Map(points[i].x(), points[i].y()));
    from = points[i + step - 1];
  }
  state_.penX = from.x(), state_.penY = from.y();
  if (MakingPath()) {
    // The points go in singly so that they continue the current figure; StrokePoints would add a
    // separate one.
    for (const TPoint &point : line)
      PathPoint(point, false);
    return;
  }
  StrokePoints(std::move(line), false);
}

// Here the first point is the start and the pen position is neither used nor moved. Groups of
// three follow, each starting where the one before ended, so points[i - 1] is the previous end.
void TMetafilePlayer::PolyBezier(const std::vector<QPointF> &points) {
  if (points.empty())
    return;
  std::vector<TPoint> line{Map(points[0].x(), points[0].y())};
  for (size_t i = 1; i + 3 <= points.size(); i += 3)
    FlattenBezier(points[i - 1], points[i], points[i + 1], points[i + 2], line);
  StrokePoints(std::move(line), false);
}

void TMetafilePlayer::FlattenBezier(QPointF from, QPointF c1, QPointF c2, QPointF to, std::vector<TPoint> &out) const {
  // Enough steps that no chord is much longer than a few pixels on the target.
  const auto length = [this](QPointF a, QPointF b) {
    const TPoint p = Map(a.x(), a.y()), q = Map(b.x(), b.y());
    return std::hypot(double(q.X - p.X), double(q.Y - p.Y));
  };
  // The control polygon is at least as long as the curve, so its pixel length is a sure upper
  // estimate: 100 pixels give 25 steps. The limits of 1 and 100 cover a curve shrunk to a point
  // and a huge one.
  const double hull = length(from, c1) + length(c1, c2) + length(c2, to);
  const int steps = std::clamp(int(std::ceil(hull / 4)), 1, 100);
  // Counting starts at 1 because the caller has already put the start point into out.
  for (int i = 1; i <= steps; ++i) {
    const double t = double(i) / steps, u = 1 - t;
    const QPointF p = u * u * u * from + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * to;
    out.push_back(Map(p.x(), p.y()));
  }
}

// Takes points already mapped to canvas pixels. During a path they are stored as a figure of their
// own with the closed flag; otherwise they are drawn, and a closed outline repeats its first
// point. Fewer than two points make no line.
void TMetafilePlayer::StrokePoints(std::vector<TPoint> points, bool closed) {
  if (points.size() < 2)
    return;
  if (MakingPath()) {
    path_->push_back({std::move(points), closed});
    return;
  }
  if (closed)
    points.push_back(points.front());
  UsePen();
  canvas_.Polyline(points);
  drawn_ = true;
}

// Fills all rings as one shape, so they can cut holes into each other. No ring may be empty, since
// the first point of each is read.
void TMetafilePlayer::FillRings(const std::vector<std::vector<TPoint>> &rings, bool outline) {
  if (rings.empty())
    return;
  Shape();
  if (rings.size() == 1 && outline) {
    canvas_.Polygon(rings.front());
    return;
  }
  // One polygon through every ring, each joined to the first point and back:
  // the joins are crossed twice, so the alternate fill leaves inner rings as
  // holes; the outlines are drawn apart, without the joins.
  std::vector<TPoint> joined;
  for (const std::vector<TPoint> &ring : rings) {
    // Rings A B C and D E F become A B C A A D E F D A: each is closed, then led back to A.
    joined.insert(joined.end(), ring.begin(), ring.end());
    joined.push_back(ring.front());
    joined.push_back(rings.front().front());
  }
  TPenData pen = canvas_.Pen()->Data();
  // The joins must leave no line, so the canvas's pen is cleared for the fill; StrokePoints sets
  // the real pen again for the outlines.
  pen.style = psClear;
  canvas_.Pen()->SetData(pen);
  canvas_.Polygon(joined);
  if (outline)
    for (const std::vector<TPoint> &ring : rings)
      StrokePoints(ring, true);
}

// Adds to the last figure, or begins one when asked to, when there is none yet, or when the last
// is closed. path_ must hold a path. Repeats are dropped, so lines A to B and B to C store A, B,
// C.
void TMetafilePlayer::PathPoint(TPoint point, bool newFigure) {
  if (newFigure || path_->empty() || path_->back().closed)
    path_->push_back({});
  std::vector<TPoint> &points = path_->back().points;
  if (points.empty() || points.back() != point)
    points.push_back(point);
}

// Works only on a path that has been finished, and uses it up: path_ is emptied before the
// drawing, so a second call does nothing. The stroke comes after the fill to lie on top of it.
void TMetafilePlayer::DrawPath(bool stroke, bool fill) {
  if (!path_ || pathOpen_)
    return;
  std::vector<std::vector<TPoint>> rings;
  for (const TPathFigure &figure : *path_)
    if (figure.points.size() >= 2)
      rings.push_back(figure.points);
  std::vector<TPathFigure> figures = std::move(*path_);
  path_.reset();
  if (fill)
    FillRings(rings, false);
  if (stroke)
    for (TPathFigure &figure : figures)
      StrokePoints(std::move(figure.points), figure.closed);
}

// The rectangles are canvas pixels and live in the state, so SaveState and RestoreState carry them
// along.
void TMetafilePlayer::IntersectClip(const TRect &rect) {
  state_.clips.push_back(rect);
  ApplyClip();
}

// Intersecting can only narrow a clip, so a changed list is applied by going back to the saved
// clip and intersecting all rectangles anew. clipSaved_ ensures that at most one save of the
// player's is outstanding.
void TMetafilePlayer::ApplyClip() {
  if (clipSaved_)
    canvas_.RestoreClip();
  clipSaved_ = !state_.clips.empty();
  if (!clipSaved_)
    return;
  canvas_.SaveClip();
  for (const TRect &rect : state_.clips)
    canvas_.IntersectClipRect(rect);
}

TMetafilePlayer::~TMetafilePlayer() {
  if (clipSaved_)
    canvas_.RestoreClip();
}

// info holds the header and colour table, bits the pixels. The least size of 12 also covers the
// read of bytes 8 to 11 further down.
void TMetafilePlayer::DrawDib(const QByteArray &info, const QByteArray &bits, const TDibPlacement &place) {
  if (info.size() < 12)
    return;
  // A file header in front makes the bitmap a BMP file for the codec.
  AnsiString file = "BM";
  const auto put32 = [&file](quint32 value) {
    for (int i = 0; i < 4; ++i)
      file += char((value >> (8 * i)) & 255);
  };
  // The 14-byte file header, low byte first: total size, a zero field, and the offset of the
  // pixels, which is 54 for a plain 40-byte info.
  put32(quint32(14 + info.size() + bits.size()));
  put32(0);
  put32(quint32(14 + info.size()));
  file.append(info.constData(), size_t(info.size())).append(bits.constData(), size_t(bits.size()));
  QImage image;
  try {
    TMemoryStream stream(std::move(file));
    image = ReadBmp(stream).image;
  } catch (const Exception &) {
    return; // a bitmap that cannot be read is left out
  }
  if (image.isNull())
    return;
  // Rows of a bottom-up bitmap count the source from the bottom.
  const bool bottomUp = qint32(LittleEndian32(reinterpret_cast<const uchar *>(info.constData()) + 8)) > 0;
  // In an image 100 rows high, sourceY 10 with 30 rows starts at row 100 - 10 - 30 = 60 from the
  // top.
  QRect source(place.sourceX, bottomUp ? image.height() - place.sourceY - place.sourceHeight : place.sourceY,
               place.sourceWidth, place.sourceHeight);
  source = source.intersected(image.rect());
  if (source.isEmpty())
    return;
  if (source != image.rect())
    image = image.copy(source);
  canvas_.DrawImage(MapRect(place.x, place.y, place.x + place.width, place.y + place.height), image);
  drawn_ = true;
}

// Finds where the pixels begin in a bitmap stored in one piece: header, colour table and any bit
// masks. The result does not exceed dib.size(), so it can be used to split the array.
qsizetype TMetafilePlayer::DibInfoSize(const QByteArray &dib) {
  if (dib.size() < 12)
    return dib.size();
  const auto *bytes = reinterpret_cast<const uchar *>(dib.constData());
  const quint32 header = LittleEndian32(bytes);
  if (header == 12) { // core header: three-byte colours
    const int bits = LittleEndian16(bytes + 10);
    // Four bits per pixel give 3 << 4 = 48 bytes of colours, 60 in all; above 8 bits there is no
    // table.
    return std::min<qsizetype>(dib.size(), 12 + (bits <= 8 ? 3 << bits : 0));
  }
  if (header < 40 || dib.size() < 40)
    return dib.size();
  const int bits = LittleEndian16(bytes + 14);
  const quint32 compression = LittleEndian32(bytes + 16), used = LittleEndian32(bytes + 32);
  // A count of 0 means the full table for the depth: at 8 bits 256 colours, so 40 + 1024 = 1064
  // bytes. The arithmetic is 64-bit and the count capped, so a huge field cannot wrap the size.
  quint64 colours = used != 0 ? used : bits <= 8 ? (1u << bits) : 0;
  quint64 size = quint64(header) + std::min<quint64>(colours, 256) * 4;
  if (compression == 3 && header == 40) // bit fields follow the header
    size += 12;
  return qsizetype(std::min<quint64>(size, quint64(dib.size())));
}

// Saves the whole drawing state, clips and pen position included. Beyond the depth limit nothing
// is pushed, which bounds the memory a file can claim.
void TMetafilePlayer::SaveState() {
  if (saved_.size() < size_t(MetafileStateDepth))
    saved_.push_back(state_);
}

// Goes back count levels, at least one, and stops quietly when the stack is empty. The clip on the
// canvas is rebuilt only if the list really changed, which is why the old one is copied first.
void TMetafilePlayer::RestoreState(qint64 count) {
  const std::vector<TRect> clips = state_.clips;
  for (qint64 i = 0; i < std::max<qint64>(1, count) && !saved_.empty(); ++i) {
    state_ = saved_.back();
    saved_.pop_back();
  }
  if (state_.clips != clips)
    ApplyClip();
}

} // namespace qlx::graphics::playback

bool PlayMetafile(TCanvas &canvas, std::string_view data, const TRect &target) {
  if (target.IsEmpty() || data.size() < 18)
    return false;
  const auto *bytes = reinterpret_cast<const uchar *>(data.data());
  const TFontData font = canvas.Font()->Data();
  const TPenData pen = canvas.Pen()->Data();
  const TBrushData brush = canvas.Brush()->Data();
  const TBackgroundMode mode = canvas.BackgroundMode();
  const TColor background = canvas.BackgroundColor();
  const TPoint position = canvas.PenPos();
  bool drawn = false;
  {
    // The order of these locals matters: the player is destroyed first and gives back its own
    // clip, then TClipSaver, so the saves are undone in reverse. The tools are put back after
    // that.
    TClipSaver clip(canvas);
    canvas.IntersectClipRect(target);
    using namespace qlx::graphics::playback;
    TMetafilePlayer player(canvas, target);
    drawn = IsEnhancedMetafile(bytes, data.size()) ? player.PlayEmf(bytes, data.size()) : player.PlayWmf(bytes, data.size());
  }
  canvas.Font()->SetData(font);
  canvas.Pen()->SetData(pen);
  canvas.Brush()->SetData(brush);
  canvas.SetBackgroundMode(mode);
  canvas.SetBackgroundColor(background);
  canvas.SetPenPos(position);
  return drawn;
}
