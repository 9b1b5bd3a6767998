# Helpers that keep each folder's CMakeLists short: a library or a test binary
# is every source file of its folder, picked up when files are added.

# A sub-folder that is a library of its own is named after EXCLUDE.

# Every target precompiles its own copy of the heavy shared headers (its flags
# and the Qt modules it sees differ from its neighbours').
function(qlx_precompile_headers target header)
  if(QLX_PCH)
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/pch/${header}>")
  endif()
endfunction()

function(qlx_add_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${dir}/${sub}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  qlx_precompile_headers(${name} library.h)
endfunction()

# Processes per test binary under ctest: enough to keep eight cores busy.
set(QLX_TEST_SHARDS 8)

# qlx_add_test(<binary> <folder> LAYER <a TLayer value> LIBS <libraries...> [EXCLUDE <sub-folders...>])
function(qlx_add_test name dir)
  cmake_parse_arguments(ARG "" "LAYER" "LIBS;EXCLUDE" ${ARGN})
  if(NOT ARG_LAYER)
    set(ARG_LAYER All)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${dir}/${sub}/")
  endforeach()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qlx_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE QLX_TEST_LAYER=${ARG_LAYER})
  qlx_precompile_headers(${name} test.h)
  # Starting Qt and the libraries costs a test process more than most tests
  # take, so ctest runs each binary as a few processes, each with a share of
  # its tests (<binary>/<shard>); the binary's watchdog stops a stalled test.
  foreach(shard RANGE 1 ${QLX_TEST_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}/${shard} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}/${shard} PROPERTIES TIMEOUT 1800 ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${QLX_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
