/*
 * These tests check write_file_atomically by its effects on disk: new content at the target, no
 * leftover files in the folder, and the mode, owner and group that a replaced file keeps. By
 * default a chain of symbolic links is followed to its final target. LinkPolicy::Replace puts a
 * regular file in the link's place instead. Failures must report a kind, the system's reason and
 * the path as given, and must leave every entry unchanged. A caller-supplied name generator shows
 * how clashes over temporary names are retried. The POSIX-only tests use mkfifo, chown, umask and
 * unprivileged() to build cases that plain files cannot.
 */
#include "platform/AtomicFile.h"
#include "TempDir.h"
#ifndef _WIN32
#include "Unprivileged.h"
#endif

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrion {
namespace {

namespace fs = std::filesystem;
using Kind = Result::Kind;

// Sorted, so comparisons with fixed vectors do not depend on directory order; a temporary file
// left behind would show up as an extra name.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Marked maybe_unused because on Windows every test that calls it is compiled out.
[[maybe_unused]] fs::perms mode_of(const fs::path& file) {
    return fs::status(file).permissions();
}

#ifndef _WIN32
TEST(AtomicFile, ReplacementKeepsThePermissionBitsAndLeavesNothingBehind_PosixOnly) {
    TempDir dir;
    // Each pass rewrites "old" and then sets a different mode, so each replacement must carry over
    // a different set of bits.
    for (const fs::perms mode :
         {fs::perms::owner_read | fs::perms::owner_write,
          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
          fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const fs::path file = dir.write("ParGen.xml", "old");
        fs::permissions(file, mode);
        ASSERT_TRUE(write_file_atomically(file, "new").ok());
        EXPECT_EQ(dir.read("ParGen.xml"), "new");
        EXPECT_EQ(mode_of(file), mode);
    }
    // After three replacements only the target remains, so no temporary file outlived a write.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"ParGen.xml"});
}
#endif

#ifndef _WIN32
TEST(AtomicFile, ReplacementKeepsOwnerAndGroupWhereTheSystemAllows_PosixOnly) {
    // Only root can hand a file to another user, so other users skip this test.
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const fs::path file = dir.write("ParGen.xml", "old");
    // The file is given uid and gid 65534, which differ from root's, so keeping them is a real
    // check.
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(write_file_atomically(file, "new").ok());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    // 0640 is the octal form of owner read-write plus group read, as set above.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}
#endif

#ifndef _WIN32
TEST(AtomicFile, NewFileGetsTheUsualMode_PosixOnly) {
    TempDir dir;
    // A fixed umask makes the expected mode certain: 0666 & ~022 = 0644, that is rw-r--r--. The
    // old mask is restored before any assertion can return early.
    const mode_t mask = ::umask(022);
    const Result r = write_file_atomically(dir.path() / "Kestrion.xml", "<a/>");
    ::umask(mask);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(mode_of(dir.path() / "Kestrion.xml"), fs::perms::owner_read | fs::perms::owner_write |
                                                        fs::perms::group_read |
                                                        fs::perms::others_read);
}
#endif

#ifndef _WIN32
// The path resolves in two hops, project/ParGen.xml to middle.xml to ../store/ParGen.xml, and the
// default policy follows both.
TEST(AtomicFile, SymbolicLinkIsWrittenThroughToItsFinalTarget_PosixOnly) {
    TempDir dir;
    const fs::path real = dir.write("store/ParGen.xml", "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(dir.path() / "project");
    fs::create_symlink("../store/ParGen.xml", dir.path() / "project" / "middle.xml");
    fs::create_symlink("middle.xml", dir.path() / "project" / "ParGen.xml");

    ASSERT_TRUE(write_file_atomically(dir.path() / "project" / "ParGen.xml", "new").ok());
    EXPECT_TRUE(fs::is_symlink(dir.path() / "project" / "ParGen.xml"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "project" / "middle.xml"));
    EXPECT_EQ(dir.read("store/ParGen.xml"), "new");
    EXPECT_EQ(mode_of(real), fs::perms::owner_read | fs::perms::owner_write);
    // The store folder holds only the target, so the write left no temporary file beside it.
    EXPECT_EQ(entries(dir.path() / "store"), std::vector<std::string>{"ParGen.xml"});
}
#endif

#ifndef _WIN32
// A file the program names inside a project: whatever link is planted in its place is
// replaced by the new file, and what it points to stays as it was.
TEST(AtomicFile, LinkInThePlaceOfAProgramFileIsReplacedNeverFollowed_PosixOnly) {
    TempDir dir;
    const fs::path d = dir.path();
    dir.write("victim.txt", "victim");
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    fs::create_directory(d / "project");
    // The targets are a regular file, a missing file, a link to itself, a fifo and a folder; none
    // of them may be opened or written.
    const std::pair<const char*, fs::path> links[] = {{"to-file", d / "victim.txt"},
                                                      {"dangling", d / "gone.txt"},
                                                      {"loop", d / "project" / "loop"},
                                                      {"to-fifo", d / "fifo"},
                                                      {"to-folder", d}};
    for (const auto& [name, target] : links) {
        SCOPED_TRACE(name);
        const fs::path file = d / "project" / name;
        fs::create_symlink(target, file);
        const Result r = write_file_atomically(file, "new", LinkPolicy::Replace);
        ASSERT_TRUE(r.ok()) << r.message();
        // symlink_status does not follow links, so this proves the link itself became a regular
        // file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(dir.read(fs::path("project") / name), "new");
    }
    EXPECT_EQ(dir.read("victim.txt"), "victim");
    EXPECT_FALSE(fs::exists(d / "gone.txt"));
    EXPECT_TRUE(fs::is_fifo(d / "fifo"));
    // Nothing new appeared beside the targets; in particular gone.txt was never created.
    EXPECT_EQ(entries(d), (std::vector<std::string>{"fifo", "project", "victim.txt"}));
}
#endif

#ifndef _WIN32
// Each target the write cannot or must not replace: the kind, the reason, and nothing
// changed or left behind in the folder.
TEST(AtomicFile, FailuresCarryTheReasonAndChangeNothing_PosixOnly) {
    TempDir dir;
    const fs::path d = dir.path();
    dir.write("plain", "x");
    dir.write("folder/inside", "x");
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    fs::create_symlink("fifo", d / "link-to-fifo");
    fs::create_symlink("gone.xml", d / "dangling");
    fs::create_symlink("loop-b", d / "loop-a");
    fs::create_symlink("loop-a", d / "loop-b");
    // This snapshot is compared at the end to prove that no row created or removed an entry.
    const auto before = entries(d);

    struct Row {
        const char* target;
        Kind kind;
        const char* reason;
    };
    // The first three rows fail with the system's own error text. The rest are refused before any
    // write, because under the default policy a fifo, a dangling link or a loop cannot be followed
    // to a regular file.
    const Row rows[] = {
        {"plain/ParGen.xml", Kind::WriteFailed, "Not a directory"},
        {"no-folder/ParGen.xml", Kind::WriteFailed, "No such file or directory"},
        {"folder", Kind::WriteFailed, "Is a directory"},
        {"fifo", Kind::Refused, "not a regular file"},
        {"link-to-fifo", Kind::Refused, "not a regular file"},
        {"dangling", Kind::Refused, "symbolic link to a file that does not exist"},
        {"loop-a", Kind::Refused, "symbolic link loop: Too many levels of symbolic links"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        const Result r = write_file_atomically(d / row.target, "new");
        EXPECT_EQ(r.kind(), row.kind);
        EXPECT_EQ(r.reason(), row.reason);
        // where() reports the path as passed in, not its resolved target.
        EXPECT_EQ(r.where().file, (d / row.target).string());
    }
    EXPECT_EQ(entries(d), before);
    EXPECT_TRUE(fs::is_symlink(d / "dangling"));
    EXPECT_EQ(dir.read("plain"), "x");
}
#endif

#ifndef _WIN32
TEST(AtomicFile, ReadOnlyFolderIsPermissionDenied_PosixOnly) {
    TempDir dir;
    const fs::path file = dir.write("locked/ParGen.xml", "old");
    // Readable and searchable by everyone, writable by no one.
    fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                               fs::perms::group_read | fs::perms::group_exec |
                                               fs::perms::others_read | fs::perms::others_exec);
    // Root ignores permission bits, so the write runs as an unprivileged user; its outcome comes
    // back flattened into one string.
    const std::string got = unprivileged([&] {
        const Result r = write_file_atomically(file, "new");
        return std::string(r.kind() == Kind::WriteFailed ? "WriteFailed|" : "other|") + r.reason();
    });
    EXPECT_EQ(got, "WriteFailed|Permission denied");
    EXPECT_EQ(dir.read("locked/ParGen.xml"), "old");
    // One entry means the failed write left no temporary file.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(dir.path() / "locked"), fs::directory_iterator()), 1);
}
#endif

TEST(AtomicFile, TakenTemporaryNameIsPassedOverAFewTimesOnly) {
    TempDir dir;
    dir.write("taken", "someone else's");
    const fs::path file = dir.path() / "ParGen.xml";
    std::vector<int> attempts;
    // The generator gets the attempt index, starting at 0. Attempt 0 names an existing file, so
    // the write moves on to attempt 1 and leaves that file untouched rather than overwriting it.
    const Result r = write_file_atomically(file, "new", [&](int attempt) {
        attempts.push_back(attempt);
        return std::string(attempt == 0 ? "taken" : "free");
    });
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(attempts, (std::vector<int>{0, 1}));
    EXPECT_EQ(dir.read("taken"), "someone else's");
    EXPECT_EQ(dir.read("ParGen.xml"), "new");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"ParGen.xml", "taken"}));

    // A generator that always clashes makes the write give up after exactly Max_Temporary_Attempts
    // calls, with "File exists", while the target keeps its earlier content.
    int calls = 0;
    const Result full = write_file_atomically(file, "newer", [&](int) {
        ++calls;
        return std::string("taken");
    });
    EXPECT_EQ(full.kind(), Kind::WriteFailed);
    EXPECT_EQ(full.reason(), "File exists");
    EXPECT_EQ(calls, Max_Temporary_Attempts);
    EXPECT_EQ(dir.read("ParGen.xml"), "new");
    EXPECT_EQ(dir.read("taken"), "someone else's");
}

} // namespace
} // namespace kestrion
