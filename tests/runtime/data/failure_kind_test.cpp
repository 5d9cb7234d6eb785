// A runtime error's driver code, as the program's forms and jobs read it: whether the server
// cannot be reached (or its outcome is not known), and whether a save met another one and runs
// again. The code is the server's number, or the SQLSTATE where the server gave none, digits
// only for some ("08007": a commit or write whose outcome is not known).
#include "runtime/core/error.h"
#include "runtime/data/connection_failure.h"
#include "runtime/data/save_transaction.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct CodeCase {
    std::string code;
    bool connectionFailed;
    bool metAnotherSave;
};

TEST(FailureKindTest, ADriverCodeIsReadAsTheFormsAndJobsNeedIt) {
    const std::vector<CodeCase> cases = {
        {"2013", true, false},   {"2006", true, false},  {"2003", true, false},
        {"08S01", true, false},  {"08007", true, false}, {"08001", true, false},
        {"IM002", true, false},  {"HYT00", true, false}, {"1040", true, false},
        {"1226", true, false},   {"1045", true, false},  {"1047", true, false},
        {"1213", false, true},   {"1205", false, true},  {"1243", false, true},
        {"40001", false, false}, {"1062", false, false}, {"1146", false, false},
        {"42000", false, false},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(rt::data::connectionFailed(rt::error::FileSystemError, c.code),
                  c.connectionFailed);
        EXPECT_EQ(rt::data::metAnotherSave(c.code), c.metAnotherSave);
    }
    // Only a failure of the server's files is one of the server.
    EXPECT_FALSE(rt::data::connectionFailed(rt::error::FileNotOpen, "2013"));
    EXPECT_TRUE(rt::data::commitOutcomeUnknown(rt::error::FileSystemError, "08007"));
}

} // namespace
