# Run by ctest after the tests (CTEST_CUSTOM_POST_TEST, in the working
# directory of the build): prints the reason each skipped test gave, the
# lines of its output that begin with "SKIPPED:", which ctest shows only
# with -V.
set(log "Testing/Temporary/LastTest.log")
if(NOT EXISTS "${log}")
  return()
endif()
file(STRINGS "${log}" lines)
set(test "")
set(reasons "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9]+/[0-9]+ Test: (.*)$")
    set(test "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^SKIPPED: " AND test)
    string(APPEND reasons "  ${test}: ${line}\n")
  endif()
endforeach()
if(reasons)
  message("Why tests were skipped:\n${reasons}")
endif()
