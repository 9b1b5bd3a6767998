// VariantToXMLText: the attribute text of a variant value in prepared pages and
// object difference attributes.
#pragma once

#include "platform/rtl/types.h"

class Variant;

// Integers of every width in decimal; single, double and currency as the
// platform's float text (locale decimal separator); dates as short date text
// (the time of day is dropped); text escaped with XMLEscape (wide text in the
// system code page); booleans "1" and "0"; anything else (empty, null, objects,
// arrays) gives empty text.
AnsiString VariantToXMLText(const Variant &value);
