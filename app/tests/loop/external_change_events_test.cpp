// Files changed behind the editor's back, seen through the run loop: automatic reloads, the
// question about a modified buffer and what each answer does, deleted files, and the dialog.

#include "app/src/editor/question_guard.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/files/external_change_keys.hpp"
#include "app/src/files/external_changes.hpp"
#include "app/tests/save_fixture.hpp"
#include "core/src/buffer.hpp"
#include "core/src/markdown/projection.hpp"

namespace nembra::app {
namespace {

using namespace testing;
using tui::KeyCode;
using tui::KeyEvent;

// The queue is shared by the buffers, so with one file open this reads as "its question is still
// there". A question that is loading or being written over still counts, which is why tests can
// wait for it to go as the sign that an answer has finished. Check it before front(), since the
// queue may be empty.
bool has_question(SaveFixture& f) { return !f.state.external_change_prompts->empty(); }

// An unmodified buffer has nothing to lose, so the new disk text is taken without a question. The
// replacement only changes case and adds a last line, so the old cursor position still exists in
// the new text.
TEST(ExternalChangeEvents, CleanBufferReloadsAndKeepsItsViews) {
    SaveFixture f;
    auto [file, id] = f.open_settled("a.txt", "one\ntwo\nthree\n");
    core::Window& window = f.window(0);
    window.cursor = core::Cursor{f.buffer(id).line_col_to_byte(core::LineIndex{2}, core::GraphemeColumn{3}), core::GraphemeColumn{3}};
    // A scroll of 1 differs from the top of the file, so a reload that reset the view would show
    // up below.
    window.viewport_scroll_top = core::LineIndex{1};

    replace_file(f.dir, file, "ONE\nTWO\nTHREE\nFOUR\n");
    ASSERT_TRUE(f.until([&] { return f.state.status_message == "Reloaded file changed outside nembra"; }));
    EXPECT_EQ(f.buffer(id).text().to_string(), "ONE\nTWO\nTHREE\nFOUR\n");
    // The reload itself changes the text, yet it must leave the buffer unmodified, because buffer
    // and disk now agree.
    EXPECT_FALSE(f.buffer(id).modified);
    EXPECT_FALSE(has_question(f));
    auto [line, col] = f.buffer(id).byte_to_line_col(f.window(0).cursor.byte);
    EXPECT_EQ(line.value(), 2u);
    EXPECT_EQ(col.value(), 3u);
    EXPECT_EQ(f.window(0).viewport_scroll_top, core::LineIndex{1});

    // The reloaded text is what a save now writes over.
    f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "+");
    // A save can be refused at first, so it is tried until one starts. The edit stands outside the
    // lambda: inside it, every retry would insert another "+".
    EXPECT_TRUE(f.until([&] { return f.save(id) == "Writing buffer..."; }));
    ASSERT_TRUE(f.saved());
    // Had the save still been measured against the text from before the reload, it would have met
    // a file that looked changed and this line would not be on disk.
    EXPECT_EQ(read_file(file), "+ONE\nTWO\nTHREE\nFOUR\n");
}

// Through whole turns of the loop, which follows edits after the workers' results: the reload
// puts the window back on its line and column also where the new text begins at the cursor,
// rather than carrying the cursor and the view along past the inserted text.
TEST(ExternalChangeEvents, AReloadPutsTheWindowBackOnItsLineAndColumnThroughTheLoop) {
    struct Case {
        const char* name;
        std::optional<std::string_view> before;  // none: a new file, not on disk yet
        std::uint64_t line, col;
        std::string_view after;
    };
    for (const Case& c : {Case{"a new file that appears", std::nullopt, 0, 0, "b\nc\nd\n"},
                          Case{"lines that come above the cursor", "one\ntwo\n", 1, 0, "zero\none\ntwo\n"}}) {
        SCOPED_TRACE(c.name);
        SaveFixture f;
        // Without earlier text the path is only composed and nothing is written, so the buffer
        // opens on a file that does not exist yet.
        const std::filesystem::path file = c.before ? f.dir.write("a.txt", *c.before) : f.dir / "a.txt";
        const core::BufferId id = f.open(file);
        // Only a file that was on disk at opening is settled first.
        if (c.before) {
            ASSERT_TRUE(f.settle(id));
        }
        core::Window& window = f.window(0);
        window.cursor = core::Cursor{f.buffer(id).line_col_to_byte(core::LineIndex{c.line}, core::GraphemeColumn{c.col}), core::GraphemeColumn{c.col}};
        f.editor.turn();  // a look sees the window where it stands

        replace_file(f.dir, file, c.after);
        ASSERT_TRUE(f.loop_until([&](TurnEnd) { return f.state.status_message == "Reloaded file changed outside nembra"; }));
        // One more whole turn after the message, so that a step which follows edits later in the
        // loop would have moved the cursor before it is checked.
        f.editor.turn();
        EXPECT_EQ(f.buffer(id).text().to_string(), c.after);
        auto [line, col] = f.buffer(id).byte_to_line_col(f.window(0).cursor.byte);
        EXPECT_EQ(line.value(), c.line);
        EXPECT_EQ(col.value(), c.col);
        EXPECT_EQ(f.window(0).viewport_scroll_top, core::LineIndex{0});
    }
}

// A modified buffer whose file another program rewrote, with its question in front.
struct Conflict {
    SaveFixture f;
    std::filesystem::path file;
    core::BufferId id;

    // The order matters: the file is settled while buffer and disk agree on "original\n", and only
    // then do both sides change. Edited and replaced after that, the buffer is modified when the
    // change is noticed, so a question comes instead of a reload. The checks are EXPECT because
    // the ASSERT macros return from the function and cannot be used in a constructor.
    Conflict() {
        file = f.dir.write("a.txt", "original\n");
        id = f.open(file);
        EXPECT_TRUE(f.settle(id));
        f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "mine ");
        replace_file(f.dir, file, "theirs\n");
        EXPECT_TRUE(f.until([&] { return has_question(f); }));
    }
    // A key typed into the editor once the question was seen: the question in front takes it.
    void press(KeyEvent key) { f.answer(key); }
};

// Every block builds its own Conflict, since an answer uses up the question and changes the
// buffer, the file or both.
TEST(ExternalChangeEvents, ModifiedBufferAsksAndEachAnswerDoesWhatItSays) {
    {
        SCOPED_TRACE("the question");
        Conflict c;
        ASSERT_EQ(c.f.state.external_change_prompts->size(), 1u);
        Dialog dialog = *external_change_dialog(c.f.state);
        EXPECT_EQ(dialog.title, "File changed on disk");
        EXPECT_EQ(dialog.body, std::vector<std::string>{"\"" + c.file.string() + "\" differs from the editor buffer"});
        ASSERT_EQ(dialog.hints.size(), 3u);
        // The hints run o, l, Esc, so index 1 is the one for loading.
        EXPECT_EQ(dialog.hints[1].label, "Load disk / discard edits");
        // Keys it has no use for are taken and do nothing.
        for (KeyEvent key : {KeyEvent::chr('x'), KeyEvent::chr('o', tui::modifier::Control),
                             KeyEvent::key(KeyCode::Esc, tui::modifier::Shift)})
            c.press(key);
        // Esc with Shift is among those keys: the modifiers must match too, or it would have
        // closed the question as a plain Esc does.
        EXPECT_EQ(c.f.state.external_change_prompts->size(), 1u);
        EXPECT_EQ(c.f.buffer(c.id).text().to_string(), "mine original\n");
    }
    {
        SCOPED_TRACE("keep");
        Conflict c;
        c.press(KeyEvent::key(KeyCode::Esc));
        EXPECT_FALSE(has_question(c.f));
        // Further turns give the watch the chance to report the same disk state again, which must
        // not bring the answered question back.
        for (int i = 0; i < 20; ++i) c.f.turn();
        EXPECT_FALSE(has_question(c.f));  // that disk state is answered for
        EXPECT_EQ(c.f.buffer(c.id).text().to_string(), "mine original\n");
        EXPECT_TRUE(c.f.buffer(c.id).modified);
        // A plain save still will not write blindly: it asks again, where o overwrites.
        EXPECT_EQ(c.f.save(c.id), "Could not start save: external-change candidate is no longer current");
        // The refused save only returns its message; the new question turns up in later turns, so
        // it has to be waited for.
        ASSERT_TRUE(c.f.until([&] { return has_question(c.f); }));
        EXPECT_EQ(read_file(c.file), "theirs\n");
    }
    {
        SCOPED_TRACE("load");
        Conflict c;
        c.press(KeyEvent::chr('L', tui::modifier::Shift));
        // Loading takes more than the key press: the question stays in front, marked as loading,
        // until the disk contents have arrived and replaced the text.
        ASSERT_TRUE(c.f.state.external_change_prompts->front().loading);
        EXPECT_EQ(external_change_dialog(c.f.state)->body.back(), "Loading disk contents...");
        ASSERT_TRUE(c.f.until([&] { return !has_question(c.f); }));
        EXPECT_EQ(c.f.state.status_message, "Loaded disk contents; discarded editor changes");
        EXPECT_EQ(c.f.buffer(c.id).text().to_string(), "theirs\n");
        // The edits are gone and the text equals the disk, so nothing is left to save.
        EXPECT_FALSE(c.f.buffer(c.id).modified);
    }
    {
        SCOPED_TRACE("overwrite");
        Conflict c;
        c.press(KeyEvent::chr('o'));
        EXPECT_EQ(c.f.state.status_message, "Writing buffer...");
        // The question is kept while the write runs and goes away only once the save has
        // succeeded.
        ASSERT_TRUE(c.f.state.external_change_prompts->front().busy);
        c.f.editor.feed({KeyEvent::key(KeyCode::Esc)});  // nothing while it writes
        EXPECT_TRUE(c.f.state.external_change_prompts->front().busy);
        // No answer can be given at this stage, so the dialog must not offer one.
        EXPECT_TRUE(external_change_dialog(c.f.state)->hints.empty());
        ASSERT_TRUE(c.f.saved());
        EXPECT_EQ(c.f.state.status_message, "Buffer written");
        EXPECT_FALSE(has_question(c.f));
        EXPECT_EQ(read_file(c.file), "mine original\n");
        EXPECT_FALSE(c.f.buffer(c.id).modified);
    }
    {
        SCOPED_TRACE("ctrl-c keeps the editor contents");
        Conflict c;
        // The same state record serves as both arguments. The result tells whether there was a
        // question to cancel, so the second call, with the queue empty, returns false.
        EXPECT_TRUE(cancel_external_change_prompt(c.f.state, c.f.state));
        EXPECT_FALSE(has_question(c.f));
        EXPECT_FALSE(cancel_external_change_prompt(c.f.state, c.f.state));
        EXPECT_TRUE(c.f.buffer(c.id).modified);
    }
}

// Real turns of the loop until `done` holds.
bool turns_until(SaveFixture& f, const std::function<bool()>& done) {
    return f.loop_until([&](TurnEnd) { return done(); });
}

// The question comes by itself while the user types: the l of a word must not load the disk
// over the edits, nor an o overwrite the other program's change, however long the user goes on
// typing at an ordinary pace (every read between the keys finds the terminal empty). Once a
// pause has shown it, l loads the disk as one change that u takes back.
TEST(ExternalChangeEvents, KeysTypedAsTheQuestionAppearsNeverAnswerIt) {
    SaveFixture f;
    auto [file, id] = f.open_settled("a.txt", "original\n");
    // The i enters insert mode, "mine " is typed and type() turns \033 into Esc, which leaves the
    // text "mine original\n" and the editor in normal mode, where l and o would be ordinary
    // commands.
    f.editor.type("imine \033");
    replace_file(f.dir, file, "theirs\n");
    ASSERT_TRUE(turns_until(f, [&] { return has_question(f); }));

    // These are the two keys that would destroy something, pressed with no pause after the
    // question came up. Both are swallowed and the status line says so.
    f.editor.feed({KeyEvent::chr('l'), KeyEvent::chr('o')});
    EXPECT_EQ(f.state.status_message, "Keys typed as the question appeared were ignored");
    // Keys come 150 ms apart for 20 rounds, 3 seconds in all. The age of the question must
    // therefore not be what unlocks it; only a quiet spell after the last key may. Two pauses per
    // round make the loop read an empty terminal in between, which must not count as that spell by
    // itself.
    for (int i = 0; i < 20; ++i) {
        f.editor.pause(100ms);
        f.editor.pause(50ms);
        f.editor.feed({KeyEvent::chr(i % 2 ? 'k' : 'j')});
    }
    // Twice the pause falls 1 ms short and a dangerous key follows. Together the two pauses exceed
    // the delay, so this also shows that an ignored key starts the wait anew.
    f.editor.pause(kQuestionKeyDelay - 1ms);
    f.editor.feed({KeyEvent::chr('o')});
    f.editor.pause(kQuestionKeyDelay - 1ms);
    f.editor.feed({KeyEvent::chr('l')});
    ASSERT_TRUE(has_question(f));
    EXPECT_FALSE(f.state.external_change_prompts->front().loading);
    EXPECT_FALSE(f.state.external_change_prompts->front().busy);
    EXPECT_EQ(f.buffer(id).text().to_string(), "mine original\n");
    EXPECT_EQ(read_file(file), "theirs\n");

    // A pause of exactly the delay is enough, so the limit is inclusive.
    f.editor.pause(kQuestionKeyDelay);
    f.editor.feed({KeyEvent::chr('l')});
    ASSERT_TRUE(turns_until(f, [&] { return !has_question(f); }));
    EXPECT_EQ(f.state.status_message, "Loaded disk contents; discarded editor changes");
    EXPECT_EQ(f.buffer(id).text().to_string(), "theirs\n");
    EXPECT_FALSE(f.buffer(id).modified);
    // A single u must bring back the whole text from before the load, edits included. The buffer
    // is then modified again, as it no longer matches the disk, and Ctrl-R repeats the load.
    f.editor.type("u");
    EXPECT_EQ(f.buffer(id).text().to_string(), "mine original\n");
    EXPECT_TRUE(f.buffer(id).modified);
    f.editor.feed({KeyEvent::chr('r', tui::modifier::Control)});
    EXPECT_EQ(f.buffer(id).text().to_string(), "theirs\n");
}

TEST(ExternalChangeEvents, OverwriteOfAStateThatChangedAgainIsBlockedAndAsksAgain) {
    Conflict c;
    // No turn runs between this write and the answer, so the question still holds the snapshot of
    // "theirs\n", 7 bytes long.
    replace_file(c.f.dir, c.file, "theirs again\n");
    // Answer the question about the first outside version before the watch has seen the second.
    c.press(KeyEvent::chr('o'));
    // The first question may still be in the queue, so waiting for any question would end too
    // early. Length 13 is that of "theirs again\n" and picks out the one about the second version.
    // The test for a question comes first because front() needs a queue that is not empty.
    ASSERT_TRUE(c.f.until([&] {
        return has_question(c.f) && !c.f.state.external_change_prompts->front().busy &&
               c.f.state.external_change_prompts->front().snapshot.state()->length == 13;
    }));
    // The answer covered only the version that was asked about, so the later one must survive and
    // the edits must stay unsaved in the buffer.
    EXPECT_EQ(read_file(c.file), "theirs again\n");
    EXPECT_TRUE(c.f.buffer(c.id).modified);
}

// Unlike a changed file, a deleted one raises a question for an unmodified buffer too: there is no
// text to reload, and the buffer may hold the last copy.
TEST(ExternalChangeEvents, DeletedFileAsksAndCanBeRecreated) {
    for (bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        SaveFixture f;
        auto [file, id] = f.open_settled("gone.txt", "text\n");
        if (modified) f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "more ");
        std::filesystem::remove(file);
        ASSERT_TRUE(f.until([&] { return has_question(f); }));
        Dialog dialog = *external_change_dialog(f.state);
        EXPECT_EQ(dialog.title, "File deleted on disk");
        EXPECT_EQ(dialog.body, std::vector<std::string>{"\"" + file.string() + "\" was deleted outside nembra"});
        ASSERT_EQ(dialog.hints.size(), 2u);
        EXPECT_EQ(dialog.hints[0].label, "Recreate file");
        EXPECT_EQ(dialog.hints[1].label, "Keep editor contents");

        // Nothing to load.
        f.answer(KeyEvent::chr('l'));
        EXPECT_FALSE(f.state.external_change_prompts->front().loading);
        f.answer(KeyEvent::chr('o'));
        ASSERT_TRUE(f.saved());
        EXPECT_EQ(f.state.status_message, "Buffer written");
        EXPECT_EQ(read_file(file), modified ? "more text\n" : "text\n");
        EXPECT_FALSE(has_question(f));
    }
}

// The answer has queued a write when the buffer goes. The next turn must drop both the question
// and the pending entry, while the write itself is still carried out.
TEST(ExternalChangeEvents, ClosedBufferTakesItsQuestionAndSaveAlong) {
    Conflict c;
    c.press(KeyEvent::chr('o'));
    ASSERT_TRUE(c.f.state.pending_writes->contains(c.id));
    // The watch on the buffer ends before the buffer is removed.
    c.f.state.external_changes->unwatch_buffer(c.id);
    c.f.state.buffers.clear();
    c.f.turn();
    EXPECT_FALSE(has_question(c.f));
    EXPECT_TRUE(c.f.state.pending_writes->empty());
    // The queued write still ran: the text existed nowhere else.
    c.f.state.external_changes.reset();
    // The file is read straight after the reset, with no waiting, so destroying the object has to
    // finish the queued write first.
    EXPECT_EQ(read_file(c.file), "mine original\n");
}

TEST(ExternalChangeEvents, FileThatCannotBeInspectedOnlyOffersDismiss) {
    SaveFixture f;
    auto [file, id] = f.open_settled("a.txt", "text\n");
    std::filesystem::remove(file);
    // A directory now stands at the path: something is there, so it is not a deleted file, but it
    // cannot be read as a file either.
    std::filesystem::create_directory(file);
    ASSERT_TRUE(f.until([&] { return has_question(f); }));
    EXPECT_EQ(f.state.status_message, "Could not check file changes: only non-symlink regular disk files are supported");
    EXPECT_EQ(external_change_dialog(f.state)->title, "Could not inspect file");
    f.answer(KeyEvent::chr('o'));
    // With an unknown disk state, overwriting is not on offer, so o must not start a write.
    EXPECT_TRUE(f.state.pending_writes->empty());
    f.answer(KeyEvent::key(KeyCode::Esc));
    EXPECT_FALSE(has_question(f));
    EXPECT_EQ(f.buffer(id).text().to_string(), "text\n");
}

TEST(ExternalChangeEvents, OneQuestionPerBufferUpdatedInPlace) {
    Editor editor;
    // The editor state is used as its question queue alone; questions are put in directly, with no
    // file or watch behind them.
    QuestionQueue& state = *editor.state;
    // Only the length varies, so the number passed in is enough to tell one snapshot from another.
    auto snapshot = [](std::uint64_t length) {
        return DiskSnapshot::present(DiskFileState{"/w/a", length, {}, nullptr, std::nullopt});
    };
    queue_external_change_prompt(state, core::BufferId{1}, snapshot(1));
    queue_external_change_prompt(state, core::BufferId{2}, snapshot(1));
    state.external_change_prompts->front().message = "Save failed: x";
    // A newer disk state keeps the question's place and drops its old message.
    queue_external_change_prompt(state, core::BufferId{1}, snapshot(2));
    ASSERT_EQ(state.external_change_prompts->size(), 2u);
    EXPECT_EQ(state.external_change_prompts->front().buffer_id, core::BufferId{1});
    EXPECT_EQ(state.external_change_prompts->front().snapshot, snapshot(2));
    EXPECT_FALSE(state.external_change_prompts->front().message);
    // A question that is loading is left alone.
    state.external_change_prompts->back().loading = ExternalChangeQuestion::Loading{7, 0};
    queue_external_change_prompt(state, core::BufferId{2}, snapshot(3));
    // The snapshot of length 3 was not taken over: a load already running belongs to the state it
    // was started for.
    EXPECT_EQ(state.external_change_prompts->back().snapshot, snapshot(1));
}

// The dialog is computed from the question alone, so no editor or disk is needed here.
TEST(ExternalChangeEvents, DialogOfEachQuestionState) {
    auto path = std::filesystem::path("/w/a.txt");
    DiskFileState present{path, 1, {}, nullptr, std::nullopt};
    struct Case {
        const char* name;
        ExternalChangeQuestion question;
        std::string title;
        std::vector<std::string> body;
        std::vector<std::string> keys;
    };
    const std::string q = "\"/w/a.txt\"";
    // Questions are filled in the order loading, message, snapshot, buffer, busy. The busy and
    // loading ones carry the message "old", which must not appear: the progress line takes its
    // place and no keys are offered. Otherwise a message comes last in the body, after the reason
    // when the file is unreadable.
    std::vector<Case> cases = {
        {"busy", {std::nullopt, "old", DiskSnapshot::present(present), core::BufferId{1}, true}, "External file change",
         {q + " changed outside nembra", "Formatting and writing editor contents..."}, {}},
        {"loading", {ExternalChangeQuestion::Loading{1, 1}, "old", DiskSnapshot::present(present), core::BufferId{1}, false},
         "External file change", {q + " changed outside nembra", "Loading disk contents..."}, {}},
        {"present with message", {std::nullopt, "Save failed: x", DiskSnapshot::present(present), core::BufferId{1}, false},
         "File changed on disk", {q + " differs from the editor buffer", "Save failed: x"}, {"o", "l", "Esc"}},
        {"missing", {std::nullopt, std::nullopt, DiskSnapshot::missing(path), core::BufferId{1}, false}, "File deleted on disk",
         {q + " was deleted outside nembra"}, {"o", "Esc"}},
        {"unreadable with message",
         {std::nullopt, "again", DiskSnapshot::unreadable(path, "Permission denied", platform::IoErrorKind::PermissionDenied),
          core::BufferId{1}, false},
         "Could not inspect file", {q, "Permission denied", "again"}, {"Esc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog dialog = show_external_change_prompt(c.question);
        EXPECT_EQ(dialog.title, c.title);
        EXPECT_EQ(dialog.body, c.body);
        std::vector<std::string> keys;
        for (const KeyHint& hint : dialog.hints) keys.push_back(hint.key);
        EXPECT_EQ(keys, c.keys);
    }
}

// Which keys count depends on the disk state: l needs contents to load, o needs a state that can
// be written over, and Esc works for all three kinds.
TEST(ExternalChangeEvents, KeysOfTheQuestion) {
    DiskFileState present{"/w/a", 1, {}, nullptr, std::nullopt};
    ExternalChangeQuestion changed{std::nullopt, std::nullopt, DiskSnapshot::present(present), core::BufferId{1}, false};
    ExternalChangeQuestion gone{std::nullopt, std::nullopt, DiskSnapshot::missing("/w/a"), core::BufferId{1}, false};
    ExternalChangeQuestion bad{std::nullopt, std::nullopt,
                               DiskSnapshot::unreadable("/w/a", "no", platform::IoErrorKind::Other), core::BufferId{1}, false};
    using C = ExternalChangeChoice;
    using tui::modifier::Control;
    using tui::modifier::Shift;
    // A held key sends repeats, and these must not answer a question that appears under the
    // finger.
    KeyEvent repeat = KeyEvent::chr('o');
    repeat.kind = tui::KeyEventKind::Repeat;
    struct Case {
        const ExternalChangeQuestion* question;
        KeyEvent key;
        std::optional<C> choice;
    };
    // A capital letter counts with or without the Shift flag, as both forms are accepted for O. A
    // small o flagged with Shift does not, and neither does Control with o.
    for (const Case& c : {
             Case{&changed, KeyEvent::chr('o'), C::Overwrite},
             Case{&changed, KeyEvent::chr('O', Shift), C::Overwrite},
             Case{&changed, KeyEvent::chr('O'), C::Overwrite},
             Case{&changed, KeyEvent::chr('o', Shift), std::nullopt},
             Case{&changed, KeyEvent::chr('o', Control), std::nullopt},
             Case{&changed, repeat, std::nullopt},
             Case{&changed, KeyEvent::chr('l'), C::Load},
             Case{&changed, KeyEvent::key(KeyCode::Esc), C::Keep},
             Case{&gone, KeyEvent::chr('o'), C::Overwrite},
             Case{&gone, KeyEvent::chr('l'), std::nullopt},
             Case{&bad, KeyEvent::chr('o'), std::nullopt},
             Case{&bad, KeyEvent::chr('L', Shift), std::nullopt},
             Case{&bad, KeyEvent::key(KeyCode::Esc), C::Keep},
         }) {
        SCOPED_TRACE(::testing::PrintToString(c.key.character) + " mods " + std::to_string(c.key.modifiers));
        EXPECT_EQ(choose_external_change_action(*c.question, c.key), c.choice);
    }
    // Even Esc, which the other states accept, gives no choice while a write is running.
    ExternalChangeQuestion busy = changed;
    busy.busy = true;
    EXPECT_EQ(choose_external_change_action(busy, KeyEvent::key(KeyCode::Esc)), std::nullopt);
}

}  // namespace
}  // namespace nembra::app
