// The records of an enhanced metafile (EMF).
#include "platform/graphics/metafile_playback.h"

#include <algorithm>
#include <cmath>

namespace qlx::graphics::playback {

bool TMetafilePlayer::PlayEmf(const uchar *data, size_t size) {
  enhanced_ = true;
  if (!IsEnhancedMetafile(data, size))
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
    if (MakingPath())
      PathPoint(Map(state_.penX, state_.penY), true);
    break;
  case 30: // INTERSECTCLIPRECT
    if (r.Has(0, 16))
      IntersectClip(MapRect(r.S32(0), r.S32(4), r.S32(8), r.S32(12)));
    break;
  case 75: // EXTSELECTCLIPRGN
    EmfClipRegion(r);
    break;
  case 74: // PAINTRGN: bounds, region size, region
    EmfRegionFill(r, 20, r.U32(16), state_.brush);
    break;
  case 71: { // FILLRGN: bounds, region size, brush, region
    TMetaBrush brush = state_.brush;
    const quint32 index = r.U32(20);
    if (index & 0x80000000u) {
      const TMetaState kept = state_;
      SelectStock(int(index & 0x7FFFFFFF));
      brush = state_.brush;
      state_ = kept;
    } else if (auto found = emfObjects_.find(index); found != emfObjects_.end()) {
      if (const auto *own = std::get_if<TMetaBrush>(&found->second))
        brush = *own;
    }
    EmfRegionFill(r, 24, r.U32(16), brush);
    break;
  }
  case 59: // BEGINPATH
    path_.emplace();
    pathOpen_ = true;
    break;
  case 60: // ENDPATH
    pathOpen_ = false;
    break;
  case 61: // CLOSEFIGURE
    if (MakingPath() && !path_->empty())
      path_->back().closed = true;
    break;
  case 68: // ABORTPATH
    path_.reset();
    pathOpen_ = false;
    break;
  case 62: // FILLPATH
  case 63: // STROKEANDFILLPATH
  case 64: // STROKEPATH
    DrawPath(type != 62, type != 64);
    break;
  case 67: { // SELECTCLIPPATH: the path's bounds narrow the clip or replace it
    const quint32 mode = r.U32(0);
    if (!path_ || pathOpen_ || (mode != 1 && mode != 5))
      break;
    bool any = false;
    TRect bounds;
    for (const TPathFigure &figure : *path_)
      for (const TPoint &point : figure.points) {
        bounds = any ? Rect(std::min(bounds.Left, point.X), std::min(bounds.Top, point.Y),
                            std::max(bounds.Right, point.X + 1), std::max(bounds.Bottom, point.Y + 1))
                     : Rect(point.X, point.Y, point.X + 1, point.Y + 1);
        any = true;
      }
    path_.reset();
    if (mode == 5)
      state_.clips.clear();
    if (any)
      IntersectClip(bounds);
    else
      ApplyClip();
    break;
  }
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
  case 2:  // POLYBEZIER
  case 85: // POLYBEZIER16
    PolyBezier(EmfPoints(r, type == 85));
    break;
  case 5:  // POLYBEZIERTO
  case 88: // POLYBEZIERTO16
  case 6:  // POLYLINETO
  case 89: // POLYLINETO16
    PolylineTo(EmfPoints(r, type >= 88), type == 5 || type == 88);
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
  case 81: // STRETCHDIBITS
    EmfBitmap(r, 40, 48, {double(r.S32(16)), double(r.S32(20)), double(r.S32(64)), double(r.S32(68)), r.S32(24),
                          r.S32(28), r.S32(32), r.S32(36)});
    break;
  case 77: // STRETCHBLT
    EmfBitmap(r, 76, 84, {double(r.S32(16)), double(r.S32(20)), double(r.S32(24)), double(r.S32(28)), r.S32(36),
                          r.S32(40), r.S32(92), r.S32(96)});
    break;
  case 76: // BITBLT
    EmfBitmap(r, 76, 84, {double(r.S32(16)), double(r.S32(20)), double(r.S32(24)), double(r.S32(28)), r.S32(36),
                          r.S32(40), r.S32(24), r.S32(28)});
    break;
  case 45: // ARC (box, start ray, end ray)
  case 46: // CHORD
  case 47: // PIE
    if (r.Has(0, 32))
      DrawArc(type == 45 ? OpenArc : type == 46 ? Chord : Pie, r.S32(0), r.S32(4), r.S32(8), r.S32(12), r.S32(16),
              r.S32(20), r.S32(24), r.S32(28));
    break;
  case 84: // EXTTEXTOUTW (text adds nothing to a path here)
    if (!MakingPath())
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

std::vector<QPointF> TMetafilePlayer::EmfPoints(const TRecordBytes &r, bool shortPoints) {
  // After the bounds (16 bytes): the number of points, then the points.
  const quint32 count = r.U32(16);
  const size_t pointSize = shortPoints ? 4 : 8;
  std::vector<QPointF> points;
  if (!r.Has(20, size_t(count) * pointSize))
    return points;
  for (quint32 i = 0; i < count; ++i) {
    const size_t p = 20 + size_t(i) * pointSize;
    points.emplace_back(shortPoints ? r.S16(p) : r.S32(p), shortPoints ? r.S16(p + 2) : r.S32(p + 4));
  }
  return points;
}

std::vector<TRect> TMetafilePlayer::EmfRegionRects(const TRecordBytes &r, size_t at, quint32 size, bool device) const {
  // The region: a 32-byte header (its size, its kind, the number of
  // rectangles, their bytes, the bounds), then the rectangles.
  std::vector<TRect> rects;
  const quint32 header = r.U32(at), count = r.U32(at + 8);
  if (header != 32 || size < 32 || count > (size - 32) / 16 || !r.Has(at, size))
    return rects;
  for (quint32 i = 0; i < count; ++i) {
    const size_t p = at + 32 + size_t(i) * 16;
    if (device) {
      const TPoint a = MapDevice(r.S32(p), r.S32(p + 4)), b = MapDevice(r.S32(p + 8), r.S32(p + 12));
      rects.push_back(Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)));
    } else {
      rects.push_back(MapRect(r.S32(p), r.S32(p + 4), r.S32(p + 8), r.S32(p + 12)));
    }
  }
  return rects;
}

void TMetafilePlayer::EmfRegionFill(const TRecordBytes &r, size_t dataAt, quint32 dataSize, const TMetaBrush &brush) {
  const std::vector<TRect> rects = EmfRegionRects(r, dataAt, dataSize, false);
  if (rects.empty())
    return;
  const TMetaBrush kept = state_.brush;
  state_.brush = brush;
  UseBrush();
  state_.brush = kept;
  for (const TRect &rect : rects)
    canvas_.FillRect(rect);
  drawn_ = true;
}

void TMetafilePlayer::EmfClipRegion(const TRecordBytes &r) {
  // The region's size and how it combines with the clip (RGN_AND 1, RGN_COPY
  // 5); without a region, RGN_COPY gives the whole picture back. A region
  // clips by its bounds.
  const quint32 size = r.U32(0), mode = r.U32(4);
  if (mode != 1 && mode != 5)
    return;
  const std::vector<TRect> rects = EmfRegionRects(r, 8, size, true);
  if (mode == 5)
    state_.clips.clear();
  if (rects.empty()) {
    if (size != 0 && mode == 1)
      return;
    ApplyClip();
    return;
  }
  TRect bounds = rects.front();
  for (const TRect &rect : rects)
    bounds = Rect(std::min(bounds.Left, rect.Left), std::min(bounds.Top, rect.Top), std::max(bounds.Right, rect.Right),
                  std::max(bounds.Bottom, rect.Bottom));
  IntersectClip(bounds);
}

void TMetafilePlayer::EmfBitmap(const TRecordBytes &r, size_t infoField, size_t bitsField, const TDibPlacement &place) {
  // Offsets and sizes of the bitmap's header and pixels, counted from the
  // record's start, 8 bytes before these parameters; a plain fill has none.
  const quint64 infoAt = r.U32(infoField), infoSize = r.U32(infoField + 4);
  const quint64 bitsAt = r.U32(bitsField), bitsSize = r.U32(bitsField + 4);
  if (infoAt < 8 || bitsAt < 8 || infoSize == 0 || !r.Has(size_t(infoAt - 8), size_t(infoSize)) ||
      !r.Has(size_t(bitsAt - 8), size_t(bitsSize)))
    return;
  DrawDib(QByteArray(reinterpret_cast<const char *>(r.At(size_t(infoAt - 8))), qsizetype(infoSize)),
          QByteArray(reinterpret_cast<const char *>(r.At(size_t(bitsAt - 8))), qsizetype(bitsSize)), place);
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

} // namespace qlx::graphics::playback
