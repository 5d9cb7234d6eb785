#pragma once

// The parameters of the months a donor waits after a donation ("ZABRANAMJM" 3 for men,
// "ZABRANAMJZ" 4 for women), as the parameter file of an office sets them at start-up: the
// donation benchmarks save with them.

#include "services/datamodel/datamodel_files.h"

#include <string>

namespace benchsupport {

inline void setBanMonths() {
    QSETUP.free();
    for (const char* name : {"ZABRANAMJM", "ZABRANAMJZ"}) {
        QSETUP.clearBuffer();
        QSETUP.buffer().NAREDBA = name;
        QSETUP.buffer().OPISNAREDBE = std::string(name) == "ZABRANAMJM" ? "3" : "4";
        QSETUP.add();
    }
}

} // namespace benchsupport
