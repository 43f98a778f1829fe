#pragma once
// A spell checker whose worker is the test: requests are read and results written by hand, so
// the run loop's side of the protocol is driven step by step.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/src/spelling/spell_checker.hpp"

namespace nembra::app {

struct ManualSpellChecker {
    std::pair<platform::Sender<SpellCheckRequest>, platform::Receiver<SpellCheckRequest>> requests =
        platform::make_bounded_channel<SpellCheckRequest>(kSpellChannelCapacity);
    std::pair<platform::Sender<SpellCheckResult>, platform::Receiver<SpellCheckResult>> results =
        platform::make_bounded_channel<SpellCheckResult>(kSpellChannelCapacity);
    SpellChecker checker{requests.first, std::move(results.second), {}, {}};

    SpellCheckRequestCheck next_check() {
        for (;;) {
            auto got = requests.second.try_recv();
            EXPECT_TRUE(got.has_value());
            if (!got) return {};
            if (auto* check = std::get_if<SpellCheckRequestCheck>(&*got)) return std::move(*check);
        }
    }
    void answer(core::BufferId buffer, std::uint64_t version, std::uint64_t generation, std::vector<Misspelling> found) {
        ASSERT_TRUE(results.first.try_send(SpellChecked{std::move(found), buffer, version, version, generation}));
    }
    // Sends the buffer, answers with `found` at once and takes the answer.
    void report(const core::Buffer& buffer, std::vector<Misspelling> found) {
        request_spell_check(checker, buffer);
        (void)next_check();
        answer(buffer.id(), buffer.version(), checker.words_generation, std::move(found));
        EXPECT_EQ(poll_spell_results(checker), std::nullopt);
    }
};

}  // namespace nembra::app
