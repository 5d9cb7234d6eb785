// The preview on the Qt backend (offscreen unless a display is set).

#include "tests/support/qt_test_driver.h"

int main(int argc, char** argv) {
    return testsupport::runQtTests(argc, argv, {});
}
