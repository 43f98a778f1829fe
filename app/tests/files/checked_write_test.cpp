// Worker-side checked loads and writes, performed directly (no thread): what reaches the disk
// when the file is still as expected, and what is refused when it is not.

#include "app/src/files/checked_write.hpp"

#include <fstream>
#include <optional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/tests/process_memory.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/outside_saves.hpp"
#include "platform/testing/resource_limits.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

using testing::read_file;
using testing::TempDir;
namespace os = platform::test_support;

// Keeps a request together with the counter that decides whether it is still wanted. The counter
// starts at 1 and the request carries 1 as its last field, so it is current until a test stores
// another value.
struct Request {
    ResolutionRequest request;
    std::shared_ptr<std::atomic<std::uint64_t>> counter = std::make_shared<std::atomic<std::uint64_t>>(1);

    Request(ResolutionKind kind, DiskSnapshot expected, std::filesystem::path path, std::string contents = {}) {
        // Assigned in the body because request is declared before counter: in the initializer list
        // it would copy the shared pointer before that exists.
        request = ResolutionRequest{kind, std::move(expected), core::Rope(contents),
                                    std::move(path), counter, core::BufferId{7}, 1};
    }
    // Gives no outcome at all when the request has been superseded. It can be called more than
    // once, and the expected snapshot stays the one taken at construction.
    std::optional<ResolutionOutcome> run(const CheckedWriteHooks* hooks = nullptr) {
        return perform_resolution(request, hooks);
    }
};

// The file has to exist and be readable, because the result is dereferenced without a check.
DiskSnapshot present_at(const std::filesystem::path& file) { return DiskSnapshot::present(*read_disk_state(file)); }

// Sorted because directory iteration has no fixed order. The tests use it to show that no
// temporary file stays behind.
std::vector<std::string> directory_names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CheckedWrite, SaveWritesExactBytes) {
    // The contents go through a rope and are compared as raw bytes, so a changed line ending or an
    // added final newline would show. The "mixed, shorter" row goes from 13 bytes to 4, where
    // bytes left over from the old content would be noticed.
    struct Case {
        const char* what;
        std::string before, after;
    } cases[] = {
        {"LF", "a\nb\n", "a\nb\nc\n"},
        {"CR LF", "a\r\nb\r\n", "a\r\nb\r\nc\r\n"},
        {"no trailing newline", "a\nb", "a\nbc"},
        {"mixed, shorter", "x\r\ny\nzzzzzzzz", "x\r\ny"},
        {"emptied", "text\n", ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto file = dir.write("f.txt", c.before);
        Request req(ResolutionKind::Save, present_at(file), file, c.after);
        auto outcome = req.run();
        ASSERT_TRUE(outcome) << c.what;
        auto* written = std::get_if<ResolutionWritten>(&*outcome);
        ASSERT_TRUE(written) << c.what;
        EXPECT_EQ(read_file(file), c.after) << c.what;
        EXPECT_EQ(written->state.length, c.after.size()) << c.what;
        EXPECT_EQ(written->state.digest, core::blake3_digest(c.after)) << c.what;
        // The state handed to the watch describes the file now at the path (a new one).
        EXPECT_EQ(DiskSnapshot::present(written->state), present_at(file)) << c.what;
        EXPECT_EQ(directory_names(dir.path()), std::vector<std::string>{"f.txt"}) << c.what;
    }
}

TEST(CheckedWrite, SaveRefusesAFileThatIsNoLongerTheBaseline) {
    struct Case {
        const char* what;
        // Runs between taking the baseline and performing the save, in the place of another
        // program.
        std::function<void(const std::filesystem::path&)> change;
        bool expect_missing;
        std::string left_on_disk;
    } cases[] = {
        {"edited by another program", [](auto& f) { std::ofstream(f, std::ios::trunc | std::ios::binary) << "theirs\n"; }, false,
         "theirs\n"},
        {"replaced by a new inode with the same bytes",
         [](auto& f) {
             // The file is written beside the target and moved over it, so the bytes match the
             // baseline but the identity does not. The save must still be refused: equal contents
             // alone do not make it the same file.
             auto tmp = f.parent_path() / "tmp";
             std::ofstream(tmp, std::ios::binary) << "ours\n";
             (void)platform::test_support::move_over_as_another_program(tmp, f);
         },
         false, "ours\n"},
        {"deleted", [](auto& f) { std::filesystem::remove(f); }, true, ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        auto file = dir.write("f", "ours\n");
        // The baseline is captured here, so this line has to come before the change.
        Request req(ResolutionKind::Save, present_at(file), file, "mine\n");
        c.change(file);
        auto outcome = req.run();
        ASSERT_TRUE(outcome) << c.what;
        auto* conflict = std::get_if<ResolutionConflict>(&*outcome);
        ASSERT_TRUE(conflict) << c.what;
        // A deleted file is a conflict too, and the save does not bring it back.
        if (c.expect_missing) {
            EXPECT_EQ(conflict->found, DiskSnapshot::missing(file)) << c.what;
            EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
        } else {
            // The conflict carries a fresh snapshot of what is on disk now, not the baseline that
            // was expected.
            EXPECT_EQ(conflict->found, present_at(file)) << c.what;
            EXPECT_EQ(read_file(file), c.left_on_disk) << c.what;
        }
    }
}

TEST(CheckedWrite, WriteOverACandidateNeedsItsIdentity) {
    TempDir dir;
    auto file = dir.write("f", "disk\n");
    DiskFileState state = *read_disk_state(file);
    // Everything else in the snapshot still matches the disk; only the identity is gone. That is
    // reported as a failure, not as a conflict.
    state.identity.reset();
    Request no_identity(ResolutionKind::Write, DiskSnapshot::present(state), file, "x");
    auto outcome = no_identity.run();
    ASSERT_TRUE(std::holds_alternative<ResolutionFailed>(*outcome));
    EXPECT_EQ(std::get<ResolutionFailed>(*outcome).message, "verified overwrite candidate lost its file identity");

    Request unreadable(ResolutionKind::Write, DiskSnapshot::unreadable(file, "gone", platform::IoErrorKind::Other),
                       file, "x");
    outcome = unreadable.run();
    EXPECT_EQ(std::get<ResolutionFailed>(*outcome).message, "failed candidates cannot be overwritten");
    // Checked once, after both refusals, as neither may touch the file.
    EXPECT_EQ(read_file(file), "disk\n");
}

TEST(CheckedWrite, CreateGoesThroughATemporaryLinkAndNeverReplaces) {
    TempDir dir;
    auto file = dir / "new.txt";
    Request create(ResolutionKind::Write, DiskSnapshot::missing(file), file, "fresh\r\nno newline");
    auto outcome = create.run();
    ASSERT_TRUE(std::holds_alternative<ResolutionWritten>(*outcome));
    EXPECT_EQ(read_file(file), "fresh\r\nno newline");
    // The content is written under a temporary name that is then linked to the real one. A count
    // of 2 would mean the temporary name was not removed.
    EXPECT_EQ(std::filesystem::hard_link_count(file), 1u);
    EXPECT_EQ(directory_names(dir.path()), std::vector<std::string>{"new.txt"});

    // Another program creates the name while the temporary file is being prepared.
    auto raced = dir / "raced.txt";
    Request race(ResolutionKind::Write, DiskSnapshot::missing(raced), raced, "mine");
    // The hook fires after the name was found missing and before the link is made. Linking fails
    // when the name exists, where a rename could silently replace the other program's file.
    CheckedWriteHooks hooks{[&] { std::ofstream(raced) << "theirs"; }};
    outcome = race.run(&hooks);
    auto* conflict = std::get_if<ResolutionConflict>(&*outcome);
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->found, present_at(raced));
    EXPECT_EQ(read_file(raced), "theirs");
    // The side that loses the race also has to clean up its temporary file.
    EXPECT_EQ(directory_names(dir.path()), (std::vector<std::string>{"new.txt", "raced.txt"}));

    // Already there before the request ran.
    Request exists(ResolutionKind::Write, DiskSnapshot::missing(raced), raced, "mine");
    outcome = exists.run();
    EXPECT_TRUE(std::holds_alternative<ResolutionConflict>(*outcome));
    EXPECT_EQ(read_file(raced), "theirs");
}

TEST(CheckedWrite, CreateThroughADanglingLinkLandsAtItsTarget) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    // The link's target is relative, so it is resolved from the link's own directory.
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link("real/target.txt", dir / "link.txt"));
    // The expected missing path is the resolved target while the path to write is the link. They
    // agree once the link is followed, so the file is created there and the link itself stays.
    Request create(ResolutionKind::Write, DiskSnapshot::missing(dir / "real/target.txt"), dir / "link.txt", "via link");
    auto outcome = create.run();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(std::holds_alternative<ResolutionWritten>(*outcome));
    EXPECT_EQ(read_file(dir / "real/target.txt"), "via link");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));

    // The expectation names other.txt, but link2.txt leads to real/second.txt. The mismatch is a
    // conflict that reports the resolved path, and nothing is created.
    Request elsewhere(ResolutionKind::Write, DiskSnapshot::missing(dir / "other.txt"), dir / "link2.txt", "x");
    ASSERT_TRUE(platform::test_support::make_symbolic_link("real/second.txt", dir / "link2.txt"));
    outcome = elsewhere.run();
    auto* conflict = std::get_if<ResolutionConflict>(&*outcome);
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->found, DiskSnapshot::missing(dir / "real/second.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "real/second.txt"));
}

TEST(CheckedWrite, LoadChecksTheCandidateAndUtf8) {
    TempDir dir;
    // The é is two bytes, and the CR LF must come back unchanged in the loaded text.
    auto file = dir.write("f", "caf\xc3\xa9\r\n");
    Request load(ResolutionKind::Load, present_at(file), file);
    auto outcome = load.run();
    ASSERT_TRUE(std::holds_alternative<ResolutionLoaded>(*outcome));
    EXPECT_EQ(std::get<ResolutionLoaded>(*outcome).text, "caf\xc3\xa9\r\n");

    // The same request is run again: its snapshot still describes the old content, so the load is
    // refused instead of returning text nobody agreed to.
    std::ofstream(file, std::ios::trunc) << "changed again";
    outcome = load.run();
    EXPECT_TRUE(std::holds_alternative<ResolutionConflict>(*outcome));

    dir.write("f", "ab\xff");
    // A new snapshot is needed here, or the candidate check would refuse the file before its text
    // is examined. The byte 0xff never occurs in UTF-8, and it follows two valid bytes, hence
    // index 2.
    Request bad(ResolutionKind::Load, present_at(file), file);
    outcome = bad.run();
    ASSERT_TRUE(std::holds_alternative<ResolutionRejected>(*outcome));
    EXPECT_EQ(std::get<ResolutionRejected>(*outcome).message,
              fmt::format("{} is not valid UTF-8: invalid utf-8 sequence of 1 bytes from index 2", file.string()));
}

TEST(CheckedWrite, SupersededRequestsReportNothingAndWriteNothing) {
    TempDir dir;
    auto file = dir.write("f", "old");
    Request save(ResolutionKind::Save, present_at(file), file, "new");
    // The request carries 1, so a counter of 2 makes it outdated. The second half stores 0, which
    // shows that any difference counts and not only a higher value.
    save.counter->store(2);
    EXPECT_FALSE(save.run());
    EXPECT_EQ(read_file(file), "old");
    Request create(ResolutionKind::Write, DiskSnapshot::missing(dir / "n"), dir / "n", "new");
    create.counter->store(0);
    EXPECT_FALSE(create.run());
    EXPECT_FALSE(std::filesystem::exists(dir / "n"));
}

// Runs `body` in a child whose files may not grow beyond `limit` bytes (none: no limit);
// returns its text.

std::string with_file_size_limit(std::optional<std::uint64_t> limit, const std::function<std::string()>& body) {
    auto text = os::text_from_child([&] {
        (void)os::limit_file_size(limit);
        return body();
    });
    // When the child yields no text, the error message takes its place, so a failed comparison
    // prints the cause.
    return text ? *text : text.error().message;
}

// Flattens an outcome to text, the one form that can leave the child. Only failures keep their
// message; other outcomes are given by their index in the variant.
std::string describe(const std::optional<ResolutionOutcome>& outcome) {
    if (!outcome) return "superseded";
    if (auto* f = std::get_if<ResolutionFailed>(&*outcome)) return "failed: " + f->message;
    return fmt::format("outcome {}", outcome->index());
}

TEST(CheckedWrite, DiskFullLeavesTheOriginalAndReportsTheError) {
    NEMBRA_ASSERT_OR_SKIP(os::can_start_children());
    TempDir dir;
    const std::string original(1000, 'o');
    auto file = dir.write("f", original);
    Request save(ResolutionKind::Save, present_at(file), file, std::string(5000, 'n'));
    // The limit of 2000 lies between the original's 1000 bytes and the 5000 to be written, so the
    // write fails partway, as on a full disk. The original survives because the new content goes
    // to a separate file first.
    EXPECT_EQ(with_file_size_limit(2000, [&] { return describe(save.run()); }),
              "failed: could not replace the file, which is unchanged: replacement write failed: File too large "
              "(os error 27)");
    EXPECT_EQ(read_file(file), original);
    EXPECT_EQ(directory_names(dir.path()), std::vector<std::string>{"f"});

    auto fresh = dir / "fresh";
    Request create(ResolutionKind::Write, DiskSnapshot::missing(fresh), fresh, std::string(5000, 'n'));
    EXPECT_EQ(with_file_size_limit(2000, [&] { return describe(create.run()); }),
              "failed: new file write failed: File too large (os error 27)");
    // Neither the partly written temporary file nor the new name may remain.
    EXPECT_EQ(directory_names(dir.path()), std::vector<std::string>{"f"});
}

}  // namespace
}  // namespace nembra::app

namespace nembra::app {
namespace {

using nembra::testing::status_kb;

// A save holds no whole copy of the old or the new content: the rope's chunks stream to the
// file and the disk is only hashed, so that its peak memory beyond the buffer stays below the
// file's size (it was several times the size when the text and the old bytes were gathered).
TEST(CheckedWrite, ASaveOfALargeBufferHoldsNoWholeCopy) {
    TempDir dir;
    std::string text;
    // Stops at the first line that reaches 48 MiB, which is 50,331,648 bytes.
    for (std::size_t i = 0; text.size() < (48u << 20); ++i) text += "line " + std::to_string(i) + " of a large file\n";
    auto file = dir.write("big", text);
    text.insert(0, "edited ");
    const core::Rope rope(text);
    // Taken before the text is emptied, since the bound below is computed from it.
    const std::uint64_t size_kb = text.size() / 1024;
    text = std::string();
    auto counter = std::make_shared<std::atomic<std::uint64_t>>(1);
    const ResolutionRequest request{ResolutionKind::Save, present_at(file), rope, file, counter, core::BufferId{7}, 1};

    NEMBRA_ASSERT_OR_SKIP(platform::test_support::can_start_children());
    const std::string grown = with_file_size_limit(std::nullopt, [&] {

        const long before = status_kb("VmRSS:");
        // Without the reset, the high-water mark could still hold the peak from building the text
        // and the rope, and the difference would say nothing about the save.
        nembra::testing::reset_peak_memory();
        auto outcome = perform_resolution(request);
        // A word instead of a number, which the ASSERT_NE catches before std::stol would throw on
        // it.
        if (!outcome || !std::holds_alternative<ResolutionWritten>(*outcome)) return std::string("not written");
        return std::to_string(status_kb("VmHWM:") - before);
    });
    ASSERT_NE(grown, "not written");
    // The size is about 49,152 kB, so the save may add less than roughly 24,576 kB. One whole copy
    // of either content would go over that.
    EXPECT_LT(std::stol(grown), static_cast<long>(size_kb / 2)) << "file of " << size_kb << " kB";
    EXPECT_EQ(read_file(file).size(), rope.len_bytes());
}

}  // namespace
}  // namespace nembra::app
