// TqlxBarcode, the generator of linear barcodes: it turns its text into a
// pattern of bars and spaces of one of 23 symbologies and draws the pattern,
// rotated and with the human-readable text, stretched into a rectangle.
//
// The pattern has one character per element: "0" to "3" a space of width W0
// to W3, "5" to "8" a full bar, "A" to "D" a short bar (the lower two fifths).
// W0 is Modul, W1 is Modul × Ratio rounded, W2 = W1 × 3 div 2, W3 = 2 × W1;
// Code 128, Code 93, EAN and UPC, of 1 to 4 modules, take W1 = 2 × Modul.
//
// Building the pattern starts from the text last set, so building it again
// (the barcode object does, for its size and for drawing) gives the same
// symbol; Text then reads the data as encoded, with the padding and the
// check digit the symbology added.
#pragma once

#include "objects/barcode/barcode_types.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/geometry.h"

#include <QString>
#include <cstdint>

class TCanvas;

class TqlxBarcode {
public:
  const QString &Text() const { return text_; }
  void SetText(const QString &value) { source_ = text_ = value; }
  int Modul() const { return modul_; }
  void SetModul(int value) { modul_ = value; }
  double Ratio() const { return ratio_; }
  void SetRatio(double value) { ratio_ = value; }
  TqlxBarcodeType Typ() const { return typ_; }
  void SetTyp(TqlxBarcodeType value) { typ_ = value; }
  bool Checksum() const { return checksum_; }
  void SetChecksum(bool value) { checksum_ = value; }
  TqlxCheckSumMethod CheckSumMethod() const { return checkSumMethod_; }
  void SetCheckSumMethod(TqlxCheckSumMethod value) { checkSumMethod_ = value; }
  double Angle() const { return angle_; }
  void SetAngle(double value) { angle_ = value; }
  int Height() const { return height_; }
  void SetHeight(int value) { height_ = value; }
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  TColor ColorBar() const { return colorBar_; }
  void SetColorBar(TColor value) { colorBar_ = value; }

  // The pattern of the text; raises Exception for data the symbology cannot
  // encode, with the message the report object shows in its place.
  QString BuildPattern();
  // The sum of the element widths of the pattern.
  int Width();
  // The width of one pattern character; "%s: internal Error" outside the alphabet.
  int ElementWidth(QChar element) const;
  // Draws the barcode stretched into rect; the digits of the EAN and UPC
  // types stand outside it, left and right of the bars.
  void DrawBarcode(TCanvas &canvas, const TRect &rect, bool showText);

  // digits with the optional check digit of CheckSumMethod.
  QString ApplyCheckSum(const QString &digits) const;
  // Weights 3 and 1 alternating from the rightmost digit; EConvertError for a non-digit.
  static QString AppendMod10Digit(const QString &digits);
  // The angle as a turn from 0 up to 360 degrees: 360 is 0, -90 is 270.
  static double NormalAngle(double degrees);
  // Text with "0" put in front up to length (never cut).
  QString ZeroPad(int length) const { return Padded(text_, length); }
  static QString Padded(const QString &text, int length);

private:
  void ComputeModuleWidths();
  QString Encode();
  QString Encode2of5Interleaved();
  QString Encode2of5Industrial() const;
  QString Encode2of5Matrix() const;
  QString EncodeCode39(const QString &data) const;
  QString EncodeCode128();
  QString EncodeCode93(const QString &data) const;
  QString EncodeMSI() const;
  QString EncodePostNet() const;
  QString EncodeCodabar() const;
  QString EncodeEAN8();
  QString EncodeEAN13();
  QString EncodeUPC_A();
  QString EncodeUPC_E();
  QString EncodeUPC_Supp5();
  QString EncodeUPC_Supp2();
  [[noreturn]] void RaiseLength() const;

  QString source_; // the text as set, where every build starts
  QString text_;   // the text as the last build encoded it
  int modul_ = 1;
  double ratio_ = 2.0;
  TqlxBarcodeType typ_ = bcCodeEAN13;
  bool checksum_ = false;
  TqlxCheckSumMethod checkSumMethod_ = csmModulo10;
  double angle_ = 0;
  int height_ = 0;
  TColor color_ = clWhite;
  TColor colorBar_ = clBlack;
  std::uint8_t widths_[4] = {1, 2, 3, 4};
  int offsetX_ = 0, offsetY_ = 0;
};
