/*
 * Compares actions, words their descriptions and translates them to and from configuration names
 * and Ex commands. The lookups scan the shared row tables in order and stop at the first match.
 * Kinds with a payload are described from that payload; the others take their row's text through a
 * table indexed by kind.
 */
#include "app/src/keys/action.hpp"

#include <array>

#include <fmt/format.h>

#include "app/src/keys/ex_command.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

using K = ActionKind;

// Indexed by the numeric value of MotionKind, so the order must follow the enum: Down stands
// before Up here, while kDirectionNames has Up before Down.
constexpr std::string_view kMotionNames[] = {
    "Left",     "Right",         "Down",    "Up",        "WordForward",      "WordEnd",
    "WordBackward", "LineStart", "FirstNonBlank", "LineEnd", "FirstLine", "LastLine",
    "ParagraphForward", "ParagraphBackward", "FindChar", "MatchingBracket",
};
constexpr std::string_view kOperatorNames[] = {"Delete", "Change", "Yank", "Reindent"};
constexpr std::string_view kDirectionNames[] = {"Left", "Right", "Up", "Down"};

// A character as a character literal shows it: quotes and backslashes escaped, control
// characters as \u{..}.
std::string char_literal(char32_t c) {
    std::string out = "'";
    switch (c) {
        case U'\'': out += "\\'"; break;
        case U'\\': out += "\\\\"; break;
        case U'\n': out += "\\n"; break;
        case U'\r': out += "\\r"; break;
        case U'\t': out += "\\t"; break;
        case U'\0': out += "\\0"; break;
        default:
            if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
                (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
                out += fmt::format("\\u{{{:x}}}", static_cast<uint32_t>(c));
            } else {
                core::append_utf8(out, c);
            }
    }
    out += '\'';
    return out;
}

std::string motion_debug_form(const Motion& m) {
    const std::string_view name = kMotionNames[static_cast<size_t>(m.kind)];
    switch (m.kind) {
        case MotionKind::WordForward:
        case MotionKind::WordEnd:
        case MotionKind::WordBackward: return fmt::format("{}({})", name, m.big);
        case MotionKind::FindChar:
            return fmt::format("FindChar {{ forward: {}, till: {}, target: {} }}", m.forward,
                               m.till, char_literal(m.target));
        default: return std::string(name);
    }
}

// The description of each kind without a payload, from its row.
const std::array<std::string_view, kActionKindCount>& descriptions_by_kind() {
    // Built on first use and kept from then on. Kinds whose rows carry no description stay empty,
    // and of several described rows of one kind the last one wins.
    static const auto descriptions = [] {
        std::array<std::string_view, kActionKindCount> out{};
        for (const ActionRow& r : action_rows())
            if (!r.description.empty()) out[static_cast<std::size_t>(r.action.kind)] = r.description;
        return out;
    }();
    return descriptions;
}

}  // namespace

bool operator==(const Action& a, const Action& b) {
    if (a.kind != b.kind) return false;
    // Only the payload of the shared kind is compared, so a stray value in another field makes no
    // difference. A new kind with a payload needs a case here, or the default would call all its
    // actions equal.
    switch (a.kind) {
        case K::Motion: return a.motion == b.motion;
        case K::Operator: return a.op == b.op;
        case K::FocusWindow:
        case K::ResizeWindow: return a.direction == b.direction;
        case K::AdjustWindowSize: return a.dimension == b.dimension && a.increase == b.increase;
        case K::StartFindChar: return a.forward == b.forward && a.till == b.till;
        case K::Alias: return a.alias_index == b.alias_index;
        default: return true;
    }
}

bool keymap_action_eq(const Action& a, const Action& b) { return a == b; }

std::string action_description(const Action& action, std::span<const std::string> aliases) {
    switch (action.kind) {
        case K::Motion: return "Motion: " + motion_debug_form(action.motion);
        case K::Operator:
            return fmt::format("Operator: {}", kOperatorNames[static_cast<size_t>(action.op)]);
        case K::FocusWindow:
            return fmt::format("Focus window: {}",
                               kDirectionNames[static_cast<size_t>(action.direction)]);
        case K::ResizeWindow:
            return fmt::format("Resize window toward: {}",
                               kDirectionNames[static_cast<size_t>(action.direction)]);
        case K::AdjustWindowSize:
            return fmt::format("{} window {}", action.increase ? "Increase" : "Decrease",
                               action.dimension == WindowDimension::Width ? "width" : "height");
        case K::StartFindChar:
            // Till picks t over f and a backward search the capital, so forward without till reads
            // "f" and backward with till "T".
            return fmt::format("Find char: {}", action.forward ? (action.till ? "t" : "f")
                                                               : (action.till ? "T" : "F"));
        case K::Alias:
            if (action.alias_index < aliases.size()) return "Run: :" + aliases[action.alias_index];
            return "Run: <unknown alias>";
        default: return std::string(descriptions_by_kind()[static_cast<size_t>(action.kind)]);
    }
}

std::optional<Action> action_for_ex_command(std::string_view name) {
    // A known name whose row has no action ends the search with none, as "wq" does.
    for (const ExCommandRow& row : ex_command_rows())
        if (row.name == name) return row.action ? std::optional(Action::plain(*row.action)) : std::nullopt;
    return std::nullopt;
}

std::optional<Action> action_from_config_name(std::string_view name) {
    // Rows that only the defaults bind have an empty name, which an empty query would otherwise
    // match.
    if (name.empty()) return std::nullopt;
    for (const ActionRow& r : action_rows())
        if (r.config_name == name) return r.action;
    return std::nullopt;
}

std::optional<std::string_view> action_config_name(const Action& action) {
    // Payloads count here, unlike in action_category, so focusing left and focusing right can have
    // names of their own.
    for (const ActionRow& r : action_rows())
        if (!r.config_name.empty() && r.action == action) return r.config_name;
    return std::nullopt;
}

KeybindingCategory action_category(const Action& action) {
    // The kind alone decides: every payload of a kind gets the category of its first row, and a
    // kind without a row gets Command.
    for (const ActionRow& r : action_rows())
        if (r.action.kind == action.kind) return r.category;
    return KeybindingCategory::Command;
}

}  // namespace nembra::app
