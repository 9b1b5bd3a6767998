// TqlxTXTExport: the export filter that writes a prepared report as plain
// text for character printers. Every text object of a page is placed on a
// character grid, optionally framed with line characters; the grid is written
// row by row, each page followed by a form feed. The text can be converted to
// the OEM code page, its leading columns and empty lines dropped, the grid
// scaled; afterwards the file can be sent raw to a printer, preceded by the
// initialisation string of the chosen printer type's commands.
#pragma once

#include "export/text/printer_command_sets.h"
#include "export/text/text_page_layout.h"
#include "report/document/export_filter.h"

#include <QByteArray>
#include <cmath>
#include <vector>

class TqlxTXTExport : public TqlxCustomExportFilter {
  QLX_CLASS_INFO(TqlxTXTExport)
public:
  explicit TqlxTXTExport(TComponent *owner);
  explicit TqlxTXTExport(Unregistered);
  ~TqlxTXTExport() override;

  QString FilterDescription() const override;
  // OK at once without ShowDialog, else the options dialog's answer.
  int ShowSettingsDialog() override;
  // False without a file name (a preview needs none).
  bool BeginExport() override;
  void BeginPage(TqlxComponent *page, int index) override;
  void ExportView(TqlxComponent *object) override;
  void EndPage(TqlxComponent *page, int index) override;
  // Writes the file (InitString, then the pages), then prints when asked.
  void EndExport() override;

  static QString FileFilter();
  static QString DefaultExtension();

  // When PrintAfter is set and the system has a printer: the print dialog when
  // PrinterDialog is set (cancelling prints nothing), then the freshly built
  // initialisation string and the pages go to the current printer Copies times.
  // The exported file stays as it was written.
  void PrintAfterExport();
  // InitString from the selected printer type's commands.
  void BuildInitString();

  TqlxPrinterCommandSets &PrinterTypes() { return printerTypes_; }
  const TqlxPrinterCommandSets &PrinterTypes() const { return printerTypes_; }
  int Copies = 1;
  // A filter of the options dialog's preview: no init string, no closing form
  // feed, no file; Output holds the text.
  bool Previewing = false;
  // The pages as written, without the init string.
  const QByteArray &Output() const { return output_; }
  // The last page's longest line and number of lines.
  int LongestLine() const { return longestLine_; }
  int LineCount() const { return lineCount_; }

  // --- Published ---------------------------------------------------------------------
  double ScaleWidth() const { return scaleWidth_; }
  void SetScaleWidth(double value) { scaleWidth_ = value; }
  double ScaleHeight() const { return scaleHeight_; }
  void SetScaleHeight(double value) { scaleHeight_ = value; }
  bool Borders() const { return borders_; }
  void SetBorders(bool value) { borders_ = value; }
  bool Pseudogrpahic() const { return pseudogrpahic_; }
  void SetPseudogrpahic(bool value) { pseudogrpahic_ = value; }
  bool PageBreaks() const { return pageBreaks_; }
  void SetPageBreaks(bool value) { pageBreaks_ = value; }
  bool OEMCodepage() const { return oemCodepage_; }
  void SetOEMCodepage(bool value) { oemCodepage_ = value; }
  bool EmptyLines() const { return emptyLines_; }
  void SetEmptyLines(bool value) { emptyLines_ = value; }
  bool LeadSpaces() const { return leadSpaces_; }
  void SetLeadSpaces(bool value) { leadSpaces_ = value; }
  bool PrintAfter() const { return printAfter_; }
  void SetPrintAfter(bool value) { printAfter_ = value; }
  bool PrinterDialog() const { return printerDialog_; }
  void SetPrinterDialog(bool value) { printerDialog_ = value; }
  bool UseSavedProps() const { return useSavedProps_; }
  void SetUseSavedProps(bool value) { useSavedProps_ = value; }
  // Bytes as characters 0 to 255.
  const QString &InitString() const { return initString_; }
  void SetInitString(const QString &value) { initString_ = value; }
  const QString &CustomFrameSet() const { return customFrameSet_; }
  void SetCustomFrameSet(const QString &value) { customFrameSet_ = value; }

private:
  TqlxTextLayoutOptions LayoutOptions() const;

  double scaleWidth_ = 1;
  double scaleHeight_ = 1;
  bool borders_ = false;
  bool pseudogrpahic_ = false;
  bool pageBreaks_ = true;
  bool oemCodepage_ = false;
  bool emptyLines_ = false;
  bool leadSpaces_ = false;
  bool printAfter_ = false;
  bool printerDialog_ = true;
  bool useSavedProps_ = true;
  QString initString_;
  QString customFrameSet_;

  TqlxPrinterCommandSets printerTypes_;
  // One export.
  bool exporting_ = false;
  int pageCount_ = 0;
  QByteArray output_;
  std::vector<TqlxTextObject> objects_;
  double right_ = 0, bottom_ = 0;
  // The paper of the page being exported: the grid never reaches past it.
  double pageWidth_ = HUGE_VAL, pageHeight_ = HUGE_VAL;
  int longestLine_ = 0, lineCount_ = 0;
};

// The options dialog with the save dialog, and the print dialog before raw
// printing: the modal result, 1 for OK.
using TqlxTXTExportDialogRunner = int (*)(TqlxTXTExport &filter);
void SetTXTExportDialogRunner(TqlxTXTExportDialogRunner runner);
void SetTXTPrintDialogRunner(TqlxTXTExportDialogRunner runner);
