// Recording primitives with their drawing state and playing them back scaled.
#include "platform/graphics/metafile_recording.h"

#include "platform/graphics/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// What one Play shares with the records it runs: the canvas, the mapping from frame to target and
// the count of open clip saves. Play fills it by position, so the order of the first five fields
// matters.
struct TMetafileRecording::TPlayback {
  TCanvas &canvas;
  double scaleX = 1;
  double scaleY = 1;
  TRect frame;
  TRect target;
  // Clip saves made by records and not yet undone. Records raise and lower it, and TRestore undoes
  // what is left when playing ends.
  int savedClips = 0;

  // Positions are measured from the frame's corner before scaling: with frame.Left 10, scaleX 1.5
  // and target.Left 100, x 20 gives 100 + 15 = 115.
  int X(int x) const { return target.Left + int(std::lround((x - frame.Left) * scaleX)); }
  int Y(int y) const { return target.Top + int(std::lround((y - frame.Top) * scaleY)); }
  TPoint Map(TPoint p) const { return Point(X(p.X), Y(p.Y)); }
  // Maps the edges rather than a width, so rectangles that touch still touch after rounding: at
  // 1.5, 0 to 1 and 1 to 2 become 0 to 2 and 2 to 3.
  TRect Map(const TRect &r) const { return Rect(X(r.Left), Y(r.Top), X(r.Right), Y(r.Bottom)); }
  std::vector<TPoint> Map(const std::vector<TPoint> &points) const {
    std::vector<TPoint> mapped;
    mapped.reserve(points.size());
    for (const TPoint &p : points)
      mapped.push_back(Map(p));
    return mapped;
  }
  // A length that keeps its sign and does not vanish.
  static int Scaled(int length, double scale) {
    // Zero stays zero, while other lengths keep at least one unit: -1 at 0.3 rounds to 0 and is
    // returned as -1.
    if (length == 0)
      return 0;
    const int scaled = int(std::lround(length * scale));
    return scaled != 0 ? scaled : (length > 0 ? 1 : -1);
  }

  // Sets the complete tools for one record, so it does not depend on the records before it. Pen
  // width has no direction and takes the mean of both scales: width 2 at scales 2 and 1 becomes 3.
  // Dashes follow the horizontal scale, font height the vertical one.
  void Use(const TDrawState &state) {
    TPenData pen = state.pen;
    pen.width = Scaled(pen.width, (scaleX + scaleY) / 2);
    for (int &dash : pen.dashPattern)
      dash = Scaled(dash, scaleX);
    canvas.Pen()->SetData(pen);
    canvas.Brush()->SetData(state.brush);
    TFontData font = state.font;
    font.height = Scaled(font.height, scaleY);
    canvas.Font()->SetData(font);
    canvas.SetBackgroundMode(state.backgroundMode);
    canvas.SetBackgroundColor(state.backgroundColor);
  }
};

namespace {

TRect Covering(const std::vector<TPoint> &points) {
  if (points.empty())
    return {};
  // Right and bottom lie one past the last point, so a single point at 5, 5 covers 5 to 6 and is
  // not taken for empty by Add. No points give an empty rectangle, which Add leaves out of the
  // bounds.
  TRect r = Rect(points[0].X, points[0].Y, points[0].X + 1, points[0].Y + 1);
  for (const TPoint &p : points)
    r = Rect(std::min(r.Left, p.X), std::min(r.Top, p.Y), std::max(r.Right, p.X + 1), std::max(r.Bottom, p.Y + 1));
  return r;
}

// Where text reaches: its advances when given, else an estimate of half the
// font height a character.
TRect TextCovering(const TTextOutput &text, const TDrawState &state) {
  // The height may be negative, so its size is taken. Without advances, 10 characters at height
  // -12 are taken as 60 wide. Both sides are at least 1, so that the text counts in the bounds.
  const int height = std::abs(state.font.height);
  int width = 0;
  if (!text.dx.empty())
    for (int advance : text.dx)
      width += advance;
  else
    width = int(text.text.size()) * height / 2;
  return Rect(text.x, text.y, text.x + std::max(width, 1), text.y + std::max(height, 1));
}

// The surface of a metafile canvas: nothing is painted, everything recorded.
class TMetafileSurface : public TCanvasSurface {
public:
  explicit TMetafileSurface(std::shared_ptr<TMetafileRecording> recording) : recording_(std::move(recording)) {}

  TDeviceCaps DeviceCaps() const override { return {}; }

  // The pattern of the drawing methods here: a closure holding copies of the arguments, and the
  // area they cover for Add. Copies are needed because the references are valid only during the
  // call, and since the closure uses nothing of the surface, the record can outlive it.
  void Line(TPoint from, TPoint to, const TDrawState &state) override {
    recording_->Add(
        [=](TMetafileRecording::TPlayback &play) {
          play.Use(state);
          const TPoint a = play.Map(from), b = play.Map(to);
          play.canvas.MoveTo(a.X, a.Y);
          play.canvas.LineTo(b.X, b.Y);
        },
        Covering({from, to}));
  }
  void Polyline(const std::vector<TPoint> &points, const TDrawState &state) override {
    recording_->Add(
        [=](TMetafileRecording::TPlayback &play) {
          play.Use(state);
          play.canvas.Polyline(play.Map(points));
        },
        Covering(points));
  }
  void Polygon(const std::vector<TPoint> &points, const TDrawState &state) override {
    recording_->Add(
        [=](TMetafileRecording::TPlayback &play) {
          play.Use(state);
          play.canvas.Polygon(play.Map(points));
        },
        Covering(points));
  }
  void Rectangle(const TRect &rect, const TDrawState &state) override {
    recording_->Add(
        [=](TMetafileRecording::TPlayback &play) {
          play.Use(state);
          play.canvas.Rectangle(play.Map(rect));
        },
        rect);
  }
  void RoundRect(const TRect &rect, int ellipseWidth, int ellipseHeight, const TDrawState &state) override {
    recording_->Add(
        [=](TMetafileRecording::TPlayback &play) {
          play.Use(state);
          const TRect r = play.Map(rect);
          // The corner sizes are lengths, not positions, so they go through Scaled for their own
          // axis and do not shrink to nothing.
          play.canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, play.Scaled(ellipseWidth, play.scaleX),
                                play.Scaled(ellipseHeight, play.scaleY));
        },
        rect);
  }
  void Ellipse(const TRect &rect, const TDrawState &state) override {
    recording_->Add(
        [=](TMetafileRecording::TPlayback &play) {
          play.Use(state);
          play.canvas.Ellipse(play.Map(rect));
        },
        rect);
  }
  void FillRect(const TRect &rect, const TDrawState &state) override {
    recording_->Add(
        [=](TMetafileRecording::TPlayback &play) {
          play.Use(state);
          play.canvas.FillRect(play.Map(rect));
        },
        rect);
  }
  void FrameRect(const TRect &rect, const TDrawState &state) override {
    recording_->Add(
        [=](TMetafileRecording::TPlayback &play) {
          play.Use(state);
          play.canvas.FrameRect(play.Map(rect));
        },
        rect);
  }
  void TextOut(const TTextOutput &text, const TDrawState &state) override {
    recording_->Add(
        [=](TMetafileRecording::TPlayback &play) {
          play.Use(state);
          const TPoint at = play.Map(Point(text.x, text.y));
          const TRect rect = play.Map(text.rect);
          // Advances scaled from their running sums, so that rounding does not drift.
          std::vector<int> dx;
          dx.reserve(text.dx.size());
          // At scale 1.5, advances 3, 3, 3 reach 4.5, 9 and 13.5, rounded to 5, 9 and 14, and so
          // become 5, 4, 5.
          long long sum = 0;
          int placed = 0;
          for (int advance : text.dx) {
            sum += advance;
            const int reached = int(std::lround(double(sum) * play.scaleX));
            dx.push_back(reached - placed);
            placed = reached;
          }
          if (text.exactDx.empty()) {
            play.canvas.ExtTextOut(at.X, at.Y, text.options, &rect, text.text, dx.empty() ? nullptr : dx.data());
            return;
          }
          // Exact places scale as they are: glyphs between pixels stay between them.
          std::vector<double> exactDx(text.exactDx);
          for (double &advance : exactDx)
            advance *= play.scaleX;
          // The exact start is mapped with the same formula as X and Y but without rounding. The
          // whole-pixel position and advances are passed beside it.
          play.canvas.ExtTextOut(at.X, at.Y, text.options, &rect, text.text, dx.empty() ? nullptr : dx.data(),
                                 play.target.Left + (text.exactX - play.frame.Left) * play.scaleX,
                                 play.target.Top + (text.exactY - play.frame.Top) * play.scaleY, exactDx.data());
        },
        TextCovering(text, state));
  }
  // The draw state is left out, and the record sets no tools. Copying the QImage is cheap, as its
  // pixels are shared until one of the copies is changed.
  void DrawImage(const TRect &dest, const QImage &image, const TImageDrawing &how, const TDrawState &) override {
    recording_->Add([=](TMetafileRecording::TPlayback &play) { play.canvas.DrawImage(play.Map(dest), image, how); },
                    dest);
  }
  // Recorded as a filled square, since one pixel would leave gaps when enlarged: at scale 3 it
  // fills 3 by 3 pixels.
  void SetPixel(int x, int y, TColor color) override {
    recording_->Add(
        [=](TMetafileRecording::TPlayback &play) {
          // A pixel covers its scaled cell.
          TBrushData brush;
          brush.color = color;
          play.canvas.Brush()->SetData(brush);
          play.canvas.FillRect(play.Map(Rect(x, y, x + 1, y + 1)));
        },
        Rect(x, y, x + 1, y + 1));
  }
  // Nothing is painted here, so there is no pixel to read.
  TColor GetPixel(int, int) override { return CLR_INVALID; }

  // The base class keeps the surface's own clip up to date while recording, and the record repeats
  // the step on the real canvas. The empty rectangle tells Add that nothing was drawn.
  void SaveClip() override {
    TCanvasSurface::SaveClip();
    recording_->Add(
        [](TMetafileRecording::TPlayback &play) {
          play.canvas.SaveClip();
          ++play.savedClips;
        },
        {});
  }
  void RestoreClip() override {
    TCanvasSurface::RestoreClip();
    recording_->Add(
        [](TMetafileRecording::TPlayback &play) {
          // Only what the recording saved; the target's own clip stays.
          if (play.savedClips == 0)
            return;
          play.canvas.RestoreClip();
          --play.savedClips;
        },
        {});
  }
  // The rectangle is recorded in the recording's coordinates and mapped when played. Clipping does
  // not reduce the bounds, which grow by the full area of later drawing.
  void IntersectClip(const TRect &rect) override {
    TCanvasSurface::IntersectClip(rect);
    recording_->Add([=](TMetafileRecording::TPlayback &play) { play.canvas.IntersectClipRect(play.Map(rect)); }, {});
  }

private:
  // Shared, so the recording stays alive as long as a surface may still add to it.
  std::shared_ptr<TMetafileRecording> recording_;
};

} // namespace

std::unique_ptr<TCanvasSurface> TMetafileRecording::CreateSurface(std::shared_ptr<TMetafileRecording> recording) {
  return std::make_unique<TMetafileSurface>(std::move(recording));
}

// Keeps the records in drawing order, which is the order Play runs them in, and widens the bounds
// by the area covered. Clip records pass an empty area and leave the bounds as they are.
void TMetafileRecording::Add(TRecord record, const TRect &covered) {
  records_.push_back(std::move(record));
  if (covered.IsEmpty())
    return;
  // The first area is taken as it is, because joining it with empty bounds would pull their corner
  // in. After that 10 to 20 joined with 15 to 40 gives 10 to 40.
  bounds_ = bounds_.IsEmpty() ? covered
                              : Rect(std::min(bounds_.Left, covered.Left), std::min(bounds_.Top, covered.Top),
                                     std::max(bounds_.Right, covered.Right), std::max(bounds_.Bottom, covered.Bottom));
}

// Leaves the recording unchanged, so it can be played again at other sizes. An empty frame is
// refused before its width and height are used as divisors.
void TMetafileRecording::Play(TCanvas &canvas, const TRect &frame, const TRect &target) const {
  if (records_.empty() || frame.IsEmpty() || target.IsEmpty())
    return;
  TPlayback play{canvas, double(target.Width()) / frame.Width(), double(target.Height()) / frame.Height(), frame,
                 target};
  // The canvas as it was, also when a record fails.
  struct TRestore {
    // This must stay the first member: the initialisers below read the canvas through it, and
    // members are initialised in the order they are declared.
    TPlayback &play;
    TPenData pen = play.canvas.Pen()->Data();
    TBrushData brush = play.canvas.Brush()->Data();
    TFontData font = play.canvas.Font()->Data();
    TBackgroundMode mode = play.canvas.BackgroundMode();
    TColor background = play.canvas.BackgroundColor();
    TPoint penPos = play.canvas.PenPos();
    ~TRestore() {
      TCanvas &canvas = play.canvas;
      // Clip saves left open by the records lie on top of the one Play made, so they are undone
      // first; the RestoreClip after the loop then matches Play's own.
      for (; play.savedClips > 0; --play.savedClips)
        canvas.RestoreClip();
      canvas.RestoreClip();
      canvas.Pen()->SetData(pen);
      canvas.Brush()->SetData(brush);
      canvas.Font()->SetData(font);
      canvas.SetBackgroundMode(mode);
      canvas.SetBackgroundColor(background);
      canvas.SetPenPos(penPos);
    }
  };
  // Saved before restore is created, because its destructor calls RestoreClip without a test. The
  // clip to target comes after the save so that it is undone as well.
  canvas.SaveClip();
  TRestore restore{play};
  canvas.IntersectClipRect(target);
  // All records get the same play object, so a clip saved by one can be restored by a later one.
  for (const TRecord &record : records_)
    record(play);
}
