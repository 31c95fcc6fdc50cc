#include "platform/FileRead.h"
#include "TempDir.h"
#ifndef _WIN32
#include "Unprivileged.h"
#endif

#include <gtest/gtest.h>

#include <chrono>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrion {
namespace {

namespace fs = std::filesystem;
using Kind = Result::Kind;

#ifndef _WIN32
// Each kind of thing that can stand where a reader expects its file, and what the reader
// gets: the bytes, or the kind of failure and the reason in the system's words. None of
// them may block or read more than the limit.
TEST(ReadFile, EveryKindOfFileGetsItsOwnOutcome_PosixOnly) {
    TempDir dir;
    const fs::path d = dir.path();
    dir.write("regular.xml", "<a/>");
    fs::create_directory(d / "folder");
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    fs::create_symlink("regular.xml", d / "link");
    fs::create_symlink("loop-b", d / "loop-a");
    fs::create_symlink("loop-a", d / "loop-b");
    fs::create_symlink("gone.xml", d / "dangling");
    // Sparse, so making them costs nothing; a reader that read them would take seconds.
    for (const auto& [name, size] :
         {std::pair{"limit", Max_File_Size}, std::pair{"over-limit", Max_File_Size + 1},
          std::pair{"huge", std::uintmax_t{3} << 30}}) {
        dir.write(name, "");
        fs::resize_file(d / name, size);
    }

    struct Row {
        const char* name;
        Kind kind;
        const char* reason; // empty: read; the content is checked below
    };
    const Row rows[] = {
        {"regular.xml", Kind::Ok, ""},
        {"link", Kind::Ok, ""},
        {"limit", Kind::Ok, ""},
        {"missing.xml", Kind::Missing, "No such file or directory"},
        {"dangling", Kind::Missing, "No such file or directory"},
        {"regular.xml/inner.xml", Kind::Missing, "Not a directory"},
        {"folder", Kind::Unreadable, "Is a directory"},
        {"fifo", Kind::Unreadable, "not a regular file"},
        {"loop-a", Kind::Unreadable, "Too many levels of symbolic links"},
        {"over-limit", Kind::Unreadable, "larger than 16 MB"},
        {"huge", Kind::Unreadable, "larger than 16 MB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto bytes = read_file(d / row.name);
        EXPECT_EQ(bytes.result().kind(), row.kind);
        EXPECT_EQ(bytes.result().reason(), row.reason);
        if (!bytes) {
            EXPECT_EQ(bytes.result().where().file, (d / row.name).string());
        }
    }
    EXPECT_EQ(*read_file(d / "link"), "<a/>");
    EXPECT_EQ(read_file(d / "limit")->size(), Max_File_Size);
    EXPECT_EQ(read_file(d / "regular.xml", 3).result().reason(), "larger than 3 bytes");
}
#endif

#ifndef _WIN32
TEST(ReadFile, FileWithoutReadPermissionSaysSo_PosixOnly) {
    TempDir dir;
    const fs::path file = dir.write("secret.xml", "<a/>");
    fs::permissions(file, fs::perms::none);
    const std::string got = unprivileged([&] {
        const auto bytes = read_file(file);
        return std::string(bytes.result().kind() == Kind::Unreadable ? "Unreadable|" : "other|") +
               bytes.result().reason();
    });
    EXPECT_EQ(got, "Unreadable|Permission denied");
}
#endif

// The size and time a catalog keeps of a file are those std::filesystem gives, to the
// nanosecond, whether looked up or taken from the reading; anything but a regular file has
// none and is not read.
TEST(ReadFile, StampsAreThoseOfStdFilesystem) {
    using namespace std::chrono;
    TempDir dir;
    const fs::path d = dir.path();
    const std::pair<const char*, sys_time<nanoseconds>> times[] = {
        {"now", time_point_cast<nanoseconds>(system_clock::now())},
        {"before 1970", sys_days{1950y / March / 3} + 123456789ns},
        {"far ahead", sys_days{2200y / January / 1} + 7ns},
    };
    for (const auto& [what, time] : times) {
        SCOPED_TRACE(what);
        const fs::path file = dir.write(what, "<a>stamped</a>");
        fs::last_write_time(file, file_clock::from_sys(time));
        const std::int64_t expected = fs::last_write_time(file).time_since_epoch().count();
        const std::optional<FileStamp> looked = file_stamp(file);
        ASSERT_TRUE(looked);
        EXPECT_EQ(looked->Size, fs::file_size(file));
        EXPECT_EQ(looked->Time, expected);
        std::optional<FileStamp> read;
        EXPECT_EQ(*read_listed_file(file, read), "<a>stamped</a>");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Size, looked->Size);
        EXPECT_EQ(read->Time, expected);
    }
    fs::create_directory(d / "folder");
    std::optional<FileStamp> stamp = FileStamp{};
    EXPECT_FALSE(file_stamp(d / "folder"));
    EXPECT_FALSE(read_listed_file(d / "folder", stamp));
    EXPECT_FALSE(stamp);
    EXPECT_EQ(read_listed_file(d / "missing", stamp).result().kind(), Kind::Missing);
    EXPECT_FALSE(file_stamp(d / "missing"));
    dir.write("big", "12345");
    EXPECT_EQ(read_listed_file(d / "big", stamp, 4).result().reason(), "larger than 4 bytes");
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(file_stamp(d / "fifo"));
    EXPECT_EQ(read_listed_file(d / "fifo", stamp).result().reason(), "not a regular file");
#endif
}

} // namespace
} // namespace kestrion
