// TqlxXLSExport: the export filter that writes a prepared report as an .xlsx
// workbook: one worksheet holding every page one below the other, with row
// heights, column widths, cell formats, merged cells, numbers with their
// formats, the first page's setup, page breaks and pictures. The export grid
// lays the pages out; the transfer writes it through a sheet writer.
#pragma once

#include "export/export_steps.h"
#include "report/document/export_filter.h"

#include <functional>
#include <memory>

class TqlxIEMatrix;
class TqlxSheetWriter;

// Makes the writer of the workbook file fileName.
using TqlxSheetWriterFactory = std::function<std::unique_ptr<TqlxSheetWriter>(const QString &fileName)>;

class TqlxXLSExport : public TqlxCustomExportFilter {
  QLX_CLASS_INFO(TqlxXLSExport)
public:
  explicit TqlxXLSExport(TComponent *owner);
  explicit TqlxXLSExport(Unregistered);
  ~TqlxXLSExport() override;

  QString FilterDescription() const override;
  // The options dialog installed by the dialogs' library; OK without one.
  int ShowSettingsDialog() override;
  bool BeginExport() override;
  void BeginPage(TqlxComponent *page, int index) override;
  void ExportView(TqlxComponent *object) override;
  void EndPage(TqlxComponent *page, int index) override;
  // Writes the workbook whole beside FileName and renames it over it; errors
  // go through the report's silent mode and leave no file.
  void EndExport() override;

  // The save dialog's filter text and default extension.
  static QString FileFilter();
  static QString DefaultExtension();

  // The .xlsx writer unless replaced (for tests); an empty factory restores it.
  void SetSheetWriterFactory(TqlxSheetWriterFactory factory);

  // --- Published ---------------------------------------------------------------------
  bool ExportEMF() const { return exportEMF_; }
  void SetExportEMF(bool value) { exportEMF_ = value; }
  bool ExportStyles() const { return exportStyles_; }
  void SetExportStyles(bool value) { exportStyles_ = value; }
  bool ExportPictures() const { return exportPictures_; }
  void SetExportPictures(bool value) { exportPictures_ = value; }
  bool MergeCells() const { return mergeCells_; }
  void SetMergeCells(bool value) { mergeCells_ = value; }
  // Opens the written file with the desktop's spreadsheet program.
  bool OpenExcelAfterExport() const { return openExcelAfterExport_; }
  void SetOpenExcelAfterExport(bool value) { openExcelAfterExport_ = value; }
  bool Wysiwyg() const { return wysiwyg_; }
  void SetWysiwyg(bool value) { wysiwyg_ = value; }
  bool AsText() const { return asText_; }
  void SetAsText(bool value) { asText_ = value; }
  bool Background() const { return background_; }
  void SetBackground(bool value) { background_ = value; }
  // Both transfers write the same workbook; kept for the dialog and stored settings.
  bool FastExport() const { return fastExport_; }
  void SetFastExport(bool value) { fastExport_ = value; }
  bool PageBreaks() const { return pageBreaks_; }
  void SetPageBreaks(bool value) { pageBreaks_ = value; }
  bool EmptyLines() const { return emptyLines_; }
  void SetEmptyLines(bool value) { emptyLines_ = value; }
  bool SuppressPageHeadersFooters() const { return OmitInnerHeadersFooters; }
  void SetSuppressPageHeadersFooters(bool value) { OmitInnerHeadersFooters = value; }

private:
  void WriteWorkbook(TqlxIEMatrix &grid);

  bool exportEMF_ = true;
  bool exportStyles_ = true;
  bool exportPictures_ = true;
  bool mergeCells_ = true;
  bool openExcelAfterExport_ = false;
  bool wysiwyg_ = true;
  bool asText_ = false;
  bool background_ = true;
  bool fastExport_ = true;
  bool pageBreaks_ = true;
  bool emptyLines_ = true;
  TqlxSheetWriterFactory writerFactory_;

  // One export.
  std::unique_ptr<TqlxIEMatrix> grid_;
  TqlxFirstPageSetup firstPage_;
};

// The options dialog with the save dialog: the modal result, 1 for OK.
using TqlxXLSExportDialogRunner = int (*)(TqlxXLSExport &filter);
void SetXLSExportDialogRunner(TqlxXLSExportDialogRunner runner);
