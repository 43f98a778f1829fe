// The state directory's file helpers: capped reads that never open an oversized file nor block
// on a special one, the atomic writer (temporary sibling, permissions, replace, clean-up), and
// the fixed texts of the workspace store's error.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/src/state/state_files.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/testing/fifos.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app::state {
namespace {

namespace fs = std::filesystem;
using nembra::testing::read_file;

// Names of bytes, which need not be text (POSIX); Windows names are UTF-16.
constexpr bool byte_names = std::is_same_v<fs::path::value_type, char>;
using nembra::testing::TempDir;

// Sorted because a directory iterator promises no order. Hidden names are listed too, which is
// what lets a leftover temporary show up in a comparison.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives a pointer into the error, valid as long as that error lives, and null when the error is of
// another kind. Callers that dereference it need an I/O error.
const state_error::Io* io_of(const WorkspaceStateError& error) { return std::get_if<state_error::Io>(&error.value); }

// A read has two layers: the outer result says whether reading worked, the inner optional whether
// there was a file. Absence is therefore a success without content, and each check below tests the
// two layers apart.
TEST(ReadStateFile, SizesMissingFilesAndSpecialFiles) {
    TempDir dir;
    // The limit is inclusive: a file of exactly kWorkspaceStateLimit bytes is read whole, one byte
    // more is refused.
    const auto exact = dir.write("exact", std::string(kWorkspaceStateLimit, 'x'));
    const auto over = dir.write("over", std::string(kWorkspaceStateLimit + 1, 'x'));
    fs::create_directory(dir / "a-directory");
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_fifo(dir / "fifo"));

    // Links are followed, so one to a good file reads as that file, and one whose target is gone
    // reads as a missing file.
    fs::create_symlink(exact, dir / "link");
    fs::create_symlink(dir / "nowhere", dir / "dangling");

    auto whole = read_state_file(exact);
    ASSERT_TRUE(whole && *whole);
    EXPECT_EQ((*whole)->size(), kWorkspaceStateLimit);
    auto followed = read_state_file(dir / "link");
    ASSERT_TRUE(followed && *followed);
    EXPECT_EQ((*followed)->size(), kWorkspaceStateLimit);

    // A missing file, a missing parent directory and a dangling link all come back as success
    // without content.
    for (const fs::path& missing : {dir / "absent", dir / "no-dir" / "absent", dir / "dangling"}) {
        auto read = read_state_file(missing);
        ASSERT_TRUE(read) << missing;
        EXPECT_FALSE(*read) << missing;
    }

    auto too_big = read_state_file(over);
    ASSERT_FALSE(too_big);
    // The file holds the limit plus one byte, 1048576 + 1 = 1048577, and the message gives both
    // numbers.
    EXPECT_EQ(too_big.error().text(), over.string() + " is 1048577 bytes, exceeding the 1048576 byte limit");

    // Neither is read: the directory and the FIFO (which would block a reader) fail at the open.
    for (const fs::path& special : {dir / "a-directory", dir / "fifo"}) {
        auto read = read_state_file(special);
        ASSERT_FALSE(read) << special;
        ASSERT_TRUE(io_of(read.error())) << read.error().debug();
        EXPECT_EQ(io_of(read.error())->operation, state_operation::kOpen);
        EXPECT_TRUE(read.error().text().starts_with("could not open workspace state file " + special.string() + ": "));
    }

    // The same file passed under the default limit above; a cap of 10 refuses it, so the argument
    // decides.
    auto capped = read_state_file_capped(exact, 10);
    ASSERT_FALSE(capped);
    EXPECT_TRUE(std::holds_alternative<state_error::Oversized>(capped.error().value));
}

// The order of calls matters here. A failed read marks the path, and later writes to it are
// refused until the mark is forgotten, so the reads come first. Without the mark, a write of
// default state would replace a file that the user could still mend.
TEST(WriteStateFileAtomic, AFileThatFailedToReadIsNeverWrittenOver) {
    TempDir dir;
    const auto over = dir.write("over.toml", std::string(kWorkspaceStateLimit + 1, 'x'));
    const auto good = dir.write("good.toml", "x = 1\n");
    fs::create_directory(dir / "a-directory");
    ASSERT_FALSE(read_state_file(over));
    ASSERT_FALSE(read_state_file(dir / "a-directory"));
    ASSERT_TRUE(read_state_file(good));
    ASSERT_TRUE(read_state_file(dir / "blocker.toml"));  // absent: nothing to keep
    // A path under a file names no file at all; Windows says such a path is not found.
    dir.write("blocker", "");
    // POSIX reports a path below a plain file as an error, so the outer result fails. In the other
    // branch value_or folds an error and an absent file into the same empty optional, and either
    // passes.
    if constexpr (byte_names) {
        ASSERT_FALSE(read_state_file(dir / "blocker" / "x.toml"));
    } else {
        ASSERT_FALSE(read_state_file(dir / "blocker" / "x.toml").value_or(std::nullopt));
    }

    for (const fs::path& kept : {over, dir / "a-directory"}) {
        auto refused = write_state_file_atomic(kept, "new");
        ASSERT_FALSE(refused) << kept;
        EXPECT_EQ(refused.error().text(), kept.string() + " could not be read, so it is left as it is and not written this run");
    }
    // The refused writes left both objects as they were: the oversized file keeps its length and
    // the directory is still a directory.
    EXPECT_EQ(fs::file_size(over), kWorkspaceStateLimit + 1);
    EXPECT_TRUE(fs::is_directory(dir / "a-directory"));
    EXPECT_TRUE(write_state_file_atomic(good, "x = 2\n"));
    EXPECT_TRUE(write_state_file_atomic(dir / "blocker.toml", "x = 3\n"));
    // Nothing exists at this path that a write could destroy, so the read above leaves no mark on
    // it.
    EXPECT_FALSE(is_kept_unreadable(dir / "blocker" / "x.toml"));
    // Mended and read whole again, it is the reader's to write.
    forget_unreadable_state_file(over);
    EXPECT_TRUE(write_state_file_atomic(over, "x = 4\n"));
    EXPECT_EQ(read_file(over), "x = 4\n");
}

// The first write also creates the two missing parent directories. Later writes replace the file
// in place, and the directory listing at the end shows that no temporary stays beside it.
TEST(WriteStateFileAtomic, WritesWholeFilesAndLeavesNoTemporary) {
    TempDir dir;
    const fs::path target = dir / "deep" / "er" / "ui_state.toml";
    ASSERT_TRUE(write_state_file_atomic(target, "first\n"));
    EXPECT_EQ(read_file(target), "first\n");
    // Private, and a replacement keeps the target's permissions, where files have permission bits.
    namespace os = platform::test_support;
    // No bits are returned where files have none, and the permission checks are then skipped.
    if (os::permission_bits(target)) {
        EXPECT_EQ(os::permission_bits(target).value_or(0), 0600u);
        EXPECT_EQ(os::permission_bits(dir / "deep").value_or(0), 0700u);
        // 0640 differs from the 0600 of a new file, so the second write shows that the target's
        // own bits are carried over and not set afresh.
        ASSERT_TRUE(os::set_permission_bits(target, 0640));
    }
    ASSERT_TRUE(write_state_file_atomic(target, "second\n"));
    EXPECT_EQ(read_file(target), "second\n");
    if (os::permission_bits(target)) {
        EXPECT_EQ(os::permission_bits(target).value_or(0), 0640u);
    }

    // Another program's temporary-looking file is left alone.
    dir.write("deep/er/.ui_state.toml.nembra-workspaces-1-1-0.tmp", "stale");
    ASSERT_TRUE(write_state_file_atomic(target, "third\n"));
    EXPECT_EQ(names_in(dir / "deep" / "er"),
              (std::vector<std::string>{".ui_state.toml.nembra-workspaces-1-1-0.tmp", "ui_state.toml"}));
}

TEST(WriteStateFileAtomic, FailuresNameTheirObjectAndChangeNothing) {
    TempDir dir;
    // The target is a directory: the replace fails, the directory stays, the temporary goes.
    fs::create_directories(dir / "target.toml" / "inside");
    // This path was never read, so no mark refuses the write early: it runs up to the replace and
    // fails there. The nested directory makes the target non-empty, and the listing below shows
    // that the temporary was removed.
    auto replaced = write_state_file_atomic(dir / "target.toml", "x");
    ASSERT_FALSE(replaced);
    ASSERT_TRUE(io_of(replaced.error()));
    EXPECT_EQ(io_of(replaced.error())->operation, state_operation::kReplace);
    EXPECT_EQ(io_of(replaced.error())->path, dir / "target.toml");
    EXPECT_TRUE(fs::is_directory(dir / "target.toml" / "inside"));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"target.toml"});

    // A file where the parent directory should be.
    dir.write("plain", "keep");
    // The error names the parent that could not be created, not the state file asked for.
    auto parent = write_state_file_atomic(dir / "plain" / "state.toml", "x");
    ASSERT_FALSE(parent);
    EXPECT_EQ(io_of(parent.error())->operation, state_operation::kCreateDirectory);
    EXPECT_EQ(io_of(parent.error())->path, dir / "plain");
    EXPECT_EQ(read_file(dir / "plain"), "keep");
}

// The name is a dot, the target's file name, a fixed tag, the three numbers in argument order and
// .tmp. The leading dot hides it. A path without a file name, such as "/", or with a name that is
// no valid Unicode takes workspace-state.toml in its place.
TEST(WriteStateFileAtomic, TemporaryNames) {
    EXPECT_EQ(temporary_state_file_name("/s/workspaces.toml", 4242, 7, 0), ".workspaces.toml.nembra-workspaces-4242-7-0.tmp");
    EXPECT_EQ(temporary_state_file_name("/", 1, 2, 255), ".workspace-state.toml.nembra-workspaces-1-2-255.tmp");
    if constexpr (byte_names) {
        EXPECT_EQ(temporary_state_file_name("/s/bad\xff", 1, 2, 3), ".workspace-state.toml.nembra-workspaces-1-2-3.tmp");
    } else {
        EXPECT_EQ(temporary_state_file_name(L"/s/bad\xD800", 1, 2, 3), ".workspace-state.toml.nembra-workspaces-1-2-3.tmp");
    }
}

TEST(WorkspaceStateError, DisplayTexts) {
    namespace e = state_error;
    // The checks after the loop pick entries by position, 2 for Oversized and 10 for Io, so a new
    // case belongs at the end or those numbers must move with it.
    const struct {
        WorkspaceStateError error;
        std::string text;
    } cases[] = {
        {{e::StateDirectoryUnavailable{}}, "the OS state directory could not be resolved"},
        {{e::InvalidWorkspaceId{"a\"b"}}, "\"a\\\"b\" is not a safe workspace id"},
        {{e::Oversized{"/s/w.toml", 5, 4}}, "/s/w.toml is 5 bytes, exceeding the 4 byte limit"},
        {{e::UnsupportedCatalogVersion{"/s/w.toml", 2}}, "/s/w.toml has unsupported workspace catalog version 2"},
        {{e::UnsupportedProfileVersion{"/s/p.toml", 3}}, "/s/p.toml has unsupported workspace profile version 3"},
        {{e::DuplicateWorkspaceId{"w1"}}, "workspace id \"w1\" appears more than once"},
        {{e::UnknownActiveWorkspace{"w2"}}, "active workspace id \"w2\" is not present in the catalog"},
        {{e::InvalidPersistedPath{"workspaces.root"}}, "workspaces.root does not contain a valid persisted path"},
        {{e::InvalidSessionFocus{4, 3}}, "focused leaf index 4 is outside the 3 persisted session leaves"},
        {{e::InvalidSessionSplit{"session.root", "weights do not match children"}},
         "session.root is not a valid persisted split: weights do not match children"},
        {{e::Io{byte_names ? fs::path("/s/\xff.toml") : fs::path(L"/s/\xD800.toml"), state_operation::kReplace, platform::IoError::from_errno(EACCES)}},
         "could not replace workspace state file /s/\xEF\xBF\xBD.toml: Permission denied (os error 13)"},
        {{e::Parse{"/s/w.toml", TomlDocumentError{"missing field `version`", std::nullopt, {}, std::nullopt}}},
         "could not parse /s/w.toml: missing field `version`\n"},
        {{e::Serialize{"/s/w.toml", "path contains invalid UTF-8 characters"}},
         "could not serialize /s/w.toml: path contains invalid UTF-8 characters"},
    };
    // Quotes inside an id come out escaped, and the part of a path that is no valid text is shown
    // as U+FFFD, the bytes EF BF BD, so the message itself stays valid UTF-8.
    for (const auto& c : cases) EXPECT_EQ(c.error.text(), c.text);
    EXPECT_EQ(cases[2].error.debug(), "Oversized { path: \"/s/w.toml\", bytes: 5, limit: 4 }");
    EXPECT_TRUE(cases[10].error.io_source());
    EXPECT_FALSE(cases[2].error.io_source());
}

}  // namespace
}  // namespace nembra::app::state
