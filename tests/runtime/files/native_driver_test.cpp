/*
 * Tests the native driver, which keeps each declared table in an SQLite file, through a Person
 * helper that binds one record buffer and its BLOB strings to a driver. Tests set fields in the
 * buffer, call the driver, and inspect the buffer after. They cover cursors in key order, adding
 * order, or expression order with filters, as well as keyed gets and positions. They also cover
 * transactions and streams, rows changed by another connection, threads with their own
 * connections, and the error codes for open conflicts, layout or index mismatches and tables
 * sharing one file.
 */
#include "runtime/core/decimal.h"
#include "runtime/core/error.h"
#include "runtime/core/fixed_text.h"
#include "runtime/data/declaration.h"
#include "runtime/data/driver.h"
#include "runtime/data/expression.h"
#include "runtime/data/native/driver.h"
#include "tests/runtime/files/temp_folder.h"
#include "tests/support/cp.h"

#include <condition_variable>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace rt::data;

// NAME pads with blanks to its width, while CODE's view holds just the text, as the round-trip
// test shows.
struct PersonRecord {
    std::int32_t ID;
    rt::String<20> NAME;
    rt::CString<12> CODE;
    rt::Decimal AMOUNT;
    std::uint8_t FLAGS[3];
};

// KID is unique, primary and case-sensitive, and KCODE is case-sensitive too. KNAME sorts by NAME,
// then by ID falling; it leaves caseInsensitive unset, and the tests show it ignoring case. The
// table has one BLOB, PER:PHOTO.
TableDeclaration personDeclaration(const std::string& name) {
    TableDeclaration t;
    t.label = "PERSON";
    t.prefix = "PER";
    t.driver = DriverKind::Native;
    t.recordSize = sizeof(PersonRecord);
    // AMOUNT holds nine digits with two decimals, so -1234567.89 fits exactly.
    t.fields = {field("PER:ID", &PersonRecord::ID), field("PER:NAME", &PersonRecord::NAME),
                field("PER:CODE", &PersonRecord::CODE),
                field("PER:AMOUNT", &PersonRecord::AMOUNT).withDigits(9, 2),
                field("PER:FLAGS", &PersonRecord::FLAGS)};
    addKey(t, "PER:KID", {"ID"}, {.unique = true, .primary = true, .caseInsensitive = false});
    addKey(t, "PER:KNAME", {"NAME", "-ID"}, {.unique = false, .primary = false});
    addKey(t, "PER:KCODE", {"CODE"}, {.unique = false, .primary = false, .caseInsensitive = false});
    t.blobs = {"PER:PHOTO"};
    t.name = [name] { return name; };
    return t;
}

// One table instance: a record buffer, BLOBs and the driver over them.
class Person {
public:
    // The driver is given the addresses of record_ and blobs_, so copying is deleted: a copy would
    // still drive the original's buffer. blobs_ gets one string per declared BLOB before the
    // driver is built.
    explicit Person(const TableDeclaration& declaration) : blobs_(declaration.blobs.size()) {
        driver_ = makeNativeDriver(DriverContext{
            declaration, reinterpret_cast<std::byte*>(&record_), declaration.name(), "", &blobs_});
    }
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    Driver& operator*() { return *driver_; }
    Driver* operator->() { return driver_.get(); }
    PersonRecord& record() { return record_; }
    // This requires at least one declared BLOB.
    std::string& photo() { return blobs_[0]; }

    // Only ID, NAME and CODE are set; AMOUNT and FLAGS keep what the buffer held.
    void set(std::int32_t id, std::string_view name, std::string_view code = "") {
        record_.ID = id;
        record_.NAME = name;
        record_.CODE = code;
    }
    bool add(std::int32_t id, std::string_view name, std::string_view code = "") {
        set(id, name, code);
        return driver_->add();
    }
    // The name may be given with or without the table prefix; both "KID" and "PER:KID" are used
    // below.
    const KeyDeclaration& key(std::string_view name) { return driver_->table().key(name); }

private:
    PersonRecord record_{};
    std::vector<std::string> blobs_;
    std::unique_ptr<Driver> driver_;
};

class NativeDriverTest : public ::testing::Test {
protected:
    // folder is declared before declaration, so it exists when its name is taken here.
    NativeDriverTest() : declaration(personDeclaration(folder.name("PERSON"))) {}

    // Creates the file and opens it in `person`.
    void createAndOpen(Person& person) {
        ASSERT_TRUE(person->create()) << rt::errorText();
        ASSERT_TRUE(person->open(openReadWriteShared)) << rt::errorText();
    }

    // Every row read with `read` from the cursor's start, as "ID" texts.
    static std::vector<std::int32_t> readAll(Person& person, Cursor& cursor, bool forward) {
        std::vector<std::int32_t> ids;
        // The end of rows is checked to be end of data and not another failure; an empty start
        // still passes as long as the code matches.
        while (forward ? cursor.next() : cursor.previous()) {
            ids.push_back(person.record().ID);
        }
        EXPECT_EQ(rt::errorCode(), rt::error::RecordNotAvailable);
        return ids;
    }

    std::unique_ptr<Cursor> keyCursor(Person& person, std::string_view key) {
        CursorSpec spec;
        spec.key = &person.key(key);
        // keyOrder derives the cursor's order from the key's components.
        spec.order = keyOrder(declaration, *spec.key);
        return person->cursor(spec);
    }

    TempFolder folder;
    TableDeclaration declaration;
};

TEST_F(NativeDriverTest, FileLiesInTheFolderUnderItsNameWithTheDriversExtension) {
    Person person(declaration);
    ASSERT_TRUE(person->create());
    // The file name is the table name plus ".db".
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "PERSON.db"));
}

TEST_F(NativeDriverTest, KeyReadsRunBothWaysFromTheStartAValueAndAPosition) {
    Person person(declaration);
    createAndOpen(person);
    // The rows are added out of order, so the rising order read below comes from the key.
    for (const int id : {30, 10, 50, 20, 40}) {
        ASSERT_TRUE(person.add(id, "x"));
    }
    auto cursor = keyCursor(person, "KID");

    ASSERT_TRUE(cursor->startAtBeginning());
    EXPECT_EQ(readAll(person, *cursor, true), (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
    // At the end the buffer keeps the last row read.
    EXPECT_EQ(person.record().ID, 50);
    // Starting at the beginning and reading backwards gives the last row first.
    ASSERT_TRUE(cursor->startAtBeginning());
    EXPECT_EQ(readAll(person, *cursor, false), (std::vector<std::int32_t>{50, 40, 30, 20, 10}));

    // From a value: next gives the first row at or after it, previous the last at or before.
    person.record().ID = 25;
    ASSERT_TRUE(cursor->startAtValue());
    EXPECT_EQ(readAll(person, *cursor, true), (std::vector<std::int32_t>{30, 40, 50}));
    person.record().ID = 30;
    ASSERT_TRUE(cursor->startAtValue());
    EXPECT_EQ(readAll(person, *cursor, false), (std::vector<std::int32_t>{30, 20, 10}));

    // From a position: the row itself first, in either direction.
    person.record().ID = 40;
    ASSERT_TRUE(person->get(person.key("KID")));
    // The position of row 40 is kept to start from it later, even after the row is gone.
    const Position at40 = person->position();
    ASSERT_TRUE(cursor->startAtPosition(at40));
    EXPECT_EQ(readAll(person, *cursor, true), (std::vector<std::int32_t>{40, 50}));
    ASSERT_TRUE(cursor->startAtPosition(at40));
    EXPECT_EQ(readAll(person, *cursor, false), (std::vector<std::int32_t>{40, 30, 20, 10}));

    // A position whose row is gone starts at its place.
    ASSERT_TRUE(person->reget(at40));
    ASSERT_TRUE(person->erase());
    ASSERT_TRUE(cursor->startAtPosition(at40));
    EXPECT_EQ(readAll(person, *cursor, true), (std::vector<std::int32_t>{50}));
    ASSERT_TRUE(cursor->startAtPosition(at40));
    EXPECT_EQ(readAll(person, *cursor, false), (std::vector<std::int32_t>{30, 20, 10}));
}

TEST_F(NativeDriverTest, EndOfDataLeavesTheBufferAndTurnsBack) {
    Person person(declaration);
    createAndOpen(person);
    ASSERT_TRUE(person.add(1, "a"));
    ASSERT_TRUE(person.add(2, "b"));
    auto cursor = keyCursor(person, "KID");
    ASSERT_TRUE(cursor->startAtBeginning());
    ASSERT_TRUE(cursor->next());
    ASSERT_TRUE(cursor->next());
    // A failing next must leave this change in the buffer.
    person.record().NAME = "changed";
    EXPECT_FALSE(cursor->next());
    EXPECT_EQ(rt::errorCode(), 33);
    EXPECT_FALSE(cursor->next());
    EXPECT_EQ(person.record().NAME, "changed");
    // After running off the end, previous turns back to the last row. Before the first row, next
    // turns forward to row 1.
    ASSERT_TRUE(cursor->previous());
    EXPECT_EQ(person.record().ID, 2);
    ASSERT_TRUE(cursor->previous());
    EXPECT_EQ(person.record().ID, 1);
    EXPECT_FALSE(cursor->previous());
    ASSERT_TRUE(cursor->next());
    EXPECT_EQ(person.record().ID, 1);
}

TEST_F(NativeDriverTest, RecordOrderIsTheOrderOfAdding) {
    Person person(declaration);
    createAndOpen(person);
    for (const int id : {3, 1, 2}) {
        ASSERT_TRUE(person.add(id, "x"));
    }
    // With no key and no order, rows come in the order they were added, and backwards in its
    // reverse.
    auto cursor = person->cursor(CursorSpec{});
    ASSERT_TRUE(cursor->startAtBeginning());
    EXPECT_EQ(readAll(person, *cursor, true), (std::vector<std::int32_t>{3, 1, 2}));
    ASSERT_TRUE(cursor->startAtBeginning());
    EXPECT_EQ(readAll(person, *cursor, false), (std::vector<std::int32_t>{2, 1, 3}));
    EXPECT_EQ(person->records(), 3);
}

TEST_F(NativeDriverTest, TextKeysIgnoringCaseSortInCroatianOrder) {
    Person person(declaration);
    createAndOpen(person);
    // cp gives the single-byte texts the record holds. The expected order puts č and ć after c, š
    // after s and ž after z, and mixes capitals and small letters.
    const std::vector<std::string> names = {"Žaba", "zec",   "Šuma",   "sova", "dan",
                                            "Ćup",  "čavao", "Cvijet", "ana",  "Bor"};
    int id = 0;
    for (const auto& name : names) {
        ASSERT_TRUE(person.add(++id, cp(name)));
    }
    auto cursor = keyCursor(person, "KNAME");
    ASSERT_TRUE(cursor->startAtBeginning());
    std::vector<std::string> sorted;
    while (cursor->next()) {
        // clipped drops the padding blanks, and the name is turned back to UTF-8 for comparison.
        sorted.push_back(rt::cp1250ToUtf8(person.record().NAME.clipped()));
    }
    EXPECT_EQ(sorted, (std::vector<std::string>{"ana", "Bor", "Cvijet", "čavao", "Ćup", "dan",
                                                "sova", "Šuma", "zec", "Žaba"}));

    // A keyed read finds the row whatever the case of the value.
    person.set(3, cp("ŠUMA"));
    ASSERT_TRUE(person->get(person.key("KNAME")));
    EXPECT_EQ(person.record().NAME, cp("Šuma"));
}

TEST_F(NativeDriverTest, TextKeysRespectingCaseTellCapitalsApart) {
    Person person(declaration);
    createAndOpen(person);
    ASSERT_TRUE(person.add(1, "x", "abc"));
    ASSERT_TRUE(person.add(2, "x", "ABC"));
    // KCODE respects case: "ABC" finds row 2 only, and "Abc" finds nothing.
    person.record().CODE = "ABC";
    ASSERT_TRUE(person->get(person.key("KCODE")));
    EXPECT_EQ(person.record().ID, 2);
    person.record().CODE = "Abc";
    EXPECT_FALSE(person->get(person.key("KCODE")));
    EXPECT_EQ(rt::errorCode(), rt::error::RecordNotFound);
}

TEST_F(NativeDriverTest, DescendingComponentsOrderDuplicatesBackwards) {
    Person person(declaration);
    createAndOpen(person);
    ASSERT_TRUE(person.add(1, "Ana"));
    ASSERT_TRUE(person.add(2, "ana"));
    ASSERT_TRUE(person.add(3, "Bor"));
    ASSERT_TRUE(person.add(4, "ANA"));
    auto cursor = keyCursor(person, "KNAME");
    ASSERT_TRUE(cursor->startAtBeginning());
    // Ana, ana and ANA are equal ignoring case, so their falling IDs 4, 2 and 1 order them, with
    // Bor (3) after.
    EXPECT_EQ(readAll(person, *cursor, true), (std::vector<std::int32_t>{4, 2, 1, 3}));
    ASSERT_TRUE(cursor->startAtBeginning());
    EXPECT_EQ(readAll(person, *cursor, false), (std::vector<std::int32_t>{3, 1, 2, 4}));

    // From a value of both components: "ana" with ID 2 and the rows after it.
    person.set(2, "ANA");
    ASSERT_TRUE(cursor->startAtValue());
    EXPECT_EQ(readAll(person, *cursor, true), (std::vector<std::int32_t>{2, 1, 3}));
}

TEST_F(NativeDriverTest, AddPutAndEraseWithDuplicateUniqueKeys) {
    Person person(declaration);
    createAndOpen(person);
    ASSERT_TRUE(person.add(1, "a"));
    ASSERT_TRUE(person.add(2, "b"));

    // The duplicate is refused and the count stays at 2.
    EXPECT_FALSE(person.add(1, "again"));
    EXPECT_EQ(rt::errorCode(), rt::error::CreatesDuplicateKey);
    EXPECT_EQ(person->records(), 2);

    person.record().ID = 2;
    ASSERT_TRUE(person->get(person.key("KID")));
    person.record().ID = 1;
    // Row 2 is rewritten with ID 1, which would collide with row 1.
    EXPECT_FALSE(person->put());
    EXPECT_EQ(rt::errorCode(), rt::error::CreatesDuplicateKey);

    person.record().ID = 3;
    person.record().NAME = "c";
    // The row read as 2 is rewritten with key 3, leaving rows 1 and 3.
    ASSERT_TRUE(person->put()) << rt::errorText();
    person.record().ID = 3;
    ASSERT_TRUE(person->get(person.key("KID")));
    EXPECT_EQ(person.record().NAME, "c");

    // erase removes row 3, the row just read.
    ASSERT_TRUE(person->erase());
    EXPECT_EQ(person->records(), 1);
    person.record().ID = 3;
    EXPECT_FALSE(person->get(person.key("KID")));
    EXPECT_EQ(rt::errorCode(), rt::error::RecordNotFound);
    // After an erase there is no current row to write.
    EXPECT_FALSE(person->put());
    EXPECT_EQ(rt::errorCode(), rt::error::RecordNotAvailable);
}

TEST_F(NativeDriverTest, ValuesOfEveryKindSurviveTheFile) {
    {
        // The first Person is destroyed at the end of the block, so the second reads the values
        // back from the file and not from a buffer.
        Person person(declaration);
        createAndOpen(person);
        person.set(7, cp("Čćžšđ ČĆŽŠĐ"), cp("ŽŠ-1"));
        // -123456789 units with two decimals is -1234567.89.
        person.record().AMOUNT = rt::Decimal::fromUnits(-123456789, 2);
        person.record().FLAGS[0] = 1;
        person.record().FLAGS[2] = 255;
        // The length 11 keeps the leading zero byte, which a C string would end at.
        person.photo() = std::string("\0\x01\xff picture", 11);
        ASSERT_TRUE(person->add());
    }
    Person person(declaration);
    ASSERT_TRUE(person->open(openReadWriteShared));
    person.record().ID = 7;
    ASSERT_TRUE(person->get(person.key("KID")));
    // The 11 bytes of text are padded with 9 blanks to NAME's width of 20.
    EXPECT_EQ(person.record().NAME.view(), cp("Čćžšđ ČĆŽŠĐ") + std::string(9, ' '));
    EXPECT_EQ(person.record().CODE.view(), cp("ŽŠ-1"));
    EXPECT_EQ(person.record().AMOUNT.toString(), "-1234567.89");
    EXPECT_EQ(person.record().FLAGS[0], 1);
    // FLAGS[1] was never set; it comes back as the 0 the zero-initialised buffer held.
    EXPECT_EQ(person.record().FLAGS[1], 0);
    EXPECT_EQ(person.record().FLAGS[2], 255);
    EXPECT_EQ(person.photo(), std::string("\0\x01\xff picture", 11));
}

TEST_F(NativeDriverTest, RolledBackTransactionLeavesNothingWritten) {
    Person person(declaration);
    createAndOpen(person);
    ASSERT_TRUE(person.add(1, "kept"));

    // The argument is how long begin may wait for the file.
    ASSERT_TRUE(person->begin(std::chrono::seconds(2)));
    ASSERT_TRUE(person.add(2, "gone"));
    person.record().ID = 1;
    ASSERT_TRUE(person->get(person.key("KID")));
    ASSERT_TRUE(person->erase());
    // The rollback undoes both the add of 2 and the erase of 1.
    ASSERT_TRUE(person->rollback());

    EXPECT_EQ(person->records(), 1);
    person.record().ID = 1;
    ASSERT_TRUE(person->get(person.key("KID")));
    EXPECT_EQ(person.record().NAME, "kept");

    ASSERT_TRUE(person->begin(std::chrono::seconds(2)));
    ASSERT_TRUE(person.add(3, "committed"));
    ASSERT_TRUE(person->commit());
    EXPECT_EQ(person->records(), 2);
}

TEST_F(NativeDriverTest, AStreamWritesARunOfRowsInOneTransaction) {
    Person person(declaration);
    createAndOpen(person);
    // stream gathers the following adds into one transaction that flush ends. flush reports
    // nothing itself, so success is read from errorCode.
    person->stream();
    for (int id = 1; id <= 2000; ++id) {
        ASSERT_TRUE(person.add(id, "row"));
    }
    person->flush();
    EXPECT_EQ(rt::errorCode(), 0);

    // A second connection sees all 2000 rows once the flush has ended the stream.
    Person other(declaration);
    ASSERT_TRUE(other->open(openReadWriteShared));
    EXPECT_EQ(other->records(), 2000);
}

// Each add of a stream writes the texts the buffer held at that add, though the same buffer
// is filled anew for the next one; a read after the stream finds every row as it was added.
TEST_F(NativeDriverTest, EachAddOfAStreamKeepsTheTextsOfItsOwnBuffer) {
    Person person(declaration);
    createAndOpen(person);
    const std::vector<std::pair<std::string, std::string>> rows = {{cp("Šimić Ana"), "A1"},
                                                                   {"", ""},
                                                                   {cp("Žužić"), "kod 12345"},
                                                                   {"x", "dugi kod 11"},
                                                                   {cp("Ćurić"), ""}};
    // Empty texts and a code filling its whole width are among the rows.
    person->stream();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(person.add(static_cast<std::int32_t>(i + 1), rows[i].first, rows[i].second));
    }
    // The buffer is overwritten after the last add and before the flush, but no row 99 is added.
    person.set(99, "changed after the adds", "changed");
    person->flush();
    ASSERT_EQ(rt::errorCode(), 0);

    Person other(declaration);
    ASSERT_TRUE(other->open(openReadWriteShared));
    // The first next needs no start call and reads from the first row in key order.
    auto cursor = keyCursor(other, "PER:KID");
    for (const auto& [name, code] : rows) {
        ASSERT_TRUE(cursor->next());
        // NAME is compared clipped because it is padded, while CODE's view is compared as it is.
        EXPECT_EQ(other.record().NAME.clipped(), name);
        EXPECT_EQ(other.record().CODE.view(), code);
    }
    EXPECT_FALSE(cursor->next());
}

// An add refused inside a stream or transaction undoes only itself: the rows added before and
// after it are written, and the refused one is not.
TEST_F(NativeDriverTest, ARefusedAddInsideATransactionLeavesTheOtherRows) {
    // The same rule is checked for a stream and for an explicit transaction.
    for (const bool streamed : {true, false}) {
        SCOPED_TRACE(streamed ? "stream" : "transaction");
        Person person(declaration);
        createAndOpen(person);
        if (streamed) {
            person->stream();
        } else {
            ASSERT_TRUE(person->begin(std::chrono::seconds(2)));
        }
        ASSERT_TRUE(person.add(1, "first"));
        EXPECT_FALSE(person.add(1, "refused"));
        EXPECT_EQ(rt::errorCode(), rt::error::CreatesDuplicateKey);
        ASSERT_TRUE(person.add(2, "second"));
        if (streamed) {
            person->flush();
            EXPECT_EQ(rt::errorCode(), 0);
        } else {
            ASSERT_TRUE(person->commit());
        }
        Person other(declaration);
        ASSERT_TRUE(other->open(openReadWriteShared));
        EXPECT_EQ(other->records(), 2);
        other.record().ID = 1;
        ASSERT_TRUE(other->get(other.key("KID")));
        EXPECT_EQ(other.record().NAME, "first");
        // Both are closed before the next round, which creates the file again in the same folder.
        other->close();
        person->close();
    }
}

// Two connections read the same row, and the second writes first.
TEST_F(NativeDriverTest, PutOrEraseOfARowChangedSinceItWasReadFailsWith89) {
    Person first(declaration);
    createAndOpen(first);
    ASSERT_TRUE(first.add(1, "original"));
    Person second(declaration);
    ASSERT_TRUE(second->open(openReadWriteShared));

    first.record().ID = 1;
    ASSERT_TRUE(first->get(first.key("KID")));
    second.record().ID = 1;
    ASSERT_TRUE(second->get(second.key("KID")));
    second.record().NAME = "second";
    ASSERT_TRUE(second->put());

    first.record().NAME = "first";
    // first still holds the row as it was read, so both put and erase are refused.
    EXPECT_FALSE(first->put());
    EXPECT_EQ(rt::errorCode(), rt::error::RecordChangedByAnotherStation);
    EXPECT_FALSE(first->erase());
    EXPECT_EQ(rt::errorCode(), rt::error::RecordChangedByAnotherStation);

    // Read again, the row can be written; the writer's own put does not trip the watch.
    ASSERT_TRUE(first->reget(first->position()));
    EXPECT_EQ(first.record().NAME, "second");
    first.record().NAME = "first";
    ASSERT_TRUE(first->put());
    first.record().NAME = "first again";
    ASSERT_TRUE(first->put());
}

TEST_F(NativeDriverTest, OpeningReportsMissingFilesDoubleOpensAndSharingConflicts) {
    Person person(declaration);
    // Opening before the file is created gives FileNotFound, and opening an open Person again
    // gives FileAlreadyOpen.
    EXPECT_FALSE(person->open(openReadWriteShared));
    EXPECT_EQ(rt::errorCode(), rt::error::FileNotFound);

    createAndOpen(person);
    EXPECT_FALSE(person->open(openReadWriteShared));
    EXPECT_EQ(rt::errorCode(), rt::error::FileAlreadyOpen);

    // 0x12: read and write, denying others everything.
    Person exclusive(declaration);
    // The exclusive open fails while person holds the file. Create is refused as well, with
    // AccessDenied.
    EXPECT_FALSE(exclusive->open(0x12));
    EXPECT_EQ(rt::errorCode(), rt::error::FileIsAlreadyLocked);
    EXPECT_FALSE(exclusive->create());
    EXPECT_EQ(rt::errorCode(), rt::error::AccessDenied);

    ASSERT_TRUE(person->close());
    // Once person closes, the exclusive open succeeds, and then even a read-only open by person is
    // refused.
    ASSERT_TRUE(exclusive->open(0x12));
    EXPECT_FALSE(person->open(openReadOnlyShared));
    EXPECT_EQ(rt::errorCode(), rt::error::FileIsAlreadyLocked);
    ASSERT_TRUE(exclusive->close());

    ASSERT_TRUE(person->open(openReadOnlyShared));
    // A file opened read-only refuses adds with AccessDenied.
    EXPECT_FALSE(person.add(1, "read only"));
    EXPECT_EQ(rt::errorCode(), rt::error::AccessDenied);
}

TEST_F(NativeDriverTest, ADifferentDeclaredLayoutGives47) {
    {
        Person person(declaration);
        ASSERT_TRUE(person->create());
    }
    TableDeclaration changed = declaration;
    // A field wider than stored, or one field fewer, fails the open with InvalidRecordDeclaration.
    changed.fields[1].capacity = 30; // NAME declared wider than in the file
    Person person(changed);
    EXPECT_FALSE(person->open(openReadWriteShared));
    EXPECT_EQ(rt::errorCode(), rt::error::InvalidRecordDeclaration);

    TableDeclaration fewer = declaration;
    fewer.fields.pop_back();
    Person other(fewer);
    EXPECT_FALSE(other->open(openReadWriteShared));
    EXPECT_EQ(rt::errorCode(), rt::error::InvalidRecordDeclaration);
}

TEST_F(NativeDriverTest, AMissingOrChangedIndexGives46UntilTheKeysAreRebuilt) {
    {
        Person person(declaration);
        createAndOpen(person);
        ASSERT_TRUE(person.add(2, "b"));
        ASSERT_TRUE(person.add(1, "a"));
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / "PERSON.db").c_str(), &raw), SQLITE_OK);
    // The KID index of the default "records" table is dropped straight through SQLite, behind the
    // driver's back.
    EXPECT_EQ(sqlite3_exec(raw, "DROP INDEX \"records$KID\"", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    Person person(declaration);
    EXPECT_FALSE(person->open(openReadWriteShared));
    EXPECT_EQ(rt::errorCode(), rt::error::KeyFileMustBeRebuilt);
    // buildKeys runs on the closed file, and afterwards the open and the KID order work again.
    ASSERT_TRUE(person->buildKeys()) << rt::errorText();
    ASSERT_TRUE(person->open(openReadWriteShared)) << rt::errorText();
    auto cursor = keyCursor(person, "KID");
    ASSERT_TRUE(cursor->startAtBeginning());
    EXPECT_EQ(readAll(person, *cursor, true), (std::vector<std::int32_t>{1, 2}));
    ASSERT_TRUE(person->close());

    // A key that becomes unique over duplicate values (every CODE is empty) cannot be built.
    TableDeclaration uniqueCodes = declaration;
    // keys[2] is KCODE, the third key added. Both rows have an empty CODE, so making it unique
    // cannot be built.
    uniqueCodes.keys[2].unique = true;
    Person strict(uniqueCodes);
    EXPECT_FALSE(strict->open(openReadWriteShared));
    EXPECT_EQ(rt::errorCode(), rt::error::KeyFileMustBeRebuilt);
    EXPECT_FALSE(strict->buildKeys());
    EXPECT_EQ(rt::errorCode(), rt::error::CreatesDuplicateKey);
}

TEST_F(NativeDriverTest, AFileThatIsNoDatabaseGives36AndCreateReplacesIt) {
    // 4096 bytes of 'x' are no SQLite database, so open gives InvalidDataFile, and create then
    // replaces the file.
    folder.write("PERSON.db", std::string(4096, 'x'));
    Person person(declaration);
    EXPECT_FALSE(person->open(openReadWriteShared));
    EXPECT_EQ(rt::errorCode(), rt::error::InvalidDataFile);
    ASSERT_TRUE(person->create()) << rt::errorText();
    ASSERT_TRUE(person->open(openReadWriteShared)) << rt::errorText();
    EXPECT_EQ(person->records(), 0);
}

TEST_F(NativeDriverTest, CreateEmptiesAnExistingFile) {
    Person person(declaration);
    createAndOpen(person);
    ASSERT_TRUE(person.add(1, "a"));
    ASSERT_TRUE(person->close());
    ASSERT_TRUE(person->create());
    ASSERT_TRUE(person->open(openReadWriteShared));
    EXPECT_EQ(person->records(), 0);
    ASSERT_TRUE(person.add(1, "a"));
    // empty removes every row while the file stays open.
    ASSERT_TRUE(person->empty());
    EXPECT_EQ(person->records(), 0);
}

TEST_F(NativeDriverTest, SeveralTablesShareOneFileWhenTheNameSaysSo) {
    // Both names share the file part "File.upg", so both tables live in File.upg.db.
    const TableDeclaration versions = personDeclaration(folder.name("File.upg") + "\\!Version");
    const TableDeclaration others = personDeclaration(folder.name("File.upg") + "\\!Other");
    Person version(versions);
    Person other(others);
    EXPECT_FALSE(version->open(openReadWriteShared));
    EXPECT_EQ(rt::errorCode(), rt::error::FileNotFound);
    ASSERT_TRUE(version->create());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "File.upg.db"));
    // The file exists, the table in it does not.
    EXPECT_FALSE(other->open(openReadWriteShared));
    EXPECT_EQ(rt::errorCode(), rt::error::FileNotFound);
    ASSERT_TRUE(other->create());

    ASSERT_TRUE(version->open(openReadWriteShared));
    ASSERT_TRUE(other->open(openReadWriteShared));
    ASSERT_TRUE(version.add(1, "version"));
    ASSERT_TRUE(other.add(1, "other"));
    ASSERT_TRUE(other.add(2, "other"));
    // Each table counts only its own rows.
    EXPECT_EQ(version->records(), 1);
    EXPECT_EQ(other->records(), 2);
}

TEST_F(NativeDriverTest, OrderExpressionsAndFiltersAreEvaluatedOverTheRows) {
    Person person(declaration);
    createAndOpen(person);
    ASSERT_TRUE(person.add(1, "b", "x"));
    ASSERT_TRUE(person.add(2, "a", "y"));
    ASSERT_TRUE(person.add(3, "c", "x"));
    ASSERT_TRUE(person.add(4, "a", "x"));

    const Binder binder(&declaration);
    CursorSpec spec;
    // Names rise and IDs fall within a name, and the filter keeps CODE 'x', dropping row 2. Rows 4
    // (a), 1 (b) and 3 (c) remain.
    spec.order = parseOrder("+PER:NAME,-PER:ID", binder);
    spec.filter = parseExpression("PER:CODE = 'x'", binder);
    auto cursor = person->cursor(spec);
    ASSERT_TRUE(cursor->startAtBeginning());
    EXPECT_EQ(readAll(person, *cursor, true), (std::vector<std::int32_t>{4, 1, 3}));
    ASSERT_TRUE(cursor->startAtBeginning());
    EXPECT_EQ(readAll(person, *cursor, false), (std::vector<std::int32_t>{3, 1, 4}));

    // Starting from ("b", 1000), all rows named b are at or after it, so rows 1 and 3 follow.
    person.set(1000, "b"); // ID descends: 1000 comes before every ID of "b"
    ASSERT_TRUE(cursor->startAtValue());
    EXPECT_EQ(readAll(person, *cursor, true), (std::vector<std::int32_t>{1, 3}));

    // A filter on a key sequence as well.
    CursorSpec keyed;
    keyed.key = &person.key("KID");
    keyed.order = keyOrder(declaration, *keyed.key);
    keyed.filter = parseExpression("PER:NAME = 'a'", binder);
    auto byId = person->cursor(keyed);
    ASSERT_TRUE(byId->startAtBeginning());
    // The filter keeps names "a" (rows 2 and 4), read backwards along KID.
    EXPECT_EQ(readAll(person, *byId, false), (std::vector<std::int32_t>{4, 2}));
}

TEST_F(NativeDriverTest, RecoveryOptionOpensAnIntactFileAsUsual) {
    Person person(declaration);
    createAndOpen(person);
    ASSERT_TRUE(person.add(1, "a"));
    ASSERT_TRUE(person->close());
    // The recovery option is sent while the file is closed, and an intact file then opens with its
    // row.
    EXPECT_TRUE(person->send("Recover=10"));
    ASSERT_TRUE(person->open(openReadWriteShared)) << rt::errorText();
    EXPECT_EQ(person->records(), 1);
}

TEST_F(NativeDriverTest, OperationsOnAClosedFileGive37) {
    Person person(declaration);
    // create does not open the file, so add fails and records() gives no value; close on a file
    // not open still succeeds.
    ASSERT_TRUE(person->create());
    EXPECT_FALSE(person.add(1, "a"));
    EXPECT_EQ(rt::errorCode(), rt::error::FileNotOpen);
    EXPECT_FALSE(person->records().has_value());
    EXPECT_EQ(rt::errorCode(), rt::error::FileNotOpen);
    EXPECT_TRUE(person->close());
}

TEST_F(NativeDriverTest, ThreadsHaveConnectionsOfTheirOwnAndWaitForEachOthersTransactions) {
    Person person(declaration);
    createAndOpen(person);

    // step orders the two threads: waitFor blocks until step reaches a value, and advance sets it
    // and wakes the waiter. The writer adds without committing (1), the main thread checks (2),
    // and the writer commits (3).
    std::mutex mutex;
    std::condition_variable changed;
    int step = 0;
    auto waitFor = [&](int wanted) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return step >= wanted; });
    };
    auto advance = [&](int to) {
        {
            std::lock_guard lock(mutex);
            step = to;
        }
        changed.notify_all();
    };

    std::thread writer([&] {
        // The thread has its own Person and so its own connection.
        Person other(declaration);
        ASSERT_TRUE(other->open(openReadWriteShared));
        ASSERT_TRUE(other->begin(std::chrono::seconds(2)));
        ASSERT_TRUE(other.add(1, "uncommitted"));
        advance(1);
        waitFor(2);
        ASSERT_TRUE(other->commit());
        advance(3);
    });

    waitFor(1);
    // The other thread's transaction is not seen, and holds the file for writing.
    EXPECT_EQ(person->records(), 0);
    // The 50 ms wait runs out while the writer still holds its transaction.
    EXPECT_FALSE(person->begin(std::chrono::milliseconds(50)));
    EXPECT_EQ(rt::errorCode(), rt::error::FileIsAlreadyLocked);
    advance(2);
    waitFor(3);
    writer.join();
    // After the commit, row 1 is visible and the file can be written again.
    EXPECT_EQ(person->records(), 1);
    ASSERT_TRUE(person->begin(std::chrono::seconds(2)));
    ASSERT_TRUE(person.add(2, "mine"));
    ASSERT_TRUE(person->commit());
}

} // namespace
