// The four built-in English UI string tables, embedded into the program, and
// their loading into the string store at start-up.
#pragma once

#include <array>
#include <string_view>

class TqlxResources;

struct TqlxStringTable {
  const char *unitName; // "qlxrcClass", ...
  std::string_view xml; // the table's XML text
};

// The tables in the order start-up loads them: qlxrcClass, qlxrcInsp,
// qlxrcDesgn, qlxrcExports. Their keys do not overlap.
const std::array<TqlxStringTable, 4> &BuiltinStringTables();

// Loads every built-in table into the store, in order.
void LoadBuiltinStringTables(TqlxResources &store);
