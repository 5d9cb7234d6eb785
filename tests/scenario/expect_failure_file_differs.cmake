# Runs the scenario runner on a scenario whose file check differs from the file and checks
# that it exits with 1 and shows both sets of lines.
execute_process(COMMAND ${RUNNER} --program demo --timeout 5 ${SCENARIO}
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message(STATUS "${output}${errors}")
if(NOT exit_code EQUAL 1)
    message(FATAL_ERROR "the runner exited with ${exit_code}, not 1")
endif()
foreach(wanted "FAILED .*file_differs.scn:6: file-is izvjestaj.txt" "Split\\|3" "Split\\|2")
    if(NOT output MATCHES "${wanted}")
        message(FATAL_ERROR "the report lacks \"${wanted}\"")
    endif()
endforeach()
