// Writes the base script OsnovnaBaza.sql to the file named by the argument (or to stdout).

#include "services/datamodel/schema_script.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    const std::string script = osnovnaBazaScript();
    if (argc < 2) {
        std::cout << script;
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << script;
    return out ? 0 : 1;
}
