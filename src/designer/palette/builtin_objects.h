// The report model's own objects and palette categories in the object registry.
#pragma once

namespace qlx::designer {

// Text, picture, sub-report and system text without category, then the "Draw"
// and "Other" categories and the line and shape variants of "Draw".
void RegisterBuiltinObjects();

} // namespace qlx::designer
