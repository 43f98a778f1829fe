#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/src/verified_overwrite.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::core {
namespace {

using testing::read_file;
using testing::TempDir;
using Kind = WorktreeOverwriteError::Kind;

ino_t inode_of(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The caller's record of a file, as a save would hold it.
struct Recorded {
    std::filesystem::path path;
    WorktreeFileSnapshot snap;

    std::expected<WorktreeFileSnapshot, WorktreeOverwriteError> overwrite(
        std::string_view replacement, const OverwriteHooks* hooks = nullptr) const {
        return verified_overwrite(path, snap.final_path, snap.identity, snap.bytes.size(),
                                  blake3_digest(snap.bytes), replacement, hooks);
    }
};

Recorded record(const std::filesystem::path& path) {
    auto snap = read_worktree_file_snapshot(path);
    if (!snap) ADD_FAILURE() << fmt_worktree_file_error(snap.error());
    return {path, snap.value_or(WorktreeFileSnapshot{})};
}

TEST(Blake3, KnownDigests) {
    auto hex = [](const Blake3Digest& d) {
        std::string s;
        for (auto b : d) s += fmt::format("{:02x}", b);
        return s;
    };
    EXPECT_EQ(hex(blake3_digest("")), "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
    EXPECT_EQ(hex(blake3_digest("abc")), "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85");
}

TEST(VerifiedOverwrite, ReplacesInPlaceAndReturnsAFreshSnapshot) {
    TempDir dir;
    for (std::string_view replacement : {"short", "a much longer replacement text\n", "the old content\n"}) {
        auto file = dir.write("f", "the old content\n");
        ::chmod(file.c_str(), 0640);
        const auto inode = inode_of(file);
        auto rec = record(file);
        auto fresh = rec.overwrite(replacement);
        ASSERT_TRUE(fresh) << fresh.error().text();
        EXPECT_EQ(read_file(file), replacement);  // a shorter text leaves no tail behind
        EXPECT_EQ(inode_of(file), inode);
        EXPECT_EQ(fresh->bytes, replacement);
        EXPECT_EQ(fresh->final_path, file);
        EXPECT_TRUE(same_stable_identity(fresh->identity, rec.snap.identity));
        EXPECT_EQ(fresh->identity.mode, 0640u);
        // The fresh snapshot is what the next save expects.
        auto next = Recorded{file, *fresh}.overwrite("again");
        ASSERT_TRUE(next) << next.error().text();
        EXPECT_EQ(read_file(file), "again");
    }
}

TEST(VerifiedOverwrite, RefusesBeforeWritingWhenTheFileIsNotWhatWasRecorded) {
    TempDir dir;
    struct Case {
        const char* what;
        std::function<std::expected<WorktreeFileSnapshot, WorktreeOverwriteError>(const std::filesystem::path&)> run;
        Kind kind;
        std::string text;  // empty: not checked
    };
    const Case cases[] = {
        {"other length",
         [](const auto& p) {
             auto r = record(p);
             return verified_overwrite(p, r.snap.final_path, r.snap.identity, r.snap.bytes.size() + 1,
                                       blake3_digest(r.snap.bytes), "new", nullptr);
         },
         Kind::Changed, "worktree path, file identity, or bytes changed"},
        {"other digest",
         [](const auto& p) {
             auto r = record(p);
             return verified_overwrite(p, r.snap.final_path, r.snap.identity, r.snap.bytes.size(),
                                       blake3_digest("other"), "new", nullptr);
         },
         Kind::Changed, ""},
        {"other final path",
         [&](const auto& p) {
             auto r = record(p);
             return verified_overwrite(p, dir / "F", r.snap.identity, r.snap.bytes.size(),
                                       blake3_digest(r.snap.bytes), "new", nullptr);
         },
         Kind::Changed, ""},
        {"replaced by a file with the same bytes",
         [&](const auto& p) {
             auto r = record(p);
             std::filesystem::rename(dir.write("twin", read_file(p)), p);
             return r.overwrite("new");
         },
         Kind::Changed, ""},
        {"rewritten since the record",
         [&](const auto& p) {
             auto r = record(p);
             dir.write("f", "orig");
             return r.overwrite("new");
         },
         Kind::Changed, ""},
        {"second hard link",
         [&](const auto& p) {
             ::link(p.c_str(), (dir / "alias").c_str());
             return record(p).overwrite("new");
         },
         Kind::UnsupportedMetadata,
         "worktree file has unsupported metadata: link count 2 indicates hard-link aliases that path "
         "and repository locks cannot serialize"},
        {"symbolic link named",
         [&](const auto& p) {
             auto r = record(p);
             std::filesystem::create_symlink(p, dir / "link");
             return verified_overwrite(dir / "link", r.snap.final_path, r.snap.identity, r.snap.bytes.size(),
                                       blake3_digest(r.snap.bytes), "new", nullptr);
         },
         Kind::Unsupported, "only non-symlink regular disk files are supported"},
        {"link in a parent directory",
         [&](const auto& p) {
             auto r = record(p);
             std::filesystem::create_directory_symlink(dir.path(), dir / "via");
             return verified_overwrite(dir / "via" / "f", r.snap.final_path, r.snap.identity,
                                       r.snap.bytes.size(), blake3_digest(r.snap.bytes), "new", nullptr);
         },
         Kind::Unsupported, ""},
        {"deleted",
         [&](const auto& p) {
             auto r = record(p);
             std::filesystem::remove(p);
             return r.overwrite("new");
         },
         Kind::NotFound, "worktree path does not exist"},
        {"locked by another program",
         [&](const auto& p) {
             auto r = record(p);
             platform::UniqueFd other(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
             ::flock(other.get(), LOCK_EX);
             return r.overwrite("new");
         },
         Kind::Io, "the file is locked by another program: Resource temporarily unavailable (os error 11)"},
    };
    for (const auto& c : cases) {
        for (auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
        auto file = dir.write("f", "orig");
        auto got = c.run(file);
        ASSERT_FALSE(got) << c.what;
        EXPECT_EQ(got.error().kind, c.kind) << c.what << ": " << got.error().text();
        if (!c.text.empty()) {
            EXPECT_EQ(got.error().text(), c.text) << c.what;
        }
        if (std::filesystem::exists(file)) {
            EXPECT_NE(read_file(file), "new") << c.what;
        }
    }
}

TEST(VerifiedOverwrite, WriteFailingHalfWayIsRolledBackAndVerified) {
    TempDir dir;
    const std::string original(4096, 'o');
    auto file = dir.write("f", original);
    const auto inode = inode_of(file);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Writes beyond the limit fail with EFBIG once the limit is reached.
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {original.size() + 100, original.size() + 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto got = record(file).overwrite(std::string(3 * original.size(), 'n'));
        std::string text = got ? "success" : fmt::format("{}|{}", static_cast<int>(got.error().kind), got.error().text());
        (void)!::write(pipe_fds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(text, fmt::format("{}|worktree overwrite failed under an exclusive mutation handle, but the original "
                                "bytes were restored and verified: replacement write failed: File too large (os error 27)",
                                static_cast<int>(Kind::RolledBack)));
    EXPECT_EQ(read_file(file), original);
    EXPECT_EQ(inode_of(file), inode);
}

TEST(VerifiedOverwrite, RaceBeforeTheWriteIsDetected) {
    // Without share modes nothing prevents a rename over the path once the checks have passed;
    // the post-write binding check must notice, and the file now at the path stays untouched.
    TempDir dir;
    auto file = dir.write("f", "orig");
    auto rec = record(file);
    OverwriteHooks hooks;
    hooks.before_write = [&] { std::filesystem::rename(dir.write("intruder", "theirs"), file); };
    auto got = rec.overwrite("mine", &hooks);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().kind, Kind::RollbackFailed) << got.error().text();
    EXPECT_EQ(got.error().detail,
              "post-write pathname binding changed; the opened file object and the newly bound path "
              "require manual reconciliation");
    EXPECT_EQ(read_file(file), "theirs");
}

TEST(VerifiedOverwrite, PostWriteFailuresRollBackThroughTheHandle) {
    TempDir dir;
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> interfere;
        Kind kind;
        std::string failure;
    };
    const Case cases[] = {
        {"another writer appends",
         [](const auto& p) { std::ofstream(p, std::ios::app) << "!"; }, Kind::RolledBack,
         "post-write bytes differ from the intended replacement (expected 4, found 5)"},
        {"mode changed",
         [](const auto& p) { ::chmod(p.c_str(), 0600); }, Kind::RollbackFailed,
         "post-write file identity or attached state changed; a concurrent metadata edit may have occurred"},
    };
    for (const auto& c : cases) {
        auto file = dir.write("f", "orig");
        ::chmod(file.c_str(), 0644);
        auto rec = record(file);
        OverwriteHooks hooks;
        hooks.after_write = [&] { c.interfere(file); };
        auto got = rec.overwrite("mine", &hooks);
        ASSERT_FALSE(got) << c.what;
        EXPECT_EQ(got.error().kind, c.kind) << c.what << ": " << got.error().text();
        EXPECT_EQ(got.error().detail, c.failure) << c.what;
        EXPECT_EQ(read_file(file), "orig") << c.what;
    }
}

TEST(VerifiedOverwrite, RestoreOfBytesAlreadyInPlaceOnlyFlushesAndRereads) {
    TempDir dir;
    auto file = dir.write("f", "orig");
    auto rec = record(file);
    auto handle = open_worktree_file_for_mutation(file, rec.snap.identity);
    ASSERT_TRUE(handle) << handle.error().text();
    ASSERT_TRUE(restore_original_bytes(*handle, "orig"));
    auto after = query_worktree_file_identity(handle->fd.get());
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, rec.snap.identity);  // no write happened: times unchanged

    ASSERT_TRUE(restore_original_bytes(*handle, "other"));
    EXPECT_EQ(read_file(file), "other");
}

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
        EXPECT_EQ(c.error.to_io_error().kind, c.kind) << c.text;
        EXPECT_EQ(c.error.to_io_error().message, c.text);
    }
    EXPECT_EQ((WriteOutcome{WriteOutcome::Kind::Mismatch, {}, 4, 5}.text()),
              "verification failed: expected 4 bytes, read 5 different bytes");
    EXPECT_EQ(WorktreeIdentityError::of(WorktreeIdentityError::Kind::Changed).text(),
              "worktree path or file identity changed while it was being verified");
}

}  // namespace
}  // namespace nembra::core
