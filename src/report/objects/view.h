// TqlxView, the base of every printable report object: a frame, a fill, an
// alignment inside its band, an optional data binding, hyperlink and tag
// texts that may hold bracketed expressions, the common drawing pipeline
// (pixel rectangle, background, frame) and its prepared-page attributes.
#pragma once

#include "platform/graphics/colors.h"
#include "platform/graphics/graphics_objects.h"
#include "report/components/report_component.h"
#include "report/data/data_set_link.h"
#include "report/objects/frame.h"

#include <QString>
#include <memory>

class TqlxDataSet;

enum TqlxAlign { baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient };
enum TqlxShiftMode { smDontShift, smAlways, smWhenOverlapped };
const TEnumInfo &GetEnumInfo(TqlxAlign);
const TEnumInfo &GetEnumInfo(TqlxShiftMode);

class TqlxView : public TqlxReportComponent {
  QLX_CLASS_INFO(TqlxView)
public:
  // Frame and shadow widths beyond this many device pixels are drawn at this
  // width: the frame is one line per pixel of width.
  static constexpr int MaxLinePixels = 1000;

  explicit TqlxView(TComponent *owner);
  ~TqlxView() override;

  // PrepareCanvasRect, DrawBackground, DrawFrame.
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // The common difference (position, size, visibility, font, Tag), then the
  // attributes of the view and its frame that differ from reference; the full
  // description when reference is no view.
  AnsiString WriteDiff(TqlxComponent *reference) override;
  void SaveForPrint() override;
  // Expands the bracketed expressions of TagStr and URL through the report.
  void FetchData() override;
  void RestoreAfterPrint() override;

  virtual void PrepareCanvasRect(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY);
  virtual void DrawBackground();
  virtual void DrawFrame();

  // Width one-pixel lines with the current pen, side by side across the line;
  // width 0 counts as 1.
  void DrawThickLine(int x1, int y1, int x2, int y2, int width);
  // The pen style that draws a frame style as one plain line: the dash kinds
  // as themselves, double and the dotted kinds solid.
  static TPenStyle PenStyleOf(TqlxFrameStyle style);
  bool HasDataField() const { return dataSet_.DataSet() && !dataField_.isEmpty(); }

  TqlxAlign Align() const { return align_; }
  void SetAlign(TqlxAlign value) { align_ = value; }
  bool Printable() const { return printable_; }
  void SetPrintable(bool value) { printable_ = value; }
  TqlxShiftMode ShiftMode() const { return shiftMode_; }
  void SetShiftMode(TqlxShiftMode value) { shiftMode_ = value; }
  const QString &Hint() const { return hint_; }
  void SetHint(const QString &value) { hint_ = value; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value) { showHint_ = value; }
  TBrushStyle BrushStyle() const { return brushStyle_; }
  void SetBrushStyle(TBrushStyle value) { brushStyle_ = value; }
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  int Cursor() const { return cursor_; }
  void SetCursor(int value) { cursor_ = value; }
  const QString &DataField() const { return dataField_; }
  void SetDataField(const QString &value) { dataField_ = value; }
  TqlxDataSet *DataSet() const { return dataSet_.DataSet(); }
  // Also takes the data set's user name as the stored name.
  void SetDataSet(TqlxDataSet *value) { dataSet_.SetDataSet(value); }
  // The data set's user name; the stored name without a data set.
  QString DataSetName() const { return dataSet_.Name(); }
  // Stores the name and resolves the data set by it.
  void SetDataSetName(const QString &value) { dataSet_.SetName(value); }
  TqlxFrame *Frame() const { return const_cast<TqlxFrame *>(&frame_); }
  void SetFrame(TqlxFrame *value) { frame_.Assign(value); }
  const QString &TagStr() const { return tagStr_; }
  void SetTagStr(const QString &value) { tagStr_ = value; }
  const QString &URL() const { return url_; }
  void SetURL(const QString &value) { url_ = value; }
  bool PlainTextMode() const { return plainTextMode_; }
  void SetPlainTextMode(bool value) { plainTextMode_ = value; }

protected:
  void Notification(TComponent *component, TOperation operation) override;
  // Replaces each bracketed expression of text by its value through the
  // report; inserted text is not scanned again and an unclosed bracket ends
  // the expansion. Nothing changes outside a report.
  void ExpandExpressions(QString &text) const;

  // Drawing state from PrepareCanvasRect to the end of the same Draw.
  TCanvas *canvas_ = nullptr;
  double scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
  int x_ = 0, y_ = 0, x1_ = 0, y1_ = 0, dx_ = 0, dy_ = 0;
  int frameWidth_ = 0;

private:
  void DrawShadow();
  void DrawSide(TqlxFrameType side);
  void DrawDottedLine(int x, int y, int x1, int y1, int w, TColor color, bool roundDots);

  TqlxAlign align_ = baNone;
  bool printable_ = true;
  TqlxShiftMode shiftMode_ = smAlways;
  QString hint_;
  bool showHint_ = false;
  TBrushStyle brushStyle_ = bsSolid;
  TColor color_ = clTransparent;
  int cursor_ = 0;
  QString dataField_;
  TqlxDataSetLink dataSet_{*this};
  TqlxFrame frame_; // a member, not a separate allocation
  QString tagStr_, url_;
  QString savedTagStr_, savedURL_;
  bool plainTextMode_ = false;
};

