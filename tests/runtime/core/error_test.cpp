/*
 * Tests the per-thread error state. setError stores a numeric code, whose text errorText and
 * errorTextFor look up, along with an optional driver code and text. setFileSystemError stores
 * driver details under code 90. A later setError replaces the earlier driver details, and
 * clearError resets everything. Each test clears the state at its end so the next test starts from
 * code 0.
 */
#include "runtime/core/error.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

TEST(ErrorState, TextsOfTheErrorCodes) {
    const std::vector<std::pair<int, std::string>> texts = {
        {0, ""},
        {2, "File Not Found"},
        {5, "Access Denied"},
        {32, "File Is Already Locked"},
        {33, "Record Not Available"},
        {35, "Record Not Found"},
        {36, "Invalid Data File"},
        {37, "File Not Open"},
        {40, "Creates Duplicate Key"},
        {46, "Key File Must Be Rebuilt"},
        {47, "Invalid Record Declaration"},
        {52, "File Already Open"},
        {89, "Record Changed By Another Station"},
        {90, "File System Error"},
        {77, "Unknown Error"},
    };
    // Code 77 has no text of its own, so it reads "Unknown Error" while errorCode still returns
    // 77.
    for (const auto& [code, text] : texts) {
        rt::setError(code);
        EXPECT_EQ(rt::errorCode(), code);
        EXPECT_EQ(rt::errorText(), text) << code;
        EXPECT_EQ(rt::errorTextFor(code), text) << code;
    }
    rt::clearError();
}

TEST(ErrorState, FileSystemErrorCarriesTheDriversCodeAndText) {
    // The driver's code is kept as text beside the runtime's numeric code 90.
    rt::setFileSystemError("1146", "Table 'vomar.x' doesn't exist");
    EXPECT_EQ(rt::errorCode(), 90);
    EXPECT_EQ(rt::errorText(), "File System Error");
    EXPECT_EQ(rt::fileErrorCode(), "1146");
    EXPECT_EQ(rt::fileError(), "Table 'vomar.x' doesn't exist");

    rt::setError(40, "1062", "Duplicate entry '7' for key 'PRIMARY'");
    EXPECT_EQ(rt::errorText(), "Creates Duplicate Key");
    EXPECT_EQ(rt::fileErrorCode(), "1062");

    // A later error without driver details does not keep the earlier ones.
    rt::setError(33);
    EXPECT_EQ(rt::fileErrorCode(), "");
    EXPECT_EQ(rt::fileError(), "");

    rt::setFileSystemError("2006", "MySQL server has gone away");
    rt::clearError();
    EXPECT_EQ(rt::errorCode(), 0);
    EXPECT_EQ(rt::errorText(), "");
    EXPECT_EQ(rt::fileErrorCode(), "");
    EXPECT_EQ(rt::fileError(), "");
}

TEST(ErrorState, EachThreadHasItsOwn) {
    rt::setError(35);
    int seenAtStart = -1;
    int seenAfterSetting = -1;
    std::string driverText;
    // A new thread starts at code 0 with no driver text, and what it sets stays in that thread:
    // after the join the main thread still reads 35 and an empty driver text.
    std::thread other([&] {
        seenAtStart = rt::errorCode();
        rt::setFileSystemError("1205", "Lock wait timeout exceeded");
        seenAfterSetting = rt::errorCode();
        driverText = rt::fileError();
    });
    other.join();
    EXPECT_EQ(seenAtStart, 0);
    EXPECT_EQ(seenAfterSetting, 90);
    EXPECT_EQ(driverText, "Lock wait timeout exceeded");
    EXPECT_EQ(rt::errorCode(), 35);
    EXPECT_EQ(rt::fileError(), "");
    rt::clearError();
}

} // namespace
