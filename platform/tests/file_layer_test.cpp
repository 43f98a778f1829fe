/*
 * Exercises the file layer on real files: listing directories, clearing leftovers of writers that
 * died, opening without following links, reading a handle's path and identity, and moving and
 * locking files. Each test builds its entries in a fresh Dir, acts through the layer, and then
 * checks the result by another route, often std::filesystem or a second handle. The distinction
 * between a name and the open file behind it runs through the tests, since handles opened before a
 * rename, exchange or removal are used again after it. Where the system makes no links or Wine
 * behaves differently, a test skips the cases concerned.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include "platform/src/directory_list.hpp"
#endif
#include "platform/src/file_create.hpp"
#include "platform/src/file_identity.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/tests/file_fixture.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;
using test::Dir;
using test::open_path;

// Reads the whole file through the handle, whatever name it has now. It rewinds first, because an
// earlier write or read leaves the position further on, and so it moves the position of the handle
// it is given. A failed read gives "<error>", which matches none of the contents expected here.
std::string slurp(NativeHandle fd) {
    auto r = seek_to_start(fd);
    EXPECT_TRUE(r);
    return read_to_end(fd).value_or("<error>");
}

#ifndef _WIN32
// FIFOs and the listing's DT_ types are POSIX systems' own.
TEST(DirectoryList, NamesAndTypesWithoutFollowingLinks) {
    Dir d;
    d.put("file", "x");
    fs::create_directory(d.path / "sub");
    // The link leads to a directory, so a listing that followed it would report Directory in place
    // of Symlink.
    fs::create_symlink("sub", d.path / "link");
    ::mkfifo((d.path / "fifo").c_str(), 0600);
    auto listing = list_directory(d.path);
    ASSERT_TRUE(listing);
    EXPECT_FALSE(listing->error);
    std::map<std::string, EntryType> types;
    for (const auto& e : listing->entries) {
        ASSERT_TRUE(e.type) << e.name;
        types[e.name] = *e.type;
    }
    EXPECT_EQ(types, (std::map<std::string, EntryType>{{"fifo", EntryType::Other}, {"file", EntryType::Regular},
                                                       {"link", EntryType::Symlink}, {"sub", EntryType::Directory}}));
    // A type the listing left open is looked up; an entry gone meanwhile is that entry's error.
    UniqueHandle dir(::open(d.path.c_str(), O_RDONLY | O_DIRECTORY));
    // With no type given the entry has to be looked up, and the lookup too must stop at the link
    // itself.
    EXPECT_EQ(directory_entry_type(dir.get(), "link", std::nullopt), EntryType::Symlink);
    auto gone = directory_entry_type(dir.get(), "gone", std::nullopt);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().kind, IoErrorKind::NotFound);
    EXPECT_EQ(list_directory(d.path / "missing").error().kind, IoErrorKind::NotFound);
    EXPECT_EQ(list_directory(d.path / "file").error().kind, IoErrorKind::NotADirectory);
}
#endif

TEST(TemporarySiblings, AWriterThatDiedLeavesNothingForTheNextSave) {
    Dir d;
    const long dead = test::dead_process_id();
    test::LiveProcess live;
    // Builds a temporary file's name with one part varied at a time: temp(42, "1") gives
    // ".f.txt.nembra-42-1.tmp". The defaults make a name that belongs to f.txt.
    auto temp = [&](long pid, const std::string& rest = "0", const std::string& target = "f.txt",
                    const std::string& product = "nembra") {
        return "." + target + "." + product + "-" + std::to_string(pid) + "-" + rest + ".tmp";
    };
    // All four carry the dead writer's id, so the id alone cannot explain why some of them stay: a
    // lock, a link or a second name must do that.
    const std::string stale = temp(dead), locked = temp(dead, "1"), link = temp(dead, "2"), linked = temp(dead, "3");
    // Unlocked, so their writers are gone, though the ids in their names answer again.
    const std::vector<std::string> reused = {temp(current_process_id(), "7"), temp(live.id())};
    std::vector<std::string> kept = {
        locked,                                   // a writer still holds it
        temp(dead, "0", "g.txt"),                 // another file's
        temp(dead, "0", "f.txt", "nembra-dump"),  // another product's
        temp(dead, "x"),                          // not a name we make
        linked,                                   // a file with another name
        "f.txt",
    };
    d.put(stale, "old copy");
    for (const std::string& name : reused) d.put(name, "old copy");
    for (const std::string& name : kept) d.put(name, "x");
    // Added after the loop that writes the files, which would otherwise try to write through this
    // name. Where no link can be made, nothing is expected of it.
    if (test::make_link(d.path / "f.txt", d.path / link, false)) kept.push_back(link);  // a link, not a file
    // The second name raises the link count of `linked` to 2; apart from that it looks just like
    // the stale file.
    fs::create_hard_link(d.path / linked, d.path / "second-name");
    // The lock lives as long as this handle, so `holder` must stay open across the creation below.
    UniqueHandle holder = open_path(d.path / locked);
    ASSERT_TRUE(try_lock_exclusive(holder.get()));

    // Creating a new sibling also sweeps out the old ones; no separate cleanup call is made before
    // the names are checked.
    auto made = create_temporary_sibling(d.path / "f.txt");
    ASSERT_TRUE(made);
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(d.path)) names.insert(e.path().filename().string());
    EXPECT_FALSE(names.contains(stale));
    for (const std::string& name : reused) EXPECT_FALSE(names.contains(name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_TRUE(names.contains(made->path.filename().string()));
    // Once the lock is gone that one is stale too.
    holder.reset();
    // The result names what was removed. It holds just the file whose lock was released: the
    // reused ones went in the first sweep, and the new sibling, still held by `made`, is not
    // listed.
    EXPECT_EQ(remove_stale_temporary_siblings(d.path / "f.txt"), std::vector<std::string>{locked});
}

TEST(TemporarySiblings, TheWriterIsReadFromOurNamesOnly) {
    // A name is a dot, a target, a dot, the infix, then exactly `numbers` numbers each after a
    // dash, then the suffix. ".a.b.nembra-workspaces-42-7-0.tmp" has target "a.b" and numbers 42,
    // 7 and 0, and the first number is the writer. One number too few or too many, a stray letter,
    // an empty target or an absent leading dot or suffix gives nullopt.
    const struct {
        const char* name;
        std::string_view infix;
        int numbers;
        std::string_view suffix;
        std::optional<long> writer;
    } cases[] = {
        {".ui_state.toml.nembra-workspaces-42-7-0.tmp", "nembra-workspaces", 3, ".tmp", 42},
        {".a.b.nembra-workspaces-42-7-0.tmp", "nembra-workspaces", 3, ".tmp", 42},
        {".ui_state.toml.nembra-workspaces-42-7.tmp", "nembra-workspaces", 3, ".tmp", std::nullopt},
        {".ui_state.toml.nembra-workspaces-42-7-0-1.tmp", "nembra-workspaces", 3, ".tmp", std::nullopt},
        {".ui_state.toml.nembra-workspaces-4x-7-0.tmp", "nembra-workspaces", 3, ".tmp", std::nullopt},
        {"ui_state.toml.nembra-workspaces-42-7-0.tmp", "nembra-workspaces", 3, ".tmp", std::nullopt},
        {".nembra-workspaces-42-7-0.tmp", "nembra-workspaces", 3, ".tmp", std::nullopt},
        {".ui_state.toml.nembra-workspaces-42-7-0", "nembra-workspaces", 3, ".tmp", std::nullopt},
        {".1.2.pending-42-3", "pending", 2, "", 42},
        {".1.2.pending-42-3x", "pending", 2, "", std::nullopt},
        {"1.2", "pending", 2, "", std::nullopt},
        {".1.2.pending-", "pending", 2, "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(temporary_writer_pid(c.name, c.infix, c.numbers, c.suffix), c.writer) << c.name;
}


TEST(TemporarySiblings, AbandonedTreesOfADeadWriterGoAndNothingElse) {
    Dir d;
    const long dead = test::dead_process_id();
    test::LiveProcess live;
    // Tells the sweep which process made a name. ".1.0.pending-42-1" gives 42, while "1.0" gives
    // nullopt and so is not a candidate at all.
    const auto writer = [](std::string_view name) { return temporary_writer_pid(name, "pending", 2, ""); };
    const std::string stale = ".1.0.pending-" + std::to_string(dead) + "-1";
    fs::create_directories(d.path / stale / "node_modules" / "x");
    d.put("outside", "kept");
    // Sits inside the tree about to be removed and leads out of it. Removal must take the link and
    // leave "outside", which is checked below.
    const bool links = test::make_link(d.path / "outside", d.path / stale / "node_modules" / "link", false);
    // Here a running process is enough to keep a directory. The temporary files above are judged
    // by their lock instead, and go even when the id in their name is in use.
    const std::vector<std::string> kept = {
        ".1.0.pending-" + std::to_string(current_process_id()) + "-2",  // our own, live
        ".1.0.pending-" + std::to_string(live.id()) + "-3",            // a live process's
        "1.0",                                                         // an installed version
    };
    for (const std::string& name : kept) fs::create_directory(d.path / name);
    const std::string link = ".1.0.pending-" + std::to_string(dead) + "-4";  // a link, not ours to follow
    // The id is a dead writer's and the target is a directory, so being a link is the one thing
    // that keeps this entry.
    const bool dir_link = test::make_link(d.path / "1.0", d.path / link, true);
    const std::string file = ".1.0.pending-" + std::to_string(dead) + "-5";  // not a directory
    d.put(file, "x");

    // One name is expected back, although the link and the plain file below carry the same dead
    // id.
    EXPECT_EQ(remove_abandoned_directories(d.path, writer), std::vector<std::string>{stale});
    EXPECT_FALSE(fs::exists(d.path / stale));
    EXPECT_TRUE(fs::exists(d.path / "outside"));
    for (const std::string& name : kept) EXPECT_TRUE(fs::is_directory(d.path / name)) << name;
    if (dir_link) {
        EXPECT_EQ(inspect_path_entry(d.path / link), PathEntry::Link);
    }
    EXPECT_TRUE(fs::is_regular_file(d.path / file));
    // The skip stands last so that the checks above run on every system; it merely records that
    // the link cases were left out.
    if (!links || !dir_link) GTEST_SKIP() << "links inside and in place of a tree: " << test::no_links;
}

// Reduces the result of an open to what the table below compares. Other catches the remaining
// errors, and no row expects it.
enum class Outcome { Opens, LinkRefused, NotFound, NotADirectory, Other };

// The success test must come first, since error() may not be read from a std::expected that holds
// a value. A link refusal is asked for before the kinds, so it is reported as such whatever kind
// its error has.
Outcome outcome_of(const std::expected<UniqueHandle, IoError>& opened) {
    if (opened) return Outcome::Opens;
    if (is_link_refusal(opened.error())) return Outcome::LinkRefused;
    if (opened.error().kind == IoErrorKind::NotFound) return Outcome::NotFound;
    if (opened.error().kind == IoErrorKind::NotADirectory) return Outcome::NotADirectory;
    return Outcome::Other;
}

TEST(OpenNofollow, LinksRefusedWhereTheRuleSays) {
    Dir d;
    d.put("file", "x");
    fs::create_directory(d.path / "real");
    d.put("real/inner", "y");
    // True only when both links were made; the rows that need either one are skipped together.
    const bool links =
        test::make_link(d.path / "file", d.path / "link", false) && test::make_link(d.path / "real", d.path / "via", true);

    struct Case {
        fs::path path;
        Outcome final_rule;
        Outcome any_rule;
        bool needs_links;
    };
    // The rows differ in where the link stands. In "via/inner" it is a middle component, so the
    // final-component rule lets it pass and the stricter rule refuses it. "via/../file" must be
    // refused as well: shortening it to "file" as text would hide the link.
    const Case cases[] = {
        {d.path / "file", Outcome::Opens, Outcome::Opens, false},
        {d.path / "link", Outcome::LinkRefused, Outcome::LinkRefused, true},
        {d.path / "via" / "inner", Outcome::Opens, Outcome::LinkRefused, true},
        {d.path / "via" / ".." / "file", Outcome::Opens, Outcome::LinkRefused, true},
        {d.path / "missing", Outcome::NotFound, Outcome::NotFound, false},
        {d.path / "file" / "below", Outcome::NotADirectory, Outcome::NotADirectory, false},
    };
    for (const auto& c : cases) {
        if (c.needs_links && !links) continue;
        auto final_only = open_existing_nofollow(c.path, OpenAccess::Read, LinkRule::FinalComponent);
        // The check can fail on an open that succeeded where a refusal was expected, so the
        // message reads error() only when there is one.
        EXPECT_EQ(outcome_of(final_only), c.final_rule) << c.path << (final_only ? "" : final_only.error().text());
        auto any = open_existing_nofollow(c.path, OpenAccess::ReadWrite, LinkRule::AnyComponent);
        EXPECT_EQ(outcome_of(any), c.any_rule) << c.path << (any ? "" : any.error().text());
        // Walking the path must agree with the any-component rule in each row, hence the shared
        // expectation.
        auto walked = open_existing_walking(c.path, OpenAccess::ReadWrite);
        EXPECT_EQ(outcome_of(walked), c.any_rule) << c.path << (walked ? "" : walked.error().text());
    }
    // A ".." is not refused for itself: with a real directory before it, the walk goes back up and
    // reaches the file.
    auto walked = open_existing_walking(d.path / "real" / ".." / "file", OpenAccess::Read);
    ASSERT_TRUE(walked);
    EXPECT_EQ(slurp(walked->get()), "x");
    if (!links) GTEST_SKIP() << "the cases with links: " << test::no_links;
}

#ifndef _WIN32
TEST(OpenNofollow, FifoOpensAtOnceAndIsNotRegular) {
    Dir d;
    ASSERT_EQ(::mkfifo((d.path / "fifo").c_str(), 0600), 0);
    // An ordinary blocking open of a FIFO for reading waits for a writer, and none comes here, so
    // a regression would show as a hang. The open succeeds, and the caller learns from the
    // identity that this is no regular file.
    auto fd = open_existing_nofollow(d.path / "fifo", OpenAccess::Read, LinkRule::FinalComponent);
    ASSERT_TRUE(fd);
    auto id = query_file_identity(fd->get());
    ASSERT_TRUE(id);
    EXPECT_FALSE(id->is_regular());
}
#endif

TEST(FinalPath, LongPathsReadBackWhole) {
    Dir d;
    // More than the first buffer, and more than MAX_PATH.
    fs::path deep = d.path;
    // Each step adds 14 characters and a separator, so 40 of them add 600 to the length of the
    // base path; MAX_PATH is 260.
    for (int i = 0; i < 40; ++i) deep /= "directory-name";
    fs::create_directories(deep);
    auto deep_fd = open_existing_nofollow(deep, OpenAccess::Read, LinkRule::FinalComponent);
    ASSERT_TRUE(deep_fd);
    auto deep_path = final_path_of_fd(deep_fd->get());
    if (test::under_wine() && !deep_path)
        GTEST_SKIP() << "Wine's GetFinalPathNameByHandleW answers no path longer than MAX_PATH";
    ASSERT_TRUE(deep_path) << deep_path.error().text();
    EXPECT_EQ(*deep_path, deep);
}

TEST(FinalPath, FollowsRenamesAndMarksUnlinkedFiles) {
    Dir d;
    auto file = d.put("a", "x");
    UniqueHandle fd = open_path(file);
    EXPECT_EQ(final_path_of_fd(fd.get()), file);
    // The rename goes by path while `fd` stays open, so the new name below can come only from
    // asking the system again.
    fs::rename(file, d.path / "b");
    if (test::under_wine() && final_path_of_fd(fd.get()) == file)
        GTEST_SKIP() << "Wine keeps the name a handle was opened with when another handle renames the file";
    EXPECT_EQ(final_path_of_fd(fd.get()), d.path / "b");
    // The open handle keeps the file alive after its last name is gone, which leaves a path that
    // no longer leads to it.
    fs::remove(d.path / "b");
    auto gone = final_path_of_fd(fd.get());
#ifdef _WIN32
    // Windows either marks the lingering name or moves the file out of sight.
    if (test::under_wine() && gone == d.path / "b")
        GTEST_SKIP() << "Wine keeps a removed file's name, unmarked, while a handle is open";
    EXPECT_NE(gone, d.path / "b");
#else
    // The suffix is the one Linux adds when /proc shows the path of an unlinked open file. It is
    // part of the returned path, so callers must not take the result for an existing name.
    EXPECT_EQ(gone, fs::path((d.path / "b").string() + " (deleted)"));
#endif
}

TEST(FileIdentity, WriteMovesSizeAndTimesButNotTheObject) {
    Dir d;
    auto file = d.put("a", "abc");
    UniqueHandle fd = open_path(file, OpenAccess::ReadWrite);
    auto before = query_file_identity(fd.get());
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->is_regular());
    EXPECT_EQ(before->size, 3u);
    EXPECT_EQ(before->link_count, 1u);
    ASSERT_TRUE(seek_to_start(fd.get()));
    // Six bytes replace the three from the start, then the cut to 5 drops the "f", which leaves
    // "abcde".
    ASSERT_TRUE(write_all(fd.get(), "abcdef"));
    ASSERT_TRUE(set_length(fd.get(), 5));
    ASSERT_TRUE(sync_fd(fd.get()));
    auto after = query_file_identity(fd.get());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size, 5u);
    EXPECT_EQ(after->device, before->device);
    EXPECT_EQ(after->inode, before->inode);
    EXPECT_EQ(after->generation, before->generation);
    EXPECT_EQ(slurp(fd.get()), "abcde");
    // Another name is another link of the same object; another file is another object.
    fs::create_hard_link(file, d.path / "second");
    // The new name was made by path, yet the count seen through the old handle rises from 1 to 2,
    // since the count belongs to the file and not to a name.
    auto linked = query_file_identity(fd.get());
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->link_count, 2u);
    // Given the same five bytes as the first file, so that only identity can tell them apart.
    UniqueHandle other = open_path(d.put("other", "abcde"));
    auto different = query_file_identity(other.get());
    ASSERT_TRUE(different);
    EXPECT_NE(different->inode, before->inode);
}

// Reads whichever file has the name now, while slurp reads the file a handle holds; the last test
// depends on that difference. A file that cannot be opened gives an empty string.
std::string content_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Moves, NoReplaceExchangeAndLock) {
    Dir d;
    auto a = d.put("a", "A");
    auto b = d.put("b", "B");
    auto refused = move_no_replace(a, b);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, IoErrorKind::AlreadyExists);
    // Noted before the exchange, so that swapped files can be told from swapped contents.
    auto object_a = file_object_at(a), object_b = file_object_at(b);
    ASSERT_TRUE(exchange_paths(a, b));
    EXPECT_EQ(content_of(a) + content_of(b), "BA");
    // The files themselves changed places, and nothing else is left in the directory.
    EXPECT_EQ(file_object_at(a), object_b);
    EXPECT_EQ(file_object_at(b), object_a);
    // Two entries means that no helper file from the exchange stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path), fs::directory_iterator()), 2);
    // After the exchange "a" holds "B". It moves to the free name "c" and from there over "b",
    // which held "A" until then, so "B" is what must be left.
    ASSERT_TRUE(move_no_replace(a, d.path / "c"));
    ASSERT_TRUE(move_replace_durable(d.path / "c", b));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(content_of(b), "B");

    // Two separate opens of one file. The lock belongs to the handle and not to the process, so
    // the second is refused even within this test, while the first may ask again.
    UniqueHandle one = open_path(b), two = open_path(b);
    ASSERT_TRUE(try_lock_exclusive(one.get()));
    EXPECT_TRUE(try_lock_exclusive(one.get())) << "the holder locks again";
    auto busy = try_lock_exclusive(two.get());
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.error().kind, IoErrorKind::WouldBlock);
    // The lock keeps out other lockers alone: the locked file still reads.
    EXPECT_EQ(slurp(two.get()), "B");
    // Closing the handle releases the lock, with no separate unlock call.
    one.reset();
    EXPECT_TRUE(try_lock_exclusive(two.get()));

    // Held open, a file is still replaced, as on POSIX systems.
    d.put("new", "N");
    // `two` still holds the old file open and locked while its name is given to another file.
    auto replaced = move_replace_durable(d.path / "new", b);
    if (test::under_wine() && !replaced)
        GTEST_SKIP() << "Wine 8 has no rename by handle with POSIX semantics, and so replaces no open file";
    ASSERT_TRUE(replaced) << replaced.error().text();
    EXPECT_EQ(content_of(b), "N");
    // The name now leads to "N", but the handle still reads "B": replacing a file changes the name
    // and leaves the open file as it was.
    EXPECT_EQ(slurp(two.get()), "B");
}

}  // namespace
}  // namespace nembra::platform
