// What the spelling review tells the user through the run loop: the outcome of its dictionary
// keys and the buffers it could not check, on the panel itself, which covers the status line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "app/tests/flushed_screen.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/buffer_open.hpp"
#include "core/src/motion.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/testing/environment.hpp"

namespace nembra::app {
namespace {

class SpellingReviewLoop : public ::testing::Test {
protected:
    // The global dictionary is written under the state directory.
    void SetUp() override { platform::test_support::set_environment_variable("XDG_STATE_HOME", (state_ / "state").string()); }
    void TearDown() override { platform::test_support::remove_environment_variable("XDG_STATE_HOME"); }

    // Turns until the worker's answer for the first buffer is in.
    static void wait_for_check(Editor& e) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (spell_status_for_buffer(*e.state->spell, e.buffer()) == SpellStatus::NotChecked &&
               std::chrono::steady_clock::now() < deadline) {
            e.turn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(spell_status_for_buffer(*e.state->spell, e.buffer()), SpellStatus::NotChecked);
    }
    // The whole screen as a terminal shows the last frame.
    static std::string flushed(Editor& e) {
        nembra::testing::FlushedScreen screen(e.state->screen_size.columns, e.state->screen_size.rows);
        screen.show(*e.terminal.last_frame());
        std::string out;
        for (std::uint16_t y = 0; y < e.state->screen_size.rows; ++y) out += screen.row(y) + "\n";
        return out;
    }
    static bool shows(const std::string& screen, std::string_view text) {
        return screen.find(text) != std::string::npos;
    }

    nembra::testing::TempDir state_;
};

TEST_F(SpellingReviewLoop, TheOutcomeOfADictionaryKeyIsShownOnThePanel) {
    if (std::filesystem::path::preferred_separator != '/')
        GTEST_SKIP() << "Windows' state folder is the known local application data folder, which no variable moves: "
                        "the test would write the user's own global dictionary";
    struct Case {
        std::string_view text;
        tui::KeyEvent key;
        std::string_view shown;
    };
    const Case cases[] = {
        {"Teh cat sat\n", KeyEvent::chr(U'g', modifier::Control), "Added 1 word to the global dictionary"},
        {"Teh cat sat\n", KeyEvent::chr(U'w', modifier::Control),
         "E: workspace dictionary requires an active managed workspace"},
        {"the cat sat\n", KeyEvent::chr(U'g', modifier::Control), "No spelling errors selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Editor e(startup_with(c.text), {100, 24});
        wait_for_check(e);
        e.ex("spell-errors");
        ASSERT_EQ(e.state->mode, Mode::Spelling);
        e.feed({c.key});
        e.turn();
        const std::string screen = flushed(e);
        EXPECT_TRUE(shows(screen, c.shown)) << screen;
        // The next key's own outcome replaces it.
        e.feed({KeyEvent::key(KeyCode::Down)});
        e.turn();
        EXPECT_FALSE(shows(flushed(e), c.shown)) << flushed(e);
    }
}

TEST_F(SpellingReviewLoop, ABufferTooLargeToCheckIsNamedAndNotReportedClean) {
    std::string big;
    while (big.size() <= kMaxSpellCheckBytes) big += "Teh cat sat on the mat\n";
    std::ofstream(state_ / "big.txt") << big;
    RunLoopStartup startup = startup_with("");
    auto loaded = core::load_buffer_from_path(state_ / "big.txt");
    ASSERT_TRUE(loaded);
    startup.buffer = std::move(*loaded);
    Editor e(std::move(startup), {120, 24});
    e.ex("spell-errors");
    ASSERT_EQ(e.state->mode, Mode::Spelling);
    e.turn();
    const std::string screen = flushed(e);
    EXPECT_TRUE(shows(screen, "Not checked (over 2 MiB): " + (state_ / "big.txt").string())) << screen;
    EXPECT_TRUE(shows(screen, "No spelling errors in the checked buffers")) << screen;
    EXPECT_FALSE(shows(screen, "No spelling errors in open workspace buffers")) << screen;
}

// A line of the global dictionary that holds no word costs nothing: the editor starts without
// a notice, the file's words are accepted, and an add rewrites the file with that line kept.
TEST_F(SpellingReviewLoop, AGlobalDictionaryLineThatIsNoWordIsIgnoredAndKept) {
    if (std::filesystem::path::preferred_separator != '/')
        GTEST_SKIP() << "Windows' state folder is the known local application data folder, which no variable moves: "
                        "the test would write the user's own global dictionary";
    std::filesystem::create_directories(state_ / "state/nembra/spell");
    const auto file = state_.write("state/nembra/spell/global.txt", "Tset\ntwo words\nabc1\r\n");
    Editor e(startup_with("tset speling\n"), {100, 24});
    EXPECT_EQ(e.state->status_message, std::nullopt);
    wait_for_check(e);
    const auto errors = cached_spell_errors_for_buffer(*e.state->spell, e.buffer());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].word, "speling");
    e.keys("w");
    e.ex("spell-add-global");
    EXPECT_EQ(e.state->status_message, "Added \"speling\" to the global dictionary");
    EXPECT_EQ(nembra::testing::read_file(file), "speling\ntset\ntwo words\nabc1\r\n");
}

}  // namespace
}  // namespace nembra::app
