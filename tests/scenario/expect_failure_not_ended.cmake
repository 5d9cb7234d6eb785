# Runs the scenario runner on a scenario that waits for the end of a program that goes on
# running and checks that it exits with 1 and says what it waited for.
execute_process(COMMAND ${RUNNER} --program demo --timeout 2 ${SCENARIO}
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message(STATUS "${output}${errors}")
if(NOT exit_code EQUAL 1)
    message(FATAL_ERROR "the runner exited with ${exit_code}, not 1")
endif()
foreach(wanted "FAILED .*not_ended.scn:4: ended" "expected: the program's end"
               "Window \"Demo okvir\"")
    if(NOT output MATCHES "${wanted}")
        message(FATAL_ERROR "the report lacks \"${wanted}\"")
    endif()
endforeach()
