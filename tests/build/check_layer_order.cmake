# Configures the layer-order fixture once per case and checks that configuring
# succeeds exactly when no library links one added after it, and that the
# failure names every offending link.
#   cmake -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P check_layer_order.cmake

cmake_minimum_required(VERSION 3.25)

set(fixture ${SOURCE_DIR}/tests/build/layer_order)
# case | expected result (0 = configures) | texts the output must contain (";"-free, "|" separated)
set(cases
  "sound#0#"
  "public_upward#1#fixture_middle (.) links fixture_top (.), which is added after it"
  "private_upward#1#fixture_middle (.) links fixture_top (.), which is added after it"
  "later_link#1#fixture_base (.) links fixture_middle (.), which is added after it"
  "chain#1#2 link(s) go upward|fixture_base (.) links fixture_top|fixture_middle (.) links fixture_top"
  "group_upward#1#fixture_middle (.) links fixture_group (.), which is added after it"
  "group_member_later#1#fixture_group (.) links fixture_late (.), which is added after it"
)

set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "#" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 expected)
  list(LENGTH fields count)
  set(texts "")
  if(count GREATER 2)
    list(GET fields 2 texts)
    string(REPLACE "|" ";" texts "${texts}")
  endif()

  set(build ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${build})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${fixture} -B ${build} -G Ninja
            -DTORVEX_CMAKE_DIR=${SOURCE_DIR}/cmake -DLAYER_CASE=${name}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(output "${out}${err}")
  # CMake wraps long messages; join the lines again before looking for texts.
  string(REGEX REPLACE "\n *" " " flat "${output}")
  if(result EQUAL 0)
    set(got 0)
  else()
    set(got 1)
  endif()
  if(NOT got EQUAL expected)
    string(APPEND failures "\n${name}: expected ${expected}, configure gave ${result}:\n${output}")
    continue()
  endif()
  foreach(text IN LISTS texts)
    string(FIND "${flat}" "${text}" at)
    if(at EQUAL -1)
      string(APPEND failures "\n${name}: output lacks \"${text}\":\n${output}")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${build})
endforeach()

if(failures)
  message(FATAL_ERROR "Layer-order check misbehaved:${failures}")
endif()
message(STATUS "Layer-order check: all cases behave")
