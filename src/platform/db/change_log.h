// The current view of a packet: which record versions the platform would show,
// in the order it shows them.
#pragma once

#include "platform/db/data_packet.h"

#include <vector>

// Record indexes of the visible versions: superseded, deleted and unused
// versions are left out; with DEFAULT_ORDER the records are sorted by those
// fields, otherwise each modified version takes the place of the record it
// replaces. Raises EPacketError for a change log that names records the packet
// does not hold or whose chains loop.
std::vector<int> CurrentView(const TDataPacket &packet);
