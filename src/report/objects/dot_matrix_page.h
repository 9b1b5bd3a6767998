// TqlxDMPPage: the report page of dot-matrix reports. Its paper and margins
// lie on the character grid and its font is the printer font in the page's
// printer attributes, which the page's objects follow while their ParentFont
// holds.
#pragma once

#include "report/objects/dot_matrix_objects.h"
#include "report/objects/report_page.h"

class TqlxDMPPage : public TqlxReportPage {
  QLX_CLASS_INFO(TqlxDMPPage)
public:
  explicit TqlxDMPPage(TComponent *owner);

  // The paper sizes are kept to whole columns and rows (rounded).
  void SetPaperWidth(double value) override;
  void SetPaperHeight(double value) override;
  void SetPaperSize(int value) override;
  // Margins of one column and one row; the paper cut down to whole columns and rows.
  void SetDefaults() override;

  TqlxDMPFontStyles FontStyle() const { return fontStyle_; }
  // Re-applies the page font; objects that follow the page font take the style.
  void SetFontStyle(TqlxDMPFontStyles value);

private:
  // Stores the paper sizes snapped to the grid by snap (Round or Trunc) and
  // recomputes the page size.
  void SnapPaper(Int64 (*snap)(double));

  TqlxDMPFontStyles fontStyle_;
};
