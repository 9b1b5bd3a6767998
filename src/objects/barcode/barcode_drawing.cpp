// Drawing a barcode: bars and the human-readable text are recorded in pattern
// units, rotated, and the recording is played stretched into the target.
#include "objects/barcode/barcode.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile_recording.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The depth of the human-readable text's band under the bars, in pattern units.
constexpr int kTextBand = 16;

// The types whose digits stand beside and below the bars, with guard bars
// reaching into the text.
bool HasGuardedDigits(TqlxBarcodeType type) {
  return type == bcCodeEAN8 || type == bcCodeEAN13 || type == bcCodeUPC_A || type == bcCodeUPC_E0 ||
         type == bcCodeUPC_E1;
}

struct TTextPiece {
  QString text;
  int x;
  int bandFrom, bandTo;
};

// Rotation by the angle (counter-clockwise on screen) and a shift that keeps
// the rotated bars at non-negative coordinates.
class TRotation {
public:
  TRotation(double degrees, int width, int height, int offsetX, int offsetY)
      : cos_(std::cos(degrees / 180 * std::numbers::pi)), sin_(std::sin(degrees / 180 * std::numbers::pi)) {
    const TPoint corners[4] = {Turn(0, 0), Turn(width, 0), Turn(0, height), Turn(width, height)};
    int minX = 0, minY = 0;
    for (const TPoint &p : corners) {
      minX = std::min(minX, p.X);
      minY = std::min(minY, p.Y);
    }
    shiftX_ = offsetX - minX;
    shiftY_ = offsetY - minY;
  }
  TPoint operator()(int x, int y) const {
    const TPoint p = Turn(x, y);
    return Point(p.X + shiftX_, p.Y + shiftY_);
  }
  std::vector<TPoint> Box(int x1, int y1, int x2, int y2) const {
    return {(*this)(x1, y1), (*this)(x1, y2), (*this)(x2, y2), (*this)(x2, y1)};
  }
  // Turned by a multiple of 90 degrees, a box stays a rectangle.
  bool KeepsRectangles() const { return std::abs(cos_ * sin_) < 1e-9; }
  // The pixels from x1 and y1 up to, not including, x2 and y2, turned: for
  // KeepsRectangles. Turning the corners of the cells rather than the cells
  // keeps a turned symbol on the pixels of the upright one turned.
  TRect Covered(int x1, int y1, int x2, int y2) const {
    const TPoint a = (*this)(x1, y1), b = (*this)(x2, y2);
    return Rect(std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y));
  }

private:
  TPoint Turn(int x, int y) const {
    return Point(int(std::lround(cos_ * x + sin_ * y)), int(std::lround(-sin_ * x + cos_ * y)));
  }
  double cos_, sin_;
  int shiftX_ = 0, shiftY_ = 0;
};

std::vector<TTextPiece> TextPieces(TqlxBarcodeType type, const QString &text, int width, int centredX) {
  switch (type) {
  case bcCodeEAN8:
    return {{text.mid(0, 4), 3, 3, 30}, {text.mid(4, 4), 35, 35, width - 4}};
  case bcCodeEAN13:
    return {{text.mid(0, 1), -8, -8, -2}, {text.mid(1, 6), 3, 3, 44}, {text.mid(7, 6), 49, 49, width - 4}};
  case bcCodeUPC_A:
    return {{text.mid(0, 1), -8, -8, -2},
            {text.mid(1, 5), 10, 10, 44},
            {text.mid(6, 5), 49, 49, 83},
            {text.mid(11, 1), width + 1, width + 1, width + 8}};
  case bcCodeUPC_E0:
  case bcCodeUPC_E1:
    return {{text.mid(0, 6), 3, 3, 44}, {text.mid(6, 1), width + 1, width + 1, width + 8}};
  default:
    return {{text, centredX, 0, width}};
  }
}

} // namespace

void TqlxBarcode::DrawBarcode(TCanvas &canvas, const TRect &rect, bool showText) {
  const QString pattern = BuildPattern();
  int width = 0;
  for (QChar element : pattern)
    width += ElementWidth(element);
  offsetX_ = offsetY_ = 0;
  if (width == 0 || rect.IsEmpty())
    return;

  const double angle = NormalAngle(angle_);
  const bool vertical = angle != 0 && angle != 180;
  const double scale = double(vertical ? rect.Height() : rect.Width()) / width;
  const int extent = int(std::lround((vertical ? rect.Width() : rect.Height()) / scale));
  const TRect frame = vertical ? Rect(0, 0, extent, width) : Rect(0, 0, width, extent);
  height_ = extent;
  const bool guarded = HasGuardedDigits(typ_);
  // The text's band is 16 units deep and covers the bars beneath it: in a
  // rectangle no deeper than that it would leave no bar to scan, so the bars
  // are drawn alone.
  showText = showText && extent > kTextBand;
  if (showText) {
    height_ = extent - (guarded ? 7 : kTextBand);
    const int textRoom = guarded ? 8 : kTextBand;
    if (vertical && angle == 270)
      offsetX_ = textRoom;
    if (!vertical && angle == 180)
      offsetY_ = textRoom;
  }

  auto recording = std::make_shared<TMetafileRecording>();
  TCanvas drawing(TMetafileRecording::CreateSurface(recording));
  const TRotation rotate(angle, width, height_, offsetX_, offsetY_);
  drawing.Pen()->SetWidth(1);
  drawing.Brush()->SetStyle(bsSolid);
  const bool rectangles = rotate.KeepsRectangles();
  // Without short bars the spaces are exactly what one background rectangle
  // leaves between the bars: it is filled once and the spaces are skipped.
  const bool spacesInOne = rectangles && !std::any_of(pattern.begin(), pattern.end(), [](QChar e) {
    return e.unicode() >= u'A';
  });
  if (spacesInOne) {
    drawing.Pen()->SetColor(color_);
    drawing.Brush()->SetColor(color_);
    drawing.FillRect(rotate.Covered(0, 0, width, height_));
  }
  int x = 0;
  for (QChar element : pattern) {
    const int w = ElementWidth(element);
    const char16_t kind = element.unicode();
    const bool bar = kind >= u'5';
    const bool shortBar = kind >= u'A';
    if (!bar && spacesInOne) {
      x += w;
      continue;
    }
    drawing.Pen()->SetColor(bar ? colorBar_ : color_);
    drawing.Brush()->SetColor(bar ? colorBar_ : color_);
    const int top = shortBar ? height_ - height_ * 2 / 5 : 0;
    // The element's own cells, filled: the outlined polygon would reach one
    // cell further right and down, beyond the frame.
    if (rectangles)
      drawing.FillRect(rotate.Covered(x, top, x + w, height_));
    else
      drawing.Polygon(rotate.Box(x, top, x + w - 1, height_));
    x += w;
  }

  if (showText) {
    drawing.Font()->SetName("Arial");
    drawing.Font()->SetSize(9);
    drawing.Font()->SetColor(colorBar_);
    drawing.Font()->SetOrientation(int(std::lround(angle * 10)));
    drawing.SetBackgroundMode(bmTransparent);
    drawing.Brush()->SetColor(color_);
    drawing.Pen()->SetStyle(psClear);
    const int centredX = (width - drawing.TextWidth(text_)) / 2;
    for (const TTextPiece &piece : TextPieces(typ_, text_, width, centredX)) {
      drawing.Polygon(rotate.Box(piece.bandFrom, extent - kTextBand, piece.bandTo, extent));
      const TPoint at = rotate(piece.x, extent - 14);
      drawing.TextOut(at.X, at.Y, piece.text);
    }
  }

  // The digits beside the bars lie outside the frame: the frame is widened
  // to them with the scale kept, so that they are not clipped away.
  const TRect &covered = recording->Bounds();
  const TRect source = Rect(std::min(frame.Left, covered.Left), std::min(frame.Top, covered.Top),
                            std::max(frame.Right, covered.Right), std::max(frame.Bottom, covered.Bottom));
  const double scaleX = double(rect.Width()) / frame.Width(), scaleY = double(rect.Height()) / frame.Height();
  const TRect target = Rect(rect.Left + int(std::lround(source.Left * scaleX)),
                            rect.Top + int(std::lround(source.Top * scaleY)),
                            rect.Left + int(std::lround(source.Right * scaleX)),
                            rect.Top + int(std::lround(source.Bottom * scaleY)));
  recording->Play(canvas, source, target);
}
