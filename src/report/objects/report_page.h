// The pages of a template: the page base, the report page that carries the
// bands and describes the paper (size, orientation, margins, columns, bins,
// duplex, background picture and frame), and the data page, a large invisible
// canvas on which a template's data sets and connections lie.
#pragma once

#include "platform/graphics/graphics_objects.h"
#include "report/components/component.h"
#include "report/data/data_set_link.h"
#include "report/objects/subreport.h"

#include <memory>
#include <vector>

class TCanvas;
class TPicture;
class TStringList;
class TqlxBand;
class TqlxDataSet;
class TqlxFrame;
class TqlxPictureView;

enum TPrinterOrientation { poPortrait, poLandscape };
const TEnumInfo &GetEnumInfo(TPrinterOrientation);

enum TqlxDuplexMode { dmNone, dmVertical, dmHorizontal, dmSimplex };
const TEnumInfo &GetEnumInfo(TqlxDuplexMode);

// Report pixels per millimetre.
inline constexpr double qx01cm = 3.77953;

// The paper number of a custom size.
inline constexpr int CustomPaperSize = 256;

class TqlxPage : public TqlxComponent {
  QLX_CLASS_INFO(TqlxPage)
public:
  using TqlxComponent::TqlxComponent;
};

class TqlxReportPage : public TqlxPage, public IqlxSubreportPage {
  QLX_CLASS_INFO(TqlxReportPage)
public:
  explicit TqlxReportPage(TComponent *owner);
  // Frees what the page owns and clears the naming sub-report's link.
  ~TqlxReportPage() override;

  QString ClassDescription() const override;
  // Sizes the page to its printable area, arranges the aligned views and the
  // bands (full width, the column width on a page of columns, the printable
  // height for vertical bands), then takes the whole paper size again.
  void ArrangeChildren() override;

  // --- Virtual operations --------------------------------------------------------
  // Store the value rounded to 8 decimals and make the paper custom (256).
  virtual void SetPaperHeight(double value);
  virtual void SetPaperWidth(double value);
  // A standard paper number takes its size from the paper table (swapped in
  // landscape); 256 and above keep the sizes.
  virtual void SetPaperSize(int value);
  // Margins of 10 mm and the current printer's default paper and orientation.
  virtual void SetDefaults();

  // Width and Height in pixels from the paper size.
  void UpdateDimensions();
  void SetSizeAndDimensions(int paperSize, double paperWidth, double paperHeight);
  void ClearGuides();
  // The first of the page's own objects that is an instance of bandClass.
  TqlxBand *FindBandOfClass(const TClassInfo &bandClass) const;
  template <typename TBandClass> TBandClass *FindBand() const {
    return static_cast<TBandClass *>(FindBandOfClass(TBandClass::StaticClassInfo()));
  }
  bool IsSubreport() const { return subReport_ != nullptr; }
  // The background colour, picture and frame inside the margins.
  void DrawBackPicture(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY);

  // --- IqlxSubreportPage ------------------------------------------------------------
  TqlxSubreport *SubReport() const override { return subReport_; }
  void SetSubReport(TqlxSubreport *value) override { subReport_ = value; }

  // --- Published properties ------------------------------------------------------
  TPrinterOrientation Orientation() const { return orientation_; }
  // A change swaps the paper sizes and rotates the margins.
  void SetOrientation(TPrinterOrientation value);
  double PaperWidth() const { return paperWidth_; }
  double PaperHeight() const { return paperHeight_; }
  int PaperSize() const { return paperSize_; }
  double LeftMargin() const { return leftMargin_; }
  void SetLeftMargin(double value) { leftMargin_ = value; }
  double RightMargin() const { return rightMargin_; }
  void SetRightMargin(double value) { rightMargin_ = value; }
  double TopMargin() const { return topMargin_; }
  void SetTopMargin(double value) { topMargin_ = value; }
  double BottomMargin() const { return bottomMargin_; }
  void SetBottomMargin(double value) { bottomMargin_ = value; }
  bool MirrorMargins() const { return mirrorMargins_; }
  void SetMirrorMargins(bool value) { mirrorMargins_ = value; }
  int Columns() const { return columns_; }
  // Recomputes ColumnWidth and ColumnPositions from the printable width.
  void SetColumns(int value);
  double ColumnWidth() const { return columnWidth_; }
  void SetColumnWidth(double value) { columnWidth_ = value; }
  TStringList *ColumnPositions() const { return columnPositions_.get(); }
  void SetColumnPositions(TStringList *value);
  int Bin() const { return bin_; }
  void SetBin(int value) { bin_ = value; }
  int BinOtherPages() const { return binOtherPages_; }
  void SetBinOtherPages(int value) { binOtherPages_ = value; }
  TPicture *BackPicture() const;
  void SetBackPicture(TPicture *value);
  bool BackPictureVisible() const { return backPictureVisible_; }
  void SetBackPictureVisible(bool value) { backPictureVisible_ = value; }
  bool BackPicturePrintable() const { return backPicturePrintable_; }
  void SetBackPicturePrintable(bool value) { backPicturePrintable_ = value; }
  int PageCount() const { return pageCount_; }
  // Values <= 0 are ignored.
  void SetPageCount(int value);
  TColor Color() const;
  void SetColor(TColor value);
  TqlxDataSet *DataSet() const { return dataSet_.DataSet(); }
  void SetDataSet(TqlxDataSet *value) { dataSet_.SetDataSet(value); }
  QString DataSetName() const { return dataSet_.Name(); }
  void SetDataSetName(const QString &value) { dataSet_.SetName(value); }
  TqlxDuplexMode Duplex() const { return duplex_; }
  void SetDuplex(TqlxDuplexMode value) { duplex_ = value; }
  TqlxFrame *Frame() const;
  void SetFrame(TqlxFrame *value);
  bool EndlessHeight() const { return endlessHeight_; }
  void SetEndlessHeight(bool value) { endlessHeight_ = value; }
  bool EndlessWidth() const { return endlessWidth_; }
  void SetEndlessWidth(bool value) { endlessWidth_ = value; }
  bool LargeDesignHeight() const { return largeDesignHeight_; }
  void SetLargeDesignHeight(bool value) { largeDesignHeight_ = value; }
  const QString &OutlineText() const { return outlineText_; }
  void SetOutlineText(const QString &value) { outlineText_ = value; }
  bool PrintIfEmpty() const { return printIfEmpty_; }
  void SetPrintIfEmpty(bool value) { printIfEmpty_ = value; }
  bool PrintOnPreviousPage() const { return printOnPreviousPage_; }
  void SetPrintOnPreviousPage(bool value) { printOnPreviousPage_ = value; }
  bool ResetPageNumbers() const { return resetPageNumbers_; }
  void SetResetPageNumbers(bool value) { resetPageNumbers_ = value; }
  bool TitleBeforeHeader() const { return titleBeforeHeader_; }
  void SetTitleBeforeHeader(bool value) { titleBeforeHeader_ = value; }
  TStringList *HGuides() const { return hGuides_.get(); }
  void SetHGuides(TStringList *value);
  TStringList *VGuides() const { return vGuides_.get(); }
  void SetVGuides(TStringList *value);
  const QString &OnAfterPrint() const { return onAfterPrint_; }
  void SetOnAfterPrint(const QString &value) { onAfterPrint_ = value; }
  const QString &OnBeforePrint() const { return onBeforePrint_; }
  void SetOnBeforePrint(const QString &value) { onBeforePrint_ = value; }
  const QString &OnManualBuild() const { return onManualBuild_; }
  void SetOnManualBuild(const QString &value) { onManualBuild_ = value; }

  // The background picture object (not part of the object tree).
  TqlxPictureView *BackPictureObject() const { return backPicture_.get(); }
  // Run-time: the master bands the engine found on the page (not owned).
  std::vector<TqlxBand *> &MasterBands() { return masterBands_; }
  std::vector<TqlxBand *> &VMasterBands() { return vMasterBands_; }

protected:
  void Notification(TComponent *component, TOperation operation) override;
  // Stored directly, without the setters' side effects (SetDefaults of pages
  // that override it).
  void StorePaper(int paperSize, double paperWidth, double paperHeight) {
    paperSize_ = paperSize;
    paperWidth_ = paperWidth;
    paperHeight_ = paperHeight;
  }
  void StoreOrientation(TPrinterOrientation value) { orientation_ = value; }

public:
  // The paper less its margins, in millimetres.
  double PrintableWidth() const { return paperWidth_ - leftMargin_ - rightMargin_; }

private:
  double PrintableHeight() const { return paperHeight_ - topMargin_ - bottomMargin_; }

  TPrinterOrientation orientation_ = poPortrait;
  double paperWidth_ = 0, paperHeight_ = 0;
  int paperSize_ = 0;
  double leftMargin_ = 0, rightMargin_ = 0, topMargin_ = 0, bottomMargin_ = 0;
  bool mirrorMargins_ = false;
  int columns_ = 0;
  double columnWidth_ = 0;
  std::unique_ptr<TStringList> columnPositions_;
  int bin_ = 7, binOtherPages_ = 7;
  bool backPictureVisible_ = true, backPicturePrintable_ = true;
  int pageCount_ = 1;
  TqlxDataSetLink dataSet_{*this};
  TqlxDuplexMode duplex_ = dmNone;
  bool endlessHeight_ = false, endlessWidth_ = false, largeDesignHeight_ = false;
  QString outlineText_;
  bool printIfEmpty_ = true, printOnPreviousPage_ = false, resetPageNumbers_ = false, titleBeforeHeader_ = true;
  std::unique_ptr<TStringList> hGuides_, vGuides_;
  QString onAfterPrint_, onBeforePrint_, onManualBuild_;
  std::unique_ptr<TqlxPictureView> backPicture_;
  std::vector<TqlxBand *> masterBands_, vMasterBands_;
  TqlxSubreport *subReport_ = nullptr;
};

class TqlxDataPage : public TqlxPage {
  QLX_CLASS_INFO(TqlxDataPage)
public:
  // 1000 x 1000 pixels.
  explicit TqlxDataPage(TComponent *owner);
  QString ClassDescription() const override;
};
