// Modify All over the records of a data set.
#include "platform/db/modify_all.h"

#include "platform/db/data_set.h"
#include "platform/db/db_errors.h"
#include "platform/db/fields.h"

#include <vector>

namespace {

// Keeps data sources quiet while the records are walked and brings the cursor
// back afterwards, also when a record refuses the value.
class TModifyAllWalk {
public:
  explicit TModifyAllWalk(TDataSet &dataSet) : dataSet_(dataSet), start_(dataSet.GetBookmark()) {
    dataSet_.DisableControls();
  }
  ~TModifyAllWalk() {
    if (!start_.isEmpty() && dataSet_.BookmarkValid(start_))
      dataSet_.GotoBookmark(start_);
    dataSet_.EnableControls();
  }
  TModifyAllWalk(const TModifyAllWalk &) = delete;
  TModifyAllWalk &operator=(const TModifyAllWalk &) = delete;

private:
  TDataSet &dataSet_;
  TBookmark start_;
};

} // namespace

bool CanModifyAllRecords(const TDataSet *dataSet) {
  return dataSet && dataSet->Active() && dataSet->State() == dsBrowse && dataSet->CanModify() &&
         !dataSet->IsEmpty();
}

int ModifyAllRecords(TDataSet &dataSet, const QString &fieldName, const QString &text) {
  TField *field = dataSet.FieldByName(fieldName);
  if (field->ReadOnly())
    throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayLabel()));
  TModifyAllWalk walk(dataSet);
  // The records are listed first: a changed record may move under a sort
  // index, and walking on from it would miss or repeat records.
  std::vector<TBookmark> records;
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
    records.push_back(dataSet.GetBookmark());
  int changed = 0;
  for (const TBookmark &record : records) {
    if (!dataSet.BookmarkValid(record))
      continue;
    dataSet.GotoBookmark(record);
    dataSet.Edit();
    try {
      field->SetAsString(text);
      dataSet.Post();
    } catch (...) {
      dataSet.Cancel();
      throw;
    }
    ++changed;
  }
  return changed;
}
