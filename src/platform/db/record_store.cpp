// The record store's buffer and cell bookkeeping.
#include "platform/db/record_store.h"

#include "platform/db/db_errors.h"

#include <algorithm>
#include <cstring>

// Clear keeps the allocated blocks, so a refill reuses their room. The field count is the stride
// of cells_, so it may change only when the cells are emptied with it.
void TRecordStore::Reset(int fieldCount) {
  fieldCount_ = fieldCount;
  bytes_.Clear();
  status_.Clear();
  cells_.Clear();
}

void TRecordStore::Reserve(int records) {
  status_.Reserve(std::size_t(records));
  cells_.Reserve(std::size_t(records) * fieldCount_);
}

int TRecordStore::AddRecord(std::uint8_t status) {
  *status_.Extend(1) = status;
  std::uint32_t *cells = cells_.Extend(std::size_t(fieldCount_));
  std::fill(cells, cells + fieldCount_, NullCell);
  return int(status_.Size()) - 1;
}

void TRecordStore::SetCell(int record, int field, std::string_view bytes) { SetCell(record, field, bytes, {}); }

// Neither part may point into this store's own buffer, because NewCell can move that buffer before
// the bytes are copied.
void TRecordStore::SetCell(int record, int field, std::string_view head, std::string_view tail) {
  char *cell = NewCell(record, field, head.size() + tail.size());
  if (!head.empty())
    std::memcpy(cell, head.data(), head.size());
  if (!tail.empty())
    std::memcpy(cell + head.size(), tail.data(), tail.size());
}

char *TRecordStore::NewCell(int record, int field, std::size_t size) {
  // Offsets stay below NullCell, so a stored value is never taken for a null.
  if (bytes_.Size() + size >= NullCell)
    throw EDatabaseError(QStringLiteral("The data set holds more than 4 GB of values"));
  SetCellOffset(record, field, std::uint32_t(bytes_.Size()));
  return bytes_.Extend(size);
}
