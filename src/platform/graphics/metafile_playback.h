// What playing a metafile needs across its record kinds: the bytes of a
// record, the drawing state and object table of the metafile, and the
// mapping of its coordinates onto the target (metafile_player.cpp), with the
// WMF records (wmf_playback.cpp) and the EMF records (emf_playback.cpp).
#pragma once

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic_data.h"

#include <QPointF>
#include <QString>

#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace qlx::graphics::playback {

constexpr quint32 PlaceableMetafileKey = 0x9AC6CDD7;
constexpr quint32 EmfHeaderSignature = 0x464D4520; // " EMF"
constexpr int MetafileStateDepth = 64;             // saved states kept at most
constexpr int MetafileObjectSlots = 4096;          // WMF object table entries at most
constexpr long MetafileLargestTool = 2000;         // pixels a pen is wide or a font high at most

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
  // The clip: the target narrowed by each of these rectangles (target pixels).
  std::vector<TRect> clips;
};

// A figure of a path, in target pixels.
struct TPathFigure {
  std::vector<TPoint> points;
  bool closed = false;
};

inline TColor ColorRef(quint32 value) { return TColor(value & 0xFFFFFF); }

// An EMF starts with its header record, whose signature is at byte 40.
inline bool IsEnhancedMetafile(const uchar *data, size_t size) {
  return size >= 88 && LittleEndian32(data) == 1 && LittleEndian32(data + 40) == EmfHeaderSignature;
}

// The drawing of one metafile: its state and object table, and the mapping
// of its coordinates onto the target.
class TMetafilePlayer {
public:
  TMetafilePlayer(TCanvas &canvas, const TRect &target) : canvas_(canvas), target_(target) {}
  // Gives the canvas back the clip it had.
  ~TMetafilePlayer();
  TMetafilePlayer(const TMetafilePlayer &) = delete;
  TMetafilePlayer &operator=(const TMetafilePlayer &) = delete;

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
  // The bitmap of an EMF record whose header and pixel offsets and sizes are
  // at the parameter offsets infoField and bitsField.
  struct TDibPlacement;
  // The DIB that follows a WMF record's parameters at dibAt.
  void WmfBitmap(const TRecordBytes &r, size_t dibAt, const TDibPlacement &place);
  void EmfBitmap(const TRecordBytes &r, size_t infoField, size_t bitsField, const TDibPlacement &place);

  // Logical coordinates to the target's pixels.
  double DeviceX(double x) const;
  double DeviceY(double y) const;
  TPoint Map(double x, double y) const;
  TRect MapRect(double left, double top, double right, double bottom) const;
  // A point of the reference device (regions are given in its pixels).
  TPoint MapDevice(double x, double y) const;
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
  // Lines (or cubic Bézier curves, three points each) from the pen position
  // through the points; the pen ends at the last one.
  void PolylineTo(const std::vector<QPointF> &points, bool curves);
  // Bézier curves from points[0], three points each, as a line.
  void PolyBezier(const std::vector<QPointF> &points);
  // The curve from from through the control points c1, c2 to to as points on
  // the target, from excluded.
  void FlattenBezier(QPointF from, QPointF c1, QPointF c2, QPointF to, std::vector<TPoint> &out) const;
  // A line or an outline: drawn with the pen, or added to the path being made.
  void StrokePoints(std::vector<TPoint> points, bool closed);
  // Shapes filled with the brush and outlined with the pen; several rings
  // fill as one, so that an inner ring is a hole.
  void FillRings(const std::vector<std::vector<TPoint>> &rings, bool outline);
  // Paths: figures collected between BEGINPATH and ENDPATH, then drawn,
  // filled or used as clip.
  bool MakingPath() const { return path_.has_value() && pathOpen_; }
  void PathPoint(TPoint point, bool newFigure);
  void DrawPath(bool stroke, bool fill);
  // The clip: the target narrowed by the state's rectangles.
  void IntersectClip(const TRect &rect);
  void ApplyClip();
  // Region records: a region's rectangles filled with a brush, or the region
  // (its bounds) as clip.
  // The rectangles of the region at byte at of size bytes, on the target;
  // device: given in the reference device's pixels, not logical units.
  std::vector<TRect> EmfRegionRects(const TRecordBytes &r, size_t at, quint32 size, bool device) const;
  void EmfRegionFill(const TRecordBytes &r, size_t dataAt, quint32 dataSize, const TMetaBrush &brush);
  void EmfClipRegion(const TRecordBytes &r);
  // The points of an EMF poly record (after its bounds and count).
  static std::vector<QPointF> EmfPoints(const TRecordBytes &r, bool shortPoints);
  // An arc of the ellipse in the box, counter-clockwise from the ray through
  // (startX, startY) to the ray through (endX, endY): alone, closed by its
  // chord, or as a pie slice.
  enum TArcKind { OpenArc, Chord, Pie };
  void DrawArc(TArcKind kind, double left, double top, double right, double bottom, double startX, double startY,
               double endX, double endY);
  // Polygons or polylines of counts[i] points each from the points read by point(i).
  template <typename TPointAt> void DrawPolygons(const std::vector<quint32> &counts, TPointAt point, bool closed) {
    std::vector<std::vector<TPoint>> rings;
    quint64 next = 0;
    for (const quint32 count : counts) {
      std::vector<TPoint> points;
      for (quint32 i = 0; i < count; ++i)
        points.push_back(point(next++));
      if (points.size() >= 2)
        rings.push_back(std::move(points));
    }
    if (closed && !MakingPath())
      FillRings(rings, true);
    else
      for (std::vector<TPoint> &ring : rings)
        StrokePoints(std::move(ring), closed);
  }
  void SaveState();
  void RestoreState(qint64 count);
  // A device-independent bitmap (its header and colours, then its pixels)
  // whose source rectangle is stretched into the destination (logical units).
  struct TDibPlacement {
    double x, y, width, height;         // destination
    int sourceX, sourceY, sourceWidth, sourceHeight;
  };
  void DrawDib(const QByteArray &info, const QByteArray &bits, const TDibPlacement &place);
  // A DIB as one block: the size of its header and colour table.
  static qsizetype DibInfoSize(const QByteArray &dib);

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
  std::optional<std::vector<TPathFigure>> path_;
  bool pathOpen_ = false;
  bool clipSaved_ = false; // the canvas's clip is saved while the state narrows it
};

} // namespace qlx::graphics::playback
