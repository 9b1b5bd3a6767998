// The binding module of the report model: units of measure, the model's
// enumerations and sets, the report object classes with the members their
// published properties do not cover, the global variables, the date functions
// and the declarations of IIF and the totals.
#pragma once

#include "script/script.h"

#include <memory>
#include <unordered_map>

class TList;

namespace qlx::bindings::report_rtti {

class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
  ~TFunctions() override;

private:
  // Objects and AllObjects hand out one list per object, refilled on each read.
  std::unordered_map<TObjectHandle, std::unique_ptr<TList>> childLists_;
  std::unordered_map<TObjectHandle, std::unique_ptr<TList>> allLists_;
};

} // namespace qlx::bindings::report_rtti
