# Writes OUTPUT: TEMPLATE with its line "<!-- groove-plan module -->" made
# the module's script (MODULE), so that the page is one file.
file(READ "${TEMPLATE}" page)
file(READ "${MODULE}" module)
string(FIND "${page}" "<!-- groove-plan module -->" at)
if(at LESS 0)
  message(FATAL_ERROR "${TEMPLATE} has no place for the module")
endif()
string(REPLACE "<!-- groove-plan module -->" "<script>\n${module}\n</script>" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
