# dirtline_include_root(TARGET BASE DIRS dir... [EXCLUDE dir...]): TARGET's own include root,
# build/roots/TARGET, holding a link per folder it owns (roots/dl_vehicle/vehicle -> src/vehicle), so
# "vehicle/X.h" keeps its spelling while a target sees only its own folders and those of what it
# links. A folder with an excluded subfolder becomes a real folder of links to its other entries;
# the glob re-runs the configure when an entry appears, so no file or folder is ever listed here.
function(dirtline_include_root target base)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/roots/${target})
  file(REMOVE_RECURSE ${root})  # links, never what they point at; stale ones go with them
  foreach(dir IN LISTS ARG_DIRS)
    _dirtline_link_folder(${root} ${base} ${dir} "${ARG_EXCLUDE}")
  endforeach()
  if(TARGET ${target})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_include_directories(${target} INTERFACE ${root})
    else()
      target_include_directories(${target} PUBLIC ${root})
    endif()
  endif()
endfunction()

function(_dirtline_link_folder root base dir excludes)
  set(split OFF)
  foreach(excluded IN LISTS excludes)
    if(excluded STREQUAL dir)
      return()
    endif()
    string(FIND "${excluded}" "${dir}/" at)
    if(at EQUAL 0)
      set(split ON)
    endif()
  endforeach()
  if(NOT split)
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${base}/${dir} ${root}/${dir} SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY ${root}/${dir})
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${base} ${base}/${dir}/*)
  foreach(entry IN LISTS entries)
    _dirtline_link_folder(${root} ${base} ${entry} "${excludes}")
  endforeach()
endfunction()

# dirtline_library(NAME DIRS dir... DEPS lib... [PRIVATE lib...] [EXCLUDE dir...])
# One static library per subsystem, from every .cpp under its folders, so adding a source file
# needs no edit here. DEPS are what its headers may use; PRIVATE libraries (the third-party ones
# a platform target wraps) stay out of its users' include paths. Its include root holds its own
# folders only, so including another folder's header needs that target among DEPS. A folder with
# no sources yet becomes an interface library.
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
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  dirtline_include_root(${name} ${PROJECT_SOURCE_DIR}/src DIRS ${ARG_DIRS} EXCLUDE ${ARG_EXCLUDE})
endfunction()

# dirtline_test(NAME DIR [RUN_SERIAL] LIBS... [EXCLUDE dir...]): the GoogleTest executable of a test folder, less
# the subfolders another executable runs; it sees the headers of what it links and tests/. The
# tests that open a window are named *WindowTest.cpp and build into NAME_window, labelled window
# (not NAME), so a run can leave them out. Sources not named *Test.cpp are helpers both share.
# RUN_SERIAL: its tests time what they measure, so each runs with no other test beside it.
function(dirtline_test name dir)
  cmake_parse_arguments(ARG "RUN_SERIAL" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
  endforeach()
  set(helpers ${sources})
  list(FILTER helpers EXCLUDE REGEX "Test\\.cpp$")
  set(window ${sources})
  list(FILTER window INCLUDE REGEX "WindowTest\\.cpp$")
  set(plain ${sources})
  list(FILTER plain INCLUDE REGEX "Test\\.cpp$")
  list(FILTER plain EXCLUDE REGEX "WindowTest\\.cpp$")
  set(alone FALSE)
  if(ARG_RUN_SERIAL)
    set(alone TRUE)
  endif()
  _dirtline_test_executable(${name} "${plain}" "${helpers}" "${name}" ${alone} ${ARG_UNPARSED_ARGUMENTS})
  _dirtline_test_executable(${name}_window "${window}" "${helpers}" window ${alone} ${ARG_UNPARSED_ARGUMENTS})
endfunction()

function(_dirtline_test_executable name tests helpers label alone)
  if(NOT tests)
    return()
  endif()
  add_executable(${name} ${tests} ${helpers})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label} RUN_SERIAL ${alone})
endfunction()

# dirtline_bench(NAME SOURCE LIBS...): one Google Benchmark executable in build/bin. Benchmarks
# are run by hand (Release), never by CTest.
function(dirtline_bench name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark_main)
endfunction()
