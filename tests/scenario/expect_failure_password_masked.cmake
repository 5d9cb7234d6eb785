# Runs the scenario runner on a scenario that fails with a password typed into the login and
# checks that its report shows the password only as stars.
execute_process(COMMAND ${RUNNER} --program vomar --timeout 10 ${SCENARIO}
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message(STATUS "${output}${errors}")
if(NOT exit_code EQUAL 1)
    message(FATAL_ERROR "the runner exited with ${exit_code}, not 1")
endif()
foreach(wanted "FAILED .*password_masked.scn:12: expect" "found:    \"\\*\\*\\*\\*\\*\\*\\*\\*\""
               "shows=\"\\*\\*\\*\\*\\*\\*\\*\\*\"")
    if(NOT output MATCHES "${wanted}")
        message(FATAL_ERROR "the report lacks \"${wanted}\"")
    endif()
endforeach()
if(output MATCHES "tajna123")
    message(FATAL_ERROR "the report shows the password")
endif()
