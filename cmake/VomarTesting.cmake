# vomar_test(NAME <name> LABEL <unit|db|ui|scenario> SOURCES ... LIBS ...)
# One test executable per area; every GoogleTest case becomes a CTest test with the label.
# Tests labelled "db" need the private MariaDB (see scripts/test); "unit" ones need nothing.
function(vomar_test)
    cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${T_NAME}
        PROPERTIES LABELS ${T_LABEL}
        DISCOVERY_TIMEOUT 60)
endfunction()
