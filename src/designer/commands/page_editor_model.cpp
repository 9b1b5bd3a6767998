// The page dialog's fields and what OK does with them.
#include "designer/commands/page_editor_model.h"

#include "designer/settings/designer_units.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "report/objects/column_bounds.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"
#include "report/objects/subreport.h"
#include "report/resources/resources.h"
#include "report/text/number_text.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kDefaultBin = 7;

} // namespace

// Fills the fields from the page, turning millimetres into the dialog's units. Show keeps the
// exact length beside each text, so a field left alone need not be converted back from its rounded
// form.
TqlxPageEditorModel::TqlxPageEditorModel(TqlxReportPage &page, TqlxCustomPrinter &printer, int units)
    : page_(page), printer_(printer), units_(units), papers_(PrinterPaperChoices(printer)) {
  paperIndex_ = IndexOfPaperChoice(papers_, page.PaperSize());
  // A paper the printer does not list becomes the custom paper, or the first entry if that is
  // missing too. With no papers at all the index is still 0, so code that uses it checks for an
  // empty list first.
  if (paperIndex_ < 0)
    paperIndex_ = std::max(0, IndexOfPaperChoice(papers_, CustomPaperSize));
  Width = Show(lnWidth, page.PaperWidth());
  Height = Show(lnHeight, page.PaperHeight());
  landscape_ = page.Orientation() == poLandscape;
  LeftMargin = Show(lnLeft, page.LeftMargin());
  RightMargin = Show(lnRight, page.RightMargin());
  TopMargin = Show(lnTop, page.TopMargin());
  BottomMargin = Show(lnBottom, page.BottomMargin());
  // A bin unknown to the printer falls back to kDefaultBin, then to the first entry.
  const auto binIndex = [&](int bin) {
    const int index = printer.IndexOfBin(bin);
    return index >= 0 ? index : std::max(0, printer.IndexOfBin(kDefaultBin));
  };
  BinIndex = binIndex(page.Bin());
  BinOtherPagesIndex = binIndex(page.BinOtherPages());
  Columns = page.Columns();
  ColumnWidth = Show(lnColumnWidth, page.ColumnWidth());
  for (int i = 0; i < page.ColumnPositions()->Count(); ++i) {
    const QString position = page.ColumnPositions()->Strings(i);
    // Text that is no number is shown as it is, with no length remembered, so InputError can
    // report it.
    if (!IsFloatText(position)) {
      ColumnPositions << position;
      continue;
    }
    const double millimetres = StrToFloatAny(position);
    ColumnPositions << Shown(true, millimetres);
    shownPositions_.push_back({ColumnPositions.back(), millimetres});
  }
  Duplex = int(page.Duplex());
  PrintOnPreviousPage = page.PrintOnPreviousPage();
  MirrorMargins = page.MirrorMargins();
  LargeDesignHeight = page.LargeDesignHeight();
  EndlessWidth = page.EndlessWidth();
  EndlessHeight = page.EndlessHeight();
}

QString TqlxPageEditorModel::UnitText() const {
  static const char *const keys[] = {"uCm", "uInch", "uPix", "uChar"};
  // The clamp keeps the lookup inside the four keys: units of 5 would use the last one.
  return qlxResources().Get(keys[std::clamp(units_, 0, 3)]);
}

QStringList TqlxPageEditorModel::BinNames() const {
  QStringList names;
  for (int i = 0; i < printer_.BinList()->Count(); ++i)
    names << printer_.BinList()->Strings(i);
  return names;
}

// Selects the paper on the printer and shows the size the printer then reports. An index outside
// the list changes nothing.
void TqlxPageEditorModel::ChoosePaper(int index) {
  if (index < 0 || index >= int(papers_.size()))
    return;
  paperIndex_ = index;
  const int paper = papers_[size_t(index)].number;
  // A custom paper needs the typed size; OK reports a size that is no number.
  if (!IsFloatText(Width) || !IsFloatText(Height)) {
    if (paper == CustomPaperSize)
      return;
    // The printer needs numbers to be called with. These zeros are only passed in, and the paper's
    // own size replaces them below.
    Width = Height = QStringLiteral("0");
  }
  printer_.SelectPaper(paper, landscape_, Read(lnWidth, Width), Read(lnHeight, Height));
  Width = Show(lnWidth, printer_.PaperWidth());
  Height = Show(lnHeight, printer_.PaperHeight());
}

void TqlxPageEditorModel::ChooseOrientation(bool landscape) {
  // Choosing the same orientation again must do nothing, or a custom paper would be turned back.
  if (landscape == landscape_)
    return;
  landscape_ = landscape;
  // A custom paper turns with the page.
  if (papers_.empty() || papers_[size_t(paperIndex_)].number == CustomPaperSize) {
    std::swap(Width, Height);
    // The remembered lengths move with their texts. Otherwise a field showing the old height would
    // be paired with the old width's millimetres.
    std::swap(shown_[lnWidth], shown_[lnHeight]);
  }
  ChoosePaper(paperIndex_);
}

void TqlxPageEditorModel::SizeTyped() { paperIndex_ = 0; }

// Spreads the columns evenly over the printable width. With 210 mm paper, 10 mm side margins and 2
// columns, 190 mm gives a width of 95 mm and positions 0 and 95. A count of 0 or less is laid out
// as one column, though Columns keeps the count given.
void TqlxPageEditorModel::ColumnsChanged(int count) {
  Columns = count;
  const int n = count > 0 ? count : 1;
  // From the lengths behind the fields: rounded fields would show a column
  // width the page does not get.
  const double printable = PrintableWidth();
  const double width = MillimetresToUnits(units_, true, printable) / n;
  const double millimetres = printable / n;
  ColumnWidth = FloatToStrShort(width);
  shown_[lnColumnWidth] = {ColumnWidth, millimetres};
  ColumnPositions.clear();
  shownPositions_.clear();
  // Each position is a multiple of the width rather than a running sum, so rounding errors do not
  // add up.
  for (int i = 0; i < n; ++i) {
    ColumnPositions << FloatToStrShort(i * width);
    shownPositions_.push_back({ColumnPositions.back(), i * millimetres});
  }
}

// Returns the first problem's message, or an empty string when there is none. The order matters:
// all fields are shown to be numbers first, so the later checks can read them as lengths.
QString TqlxPageEditorModel::InputError() const {
  QStringList fields = {Width, Height, LeftMargin, TopMargin, RightMargin, BottomMargin, ColumnWidth};
  fields << ColumnPositions;
  for (const QString &field : fields) {
    try {
      StrToFloatAny(field);
    } catch (const EConvertError &error) {
      return error.Message();
    }
  }
  try {
    CheckNotNegative();
  } catch (const Exception &error) {
    return error.Message();
  }
  const QString room = PaperRoomError(Read(lnWidth, Width), Read(lnHeight, Height), Read(lnLeft, LeftMargin),
                                      Read(lnRight, RightMargin), Read(lnTop, TopMargin), Read(lnBottom, BottomMargin));
  if (!room.isEmpty())
    return room;
  try {
    CheckColumns();
  } catch (const Exception &error) {
    return error.Message();
  }
  return QString();
}

// In millimetres. The width and both side margins must be readable as numbers, or the conversion
// throws.
double TqlxPageEditorModel::PrintableWidth() const {
  return Read(lnWidth, Width) - Read(lnLeft, LeftMargin) - Read(lnRight, RightMargin);
}

void TqlxPageEditorModel::CheckColumns() const { CheckColumnsFit(page_.Name(), Columns, PrintableWidth() * qx01cm); }

// Throws at the first negative length; zero is accepted.
void TqlxPageEditorModel::CheckNotNegative() const {
  const std::pair<TLength, const QString *> lengths[] = {
      {lnWidth, &Width},       {lnHeight, &Height},           {lnLeft, &LeftMargin},        {lnTop, &TopMargin},
      {lnRight, &RightMargin}, {lnBottom, &BottomMargin}, {lnColumnWidth, &ColumnWidth}};
  for (const auto &[length, text] : lengths)
    if (Read(length, *text) < 0)
      throw Exception(QStringLiteral("A length cannot be negative: %1").arg(*text));
  for (const QString &position : ColumnPositions)
    if (ReadPosition(position) < 0)
      throw Exception(QStringLiteral("A length cannot be negative: %1").arg(position));
}

// Gives the same settings to the page and to the report pages of the sub-reports among its
// objects. Throws when a field is unreadable or a check fails.
void TqlxPageEditorModel::Apply() {
  // Every field is read and the columns checked before a page changes, so a
  // bad one changes nothing.
  const double width = Read(lnWidth, Width), height = Read(lnHeight, Height);
  const double margins[4] = {Read(lnLeft, LeftMargin), Read(lnTop, TopMargin), Read(lnRight, RightMargin),
                             Read(lnBottom, BottomMargin)};
  const double columnWidth = Read(lnColumnWidth, ColumnWidth);
  QStringList positions;
  // Positions are stored as millimetre text whatever the dialog's units, which is how the
  // constructor reads them.
  for (const QString &position : ColumnPositions)
    positions << FloatToStrShort(ReadPosition(position));
  CheckNotNegative();
  CheckColumns();
  std::vector<TqlxReportPage *> pages = {&page_};
  for (TqlxComponent *object : page_.AllObjects())
    if (auto *subreport = dynamic_cast<TqlxSubreport *>(object))
      if (auto *page = dynamic_cast<TqlxReportPage *>(subreport->Page()))
        pages.push_back(page);
  for (TqlxReportPage *page : pages)
    ApplyTo(*page, width, height, margins, columnWidth, positions);
}

void TqlxPageEditorModel::ApplyTo(TqlxReportPage &page, double width, double height, const double margins[4],
                                  double columnWidth, const QStringList &positions) const {
  page.SetOrientation(landscape_ ? poLandscape : poPortrait);
  // Width and height are passed as the fields show them, already turned for the orientation.
  // Without a paper list the page gets the custom paper.
  page.SetSizeAndDimensions(papers_.empty() ? CustomPaperSize : papers_[size_t(paperIndex_)].number, width, height);
  page.SetLeftMargin(margins[0]);
  page.SetTopMargin(margins[1]);
  page.SetRightMargin(margins[2]);
  page.SetBottomMargin(margins[3]);
  const TStringList *bins = printer_.BinList();
  // An index outside the list, as with a printer that has no bins, leaves the page's bin
  // unchanged.
  if (BinIndex >= 0 && BinIndex < bins->Count())
    page.SetBin(bins->Tags(BinIndex));
  if (BinOtherPagesIndex >= 0 && BinOtherPagesIndex < bins->Count())
    page.SetBinOtherPages(bins->Tags(BinOtherPagesIndex));
  page.SetColumns(Columns);
  page.SetColumnWidth(columnWidth);
  TStringList list;
  for (const QString &position : positions)
    list.Add(position);
  page.SetColumnPositions(&list);
  page.SetPrintOnPreviousPage(PrintOnPreviousPage);
  page.SetMirrorMargins(MirrorMargins);
  page.SetEndlessWidth(EndlessWidth);
  page.SetEndlessHeight(EndlessHeight);
  page.SetLargeDesignHeight(LargeDesignHeight);
  // Held to 0 to 3 before the cast, so a field of 5 becomes 3.
  page.SetDuplex(TqlxDuplexMode(std::clamp(Duplex, 0, 3)));
}

QString TqlxPageEditorModel::Shown(bool isX, double millimetres) const {
  return FloatToStrShort(MillimetresToUnits(units_, isX, millimetres));
}

// The reverse of Shown; both need the same isX for a length to come back unchanged.
double TqlxPageEditorModel::Typed(bool isX, const QString &text) const {
  return UnitsToMillimetres(units_, isX, StrToFloatAny(text));
}

// Stores the text and its exact millimetres together, so they must be renewed together whenever a
// field is filled by code.
QString TqlxPageEditorModel::Show(TLength length, double millimetres) {
  shown_[length] = {Shown(IsX(length), millimetres), millimetres};
  return shown_[length].text;
}

double TqlxPageEditorModel::Read(TLength length, const QString &text) const {
  return shown_[length].Read(text, [&](const QString &typed) { return Typed(IsX(length), typed); });
}

// Looks the position up by its text, not its place in the list, so lines can be added or removed
// without losing the exact lengths of the others. If 66.666 mm was shown as "66.67", that text
// still gives 66.666. Text not found was typed and is converted.
double TqlxPageEditorModel::ReadPosition(const QString &text) const {
  for (const TqlxShownLength &position : shownPositions_)
    if (position.text == text)
      return position.millimetres;
  return Typed(true, text);
}
