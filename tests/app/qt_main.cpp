// The program's windows on the Qt backend, offscreen on one screen of 1280x1024 unless a
// platform is set.

#include "tests/support/qt_test_driver.h"

int main(int argc, char** argv) {
    return testsupport::runQtTests(argc, argv, "vomar-app");
}
