/*
 * Checks how archives are unpacked: first the rule that turns an entry name into a relative path,
 * then whole extractions of archives that Python builds during the test. The fixture holds the
 * download and staging directories, one cancel flag and one event channel. Its extract() builds an
 * archive and runs the extractor on it, while written() and read() look at what reached the disk.
 * The destination lies one level inside the staging directory, so a file that escapes by one level
 * shows up in written().
 */
#include "app/src/installs/archive_extraction.hpp"

#include <gtest/gtest.h>


#include "app/tests/installs/archive_fixture.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using nembra::testing::TempDir;

TEST(ArchiveMemberPath, SanitisedOrRefused) {
    struct Case {
        std::string_view member;
        // Leading components to drop. With 1, "top/bin/tool" becomes "bin/tool", while the
        // directory "top/" has nothing left and is skipped; a file with nothing left is an error
        // instead.
        std::uint64_t strip;
        bool directory;
        std::string want;  // the relative path, "-" for a skipped entry, else the error text
    } cases[] = {
        {"a/b/c.txt", 0, false, "a/b/c.txt"},
        {"a\\b//./c.txt", 0, false, "a/b/c.txt"},
        {"top/bin/tool", 1, false, "bin/tool"},
        {"top/", 1, true, "-"},
        {"top", 1, false, "archive entry \"top\" is unsafe: file path is empty after stripping archive components"},
        {"file", 2, false, "zip archive path \"file\" has fewer than 2 components"},
        {"../evil", 0, false, "archive entry \"../evil\" is unsafe: absolute paths and parent traversal are not allowed"},
        {"a/../../evil", 0, false,
         "archive entry \"a/../../evil\" is unsafe: absolute paths and parent traversal are not allowed"},
        {"/etc/x", 0, false, "archive entry \"/etc/x\" is unsafe: absolute paths and parent traversal are not allowed"},
        {"C:\\x", 0, false,
         "archive entry \"C:\\\\x\" is unsafe: absolute paths and parent traversal are not allowed"},
        {"./x", 0, false, "archive entry \"./x\" is unsafe: absolute paths and parent traversal are not allowed"},
    };
    for (const auto& c : cases) {
        auto r = sanitize_archive_member_path(c.member, c.strip, c.directory, "zip archive");
        // Folds three outcomes into one string: an error gives its text, a success that holds no
        // path gives "-", and a path is printed with forward slashes. The error test has to come
        // first, because *r may be read only when r holds a value.
        std::string got = !r ? r.error().text() : !*r ? "-" : (*r)->generic_string();
        EXPECT_EQ(got, c.want) << c.member;
    }
    std::string deep;
    // 129 directories and the final "f" make 130 components, over the limit of 128, and a strip
    // count of 0 takes none of them off.
    for (int i = 0; i < 129; ++i) deep += "d/";
    EXPECT_EQ(sanitize_archive_member_path(deep + "f", 0, false, "zip archive").error().text(),
              "archive path component count exceeds the safety limit of 128");
}

struct Extraction : ::testing::Test {
    TempDir downloads;
    TempDir staging;  // the extraction goes to staging/pending; nothing may appear beside it
    // Must stay below staging, since members are initialised in the order they are declared and
    // this one is built from it.
    fs::path destination = staging / "pending";
    InstallCancelFlag cancel = new_install_cancel_flag();
    std::pair<platform::Sender<InstallEvent>, platform::Receiver<InstallEvent>> events =
        platform::make_channel<InstallEvent>();

    // Skipping here keeps the test body from running at all, since no archive can be built without
    // python3.
    void SetUp() override {
        if (!platform::find_program("python3")) GTEST_SKIP() << "python3 is not installed";
        fs::create_directory(destination);
    }

    // Builds an archive and extracts it into destination. The kind decides how the file is built
    // and archive is what the extractor is told it is, so a test can make them disagree, such as a
    // plain tar passed off as tar.gz. A failed build is recorded as a test failure, but the
    // extractor still runs and the caller still gets a result.
    std::expected<void, InstallError> extract(const std::string& kind, ArchiveKind archive, const std::string& entries,
                                              std::uint64_t strip = 0, bool links = false) {
        const fs::path file = downloads / ("archive." + kind);
        // The file name depends on kind alone, so a second call with the same kind would find the
        // earlier archive here. Removing a file that does not exist is not an error.
        fs::remove(file);
        if (auto e = testing::make_archive(kind, file, entries); !e.empty()) ADD_FAILURE() << e;
        return extract_install_archive({file, archive, strip, destination, links}, cancel, events.first);
    }
    // Every path written under the staging directory, relative to it.
    std::vector<std::string> written() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(staging.path()))
            out.push_back(fs::relative(e.path(), staging.path()).generic_string());
        // Directory iteration has no fixed order, so the list is sorted before tests compare it
        // with a literal one.
        std::sort(out.begin(), out.end());
        return out;
    }
    // An unreadable file gives "?", so the comparison fails with a visible value and nothing is
    // thrown.
    std::string read(std::string_view rel) const { return platform::read_small_file(destination / rel, 1 << 20).value_or("?"); }
};

TEST_F(Extraction, ZipTarGzAndGzipUnpackUnderTheDestination) {
    // JSON has no octal numbers: 493 is 0755, so server must come out executable. README names no
    // mode and must come out without the owner's execute bit.
    auto r = extract("zip", ArchiveZip{},
                     R"([{"name": "ra-1/", "type": "dir"}, {"name": "ra-1/bin/", "type": "dir"},
                         {"name": "ra-1/bin/server", "data": "#!/bin/sh\n", "mode": 493},
                         {"name": "ra-1/README", "data": "read me"}])",
                     1);
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(written(), (std::vector<std::string>{"pending", "pending/README", "pending/bin", "pending/bin/server"}));
    EXPECT_EQ(read("README"), "read me");
    EXPECT_NE(fs::status(destination / "bin/server").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(fs::status(destination / "README").permissions() & fs::perms::owner_exec, fs::perms::none);
    InstallProgress last;
    // Empties the channel and keeps the latest progress event, passing over other kinds of event.
    while (auto e = events.second.try_recv())
        if (auto* p = std::get_if<InstallProgress>(&*e)) last = *p;
    EXPECT_EQ(last.phase, InstallPhase::Extracting);
    // The total covers the four entries of the zip, ra-1/ included. The entries counted as done
    // are bin/, bin/server and README.
    EXPECT_EQ(last.total_entries, 4u);
    EXPECT_EQ(last.entries, 3u);  // the stripped top directory is skipped, not counted

    // Removes the directory along with its contents, so the extractor is now given a destination
    // that does not exist yet, unlike in the first extraction.
    fs::remove_all(destination);
    // The final true makes the extractor pass over the symlink and carry on; with the default
    // false a link fails the extraction, as the next test shows. No entry names bin itself, so it
    // has to be created as the parent of bin/node.
    r = extract("tar.gz", ArchiveTarGz{},
                R"([{"name": "node", "type": "dir"}, {"name": "node/bin/node", "data": "elf", "mode": 493},
                    {"name": "node/bin/npm", "type": "symlink", "target": "../lib/npm-cli.js"}])",
                1, true);
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(written(), (std::vector<std::string>{"pending", "pending/bin", "pending/bin/node"}));  // link skipped

    fs::remove_all(destination);
    // The output takes its name from ArchiveGzip, not from the entry name "x".
    r = extract("gz", ArchiveGzip{"rust-analyzer"}, R"([{"name": "x", "data": "binary"}])");
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(read("rust-analyzer"), "binary");
}

TEST_F(Extraction, UnsafeEntriesAreRefusedAndNothingLandsOutside) {
    struct Case {
        std::string kind;
        ArchiveKind archive;
        std::string entries;
        // Compared as a prefix, so the cases that expect "invalid tar.gz archive " or "filesystem
        // error at " leave the rest of the message open.
        std::string want;
    } cases[] = {
        {"zip", ArchiveZip{}, R"([{"name": "ok"}, {"name": "../x", "data": "escaped"}])",
         "archive entry \"../x\" is unsafe: absolute paths and parent traversal are not allowed"},
        {"zip", ArchiveZip{}, R"([{"name": "/tmp/nembra-abs-x", "data": "escaped"}])",
         "archive entry \"/tmp/nembra-abs-x\" is unsafe: absolute paths and parent traversal are not allowed"},
        {"zip", ArchiveZip{}, R"([{"name": "out", "type": "symlink", "target": "../../.."}, {"name": "out/x"}])",
         "archive entry \"out\" is unsafe: symbolic links are not allowed"},
        {"tar.gz", ArchiveTarGz{}, R"([{"name": "../x", "data": "escaped"}])",
         "archive entry \"../x\" is unsafe: absolute paths and parent traversal are not allowed"},
        {"tar.gz", ArchiveTarGz{}, R"([{"name": "out", "type": "symlink", "target": "/"}])",
         "archive entry \"out\" is unsafe: links are not allowed"},
        {"tar.gz", ArchiveTarGz{}, R"([{"name": "a", "data": "x"}, {"name": "b", "type": "hardlink", "target": "a"}])",
         "archive entry \"b\" is unsafe: links are not allowed"},
        {"tar.gz", ArchiveTarGz{}, R"([{"name": "fifo", "type": "fifo"}])",
         "archive entry \"fifo\" is unsafe: only regular files and directories are allowed"},
        {"tar.gz", ArchiveTarGz{}, R"([{"name": "dev", "type": "chr"}])",
         "archive entry \"dev\" is unsafe: only regular files and directories are allowed"},
        {"tar", ArchiveTarGz{}, R"([{"name": "a", "data": "x"}])", "invalid tar.gz archive "},
        {"zip", ArchiveTarXz{}, R"([{"name": "a"}])", "archive format TarXz is not supported yet"},
        {"zip", ArchiveZip{}, R"([{"name": "a", "data": "1"}, {"name": "a", "data": "2"}])", "filesystem error at "},
    };
    for (const auto& c : cases) {
        // Each case needs an empty destination. Several archives contain an entry "a", and a file
        // left from an earlier case could give the "filesystem error" of the duplicate case in
        // place of the expected text.
        fs::remove_all(destination);
        fs::create_directory(destination);
        auto r = extract(c.kind, c.archive, c.entries);
        ASSERT_FALSE(r) << c.entries;
        EXPECT_TRUE(r.error().text().starts_with(c.want)) << c.entries << ": " << r.error().text();
        // Entries that come before the refused one may stay under pending; what counts is that
        // nothing appears beside it.
        for (const auto& w : written()) EXPECT_TRUE(w.starts_with("pending")) << w;
    }
    // written() sees only the staging directory, so the level above it and the absolute path from
    // the second case are looked up directly.
    EXPECT_FALSE(fs::exists(staging.path().parent_path() / "x"));
    EXPECT_FALSE(fs::exists("/tmp/nembra-abs-x"));
}

TEST_F(Extraction, CancelAndMissingArchive) {
    // The flag is up before the extractor starts, so not even the first entry may be written.
    cancel->store(true);
    auto r = extract("tar.gz", ArchiveTarGz{}, R"([{"name": "a", "data": "x"}])");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text(), "managed install was cancelled");
    EXPECT_FALSE(fs::exists(destination / "a"));

    *cancel = false;
    // Calls the extractor directly, because extract() would first build the archive that has to be
    // absent here.
    auto missing = extract_install_archive({downloads / "none.zip", ArchiveZip{}, 0, destination, false}, cancel,
                                           events.first);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().text().starts_with("filesystem error at " + (downloads / "none.zip").string()));
}

}  // namespace
}  // namespace nembra::app
