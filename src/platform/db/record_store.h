// The records of a client data set: one byte buffer holding every value in its
// packet layout, and per record a status byte and one offset per field (or
// none for a null value). A binary packet's own bytes become the buffer, so
// loading it only indexes the values; edits append their bytes at the end.
#pragma once

#include "platform/db/growing_array.h"

#include <cstdint>
#include <string_view>

// Record status bits of a packet.
enum : std::uint8_t {
  rsOriginal = 0x01,
  rsDeleted = 0x02,
  rsInserted = 0x04,
  rsModified = 0x08,
  rsUnused = 0x20,
  rsDetailsChanged = 0x40,
  rsHidden = rsOriginal | rsDeleted | rsUnused,
};

class TRecordStore {
public:
  static constexpr std::uint32_t NullCell = 0xFFFFFFFFu;

  void Reset(int fieldCount);
  int FieldCount() const { return fieldCount_; }
  int Count() const { return int(status_.Size()); }
  void Reserve(int records);

  std::uint8_t Status(int record) const { return status_[record]; }
  void SetStatus(int record, std::uint8_t status) { status_[record] = status; }

  // The value's first byte; nullptr for a null value.
  const char *Cell(int record, int field) const {
    std::uint32_t offset = cells_[std::size_t(record) * fieldCount_ + field];
    return offset == NullCell ? nullptr : bytes_.Data() + offset;
  }

  // Appends a record whose values are all null; returns its index.
  int AddRecord(std::uint8_t status);
  // Appends the value's bytes to the buffer and points the cell at them.
  void SetCell(int record, int field, std::string_view bytes);
  // The same for a value whose bytes come in two parts (a length prefix and the data).
  void SetCell(int record, int field, std::string_view head, std::string_view tail);
  // Points the cell at size new bytes at the end of the buffer and returns
  // them to be written, valid until the next change of the store.
  char *NewCell(int record, int field, std::size_t size);
  void SetCellNull(int record, int field) { cells_[std::size_t(record) * fieldCount_ + field] = NullCell; }
  // Points the cell at bytes already in the buffer (for the binary reader).
  void SetCellOffset(int record, int field, std::uint32_t offset) {
    cells_[std::size_t(record) * fieldCount_ + field] = offset;
  }

  // The buffer's bytes become bytes (for the binary reader, whose cells point into them).
  void SetBytes(std::string_view bytes) { bytes_.Assign(bytes.data(), bytes.size()); }
  // Gives back the room the buffers grew beyond their contents.
  void Compact() {
    bytes_.ShrinkToFit();
    status_.ShrinkToFit();
    cells_.ShrinkToFit();
  }

private:
  int fieldCount_ = 0;
  TGrowingArray<char> bytes_;
  TGrowingArray<std::uint8_t> status_;
  TGrowingArray<std::uint32_t> cells_;
};
