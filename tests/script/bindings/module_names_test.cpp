// A lookup that the built-in library answers is not passed on to the binding
// modules while they wait to register (TvnScript::AddRTTI): that holds only
// while no binding module registers a name the library has.
#include "script/names.h"
#include "script/script.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::set<AnsiString> TopLevelNames(const TvnScript &script) {
  std::set<AnsiString> names;
  for (int i = 0; i < script.Count(); ++i)
    if (!script.Names(i).empty())
      names.insert(UpperName(script.Names(i)));
  return names;
}

TEST(BindingModules, NoneRegistersANameOfTheBuiltInLibrary) {
  const std::vector<TvnRTTIModuleClass> &modules = GetRTTIModuleList();
  ASSERT_GT(modules.size(), 1u);
  TvnScript library(nullptr);
  const auto libraryModule = modules.front()(library);
  const std::set<AnsiString> libraryNames = TopLevelNames(library);
  ASSERT_GT(libraryNames.size(), 100u);
  for (std::size_t i = 1; i < modules.size(); ++i) {
    TvnScript bindings(nullptr);
    const auto module = modules[i](bindings);
    for (const AnsiString &name : TopLevelNames(bindings))
      EXPECT_EQ(libraryNames.count(name), 0u) << "module " << i << " registers " << name << " again";
  }
}

} // namespace
