// A sheet writer that records what the transfer asks of it, by cell address,
// for tests; closing writes an empty file so the export's file handling runs.
#pragma once

#include "export/xlsx/sheet_text.h"
#include "export/xlsx/sheet_writer.h"

#include <QFile>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace qlx::test {

// Keeps in memory what a spreadsheet export sends to its sheet writer, so that a test can check it
// without parsing a workbook. The factory makes a writer around the caller's TRecordedSheet;
// construction empties that sheet, the export's calls then fill it, and Close marks the end. The
// writer holds the sheet by reference only, so the sheet must outlive both the factory and the
// writers, and it shows just the latest export.
struct TRecordedCell {
  char kind = 0; // 't' text, 'n' number, 'b' blank
  QString text;
  double number = 0;
  // Index into the sheet's formats; -1 until a write sets it.
  int format = -1;
};

struct TRecordedSheet {
  bool landscape = false;
  double margins[4] = {}; // left, right, top, bottom
  std::map<int, double> rowHeights;
  std::vector<int> rowBreaks;
  std::map<int, double> columnWidths;
  std::vector<TqlxSheetFormat> formats;
  std::vector<std::pair<QString, int>> merges; // "A1:C1", format
  std::map<QString, TRecordedCell> cells;
  std::vector<std::pair<QString, TqlxSheetPicture>> pictures;
  // The kind of each call, a run of equal kinds once.
  QStringList calls;
  bool closed = false;

  // Throws std::out_of_range for an address that was not written, and also for a format of -1,
  // which becomes a huge index.
  const TqlxSheetFormat &FormatAt(const QString &address) const {
    return formats.at(std::size_t(cells.at(address).format));
  }
};

// The writer's rows and columns count from 0, addresses from 1, and CellAddress takes the column
// first: row 3, column 0 gives "A4".
inline QString Address(int row, int column) { return CellAddress(column + 1, row + 1); }

class TRecordingSheetWriter : public TqlxSheetWriter {
public:
  TRecordingSheetWriter(const QString &fileName, TRecordedSheet &sheet) : fileName_(fileName), sheet_(sheet) {
    sheet_ = {};
  }

  void SetPageSetup(bool landscape, double left, double right, double top, double bottom) override {
    Call("page");
    sheet_.landscape = landscape;
    sheet_.margins[0] = left;
    sheet_.margins[1] = right;
    sheet_.margins[2] = top;
    sheet_.margins[3] = bottom;
  }
  void SetRowHeight(int row, double points) override {
    Call("row");
    sheet_.rowHeights[row] = points;
  }
  void SetRowBreaks(const std::vector<int> &rows) override {
    Call("breaks");
    sheet_.rowBreaks = rows;
  }
  void SetColumnWidth(int column, double characters) override {
    Call("column");
    sheet_.columnWidths[column] = characters;
  }
  int AddFormat(const TqlxSheetFormat &format) override {
    Call("format");
    sheet_.formats.push_back(format);
    // The index of the format just added: the first gets 0. Equal formats are not joined here, so
    // the size of formats counts the calls.
    return int(sheet_.formats.size()) - 1;
  }
  void MergeRange(const TqlxSheetRange &range, int format) override {
    Call("merge");
    sheet_.merges.emplace_back(Address(range.Row, range.Column) + ':' + Address(range.LastRow, range.LastColumn),
                               format);
  }
  void WriteText(int row, int column, const QString &text, int format) override {
    Call("value");
    sheet_.cells[Address(row, column)] = {'t', text, 0, format};
  }
  void WriteNumber(int row, int column, double value, int format) override {
    Call("value");
    sheet_.cells[Address(row, column)] = {'n', {}, value, format};
  }
  void WriteBlank(int row, int column, int format) override {
    Call("value");
    sheet_.cells[Address(row, column)] = {'b', {}, 0, format};
  }
  void InsertPicture(int row, int column, const TqlxSheetPicture &picture) override {
    Call("picture");
    sheet_.pictures.emplace_back(Address(row, column), picture);
  }
  void Close() override {
    QFile file(fileName_);
    // Opening creates the empty file; closed stays false if that fails or if the export ends
    // before this call.
    sheet_.closed = file.open(QIODevice::WriteOnly);
  }

  // A factory for TqlxXLSExport::SetSheetWriterFactory recording into sheet.
  static auto Factory(TRecordedSheet &sheet) {
    return [&sheet](const QString &fileName) -> std::unique_ptr<TqlxSheetWriter> {
      return std::make_unique<TRecordingSheetWriter>(fileName, sheet);
    };
  }

private:
  void Call(const char *kind) {
    // Only the last kind is compared: row, row, breaks is kept as row, breaks, while a kind that
    // returns after another is listed again.
    if (sheet_.calls.isEmpty() || sheet_.calls.back() != QLatin1String(kind))
      sheet_.calls << QLatin1String(kind);
  }

  QString fileName_;
  TRecordedSheet &sheet_;
};

} // namespace qlx::test
