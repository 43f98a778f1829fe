// Inlay hints: how the protocol's hints become drawn texts, and how cached hints follow edits
// while a fresh answer is awaited.
#include <gtest/gtest.h>

#include "core/src/lsp/inlay_hints.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;
using K = InlayHintKind;

DisplayInlayHint hint(uint64_t offset, K kind) { return DisplayInlayHint{kind == K::Type ? "t" : "p", offset, kind}; }

TEST(InlayHints, FollowEditsByTheCharacterTheyStickTo) {
    // The hints in before are shifted in place and then held against after, which also fixes their
    // order and drops the hints whose character is gone.
    struct Case {
        const char* what;
        // The range from start to old_end gives way to new_len. A hint behind it moves by new_len
        // - (old_end - start): in the replacement row 3 - 5 = -2 takes 20 to 18 and 10 to 8.
        uint64_t start, old_end, new_len;
        // In the deletion of 5 to 10, the parameter hint at 5 and the type hint at 10 go with the
        // characters they stuck to. The type hint at 5 stays, the parameter hint at 10 falls back
        // to 5, and 12 becomes 7.
        std::vector<DisplayInlayHint> before, after;
        bool changed;
    } cases[] = {
        {"typing at a parameter hint leaves it in front", 10, 10, 1, {hint(10, K::Parameter)}, {hint(10, K::Parameter)}, false},
        {"typing at a type hint moves it behind", 10, 10, 1, {hint(10, K::Type)}, {hint(11, K::Type)}, true},
        {"a deletion",
         5,
         10,
         0,
         {hint(5, K::Parameter), hint(5, K::Type), hint(10, K::Type), hint(10, K::Parameter), hint(12, K::Type)},
         {hint(5, K::Type), hint(5, K::Parameter), hint(7, K::Type)},
         true},
        {"a replacement", 5, 10, 3, {hint(10, K::Parameter), hint(20, K::Type)}, {hint(8, K::Parameter), hint(18, K::Type)}, true},
        {"an edit after every hint", 30, 31, 0, {hint(3, K::Type)}, {hint(3, K::Type)}, false},
    };
    for (Case& c : cases) {
        TextChange change;
        change.start = c.start;
        change.old_end = c.old_end;
        change.new_len = c.new_len;
        // Starting from false, the rows that expect no change hold whether the call clears the
        // flag or leaves it alone.
        bool changed = false;
        shift_inlay_hints_through_change(c.before, change, changed);
        EXPECT_EQ(c.before, c.after) << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
    }
}

TEST(InlayHints, OnlyTypeAndParameterHintsWithTextAreShown) {
    Buffer buffer("int a;\nf(x);\n");
    struct Case {
        json hint;
        // Empty where the hint has no kind, a kind other than 1 or 2, an empty label or no
        // position.
        std::optional<DisplayInlayHint> shown;
    } cases[] = {
        {{{"position", {{"line", 0u}, {"character", 5u}}}, {"label", "x"}, {"kind", 1}, {"paddingLeft", true}, {"paddingRight", true}},
         DisplayInlayHint{" x ", 5, K::Type}},
        {{{"position", {{"line", 1u}, {"character", 2u}}}, {"label", json::array({{{"value", "va"}}, {{"value", "lue:"}}})}, {"kind", 2}},
         DisplayInlayHint{"value:", 9, K::Parameter}},
        {{{"position", {{"line", 0u}, {"character", 99u}}}, {"label", "end"}, {"kind", 1}}, DisplayInlayHint{"end", 6, K::Type}},
        {{{"position", {{"line", 0u}, {"character", 1u}}}, {"label", "no kind"}}, std::nullopt},
        {{{"position", {{"line", 0u}, {"character", 1u}}}, {"label", "other"}, {"kind", 3}}, std::nullopt},
        {{{"position", {{"line", 0u}, {"character", 1u}}}, {"label", ""}, {"kind", 1}}, std::nullopt},
        {{{"label", "nowhere"}, {"kind", 1}}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(convert_inlay_hint(c.hint, buffer), c.shown) << c.hint.dump();
}

}  // namespace
}  // namespace nembra::core
