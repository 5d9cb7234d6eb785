// Rows added to a native file on a thread and connection of their own, in one transaction
// that the caller keeps or undoes: what the calling thread reads meanwhile and afterwards.

#include "runtime/core/error.h"
#include "runtime/core/fixed_text.h"
#include "runtime/data/declaration.h"
#include "runtime/data/driver.h"
#include "runtime/data/native/background_adds.h"
#include "runtime/data/native/driver.h"
#include "tests/runtime/files/temp_folder.h"
#include "tests/support/cp.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rt::data;

// The record the native driver fills and reads through the buffer handed to it: an id and a fixed
// 20-byte name.
struct RowRecord {
    std::int32_t ID;
    rt::String<20> NAME;
};

// A native table with a unique primary key on ID and a non-unique key on NAME; the file name is
// captured by value, so the declaration outlives the caller's string.
TableDeclaration rowDeclaration(const std::string& name) {
    TableDeclaration t;
    t.label = "ROWS";
    t.prefix = "ROW";
    t.driver = DriverKind::Native;
    t.recordSize = sizeof(RowRecord);
    t.fields = {field("ROW:ID", &RowRecord::ID), field("ROW:NAME", &RowRecord::NAME)};
    addKey(t, "ROW:KID", {"ID"}, {.unique = true, .primary = true, .caseInsensitive = false});
    addKey(t, "ROW:KNAME", {"NAME"}, {.unique = false, .primary = false});
    t.name = [name] { return name; };
    return t;
}

// The name is built from the id, so ids() can check that each row read holds its own name.
RowRecord row(std::int32_t id) {
    RowRecord r{};
    r.ID = id;
    r.NAME = cp("Đurđa ") + std::to_string(id);
    return r;
}

// BackgroundAdds::add takes the raw bytes of a record.
const std::byte* bytes(const RowRecord& r) {
    return reinterpret_cast<const std::byte*>(&r);
}

class BackgroundAddsTest : public ::testing::Test {
protected:
    // folder is declared before declaration, so it already exists when its name is used here. The
    // driver works through record's address and noBlobs, both members, so it lives no longer than
    // this fixture.
    BackgroundAddsTest() : declaration(rowDeclaration(folder.name("ROWS"))) {
        driver = makeNativeDriver(DriverContext{declaration, reinterpret_cast<std::byte*>(&record),
                                                declaration.name(), "", &noBlobs});
    }

    void SetUp() override {
        ASSERT_TRUE(driver->create()) << rt::errorText();
        ASSERT_TRUE(driver->open(openReadWriteShared)) << rt::errorText();
        // Every test starts from a file holding rows 1, 2 and 3.
        for (const std::int32_t id : {1, 2, 3}) {
            record = row(id);
            ASSERT_TRUE(driver->add()) << rt::errorText();
        }
    }

    // The rows as the calling thread reads them now, in the order of the key, and whether
    // each holds its own name.
    std::vector<std::int32_t> ids() {
        std::vector<std::int32_t> found;
        CursorSpec spec;
        // The cursor follows the KID key, and each next copies a row into record.
        spec.key = &declaration.key("KID");
        spec.order = keyOrder(declaration, *spec.key);
        auto cursor = driver->cursor(spec);
        EXPECT_TRUE(cursor->startAtBeginning());
        while (cursor->next()) {
            // A row holding another id's name would show a mixed-up buffer.
            EXPECT_EQ(record.NAME.clipped(), row(record.ID).NAME.clipped());
            found.push_back(record.ID);
        }
        return found;
    }

    static std::vector<std::int32_t> range(std::int32_t first, std::int32_t last) {
        std::vector<std::int32_t> list;
        for (std::int32_t id = first; id <= last; ++id) {
            list.push_back(id);
        }
        return list;
    }

    TempFolder folder;
    TableDeclaration declaration;
    RowRecord record{};
    std::vector<std::string> noBlobs;
    std::unique_ptr<Driver> driver;
};

TEST_F(BackgroundAddsTest, KeptAddsReplaceTheRowsWhichStayVisibleUntilThen) {
    // With true the rows already in the file are emptied inside the transaction; the last test,
    // started with false, keeps rows 1 to 3.
    auto adds = BackgroundAdds::start(*driver, true);
    ASSERT_TRUE(adds) << rt::errorText();
    // 1000 rows are added in falling order, 1100 down to 101; ids() reads them back rising by key.
    for (std::int32_t id = 1100; id > 100; --id) {
        const RowRecord r = row(id);
        adds->add(bytes(r));
    }
    // Emptied and filled inside the transaction: the calling thread still reads the old rows.
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3}));
    std::string failure;
    // finish(true) keeps the transaction, and only then does the calling thread see the new rows.
    ASSERT_TRUE(adds->finish(true, failure)) << failure;
    EXPECT_EQ(ids(), range(101, 1100));
    EXPECT_EQ(driver->records(), 1000);
    // The calling thread writes to the file again.
    record = row(5000);
    // After finish, the calling connection can write to the file again.
    EXPECT_TRUE(driver->add()) << rt::errorText();
}

TEST_F(BackgroundAddsTest, UndoneOrAbandonedAddsLeaveTheRowsAsTheyWere) {
    {
        auto adds = BackgroundAdds::start(*driver, true);
        ASSERT_TRUE(adds) << rt::errorText();
        const RowRecord r = row(7);
        adds->add(bytes(r));
        std::string failure;
        // finish(false) undoes everything the worker added.
        EXPECT_TRUE(adds->finish(false, failure)) << failure;
    }
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3}));
    {
        auto adds = BackgroundAdds::start(*driver, true);
        ASSERT_TRUE(adds) << rt::errorText();
        const RowRecord r = row(8);
        // The block ends without finish: destroying adds abandons the transaction just as an undo
        // does.
        adds->add(bytes(r));
    }
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(BackgroundAddsTest, AFailedAddKeepsTheAddsBeforeItAndTellsWhy) {
    auto adds = BackgroundAdds::start(*driver, false);
    ASSERT_TRUE(adds) << rt::errorText();
    // Rows 1 to 3 stay with false, so id 2 is a duplicate. Rows 101 and 102 before it are kept,
    // and 103 after it is never added.
    for (const std::int32_t id : {101, 102, 2, 103}) {
        const RowRecord r = row(id);
        adds->add(bytes(r));
    }
    std::string failure;
    EXPECT_FALSE(adds->finish(true, failure));
    // rfind with start 0 checks that failure begins with the error number followed by a blank.
    EXPECT_EQ(failure.rfind(std::to_string(rt::error::CreatesDuplicateKey) + " ", 0), 0U)
        << failure;
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3, 101, 102}));
}

TEST_F(BackgroundAddsTest, AFileThatCannotBeWrittenSoIsRefusedAtTheStart) {
    // Another connection is writing: the worker's transaction cannot begin.
    driver->stream();
    record = row(9);
    ASSERT_TRUE(driver->add());
    // start returns null while another connection writes.
    EXPECT_EQ(BackgroundAdds::start(*driver, true), nullptr);
    EXPECT_EQ(rt::errorCode(), rt::error::FileIsAlreadyLocked);
    // flush ends the stream, and the row added during it is written.
    driver->flush();
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3, 9}));

    // Opened for reading only.
    ASSERT_TRUE(driver->close());
    ASSERT_TRUE(driver->open(openReadOnlyShared)) << rt::errorText();
    EXPECT_EQ(BackgroundAdds::start(*driver, true), nullptr);
    // A file opened read-only is refused with AccessDenied.
    EXPECT_EQ(rt::errorCode(), rt::error::AccessDenied);

    // BLOBs are not handed over.
    TableDeclaration withBlobs = rowDeclaration(folder.name("BLOBS"));
    // One BLOB field is enough for start to refuse the table.
    withBlobs.blobs = {"ROW:PHOTO"};
    std::vector<std::string> photos(1);
    auto blobDriver = makeNativeDriver(DriverContext{
        withBlobs, reinterpret_cast<std::byte*>(&record), withBlobs.name(), "", &photos});
    ASSERT_TRUE(blobDriver->create()) << rt::errorText();
    ASSERT_TRUE(blobDriver->open(openReadWriteShared)) << rt::errorText();
    EXPECT_EQ(BackgroundAdds::start(*blobDriver, true), nullptr);
}

} // namespace
