// TqlxXMLExport: the export filter that writes a prepared report as one
// spreadsheet workbook in the XML spreadsheet format: one worksheet holding
// every page one below the other, with column widths, row heights, merged
// cells, a style per cell format, numbers as numbers, the page setup of the
// first page and row page breaks. The export grid lays the pages out.
#pragma once

#include "export/export_steps.h"
#include "report/document/export_filter.h"

#include <memory>

class TqlxIEMatrix;

class TqlxXMLExport : public TqlxCustomExportFilter {
  QLX_CLASS_INFO(TqlxXMLExport)
public:
  explicit TqlxXMLExport(TComponent *owner);
  explicit TqlxXMLExport(Unregistered);
  ~TqlxXMLExport() override;

  QString FilterDescription() const override;
  // The options dialog installed by the dialogs' library; OK without one.
  int ShowSettingsDialog() override;
  bool BeginExport() override;
  void BeginPage(TqlxComponent *page, int index) override;
  void ExportView(TqlxComponent *object) override;
  void EndPage(TqlxComponent *page, int index) override;
  void EndExport() override;

  // The save dialog's filter text and default extension.
  static QString FileFilter();
  static QString DefaultExtension();

  // --- Published ---------------------------------------------------------------------
  bool ExportStyles() const { return exportStyles_; }
  void SetExportStyles(bool value) { exportStyles_ = value; }
  bool ExportPageBreaks() const { return exportPageBreaks_; }
  void SetExportPageBreaks(bool value) { exportPageBreaks_ = value; }
  bool OpenExcelAfterExport() const { return openExcelAfterExport_; }
  void SetOpenExcelAfterExport(bool value) { openExcelAfterExport_ = value; }
  bool Wysiwyg() const { return wysiwyg_; }
  void SetWysiwyg(bool value) { wysiwyg_ = value; }
  bool Background() const { return background_; }
  void SetBackground(bool value) { background_ = value; }
  const QString &Creator() const { return creator_; }
  void SetCreator(const QString &value) { creator_ = value; }
  bool EmptyLines() const { return emptyLines_; }
  void SetEmptyLines(bool value) { emptyLines_ = value; }
  bool SuppressPageHeadersFooters() const { return OmitInnerHeadersFooters; }
  void SetSuppressPageHeadersFooters(bool value) { OmitInnerHeadersFooters = value; }

private:
  void WriteFile(TqlxIEMatrix &grid);

  bool exportStyles_ = true;
  bool exportPageBreaks_ = true;
  bool openExcelAfterExport_ = false;
  bool wysiwyg_ = true;
  bool background_ = true;
  QString creator_ = QStringLiteral("Quillax");
  bool emptyLines_ = true;

  // One export.
  std::unique_ptr<TqlxIEMatrix> grid_;
  TqlxFirstPageSetup firstPage_;
  bool writePageBreaks_ = true;
};

// The options dialog with the save dialog: the modal result, 1 for OK.
using TqlxXMLExportDialogRunner = int (*)(TqlxXMLExport &filter);
void SetXMLExportDialogRunner(TqlxXMLExportDialogRunner runner);
