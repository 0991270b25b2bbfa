# Runs PROGRAM with the list ARGUMENTS and keeps its standard output in
# OUTPUT; fails, leaving no OUTPUT, when the program does.
# cmake -DPROGRAM=... -DARGUMENTS=a;b -DOUTPUT=... -P run_to_file.cmake
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND "${PROGRAM}" ${ARGUMENTS} OUTPUT_FILE "${OUTPUT}.new" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.new")
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENTS} failed: ${status}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
