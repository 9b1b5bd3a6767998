// The worksheet operations written as an .xlsx workbook through libxlsxwriter:
// one workbook with one worksheet, written when closed.
#pragma once

#include "export/xlsx/sheet_writer.h"

#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class TqlxXlsxSheetWriter : public TqlxSheetWriter {
public:
  // The workbook to be written to fileName; EFCreateError when it cannot be made.
  explicit TqlxXlsxSheetWriter(const QString &fileName);
  // A workbook not closed is dropped unwritten.
  ~TqlxXlsxSheetWriter() override;
  TqlxXlsxSheetWriter(const TqlxXlsxSheetWriter &) = delete;
  TqlxXlsxSheetWriter &operator=(const TqlxXlsxSheetWriter &) = delete;

  void SetPageSetup(bool landscape, double left, double right, double top, double bottom) override;
  void SetRowHeight(int row, double points) override;
  void SetRowBreaks(const std::vector<int> &rows) override;
  void SetColumnWidth(int column, double characters) override;
  int AddFormat(const TqlxSheetFormat &format) override;
  void MergeRange(const TqlxSheetRange &range, int format) override;
  void WriteText(int row, int column, const QString &text, int format) override;
  void WriteNumber(int row, int column, double value, int format) override;
  void WriteBlank(int row, int column, int format) override;
  void InsertPicture(int row, int column, const TqlxSheetPicture &picture) override;
  void Close() override;

private:
  // Raises EWriteError naming the file for an error of the library.
  void Check(int error) const;
  lxw_format *Format(int handle) const { return formats_[std::size_t(handle)]; }

  QString fileName_;
  lxw_workbook *workbook_ = nullptr;
  lxw_worksheet *sheet_ = nullptr;
  std::vector<TqlxSheetFormat> formatKeys_;
  std::vector<lxw_format *> formats_;
};
