// What a failure says: taken from the thread's error when it happened, told as the server's own
// message without the driver's tags, or as the runtime's text of the code.

#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "runtime/core/failure.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

struct Case {
    int code;
    std::string driverCode;
    std::string driverText;
    std::string step;
    std::string sentence;
};

TEST(Failure, SaysWhatWasBeingDoneAndTheServersOwnReason) {
    const std::vector<Case> cases = {
        {rt::error::FileSystemError, "1644", "[ma-3.1.15][10.11.19-MariaDB]no moves today",
         "upis davanja", "upis davanja: no moves today (1644)"},
        // The server's common errors in words, with their numbers.
        {rt::error::FileSystemError, "1205", "Lock wait timeout exceeded", "",
         cp("Podatke koje spremate upravo mijenja druga radna stanica; pokušajte ponovno za "
            "trenutak. (1205)")},
        // A server that cannot be reached is told without the driver's English or the socket.
        {rt::error::FileSystemError, "2002",
         "Can't connect to local server through socket '/run/mysqld/mysqld.sock' (2)", "",
         cp("Poslužitelj baze podataka nije dostupan. (2002)")},
        {rt::error::FileSystemError, "1213", "Deadlock found when trying to get lock", "upis",
         cp("upis: Druga radna stanica istodobno je spremala iste podatke; ovo spremanje je "
            "poništeno, pokušajte ponovno. (1213)")},
        {rt::error::FileSystemError, "2006", "MySQL server has gone away", "",
         cp("Poslužitelj baze podataka više nije dostupan. (2006)")},
        {rt::error::FileSystemError, "2013", "Lost connection to server during query", "",
         cp("Veza s poslužiteljem baze podataka je prekinuta. (2013)")},
        {rt::error::CreatesDuplicateKey, "1062", "[ma-3.1.15]Duplicate entry '1' for key 'PRIMARY'",
         "kategorija 2", cp("kategorija 2: Već postoji zapis s istim ključem PRIMARY: 1 (1062)")},
        {rt::error::CreatesDuplicateKey, "", "", "kategorija 3",
         "kategorija 3: Creates Duplicate Key (40)"},
        {rt::error::FileSystemError, "", "", "", "File System Error (90)"},
    };
    for (const Case& c : cases) {
        rt::setError(c.code, c.driverCode, c.driverText);
        const rt::Failure failure = rt::Failure::now(c.step);
        rt::clearError(); // what runs after the failure does not change it
        EXPECT_EQ(failure.sentence(), c.sentence) << c.sentence;
        EXPECT_FALSE(failure.saysItAll());
    }
}

TEST(Failure, APlainFailureIsItsStepAndAStatusCarriesIt) {
    const rt::Status missing = rt::Failure::plain("Davatelj s ID-om: 4 ne postoji");
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.failure().saysItAll());
    EXPECT_EQ(missing.failure().sentence(), "Davatelj s ID-om: 4 ne postoji");
    EXPECT_EQ(missing.failure().reason(), "Unknown Error (0)");
    EXPECT_TRUE(rt::Status{}.ok());
}

} // namespace
