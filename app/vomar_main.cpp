// The executable of the donor register: the program on the Qt backend, or on the headless
// backend when VOMAR_UI_BACKEND=headless (for smoke tests; nobody acts on its windows).
//
//   vomar                         runs the program in the current folder
//   vomar --hash-password         reads a password from standard input and prints the hash
//                                 for the setting AdministratorPasswordHash (vomar.ini)
//   vomar --hash-user-password    the same for DefaultUserPasswordHash (the user form of a
//                                 password: upper case)
#include "runtime/qt/program_host.h"
#include "shell/passwords.h"

#include <iostream>
#include <string>
#include <string_view>

namespace {

int printHash(bool userForm) {
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') {
        password.pop_back();
    }
    const std::string form =
        userForm ? shell::userPasswordForm(password) : shell::adminPasswordForm(password);
    std::cout << shell::hashPassword(form) << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view option = argc > 1 ? argv[1] : "";
    if (option == "--hash-password" || option == "--hash-user-password") {
        return printHash(option == "--hash-user-password");
    }
    if (!option.empty()) {
        std::cerr << "usage: vomar [--hash-password | --hash-user-password]\n";
        return 2;
    }
    return rt::qt::runRegisteredProgram(argc, argv, "vomar");
}
