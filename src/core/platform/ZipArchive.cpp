/*
 * Wraps libzip to read archives held in memory and to write new archive files. ZipReader::open
 * keeps the bytes in a heap string, whose address stays put when the reader moves, opens them with
 * consistency checks and lists every entry once. read then unpacks one listed entry by its index
 * and holds it to the listed size. write_zip adds each entry from its own bytes, and the file is
 * only written at zip_close.
 */
#include "platform/ZipArchive.h"

#include "base/PathText.h"

#include <zip.h>

namespace kestrion {

namespace {

// The message is copied into the string before zip_error_fini frees the error's resources.
std::string error_text(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// The file-type bits of a Unix mode and their value for a symbolic link. A Unix mode sits in the
// high 16 bits of a zip entry's external attributes.
constexpr std::uint32_t Unix_Type_Mask = 0170000;
constexpr std::uint32_t Unix_Link = 0120000;

} // namespace

struct ZipReader::Archive {
    zip_t* zip = nullptr;
    // Discarded rather than closed: the archive is opened read-only and nothing is to be written.
    ~Archive() {
        if (zip) zip_discard(zip);
    }
};

ZipReader::ZipReader() = default;
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

Expected<ZipReader> ZipReader::open(std::string bytes) {
    ZipReader reader;
    // A unique_ptr keeps the buffer at one address for the source even when the reader is moved.
    reader.bytes_ = std::make_unique<std::string>(std::move(bytes));
    reader.archive_ = std::make_unique<Archive>();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(reader.bytes_->data(), reader.bytes_->size(), 0, &error);
    if (!source)
        return Result::unreadable("cannot be read as a zip archive: " + error_text(&error));
    // On success the archive takes over the source. On failure the source stays the caller's,
    // hence the zip_source_free.
    reader.archive_->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!reader.archive_->zip) {
        zip_source_free(source);
        return Result::malformed("not a readable zip archive: " + error_text(&error));
    }
    zip_error_fini(&error);
    zip_t* zip = reader.archive_->zip;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        // A failed stat or an entry without a name fails the whole open, so entries_ only ever
        // holds complete listings.
        if (zip_stat_index(zip, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return Result::malformed("not a readable zip archive: entry " + std::to_string(i) +
                                     " cannot be read: " + zip_strerror(zip));
        ZipEntry entry;
        entry.index = index;
        entry.name = st.name;
        // A size the archive does not state is taken as 0.
        entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        entry.packed_size = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        entry.encrypted =
            (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        entry.directory = !entry.name.empty() && entry.name.back() == '/';
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // Only entries made on Unix carry a Unix mode; for any other entry, link stays false.
        if (zip_file_get_external_attributes(zip, index, 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX)
            entry.link = ((attributes >> 16) & Unix_Type_Mask) == Unix_Link;
        reader.entries_.push_back(std::move(entry));
    }
    return reader;
}

Expected<std::string> ZipReader::read(const ZipEntry& entry) const {
    const Where where{{}, entry.name, {}};
    zip_file_t* file = zip_fopen_index(archive_->zip, entry.index, 0);
    if (!file)
        return Result::unreadable(std::string("cannot be unpacked: ") + zip_strerror(archive_->zip),
                                  where);
    // The buffer is sized from the claimed size up front, so no more than entry.size bytes are
    // ever stored.
    std::string bytes(entry.size, '\0');
    std::uint64_t done = 0;
    Result failure;
    while (done < entry.size) {
        const zip_int64_t got = zip_fread(file, bytes.data() + done, entry.size - done);
        if (got < 0) {
            failure = Result::malformed(std::string("cannot be unpacked: ") +
                                            zip_error_strerror(zip_file_get_error(file)),
                                        where);
            break;
        }
        // Reading 0 bytes before done reaches entry.size means the data ended early.
        if (got == 0) {
            failure = Result::malformed("unpacks to fewer bytes than the archive says", where);
            break;
        }
        done += static_cast<std::uint64_t>(got);
    }
    if (failure.ok()) {
        // One more byte is asked for after the claimed size. Any byte means the data runs longer,
        // e.g. an entry claiming 10 bytes that unpacks to 12; 0 is the expected end.
        char probe = 0;
        const zip_int64_t more = zip_fread(file, &probe, 1);
        if (more > 0)
            failure = Result::malformed("unpacks to more bytes than the archive says", where);
        else if (more < 0)
            failure = Result::malformed(std::string("cannot be unpacked: ") +
                                            zip_error_strerror(zip_file_get_error(file)),
                                        where);
    }
    // The file is closed on every path, the failing ones included, before returning.
    zip_fclose(file);
    if (!failure.ok()) return failure;
    return bytes;
}

Result write_zip(const std::filesystem::path& file, const std::vector<ZipWriteEntry>& entries) {
    int code = 0;
    // libzip takes file names in UTF-8 on every system.
    zip_t* zip = zip_open(path_text(file).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    const Where where{path_text(file), {}, {}};
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        return Result::write_failed(error_text(&error), where);
    }
    // The message is taken before zip_discard frees the archive; discarding leaves nothing written
    // to disk.
    const auto fail = [&](const std::string& name) {
        Result why = Result::write_failed(name + ": " + zip_strerror(zip), where);
        zip_discard(zip);
        return why;
    };
    for (const ZipWriteEntry& e : entries) {
        // zip_source_buffer does not copy, and the bytes are read at zip_close, so entries must
        // stay alive until then.
        zip_source_t* source = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
        if (!source) return fail(e.name);
        // A failed add leaves the source the caller's, so it is freed here.
        const zip_int64_t index = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(source);
            return fail(e.name);
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (!e.compress && zip_set_file_compression(zip, at, ZIP_CM_STORE, 0) != 0)
            return fail(e.name);
        // The mode goes into the high 16 bits, where ZipReader::open reads it back.
        if (e.unix_mode != 0 &&
            zip_file_set_external_attributes(zip, at, 0, ZIP_OPSYS_UNIX, e.unix_mode << 16) != 0)
            return fail(e.name);
        if (!e.password.empty() &&
            zip_file_set_encryption(zip, at, ZIP_EM_AES_256, e.password.c_str()) != 0)
            return fail(e.name);
    }
    // zip_close does the writing. On failure the archive stays open and is discarded by fail.
    if (zip_close(zip) != 0) return fail("closing");
    return {};
}

} // namespace kestrion
