// The key that a duplicate-key error of the server names, as the numbering of new rows reads it
// to tell a clash of the number from a clash of another unique key.

#include "runtime/data/duplicate_key.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct Case {
    const char* text;
    std::optional<std::string> key;
};

class DuplicatedKeyName : public ::testing::TestWithParam<Case> {};

TEST_P(DuplicatedKeyName, IsReadFromTheServersText) {
    EXPECT_EQ(rt::data::duplicatedKeyName(GetParam().text), GetParam().key) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    ServerTexts, DuplicatedKeyName,
    ::testing::Values(
        Case{"[ma-3.1.20][10.11.19-MariaDB]Duplicate entry '7' for key 'PRIMARY'", "PRIMARY"},
        Case{"Duplicate entry '2-1' for key 'KDAVATELJKATEGORIJA'", "KDAVATELJKATEGORIJA"},
        Case{"Duplicate entry '5' for key 'evidencija.PRIMARY'", "PRIMARY"},
        // A value that holds the words: the key is the last one named.
        Case{"Duplicate entry 'x for key 'y' for key 'KNAZIV'", "KNAZIV"},
        Case{"SQLSTATE 23000", std::nullopt}, Case{"", std::nullopt},
        Case{"Duplicate entry '1' for key ''", std::nullopt}));

} // namespace
