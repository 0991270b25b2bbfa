# What the configure leaves out for want of something on the system. Each
# part says it where it decides; the configure then ends with all of them in
# one block, each with the package that brings it, and the build ends with
# the same block, so that it is the last thing a build shows and not lost
# among the configure's lines.

# `text`: what was left out and why; `package`: the Debian package that
# brings what was missing ("" when no package does).
function(groove_left_out text package)
  # One entry of a list: a semicolon would split it.
  string(REPLACE ";" "," text "${text}")
  if(package)
    string(APPEND text " [${package}]")
  endif()
  set_property(GLOBAL APPEND PROPERTY GROOVE_LEFT_OUT "${text}")
  if(package)
    set_property(GLOBAL APPEND PROPERTY GROOVE_LEFT_OUT_PACKAGES "${package}")
  endif()
endfunction()

# Every target of `directory` and the directories below it.
function(groove_targets_below directory result)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    groove_targets_below("${subdirectory}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# Called last by the top-level CMakeLists.txt.
function(groove_left_out_summary)
  get_property(lines GLOBAL PROPERTY GROOVE_LEFT_OUT)
  get_property(packages GLOBAL PROPERTY GROOVE_LEFT_OUT_PACKAGES)
  set(summary_file "${PROJECT_BINARY_DIR}/left-out.txt")
  if(NOT lines)
    file(REMOVE "${summary_file}")
    return()
  endif()
  list(REMOVE_DUPLICATES packages)
  list(JOIN packages " " package_list)
  set(rule "------------------------------------------------------------------------")
  set(summary "${rule}\nLeft out of this build, each with the Debian package that brings it:\n")
  foreach(line IN LISTS lines)
    string(APPEND summary "  ${line}\n")
  endforeach()
  if(package_list)
    string(APPEND summary "Install them (tools/install-deps tests does, on Debian or Ubuntu:\n"
                          "  apt-get install ${package_list}), then configure again.\n")
  endif()
  string(APPEND summary "${rule}\n")
  file(WRITE "${summary_file}" "${summary}")
  string(REGEX REPLACE "\n$" "" shown "${summary}")
  string(REPLACE "\n" "\n-- " shown "${shown}")
  message(STATUS "${shown}")

  if(PROJECT_IS_TOP_LEVEL)
    groove_targets_below("${PROJECT_SOURCE_DIR}" targets)
    add_custom_target(left_out_summary ALL COMMAND ${CMAKE_COMMAND} -E cat "${summary_file}"
      COMMENT "What this build left out" VERBATIM)
    # After every program and library of the default build (not after
    # custom targets, some of which, as CTest's dashboards, are not built
    # by default).
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$" AND NOT excluded)
        add_dependencies(left_out_summary ${target})
      endif()
    endforeach()
  endif()
endfunction()
