/*
 * Checks the reading and writing of Git's index file and the lock under which it is replaced. The
 * scan runs mostly on hand-built bytes, where lengths can be made wrong on purpose; the exact
 * round trip runs on indexes written by Git. To change an index, a test decodes it, edits a copy,
 * takes the lock, writes the new bytes to it and commits; until the commit the index itself keeps
 * its old content.
 */
#include "core/src/git/index_file.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "core/src/git/lock_file.hpp"
#include "core/src/save_backup.hpp"
#include "core/tests/git_command.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

using testing::GitRepo;

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string be32(std::uint32_t v) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
    return out;
}

// A header, the given entry and extension bytes, and a zero trailer.
std::string index_bytes(std::uint32_t version, std::uint32_t count, const std::string& body) {
    // 12 bytes of header and 20 of trailer make 32, the least a valid index can have.
    return "DIRC" + be32(version) + be32(count) + body + std::string(20, '\0');
}

// One v2 entry: 62 fixed bytes with these flags (+ extended flags), the path, NUL padding.
std::string v2_entry(const std::string& path, std::uint16_t flags, bool extended = false) {
    std::string e(40, '\0');
    e += std::string(20, '\x11');
    e.push_back(static_cast<char>(flags >> 8));
    e.push_back(static_cast<char>(flags & 0xFF));
    if (extended) e += std::string(2, '\0');
    e += path;
    // Rounds up to a multiple of 8 with at least one NUL. "abc" gives 62 + 3 = 65 bytes, padded
    // with 7 to 72; a 2-byte name gives 64, padded with 8 to 72 as well.
    const std::size_t size = (e.size() + 8) & ~std::size_t{7};
    e.append(size - e.size(), '\0');
    return e;
}

std::string extension(const std::string& sig, const std::string& data) { return sig + be32(data.size()) + data; }

// Puts each outcome into one string: a layout error, a list of extensions that block a rewrite, or
// "sound".
std::string scan_text(std::string_view bytes) {
    auto scan = scan_git_index_extensions(bytes);
    if (!scan) return "error: " + scan.error();
    if (std::holds_alternative<IndexExtensionsSupported>(*scan)) return "sound";
    std::string joined;
    for (const auto& s : std::get<std::vector<std::string>>(*scan)) joined += (joined.empty() ? "" : ", ") + s;
    return "unsupported: " + joined;
}

TEST(GitIndexScan, ChecksTheLayoutAndListsExtensionsItCannotRewrite) {
    const std::string tree = extension("TREE", "x");
    // The low 12 bits of the flags give the name's length, and 0x0FFF means 4095 or more, so a
    // name of 4100 bytes is measured by its NUL. Without that NUL, the zero trailer right behind
    // must not be taken for it. 0x4000 announces extended flags. The cut lengths count from the 62
    // fixed bytes: 62 + 8 leaves "abcdefg" and one NUL of the three it needs.
    struct Case {
        std::string name, bytes, expected;
    } cases[] = {
        {"31 bytes", std::string("DIRC") + std::string(27, '\0'), "error: Git index has an invalid header or trailer"},
        {"bad signature", index_bytes(2, 0, "").replace(0, 4, "DIRX"), "error: Git index has an invalid header or trailer"},
        {"version 5", index_bytes(5, 0, ""), "error: Git index version 5 is unsupported"},
        {"empty", index_bytes(2, 0, ""), "sound"},
        {"entry truncated", index_bytes(2, 1, std::string(30, '\0')), "error: Git index entry is truncated"},
        {"extended flags truncated", index_bytes(2, 1, v2_entry("", 0x4000).substr(0, 62)),
         "error: Git index extended flags are truncated"},
        {"path truncated", index_bytes(2, 1, v2_entry("abc", 0x0003).substr(0, 63)), "error: Git index path is truncated"},
        {"long name with NUL before trailer", index_bytes(2, 1, v2_entry(std::string(4100, 'a'), 0x0FFF)), "sound"},
        {"long name without NUL", index_bytes(2, 1, v2_entry(std::string(4100, 'a'), 0x0FFF).substr(0, 62 + 4100)),
         "error: Git index path is unterminated"},
        {"padding truncated", index_bytes(2, 1, v2_entry("abcdefg", 0x0007).substr(0, 62 + 8)),
         "error: Git index entry padding is truncated"},
        {"v2 entry with extended flags", index_bytes(2, 1, v2_entry("a", 0x4001, true)), "sound"},
        {"v4 delta truncated", index_bytes(4, 1, std::string(62, '\0') + "\x80"), "error: Git index v4 path delta is truncated"},
        {"v4 path unterminated", index_bytes(4, 1, std::string(62, '\0') + "\x00" + "ab"),
         "error: Git index v4 path is unterminated"},
        {"rewritable extensions",
         index_bytes(2, 0, tree + extension("EOIE", std::string(24, '\0')) + extension("IEOT", "") + extension("sdir", "")),
         "sound"},
        {"untracked cache and split index", index_bytes(2, 0, extension("UNTR", "u") + tree + extension("link", "l")),
         "unsupported: UNTR, link"},
        {"extension header truncated", index_bytes(2, 0, "TRE"), "error: Git index extension header is truncated"},
        {"extension truncated", index_bytes(2, 0, "TREE" + be32(9) + "abc"), "error: Git index extension TREE is truncated"},
    };
    for (const auto& c : cases) EXPECT_EQ(scan_text(c.bytes), c.expected) << c.name;
}

// Git's own index, decoded and encoded again, is byte for byte what Git wrote; written into
// place, Git reads it as before.
TEST(GitIndexFile, RewritesIndexesThatGitMadeExactly) {
    NEMBRA_REQUIRE_GIT();
    GitRepo repo;
    for (int i = 0; i < 4; ++i) std::filesystem::create_directories(repo / fmt::format("dir{}/sub", i));
    // The names share long prefixes, which version 4 stores shortened. File i goes to dir i % 4,
    // so file-01 is in dir1.
    for (int i = 0; i < 40; ++i) repo.write(fmt::format("dir{}/sub/file-{:02}.txt", i % 4, i), fmt::format("{}\n", i));
    // The path after this 304-byte one, run.sh, shares nothing with it, so version 4 has to drop
    // 304 bytes, a count that takes more than one byte.
    repo.write(std::string(300, 'n') + ".txt", "long\n");
    repo.write("run.sh", "#!/bin/sh\n");
    std::filesystem::permissions(repo / "run.sh", std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    repo.commit_all();
    repo.write("new.txt", "n\n");
    repo.git({"add", "-N", "new.txt"});  // intent-to-add: an extended entry, so Git writes v3
    repo.git({"update-index", "--skip-worktree", "dir1/sub/file-01.txt"});

    struct Case {
        std::string name;
        std::vector<std::string> args;
    } cases[] = {
        {"v3 as git wrote it", {"update-index", "--index-version", "3"}},
        {"v4", {"update-index", "--index-version", "4"}},
        {"v4 with offset table and end marker",
         {"-c", "index.threads=2", "-c", "index.recordEndOfIndexEntries=true", "-c", "index.recordOffsetTable=true",
          "update-index", "--index-version", "4"}},
        {"v2 after removing the extended entries",
         {"update-index", "--index-version", "2"}},
    };
    for (const auto& c : cases) {
        if (c.name.starts_with("v2")) {
            // Version 2 has no room for extended flags. Taking new.txt out and clearing
            // skip-worktree leaves no extended entry; otherwise Git would write version 3. The
            // cases before this one need both entries, so it comes last.
            repo.git({"rm", "-q", "--cached", "new.txt"});
            repo.git({"update-index", "--no-skip-worktree", "dir1/sub/file-01.txt"});
        }
        repo.git(c.args);
        const auto index_path = repo / ".git" / "index";
        const std::string original = slurp(index_path);
        const std::string listed = repo.git({"ls-files", "--stage", "-t"});
        auto decoded = decode_git_index(original);
        ASSERT_TRUE(decoded) << c.name << ": " << decoded.error();
        // The flag follows the file, since Git can be set up to write zeros in place of the
        // checksum.
        EXPECT_EQ(encode_git_index(*decoded, decoded->checksum.has_value()), original) << c.name;

        // Rewritten without the cached tree and with one entry's stat values zeroed, Git still
        // reads the same entries and keeps the file clean.
        auto changed = *decoded;
        std::erase_if(changed.extensions, [](const GitIndexExtension& e) { return e.signature == "TREE"; });
        // With zeroed stat values Git has to look at the content to see that the file is
        // unchanged.
        clear_git_index_entry_stat(changed.entries.front());
        {
            // Nothing reaches the index before the commit; a failed assertion here drops the lock
            // on leaving the block.
            auto lock = GitLockFile::take(index_path);
            ASSERT_TRUE(lock) << lock.error().text;
            ASSERT_TRUE(lock->write_all_and_sync(encode_git_index(changed, decoded->checksum.has_value())));
            ASSERT_TRUE(lock->commit());
        }
        EXPECT_EQ(repo.git({"ls-files", "--stage", "-t"}), listed) << c.name;
        EXPECT_EQ(testing::run_git(repo.path(), {"fsck", "--no-progress"}).exit_code, 0) << c.name;
        auto reread = decode_git_index(slurp(index_path));
        ASSERT_TRUE(reread) << reread.error();
        EXPECT_EQ(reread->version, decoded->version) << c.name;
        EXPECT_EQ(reread->entries, changed.entries) << c.name;
        EXPECT_EQ(reread->checksum.has_value(), decoded->checksum.has_value()) << c.name;
    }
}

TEST(GitIndexFile, SplitIndexAndUntrackedCacheAreListedForRefusal) {
    NEMBRA_REQUIRE_GIT();
    GitRepo repo;
    repo.write("a.txt", "a\n");
    repo.commit_all();
    repo.git({"update-index", "--untracked-cache"});
    // `status` stores the untracked cache, then --split-index moves entries to a shared file, to
    // which the "link" extension points.
    repo.git({"status", "--porcelain"});
    repo.git({"update-index", "--split-index"});
    const std::string bytes = slurp(repo / ".git" / "index");
    auto decoded = decode_git_index(bytes);
    ASSERT_TRUE(decoded) << decoded.error();
    // The names come in file order. Decoding works all the same; the refusal rests on this list.
    EXPECT_EQ(scan_text(bytes), "unsupported: link, UNTR");
}

TEST(GitIndexFile, DecodingRefusesWhatGitWouldNotRead) {
    std::string hashed;
    {
        // The zero trailer passes decoding, so this hand-made index can be read and then given its
        // real hash by the encoder.
        auto decoded = decode_git_index(index_bytes(2, 1, v2_entry("a", 0x0001)));
        ASSERT_TRUE(decoded) << decoded.error();
        hashed = encode_git_index(*decoded, true);
    }
    ASSERT_TRUE(decode_git_index(hashed));
    std::string corrupt = hashed;
    // Flips one bit of the trailer and leaves the entry intact. The unchanged bytes decode just
    // above, so this bit alone causes the error.
    corrupt[hashed.size() - 1] ^= 1;
    EXPECT_EQ(decode_git_index(corrupt).error(), "Git index checksum does not match");
    EXPECT_EQ(decode_git_index(index_bytes(2, 2, v2_entry("b", 1) + v2_entry("a", 1))).error(),
              "Git index entries are out of order at 'a'");
    // The delta asks to drop 2 bytes, but the first entry has an empty path before it. "\x02" and
    // "ab" are separate literals, as the escape would otherwise take in the letters.
    EXPECT_EQ(decode_git_index(index_bytes(4, 1, std::string(62, '\0') + "\x02" + "ab" + std::string(1, '\0'))).error(),
              "Git index v4 path delta is larger than the previous path");
}

TEST(GitLockFile, TakenExclusivelyOnceAndRemovedUnlessCommitted) {
    testing::TempDir dir;
    auto target = dir.write("index", "old");
    {
        auto lock = GitLockFile::take(target);
        ASSERT_TRUE(lock) << lock.error().text;
        // A second take fails at once, even in the same process, and names the lock file in its
        // way.
        auto second = GitLockFile::take(target);
        ASSERT_FALSE(second);
        EXPECT_EQ(second.error().held, dir / "index.lock");
        EXPECT_EQ(second.error().text, fmt::format("The lock for resource '{}' could not be obtained immediately after 1 "
                                              "attempt(s). The lockfile at '{}.lock' might need manual deletion.",
                                              target.string(), target.string()));
        ASSERT_TRUE(lock->write_all_and_sync(std::string(200000, 'n')));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "index.lock"));
    EXPECT_EQ(slurp(target), "old");
    auto lock = GitLockFile::take(target);
    ASSERT_TRUE(lock);
    ASSERT_TRUE(lock->write_all_and_sync("new"));
    ASSERT_TRUE(lock->commit());
    EXPECT_EQ(slurp(target), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "index.lock"));
}

// A holder killed while it holds the lock: the lock is cleared by the next start (its journal
// record) or by the next take, and nothing of it is left; a lock of another program stays.
TEST(GitLockFile, ALockLeftByAKilledHolderIsClearedAndAnotherProgramsStays) {
    testing::TempDir journal;
    set_save_backup_journal(journal.path());
    for (bool at_start : {true, false}) {
        testing::TempDir dir;
        auto target = dir.write("index", "old");
        // The child dies without running destructors, so the lock stays. It returns 1 only if it
        // could not take the lock, which the check for a signal then catches.
        auto end = platform::test_support::run_child([&] {
            auto lock = GitLockFile::take(target);
            if (lock) platform::test_support::kill_this_process();
            return 1;
        });
        NEMBRA_ASSERT_OR_SKIP(end);
        ASSERT_TRUE(end->signalled());

        ASSERT_TRUE(std::filesystem::exists(dir / "index.lock"));
        if (at_start) {
            EXPECT_EQ(recover_interrupted_saves(journal.path()), std::vector<std::string>{});
        } else {
            // This take clears the dead holder's lock and gets its own, which is gone again at the
            // end of the block.
            auto lock = GitLockFile::take(target);
            ASSERT_TRUE(lock) << lock.error().text;
        }
        std::vector<std::string> names;
        // Only "index" may remain, so leftover helper files are caught as well as the lock.
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(platform::path_text(e.path().filename()));
        EXPECT_EQ(names, std::vector<std::string>{"index"}) << at_start;
        (void)recover_interrupted_saves(journal.path());
        EXPECT_TRUE(std::filesystem::is_empty(journal.path())) << at_start;

        // A lock with no journal record: neither a take nor recovery may remove it, as its owner
        // may still be running.
        dir.write("index.lock", "");
        EXPECT_FALSE(GitLockFile::take(target));
        EXPECT_EQ(recover_interrupted_saves(journal.path()), std::vector<std::string>{});
        EXPECT_TRUE(std::filesystem::exists(dir / "index.lock"));
    }
    // The setting outlives this test, so it is cleared for those that follow.
    set_save_backup_journal(std::nullopt);
}

}  // namespace
}  // namespace nembra::core
