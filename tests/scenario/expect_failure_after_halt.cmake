# Runs the scenario runner on a scenario that goes on after the program has ended and checks
# that it exits with 1 and says so.
execute_process(COMMAND ${RUNNER} --program demo --timeout 5 ${SCENARIO}
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message(STATUS "${output}${errors}")
if(NOT exit_code EQUAL 1)
    message(FATAL_ERROR "the runner exited with ${exit_code}, not 1")
endif()
foreach(wanted "FAILED .*after_halt.scn:[0-9]+: window Demo okvir"
               "the program has ended with the message \"Program se prekida!\"")
    if(NOT output MATCHES "${wanted}")
        message(FATAL_ERROR "the report lacks \"${wanted}\"")
    endif()
endforeach()
