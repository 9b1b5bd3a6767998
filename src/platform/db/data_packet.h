// A client-data-set packet in memory, as the binary and XML readers produce it
// and the writers consume it: field descriptions, the data-set properties this
// layer uses, and every record version the file holds.
#pragma once

#include "platform/db/field_types.h"
#include "platform/db/record_store.h"
#include "platform/rtl/types.h"

#include <QString>
#include <cstdint>
#include <vector>

// Field attribute flags of a packet.
enum : std::uint16_t { faHidden = 0x01, faReadOnly = 0x02, faRequired = 0x04, faLink = 0x08 };

struct TPacketField {
  QString name;
  TPacketFieldType type;
  TFieldType dataType = ftUnknown;
  std::uint16_t attributes = 0;
};

struct TDataPacket {
  std::vector<TPacketField> fields;
  int lcid = 0; // 0 when the packet names no locale
  std::vector<int> defaultOrder; // 1-based field numbers
  std::vector<int> primaryKey;
  std::vector<std::uint32_t> changeLog; // triples: record, previous record, kind
  Int64 autoIncValue = -1;              // -1 when absent
  bool delta = false;
  TRecordStore records;
};

// The ANSI code page of a Windows locale id; 0 when the locale is unknown.
int CodePageOfLcid(int lcid);
