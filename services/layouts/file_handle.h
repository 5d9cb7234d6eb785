#pragma once

// What the open-check and the layout upgrade do to a file, whichever way it is reached: a
// declared table or file of the calling thread (TableFile), or a layout of a file reached
// through a driver and record buffer of its own (DetachedFile), as the upgrade reads an older
// layout and writes the new one under another name.

#include "runtime/data/declaration.h"
#include "runtime/data/driver.h"
#include "runtime/data/table.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class FileHandle {
public:
    virtual ~FileHandle() = default;

    // The name under which the file is opened (from its declaration).
    virtual std::string name() const = 0;
    virtual const rt::data::TableDeclaration& declaration() const = 0;
    // Each leaves the outcome in the thread's error state.
    virtual bool open(int mode) = 0;
    virtual bool close() = 0;
    virtual bool create() = 0;
    // A driver option, such as "Recover=10", for the file's next open; the answer is ignored.
    virtual void send(std::string_view option) = 0;
    // Rebuilds every key of the (closed) file.
    virtual bool rebuildKeys() = 0;
};

// The name of a declared table or file as it opens now.
std::string fileNameOf(const rt::data::TableDeclaration& declaration);

// A declared table or file: its instance on the calling thread.
class TableFile final : public FileHandle {
public:
    explicit TableFile(rt::data::TableBase& table) : table_(table) {}

    std::string name() const override;
    const rt::data::TableDeclaration& declaration() const override { return table_.declaration(); }
    bool open(int mode) override { return table_.open(mode); }
    bool close() override { return table_.close(); }
    bool create() override { return table_.create(); }
    void send(std::string_view option) override;
    bool rebuildKeys() override;

private:
    rt::data::TableBase& table_;
};

// A declaration reached through a driver and a record buffer of its own, under a given name
// and owner.
class DetachedFile final : public FileHandle {
public:
    DetachedFile(rt::data::TableDeclaration declaration, std::string name, std::string owner);
    ~DetachedFile() override;
    DetachedFile(const DetachedFile&) = delete;
    DetachedFile& operator=(const DetachedFile&) = delete;

    std::string name() const override { return name_; }
    const rt::data::TableDeclaration& declaration() const override { return declaration_; }
    bool open(int mode) override;
    bool close() override;
    bool create() override;
    void send(std::string_view option) override;
    bool rebuildKeys() override;

    bool isOpen() const { return open_; }
    // The open driver (only while isOpen()).
    rt::data::Driver& driver() { return *driver_; }
    std::byte* record() { return record_.get(); }
    void clear();

private:
    std::unique_ptr<rt::data::Driver> makeDriver();

    rt::data::TableDeclaration declaration_;
    std::string name_;
    std::string owner_;
    struct FreeRecord {
        std::size_t alignment;
        void operator()(std::byte* p) const;
    };
    std::unique_ptr<std::byte, FreeRecord> record_;
    std::vector<std::string> blobs_;
    std::unique_ptr<rt::data::Driver> driver_; // kept between a failed open and the next
    bool open_ = false;
};

} // namespace services
