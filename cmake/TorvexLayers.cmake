# The layer order of the program's libraries, checked when the project is configured.
#
# Libraries are added bottom-up: a library may link only libraries added before it.
# A link to a later library is an upward call that bypasses the port meant for it
# and, left alone, turns the layers into a loop. torvex_library() records every
# library in the order it is added; when the whole project has been read, every
# library's links are compared against that order and configuring fails with the
# list of offending links.
#
# The check is generic: a new library made with torvex_library() is covered without
# any list to keep up to date.

# torvex_layers_register(<name>): records <name> as the next library in the layer order.
function(torvex_layers_register name)
  set_property(GLOBAL APPEND PROPERTY TORVEX_LIBRARY_ORDER ${name})
endfunction()

# Strips the generator expressions CMake wraps around link items of static
# libraries ($<LINK_ONLY:x>) and returns the bare target name, or "" for items
# that are not plain names.
function(_torvex_layers_link_name item out)
  set(name "${item}")
  if(name MATCHES "^\\$<LINK_ONLY:(.+)>$")
    set(name "${CMAKE_MATCH_1}")
  endif()
  if(name MATCHES "[$<>]")
    set(name "")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# torvex_layers_violations(<out>): a list of "<library> -> <later library>" entries,
# one per link that goes upward.
function(torvex_layers_violations out)
  get_property(order GLOBAL PROPERTY TORVEX_LIBRARY_ORDER)
  set(found "")
  set(index 0)
  foreach(lib IN LISTS order)
    set(position_${lib} ${index})
    math(EXPR index "${index} + 1")
  endforeach()
  foreach(lib IN LISTS order)
    # A library group (torvex_library_group) has only the links it passes on.
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${lib} LINK_LIBRARIES)
    endif()
    if(NOT links)
      continue()
    endif()
    foreach(item IN LISTS links)
      _torvex_layers_link_name("${item}" dep)
      if(dep STREQUAL "" OR NOT DEFINED position_${dep})
        continue()
      endif()
      if(position_${dep} GREATER position_${lib})
        list(APPEND found "${lib} -> ${dep}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# torvex_layers_write_table(<file>): one line per library in layer order, its fields
# separated by tabs: name, target type, source folder, sources and the libraries it
# links (each list separated by ";"). The build's tests read it to check that a file
# includes only headers of its own library and of the libraries that library links.
function(torvex_layers_write_table file)
  get_property(order GLOBAL PROPERTY TORVEX_LIBRARY_ORDER)
  set(text "")
  foreach(lib IN LISTS order)
    get_target_property(type ${lib} TYPE)
    get_target_property(dir ${lib} SOURCE_DIR)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
      set(sources "")
    else()
      get_target_property(links ${lib} LINK_LIBRARIES)
      get_target_property(sources ${lib} SOURCES)
    endif()
    set(names "")
    foreach(item IN LISTS links)
      _torvex_layers_link_name("${item}" dep)
      if(NOT dep STREQUAL "")
        list(APPEND names ${dep})
      endif()
    endforeach()
    if(NOT sources)
      set(sources "")
    endif()
    string(APPEND text "${lib}\t${type}\t${dir}\t${sources}\t${names}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# torvex_check_layer_order(): fails configuring when any library links one added after it.
function(torvex_check_layer_order)
  torvex_layers_write_table(${CMAKE_BINARY_DIR}/torvex_libraries.txt)
  torvex_layers_violations(violations)
  if(NOT violations)
    return()
  endif()
  set(text "")
  foreach(entry IN LISTS violations)
    string(REPLACE " -> " ";" pair "${entry}")
    list(GET pair 0 lib)
    list(GET pair 1 dep)
    get_target_property(lib_dir ${lib} SOURCE_DIR)
    get_target_property(dep_dir ${dep} SOURCE_DIR)
    file(RELATIVE_PATH lib_dir ${PROJECT_SOURCE_DIR} ${lib_dir})
    file(RELATIVE_PATH dep_dir ${PROJECT_SOURCE_DIR} ${dep_dir})
    if(lib_dir STREQUAL "")
      set(lib_dir ".")
    endif()
    if(dep_dir STREQUAL "")
      set(dep_dir ".")
    endif()
    string(APPEND text "\n  ${lib} (${lib_dir}) links ${dep} (${dep_dir}), which is added after it")
  endforeach()
  list(LENGTH violations count)
  message(FATAL_ERROR
    "Layer order broken: a library may link only libraries added before it "
    "(${count} link(s) go upward):${text}\n"
    "Move the linking library's add_subdirectory() after the library it uses, or "
    "reach the later library through a port that it installs.")
endfunction()

# Runs the check once the top-level CMakeLists.txt has been read in full, so that
# every library of every folder is known.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL torvex_check_layer_order)
