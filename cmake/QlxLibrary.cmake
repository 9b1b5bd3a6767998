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
  # A test left waiting in a modal window fails after three minutes instead of stalling the run.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 180)
endfunction()
