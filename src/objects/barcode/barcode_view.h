// TqlxBarCodeView, the report object that prints a barcode of its text, a
// data field's value or an expression's value. It sizes itself to the
// symbol (its width, or its height when turned by 90 or 270 degrees) and
// shows the generator's message in red in place of a symbol it cannot draw.
#pragma once

#include "objects/barcode/barcode.h"
#include "report/objects/memo_view.h"
#include "report/objects/view.h"

class TqlxBarCodeView : public TqlxView {
  QLX_CLASS_INFO(TqlxBarCodeView)
public:
  explicit TqlxBarCodeView(TComponent *owner);

  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // Text := the data field's value, else the expression's value.
  void FetchData() override;
  // The drawn rectangle widened for the digits that stand beside the bars.
  FloatRect AbsoluteRect() const override;
  QString ClassDescription() const override;

  TqlxBarcodeType BarType() const { return barType_; }
  void SetBarType(TqlxBarcodeType value) { barType_ = value; }
  bool CalcCheckSum() const { return calcCheckSum_; }
  void SetCalcCheckSum(bool value) { calcCheckSum_ = value; }
  const QString &Expression() const { return expression_; }
  void SetExpression(const QString &value) { expression_ = value; }
  TqlxHAlign HAlign() const { return hAlign_; }
  void SetHAlign(TqlxHAlign value) { hAlign_ = value; }
  int Rotation() const { return rotation_; }
  void SetRotation(int value) { rotation_ = value; }
  bool ShowText() const { return showText_; }
  void SetShowText(bool value) { showText_ = value; }
  const QString &Text() const { return text_; }
  void SetText(const QString &value) { text_ = value; }
  double WideBarRatio() const { return wideBarRatio_; }
  void SetWideBarRatio(double value) { wideBarRatio_ = value; }
  double Zoom() const { return zoom_; }
  void SetZoom(double value) { zoom_ = value; }

  // The generator as the last drawing configured it.
  const TqlxBarcode &Generator() const { return generator_; }
  // The message shown in place of the symbol by the last drawing; empty when it drew one.
  const QString &ErrorText() const { return errorText_; }

private:
  // Rotation as a turn from 0 up to 359 degrees: 360 is 0, -90 is 270.
  int Turn() const { return int(TqlxBarcode::NormalAngle(rotation_)); }
  // Configures the generator and takes the symbol's size.
  void ConfigureAndSize();
  void DrawError();

  TqlxBarcodeType barType_ = bcCode39;
  bool calcCheckSum_ = false;
  QString expression_;
  TqlxHAlign hAlign_ = haLeft;
  int rotation_ = 0;
  bool showText_ = true;
  QString text_ = QStringLiteral("12345678");
  double wideBarRatio_ = 2;
  double zoom_ = 1;
  TqlxBarcode generator_;
  QString errorText_;
};
