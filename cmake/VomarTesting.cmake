# vomar_checked_by_sanitizers(<target>...)
# Targets the unit and UI tests run, which scripts/test builds again with the sanitizers
# (the target vomar_checked_tests).
function(vomar_checked_by_sanitizers)
    set_property(GLOBAL APPEND PROPERTY VOMAR_CHECKED_TARGETS ${ARGN})
endfunction()

# vomar_test(NAME <name> LABEL <unit|db|ui|scenario> [RESOURCE_LOCK <name>] SOURCES ... LIBS ...)
# One test executable per area; every GoogleTest case becomes a CTest test with the label.
# Tests labelled "db" need the private MariaDB (see scripts/test); "unit" ones need nothing.
# RESOURCE_LOCK: its tests never run beside other tests holding the same lock.
# Every test program fails a test in which a person is asked something while a transaction is
# open (tests/support/transaction_guard.cpp).
function(vomar_test)
    cmake_parse_arguments(T "" "NAME;LABEL;RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vomar_test_transaction_guard GTest::gtest
        GTest::gtest_main)
    if(T_LABEL MATCHES "^(unit|ui)$")
        vomar_checked_by_sanitizers(${T_NAME})
    endif()
    set(properties LABELS ${T_LABEL})
    if(T_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK ${T_RESOURCE_LOCK})
    endif()
    gtest_discover_tests(${T_NAME}
        PROPERTIES ${properties}
        DISCOVERY_TIMEOUT 60)
endfunction()

# vomar_program_scenarios(<group>)
# Every scenario file tests/scenario/files/<group>/*.scn plays the program vomar through the
# scenario runner, each on a fresh database: scenario.<group>.<file> on the headless backend
# and scenario.<group>_qt.<file> on the Qt backend (offscreen). A file whose name ends in _qt
# (it draws pages, which needs a screen) plays on the Qt backend only.
function(vomar_program_scenarios group)
    file(GLOB scenario_files CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/tests/scenario/files/${group}/*.scn)
    foreach(scenario_file IN LISTS scenario_files)
        get_filename_component(scenario_name ${scenario_file} NAME_WE)
        if(NOT scenario_name MATCHES "_qt$")
            add_test(NAME scenario.${group}.${scenario_name}
                COMMAND scenario --program vomar ${scenario_file}
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
            set_tests_properties(scenario.${group}.${scenario_name} PROPERTIES
                LABELS scenario TIMEOUT 600)
        endif()
        add_test(NAME scenario.${group}_qt.${scenario_name}
            COMMAND scenario --backend qt --program vomar ${scenario_file}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
        set_tests_properties(scenario.${group}_qt.${scenario_name} PROPERTIES
            LABELS scenario TIMEOUT 600 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endforeach()
endfunction()

# vomar_program_runs(<group> <name> <file>...)
# Runs of the program vomar one after the other in one working folder against one database
# (the scenario runner's --one-folder), each file a run: scenario.<group>.<name> on the headless
# backend and scenario.<group>_qt.<name> on the Qt backend (offscreen).
function(vomar_program_runs group name)
    add_test(NAME scenario.${group}.${name}
        COMMAND scenario --program vomar --one-folder ${ARGN}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    add_test(NAME scenario.${group}_qt.${name}
        COMMAND scenario --backend qt --program vomar --one-folder ${ARGN}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(scenario.${group}.${name} scenario.${group}_qt.${name} PROPERTIES
        LABELS scenario TIMEOUT 600 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()
