#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/src/directory_list.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/file_identity.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/open_nofollow.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;

struct Dir {
    fs::path path;
    Dir() {
        std::string t = (fs::temp_directory_path() / "nembra-platform-XXXXXX").string();
        if (!::mkdtemp(t.data())) std::abort();
        path = fs::canonical(t);
    }
    ~Dir() { fs::remove_all(path); }
    fs::path put(const char* name, const char* bytes) const {
        std::ofstream(path / name) << bytes;
        return path / name;
    }
};

std::string slurp(int fd) {
    auto r = seek_to_start(fd);
    EXPECT_TRUE(r);
    return read_to_end(fd).value_or("<error>");
}

TEST(DirectoryList, NamesAndTypesWithoutFollowingLinks) {
    Dir d;
    d.put("file", "x");
    fs::create_directory(d.path / "sub");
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
    EXPECT_EQ(directory_entry_type(dir.get(), "link", std::nullopt), EntryType::Symlink);
    auto gone = directory_entry_type(dir.get(), "gone", std::nullopt);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().kind, IoErrorKind::NotFound);
    EXPECT_EQ(list_directory(d.path / "missing").error().kind, IoErrorKind::NotFound);
    EXPECT_EQ(list_directory(d.path / "file").error().kind, IoErrorKind::NotADirectory);
}

// A process id that no longer runs: a child that has exited and been reaped.
long dead_process_id() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(TemporarySiblings, AWriterThatDiedLeavesNothingForTheNextSave) {
    Dir d;
    const long dead = dead_process_id();
    auto temp = [&](long pid, const std::string& rest = "0", const std::string& target = "f.txt",
                    const std::string& product = "nembra") {
        return "." + target + "." + product + "-" + std::to_string(pid) + "-" + rest + ".tmp";
    };
    const std::string stale = temp(dead), locked = temp(dead, "1"), link = temp(dead, "2"), linked = temp(dead, "3");
    // Unlocked, so their writers are gone, though the ids in their names answer again.
    const std::vector<std::string> reused = {temp(current_process_id(), "7"), temp(1)};
    const std::vector<std::string> kept = {
        locked,                               // a writer still holds it
        temp(dead, "0", "g.txt"),             // another file's
        temp(dead, "0", "f.txt", "nembra-dump"),  // another product's
        temp(dead, "x"),                      // not a name we make
        link,                                 // a link, not a file
        linked,                               // a file with another name
        "f.txt",
    };
    d.put(stale.c_str(), "old copy");
    for (const std::string& name : reused) d.put(name.c_str(), "old copy");
    for (const std::string& name : kept)
        if (name != link) d.put(name.c_str(), "x");
    fs::remove(d.path / link);
    fs::create_symlink("f.txt", d.path / link);
    fs::create_hard_link(d.path / linked, d.path / "second-name");
    UniqueHandle holder(::open((d.path / locked).c_str(), O_RDONLY));
    ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);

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
    EXPECT_EQ(remove_stale_temporary_siblings(d.path / "f.txt"), std::vector<std::string>{locked});
}

TEST(TemporarySiblings, TheWriterIsReadFromOurNamesOnly) {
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
    const long dead = dead_process_id();
    const auto writer = [](std::string_view name) { return temporary_writer_pid(name, "pending", 2, ""); };
    const std::string stale = ".1.0.pending-" + std::to_string(dead) + "-1";
    fs::create_directories(d.path / stale / "node_modules" / "x");
    d.put("outside", "kept");
    fs::create_symlink(d.path / "outside", d.path / stale / "node_modules" / "link");
    const std::vector<std::string> kept = {
        ".1.0.pending-" + std::to_string(current_process_id()) + "-2",  // our own, live
        ".1.0.pending-1-3",                                            // a live process's
        "1.0",                                                         // an installed version
    };
    for (const std::string& name : kept) fs::create_directory(d.path / name);
    const std::string link = ".1.0.pending-" + std::to_string(dead) + "-4";  // a link, not ours to follow
    fs::create_symlink(d.path / "1.0", d.path / link);
    const std::string file = ".1.0.pending-" + std::to_string(dead) + "-5";  // not a directory
    d.put(file.c_str(), "x");

    EXPECT_EQ(remove_abandoned_directories(d.path, writer), std::vector<std::string>{stale});
    EXPECT_FALSE(fs::exists(d.path / stale));
    EXPECT_TRUE(fs::exists(d.path / "outside"));
    for (const std::string& name : kept) EXPECT_TRUE(fs::is_directory(d.path / name)) << name;
    EXPECT_TRUE(fs::is_symlink(d.path / link));
    EXPECT_TRUE(fs::is_regular_file(d.path / file));
}

TEST(OpenNofollow, LinksRefusedWhereTheRuleSays) {
    Dir d;
    d.put("file", "x");
    fs::create_directory(d.path / "real");
    d.put("real/inner", "y");
    fs::create_symlink(d.path / "file", d.path / "link");
    fs::create_directory_symlink(d.path / "real", d.path / "via");

    struct Case {
        fs::path path;
        int final_rule_errno;  // 0: opens
        int any_rule_errno;
    };
    const Case cases[] = {
        {d.path / "file", 0, 0},
        {d.path / "link", ELOOP, ELOOP},
        {d.path / "via" / "inner", 0, ELOOP},
        {d.path / "missing", ENOENT, ENOENT},
        {d.path / "file" / "below", ENOTDIR, ENOTDIR},
    };
    for (const auto& c : cases) {
        auto final_only = open_existing_nofollow(c.path, OpenAccess::Read, LinkRule::FinalComponent);
        EXPECT_EQ(final_only ? 0 : final_only.error().os_code, c.final_rule_errno) << c.path;
        auto any = open_existing_nofollow(c.path, OpenAccess::ReadWrite, LinkRule::AnyComponent);
        EXPECT_EQ(any ? 0 : any.error().os_code, c.any_rule_errno) << c.path;
        auto walked = open_existing_walking(c.path, OpenAccess::ReadWrite);
        EXPECT_EQ(walked ? 0 : walked.error().os_code, c.any_rule_errno) << c.path;
    }
    auto walked = open_existing_walking(d.path / "real" / ".." / "file", OpenAccess::Read);
    ASSERT_TRUE(walked);
    EXPECT_EQ(slurp(walked->get()), "x");
    EXPECT_TRUE(is_link_refusal(IoError::from_errno(ELOOP)));
}

TEST(OpenNofollow, FifoOpensAtOnceAndIsNotRegular) {
    Dir d;
    ASSERT_EQ(::mkfifo((d.path / "fifo").c_str(), 0600), 0);
    auto fd = open_existing_nofollow(d.path / "fifo", OpenAccess::Read, LinkRule::FinalComponent);
    ASSERT_TRUE(fd);
    auto id = query_file_identity(fd->get());
    ASSERT_TRUE(id);
    EXPECT_FALSE(id->is_regular());
}

TEST(FinalPath, FollowsRenamesAndMarksUnlinkedFiles) {
    Dir d;
    auto file = d.put("a", "x");
    auto fd = open_existing_nofollow(file, OpenAccess::Read, LinkRule::FinalComponent);
    ASSERT_TRUE(fd);
    EXPECT_EQ(final_path_of_fd(fd->get()), file);
    fs::rename(file, d.path / "b");
    EXPECT_EQ(final_path_of_fd(fd->get()), d.path / "b");
    fs::remove(d.path / "b");
    EXPECT_EQ(final_path_of_fd(fd->get()), fs::path((d.path / "b").string() + " (deleted)"));
    // Long paths need more than the first buffer.
    fs::path deep = d.path;
    for (int i = 0; i < 40; ++i) deep /= "directory-name";
    fs::create_directories(deep);
    auto deep_fd = open_existing_nofollow(deep, OpenAccess::Read, LinkRule::FinalComponent);
    ASSERT_TRUE(deep_fd);
    EXPECT_EQ(final_path_of_fd(deep_fd->get()), deep);
}

TEST(FileIdentity, WriteMovesSizeAndTimesButNotTheObject) {
    Dir d;
    auto file = d.put("a", "abc");
    UniqueHandle fd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
    auto before = query_file_identity(fd.get());
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->is_regular());
    EXPECT_EQ(before->size, 3u);
    ASSERT_TRUE(seek_to_start(fd.get()));
    ASSERT_TRUE(write_all(fd.get(), "abcdef"));
    ASSERT_TRUE(set_length(fd.get(), 5));
    ASSERT_TRUE(sync_fd(fd.get()));
    auto after = query_file_identity(fd.get());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size, 5u);
    EXPECT_EQ(after->inode, before->inode);
    EXPECT_EQ(after->generation, before->generation);
    EXPECT_EQ(slurp(fd.get()), "abcde");
}

TEST(Moves, NoReplaceExchangeAndLock) {
    Dir d;
    auto a = d.put("a", "A");
    auto b = d.put("b", "B");
    auto refused = move_no_replace(a, b);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, IoErrorKind::AlreadyExists);
    ASSERT_TRUE(exchange_paths(a, b));
    std::ifstream ina(a), inb(b);
    std::string sa, sb;
    ina >> sa;
    inb >> sb;
    EXPECT_EQ(sa + sb, "BA");
    ASSERT_TRUE(move_no_replace(a, d.path / "c"));
    ASSERT_TRUE(move_replace_durable(d.path / "c", b));
    EXPECT_FALSE(fs::exists(a));

    UniqueHandle one(::open(b.c_str(), O_RDONLY | O_CLOEXEC)), two(::open(b.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(try_lock_exclusive(one.get()));
    auto busy = try_lock_exclusive(two.get());
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.error().kind, IoErrorKind::WouldBlock);
}

}  // namespace
}  // namespace nembra::platform
