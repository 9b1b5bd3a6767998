// Dot-matrix objects: grid snapping, the printer font, the frame through the
// cell middles, prepared-page attributes and the bytes of printer commands.
#include "report/objects/dot_matrix_objects.h"

#include "platform/graphics/canvas.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "report/components/class_kinds.h"
#include "report/objects/memo_properties.h"
#include "report/resources/resources.h"
#include "report/text/layout_rounding.h"
#include "report/xml/xml_code_page_text.h"

#include <algorithm>

using qlx::layout::RoundInt;

namespace {

// Keeps dot-matrix report objects on a grid of character cells and turns their content into bytes
// for a character printer. Position setters, and size setters where overridden, snap the value to
// the grid and then hand it to the base class. Memos and lines hold a set of printer attributes
// that comes from the page while ParentFont is on and stays their own once it is off; only the
// memo also turns the set into a font. The functions at the end work without the grid setters:
// they decode printer codes and cut memo lines to the memo's rows and columns.
double SnapRound(double value, double cell) { return double(Round(value / cell)) * cell; }
// Cuts toward zero, so a negative value moves right or down to its grid line, not away from zero.
double SnapTrunc(double value, double cell) { return double(Trunc(value / cell)) * cell; }

// The FontStyle of the object's page when it is a dot-matrix page.
bool PageFontStyle(const TqlxComponent &object, TqlxDMPFontStyles &styles) {
  TqlxComponent *page = object.Page();
  if (!qlx::IsKindOf(page, qlx::DotMatrixPageKind))
    return false;
  // Found by name through the class metadata, so this code does not depend on the page class,
  // whose header includes this one.
  const TPropInfo *prop = page->ClassInfo()->FindProperty(QStringLiteral("FontStyle"));
  if (!prop)
    return false;
  // The mask keeps bits 0 to 8, one for each printer attribute. styles is written only on success,
  // so after false the caller's set is untouched.
  styles = TqlxDMPFontStyles::FromMask(std::uint32_t(prop->GetOrdValue(page)) & 0x1FF);
  return true;
}

// Only ASCII digits and letters count: the C library's test is undefined for
// the UTF-16 values a command text may hold.
bool IsHexDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

const TEnumInfo &GetEnumInfo(TqlxDMPFontStyle) {
  // The names stand in the order of the enumerators, so a name's index is its bit in the mask:
  // fsxBold 0, fsx15cpi 8.
  static const TEnumInfo info("TqlxDMPFontStyle", {"fsxBold", "fsxItalic", "fsxUnderline", "fsxSuperScript",
                                                    "fsxSubScript", "fsxCondensed", "fsxWide", "fsx12cpi",
                                                    "fsx15cpi"});
  return info;
}

AnsiString FontStyleToXML(TqlxDMPFontStyles styles) {
  // The leading space lets the result be appended straight after other attributes. Bold with
  // underline is 1 + 4 and gives FontStyle="5".
  return " FontStyle=\"" + WideToSystem(IntToStr(styles.Mask())) + "\"";
}

void SetPrinterFont(TFont &font, TqlxDMPFontStyles styles) {
  // Only three attributes have a counterpart in TFont. The others, such as fsxWide, leave the font
  // as it is and live on only in the set.
  TFontStyles fontStyles;
  if (styles.Contains(fsxBold))
    fontStyles.Include(fsBold);
  if (styles.Contains(fsxItalic))
    fontStyles.Include(fsItalic);
  if (styles.Contains(fsxUnderline))
    fontStyles.Include(fsUnderline);
  font.SetName(QStringLiteral("Courier New"));
  font.SetSize(12);
  font.SetStyle(fontStyles);
}

// --- TqlxDMPMemoView ----------------------------------------------------------------

const TClassInfo &TqlxDMPMemoView::StaticClassInfo() {
  using T = TqlxDMPMemoView;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxCustomMemoView> builder("TqlxDMPMemoView");
    qlx::report::AddMemoProperties(builder, {"AutoWidth", "AllowExpressions", "DataField", "DataSet", "DataSetName",
                                             "DisplayFormat", "ExpressionDelimiters", "FlowTo"});
    // Stored only while ParentFont is off; a followed style is taken from the page again.
    builder.Property("FontStyle", &T::FontStyle, &T::SetFontStyle).Stored(&T::IsFontStyleStored);
    qlx::report::AddMemoProperties(builder, {"Frame", "HAlign", "HideZeros", "Memo", "ParentFont", "RTLReading",
                                             "SuppressRepeated", "WordWrap"});
    builder.Property("TruncOutboundText", &T::TruncOutboundText, &T::SetTruncOutboundText).Default(false);
    qlx::report::AddMemoProperties(builder, {"VAlign"});
    return TClassInfo(builder);
  }();
  return info;
}

TqlxDMPMemoView::TqlxDMPMemoView(TComponent *owner) : TqlxCustomMemoView(owner) {
  // Gives the memo the printer font even when no dot-matrix page is found; the second call below
  // is needed only when a page supplies a style.
  ApplyFontStyle();
  TqlxDMPFontStyles pageStyles;
  if (ParentFont() && PageFontStyle(*this, pageStyles)) {
    // Assigned directly, as SetFontStyle would switch ParentFont off.
    fontStyle_ = pageStyles;
    ApplyFontStyle();
  }
}

void TqlxDMPMemoView::ApplyFontStyle() {
  // The printer font is fixed: changing it must not turn ParentFont off.
  Font()->SetOnChange(nullptr);
  SetPrinterFont(*Font(), fontStyle_);
  SetCharSpacing(0);
  SetLineSpacing(1);
  SetGapX(0);
  SetGapY(0);
}

void TqlxDMPMemoView::SetFontStyle(TqlxDMPFontStyles value) {
  fontStyle_ = value;
  // The qualified call bypasses the override below, which would apply the font a first time before
  // the call that follows.
  TqlxCustomMemoView::SetParentFont(false);
  ApplyFontStyle();
}

void TqlxDMPMemoView::SetParentFont(bool value) {
  TqlxCustomMemoView::SetParentFont(value);
  TqlxDMPFontStyles pageStyles;
  // Switching to false keeps the last style, so an object that stops following its page looks the
  // same until its own style is set.
  if (value && PageFontStyle(*this, pageStyles))
    fontStyle_ = pageStyles;
  ApplyFontStyle();
}

void TqlxDMPMemoView::SetLeft(double value) {
  // With baRight a left edge of 28 stays in the column it starts in, 19.2; rounding would move it
  // to 28.8.
  TqlxCustomMemoView::SetLeft(Align() == baRight ? SnapTrunc(value, qx1CharX) : SnapRound(value, qx1CharX));
}

void TqlxDMPMemoView::SetTop(double value) { TqlxCustomMemoView::SetTop(SnapRound(value, qx1CharY)); }

// A width of 50 is 5.2 columns and becomes 48; one below half a cell, such as 4, becomes 0.
void TqlxDMPMemoView::SetWidth(double value) { TqlxCustomMemoView::SetWidth(SnapRound(value, qx1CharX)); }

void TqlxDMPMemoView::SetHeight(double value) { TqlxCustomMemoView::SetHeight(SnapRound(value, qx1CharY)); }

void TqlxDMPMemoView::SetBoundsUnsnapped(double left, double top, double width, double height) {
  // The qualified calls skip this class's snapping setters. A later call of an ordinary setter
  // snaps its own value again.
  TqlxCustomMemoView::SetLeft(left);
  TqlxCustomMemoView::SetTop(top);
  TqlxCustomMemoView::SetWidth(width);
  TqlxCustomMemoView::SetHeight(height);
}

// Rounded to the nearest row, up or down: a measured 45 becomes 51, and 40 becomes 34.
double TqlxDMPMemoView::CalcHeight() { return SnapRound(TqlxCustomMemoView::CalcHeight(), qx1CharY); }

double TqlxDMPMemoView::CalcWidth() { return SnapRound(TqlxCustomMemoView::CalcWidth(), qx1CharX); }

void TqlxDMPMemoView::DrawFrame() {
  // The base DrawFrame takes no arguments, so the wider rectangle is passed through the members
  // that hold the object's device bounds; these copies allow them to be put back.
  const int x = x_, y = y_, x1 = x1_, y1 = y1_;
  // Each edge moves outward by half a cell before scaling. With scale 1 and offset 0, a memo at
  // 19.2 that is 48 wide gets its frame from 14.4, rounded to 14, to 72.
  x_ = RoundInt(offsetX_ + scaleX_ * (AbsLeft() - qx1CharX / 2));
  y_ = RoundInt(offsetY_ + scaleY_ * (AbsTop() - qx1CharY / 2));
  x1_ = RoundInt(offsetX_ + scaleX_ * (AbsLeft() + Width() + qx1CharX / 2));
  y1_ = RoundInt(offsetY_ + scaleY_ * (AbsTop() + Height() + qx1CharY / 2));
  TqlxCustomMemoView::DrawFrame();
  x_ = x, y_ = y, x1_ = x1, y1_ = y1;
}

QString TqlxDMPMemoView::ClassDescription() const { return qlxResources().Get("obDMPText"); }

AnsiString TqlxDMPMemoView::WriteDiff(TqlxComponent *reference) {
  AnsiString text = TqlxCustomMemoView::WriteDiff(reference);
  auto *other = dynamic_cast<TqlxDMPMemoView *>(reference);
  // A reference of another class makes the cast null, and then no style is written.
  if (other && fontStyle_ != other->fontStyle_)
    text += FontStyleToXML(fontStyle_);
  return text;
}

// --- TqlxDMPLineView ------------------------------------------------------------------

const TClassInfo &TqlxDMPLineView::StaticClassInfo() {
  using T = TqlxDMPLineView;
  static const TClassInfo info = TClassBuilder<T, TqlxCustomLineView>("TqlxDMPLineView")
                                     .Property("FontStyle", &T::FontStyle, &T::SetFontStyle)
                                     .Stored(&T::IsFontStyleStored)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("ParentFont", &T::ParentFont, &T::SetParentFont)
                                     .Default(true);
  return info;
}

TqlxDMPLineView::TqlxDMPLineView(TComponent *owner) : TqlxCustomLineView(owner) {
  TqlxDMPFontStyles pageStyles;
  // Only the set is taken over; unlike the memo, a line applies no printer font.
  if (ParentFont() && PageFontStyle(*this, pageStyles))
    fontStyle_ = pageStyles;
}

void TqlxDMPLineView::SetFontStyle(TqlxDMPFontStyles value) {
  fontStyle_ = value;
  TqlxCustomLineView::SetParentFont(false);
}

void TqlxDMPLineView::SetParentFont(bool value) {
  TqlxCustomLineView::SetParentFont(value);
  TqlxDMPFontStyles pageStyles;
  // The style stays unchanged when following is turned off, or when the page is not a dot-matrix
  // page.
  if (value && PageFontStyle(*this, pageStyles))
    fontStyle_ = pageStyles;
}

void TqlxDMPLineView::SetLeft(double value) {
  // Negative values are tested first, whatever the alignment. As SnapTrunc cuts toward zero, the
  // half cell must be subtracted to reach the middle of the same cell: -12 gives -9.6 - 4.8 =
  // -14.4. A positive 25 gives 19.2 + 4.8 = 24. With baRight the value is rounded to a cell edge
  // and the line goes into the cell before it: 25 gives 28.8 - 4.8 = 24.
  if (value < 0)
    value = SnapTrunc(value, qx1CharX) - qx1CharX / 2;
  else if (Align() == baRight)
    value = SnapRound(value, qx1CharX) - qx1CharX / 2;
  else
    value = SnapTrunc(value, qx1CharX) + qx1CharX / 2;
  TqlxCustomLineView::SetLeft(value);
}

void TqlxDMPLineView::SetTop(double value) {
  // A top of 40 gives 34 + 8.5 = 42.5. Cutting keeps a stored middle stable, as 42.5 is 2.5 rows
  // and comes back as 42.5.
  TqlxCustomLineView::SetTop(SnapTrunc(value, qx1CharY) + qx1CharY / 2);
}

void TqlxDMPLineView::SetWidth(double value) {
  // With baWidth the line must not outgrow the width it is given: 105 becomes 96, where rounding
  // would make it 105.6.
  TqlxCustomLineView::SetWidth(Align() == baWidth ? SnapTrunc(value, qx1CharX) : SnapRound(value, qx1CharX));
}

QString TqlxDMPLineView::ClassDescription() const { return qlxResources().Get("obDMPLine"); }

AnsiString TqlxDMPLineView::WriteDiff(TqlxComponent *reference) {
  AnsiString text = TqlxCustomLineView::WriteDiff(reference);
  auto *other = dynamic_cast<TqlxDMPLineView *>(reference);
  if (other && fontStyle_ != other->fontStyle_)
    text += FontStyleToXML(fontStyle_);
  return text;
}

// --- TqlxDMPCommand -------------------------------------------------------------------

const TClassInfo &TqlxDMPCommand::StaticClassInfo() {
  using T = TqlxDMPCommand;
  static const TClassInfo info =
      TClassBuilder<T, TqlxView>("TqlxDMPCommand").Property("Command", &T::Command, &T::SetCommand);
  return info;
}

// Only the position of a command is snapped; its size keeps the base class's handling.
void TqlxDMPCommand::SetLeft(double value) { TqlxView::SetLeft(SnapRound(value, qx1CharX)); }

void TqlxDMPCommand::SetTop(double value) { TqlxView::SetTop(SnapRound(value, qx1CharY)); }

QString TqlxDMPCommand::ClassDescription() const { return qlxResources().Get("obDMPCmd"); }

AnsiString TqlxDMPCommand::WriteDiff(TqlxComponent *reference) {
  AnsiString text = TqlxView::WriteDiff(reference);
  auto *other = dynamic_cast<TqlxDMPCommand *>(reference);
  // The command is free text, so it is escaped before it goes between the quotes, which the
  // numeric FontStyle does not need.
  if (other && command_ != other->command_)
    text += " Command=\"" + XMLEscapeSystemText(command_) + "\"";
  return text;
}

// --- Export helpers ---------------------------------------------------------------------

QByteArray CommandBytes(const TqlxDMPCommand &command) { return DecodePrinterCodes(command.Command()); }

QByteArray DecodePrinterCodes(const QString &text) {
  QByteArray bytes;
  if (text.startsWith('#')) {
    // The first "#" is dropped so that split yields no empty code before it: "#27#64" gives 27 and
    // 64. A lone "#" still yields one empty code, which goes to StrToInt.
    const QStringList codes = text.mid(1).split('#');
    // Codes above 255 wrap to their low byte, so 300 is sent as 44.
    for (const QString &code : codes)
      bytes += char(StrToInt(code) & 0xFF);
    return bytes;
  }
  // The bound i + 1 leaves out an unpaired last digit, so "1B4" gives the single byte 1B; empty
  // text gives no bytes.
  for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
    const QString pair = text.mid(i, 2);
    // Both characters are checked first because toInt would accept a pair such as "+5" and returns
    // 0 for text it cannot read.
    if (!IsHexDigit(pair[0]) || !IsHexDigit(pair[1]))
      throw EConvertError("'" + pair + "' is not a valid integer value");
    bytes += char(pair.toInt(nullptr, 16));
  }
  return bytes;
}

AnsiString DMPMemoGridText(const TqlxDMPMemoView &memo) {
  // Rounding absorbs floating-point error in the division, which cutting could turn into a lost
  // row, and settles bounds set off the grid.
  const int rows = int(Round(memo.Height() / qx1CharY));
  const int columns = int(Round(memo.Width() / qx1CharX));
  const TqlxWideStrings &lines = *memo.Memo();
  AnsiString text;
  // Missing lines are not filled up and short ones not padded: at 34 by 48 the lines "Invoice",
  // "No" and "Total" give "Invoi" and "No". The cut counts characters before conversion to bytes.
  // A negative column count is raised to 0, as left would return the whole line for it.
  for (int i = 0; i < std::min(rows, lines.Count()); ++i)
    text += WideToSystem(lines.Get(i).left(std::max(columns, 0))) + "\r\n";
  return text;
}
