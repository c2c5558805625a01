# Read by tools/layering-cmake.py's scratch configure (CMAKE_PROJECT_INCLUDE),
# never by a real build. Once every CMake file has run, each library of the
# project gets a probe: an empty program that links that library alone. A
# static library has no link line of its own, so what it hands to whoever
# links it (libraries, link options, compile options such as -include) shows
# only on a program that links it; the probe is that program, and CMake's file
# API reports its link line and compile options. One bare probe links nothing:
# what it shows comes from the toolchain, not from a library.

function(_cenwu_layering_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _cenwu_layering_targets("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_cenwu_layering_probes)
  _cenwu_layering_targets("${CMAKE_SOURCE_DIR}" targets)
  # The project's own targets, which the graph does not tell from imported ones.
  list(JOIN targets "\n" names)
  file(WRITE "${CMAKE_BINARY_DIR}/layering-targets.txt" "${names}\n")
  set(source "${CMAKE_BINARY_DIR}/layering-probe.cpp")
  file(WRITE "${source}" "int main() { return 0; }\n")
  add_executable(layering_probe "${source}")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|SHARED|OBJECT|INTERFACE)_LIBRARY$")
      add_executable(layering_probe.${target} "${source}")
      target_link_libraries(layering_probe.${target} PRIVATE ${target})
    endif()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _cenwu_layering_probes)
