// Report objects of dot-matrix pages, laid out for character printers: every
// position and size lies on a grid of character cells (qx1CharX by qx1CharY
// report pixels), text is in one monospaced printer font whose only variations
// are printer attributes, and a command object carries raw printer bytes.
#pragma once

#include "platform/rtl/sets.h"
#include "platform/rtl/types.h"
#include "report/objects/bands.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"

#include <QByteArray>

// Printer attributes, bits 0-8; written as the integer value of the set.
enum TqlxDMPFontStyle {
  fsxBold,
  fsxItalic,
  fsxUnderline,
  fsxSuperScript,
  fsxSubScript,
  fsxCondensed,
  fsxWide,
  fsx12cpi,
  fsx15cpi
};
using TqlxDMPFontStyles = TSet<TqlxDMPFontStyle>;
const TEnumInfo &GetEnumInfo(TqlxDMPFontStyle);

// ` FontStyle="n"` with the set's integer value.
AnsiString FontStyleToXML(TqlxDMPFontStyles styles);
// The printer font: "Courier New", 12 points, bold, italic and underline from styles.
void SetPrinterFont(TFont &font, TqlxDMPFontStyles styles);

class TqlxDMPMemoView : public TqlxCustomMemoView {
  QLX_CLASS_INFO(TqlxDMPMemoView)
public:
  explicit TqlxDMPMemoView(TComponent *owner);

  // Column snapping: right-aligned objects keep to the column they start in.
  void SetLeft(double value) override;
  void SetTop(double value) override;
  void SetWidth(double value) override;
  void SetHeight(double value) override;
  // On a dot-matrix page, following the parent also takes the page's FontStyle.
  void SetParentFont(bool value) override;
  // The text object's measures, snapped to whole rows and columns.
  double CalcHeight() override;
  double CalcWidth() override;
  // The frame runs through the middle of the cells around the object.
  void DrawFrame() override;
  QString ClassDescription() const override;
  AnsiString WriteDiff(TqlxComponent *reference) override;

  // The printer font "Courier New", 12 points, bold, italic and underline from
  // FontStyle; character spacing and gaps 0, line spacing 1.
  void ApplyFontStyle();
  // Sets the bounds as given, off the grid.
  void SetBoundsUnsnapped(double left, double top, double width, double height);

  TqlxDMPFontStyles FontStyle() const { return fontStyle_; }
  // Also makes ParentFont false.
  void SetFontStyle(TqlxDMPFontStyles value);
  bool IsFontStyleStored() const { return !ParentFont(); }
  bool TruncOutboundText() const { return truncOutboundText_; }
  void SetTruncOutboundText(bool value) { truncOutboundText_ = value; }

private:
  TqlxDMPFontStyles fontStyle_;
  bool truncOutboundText_ = false;
};

class TqlxDMPLineView : public TqlxCustomLineView {
  QLX_CLASS_INFO(TqlxDMPLineView)
public:
  explicit TqlxDMPLineView(TComponent *owner);

  // Lines run through the middle of character cells.
  void SetLeft(double value) override;
  void SetTop(double value) override;
  void SetWidth(double value) override;
  void SetParentFont(bool value) override;
  QString ClassDescription() const override;
  AnsiString WriteDiff(TqlxComponent *reference) override;

  TqlxDMPFontStyles FontStyle() const { return fontStyle_; }
  // Also makes ParentFont false.
  void SetFontStyle(TqlxDMPFontStyles value);
  bool IsFontStyleStored() const { return !ParentFont(); }

private:
  TqlxDMPFontStyles fontStyle_;
};

class TqlxDMPCommand : public TqlxView {
  QLX_CLASS_INFO(TqlxDMPCommand)
public:
  using TqlxView::TqlxView;

  void SetLeft(double value) override;
  void SetTop(double value) override;
  QString ClassDescription() const override;
  AnsiString WriteDiff(TqlxComponent *reference) override;

  // The bytes to send: decimal codes each after "#" ("#27#64") or pairs of
  // hexadecimal digits ("1B40").
  const QString &Command() const { return command_; }
  void SetCommand(const QString &value) { command_ = value; }

private:
  QString command_;
};

// The bytes of a command: with a leading "#" each text between two "#" is a
// decimal code (its low 8 bits); otherwise pairs of hexadecimal digits, a
// final single digit ignored. A code that is no number raises EConvertError
// "'<text>' is not a valid integer value".
QByteArray CommandBytes(const TqlxDMPCommand &command);
// The bytes of a printer code text, read as CommandBytes reads a command.
QByteArray DecodePrinterCodes(const QString &text);
// The memo's lines clipped to its grid: at most Height / 17 lines (rounded),
// each cut to its first Width / 9.6 characters (rounded) and ended by CR LF.
AnsiString DMPMemoGridText(const TqlxDMPMemoView &memo);
