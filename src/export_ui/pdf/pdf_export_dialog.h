// TqlxPDFExportDialog: the PDF export options in four tabs (export settings
// and page range, document information, security, viewer preferences). It
// shows a filter's options when made and writes them back on OK only.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TqlxPDFExport;

class TqlxPDFExportDialog : public QDialog {
  Q_OBJECT
public:
  explicit TqlxPDFExportDialog(TqlxPDFExport &filter, QWidget *parent = nullptr);

  // Writes the controls into the filter (what OK does).
  void SaveOptions();

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  void BuildExportTab(QTabWidget *tabs);
  void BuildInformationTab(QTabWidget *tabs);
  void BuildSecurityTab(QTabWidget *tabs);
  void BuildViewerTab(QTabWidget *tabs);
  void LoadOptions();

  TqlxPDFExport &filter_;
  QRadioButton *allRB_ = nullptr, *curPageRB_ = nullptr, *pageNumbersRB_ = nullptr;
  QLineEdit *pageNumbersE_ = nullptr;
  QCheckBox *compressedCB_ = nullptr, *embeddedCB_ = nullptr, *printOptCB_ = nullptr, *outlineCB_ = nullptr,
            *backgrCB_ = nullptr, *openCB_ = nullptr;
  QLineEdit *titleE_ = nullptr, *authorE_ = nullptr, *subjectE_ = nullptr, *keywordsE_ = nullptr,
            *creatorE_ = nullptr, *producerE_ = nullptr;
  QLineEdit *ownPassE_ = nullptr, *userPassE_ = nullptr;
  QCheckBox *printCB_ = nullptr, *modCB_ = nullptr, *copyCB_ = nullptr, *annotCB_ = nullptr;
  QCheckBox *hideToolbarCB_ = nullptr, *hideMenubarCB_ = nullptr, *hideWindowUICB_ = nullptr,
            *fitWindowCB_ = nullptr, *centerWindowCB_ = nullptr, *printScalingCB_ = nullptr;
};

// Shows the dialog modally for the filter; 1 (OK) or 2 (Cancel).
int ShowPdfExportDialog(TqlxPDFExport &filter);
