// The built-in UI string tables (src/report/resources/strings/*.xml, embedded at build time).
#include "report/resources/ui_string_tables.h"

#include "report/resources/resources.h"

namespace qlx::embedded {
// Pairs each embedded XML text with its unit name in a fixed four-entry table and feeds the texts,
// in table order, into the string store the caller passes.
extern const std::string_view UIStringsClass;
extern const std::string_view UIStringsInsp;
extern const std::string_view UIStringsDesgn;
extern const std::string_view UIStringsExports;
} // namespace qlx::embedded

const std::array<TqlxStringTable, 4> &BuiltinStringTables() {
  // Built on the first call, so the views, which another translation unit defines, are copied then
  // and not during static initialization.
  static const std::array<TqlxStringTable, 4> tables{{
      {"qlxrcClass", qlx::embedded::UIStringsClass},
      {"qlxrcInsp", qlx::embedded::UIStringsInsp},
      {"qlxrcDesgn", qlx::embedded::UIStringsDesgn},
      {"qlxrcExports", qlx::embedded::UIStringsExports},
  }};
  return tables;
}

void LoadBuiltinStringTables(TqlxResources &store) {
  for (const TqlxStringTable &table : BuiltinStringTables())
    store.LoadFromString(AnsiString(table.xml));
}
