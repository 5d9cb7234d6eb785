# Runs the scenario runner on a scenario that must fail and checks that it exits with 1 and
# reports the failed line, what was expected and the open windows.
execute_process(COMMAND ${RUNNER} --program demo --timeout 5 ${SCENARIO}
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message(STATUS "${output}${errors}")
if(NOT exit_code EQUAL 1)
    message(FATAL_ERROR "the runner exited with ${exit_code}, not 1")
endif()
foreach(wanted "FAILED .*wrong_value.scn:[0-9]+: expect Ime" "expected: \"Marko\""
               "found:    \"Ana\"" "Window \"Obrazac\"" "entry #[0-9]+ \\?IME")
    if(NOT output MATCHES "${wanted}")
        message(FATAL_ERROR "the report lacks \"${wanted}\"")
    endif()
endforeach()
