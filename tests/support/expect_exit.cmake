# Runs CMD with ARGS (a ;-list) and fails unless it exits with EXPECT and prints a usage line.
execute_process(COMMAND ${CMD} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL EXPECT)
  message(FATAL_ERROR "expected exit ${EXPECT}, got ${rc}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "[Uu]sage")
  message(FATAL_ERROR "no usage line in output:\n${out}${err}")
endif()
