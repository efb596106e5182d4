# dirtline_library(NAME DIRS dir... DEPS lib... [PRIVATE lib...] [EXCLUDE dir...])
# One static library per subsystem, from every .cpp under its folders, so adding a source file
# needs no edit here. DEPS are what its headers may use; PRIVATE libraries (the third-party ones
# a platform target wraps) stay out of its users' include paths. A folder with no sources yet
# becomes an interface library.
function(dirtline_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PRIVATE;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# dirtline_test(NAME DIR [RUN_SERIAL] LIBS...): one GoogleTest executable per test folder.
# RUN_SERIAL: its tests time what they measure, so each runs with no other test beside it.
function(dirtline_test name dir)
  cmake_parse_arguments(ARG "RUN_SERIAL" "" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(alone)
  if(ARG_RUN_SERIAL)
    set(alone RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name} ${alone})
endfunction()

# dirtline_bench(NAME SOURCE LIBS...): one Google Benchmark executable in build/bin. Benchmarks
# are run by hand (Release), never by CTest.
function(dirtline_bench name source)
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark_main)
endfunction()
