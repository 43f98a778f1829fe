/*
 * Produces the palette's rows for one of three contexts, with the input each row replays. For the
 * editor, normal_entries walks the bindings twice, first deciding which aliases fold into another
 * row and then writing the rows, and finally adds the built-in commands whose action has no
 * binding. Explorer and hunk view rows come from the fixed hint tables, whose labels are both
 * shown and parsed into keys. build_palette_entries sorts whichever list was made. The context
 * codes 0, 1 and 2 link rows, labels and modes, so the functions that convert them must change
 * together.
 */
#include "app/src/palette/palette_entries.hpp"

#include <algorithm>
#include <array>

#include "app/src/keys/ex_command.hpp"
#include "app/src/keys/key_notation.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

using Cat = KeybindingCategory;
using K = ActionKind;

// Indexed by the numeric value of KeybindingCategory, so the order must follow the enum and a new
// category needs its name at the same place.
constexpr std::array<std::string_view, 16> kCategoryNames = {
    "Motion", "Operator", "Editing", "View",    "Mode",     "Search", "Window", "Explorer",
    "Git",    "Picker",   "LSP",     "Diagnostics", "Command", "Logs",   "Health", "Debug",
};

// The built-in commands the editor's palette offers, in the order of their rows.
const std::vector<const ExCommandRow*>& palette_ex_commands() {
    // Built on the first call and then kept. The pointers refer to elements of ex_command_rows(),
    // which must therefore stay in place as long as the list is used.
    static const std::vector<const ExCommandRow*> commands = [] {
        std::vector<const ExCommandRow*> out;
        for (const ExCommandRow& row : ex_command_rows())
            if (row.palette) out.push_back(&row);
        return out;
    }();
    return commands;
}

struct Hint {
    std::string_view label;
    std::string_view description;
};

constexpr Hint kExplorerCommonHints[] = {
    {"1", "switch to Commander"}, {"2", "switch to Git"}, {"3", "switch to Workspaces"}, {"Esc", "close workspace"},
};

// Ctrl-d, Ctrl-Shift-d and F4 to F8 become raw events in commander_raw_key. The other labels go to
// parse_hint_key_label, which splits a name it does not know into single characters, so a new
// named key needs support in one of the two.
constexpr Hint kCommanderHints[] = {
    {"Ctrl-p", "open command palette"},
    {"Ctrl-h", "focus left pane"},
    {"Ctrl-l", "focus right pane"},
    {"w", "add the focused directory as a workspace"},
    {"j", "move selection down"},
    {"k", "move selection up"},
    {"Enter", "open the cursor file, or drill into a directory"},
    {"l", "drill into the cursor directory"},
    {"h", "go to parent directory"},
    {"s", "open the cursor file in a horizontal split"},
    {"v", "open the cursor file in a vertical split"},
    {"p", "toggle preview of the cursor file"},
    {"J", "scroll preview down"},
    {"K", "scroll preview up"},
    {"{", "scroll preview to the previous paragraph"},
    {"}", "scroll preview to the next paragraph"},
    {"Space", "toggle item selection"},
    {"/", "search focused pane"},
    {"n", "repeat search forward"},
    {"N", "repeat search backward"},
    {"Ctrl-d", "calculate the cursor directory size"},
    {"Ctrl-Shift-d", "calculate all visible directory sizes"},
    {"yy", "copy selected items to the opposite pane"},
    {"=", "match the opposite pane to the focused directory"},
    {"cc", "rename the cursor item"},
    {"dd", "permanently delete selected items"},
    {"o", "create a file or directory"},
    {"F4", "open the cursor file in the editor"},
    {"F5", "copy selected items to the opposite pane"},
    {"F6", "rename the cursor item"},
    {"F7", "create a file or directory"},
    {"F8", "permanently delete selected items"},
};

constexpr Hint kGitTabHints[] = {
    {"j", "move selection down"},
    {"k", "move selection up"},
    {"h", "collapse directory or select its parent"},
    {"l", "expand a directory or open a file"},
    {"Enter", "expand a directory or open a file"},
    {"s", "open the selected file in a horizontal split"},
    {"v", "open the selected file in a vertical split"},
    {"/", "search modified files"},
    {"n", "repeat search forward"},
    {"N", "repeat search backward"},
    {"r", "refresh repository status"},
};

// These labels never reach commander_raw_key, so one such as `F4` here would be replayed as the
// two characters F and 4.
constexpr Hint kWorkspacesHints[] = {
    {"j", "move selection down"},
    {"k", "move selection up"},
    {"Home", "jump to the first workspace"},
    {"End", "jump to the last workspace"},
    {"PgDn", "move down by one page"},
    {"PgUp", "move up by one page"},
    {"Enter", "activate the selected workspace"},
    {"a", "add the current workspace root"},
    {"r", "rename the selected workspace"},
    {"J", "move the selected workspace down"},
    {"K", "move the selected workspace up"},
    {"d", "remove the selected workspace"},
};

// Read by parse_hint_key_notation, so control and named keys need angle brackets here; `Ctrl-d`
// would become six plain characters.
constexpr Hint kGitHunkHints[] = {
    {"j", "move selection down"},
    {"k", "move selection up"},
    {"[h", "previous hunk"},
    {"]h", "next hunk"},
    {"<C-d>", "half page down"},
    {"<C-u>", "half page up"},
    {"<PageDown>", "full page down"},
    {"<PageUp>", "full page up"},
    {"g", "first row"},
    {"G", "last row"},
    {"s", "stage selected hunk"},
    {"d", "discard selected hunk"},
    {"r", "refresh hunk view"},
    {"w", "save and refresh hunk view"},
    {"q", "close hunk view"},
};

// Counts code points, not bytes or screen cells: a two-byte é counts as one. The loop relies on
// decode_utf8 reporting a non-zero length.
std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += core::decode_utf8(text, i).length) ++n;
    return n;
}

// Text at or over `width` gets no padding, so the columns after it shift right.
void append_padded(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    for (std::size_t n = char_count(text); n < width; ++n) out += ' ';
}

std::vector<KeyStroke> plain_characters(std::string_view text) {
    std::vector<KeyStroke> keys;
    for (std::size_t i = 0; i < text.size();) {
        const core::DecodedCodePoint d = core::decode_utf8(text, i);
        keys.push_back(KeyStroke::ch(d.code_point));
        i += d.length;
    }
    return keys;
}

// Leaves `keys` and `raw_key` unset; the caller has to fill one in, or Enter on the row would
// queue nothing.
PaletteEntry make_entry(Cat category, std::uint8_t context, std::string_view description, std::string_view key_text) {
    PaletteEntry e;
    auto [text, column] = format_keybinding_row(category, context, description, key_text);
    e.text = std::move(text);
    e.key_column = column;
    e.context = context;
    return e;
}

// The alias keys `ga` and `gb` turn `save` into `save  (alias: ga, gb)`; with no aliases the
// description comes back unchanged.
std::string with_aliases(std::string description, const std::vector<std::string>& alias_keys) {
    if (alias_keys.empty()) return description;
    description += "  (alias: ";
    for (std::size_t i = 0; i < alias_keys.size(); ++i) {
        if (i) description += ", ";
        description += alias_keys[i];
    }
    return description + ")";
}

std::vector<PaletteEntry> normal_entries(const KeymapNode& keymap, std::span<const std::string> aliases) {
    std::vector<Binding> bindings;
    collect_bindings(keymap, bindings);
    const std::vector<const ExCommandRow*>& commands = palette_ex_commands();
    // Alias key texts folded into the row of an equal action or of a built-in command.
    std::vector<std::pair<Action, std::vector<std::string>>> action_aliases;
    std::vector<std::vector<std::string>> command_aliases(commands.size());
    // Holds addresses of `keys` members inside `bindings`, so that vector must not grow or be
    // reordered from here on.
    std::vector<const std::vector<KeyStroke>*> hidden;
    // The returned reference points into `action_aliases` and may dangle once another action is
    // added, so it is used at once and not kept.
    auto aliases_of = [&](const Action& action) -> std::vector<std::string>& {
        for (auto& [a, texts] : action_aliases)
            if (a == action) return texts;
        return action_aliases.emplace_back(action, std::vector<std::string>{}).second;
    };
    for (const Binding& b : bindings) {
        // An alias index beyond the configured list is passed over, and that binding keeps a row
        // of its own.
        if (b.action->kind != K::Alias || b.action->alias_index >= aliases.size()) continue;
        const std::string& command = aliases[b.action->alias_index];
        const std::string key_text = format_key_sequence(b.keys);
        if (const std::optional<Action> equivalent = action_for_ex_command(command)) {
            // An alias folds into an action only when a different key sequence carries that
            // action, since that binding's row is what will show the alias key. Otherwise the
            // alias goes on to the built-in commands below.
            const bool bound_elsewhere = std::ranges::any_of(
                bindings, [&](const Binding& o) { return o.keys != b.keys && *o.action == *equivalent; });
            if (bound_elsewhere) {
                aliases_of(*equivalent).push_back(key_text);
                hidden.push_back(&b.keys);
                continue;
            }
        }
        // An alias that matches no offered command either is not hidden, so the second pass gives
        // it its own row.
        for (std::size_t i = 0; i < commands.size(); ++i) {
            if (commands[i]->name == command) {
                command_aliases[i].push_back(key_text);
                hidden.push_back(&b.keys);
                break;
            }
        }
    }
    std::vector<PaletteEntry> out;
    for (const Binding& b : bindings) {
        if (std::ranges::find(hidden, &b.keys) != hidden.end()) continue;
        std::string description = action_description(*b.action, aliases);
        // When several keys carry the action, each of their rows lists the aliases.
        for (const auto& [a, texts] : action_aliases)
            if (a == *b.action) description = with_aliases(std::move(description), texts);
        PaletteEntry e = make_entry(action_category(*b.action), 0, description, format_key_sequence(b.keys));
        e.keys = b.keys;
        out.push_back(std::move(e));
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const ExCommandRow& c = *commands[i];
        // A command whose action has a binding is already covered by that binding's row. Its alias
        // keys are not lost, because the first pass put them on the action rather than on the
        // command.
        if (const std::optional<Action> equivalent = action_for_ex_command(c.name))
            if (std::ranges::any_of(bindings, [&](const Binding& b) { return *b.action == *equivalent; })) continue;
        PaletteEntry e =
            make_entry(c.palette->category, 0, with_aliases(c.palette->description, command_aliases[i]), ":" + c.name);
        // The row replays the typed command line: a command named `x` becomes the strokes `:`, `x`
        // and Enter.
        std::vector<KeyStroke> keys{KeyStroke::ch(U':')};
        for (const KeyStroke& k : plain_characters(c.name)) keys.push_back(k);
        keys.push_back(KeyStroke::named(KeyCode::Enter));
        e.keys = std::move(keys);
        out.push_back(std::move(e));
    }
    return out;
}

// The commander reads these keys raw rather than through the keymap.
std::optional<tui::KeyEvent> commander_raw_key(std::string_view label) {
    // Exactly two characters are required, so `F5` becomes fn(5) from '5' - '0', while `F3` and
    // `F10` fall through.
    if (label.size() == 2 && label[0] == 'F' && label[1] >= '4' && label[1] <= '8')
        return tui::KeyEvent::fn(static_cast<std::uint8_t>(label[1] - '0'));
    if (label == "Ctrl-d") return tui::KeyEvent::chr(U'd', tui::modifier::Control);
    if (label == "Ctrl-Shift-d") return tui::KeyEvent::chr(U'D', tui::modifier::Control | tui::modifier::Shift);
    return std::nullopt;
}

std::vector<PaletteEntry> explorer_entries(state::ExplorerSurface surface) {
    std::vector<PaletteEntry> out;
    for (const Hint& h : kExplorerCommonHints) {
        PaletteEntry e = make_entry(Cat::Explorer, 1, h.description, h.label);
        e.keys = parse_hint_key_label(h.label);
        out.push_back(std::move(e));
    }
    std::span<const Hint> hints = kCommanderHints;
    if (surface == state::ExplorerSurface::Git) hints = kGitTabHints;
    if (surface == state::ExplorerSurface::Workspaces) hints = kWorkspacesHints;
    for (const Hint& h : hints) {
        PaletteEntry e = make_entry(Cat::Explorer, 1, h.description, h.label);
        // Only the commander gets raw events. One of `raw_key` and `keys` is set, not both,
        // because run_entry would ignore the raw key if `keys` were present.
        std::optional<tui::KeyEvent> raw =
            surface == state::ExplorerSurface::Commander ? commander_raw_key(h.label) : std::nullopt;
        if (raw)
            e.raw_key = raw;
        else
            e.keys = parse_hint_key_label(h.label);
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<PaletteEntry> git_hunk_entries() {
    std::vector<PaletteEntry> out;
    for (const Hint& h : kGitHunkHints) {
        PaletteEntry e = make_entry(Cat::Git, 2, h.description, h.label);
        e.keys = parse_hint_key_notation(h.label);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace

// The cast makes the enumerator values matter: Explorer must be 1 and GitHunks 2, as
// palette_mode_for_code and the literals given to make_entry assume.
std::uint8_t palette_context_code(PaletteContext context) { return static_cast<std::uint8_t>(context.kind); }

std::string_view palette_context_label(PaletteContext context) {
    switch (context.kind) {
        case PaletteContext::Kind::Normal: return "Normal";
        case PaletteContext::Kind::Explorer: return "Explorer";
        case PaletteContext::Kind::GitHunks: return "GitHunks";
    }
    return "Normal";
}

Mode palette_mode_for_code(std::uint8_t code) {
    if (code == 1) return Mode::Explorer;
    if (code == 2) return Mode::GitHunks;
    return Mode::Normal;
}

// Goes through the code so that this mode and the one run_entry derives from an entry share one
// mapping; if they differed, Enter would replay nothing.
Mode palette_return_mode(PaletteContext context) { return palette_mode_for_code(palette_context_code(context)); }

std::string_view keybinding_category_name(KeybindingCategory category) {
    return kCategoryNames[static_cast<std::size_t>(category)];
}

std::pair<std::string, std::size_t> format_keybinding_row(KeybindingCategory category, std::uint8_t context_code,
                                                          std::string_view description, std::string_view key_text) {
    // Codes over 2 are clamped to the last kind. The explorer surface is only filler, as the label
    // depends on the kind alone.
    const PaletteContext context{static_cast<PaletteContext::Kind>(std::min<std::uint8_t>(context_code, 2)),
                                 state::ExplorerSurface::Commander};
    std::string text;
    append_padded(text, keybinding_category_name(category), 11);
    text += ' ';
    append_padded(text, palette_context_label(context), 8);
    text += ' ';
    append_padded(text, description, 42);
    text += ' ';
    // When each field fits, this is 11 + 1 + 8 + 1 + 42 + 1 = 64; a description of 50 characters
    // moves it to 72.
    const std::size_t column = char_count(text);
    text += key_text;
    return {std::move(text), column};
}

std::vector<KeyStroke> parse_hint_key_label(std::string_view label) {
    if (label == "Esc") return {KeyStroke::named(KeyCode::Esc)};
    if (label == "End") return {KeyStroke::named(KeyCode::End)};
    if (label == "Home") return {KeyStroke::named(KeyCode::Home)};
    if (label == "PgUp") return {KeyStroke::named(KeyCode::PageUp)};
    if (label == "PgDn") return {KeyStroke::named(KeyCode::PageDown)};
    if (label == "Enter") return {KeyStroke::named(KeyCode::Enter)};
    if (label == "Space") return {KeyStroke::ch(U' ')};
    if (label == "Ctrl-h" || label == "Ctrl-l" || label == "Ctrl-p")
        return {KeyStroke::ch(static_cast<char32_t>(label.back()), true)};
    // The matches above are exact, so `yy` arrives here as two strokes, and an unlisted `Ctrl-x`
    // would arrive as six.
    return plain_characters(label);
}

std::vector<KeyStroke> parse_hint_key_notation(std::string_view notation) {
    if (notation == "<C-d>") return {KeyStroke::ch(U'd', true)};
    if (notation == "<C-u>") return {KeyStroke::ch(U'u', true)};
    if (notation == "<Esc>") return {KeyStroke::named(KeyCode::Esc)};
    if (notation == "<PageUp>") return {KeyStroke::named(KeyCode::PageUp)};
    if (notation == "<PageDown>") return {KeyStroke::named(KeyCode::PageDown)};
    return plain_characters(notation);
}

std::vector<PaletteEntry> build_palette_entries(const KeymapNode& keymap, std::span<const std::string> aliases,
                                                PaletteContext context) {
    std::vector<PaletteEntry> out;
    switch (context.kind) {
        case PaletteContext::Kind::Normal: out = normal_entries(keymap, aliases); break;
        case PaletteContext::Kind::Explorer: out = explorer_entries(context.explorer); break;
        case PaletteContext::Kind::GitHunks: out = git_hunk_entries(); break;
    }
    // The category leads each text, so rows of one category end up together; rows with equal text
    // keep the order they were built in.
    std::ranges::stable_sort(out, {}, &PaletteEntry::text);
    return out;
}

}  // namespace nembra::app
