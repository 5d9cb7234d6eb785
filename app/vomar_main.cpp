// Entry point of the donor register.
#include <cstdio>

int main() {
    std::puts("vomar: the main frame is not built yet; the database is ready.");
    return 0;
}
