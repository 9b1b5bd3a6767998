// Field values as the XML packet writes them in ROW attributes: numbers in
// invariant form, dates as yyyymmdd[Thh:nn:ssmmm], times as hh:nn:ssmmm,
// Booleans as TRUE/FALSE, memos as plain text, other binary data as base64.
#pragma once

#include "platform/db/data_packet.h"

#include <QString>
#include <string>
#include <string_view>

// The text of a raw attribute value: entities and character references
// resolved, bytes decoded as UTF-8 or in codePage.
QString XmlAttributeText(std::string_view raw, bool utf8, int codePage);

// The cell bytes of a raw ROW attribute value of the field. documentCodePage
// decodes 8-bit documents; valueCodePage encodes ANSI string values. Raises
// EPacketError for a value the field's type cannot hold.
void XmlValueToCell(const TPacketField &field, std::string_view raw, bool utf8, int documentCodePage,
                    int valueCodePage, std::string &cell);

// Appends the cell's value as an escaped UTF-8 attribute value. Raises
// EDatabaseError for text holding a control character XML cannot carry.
void AppendXmlValue(std::string &out, const TPacketField &field, const char *cell, int valueCodePage);

// Appends UTF-8 text escaped for a double-quoted attribute value; CR, LF and
// TAB become character references so that reading keeps them.
void AppendXmlEscaped(std::string &out, std::string_view utf8);
