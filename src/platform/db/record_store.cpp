// The record store's buffer and cell bookkeeping.
#include "platform/db/record_store.h"

#include "platform/db/db_errors.h"

void TRecordStore::Reset(int fieldCount) {
  fieldCount_ = fieldCount;
  bytes_.clear();
  status_.clear();
  cells_.clear();
}

void TRecordStore::Reserve(int records) {
  status_.reserve(records);
  cells_.reserve(std::size_t(records) * fieldCount_);
}

int TRecordStore::AddRecord(std::uint8_t status) {
  status_.push_back(status);
  cells_.resize(cells_.size() + fieldCount_, NullCell);
  return int(status_.size()) - 1;
}

void TRecordStore::SetCell(int record, int field, std::string_view bytes) { SetCell(record, field, bytes, {}); }

void TRecordStore::SetCell(int record, int field, std::string_view head, std::string_view tail) {
  if (bytes_.size() + head.size() + tail.size() >= NullCell)
    throw EDatabaseError(QStringLiteral("The data set holds more than 4 GB of values"));
  SetCellOffset(record, field, std::uint32_t(bytes_.size()));
  bytes_.append(head);
  bytes_.append(tail);
}
