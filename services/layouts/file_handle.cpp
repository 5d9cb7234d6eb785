/*
 * Implements the two kinds of FileHandle. TableFile passes each call to the calling thread's
 * table. DetachedFile owns a zeroed record buffer aligned for any type, and makes a driver over
 * its declaration, buffer, name and owner when needed. open keeps that driver while the file is
 * open, send keeps it for the next open, and create and rebuildKeys use a driver of their own for
 * the one call. open, close, create and rebuildKeys clear the thread's error state first.
 */
#include "services/layouts/file_handle.h"

#include "runtime/core/error.h"
#include "runtime/data/field_access.h"

#include <new>

namespace services {

std::string fileNameOf(const rt::data::TableDeclaration& declaration) {
    // The declaration's name function when it has one, otherwise its label.
    return declaration.name ? declaration.name() : declaration.label;
}

std::string TableFile::name() const {
    return fileNameOf(table_.declaration());
}

void TableFile::send(std::string_view option) {
    table_.send(option);
}

bool TableFile::rebuildKeys() {
    return table_.build();
}

void DetachedFile::FreeRecord::operator()(std::byte* p) const {
    ::operator delete(p, std::align_val_t(alignment));
}

DetachedFile::DetachedFile(rt::data::TableDeclaration declaration, std::string name,
                           std::string owner)
    : declaration_(std::move(declaration)), name_(std::move(name)), owner_(std::move(owner)),
      record_(nullptr, FreeRecord{alignof(std::max_align_t)}), blobs_(declaration_.blobs.size()) {
    // At least one byte, so a record of size zero still gets a buffer.
    const std::size_t size = std::max<std::size_t>(declaration_.recordSize, 1);
    record_.reset(
        static_cast<std::byte*>(::operator new(size, std::align_val_t(alignof(std::max_align_t)))));
    // The buffer is zero-filled, then cleared as the declaration describes.
    std::fill_n(record_.get(), size, std::byte{0});
    clear();
}

DetachedFile::~DetachedFile() {
    close();
}

void DetachedFile::clear() {
    rt::data::clearRecord(declaration_, record_.get());
}

std::unique_ptr<rt::data::Driver> DetachedFile::makeDriver() {
    // Declarations without blobs get a null blob list.
    return rt::data::makeDriver(rt::data::DriverContext{declaration_, record_.get(), name_, owner_,
                                                        blobs_.empty() ? nullptr : &blobs_});
}

bool DetachedFile::open(int mode) {
    rt::clearError();
    // A second open fails with FileAlreadyOpen instead of opening again.
    if (open_) {
        rt::setError(rt::error::FileAlreadyOpen);
        return false;
    }
    if (!driver_) {
        driver_ = makeDriver();
        if (!driver_) {
            return false;
        }
    }
    if (!driver_->open(mode)) {
        // A fresh driver for the next attempt, unless an option is sent to it first.
        const int code = rt::errorCode();
        const std::string fileCode = rt::fileErrorCode();
        const std::string fileText = rt::fileError();
        driver_.reset();
        rt::setError(code, fileCode, fileText);
        return false;
    }
    open_ = true;
    return true;
}

bool DetachedFile::close() {
    rt::clearError();
    if (!open_) {
        return true;
    }
    // The flag is cleared before the driver closes, so the file counts as closed even when closing
    // fails.
    open_ = false;
    const bool ok = driver_->close();
    driver_.reset();
    return ok;
}

bool DetachedFile::create() {
    rt::clearError();
    // A driver separate from the one kept for opens, destroyed on return.
    auto driver = makeDriver();
    return driver != nullptr && driver->create();
}

void DetachedFile::send(std::string_view option) {
    // A driver made here is kept, so the option reaches the next open.
    if (!driver_) {
        driver_ = makeDriver();
    }
    if (driver_) {
        driver_->send(option);
    }
}

bool DetachedFile::rebuildKeys() {
    rt::clearError();
    auto driver = makeDriver();
    return driver != nullptr && driver->buildKeys();
}

} // namespace services
