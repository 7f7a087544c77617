# Builds a Firebird database file from SQL scripts with isql-fb (embedded, no
# server). Run as a script:
#   cmake -DISQL=isql-fb -DOUTPUT=/path/ACLINK.FDB -DSCRIPTS="a.sql|b.sql" [-DASYNC_WRITES=ON] -P MakeDatabase.cmake
# The file is made under a temporary name and renamed when complete, so a
# failed build never leaves half a database behind.
foreach(var ISQL OUTPUT SCRIPTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeDatabase.cmake needs -D${var}=...")
  endif()
endforeach()

string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
get_filename_component(out_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
set(partial "${OUTPUT}.partial")
set(driver "${OUTPUT}.sql")
file(REMOVE "${partial}")

set(text "SET SQL DIALECT 3;\nSET AUTODDL ON;\n")
string(APPEND text "CREATE DATABASE '${partial}' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET NONE;\n")
foreach(script ${SCRIPTS})
  string(APPEND text "INPUT '${script}';\n")
endforeach()
string(APPEND text "COMMIT;\n")
file(WRITE "${driver}" "${text}")

execute_process(COMMAND "${ISQL}" -q -b -i "${driver}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR output MATCHES "Statement failed|SQLSTATE")
  file(REMOVE "${partial}" "${driver}")
  message(FATAL_ERROR "isql-fb could not build ${OUTPUT}:\n${output}")
endif()
# Test fixtures may skip the flush after every write: much faster, and no test
# depends on surviving a power cut.
if(ASYNC_WRITES)
  get_filename_component(isql_dir "${ISQL}" DIRECTORY)
  find_program(GFIX NAMES gfix gfix-fb HINTS "${isql_dir}" REQUIRED)
  execute_process(COMMAND "${GFIX}" -write async "${partial}" -user SYSDBA RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE "${partial}" "${driver}")
    message(FATAL_ERROR "gfix could not switch ${OUTPUT} to asynchronous writes")
  endif()
endif()
file(RENAME "${partial}" "${OUTPUT}")
file(REMOVE "${driver}")
