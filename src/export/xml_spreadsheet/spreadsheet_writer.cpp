// Writing the XML spreadsheet from the export grid, line by line, each line
// followed by CR LF.
#include "export/xml_spreadsheet/spreadsheet_writer.h"

#include "export/export_colors.h"
#include "export/grid/alignment_name.h"
#include "export/grid/export_matrix.h"
#include "export/line_sink.h"
#include "export/xml_spreadsheet/spreadsheet_text.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/font_face.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "report/resources/progress_form.h"
#include "report/resources/resources.h"

#include <QDateTime>
#include <QIODevice>
#include <memory>

namespace {

// The homesite processing instruction's address.
constexpr const char *HomeSite = "https://quillax.example/designer";

// Fixed-point with two decimals and "." whatever the locale, as QByteArray::number formats in the
// C locale: 20 / 1.376 gives "14.53".
QByteArray TwoDecimals(double value) { return QByteArray::number(value, 'f', 2); }

const char *SpreadsheetVerticalName(TqlxVAlign align) {
  switch (align) {
  case vaBottom:
    return "Bottom";
  case vaCenter:
    return "Center";
  default:
    return "Top";
  }
}

// Turns a 0 to 359 degree rotation into the signed angle of ss:Rotate: 1 to 90 stay as they are,
// 270 to 359 become -90 to -1, so 315 gives "-45". 0, 91 to 269 and values outside the circle give
// no attribute at all.
QByteArray RotationAttribute(int rotation) {
  if (rotation >= 1 && rotation <= 90)
    return "ss:Rotate=\"" + QByteArray::number(rotation) + '"';
  if (rotation >= 270 && rotation <= 359)
    return "ss:Rotate=\"" + QByteArray::number(rotation - 360) + '"';
  return {};
}

// number is the style's zero-based index in the grid. The ID built from it, "s3" for index 3, is
// what a cell with StyleNo 3 names, so both places must build it the same way.
void WriteStyle(TqlxLineSink &sink, const TqlxIEMStyle &style, int number) {
  sink.Line("<Style ss:ID=\"s" + QByteArray::number(number) + "\">");
  const TFontStyles fontStyle = style.Font.Style();
  // The element stays open through the following tests, so that each font style can still add its
  // attribute before "/>" ends the line.
  sink << "<Font ss:FontName=\"" << SpreadsheetXmlText(style.Font.Name()) << "\" ss:Size=\""
       << QByteArray::number(FontEmPoints(style.Font)) << "\" ss:Color=\"" << LowerHexColor(style.Font.Color()) << "\"";
  if (fontStyle.Contains(fsBold))
    sink << " ss:Bold=\"1\"";
  if (fontStyle.Contains(fsItalic))
    sink << " ss:Italic=\"1\"";
  if (fontStyle.Contains(fsUnderline))
    sink << " ss:Underline=\"Single\"";
  sink.Line("/>");
  sink.Line("<Interior ss:Color=\"" + LowerHexColor(style.Color) + "\" ss:Pattern=\"Solid\"/>");
  sink.Line(QByteArray("<Alignment ss:Horizontal=\"") + HorizontalAlignName(style.HAlign) + "\" ss:Vertical=\"" +
            SpreadsheetVerticalName(style.VAlign) + "\" ss:WrapText=\"1\" " + RotationAttribute(style.Rotation) + "/>");
  sink.Line("<Borders>");
  static const struct {
    int side;
    const char *name;
  } sides[] = {{iemLeft, "Left"}, {iemRight, "Right"}, {iemTop, "Top"}, {iemBottom, "Bottom"}};
  // FrameSides is a bit set, tested once per side; without a set bit the Borders element stays
  // empty. Any frame wider than 1 gets weight 3, all others weight 1.
  for (const auto &side : sides)
    if (style.FrameSides & side.side)
      sink.Line(QByteArray("<Border ss:Position=\"") + side.name + "\" ss:LineStyle=\"Continuous\" ss:Weight=\"" +
                (style.FrameWidth > 1 ? "3" : "1") + "\" ss:Color=\"" + LowerHexColor(style.FrameColor) + "\" />");
  sink.Line("</Borders>");
  // Styles that are not numeric, have no format string or have exactly "%2.2n" get no NumberFormat
  // element; "%2.0n" gives "#,##0".
  const QString &format = style.DisplayFormat.FormatStr();
  if (style.DisplayFormat.Kind() == fkNumeric && !format.isEmpty() && format != QLatin1String("%2.2n"))
    sink.Line("<NumberFormat ss:Format=\"" + SpreadsheetXmlText(NumberFormatFor(format)) + "\"/>");
  sink.Line("</Style>");
}

// The number of a numeric cell's text; a currency format's amount is one as
// well, its currency string and the parentheses of a negative read off.
std::optional<QString> CellNumber(const QString &text, const TqlxFormat &format) {
  // A text of digits in a cell without a numeric format stays text, so "00123" keeps its leading
  // zeros.
  if (format.Kind() != fkNumeric)
    return std::nullopt;
  const bool withDecimals = FormatWritesDecimals(format.FormatStr());
  // Tested before the currency case, so a currency amount of only digits and separators is read
  // here too. SpreadsheetAmount gets the texts with other characters, such as "($1.50)", which
  // becomes "-1.50".
  if (IsNumericText(text))
    return SpreadsheetNumber(text, format.DecimalSeparator(), FormatSettings(), withDecimals);
  if (format.FormatStr().endsWith(QLatin1Char('m')))
    return SpreadsheetAmount(text, format.DecimalSeparator(), FormatSettings(), withDecimals);
  return std::nullopt;
}

// The memo lines are joined with CR LF because SpreadsheetCellText turns that pair into one line
// break. An object without a style, or whose text CellNumber does not accept, is written as a
// string.
QByteArray CellData(const TqlxIEMObject &object) {
  const QString text = object.Memo.join(QLatin1String("\r\n"));
  if (object.Style)
    if (auto number = CellNumber(text, object.Style->DisplayFormat))
      return "<Data ss:Type=\"Number\">" + number->toUtf8() + "</Data>";
  return "<Data ss:Type=\"String\">" + SpreadsheetCellText(text) + "</Data>";
}

} // namespace

// Writes the parts in a fixed order: properties, styles, columns, rows, page setup, page breaks.
// The row loop collects the page breaks that are written after the table. Objects are marked as
// written in the grid and the marks are left set, so a second pass over the same marks would skip
// those cells.
void WriteSpreadsheet(TqlxIEMatrix &grid, const TqlxSpreadsheetDocument &document, QIODevice &out) {
  TqlxLineSink sink(out);
  sink.Line("<?xml version=\"1.0\"?>");
  sink.Line("<?mso-application progid=\"Excel.Sheet\"?>");
  sink.Line("<?qx-application created=\"" + SpreadsheetXmlText(document.Creator) + "\"?>");
  sink.Line(QByteArray("<?qx-application homesite=\"") + HomeSite + "\"?>");
  sink.Line("<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"");
  sink.Line(" xmlns:o=\"urn:schemas-microsoft-com:office:office\"");
  sink.Line(" xmlns:x=\"urn:schemas-microsoft-com:office:excel\"");
  sink.Line(" xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"");
  sink.Line(" xmlns:html=\"http://www.w3.org/TR/REC-html40\">");
  sink.Line("<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">");
  sink.Line("<Title>" + SpreadsheetXmlText(document.Title) + "</Title>");
  sink.Line("<Author>" + SpreadsheetXmlText(document.Author) + "</Author>");
  sink.Line("<Created>" + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + "</Created>");
  sink.Line("<Version>" + SpreadsheetXmlText(document.Version) + "</Version>");
  sink.Line("</DocumentProperties>");
  sink.Line("<ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\">");
  sink.Line("<ProtectStructure>False</ProtectStructure>");
  sink.Line("<ProtectWindows>False</ProtectWindows>");
  sink.Line("</ExcelWorkbook>");
  // The same option decides whether cells carry a StyleID, so no cell names a style that was left
  // out.
  if (document.ExportStyles) {
    sink.Line("<Styles>");
    for (int i = 0; i < grid.StyleCount(); ++i)
      WriteStyle(sink, *grid.StyleByIndex(i), i);
    sink.Line("</Styles>");
  }
  sink.Line("<Worksheet ss:Name=\"Page 1\">");
  sink.Line("<Table ss:ExpandedColumnCount=\"" + QByteArray::number(grid.Width()) + "\" ss:ExpandedRowCount=\"" +
            QByteArray::number(grid.Height()) + "\" x:FullColumns=\"1\" x:FullRows=\"1\">");
  // A column lies between two neighbouring positions, so Width() positions give Width() - 1
  // columns. 1.376 pixels make a point: positions 0 and 68.8 give a width of "50.00".
  for (int g = 1; g < grid.Width(); ++g)
    sink.Line("<Column ss:AutoFitWidth=\"0\" ss:Width=\"" +
              TwoDecimals((grid.ColumnPos(g) - grid.ColumnPos(g - 1)) / 1.376) + "\"/>");

  std::unique_ptr<TqlxProgress> progress;
  if (document.ShowProgress) {
    progress = std::make_unique<TqlxProgress>();
    progress->Start(grid.PageCount(), QStringLiteral("Exporting pages"), true, true);
  }
  std::vector<int> breaks;
  int page = 0;
  bool cancelled = false;
  for (int i = 0; i + 1 < grid.Height(); ++i) {
    // page is the next break to look for, and checking it against PageCount() first keeps
    // PageBreakPos within its range. A row takes at most one break, the first not yet used that
    // lies at or above the row's top.
    const bool isBreak = page < grid.PageCount() && grid.PageBreakPos(page) <= grid.RowPos(i);
    // Looks at a cancel noticed in an earlier row. Leaving here, before the next Row element is
    // opened, keeps the elements balanced for the closing lines below.
    if (cancelled && isBreak)
      break;
    if (isBreak) {
      ++page;
      breaks.push_back(i + 1);
      if (progress)
        progress->Step();
    }
    // Once true it stays true. From this row up to the next page break, rows are still written
    // with their heights but without cells.
    cancelled = cancelled || (progress && progress->Terminated());
    sink.Line("<Row ss:Height=\"" + TwoDecimals((grid.RowPos(i + 1) - grid.RowPos(i)) / 1.376) + "\">");
    for (int j = 0; j < grid.Width() && !cancelled; ++j) {
      const int index = grid.GetCell(j, i);
      TqlxIEMObject *object = grid.ObjectByIndex(index);
      // An empty grid position still gets a cell element, with its column counted from 1.
      if (!object) {
        sink << "<Cell ss:Index=\"" << (j + 1LL);
        sink.Line("\" />");
        continue;
      }
      // A merged object is found at each grid position it covers. The first one met, going row by
      // row, writes it and the mark makes the others skip. The explicit ss:Index keeps later cells
      // in their columns despite the gaps.
      if (object->WrittenMark || !object->TextCell)
        continue;
      object->WrittenMark = 1;
      const TqlxIEMPlacementBox box = grid.ObjectPlacement(index);
      sink << "<Cell ss:Index=\"" << (j + 1LL) << "\" ";
      // The merge attributes count the additional cells only: an object three columns wide gets
      // MergeAcross 2, and one column wide gets none.
      if (box.DX > 1)
        sink << "ss:MergeAcross=\"" << (box.DX - 1LL) << "\" ";
      if (box.DY > 1)
        sink << "ss:MergeDown=\"" << (box.DY - 1LL) << "\" ";
      if (document.ExportStyles && object->StyleNo >= 0)
        sink << "ss:StyleID=\"s" << (object->StyleNo + 0LL) << "\" ";
      sink.Line(">");
      sink.Line(CellData(*object));
      sink.Line("</Cell>");
    }
    sink.Line("</Row>");
  }
  progress.reset();
  sink.Line("</Table>");
  sink.Line("<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">");
  sink.Line("<PageSetup>");
  if (document.Landscape)
    sink.Line("<Layout x:Orientation=\"Landscape\"/>");
  sink.Line("<PageMargins x:Bottom=\"" + TwoDecimals(document.MarginBottom / 26.6) + "\" x:Left=\"" +
            TwoDecimals(document.MarginLeft / 26.6) + "\" x:Right=\"" + TwoDecimals(document.MarginRight / 26.6) +
            "\" x:Top=\"" + TwoDecimals(document.MarginTop / 26.6) + "\"/>");
  sink.Line("</PageSetup>");
  sink.Line("</WorksheetOptions>");
  // The row numbers were collected regardless of this option; after a cancel they cover just the
  // rows written.
  if (document.ExportPageBreaks) {
    sink.Line("<PageBreaks xmlns=\"urn:schemas-microsoft-com:office:excel\">");
    sink.Line("<RowBreaks>");
    for (int row : breaks) {
      sink.Line("<RowBreak>");
      sink.Line("<Row>" + QByteArray::number(row) + "</Row>");
      sink.Line("</RowBreak>");
    }
    sink.Line("</RowBreaks>");
    sink.Line("</PageBreaks>");
  }
  sink.Line("</Worksheet>");
  sink.Line("</Workbook>");
  sink.Flush();
}
