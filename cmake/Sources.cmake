# Each subsystem folder compiles the .cpp files it holds (sub-folders included,
# except those named in EXCLUDE, which build a library of their own).
# Globbing keeps parallel work from fighting over one source list.
function(cenwu_sources out)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  set(result)
  foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    # The glob keeps a "./" it is given, and EXCLUDE would then match nothing.
    get_filename_component(dir "${CMAKE_CURRENT_SOURCE_DIR}/${dir}" ABSOLUTE)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND result ${found})
  endforeach()
  foreach(skip IN LISTS ARG_EXCLUDE)
    list(FILTER result EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${skip}/")
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A static library for one subsystem, rooted at the project folder for includes.
function(cenwu_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  cenwu_sources(srcs ${ARG_DIRS} EXCLUDE ${ARG_EXCLUDE})
  if(NOT srcs)
    set(srcs "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  cenwu_warnings(${name})
endfunction()
