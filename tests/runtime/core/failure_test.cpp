// What a failure says: taken from the thread's error when it happened, told as the server's own
// message without the driver's tags, or as the runtime's text of the code.

#include "runtime/core/error.h"
#include "runtime/core/failure.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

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
        {rt::error::FileSystemError, "1205", "Lock wait timeout exceeded", "",
         "Lock wait timeout exceeded (1205)"},
        {rt::error::CreatesDuplicateKey, "1062", "[ma-3.1.15]Duplicate entry '1' for key 'PRIMARY'",
         "kategorija 2",
         "kategorija 2: Creates Duplicate Key (40): Duplicate entry '1' for key "
         "'PRIMARY' (1062)"},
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
