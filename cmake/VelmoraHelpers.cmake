# Shared build conventions.

# velmo_precompile(<target> core|widgets|tests [REUSE_FROM <target>])
# Parses the headers most of the target's units include once, for the whole
# target (cmake/precompiled/<kind>.h). Off by default: each precompiled header
# takes 130-230 MB, and with every core compiling, mapping it into each unit
# cost more system time than parsing the headers saves (a sample of 96 units
# at 8 jobs: 125 s with, 78 s without). VELMO_PRECOMPILED_HEADERS=ON turns it
# on, which pays where only a few units compile at once.
option(VELMO_PRECOMPILED_HEADERS "Precompile the common Qt headers of the larger targets" OFF)
function(velmo_precompile target kind)
  cmake_parse_arguments(ARG "" "REUSE_FROM" "" ${ARGN})
  if(NOT VELMO_PRECOMPILED_HEADERS)
    return()
  endif()
  # Named relative to an include folder, so the generated header that
  # includes it reads the same in every checkout and the compiler cache
  # serves one checkout's precompiled header and objects to another.
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake)
  if(kind STREQUAL "tests")
    # Qt's test library names each program's own folders in two macros that
    # only QTEST_MAIN's data look-up reads (the programs run GoogleTest's
    # main): left defined, they would differ between the programs and make
    # each refuse the precompiled header they share.
    target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
  endif()
  if(ARG_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE "\"precompiled/${kind}.h\"")
  endif()
endfunction()

# Adds every direct subfolder of DIR that has its own CMakeLists.txt, in name order.
function(velmo_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${dir}/${child} ${CMAKE_BINARY_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()

# Drops from the list named VAR every file under one of the given subfolders
# of the current source folder.
function(velmo_exclude_subfolders var)
  foreach(sub IN LISTS ARGN)
    list(FILTER ${var} EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  set(${var} ${${var}} PARENT_SCOPE)
endfunction()

# Code whose speed is measured instruction by instruction (the script engine
# and the Variant operations it calls): every function starts on a 64-byte
# line. Else a change of unrelated code moves the hot functions by 16 or 32
# bytes, and the same instructions ran a third slower in one such layout.
function(velmo_hot_code target)
  target_compile_options(${target} PRIVATE -falign-functions=64)
endfunction()

# velmo_platform_library(<folder> [SHARED] [DEPS <targets>...] [EXCLUDE <subfolders>...])
# Builds the stand-in library `platform_<folder>` from the .cpp/.h files of the
# current folder (subfolders included, except those named by EXCLUDE) and
# exposes src/platform as include root, so users write #include "ui/PromptService.h".
# SHARED makes it a shared library: needed where state must exist once per
# process although several shared objects (velmo, a component library) use it.
function(velmo_platform_library folder)
  cmake_parse_arguments(ARG "SHARED" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  velmo_exclude_subfolders(sources ${ARG_EXCLUDE})
  if(ARG_SHARED)
    add_library(platform_${folder} SHARED ${sources})
  else()
    add_library(platform_${folder} STATIC ${sources})
  endif()
  target_include_directories(platform_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src/platform)
  target_link_libraries(platform_${folder} PUBLIC ${ARG_DEPS})
  set(units ${sources})
  list(FILTER units INCLUDE REGEX "\\.cpp$")
  list(LENGTH units unit_count)
  if(unit_count GREATER_EQUAL 30)
    if("Qt6::Widgets" IN_LIST ARG_DEPS)
      velmo_precompile(platform_${folder} widgets)
    elseif("Qt6::Core" IN_LIST ARG_DEPS)
      velmo_precompile(platform_${folder} core)
    endif()
  endif()
endfunction()

# velmo_test(<name> LIBS <targets>... [EXCLUDE <subfolders>...] [COST <n>])
# One GoogleTest executable `test_<name>` from the .cpp files of the current
# folder, registered with CTest so that every test's name starts with "<name>.".
# The shared main creates the QApplication offscreen and installs the prompt
# responder that fails a test on any prompt it did not expect. COST marks
# programs whose tests run long, so that a first run in parallel (with no
# timings kept from an earlier one) starts them first and the short ones fill
# in around them.
function(velmo_test name)
  cmake_parse_arguments(ARG "" "COST" "LIBS;EXCLUDE" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  velmo_exclude_subfolders(sources ${ARG_EXCLUDE})
  # A test of the whole program gets the windows installed into the model.
  if("velmo_lib" IN_LIST ARG_LIBS OR "velmo_wiring" IN_LIST ARG_LIBS)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/tests/support/InstallWiring.cpp)
  endif()
  add_executable(test_${name} ${sources})
  # build/bin on the library path also when no shared library of ours is
  # linked: modules loaded by name (the chart module) are found there.
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    BUILD_RPATH ${CMAKE_BINARY_DIR}/bin)
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} velmo_test_support)
  # The tests' own code is optimised less than the program they check: -O1
  # compiles a test unit a fifth faster, and the time a test runs is spent in
  # the program's code, which keeps its own options.
  target_compile_options(test_${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  velmo_precompile(test_${name} tests REUSE_FROM velmo_test_pch)
  target_compile_definitions(test_${name} PRIVATE
    VELMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VELMO_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    VELMO_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(test_${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 COST ${ARG_COST})
endfunction()

# velmo_com_type_library(<target> <json-file>)
# Embeds a component library's type library (JSON, see docs/com.md) into the
# library file, in the section that com::TypeLibrary::fromFile reads.
set(VELMO_EMBED_TYPE_LIBRARY_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedTypeLibrary.cmake)
function(velmo_com_type_library target json)
  get_filename_component(json ${json} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_typelib.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${json} -DOUTPUT=${out} -P ${VELMO_EMBED_TYPE_LIBRARY_SCRIPT}
    DEPENDS ${json} ${VELMO_EMBED_TYPE_LIBRARY_SCRIPT}
    COMMENT "Embedding the type library of ${target}")
  target_sources(${target} PRIVATE ${out})
endfunction()

# velmo_component_library(<target> TYPE_LIBRARY <json> SOURCES <files>... [DEPS <targets>...])
# A component library (in-process COM server): a shared object linking the
# component layer, with its type library embedded. Static libraries linked
# into it (the automation layer, the bridge) stay private to it, so its copy
# never mixes with the program's: the two meet only through interfaces.
function(velmo_component_library target)
  cmake_parse_arguments(ARG "" "TYPE_LIBRARY" "SOURCES;DEPS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE platform_com ${ARG_DEPS})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,-Bsymbolic)
  # Only the entry points (VELMO_COM_EXPORT) are visible outside.
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  velmo_com_type_library(${target} ${ARG_TYPE_LIBRARY})
endfunction()
