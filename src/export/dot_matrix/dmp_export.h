// TqlxDotMatrixExport: prints dot-matrix reports. Each prepared page of
// character-grid objects becomes rows of characters with per-character
// printer attributes and line-drawing characters, written with the control
// codes of the chosen printer definition; the result goes to the current
// printer as raw jobs, or into the file the user chose (SaveToFile).
//
// The last filter made is the program's dot-matrix export (DotMatrixExport),
// through which the prepared pages print a dot-matrix report.
#pragma once

#include "export/dot_matrix/dmp_page_grid.h"
#include "export/dot_matrix/dmp_printers.h"
#include "report/document/export_filter.h"

#include <QByteArray>
#include <functional>
#include <memory>

class TqlxDotMatrixExport : public TqlxCustomExportFilter {
  QLX_CLASS_INFO(TqlxDotMatrixExport)
public:
  explicit TqlxDotMatrixExport(TComponent *owner);
  explicit TqlxDotMatrixExport(Unregistered);
  ~TqlxDotMatrixExport() override;

  // The print dialog; OK without one.
  int ShowSettingsDialog() override;
  // Starts the output with the definition's Reset code, InitString and the
  // report's init string. Raises EConvertError when there is no definition;
  // an EscModel outside the list takes the nearest definition. With SaveToFile
  // and no file name the export does not start; without SaveToFile and with
  // no printer it does not start either and reports that there is none.
  bool BeginExport() override;
  void BeginPage(TqlxComponent *page, int index) override;
  void ExportView(TqlxComponent *object) override;
  void EndPage(TqlxComponent *page, int index) override;
  // Writes the chosen file, or prints Copies times when the system has printers.
  void EndExport() override;

  int Copies = 1;
  // May change every text before it is placed.
  std::function<void(TqlxDotMatrixExport &sender, AnsiString &text)> OnTranslate;
  // The bytes of the last export.
  const QByteArray &Output() const { return output_; }

  // --- Published ---------------------------------------------------------------------
  const QString &CustomFrameSet() const { return customFrameSet_; }
  void SetCustomFrameSet(const QString &value) { customFrameSet_ = value; }
  int EscModel() const { return escModel_; }
  void SetEscModel(int value) { escModel_ = value; }
  bool GraphicFrames() const { return graphicFrames_; }
  void SetGraphicFrames(bool value) { graphicFrames_ = value; }
  // Bytes as characters 0 to 255.
  const QString &InitString() const { return initString_; }
  void SetInitString(const QString &value) { initString_ = value; }
  bool OEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool value) { oemConvert_ = value; }
  bool PageBreaks() const { return pageBreaks_; }
  void SetPageBreaks(bool value) { pageBreaks_ = value; }
  bool SaveToFile() const { return saveToFile_; }
  void SetSaveToFile(bool value) { saveToFile_ = value; }
  bool UseIniSettings() const { return useIniSettings_; }
  void SetUseIniSettings(bool value) { useIniSettings_ = value; }

private:
  void ExportMemo(TqlxDMPMemoView &memo);
  void ExportLine(const TqlxDMPLineView &line);
  void PlaceText(int column, int row, AnsiString text);
  void PlaceCommand(int column, int row, AnsiString bytes);

  QString customFrameSet_;
  int escModel_ = 0;
  bool graphicFrames_ = false;
  QString initString_;
  bool oemConvert_ = true;
  bool pageBreaks_ = true;
  bool saveToFile_ = false;
  bool useIniSettings_ = true;

  // One export.
  bool exporting_ = false;
  TqlxDMPrinter printer_;
  QByteArray output_;
  std::unique_ptr<TqlxDMPPageGrid> grid_;
};

using TqlxDMPExportDialogRunner = int (*)(TqlxDotMatrixExport &filter);
void SetDMPExportDialogRunner(TqlxDMPExportDialogRunner runner);
