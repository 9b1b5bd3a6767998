// The records of a Windows metafile (WMF), placeable or plain.
#include "platform/graphics/metafile_playback.h"

#include "platform/rtl/code_pages.h"

namespace qlx::graphics::playback {

namespace {

// 8-bit text in the code page of a font's character set; the symbol set's
// bytes stand for themselves.
QString WmfFontText(const std::string &bytes, int charset) {
  const int codePage = CharsetCodePage(charset, SystemCodePage());
  return codePage == 0 ? QString::fromLatin1(bytes.data(), qsizetype(bytes.size())) : AnsiToWideCP(bytes, codePage);
}

} // namespace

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
  case 0x0416: // INTERSECTCLIPRECT (bottom, right, top, left)
    if (r.Has(0, 8))
      IntersectClip(MapRect(r.S16(6), r.S16(4), r.S16(2), r.S16(0)));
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
    font.face = WmfFontText(face.toStdString(), font.charset);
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
  case 0x0817: // ARC (end ray, start ray, box; each y before x, backwards)
  case 0x0830: // CHORD
  case 0x081A: // PIE
    DrawArc(function == 0x0817 ? OpenArc : function == 0x0830 ? Chord : Pie, r.S16(14), r.S16(12), r.S16(10),
            r.S16(8), r.S16(6), r.S16(4), r.S16(2), r.S16(0));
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
  case 0x0F43: // STRETCHDIB
    WmfBitmap(r, 22, {double(r.S16(20)), double(r.S16(18)), double(r.S16(16)), double(r.S16(14)), r.S16(12),
                      r.S16(10), r.S16(8), r.S16(6)});
    break;
  case 0x0B41: // DIBSTRETCHBLT
    WmfBitmap(r, 20, {double(r.S16(18)), double(r.S16(16)), double(r.S16(14)), double(r.S16(12)), r.S16(10),
                      r.S16(8), r.S16(6), r.S16(4)});
    break;
  case 0x0940: // DIBBITBLT
    WmfBitmap(r, 16, {double(r.S16(14)), double(r.S16(12)), double(r.S16(10)), double(r.S16(8)), r.S16(6),
                      r.S16(4), r.S16(10), r.S16(8)});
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

void TMetafilePlayer::WmfBitmap(const TRecordBytes &r, size_t dibAt, const TDibPlacement &place) {
  if (r.Size() <= dibAt) // a plain fill: no bitmap
    return;
  const QByteArray dib(reinterpret_cast<const char *>(r.At(dibAt)), qsizetype(r.Size() - dibAt));
  const qsizetype info = DibInfoSize(dib);
  DrawDib(dib.left(info), dib.mid(info), place);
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
  const QString text = WmfFontText(std::string(reinterpret_cast<const char *>(r.At(textAt)), count), state_.font.charset);
  std::vector<int> dx;
  const size_t dxAt = textAt + (count + 1) / 2 * 2;
  if (extended && r.Has(dxAt, count * 2) && text.size() == qsizetype(count))
    for (size_t i = 0; i < count; ++i)
      dx.push_back(r.S16(dxAt + 2 * i));
  Text(x, y, text, dx);
}

} // namespace qlx::graphics::playback
