#include "app/src/editor/change_record.hpp"

#include <gtest/gtest.h>

namespace nembra::app {
namespace {

KeyStroke ch(char32_t c) { return KeyStroke::ch(c); }

// One key through the three steps around the mode handler, with what the handler did.
struct Turn {
    Mode before;
    KeyStroke key;
    bool idle_before;
    Mode after;
    bool idle_after;
    uint64_t version_after;
    bool skip = false;
};

void run(ChangeRecorder& r, const Turn& t, uint64_t version_before) {
    change_record_start(r, t.before, t.idle_before, version_before);
    change_record_key(r, t.before, t.key);
    change_record_settle(r, t.before, t.after, t.idle_after, t.version_after, t.skip);
}

TEST(ChangeRecord, AChangeThroughInsertModeIsKept) {
    ChangeRecorder r;
    constexpr Mode N = Mode::Normal, I = Mode::Insert;
    run(r, {N, ch(U'c'), true, N, false, 1}, 1);  // operator pending
    run(r, {N, ch(U'w'), false, I, false, 2}, 1);
    run(r, {I, ch(U'x'), false, I, false, 3}, 2);
    change_record_text(r, "pasted", false);
    change_record_text(r, "replayed", true);  // a repeat's own paste is not recorded
    EXPECT_FALSE(r.last_change);
    run(r, {I, KeyStroke::named(KeyCode::Esc), false, N, true, 3}, 3);
    ASSERT_TRUE(r.last_change);
    EXPECT_EQ(*r.last_change, (ChangeRecord{ch(U'c'), ch(U'w'), ch(U'x'), std::string("pasted"),
                                            KeyStroke::named(KeyCode::Esc)}));
    EXPECT_TRUE(r.record.empty());
    EXPECT_FALSE(r.recording);
}

TEST(ChangeRecord, KeysThatChangeNothingOrAskToBeSkippedAreNotKept) {
    ChangeRecorder r;
    constexpr Mode N = Mode::Normal;
    run(r, {N, ch(U'x'), true, N, true, 2}, 1);
    ASSERT_TRUE(r.last_change);
    run(r, {N, ch(U'j'), true, N, true, 2}, 2);  // no change
    run(r, {N, ch(U'u'), true, N, true, 3, true}, 2);  // undo
    EXPECT_EQ(*r.last_change, ChangeRecord{ch(U'x')});

    // A Visual key is neither recorded nor settled.
    change_record_key(r, Mode::Visual, ch(U'd'));
    EXPECT_TRUE(r.record.empty());

    // A digit inside a pending sequence restarts the record with itself.
    run(r, {N, ch(U'g'), true, N, false, 3}, 3);
    change_record_restart_with(r, ch(U'3'));
    run(r, {N, ch(U'x'), false, N, true, 4}, 3);
    EXPECT_EQ(*r.last_change, (ChangeRecord{ch(U'3'), ch(U'x')}));

    // A click ends a record without keeping it.
    run(r, {N, ch(U'd'), true, N, false, 4}, 4);
    change_record_clear(r);
    run(r, {N, ch(U'd'), false, N, true, 5}, 4);
    EXPECT_EQ(*r.last_change, (ChangeRecord{ch(U'3'), ch(U'x')}));
}

}  // namespace
}  // namespace nembra::app
