# The program's own code in one shared library.
#
# Each source folder is a shared library of its own (torvex_library), and the
# test programs link those per-folder libraries. The program torvex does not:
# it links one shared library made from the same objects, those of every
# library of ours in its link closure. With some two hundred and forty libraries
# of ours, a start spent about half its time before main mapping them and
# binding the calls between them; one library is one file to map, and linked
# with -Bsymbolic-functions its calls to its own functions are bound when it is
# linked. The per-folder libraries are not compiled twice: the one library and
# the per-folder ones are linked from the same object files.
#
# A module of ours that the program opens on first use (firstuse::OpenBeside)
# is linked a second time the same way: from its own objects, against the one
# library instead of the per-folder libraries, under the same file name in the
# one library's folder, which is where firstuse::OpenBeside looks when the
# loading code is in the one library. A module linking a per-folder library
# would map a second copy of that code, with its own statics, into the program.
#
# Nothing is listed by hand: the closure is walked when the whole project has
# been read, so a library or module added with torvex_library(), or a MODULE
# registered in the layer order, is covered as it is.

# The folder of the one library and of the modules that link it.
set(TORVEX_PROGRAM_LIBRARY_DIR ${CMAKE_BINARY_DIR}/program)

# _torvex_program_closure(<root> <objects-out> <ours-out> <external-out>): walks
# the link closure of <root>. <objects-out> gets $<TARGET_OBJECTS:x> of every
# shared or object library of ours in it (the root's own when it is one),
# <ours-out> those libraries' names, <external-out> every other link item
# (imported targets, system libraries by name or path, options) in the order
# first met.
function(_torvex_program_closure root objects_out ours_out external_out)
  set(queue ${root})
  set(seen "")
  set(objects "")
  set(ours "")
  set(external "")
  while(queue)
    list(POP_FRONT queue item)
    # Links made from another folder's CMakeLists.txt are wrapped in
    # ::@(<folder>) ... ::@ markers; they name no library.
    if(item MATCHES "^::@")
      continue()
    endif()
    _torvex_layers_link_name("${item}" name)
    if(name STREQUAL "" OR NOT TARGET ${name})
      if(NOT item IN_LIST external)
        list(APPEND external "${item}")
      endif()
      continue()
    endif()
    if(name IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${name})
    get_target_property(imported ${name} IMPORTED)
    if(imported)
      list(APPEND external ${name})
      continue()
    endif()
    get_target_property(type ${name} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${name} INTERFACE_LINK_LIBRARIES)
    elseif(type MATCHES "^(SHARED|MODULE|OBJECT)_LIBRARY$")
      list(APPEND objects "$<TARGET_OBJECTS:${name}>")
      list(APPEND ours ${name})
      get_target_property(links ${name} LINK_LIBRARIES)
    else()
      message(FATAL_ERROR "The program's one library takes shared and object libraries of ours; "
                          "${name} in the closure of ${root} is a ${type}")
    endif()
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  set(${objects_out} "${objects}" PARENT_SCOPE)
  set(${ours_out} "${ours}" PARENT_SCOPE)
  set(${external_out} "${external}" PARENT_SCOPE)
endfunction()

# torvex_program_library(<executable> <library> FROM <root>): <executable> links
# the shared library <library>, made when the project has been read from the
# objects of every library of ours in <root>'s link closure. The executable's
# own sources are given as objects compiled against <root> (an OBJECT library
# linking it), so that they see the headers and definitions of the per-folder
# libraries without linking them.
function(torvex_program_library executable library)
  cmake_parse_arguments(ARG "" "FROM" "" ${ARGN})
  target_link_libraries(${executable} PRIVATE ${library})
  set_target_properties(${executable} PROPERTIES LINKER_LANGUAGE CXX)
  # A deferred call's arguments are read when it runs, so the names are put in
  # its text now.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL \
_torvex_program_library_make [[${executable}]] [[${library}]] [[${ARG_FROM}]])")
endfunction()

function(_torvex_program_library_make executable library root)
  _torvex_program_closure(${root} objects ours external)
  # The objects in the layer order, bottom-up: the one library runs its
  # objects' static initialisers in the order they are linked, and so runs a
  # library's before those of the libraries above it, as the dynamic loader
  # does for the per-folder libraries.
  get_property(order GLOBAL PROPERTY TORVEX_LIBRARY_ORDER)
  set(objects "")
  foreach(lib IN LISTS order)
    if(lib IN_LIST ours)
      list(APPEND objects "$<TARGET_OBJECTS:${lib}>")
    endif()
  endforeach()
  foreach(lib IN LISTS ours)
    if(NOT lib IN_LIST order)
      message(FATAL_ERROR "${lib}, in the link closure of ${root}, has no place in the layer order "
                          "(make it with torvex_library()), so the program's one library cannot "
                          "place its objects")
    endif()
  endforeach()
  add_library(${library} SHARED ${objects})
  set_target_properties(${library} PROPERTIES LINKER_LANGUAGE CXX LIBRARY_OUTPUT_DIRECTORY
                                              ${TORVEX_PROGRAM_LIBRARY_DIR})
  # The libraries the per-folder ones link, passed on as theirs are, so that
  # what links the one library links what its code needs.
  target_link_libraries(${library} PUBLIC ${external})
  target_link_options(${library} PRIVATE LINKER:-Bsymbolic-functions)
  # The functions the start runs, packed at the front of the code, in the
  # list scripts/startup-order writes: the kernel maps a library's code in
  # windows of several pages around each page first touched, so start-up code
  # spread over the whole library makes most of it resident. GNU ld takes no
  # such list; lld does (scripts/install-deps installs it). Without lld the
  # library is linked by GNU ld, unordered: the same program, with more of its
  # code resident.
  find_program(TORVEX_LLD ld.lld)
  set(order_file ${CMAKE_SOURCE_DIR}/modeling/main/startup_functions.txt)
  if(TORVEX_LLD)
    target_link_options(${library} PRIVATE -fuse-ld=lld LINKER:--symbol-ordering-file=${order_file}
                        LINKER:--no-warn-symbol-ordering)
    set_property(TARGET ${library} APPEND PROPERTY LINK_DEPENDS ${order_file})
  else()
    message(WARNING "ld.lld was not found: the program's one library is linked without its "
                    "start-up order, and more of its code is resident at start")
  endif()

  # Every module of ours, in the form the program opens.
  foreach(module IN LISTS order)
    get_target_property(type ${module} TYPE)
    if(NOT type STREQUAL "MODULE_LIBRARY")
      continue()
    endif()
    get_target_property(module_links ${module} LINK_LIBRARIES)
    set(module_objects "")
    set(module_ours "")
    set(module_external "")
    if(module_links)
      _torvex_program_closure(${module} module_objects module_ours module_external)
    endif()
    list(REMOVE_ITEM module_ours ${module})
    foreach(dep IN LISTS module_ours)
      if(NOT dep IN_LIST ours)
        message(FATAL_ERROR "The module ${module} links ${dep}, which the program's one library "
                            "${library} does not hold: the program would load a second copy of it")
      endif()
    endforeach()
    get_target_property(file_name ${module} OUTPUT_NAME)
    if(NOT file_name)
      set(file_name ${module})
    endif()
    set(form ${module}_in_${library})
    add_library(${form} MODULE $<TARGET_OBJECTS:${module}>)
    set_target_properties(${form} PROPERTIES LINKER_LANGUAGE CXX OUTPUT_NAME ${file_name}
                                             LIBRARY_OUTPUT_DIRECTORY ${TORVEX_PROGRAM_LIBRARY_DIR})
    target_link_libraries(${form} PRIVATE ${library} ${module_external})
    add_dependencies(${executable} ${form})
  endforeach()
endfunction()
