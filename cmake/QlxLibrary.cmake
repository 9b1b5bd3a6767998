# Helpers that keep each folder's CMakeLists short: a library or a test binary
# is every source file of its folder, picked up when files are added.

function(qlx_add_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# qlx_add_test(<binary> <folder> LAYER <Platform|Script|Report> LIBS <libraries...>)
function(qlx_add_test name dir)
  cmake_parse_arguments(ARG "" "LAYER" "LIBS" ${ARGN})
  if(NOT ARG_LAYER)
    set(ARG_LAYER All)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} qlx_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE QLX_TEST_LAYER=${ARG_LAYER})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
