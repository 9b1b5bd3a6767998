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

# Batches (QLX_UNITY_BUILD): each generated file includes up to 16 of the
# target's sources by a path relative to itself, where CMake's own unity files
# name absolute paths, so the batches of two clones are the same text and the
# compiler cache serves one clone's objects to the other.
function(qlx_compile_in_batches target)
  if(NOT QLX_UNITY_BUILD)
    return()
  endif()
  # A class of a file that uses the file's own types (a test fixture in an
  # anonymous namespace, the base of its tests' classes) is, in a batch, a class
  # of an included file, which GCC takes for a header's depending on one file.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # The target's .cpp files go into the batches, the rest stays as it is: its
  # headers, and generated files, which name this checkout's folders where the
  # batches' text is the same in every clone.
  get_target_property(all ${target} SOURCES)
  set(sources "")
  set(kept "")
  foreach(source IN LISTS all)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" generated)
    if(source MATCHES "\\.cpp$" AND NOT generated)
      list(APPEND sources ${path})
    else()
      list(APPEND kept ${source})
    endif()
  endforeach()
  list(LENGTH sources total)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.batches)
  set(batches "")
  set(text "")
  set(count 0)
  set(done 0)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${dir} ${source})
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR done "${done} + 1")
    if(count EQUAL QLX_BATCH_SIZE OR done EQUAL total)
      list(LENGTH batches index)
      set(batch ${dir}/batch_${index}.cpp)
      # Rewritten only when its text changes, so a configure rebuilds nothing.
      file(CONFIGURE OUTPUT ${batch} CONTENT "${text}" @ONLY)
      list(APPEND batches ${batch})
      set(text "")
      set(count 0)
    endif()
  endforeach()
  # The batches take the sources' place in the target (a source property would
  # reach every target of the folder, and some files serve several binaries).
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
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
  qlx_compile_in_batches(${name})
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
  # Test files are mostly expanded test macros, which the optimiser works hard on
  # for nothing: the libraries they test keep their flags, while the test files
  # compile at -O0 in about 73 % of the processor time they took at -O1 (itself
  # 83 % of -O2) and 84 % of -Og under the sanitizers; the suites, whose time
  # goes into the libraries, take at most a tenth more processor time.
  if(QLX_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  else()
    target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O0>)
  endif()
  qlx_compile_in_batches(${name})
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
