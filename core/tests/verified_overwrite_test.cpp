/*
 * Saves over real files in temporary directories and checks both the reported result and what is
 * left on disk. A test records a file's path, identity, length and digest, lets something happen
 * to it, then calls verified_overwrite with that record. Saves take one of two routes, a new file
 * moved to the path or a rewrite in place, and hooks interfere at chosen moments of either. Child
 * processes carry the changes of user and file size limit, which must not reach the test process.
 * The digest, the restore step and the error texts are tested on their own.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <optional>

#include "core/src/save_backup.hpp"
#include "core/src/verified_overwrite.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/extended_attributes.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/file_status.hpp"
#include "platform/testing/resource_limits.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::core {
namespace {

namespace os = platform::test_support;
using testing::read_file;
using testing::TempDir;
using Kind = WorktreeOverwriteError::Kind;

// The caller's record of a file, as a save would hold it.
struct Recorded {
    std::filesystem::path path;
    // Holds the final path, the identity and the tally (length and digest), not the bytes
    // themselves.
    WrittenFile snap;

    // Leaves the record as it was, so a second save through the same object uses stale
    // expectations. To save again, build a new Recorded from the returned WrittenFile.
    std::expected<WrittenFile, WorktreeOverwriteError> overwrite(std::string_view replacement,
                                                                 const OverwriteHooks* hooks = nullptr) const {
        return verified_overwrite(path, snap.final_path, snap.identity, snap.tally.length, snap.tally.digest,
                                  replacement, hooks);
    }
};

// A failed read marks the test as failed and returns an empty record, because a function that
// returns a value cannot use the ASSERT macros.
Recorded record(const std::filesystem::path& path) {
    auto snap = read_worktree_file_snapshot(path);
    if (!snap) ADD_FAILURE() << fmt_worktree_file_error(snap.error());
    if (!snap) return {path, {}};
    return {path, {snap->final_path, snap->identity, tally_of(snap->bytes)}};
}

// Flattens a result to "ok" or "kind|text", with the kind as its number, so that a child process
// can hand it back as a string. Expected strings elsewhere are built in the same form.
std::string describe(const std::expected<WrittenFile, WorktreeOverwriteError>& got) {
    if (got) return "ok";
    return fmt::format("{}|{}", static_cast<int>(got.error().kind), got.error().text());
}

// What a rename could lose or a write could leave behind: the file object and its attached
// state, and every name in its directory.
struct DiskLook {
    // The numbers stay zero when the file's status cannot be read, for example because the file is
    // gone.
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;
    std::uint32_t uid = 0;
    std::uint32_t gid = 0;
    std::uint64_t links = 0;
    std::string attributes;  // names and values
    std::vector<std::string> names;
};

// Looks at the file and at its parent directory, so a forgotten temporary shows up as an extra
// name even if the file itself is right.
DiskLook look(const std::filesystem::path& file) {
    DiskLook l;
    if (auto st = os::file_status(file)) l = {st->inode, st->mode, st->uid, st->gid, st->links, {}, {}};
    std::vector<std::string> pairs;
    // Where attributes cannot be listed the set is taken as empty, so comparing two looks still
    // works there.
    for (const std::string& name : os::list_extended_attributes(file, 1024).value_or(std::vector<std::string>{}))
        pairs.push_back(fmt::format("{}={};", name, os::read_extended_attribute(file, name, 256).value_or("")));
    // Neither attributes nor directory entries come in a promised order; both are sorted so that
    // two looks can be compared directly.
    std::sort(pairs.begin(), pairs.end());
    for (const auto& p : pairs) l.attributes += p;
    for (auto& e : std::filesystem::directory_iterator(file.parent_path())) l.names.push_back(platform::path_text(e.path().filename()));
    std::sort(l.names.begin(), l.names.end());
    return l;
}

// Runs `body` in a child process, as uid and gid 65534 when asked and we are root, with files
// limited to `size_limit` bytes; returns what it reported.
std::string in_child(const std::function<std::string()>& body, bool as_nobody = false,
                     std::optional<std::uint64_t> size_limit = std::nullopt) {
    // The user is changed inside the child before the body runs. If that fails, the body is
    // skipped and the returned text matches no expected report.
    auto text = os::text_from_child([&] {
        if (as_nobody && !os::become_nobody()) return std::string("could not drop privileges");
        (void)os::limit_file_size(size_limit);
        return body();
    });
    // A child that could not report yields its error message instead, which then appears in the
    // failed comparison.
    return text ? *text : text.error().message;
}

// Uses the overload that does not throw, so a table row can answer false and be skipped.
bool hard_link(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::create_hard_link(from, to, ec);
    return !ec;
}

// Saves journal into `dir` while this lives.
struct JournalAt {
    // The journal directory is a process-wide setting. The destructor clears it and does not bring
    // back an earlier value, so these objects must not be nested.
    explicit JournalAt(const std::filesystem::path& dir) { set_save_backup_journal(dir); }
    ~JournalAt() { set_save_backup_journal(std::nullopt); }
};

TEST(Blake3, KnownDigests) {
    auto hex = [](const Blake3Digest& d) {
        std::string s;
        for (auto b : d) s += fmt::format("{:02x}", b);
        return s;
    };
    // Fixed digests tie the hash to standard BLAKE3; the test below only compares the hasher with
    // blake3_digest.
    EXPECT_EQ(hex(blake3_digest("")), "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
    EXPECT_EQ(hex(blake3_digest("abc")), "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85");
}

// The hasher gathers small pieces; however the bytes are cut, the digest is the whole's.
TEST(Blake3, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
    std::string bytes(300'000, '\0');
    // The pattern repeats every 251 bytes (0, 131, 11, ...). That is no divisor of the piece
    // sizes, so a piece dropped, repeated or taken out of order would not go unnoticed as it could
    // with equal blocks.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);
    const Blake3Digest whole = blake3_digest(bytes);
    // Sizes lie on and beside 65536, from single bytes to everything at once. The last piece may
    // be short: with 70000 it starts at 280000 and holds 20000 bytes.
    for (std::size_t piece : {1u, 1000u, 1024u, 65535u, 65536u, 70000u, 300'000u}) {
        Blake3Hasher hasher;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            hasher.update(std::string_view(bytes).substr(at, piece));
        EXPECT_EQ(hasher.finish(), whole) << "pieces of " << piece;
    }
    // Mixed: small pieces first, then one larger than the gathering buffer.
    Blake3Hasher hasher;
    // The pieces are 10, 200000 and 99990 bytes, 300000 in all. The large one arrives while ten
    // bytes are still waiting and must be hashed after them.
    hasher.update(std::string_view(bytes).substr(0, 10));
    hasher.update(std::string_view(bytes).substr(10, 200'000));
    hasher.update(std::string_view(bytes).substr(200'010));
    EXPECT_EQ(hasher.finish(), whole);
}

// Each row prepares a file, saves twice in a child, and expects owner, mode, links and attributes
// to be as before by either route.
TEST(VerifiedOverwrite, ReplacesTheFileUnlessANewFileObjectWouldChangeWhatTheUserHas) {
    NEMBRA_ASSERT_OR_SKIP(os::can_start_children());
    const bool root = os::process_is_privileged();
    struct Case {
        const char* what;
        // False when the case cannot be set up here (it needs root, or extended attributes).
        std::function<bool(const TempDir&, const std::filesystem::path&)> setup;
        // Who does the saving; the setup itself runs in the test process with its own rights.
        bool as_nobody;
        bool replaced;  // a new file object at the path; otherwise rewritten in place
    };
    const Case cases[] = {
        {"single link", [](auto&, auto& f) { return os::set_permission_bits(f, 0640).has_value(); }, false, true},
        {"owned by another user",
         [&](auto&, auto& f) {
             // Only root can give a file away, so without it the row reports false and is skipped.
             return root && os::set_owner(f, os::nobody_id, os::nobody_id) && os::set_permission_bits(f, 0604);
         },
         false, true},
        {"second hard link", [](auto& d, auto& f) { return hard_link(f, d / "alias"); }, false, false},
        // The attributes come along: the new file carries them, with their exact values.
        {"extended attributes",
         [](auto&, auto& f) {
             // The second value begins with a NUL byte, so its length is given; built from the
             // bare literal, the view would be empty.
             return os::set_extended_attribute(f, "user.note", "x") &&
                    os::set_extended_attribute(f, "user.binary", std::string_view("\0\1\2", 3));
         },
         false, true},
        {"read-only directory",
         [&](auto& d, auto& f) {
             // With mode 0555 the directory takes no new name, so neither a temporary nor a backup
             // can be created beside the file. As root, the file is first given to the user the
             // child becomes, who could not otherwise rewrite it.
             return (!root || os::set_owner(f, os::nobody_id, os::nobody_id)) && os::set_permission_bits(d.path(), 0555);
         },
         true, false},
        {"writable file of another owner",
         [&](auto& d, auto& f) {
             // The child may create files in this directory, but a new one would belong to the
             // child's user. Keeping the owner therefore means rewriting in place.
             return root && os::set_permission_bits(f, 0666) && os::set_owner(d.path(), os::nobody_id, os::nobody_id);
         },
         true, false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // Where a backup goes when the file's directory takes none; open to the other user.
        TempDir journal;
        (void)os::set_permission_bits(journal.path(), 0777);
        // Set before the child starts, so that it is in force there. Declared after the directory,
        // it is also undone before that object goes away.
        const JournalAt journalled(journal.path());
        auto file = dir.write("f", "the old content\n");
        // A row that cannot be prepared is passed over with a note; GTEST_SKIP would leave the
        // test and lose the remaining rows.
        if (!c.setup(dir, file)) {
            std::cout << "skipped, not possible here: " << c.what << "\n";
            continue;
        }
        // Taken after the setup, so the mode, owner, links and attributes it gave are what the
        // save has to keep.
        const DiskLook before = look(file);
        std::string reported = in_child(
            [&] {
                // Recorded in the child, so reading the file is also done with the rights of the
                // user who saves.
                auto rec = record(file);
                auto fresh = rec.overwrite("new\n");
                if (!fresh) return describe(fresh);
                // The returned record must match the disk in bytes, tally, path and inode, since
                // the second save relies on it.
                if (read_file(file) != "new\n" || fresh->tally != tally_of("new\n") || fresh->final_path != file ||
                    fresh->identity.inode != look(file).inode)
                    return std::string("the fresh snapshot does not describe the file");
                // Told now: the old inode's number is free for the next save's file.
                std::string how = fresh->identity.inode == rec.snap.identity.inode ? "in place" : "replaced";
                // The snapshot is what the next save expects.
                return how + " " + describe(Recorded{file, *fresh}.overwrite("again\n"));
            },
            c.as_nobody);
        (void)os::set_permission_bits(dir.path(), 0700);
        EXPECT_EQ(reported, c.replaced ? "replaced ok" : "in place ok") << c.what;
        EXPECT_EQ(read_file(file), "again\n") << c.what;
        const DiskLook after = look(file);
        // Only the in-place route is checked here. After two replacements the first inode number
        // may be in use again, so a different number cannot be demanded.
        if (!c.replaced) {
            EXPECT_EQ(after.inode, before.inode) << c.what;
        }
        EXPECT_EQ(after.mode, before.mode) << c.what;
        EXPECT_EQ(after.uid, before.uid) << c.what;
        EXPECT_EQ(after.gid, before.gid) << c.what;
        EXPECT_EQ(after.links, before.links) << c.what;
        EXPECT_EQ(after.attributes, before.attributes) << c.what;

        EXPECT_EQ(after.names, before.names) << c.what;  // no temporary or backup left behind
        EXPECT_TRUE(std::filesystem::is_empty(journal.path())) << c.what;
        // Both names must still lead to one file object; a replacement would have left the old
        // bytes under the alias.
        if (before.links == 2) {
            EXPECT_EQ(read_file(dir / "alias"), "again\n") << c.what;
        }
    }
}

TEST(VerifiedOverwrite, RefusesWhenTheFileIsNotWhatWasRecorded) {
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::symbolic_links_available());
    TempDir dir;
    struct Case {
        const char* what;
        std::function<std::expected<WrittenFile, WorktreeOverwriteError>(const std::filesystem::path&)> run;
        Kind kind;
        std::string text;  // empty: not checked
        std::string left;  // what the path holds afterwards; empty: the original
    };
    // The hooks live on this function's stack, which is enough because the save has finished with
    // them when it returns.
    auto with_hooks = [](const std::filesystem::path& p, const std::function<void(OverwriteHooks&)>& set) {
        OverwriteHooks hooks;
        set(hooks);
        return record(p).overwrite("new", &hooks);
    };
    const Case cases[] = {
        {"other length",
         [](const auto& p) {
             // The digest is the right one, so the length alone must cause the refusal. The next
             // row does the reverse.
             auto r = record(p);
             return verified_overwrite(p, r.snap.final_path, r.snap.identity, r.snap.tally.length + 1,
                                       r.snap.tally.digest, "new", nullptr);
         },
         Kind::Changed, "worktree path, file identity, or bytes changed", ""},
        {"other digest",
         [](const auto& p) {
             auto r = record(p);
             return verified_overwrite(p, r.snap.final_path, r.snap.identity, r.snap.tally.length,
                                       blake3_digest("other"), "new", nullptr);
         },
         Kind::Changed, "", ""},
        {"other final path",
         [&](const auto& p) {
             // The name differs only in letter case, and the file's identity is correct; the
             // recorded final path has to match too.
             auto r = record(p);
             return verified_overwrite(p, dir / "F", r.snap.identity, r.snap.tally.length,
                                       r.snap.tally.digest, "new", nullptr);
         },
         Kind::Changed, "", ""},
        {"replaced by a file with the same bytes",
         [&](const auto& p) {
             // Length, digest and path all still match after the rename. Only the file object
             // differs, and that is enough to refuse.
             auto r = record(p);
             std::filesystem::rename(dir.write("twin", read_file(p)), p);
             return r.overwrite("new");
         },
         Kind::Changed, "", ""},
        {"rewritten since the record",
         [&](const auto& p) {
             // The same four bytes are written again, so neither length nor digest can tell; the
             // refusal has to come from the identity.
             auto r = record(p);
             dir.write("f", "orig");
             return r.overwrite("new");
         },
         Kind::Changed, "", ""},
        // Checked again under the lock once the temporary holds the new bytes.
        {"appended to while the replacement was written",
         [&](const auto& p) {
             return with_hooks(p, [&](auto& h) { h.before_write = [&] { std::ofstream(p, std::ios::app) << "+"; }; });
         },
         Kind::Changed, "", "orig+"},
        {"renamed over while the replacement was written",
         [&](const auto& p) {
             return with_hooks(
                 p, [&](auto& h) { h.before_write = [&] { std::filesystem::rename(dir.write("x", "theirs"), p); }; });
         },
         Kind::Changed, "", "theirs"},
        // After the last check: the exchange shows what it took from the path, and puts it back.
        {"renamed over just before the exchange",
         [&](const auto& p) {
             // Returning an empty result lets the save go on to its move, with the other file
             // already at the path.
             return with_hooks(p, [&](auto& h) {
                 h.before_replace = [&]() -> std::expected<void, platform::IoError> {
                     std::filesystem::rename(dir.write("x", "theirs"), p);
                     return {};
                 };
             });
         },
         Kind::Changed, "", "theirs"},
        {"symbolic link named",
         [&](const auto& p) {
             // The link leads to the recorded file, and the record is valid. It is the path as
             // given that is refused, before any bytes count.
             auto r = record(p);
             EXPECT_TRUE(os::make_symbolic_link(p, dir / "link"));
             return verified_overwrite(dir / "link", r.snap.final_path, r.snap.identity, r.snap.tally.length,
                                       r.snap.tally.digest, "new", nullptr);
         },
         Kind::Unsupported, "only non-symlink regular disk files are supported", ""},
        {"link in a parent directory",
         [&](const auto& p) {
             auto r = record(p);
             EXPECT_TRUE(os::make_symbolic_link(dir.path(), dir / "via", true));
             return verified_overwrite(dir / "via" / "f", r.snap.final_path, r.snap.identity,
                                       r.snap.tally.length, r.snap.tally.digest, "new", nullptr);
         },
         Kind::Unsupported, "", ""},
        {"deleted",
         [&](const auto& p) {
             auto r = record(p);
             std::filesystem::remove(p);
             return r.overwrite("new");
         },
         Kind::NotFound, "worktree path does not exist", ""},
        {"locked by another program",
         [&](const auto& p) {
             // The second handle stays open until the lambda returns, so the lock is held for the
             // whole save.
             auto r = record(p);
             auto other = platform::open_existing_nofollow(p, platform::OpenAccess::Read, platform::LinkRule::FinalComponent);
             if (other) (void)platform::try_lock_exclusive(other->get());
             return r.overwrite("new");
         },
         Kind::Io, "the file is locked by another program: Resource temporarily unavailable (os error 11)", ""},
    };
    for (const auto& c : cases) {
        // The rows share one directory because their lambdas capture it, so leftovers are removed
        // before each. Removing a symbolic link removes the link and not what it points to.
        for (auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
        auto file = dir.write("f", "orig");
        auto names = look(file).names;
        auto got = c.run(file);
        ASSERT_FALSE(got) << c.what;
        EXPECT_EQ(got.error().kind, c.kind) << c.what << ": " << got.error().text();
        if (!c.text.empty()) {
            EXPECT_EQ(got.error().text(), c.text) << c.what;
        }
        // After the "deleted" row there is nothing at the path to read.
        if (std::filesystem::exists(file)) {
            EXPECT_EQ(read_file(file), c.left.empty() ? "orig" : c.left) << c.what;
        }
        // Only temporaries are looked for, since some rows leave links of their own in the
        // directory.
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << c.what << ": " << e.path();
    }
}

// Failures are forced in two ways: a file size limit stops the write midway, and a hook returns an
// error in place of the move.
TEST(VerifiedOverwrite, FailedWritesAndMovesLeaveTheOriginalBytes) {
    NEMBRA_ASSERT_OR_SKIP(os::can_start_children());

    const std::string original(4096, 'o');
    struct Case {
        const char* what;
        bool second_link;            // rewritten in place, rolled back
        int move_error;              // injected just before the move; 0: none
        std::string reported;        // "ok": the save went through
    };
    // Expected reports use the form of describe(), with the kind's number in front.
    const std::string unchanged = fmt::format("{}|could not replace the file, which is unchanged: ", static_cast<int>(Kind::Io));
    const Case cases[] = {
        {"temporary fills the disk half way", false, 0, unchanged + "replacement write failed: File too large (os error 27)"},
        {"in place, half way", true, 0,
         fmt::format("{}|worktree overwrite failed under an exclusive mutation handle, but the original bytes were "
                     "restored and verified: replacement write failed: File too large (os error 27)",
                     static_cast<int>(Kind::RolledBack))},
        {"move fails", false, EIO, unchanged + "replacement move failed: Input/output error (os error 5)"},
        // A file that is a mount point, or a sticky directory, refuses the move: in place then.
        {"move impossible", false, EBUSY, "ok"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto file = dir.write("f", original);
        if (c.second_link) hard_link(file, dir / "alias");
        const DiskLook before = look(file);
        // Rows that inject a move error write 10 bytes without a limit. The others write 12288
        // bytes against a limit of 4196, so the write fails after passing the original 4096. In
        // place, the rollback must then restore the overwritten bytes and also cut off the
        // surplus.
        const std::string replacement(c.move_error ? 10 : 3 * original.size(), 'n');
        auto reported = in_child(
            [&] {
                OverwriteHooks hooks;
                if (c.move_error)
                    hooks.before_replace = [&]() -> std::expected<void, platform::IoError> {
                        // Stands for the move's own failure. EIO ends the save, whereas EBUSY
                        // makes it fall back to writing in place.
                        return std::unexpected(platform::IoError::from_errno(c.move_error));
                    };
                return describe(record(file).overwrite(replacement, &hooks));
            },
            false, c.move_error ? std::nullopt : std::optional<std::uint64_t>(original.size() + 100));
        EXPECT_EQ(reported, c.reported) << c.what;
        EXPECT_EQ(read_file(file), c.reported == "ok" ? replacement : original) << c.what;
        // Holds for the successful row as well: with the move refused, the new bytes go into the
        // original file object.
        EXPECT_EQ(look(file).inode, before.inode) << c.what;
        EXPECT_EQ(look(file).names, before.names) << c.what;
    }
}

TEST(VerifiedOverwrite, InPlaceRaceBeforeTheWriteIsDetected) {
    // Without share modes nothing prevents a rename over the path once the checks have passed;
    // the post-write binding check must notice, and the file now at the path stays untouched.
    TempDir dir;
    auto file = dir.write("f", "orig");
    hard_link(file, dir / "alias");  // rewritten in place
    auto rec = record(file);
    OverwriteHooks hooks;
    std::optional<platform::IoError> refused;
    // A refused rename is only noted here. GTEST_SKIP inside the lambda would return from the
    // lambda alone, so the test skips after the save.
    hooks.before_write = [&] {
        if (auto moved = platform::move_replace_durable(dir.write("intruder", "theirs"), file); !moved) refused = moved.error();
    };
    auto got = rec.overwrite("mine", &hooks);
    if (refused) GTEST_SKIP() << "this system renames nothing over a file held open (Wine 8): " << refused->message;
    ASSERT_FALSE(got);
    // The kind is not RolledBack, because the path now names a file the save never opened, and
    // restoring its own handle cannot settle that.
    EXPECT_EQ(got.error().kind, Kind::RollbackFailed) << got.error().text();
    EXPECT_EQ(got.error().detail,
              "post-write pathname binding changed; the opened file object and the newly bound path "
              "require manual reconciliation");
    EXPECT_EQ(read_file(file), "theirs");
}

TEST(VerifiedOverwrite, AFileLetGoForTheMoveIsCheckedBeforeAndAfterIt) {
    // Where no file moves over an open one (Wine), the save lets go of the file right before its
    // move: a file someone puts at the path in that moment stays, and the save says so.
    for (const bool intruder : {false, true}) {
        TempDir dir;
        auto file = dir.write("f", "orig");
        const auto names = look(file).names;
        auto rec = record(file);
        bool released = false;
        OverwriteHooks hooks;
        // Other steps pass through untouched. If this one is never announced, the system needs no
        // release and the test skips.
        hooks.at_step = [&](std::string_view step) {
            if (step != "handles released") return;
            released = true;
            if (intruder) {
                ASSERT_TRUE(platform::move_replace_durable(dir.write("x", "theirs"), file));
            }
        };
        auto got = rec.overwrite("mine", &hooks);
        if (!released) GTEST_SKIP() << "this system moves a file over an open one: the save holds it throughout";
        // With an intruder the save must refuse and leave the foreign bytes; without one it must
        // end as an ordinary replacement.
        if (intruder) {
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error().kind, Kind::Changed) << got.error().text();
            EXPECT_EQ(read_file(file), "theirs");
        } else {
            ASSERT_TRUE(got) << got.error().text();
            EXPECT_EQ(read_file(file), "mine");
            EXPECT_NE(got->identity.inode, rec.snap.identity.inode);  // a new file, not rewritten in place
            // The returned record has to describe the newly moved file, or this second save would
            // be refused as changed.
            EXPECT_EQ(describe(Recorded{file, *got}.overwrite("again")), "ok");
        }
        EXPECT_EQ(look(file).names, names) << "intruder " << intruder;  // no temporary left behind
    }
}

// Something disturbs the file between the write and the final check. The old bytes must be back at
// the path in each row, whichever route was taken.
TEST(VerifiedOverwrite, PostWriteFailuresPutTheOriginalBack) {
    struct Case {
        const char* what;
        bool second_link;
        std::function<void(const std::filesystem::path&)> interfere;
        Kind kind;
        std::string failure;
    };
    // "orig" and "mine" are both 4 bytes long; the appended "!" makes the 5 that were found.
    const std::string differ = "post-write bytes differ from the intended replacement (expected 4, found 5)";
    const std::string attached =
        "post-write file identity or attached state changed; a concurrent metadata edit may have occurred";
    auto append = [](const std::filesystem::path& p) { std::ofstream(p, std::ios::app) << "!"; };
    // Differs from the 0644 each row starts with, so the change is visible in the mode.
    auto chmod = [](const std::filesystem::path& p) { (void)os::set_permission_bits(p, 0600); };
    const Case cases[] = {
        // The original file object was never written: the exchange back restores it whole.
        {"another writer appends", false, append, Kind::RolledBack, differ},
        {"mode changed", false, chmod, Kind::RolledBack, attached},
        // In place the bytes go back through the handle; a mode change stays on the file.
        {"in place, another writer appends", true, append, Kind::RolledBack, differ},
        {"in place, mode changed", true, chmod, Kind::RollbackFailed, attached},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto file = dir.write("f", "orig");
        NEMBRA_ASSERT_OR_SKIP(os::set_permission_bits(file, 0644));
        if (c.second_link) hard_link(file, dir / "alias");
        const DiskLook before = look(file);
        auto rec = record(file);
        OverwriteHooks hooks;
        // Runs when the new bytes are already at the path, so the interference hits the new file
        // object or, with a second link, the original one.
        hooks.after_write = [&] { c.interfere(file); };
        auto got = rec.overwrite("mine", &hooks);
        ASSERT_FALSE(got) << c.what;
        EXPECT_EQ(got.error().kind, c.kind) << c.what << ": " << got.error().text();
        EXPECT_EQ(got.error().detail, c.failure) << c.what;
        EXPECT_EQ(read_file(file), "orig") << c.what;
        // By exchange the original object returns to the path; in place it never left.
        EXPECT_EQ(look(file).inode, before.inode) << c.what;
        // After a full rollback even the mode is as before: in the exchange row the chmod hit the
        // new file, which is given up.
        if (c.kind == Kind::RolledBack) {
            EXPECT_EQ(look(file).mode, 0644u) << c.what;
            EXPECT_EQ(look(file).names, before.names) << c.what;
        } else {
            // In doubt, the backup of the old bytes stays, and the message says where.
            auto names = look(file).names;
            // Exactly one extra name is allowed, the backup. The checks are fatal because the
            // found name is dereferenced next.
            ASSERT_EQ(names.size(), before.names.size() + 1) << c.what;
            const auto kept = std::ranges::find_if(names, [](const std::string& n) { return n.starts_with(".f.nembra-backup-"); });
            ASSERT_NE(kept, names.end()) << c.what;
            EXPECT_EQ(read_file(dir / *kept), "orig") << c.what;
            EXPECT_TRUE(got.error().rollback_problem.ends_with("; the earlier contents are kept in " + (dir / *kept).string()))
                << got.error().rollback_problem;
        }
    }
}

// Calls the restore step directly, with and without a source for the bytes.
TEST(VerifiedOverwrite, RestoreOfBytesAlreadyInPlaceOnlyFlushesAndRereads) {
    TempDir dir;
    auto file = dir.write("f", "orig");
    auto rec = record(file);
    auto handle = open_worktree_file_for_mutation(file, rec.snap.identity);
    ASSERT_TRUE(handle) << handle.error().text();
    // No source is given and none is needed, as the file already matches the tally.
    ASSERT_TRUE(restore_original_bytes(*handle, {tally_of("orig"), std::nullopt}));
    auto after = query_worktree_file_identity(handle->fd.get());
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, rec.snap.identity);  // no write happened: times unchanged

    // Now the tally differs from the file, so the bytes are written from the source. That leaves
    // "other" in place for the last check, which asks for "orig" with nothing to take it from.
    ASSERT_TRUE(restore_original_bytes(*handle, {tally_of("other"), TextChunks("other")}));
    EXPECT_EQ(read_file(file), "other");
    // Without a source, other bytes cannot be put back.
    EXPECT_EQ(restore_original_bytes(*handle, {tally_of("orig"), std::nullopt}).error(),
              "the original bytes are no longer at hand");
}

// The fields are kind, detail and rollback problem. Only a failed rollback shows both texts; an Io
// error shows its detail unchanged, and Changed has a fixed sentence.
TEST(VerifiedOverwrite, ErrorTextsAndKinds) {
    using platform::IoErrorKind;
    struct Case {
        WorktreeOverwriteError error;
        IoErrorKind kind;
        std::string text;
    };
    const Case cases[] = {
        {{Kind::Indeterminate, "why", {}}, IoErrorKind::Other,
         "worktree overwrite outcome is indeterminate and requires manual revalidation: why"},
        {{Kind::RollbackFailed, "a", "b"}, IoErrorKind::Other,
         "worktree overwrite failed under an exclusive mutation handle (a) and restoring the original bytes also failed (b)"},
        {{Kind::Changed, {}, {}}, IoErrorKind::Interrupted, "worktree path, file identity, or bytes changed"},
        {{Kind::UnsupportedMetadata, "d", {}}, IoErrorKind::Unsupported, "worktree file has unsupported metadata: d"},
        {{Kind::Io, "Input/output error (os error 5)", {}}, IoErrorKind::Other, "Input/output error (os error 5)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.text(), c.text);
        // Callers that know only IoError can still tell a changed file (Interrupted) and an
        // unsupported one apart from the rest, which become Other.
        EXPECT_EQ(c.error.to_io_error().kind, c.kind) << c.text;
        EXPECT_EQ(c.error.to_io_error().message, c.text);
    }
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((WriteOutcome{WriteOutcome::Kind::Mismatch, {}, 4, 5, {}}.text()),
              "verification failed: expected 4 bytes, read 5 different bytes");
    EXPECT_EQ(WorktreeIdentityError::of(WorktreeIdentityError::Kind::Changed).text(),
              "worktree path or file identity changed while it was being verified");
}

}  // namespace
}  // namespace nembra::core
