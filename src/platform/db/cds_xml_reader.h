// Reads an XML client-data-set packet (root DATAPACKET): its FIELDS, PARAMS and
// ROWs, in the declared encoding (UTF-8, or without a declaration the code page
// of the packet's LCID, else codePage). Damaged input raises EPacketError.
#pragma once

#include "platform/db/data_packet.h"

#include <string>

// Whether the bytes are an XML document whose root is DATAPACKET.
bool IsXmlPacket(const std::string &bytes);
// The packet, and in valueCodePage the code page its string values are stored in.
TDataPacket ReadXmlPacket(const std::string &bytes, int codePage, int &valueCodePage);
