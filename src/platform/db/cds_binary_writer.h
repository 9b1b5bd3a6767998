// Writes a binary client-data-set packet: header version 1 when every field
// type is one of the first eleven type codes, 2 otherwise.
#pragma once

#include "platform/db/data_packet.h"

#include <string>
#include <vector>

// The records given by index, in that order, all as unmodified records.
std::string WriteBinaryPacket(const TDataPacket &packet, const std::vector<int> &records, int codePage);
