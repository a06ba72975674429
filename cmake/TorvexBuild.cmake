# Shared build settings and helper functions for every Torvex target.

# ccache speeds up rebuilds; CCACHE_BASEDIR keeps hits across fresh clones in new folders.
find_program(TORVEX_CCACHE ccache)
if(TORVEX_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${TORVEX_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# Warnings for our own code only; third-party headers come in as system headers.
add_library(torvex_warnings INTERFACE)
# -Wshadow: an inner name that hides a member, a parameter or an outer local
# is how a constructor ends up assigning a field to itself.
target_compile_options(torvex_warnings INTERFACE -Wall -Wextra -Wshadow)
# GCC 12 at -O2 reports overlapping and oversized copies inside libstdc++'s own
# string concatenation and vector insertion (known false positives of that
# release); real overruns of our own code are left to the sanitizers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(torvex_warnings INTERFACE -Wno-restrict -Wno-stringop-overflow)
endif()

# Every library is a shared library, so each test program holds only its own
# code and the tree holds each library's code and debug information once (linked
# statically, the 550 test programs carried a copy of everything they link: some
# 10 GB). That holds for the test programs, the benchmarks and the helper
# programs; the program torvex links one shared library linked from the same
# objects instead (TorvexProgramLibrary.cmake), so that its start maps one file
# of our code, not two hundred and forty. Split DWARF keeps each object's debug information in a .dwo file beside
# it, and both the objects and those files are written compressed (-gz): gdb reads
# them from the build tree as they are.
add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf> $<$<CONFIG:Debug,RelWithDebInfo>:-gz>)
add_link_options(-Wl,--compress-debug-sections=zlib)
# Each function in a section of its own, so that the program's one library can
# lay the functions its start runs side by side (TorvexProgramLibrary.cmake);
# linked into the per-folder libraries, the sections join as before.
add_compile_options(-ffunction-sections)

# Inline member functions (those defined in a class, and the members of class
# templates instantiated in each library) are kept out of every library's
# exported symbols: each library that uses one has its own copy anyway, and
# exported, every such copy was a symbol the dynamic loader looked up and bound
# for every library before main (about half the symbols our libraries exported).
# Classes, their type information and virtual tables, function-local statics
# and out-of-line functions stay exported as before, so dynamic_cast and
# exceptions across libraries are unchanged; what no code may do is compare
# the addresses of one inline member function taken in two libraries.
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Every library is written to one folder of the build tree, so each program's
# run path names one folder. The dynamic loader looks for every library a
# program needs (its own and the system's) in each run-path folder in turn
# before the system's: with a folder per library, a start of the program
# tried some 17,000 file names that did not exist.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# A link of a large library or test program takes up to a gigabyte of memory
# (more under the sanitizers). On a machine with
# many cores and less memory than two gigabytes per core, unbounded parallel
# links get killed, so Ninja runs at most one link per 2 GB of the machine's
# memory, and one compile per 768 MB.
cmake_host_system_information(RESULT TORVEX_HOST_MEMORY_MB QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR TORVEX_LINK_JOBS "${TORVEX_HOST_MEMORY_MB} / 2048")
math(EXPR TORVEX_COMPILE_JOBS "${TORVEX_HOST_MEMORY_MB} / 768")
if(TORVEX_LINK_JOBS LESS 1)
  set(TORVEX_LINK_JOBS 1)
endif()
if(TORVEX_COMPILE_JOBS LESS 1)
  set(TORVEX_COMPILE_JOBS 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS torvex_link=${TORVEX_LINK_JOBS}
                                              torvex_compile=${TORVEX_COMPILE_JOBS})
set(CMAKE_JOB_POOL_LINK torvex_link)
set(CMAKE_JOB_POOL_COMPILE torvex_compile)

# Sanitizers on demand: -DTORVEX_SANITIZE=address,undefined
set(TORVEX_SANITIZE "" CACHE STRING "Comma-separated list of sanitizers")
if(TORVEX_SANITIZE)
  add_compile_options(-fsanitize=${TORVEX_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TORVEX_SANITIZE})
endif()
# The libFuzzer targets (-DTORVEX_FUZZ=ON, with clang) run under both
# AddressSanitizer and UndefinedBehaviorSanitizer, and no check recovers: an
# overflow or a conversion out of range ends a fuzz run as a memory fault does.
if(TORVEX_FUZZ)
  string(REPLACE "," ";" torvex_sanitizers "${TORVEX_SANITIZE}")
  foreach(required address undefined fuzzer-no-link)
    if(NOT required IN_LIST torvex_sanitizers)
      message(FATAL_ERROR "TORVEX_FUZZ needs TORVEX_SANITIZE to name ${required} "
                          "(it is \"${TORVEX_SANITIZE}\"); scripts/fuzz-smoke configures the fuzz tree")
    endif()
  endforeach()
  add_compile_options(-fno-sanitize-recover=all)
endif()

# torvex_lookup_first(<target> LIBS ...): the named libraries first in the
# program's lookup scope. The dynamic loader resolves every symbol reference of
# every loaded library by walking the loaded objects in scope order (the
# program's own needed libraries first, then theirs), so a reference found
# behind the program's two hundred libraries costs a walk past all of them; at
# start-up there are some 160,000 references, most of them among the
# toolkits' own libraries. Named first (needed or not), the libraries most
# looked up in are found at once. Every library named is one the program
# loads anyway, and none defines a symbol of ours, so no reference changes
# what it binds to.
function(torvex_lookup_first target)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(options "LINKER:--push-state,--no-as-needed")
  foreach(library ${ARG_LIBS})
    list(APPEND options -l${library})
  endforeach()
  list(APPEND options "LINKER:--pop-state")
  target_link_options(${target} PRIVATE ${options})
endfunction()

# The layer order of the libraries, checked at the end of configuring.
include(TorvexLayers)
# The program's own code in one library, made at the end of configuring.
include(TorvexProgramLibrary)

# torvex_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One library per source folder. Its headers are included as "<folder>/<file>.h"
# relative to the repository root, so an include names the layer it comes from.
function(torvex_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  torvex_layers_register(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE torvex_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# torvex_library_group(<name> LIBS ...): one name for the libraries a layer is split
# into, for the layers above it to link: an INTERFACE library that links them all. It
# takes its place in the layer order where it is made, after the libraries it names.
function(torvex_library_group name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_library(${name} INTERFACE)
  torvex_layers_register(${name})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
endfunction()

# torvex_test_program(<test> <target>): records that the CTest entry <test> runs the
# program built by <target>. Several entries may run one program (shards, groups of
# a suite); tests/CMakeLists.txt writes the records to test_programs.tsv in the build
# tree, so that a script can build the programs of chosen tests before they run.
function(torvex_test_program test target)
  set_property(GLOBAL APPEND PROPERTY TORVEX_TEST_PROGRAMS "${test}\t${target}")
endfunction()

# torvex_test(<name> [ENTITY_PORTS] LABEL unit|gui|gl SOURCES ... DEPS ...)
# A GoogleTest program registered with CTest under one label. gui tests run on
# Qt's offscreen platform; gl tests are run by the Makefile under xvfb-run.
# ENTITY_PORTS installs the entity model's ports before the first test.
function(torvex_test name)
  cmake_parse_arguments(ARG "ENTITY_PORTS" "LABEL" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} torvex_testsupport GTest::gtest GTest::gmock
                        torvex_warnings)
  # The entity model's ports installed for the whole run (tests/support/entity_ports.h).
  if(ARG_ENTITY_PORTS)
    target_link_libraries(${name} PRIVATE torvex_test_entityports_main)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  torvex_test_program(${name} ${name})
  set(env "TORVEX_TEST=1")
  if(ARG_LABEL STREQUAL "gui")
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${env}")
endfunction()

# torvex_bench(<name> SOURCES ... DEPS ...): a Google Benchmark program under bench/.
function(torvex_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark torvex_warnings)
endfunction()

# torvex_precompile(<target> <set>): precompiles the headers of cmake/pch/<set>.h
# (std, occt, qt) for one target, so the big third-party headers are parsed once.
function(torvex_precompile target set)
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${set}.h)
endfunction()
