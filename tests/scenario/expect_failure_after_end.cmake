# Runs the scenario runner on a scenario that checks a window after the program has ended
# and checks that it exits with 1 and says that the program has ended.
execute_process(COMMAND ${RUNNER} --program demo --timeout 5 ${SCENARIO}
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message(STATUS "${output}${errors}")
if(NOT exit_code EQUAL 1)
    message(FATAL_ERROR "the runner exited with ${exit_code}, not 1")
endif()
foreach(wanted "FAILED .*after_end.scn:8: expect STANJE Spreman" "found:    the program has ended")
    if(NOT output MATCHES "${wanted}")
        message(FATAL_ERROR "the report lacks \"${wanted}\"")
    endif()
endforeach()
