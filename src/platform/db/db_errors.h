// The data-set layer's exception and its message texts.
#pragma once

#include "platform/rtl/exceptions.h"

QLX_DECLARE_EXCEPTION(EDatabaseError, Exception)

// Raised for a packet file that is damaged or not a packet at all; the message
// says what was wrong and where.
QLX_DECLARE_EXCEPTION(EPacketError, EDatabaseError)

inline const char *const SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline const char *const SNotEditing = "Dataset not in edit or insert mode";
inline const char *const SFieldNotFound = "Field '%1' not found";
inline const char *const SNotAPacket = "not a client-data-set packet";
