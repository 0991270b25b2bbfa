# Files compressed as a distribution ships them (gzip -9n: no name or time
# in the header, so the bytes depend on the content alone), and the man
# pages installed so: compressed on POSIX systems, as plain roff text in
# the Windows ZIP, where no man reader expects gzip.
find_program(GROOVE_GZIP gzip)

# `output` is NAME.gz in a folder of the build tree; `input` is copied to
# NAME there first.
function(groove_gzip input output)
  string(REGEX REPLACE "\\.gz$" "" copy "${output}")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E copy "${input}" "${copy}"
    COMMAND "${GROOVE_GZIP}" -9nf "${copy}"
    DEPENDS "${input}" COMMENT "Compressing ${output}" VERBATIM)
endfunction()

# Installs `page` (a file of the source tree, NAME.SECTION) in its section.
function(groove_install_man_page page)
  get_filename_component(name "${page}" NAME)
  string(REGEX MATCH "[^.]+$" section "${name}")
  if(WIN32 OR NOT GROOVE_GZIP)
    install(FILES "${page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    return()
  endif()
  set(compressed "${CMAKE_CURRENT_BINARY_DIR}/${name}.gz")
  groove_gzip("${page}" "${compressed}")
  add_custom_target(man_page_${name} ALL DEPENDS "${compressed}")
  install(FILES "${compressed}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
