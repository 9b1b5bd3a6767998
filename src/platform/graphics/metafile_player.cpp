// Playing WMF and EMF records onto a canvas.
#include "platform/graphics/metafile_player.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic_data.h"
#include "platform/rtl/code_pages.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>
#include <vector>

namespace {

using qlx::graphics::LittleEndian16;
using qlx::graphics::LittleEndian32;

constexpr quint32 PlaceableMetafileKey = 0x9AC6CDD7;
constexpr quint32 EmfHeaderSignature = 0x464D4520; // " EMF"
constexpr int MetafileStateDepth = 64;             // saved states kept at most
constexpr int MetafileObjectSlots = 4096;          // WMF object table entries at most
constexpr long MetafileLargestTool = 2000;          // pixels a pen is wide or a font high at most

// The bytes of one record's parameters, read only where they are.
class TRecordBytes {
public:
  TRecordBytes(const uchar *data, size_t size) : data_(data), size_(size) {}
  size_t Size() const { return size_; }
  bool Has(size_t offset, size_t bytes) const { return offset <= size_ && bytes <= size_ - offset; }
  int S16(size_t offset) const { return Has(offset, 2) ? qint16(LittleEndian16(data_ + offset)) : 0; }
  int U16(size_t offset) const { return Has(offset, 2) ? LittleEndian16(data_ + offset) : 0; }
  qint32 S32(size_t offset) const { return Has(offset, 4) ? qint32(LittleEndian32(data_ + offset)) : 0; }
  quint32 U32(size_t offset) const { return Has(offset, 4) ? LittleEndian32(data_ + offset) : 0; }
  uchar U8(size_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }
  const uchar *At(size_t offset) const { return data_ + offset; }

private:
  const uchar *data_;
  size_t size_;
};

struct TMetaPen {
  int style = 0; // PS_SOLID ... PS_NULL (5), PS_INSIDEFRAME (6)
  int width = 0; // logical units; 0: one pixel
  TColor color = clBlack;
};

struct TMetaBrush {
  int style = 0; // BS_SOLID, BS_NULL (1), BS_HATCHED (2)
  TColor color = clWhite;
  int hatch = 0;
};

struct TMetaFont {
  int height = 0; // logical units; negative: the character height
  int weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  int charset = 1;
  int escapement = 0;
  QString face;
};

// A palette or region: it takes a slot, but nothing is drawn with it.
struct TMetaOther {};

using TMetaObject = std::variant<std::monostate, TMetaPen, TMetaBrush, TMetaFont, TMetaOther>;

struct TMetaState {
  TMetaPen pen;
  TMetaBrush brush;
  TMetaFont font;
  TColor textColor = clBlack;
  TColor backColor = clWhite;
  bool opaque = true;
  int textAlign = 0;
  int mapMode = 1; // MM_TEXT
  double windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
  double viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
  bool windowSet = false;
  double penX = 0, penY = 0;
};

TColor ColorRef(quint32 value) { return TColor(value & 0xFFFFFF); }

// The brush style of a metafile hatch (HS_HORIZONTAL ... HS_DIAGCROSS).
TBrushStyle HatchStyle(int hatch) {
  static const TBrushStyle styles[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
  return hatch >= 0 && hatch < 6 ? styles[hatch] : bsSolid;
}

// The drawing of one metafile: its state and object table, and the mapping
// of its coordinates onto the target.
class TMetafilePlayer {
public:
  TMetafilePlayer(TCanvas &canvas, const TRect &target) : canvas_(canvas), target_(target) {}

  // Both return whether anything was drawn.
  bool PlayWmf(const uchar *data, size_t size);
  bool PlayEmf(const uchar *data, size_t size);

private:
  void WmfRecord(int function, const TRecordBytes &r);
  void EmfRecord(quint32 type, const TRecordBytes &r);
  void WmfPolygons(const TRecordBytes &r, bool polyPolygon, bool closed);
  void EmfPolygons(const TRecordBytes &r, bool shortPoints, bool polyPolygon, bool closed);
  void WmfText(const TRecordBytes &r, bool extended);
  void EmfText(const TRecordBytes &r);

  // Logical coordinates to the target's pixels.
  double DeviceX(double x) const;
  double DeviceY(double y) const;
  TPoint Map(double x, double y) const;
  TRect MapRect(double left, double top, double right, double bottom) const;
  double ScaleX() const;
  double ScaleY() const;

  void AddObject(TMetaObject object, int index);
  void Select(const TMetaObject &object);
  void SelectStock(int stock);
  // The state's tools onto the canvas before a drawing.
  void UsePen();
  void UseBrush();
  void UseFont();
  void Shape();
  void Text(double x, double y, const QString &text, const std::vector<int> &logicalDx);
  // The drawing records both kinds share, in logical coordinates.
  enum TBoxKind { Box, Oval, RoundedBox };
  void DrawBox(TBoxKind kind, double left, double top, double right, double bottom, double cornerWidth = 0,
               double cornerHeight = 0);
  void LineTo(double x, double y);
  // Polygons or polylines of counts[i] points each from the points read by point(i).
  template <typename TPointAt> void DrawPolygons(const std::vector<quint32> &counts, TPointAt point, bool closed);
  void SaveState();
  void RestoreState(qint64 count);

  TCanvas &canvas_;
  TRect target_;
  TMetaState state_;
  std::vector<TMetaState> saved_;
  std::vector<TMetaObject> wmfObjects_;
  std::map<quint32, TMetaObject> emfObjects_;
  // The picture's frame in device units: what is mapped onto the target.
  double frameX_ = 0, frameY_ = 0, frameWidth_ = 1, frameHeight_ = 1;
  bool enhanced_ = false;
  bool drawn_ = false;
};

double TMetafilePlayer::DeviceX(double x) const {
  const TMetaState &s = state_;
  if (!enhanced_) // a WMF's window is its frame
    return x;
  if ((s.mapMode == 7 || s.mapMode == 8) && s.windowWidth != 0 && s.viewportWidth != 0)
    return (x - s.windowX) * s.viewportWidth / s.windowWidth + s.viewportX;
  return x - s.windowX + s.viewportX;
}

double TMetafilePlayer::DeviceY(double y) const {
  const TMetaState &s = state_;
  if (!enhanced_)
    return y;
  if ((s.mapMode == 7 || s.mapMode == 8) && s.windowHeight != 0 && s.viewportHeight != 0)
    return (y - s.windowY) * s.viewportHeight / s.windowHeight + s.viewportY;
  return y - s.windowY + s.viewportY;
}

TPoint TMetafilePlayer::Map(double x, double y) const {
  double frameX = frameX_, frameY = frameY_, frameWidth = frameWidth_, frameHeight = frameHeight_;
  if (!enhanced_ && state_.windowSet && state_.windowWidth != 0 && state_.windowHeight != 0) {
    frameX = state_.windowX, frameY = state_.windowY;
    frameWidth = state_.windowWidth, frameHeight = state_.windowHeight;
  }
  const double px = target_.Left + (DeviceX(x) - frameX) * target_.Width() / frameWidth;
  const double py = target_.Top + (DeviceY(y) - frameY) * target_.Height() / frameHeight;
  const auto clamp = [](double v) { return int(std::lround(std::clamp(v, -1e6, 1e6))); };
  return Point(clamp(px), clamp(py));
}

TRect TMetafilePlayer::MapRect(double left, double top, double right, double bottom) const {
  const TPoint a = Map(left, top), b = Map(right, bottom);
  return Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
}

double TMetafilePlayer::ScaleX() const {
  const TPoint a = Map(0, 0), b = Map(1000, 0);
  return std::abs(b.X - a.X) / 1000.0;
}

double TMetafilePlayer::ScaleY() const {
  const TPoint a = Map(0, 0), b = Map(0, 1000);
  return std::abs(b.Y - a.Y) / 1000.0;
}

void TMetafilePlayer::AddObject(TMetaObject object, int index) {
  if (!enhanced_) {
    // A WMF object takes the lowest free slot.
    auto free = std::find_if(wmfObjects_.begin(), wmfObjects_.end(),
                             [](const TMetaObject &o) { return std::holds_alternative<std::monostate>(o); });
    if (free != wmfObjects_.end())
      *free = std::move(object);
    else if (wmfObjects_.size() < size_t(MetafileObjectSlots))
      wmfObjects_.push_back(std::move(object));
    return;
  }
  if (emfObjects_.size() < size_t(MetafileObjectSlots) || emfObjects_.count(quint32(index)))
    emfObjects_[quint32(index)] = std::move(object);
}

void TMetafilePlayer::Select(const TMetaObject &object) {
  if (const auto *pen = std::get_if<TMetaPen>(&object))
    state_.pen = *pen;
  else if (const auto *brush = std::get_if<TMetaBrush>(&object))
    state_.brush = *brush;
  else if (const auto *font = std::get_if<TMetaFont>(&object))
    state_.font = *font;
}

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
  const int style = state_.pen.style & 0xF;
  static const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame};
  pen.style = style <= 6 ? styles[style] : psSolid;
  pen.color = state_.pen.color;
  pen.width = int(std::clamp<long>(std::lround(state_.pen.width * ScaleX()), 1, MetafileLargestTool));
  canvas_.Pen()->SetData(pen);
}

void TMetafilePlayer::UseBrush() {
  TBrushData brush;
  brush.color = state_.brush.color;
  brush.style = state_.brush.style == 1 ? bsClear : state_.brush.style == 2 ? HatchStyle(state_.brush.hatch) : bsSolid;
  canvas_.Brush()->SetData(brush);
  canvas_.SetBackgroundMode(state_.opaque ? bmOpaque : bmTransparent);
  canvas_.SetBackgroundColor(state_.backColor);
}

void TMetafilePlayer::UseFont() {
  TFontData font = canvas_.Font()->Data();
  font.name = state_.font.face.isEmpty() ? QStringLiteral("Arial") : state_.font.face;
  const int height = int(std::min<long>(std::lround(std::abs(double(state_.font.height)) * ScaleY()), MetafileLargestTool));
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

void TMetafilePlayer::Shape() {
  UsePen();
  UseBrush();
  drawn_ = true;
}

void TMetafilePlayer::Text(double x, double y, const QString &text, const std::vector<int> &logicalDx) {
  if (text.isEmpty())
    return;
  UseFont();
  canvas_.Brush()->SetStyle(bsClear);
  canvas_.SetBackgroundMode(state_.opaque ? bmOpaque : bmTransparent);
  canvas_.SetBackgroundColor(state_.backColor);
  const bool updatesPosition = state_.textAlign & 1;
  if (updatesPosition)
    x = state_.penX, y = state_.penY;
  TPoint at = Map(x, y);
  std::vector<int> dx;
  if (logicalDx.size() >= size_t(text.size())) {
    const double scale = ScaleX();
    double exact = 0;
    int placed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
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
  if (updatesPosition && horizontal == 0)
    state_.penX += width / std::max(1e-9, ScaleX());
  drawn_ = true;
}

// --- WMF ----------------------------------------------------------------------------------------------------

bool TMetafilePlayer::PlayWmf(const uchar *data, size_t size) {
  size_t at = 0;
  if (size >= 22 && LittleEndian32(data) == PlaceableMetafileKey) {
    const int left = qint16(LittleEndian16(data + 6)), top = qint16(LittleEndian16(data + 8));
    const int right = qint16(LittleEndian16(data + 10)), bottom = qint16(LittleEndian16(data + 12));
    frameX_ = left, frameY_ = top;
    frameWidth_ = right - left, frameHeight_ = bottom - top;
    at = 22;
  } else {
    frameWidth_ = target_.Width(), frameHeight_ = target_.Height();
  }
  if (frameWidth_ == 0 || frameHeight_ == 0 || size - at < 18)
    return false;
  const int type = LittleEndian16(data + at), headerWords = LittleEndian16(data + at + 2);
  if ((type != 1 && type != 2) || headerWords != 9)
    return false;
  at += 18;
  while (size - at >= 6) {
    const size_t recordSize = size_t(LittleEndian32(data + at)) * 2;
    const int function = LittleEndian16(data + at + 4);
    if (recordSize < 6 || recordSize > size - at || function == 0)
      break;
    WmfRecord(function, TRecordBytes(data + at + 6, recordSize - 6));
    at += recordSize;
  }
  return drawn_;
}

void TMetafilePlayer::WmfRecord(int function, const TRecordBytes &r) {
  switch (function) {
  case 0x020B: // SETWINDOWORG
    state_.windowY = r.S16(0), state_.windowX = r.S16(2), state_.windowSet = true;
    break;
  case 0x020C: // SETWINDOWEXT
    state_.windowHeight = r.S16(0), state_.windowWidth = r.S16(2), state_.windowSet = true;
    break;
  case 0x0201: // SETBKCOLOR
    state_.backColor = ColorRef(r.U32(0));
    break;
  case 0x0209: // SETTEXTCOLOR
    state_.textColor = ColorRef(r.U32(0));
    break;
  case 0x0102: // SETBKMODE
    state_.opaque = r.U16(0) == 2;
    break;
  case 0x012E: // SETTEXTALIGN
    state_.textAlign = r.U16(0);
    break;
  case 0x001E: // SAVEDC
    SaveState();
    break;
  case 0x0127: // RESTOREDC
    RestoreState(1);
    break;
  case 0x02FA: // CREATEPENINDIRECT
    AddObject(TMetaPen{r.U16(0), r.S16(2), ColorRef(r.U32(6))}, -1);
    break;
  case 0x02FC: // CREATEBRUSHINDIRECT
    AddObject(TMetaBrush{r.U16(0), ColorRef(r.U32(2)), r.U16(6)}, -1);
    break;
  case 0x02FB: { // CREATEFONTINDIRECT
    TMetaFont font{r.S16(0), r.S16(8), r.U8(10) != 0, r.U8(11) != 0, r.U8(12) != 0, r.U8(13), r.S16(4), {}};
    QByteArray face;
    for (size_t i = 18; i < r.Size() && i < 50 && r.U8(i) != 0; ++i)
      face += char(r.U8(i));
    font.face = font.charset == 2 ? QString::fromLatin1(face) : SystemToWide(face.toStdString());
    AddObject(font, -1);
    break;
  }
  case 0x00F7: // CREATEPALETTE
  case 0x06FF: // CREATEREGION
    AddObject(TMetaOther{}, -1);
    break;
  case 0x0142: // DIBCREATEPATTERNBRUSH: grey instead of its pattern
    AddObject(TMetaBrush{0, TColor(0x808080), 0}, -1);
    break;
  case 0x012D: { // SELECTOBJECT
    const size_t index = size_t(r.U16(0));
    if (index < wmfObjects_.size())
      Select(wmfObjects_[index]);
    break;
  }
  case 0x01F0: { // DELETEOBJECT
    const size_t index = size_t(r.U16(0));
    if (index < wmfObjects_.size())
      wmfObjects_[index] = std::monostate{};
    break;
  }
  case 0x0214: // MOVETO
    state_.penY = r.S16(0), state_.penX = r.S16(2);
    break;
  case 0x0213: // LINETO
    LineTo(r.S16(2), r.S16(0));
    break;
  case 0x041B: // RECTANGLE
  case 0x0418: // ELLIPSE
    DrawBox(function == 0x041B ? Box : Oval, r.S16(6), r.S16(4), r.S16(2), r.S16(0));
    break;
  case 0x061C: // ROUNDRECT
    DrawBox(RoundedBox, r.S16(10), r.S16(8), r.S16(6), r.S16(4), r.S16(2), r.S16(0));
    break;
  case 0x0324: // POLYGON
    WmfPolygons(r, false, true);
    break;
  case 0x0325: // POLYLINE
    WmfPolygons(r, false, false);
    break;
  case 0x0538: // POLYPOLYGON
    WmfPolygons(r, true, true);
    break;
  case 0x0521: // TEXTOUT
    WmfText(r, false);
    break;
  case 0x0A32: // EXTTEXTOUT
    WmfText(r, true);
    break;
  default:
    break;
  }
}

void TMetafilePlayer::WmfPolygons(const TRecordBytes &r, bool polyPolygon, bool closed) {
  // [number of polygons, counts,] or a count, then the points.
  std::vector<quint32> counts;
  size_t at = 2;
  if (polyPolygon) {
    const int polygons = r.U16(0);
    if (!r.Has(at, size_t(polygons) * 2))
      return;
    for (int i = 0; i < polygons; ++i, at += 2)
      counts.push_back(quint32(r.U16(at)));
  } else {
    counts.push_back(quint32(r.U16(0)));
  }
  quint64 total = 0;
  for (quint32 count : counts)
    total += count;
  if (!r.Has(at, size_t(total) * 4))
    return;
  DrawPolygons(counts, [&](quint64 i) { return Map(r.S16(at + 4 * i), r.S16(at + 4 * i + 2)); }, closed);
}

template <typename TPointAt>
void TMetafilePlayer::DrawPolygons(const std::vector<quint32> &counts, TPointAt point, bool closed) {
  closed ? Shape() : UsePen();
  quint64 next = 0;
  for (const quint32 count : counts) {
    std::vector<TPoint> points;
    for (quint32 i = 0; i < count; ++i)
      points.push_back(point(next++));
    if (points.size() < 2)
      continue;
    closed ? canvas_.Polygon(points) : canvas_.Polyline(points);
    drawn_ = true;
  }
}

void TMetafilePlayer::DrawBox(TBoxKind kind, double left, double top, double right, double bottom, double cornerWidth,
                              double cornerHeight) {
  Shape();
  const TRect box = MapRect(left, top, right, bottom);
  if (kind == Box)
    canvas_.Rectangle(box);
  else if (kind == Oval)
    canvas_.Ellipse(box);
  else
    canvas_.RoundRect(box.Left, box.Top, box.Right, box.Bottom, int(std::lround(cornerWidth * ScaleX())),
                      int(std::lround(cornerHeight * ScaleY())));
}

void TMetafilePlayer::LineTo(double x, double y) {
  UsePen();
  const TPoint from = Map(state_.penX, state_.penY), to = Map(x, y);
  canvas_.MoveTo(from.X, from.Y);
  canvas_.LineTo(to.X, to.Y);
  state_.penX = x, state_.penY = y;
  drawn_ = true;
}

void TMetafilePlayer::SaveState() {
  if (saved_.size() < size_t(MetafileStateDepth))
    saved_.push_back(state_);
}

void TMetafilePlayer::RestoreState(qint64 count) {
  for (qint64 i = 0; i < std::max<qint64>(1, count) && !saved_.empty(); ++i) {
    state_ = saved_.back();
    saved_.pop_back();
  }
}

void TMetafilePlayer::WmfText(const TRecordBytes &r, bool extended) {
  double x = 0, y = 0;
  size_t count = 0, textAt = 0;
  if (extended) {
    y = r.S16(0), x = r.S16(2);
    count = size_t(r.U16(4));
    const int options = r.U16(6);
    textAt = (options & 6) && r.Size() >= 16 + count ? 16 : 8; // ETO_OPAQUE, ETO_CLIPPED bring a rectangle
  } else {
    count = size_t(r.U16(0));
    textAt = 2;
    const size_t after = textAt + (count + 1) / 2 * 2;
    y = r.S16(after), x = r.S16(after + 2);
    if (!r.Has(after, 4))
      return;
  }
  if (!r.Has(textAt, count))
    return;
  const std::string bytes(reinterpret_cast<const char *>(r.At(textAt)), count);
  const QString text = state_.font.charset == 2 ? QString::fromLatin1(bytes.data(), qsizetype(bytes.size()))
                                                : SystemToWide(bytes);
  std::vector<int> dx;
  const size_t dxAt = textAt + (count + 1) / 2 * 2;
  if (extended && r.Has(dxAt, count * 2) && text.size() == qsizetype(count))
    for (size_t i = 0; i < count; ++i)
      dx.push_back(r.S16(dxAt + 2 * i));
  Text(x, y, text, dx);
}

// --- EMF ----------------------------------------------------------------------------------------------------

bool TMetafilePlayer::PlayEmf(const uchar *data, size_t size) {
  enhanced_ = true;
  if (size < 88 || LittleEndian32(data) != 1 || LittleEndian32(data + 40) != EmfHeaderSignature)
    return false;
  const TRecordBytes header(data, size);
  // The frame (0.01 mm) in the reference device's pixels.
  const double deviceWidth = header.S32(72), deviceHeight = header.S32(76);
  const double millimetresWide = header.S32(80), millimetresHigh = header.S32(84);
  const double perHundredthX = millimetresWide > 0 ? deviceWidth / (millimetresWide * 100) : 96 / 2540.0;
  const double perHundredthY = millimetresHigh > 0 ? deviceHeight / (millimetresHigh * 100) : 96 / 2540.0;
  frameX_ = header.S32(24) * perHundredthX, frameY_ = header.S32(28) * perHundredthY;
  frameWidth_ = (double(header.S32(32)) - header.S32(24)) * perHundredthX;
  frameHeight_ = (double(header.S32(36)) - header.S32(28)) * perHundredthY;
  if (!(std::abs(frameWidth_) > 1e-6 && std::abs(frameHeight_) > 1e-6)) {
    // No frame: the bounds, in device pixels.
    frameX_ = header.S32(8), frameY_ = header.S32(12);
    frameWidth_ = double(header.S32(16)) - header.S32(8) + 1;
    frameHeight_ = double(header.S32(20)) - header.S32(12) + 1;
  }
  size_t at = LittleEndian32(data + 4);
  while (at <= size && size - at >= 8) {
    const quint32 type = LittleEndian32(data + at), recordSize = LittleEndian32(data + at + 4);
    if (recordSize < 8 || recordSize > size - at || type == 14) // EMR_EOF
      break;
    EmfRecord(type, TRecordBytes(data + at + 8, recordSize - 8));
    at += recordSize;
  }
  return drawn_;
}

void TMetafilePlayer::EmfRecord(quint32 type, const TRecordBytes &r) {
  switch (type) {
  case 9: // SETWINDOWEXTEX
    state_.windowWidth = r.S32(0), state_.windowHeight = r.S32(4);
    break;
  case 10: // SETWINDOWORGEX
    state_.windowX = r.S32(0), state_.windowY = r.S32(4);
    break;
  case 11: // SETVIEWPORTEXTEX
    state_.viewportWidth = r.S32(0), state_.viewportHeight = r.S32(4);
    break;
  case 12: // SETVIEWPORTORGEX
    state_.viewportX = r.S32(0), state_.viewportY = r.S32(4);
    break;
  case 17: // SETMAPMODE
    state_.mapMode = int(r.U32(0));
    break;
  case 18: // SETBKMODE
    state_.opaque = r.U32(0) == 2;
    break;
  case 22: // SETTEXTALIGN
    state_.textAlign = int(r.U32(0));
    break;
  case 24: // SETTEXTCOLOR
    state_.textColor = ColorRef(r.U32(0));
    break;
  case 25: // SETBKCOLOR
    state_.backColor = ColorRef(r.U32(0));
    break;
  case 27: // MOVETOEX
    state_.penX = r.S32(0), state_.penY = r.S32(4);
    break;
  case 33: // SAVEDC
    SaveState();
    break;
  case 34: // RESTOREDC (a negative count goes back that many)
    RestoreState(-qint64(r.S32(0)));
    break;
  case 37: { // SELECTOBJECT
    const quint32 index = r.U32(0);
    if (index & 0x80000000u)
      SelectStock(int(index & 0x7FFFFFFF));
    else if (auto found = emfObjects_.find(index); found != emfObjects_.end())
      Select(found->second);
    break;
  }
  case 38: // CREATEPEN
    AddObject(TMetaPen{int(r.U32(4)), r.S32(8), ColorRef(r.U32(16))}, int(r.U32(0)));
    break;
  case 95: // EXTCREATEPEN
    AddObject(TMetaPen{int(r.U32(20) & 0xF), int(r.U32(24)), ColorRef(r.U32(32))}, int(r.U32(0)));
    break;
  case 39: // CREATEBRUSHINDIRECT
    AddObject(TMetaBrush{int(r.U32(4)), ColorRef(r.U32(8)), int(r.U32(12))}, int(r.U32(0)));
    break;
  case 82: { // EXTCREATEFONTINDIRECTW
    TMetaFont font{r.S32(4), r.S32(20), r.U8(24) != 0, r.U8(25) != 0, r.U8(26) != 0, r.U8(27), r.S32(12), {}};
    for (size_t i = 32; i + 1 < r.Size() && i < 96 && r.U16(i) != 0; i += 2)
      font.face += QChar(char16_t(r.U16(i)));
    AddObject(font, int(r.U32(0)));
    break;
  }
  case 40: // DELETEOBJECT
    emfObjects_.erase(r.U32(0));
    break;
  case 54: // LINETO
    LineTo(r.S32(0), r.S32(4));
    break;
  case 43: // RECTANGLE
  case 42: // ELLIPSE
    if (r.Has(0, 16))
      DrawBox(type == 43 ? Box : Oval, r.S32(0), r.S32(4), r.S32(8), r.S32(12));
    break;
  case 44: // ROUNDRECT
    if (r.Has(0, 24))
      DrawBox(RoundedBox, r.S32(0), r.S32(4), r.S32(8), r.S32(12), r.S32(16), r.S32(20));
    break;
  case 3:    // POLYGON
  case 4:    // POLYLINE
  case 7:    // POLYPOLYLINE
  case 8:    // POLYPOLYGON
  case 86:   // POLYGON16
  case 87:   // POLYLINE16
  case 90:   // POLYPOLYLINE16
  case 91: { // POLYPOLYGON16
    const bool shortPoints = type >= 86, several = type == 7 || type == 8 || type == 90 || type == 91;
    const bool closed = type == 3 || type == 8 || type == 86 || type == 91;
    EmfPolygons(r, shortPoints, several, closed);
    break;
  }
  case 84: // EXTTEXTOUTW
    EmfText(r);
    break;
  default:
    break;
  }
}

void TMetafilePlayer::EmfPolygons(const TRecordBytes &r, bool shortPoints, bool polyPolygon, bool closed) {
  // After the bounds (16 bytes): [number of polygons,] number of points, [counts,] points.
  std::vector<quint32> counts;
  size_t at = 16;
  quint32 total = 0;
  if (polyPolygon) {
    const quint32 polygons = r.U32(16);
    total = r.U32(20);
    at = 24;
    if (!r.Has(at, size_t(polygons) * 4))
      return;
    for (quint32 i = 0; i < polygons; ++i, at += 4)
      counts.push_back(r.U32(at));
  } else {
    total = r.U32(16);
    counts.push_back(total);
    at = 20;
  }
  const size_t pointSize = shortPoints ? 4 : 8;
  quint64 used = 0;
  for (quint32 count : counts)
    used += count;
  if (used > total || !r.Has(at, size_t(total) * pointSize))
    return;
  DrawPolygons(
      counts,
      [&](quint64 i) {
        const size_t p = at + size_t(i) * pointSize;
        return shortPoints ? Map(r.S16(p), r.S16(p + 2)) : Map(r.S32(p), r.S32(p + 4));
      },
      closed);
}

void TMetafilePlayer::EmfText(const TRecordBytes &r) {
  // Bounds (16), graphics mode, x and y scales (12), then the text: reference
  // point, count, offset of the string, options, rectangle, offset of the advances.
  const size_t text = 28;
  const double x = r.S32(text), y = r.S32(text + 4);
  const quint32 count = r.U32(text + 8);
  // Offsets count from the record's start, 8 bytes before these parameters.
  const quint64 stringAt = quint64(r.U32(text + 12)), dxAt = quint64(r.U32(text + 36));
  if (stringAt < 8 || !r.Has(size_t(stringAt - 8), size_t(count) * 2) || count > 65536)
    return;
  QString string;
  for (quint32 i = 0; i < count; ++i)
    string += QChar(char16_t(r.U16(size_t(stringAt - 8) + 2 * i)));
  std::vector<int> dx;
  if (dxAt >= 8 && r.Has(size_t(dxAt - 8), size_t(count) * 4))
    for (quint32 i = 0; i < count; ++i)
      dx.push_back(r.S32(size_t(dxAt - 8) + 4 * i));
  Text(x, y, string, dx);
}

} // namespace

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
    TClipSaver clip(canvas);
    canvas.IntersectClipRect(target);
    TMetafilePlayer player(canvas, target);
    const bool emf = data.size() >= 88 && LittleEndian32(bytes) == 1 && LittleEndian32(bytes + 40) == EmfHeaderSignature;
    drawn = emf ? player.PlayEmf(bytes, data.size()) : player.PlayWmf(bytes, data.size());
  }
  canvas.Font()->SetData(font);
  canvas.Pen()->SetData(pen);
  canvas.Brush()->SetData(brush);
  canvas.SetBackgroundMode(mode);
  canvas.SetBackgroundColor(background);
  canvas.SetPenPos(position);
  return drawn;
}
