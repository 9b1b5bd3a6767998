// The text export's options dialog ("Export to text (dot-matrix printer)"):
// export properties, page range, scaling, frames and printing afterwards, with
// a live preview of one page in the text the export writes; then the save
// dialog.
#pragma once

#include "export/text/txt_export_choices.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;
class TqlxReport;
class TqlxTXTExport;

// Its controls: the check boxes "CB_PageBreaks", "CB_OEM", "CB_EmptyLines",
// "CB_LeadSpaces", "CB_PrintAfter"; the edit "E_Range"; the spin boxes
// "E_ScaleX", "E_ScaleY" (10 to 500 %, step 10); the radio buttons "RB_None",
// "RB_Simple", "RB_Graphic" ("Graphic" only with the OEM code page); the
// toggle "BtnPreview"; "OkB", "CancelB"; and in the preview panel "PreviewPanel"
// the page spin box "EPage", "ZoomInB", "ZoomOutB", the labels "WidthL",
// "HeightL" and the read-only text "PreviewMemo".
class TqlxTXTExportDialog : public QDialog {
public:
  // report: whose prepared pages the preview exports (none: no preview).
  TqlxTXTExportDialog(QWidget *parent, const TqlxTXTExportChoices &choices, TqlxReport *report);
  ~TqlxTXTExportDialog() override;

  TqlxTXTExportChoices Choices() const;
  void SetPreviewShown(bool shown);
  bool PreviewShown() const;
  // Exports the preview page with the dialog's options (while shown).
  void RefreshPreview();
  // The preview's font size, 2 to 30.
  void Zoom(int step);

private:
  void BuildControls(const TqlxTXTExportChoices &choices);
  QGroupBox *BuildPreviewPanel();
  void OEMClicked();

  TqlxReport *report_;
  std::unique_ptr<TqlxTXTExport> previewFilter_;
  bool refreshing_ = false;
  int fontSize_ = 10;
  QCheckBox *pageBreaks_ = nullptr, *oem_ = nullptr, *emptyLines_ = nullptr, *leadSpaces_ = nullptr,
            *printAfter_ = nullptr;
  QLineEdit *range_ = nullptr;
  QSpinBox *scaleX_ = nullptr, *scaleY_ = nullptr, *page_ = nullptr;
  QRadioButton *none_ = nullptr, *simple_ = nullptr, *graphic_ = nullptr;
  QToolButton *previewButton_ = nullptr;
  QGroupBox *previewPanel_ = nullptr;
  QLabel *widthValue_ = nullptr, *heightValue_ = nullptr;
  QPlainTextEdit *memo_ = nullptr;
};

// The dialog over the active window, then the save dialog: 1 when both were
// confirmed (the filter then holds the choices and the file name), else 2.
int ShowTXTExportDialog(TqlxTXTExport &filter);
