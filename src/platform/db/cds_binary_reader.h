// Reads a binary client-data-set packet (magic 96 19 E0 BD). Every length and
// count is checked against the bytes that remain; a damaged packet raises
// EPacketError saying what was wrong and at which offset.
#pragma once

#include "platform/db/data_packet.h"

#include <string>

inline constexpr char BinaryPacketMagic[4] = {char(0x96), char(0x19), char(0xE0), char(0xBD)};

bool IsBinaryPacket(const std::string &bytes);
// Takes the bytes over as the record buffer. codePage decodes field names.
TDataPacket ReadBinaryPacket(std::string bytes, int codePage);
