// A list's statement that failed is told in one Croatian sentence, and a lost server as the
// lost server with what was not done.
#include "procedure_runner.h"
#include "runtime/core/cp1250.h"
#include "runtime/core/error.h"
#include "services/messages/statement_failure.h"

#include <gtest/gtest.h>

namespace {

using namespace services_test;

TEST(StatementFailureTest, EachFailureIsOneSentenceInWordsWithItsNumber) {
    struct Case {
        const char* code;
        const char* driverText;
        std::string shown;
    };
    const Case cases[] = {
        {"2013", "Lost connection to server during query",
         rt::utf8ToCp1250("Nema veze s bazom podataka!|Popis nije izrađen.|Veza s poslužiteljem "
                          "baze podataka je prekinuta. (2013)")},
        {"2002", "Can't connect to local server through socket '/tmp/x.sock' (2)",
         rt::utf8ToCp1250("Nema veze s bazom podataka!|Popis nije izrađen.|Poslužitelj baze "
                          "podataka nije dostupan. (2002)")},
        {"1146", "Table 'vomar.evidencija' doesn't exist",
         rt::utf8ToCp1250("Greška: Table 'vomar.evidencija' doesn't exist (1146)")},
    };
    for (const Case& c : cases) {
        ProcedureRunner runner;
        const auto boxes = runner.run([&] {
            rt::setFileSystemError(c.code, c.driverText);
            services::tellStatementFailed(rt::utf8ToCp1250("Popis nije izrađen."));
        });
        ASSERT_EQ(boxes.size(), 1U) << c.code;
        EXPECT_EQ(boxes[0].text, c.shown) << c.code;
        EXPECT_EQ(boxes[0].text.find("File System Error"), std::string::npos);
    }
}

} // namespace
