// Writes an XML client-data-set packet in UTF-8, on one line, as the platform
// writes it: field names made valid XML names for attrname (with fieldname
// keeping the original), values escaped so that reading restores them.
#pragma once

#include "platform/db/data_packet.h"

#include <string>
#include <vector>

// The records given by index, in that order, all as unmodified records.
std::string WriteXmlPacket(const TDataPacket &packet, const std::vector<int> &records, int valueCodePage);
