/*
 * Wraps libzip for whole-entry reading and writing. ZipReader opens an existing archive read-only
 * and returns an entry's bytes as one string, or nothing on any failure. ZipWriter opens its file
 * with create and truncate, registers entries from strings it keeps alive, and has libzip write
 * them only in close(). Each object owns its zip handle. A destructor discards a handle that is
 * still open, so a writer that is never closed drops its pending entries.
 */
#include "runtime/automation/zip_archive.h"

#include "runtime/automation/dispatch.h"

#include <zip.h>

namespace rt::automation {

ZipReader::ZipReader(const std::filesystem::path& file) {
    int error = 0;
    archive_ = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (archive_ == nullptr) {
        throw AutomationError("The file \"" + file.string() + "\" is no office document");
    }
}

ZipReader::~ZipReader() {
    if (archive_ != nullptr) {
        zip_discard(archive_);
    }
}

std::optional<std::string> ZipReader::read(std::string_view entry) const {
    const std::string name(entry);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The entry must exist and report its size, because the buffer below is allocated from that
    // size.
    if (zip_stat(archive_, name.c_str(), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string content(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t got = zip_fread(file, content.data(), stat.size);
    zip_fclose(file);
    // A short or failed read is reported like a missing entry, so callers never see a partial
    // entry.
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
        return std::nullopt;
    }
    return content;
}

ZipWriter::ZipWriter(const std::filesystem::path& file) : file_(file) {
    int error = 0;
    archive_ = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive_ == nullptr) {
        throw AutomationError("Cannot write the file \"" + file.string() + "\"");
    }
}

ZipWriter::~ZipWriter() {
    if (archive_ != nullptr) {
        zip_discard(archive_);
    }
}

void ZipWriter::add(std::string_view entry, std::string content) {
    // A list and not a vector, so later push_backs never move the earlier strings whose bytes
    // libzip keeps pointing at until close().
    contents_.push_back(std::move(content));
    const std::string& stored = contents_.back();
    zip_source_t* source = zip_source_buffer(archive_, stored.data(), stored.size(), 0);
    if (source == nullptr ||
        zip_file_add(archive_, std::string(entry).c_str(), source, ZIP_FL_OVERWRITE) < 0) {
        // libzip does not take over a source whose add failed, so it is freed here.
        if (source != nullptr) {
            zip_source_free(source);
        }
        throw AutomationError("Cannot write the file \"" + file_.string() + "\"");
    }
}

void ZipWriter::close() {
    if (zip_close(archive_) != 0) {
        // The message is copied before zip_discard frees the handle it belongs to.
        const std::string message = zip_strerror(archive_);
        zip_discard(archive_);
        // Cleared so the destructor does not discard the handle a second time.
        archive_ = nullptr;
        throw AutomationError("Cannot write the file \"" + file_.string() + "\": " + message);
    }
    // A successful zip_close has freed the handle; clearing it keeps the destructor from touching
    // it.
    archive_ = nullptr;
}

} // namespace rt::automation
