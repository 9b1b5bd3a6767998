// The barcode object: configuring the generator, sizing, drawing the symbol or
// the message, the fetched text and the rectangle widened for the digits.
#include "objects/barcode/barcode_view.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/exceptions.h"
#include "report/data/data_set.h"
#include "report/data/report_hooks.h"
#include "report/resources/resources.h"
#include "report/text/layout_rounding.h"

#include <cmath>

using qlx::layout::RoundInt;

const TClassInfo &TqlxBarCodeView::StaticClassInfo() {
  using T = TqlxBarCodeView;
  static const TClassInfo info = TClassBuilder<T, TqlxView>("TqlxBarCodeView")
                                     .Property("BarType", &T::BarType, &T::SetBarType)
                                     .Property("BrushStyle", &T::BrushStyle, &T::SetBrushStyle)
                                     .Default(bsSolid)
                                     .Property("CalcCheckSum", &T::CalcCheckSum, &T::SetCalcCheckSum)
                                     .Default(false)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Default(clNone)
                                     .Property("Cursor", &T::Cursor, &T::SetCursor)
                                     .TypeName("TCursor")
                                     .Default(0)
                                     .Property("DataField", &T::DataField, &T::SetDataField)
                                     .Property("DataSet", &T::DataSet, &T::SetDataSet)
                                     .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
                                     .Property("Expression", &T::Expression, &T::SetExpression)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("HAlign", &T::HAlign, &T::SetHAlign)
                                     .Default(haLeft)
                                     .Property("Rotation", &T::Rotation, &T::SetRotation)
                                     .Property("ShowText", &T::ShowText, &T::SetShowText)
                                     .Default(true)
                                     .Property("TagStr", &T::TagStr, &T::SetTagStr)
                                     .Property("Text", &T::Text, &T::SetText)
                                     .StreamsEmpty()
                                     .Property("URL", &T::URL, &T::SetURL)
                                     .Property("WideBarRatio", &T::WideBarRatio, &T::SetWideBarRatio)
                                     .Property("Zoom", &T::Zoom, &T::SetZoom);
  return info;
}

TqlxBarCodeView::TqlxBarCodeView(TComponent *owner) : TqlxView(owner) {}

QString TqlxBarCodeView::ClassDescription() const { return qlxResources().Get("obBarC"); }

// A data field wins over Expression; with neither, or with no report hooks to calculate it, text_
// keeps the value it had.
void TqlxBarCodeView::FetchData() {
  TqlxView::FetchData();
  if (HasDataField()) {
    text_ = VarToStr(DataSet()->FieldValue(DataField()));
  } else if (!expression_.isEmpty()) {
    if (IqlxReportHooks *hooks = ReportHooks(this))
      text_ = VarToStr(hooks->Calc(expression_));
  }
}

// Configures the generator and takes the symbol's size; a text that cannot
// be encoded leaves its message and the size as it was.
void TqlxBarCodeView::ConfigureAndSize() {
  const int turn = Turn();
  generator_.SetAngle(turn);
  generator_.SetChecksum(calcCheckSum_);
  generator_.SetTyp(barType_);
  generator_.SetRatio(wideBarRatio_);
  generator_.SetColor(Color() == clTransparent ? clWhite : Color());
  // The generator starts again from the raw text, so padding and check digits of an earlier run
  // are not encoded twice.
  generator_.SetText(text_);
  const double oldWidth = Width();
  // Zero and negative factors count as 1 too; the 1 is stored, since AbsoluteRect also multiplies
  // by zoom_.
  if (zoom_ < 0.0001)
    zoom_ = 1;
  errorText_.clear();
  try {
    // Turned between the quarters, the bars would leave the object's
    // rectangle, which is sized along one side only.
    if (turn % 90 != 0)
      throw Exception(QStringLiteral("Rotation must be 0, 90, 180 or 270 degrees"));
    // Measuring encodes the text, so refused data raises here, before a size is set. An EAN-13
    // symbol at Modul 1 has 3 + 42 + 5 + 42 + 3 = 95 units: Zoom 2 gives 190.
    const double size = generator_.Width() * zoom_;
    if (turn == 90 || turn == 270)
      SetHeight(size);
    else
      SetWidth(size);
  } catch (const Exception &e) {
    errorText_ = e.Message();
    generator_.SetText(QStringLiteral("12345678"));
    // Eight digits are too many for UPC-E, for example, which takes seven: this build then raises
    // too, and errorText_ keeps the first message.
    try {
      generator_.BuildPattern();
    } catch (const Exception &) {
      // The fallback text only stands for the width of the human-readable text.
    }
  }
  // The edge or centre that HAlign names stays put: shrinking from 100 to 80 moves Left by 20 for
  // haRight and by 10 for haCenter. After an error, or at 90 and 270 degrees, the width is
  // unchanged and nothing moves.
  if (hAlign_ == haRight)
    SetLeft(Left() + (oldWidth - Width()));
  else if (hAlign_ == haCenter)
    SetLeft(Left() + (oldWidth - Width()) / 2);
}

// Sizing comes first, since it may change Left, Width and Height, which the canvas rectangle must
// reflect. Drawing therefore alters the object, and AbsoluteRect relies on that.
void TqlxBarCodeView::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  ConfigureAndSize();
  PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawBackground();
  if (errorText_.isEmpty()) {
    try {
      generator_.DrawBarcode(*canvas, Rect(x_, y_, x1_, y1_), showText_);
    } catch (const Exception &e) {
      errorText_ = e.Message();
    }
  }
  // Tested again rather than by an else, because DrawBarcode encodes the text anew and its
  // exception also ends up in errorText_.
  if (!errorText_.isEmpty())
    DrawError();
  DrawFrame();
}

// The message in red, word-wrapped inside the object's rectangle.
void TqlxBarCodeView::DrawError() {
  TClipSaver clip(*canvas_);
  canvas_->IntersectClipRect(Rect(x_, y_, x1_, y1_));
  canvas_->Font()->SetName("Arial");
  canvas_->Font()->SetSize(RoundInt(8 * scaleY_));
  canvas_->Font()->SetColor(TColor(255));
  canvas_->Font()->SetStyle({});
  canvas_->Font()->SetOrientation(0);
  canvas_->SetBackgroundMode(bmTransparent);
  const int left = x_ + 2, right = x1_;
  const int lineHeight = canvas_->TextHeight(u"Wg");
  int y = y_ + 2;
  QString line;
  // Nothing stops y at the bottom edge: lines beyond it are left to the clip rectangle.
  const auto flush = [&] {
    canvas_->TextOut(left, y, line);
    y += lineHeight;
    line.clear();
  };
  const auto fits = [&](const QString &text) { return left + canvas_->TextWidth(text) <= right; };
  for (QString word : errorText_.split(' ')) {
    if (!line.isEmpty() && !fits(line + ' ' + word))
      flush();
    // A word wider than the object ("TqlxBarcode:Code128") is broken at the
    // edge: cut off there, it would hide which symbology refused the text.
    while (line.isEmpty() && word.size() > 1 && !fits(word)) {
      qsizetype length = word.size() - 1;
      // Finds the longest beginning that fits, but at least one character, so that the word
      // shrinks on each pass even in a very narrow object. With room for 8 equal characters, a
      // word of 20 gives 8, 8 and a rest of 4.
      while (length > 1 && !fits(word.left(length)))
        --length;
      line = word.left(length);
      flush();
      word.remove(0, length);
    }
    line = line.isEmpty() ? word : line + ' ' + word;
  }
  if (!line.isEmpty())
    flush();
}

// Draws into a one-pixel bitmap for the side effects: size, Left and the encoded text are then
// current before the inherited rectangle is read. The object thus changes in spite of const.
FloatRect TqlxBarCodeView::AbsoluteRect() const {
  auto *self = const_cast<TqlxBarCodeView *>(this);
  TBitmap scratch;
  scratch.SetSize(1, 1);
  self->Draw(scratch.Canvas(), 1, 1, 0, 0);
  FloatRect rect = TqlxView::AbsoluteRect();

  const int turn = Turn();
  double overhang = 0;
  if (turn == 0 || turn == 180) {
    TCanvas *canvas = scratch.Canvas();
    canvas->Font()->SetName("Arial");
    canvas->Font()->SetSize(9);
    canvas->Font()->SetOrientation(0);
    // The text is stretched with the bars: its width and the digits' room grow with Zoom.
    const double textWidth = canvas->TextWidth(generator_.Text()) * zoom_;
    // Centred text wider than the bars sticks out equally on both sides: 60 against 40 gives 10,
    // plus 2 spare, at each end.
    if (Width() < textWidth)
      overhang = RoundInt((textWidth - Width()) / 2) + 2;
  }
  // DrawBarcode places outer digits up to 8 pattern units beyond the bars: on the left for EAN-13,
  // on the right for UPC-E, on both sides for UPC-A.
  const double digitRoom = 8 * zoom_;
  const double left = barType_ == bcCodeEAN13 || barType_ == bcCodeUPC_A ? digitRoom : overhang;
  const double right =
      barType_ == bcCodeUPC_A || barType_ == bcCodeUPC_E0 || barType_ == bcCodeUPC_E1 ? digitRoom : overhang;
  // Here left and right are the ends of the upright symbol, which turn counter-clockwise with it:
  // its start lies at the bottom at 90 degrees, on the right at 180 and at the top at 270.
  switch (turn) {
  case 0:
    rect.Left -= left;
    rect.Right += right;
    break;
  case 90:
    rect.Bottom += left;
    rect.Top -= right;
    break;
  case 180:
    rect.Left -= right;
    rect.Right += left;
    break;
  case 270:
    rect.Bottom += right;
    rect.Top -= left;
    break;
  }
  return rect;
}
