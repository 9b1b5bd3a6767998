// The engine tests' fixture: a report loaded from a small template of
// tests/fixtures/engine, tables of rows as in-memory data sets, and the
// recording store the build writes to.
#pragma once

#include "platform/forms/ui_services.h"
#include "platform/rtl/variant.h"
#include "recording_pages.h"
#include "report/data/data_set.h"
#include "report/document/report.h"
#include "support/qt_print.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include <ostream>

namespace qlx::test {

using TRows = std::vector<std::vector<Variant>>;

// A table of rows served by a user data set: the row is the data set's RecNo.
class TTable {
public:
  TTable(const QString &name, const QStringList &fields, TRows rows);
  TqlxUserDataSet &DataSet() { return *dataSet_; }
  TRows &Rows() { return rows_; }

private:
  QStringList fields_;
  TRows rows_;
  std::unique_ptr<TqlxUserDataSet> dataSet_;
};

class EngineTest : public ::testing::Test {
protected:
  // With recording false the build writes into the program's own prepared-page store.
  explicit EngineTest(bool recording = true);
  ~EngineTest() override;

  // Loads tests/fixtures/engine/name (the data sets the template lists are
  // bound to the tables of their names, added before or after).
  void Load(const QString &name);
  // A table of the user name name.
  TTable &AddTable(const QString &name, const QStringList &fields, TRows rows);
  // group_kept_inner.qx3 over two regions of one city each: North's two rows
  // fill the first page, so South's kept city group moves on to the second.
  void LoadTwoRegionsWithKeptCities();
  // Prepares; the error lines of a failed build are in Errors().
  bool Prepare();
  // The error lines, one a line.
  QString Errors() const { return report_->Errors().Text().replace("\r\n", "\n").trimmed(); }
  TRecordingPages &Pages() { return static_cast<TRecordingPages &>(*report_->PreviewPages()); }
  TqlxReport &Report() { return *report_; }
  // The stand-in for the user: answers of modal forms and messages.
  THeadlessUIServices &UI() { return *ui_; }
  template <typename T = TqlxComponent> T *Find(const QString &name) {
    return dynamic_cast<T *>(report_->FindObject(name));
  }

private:
  void BindDataSets();

  TScopedHeadlessUI ui_;
  std::optional<TRecordingPagesClass> pagesClass_;
  std::vector<std::unique_ptr<TTable>> tables_;
  std::unique_ptr<TqlxReport> report_;
};

} // namespace qlx::test
