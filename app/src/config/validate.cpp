/*
 * Turns a raw configuration into the final one, section by section, collecting a warning for each
 * value it cannot use as written. The sections share one Config and one warning list through
 * Validator, and some read what earlier ones stored: profiles look up adapters, aliases are bound
 * against the keymap, and filetype lists look up formatters. The call order in validate_config
 * therefore decides both the result and the order of the warnings.
 */
#include "app/src/config/validate.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "app/src/keys/keymap_config.hpp"
#include "app/src/base/language_catalog.hpp"
#include "app/src/base/text_escape.hpp"
#include "app/src/base/white_space.hpp"

namespace nembra::app {
namespace {

std::string_view trimmed(std::string_view s) { return trim_white_space(s); }

// Holds references only, so the Config and the warning list must outlive it. Methods that take a
// non-const section move strings and tables out of it, and that section must not be read again.
struct Validator {
    Config& c;
    std::vector<std::string>& warn;

    void theme(const RawAppearanceConfig& a) {
        if (!a.theme) return;
        if (auto t = parse_theme_id(*a.theme)) {
            c.theme = *t;
            return;
        }
        warn.push_back(fmt::format(
            "unknown appearance.theme {} (expected \"terminal\", \"catppuccin-mocha\", or an "
            "\"everforest-(dark|light)-(hard|medium|soft)\" variant); using \"terminal\"",
            quoted(*a.theme)));
    }

    // The editor section is handled in two passes, with the other half in editor_second. The split
    // shows in the order of the warnings: those from here come before the completion, copilot, ai
    // and debug ones, those from the second pass after them.
    void editor_first(const RawEditorConfig& e) {
        if (e.yank_highlight_duration_ms) c.yank_highlight_duration_ms = *e.yank_highlight_duration_ms;
        // An absent key writes the fallback given here over whatever Config held, while the
        // settings guarded by an `if` keep Config's own default.
        c.auto_indent = e.auto_indent.value_or(true);
        c.diagnostic_tooltips = e.diagnostic_tooltips.value_or(true);
        c.lsp_inlay_hints = e.lsp_inlay_hints.value_or(true);
        c.inlay_hints_italic = e.inlay_hints_italic.value_or(true);
        c.syntax_keywords_bold = e.syntax_keywords_bold.value_or(true);
        c.spell_check_identifiers = e.spell_check_identifiers.value_or(true);
        c.format_on_save = e.format_on_save.value_or(false);
        if (e.external_change_poll_ms) {
            uint64_t v = *e.external_change_poll_ms;
            // Zero is let through unchanged and is not raised to the minimum: 0 stays 0, 1 to 99
            // become 100 with a warning, and 100 upwards is kept.
            if (v >= 1 && v < 100) {
                warn.push_back(fmt::format("editor.external_change_poll_ms {} is too small; using 100", v));
                v = 100;
            }
            c.external_change_poll_ms = v;
        }
        if (e.glyph_profile) {
            if (*e.glyph_profile == "ascii") {
                // "unicode" needs no branch of its own: like an unknown name it leaves the default
                // in place, but without a warning.
                c.glyph_profile = GlyphProfile::Ascii;
            } else if (*e.glyph_profile != "unicode") {
                warn.push_back(fmt::format("unknown editor.glyph_profile {} (expected \"unicode\" or \"ascii\")",
                                           quoted(*e.glyph_profile)));
            }
        }
    }

    // Runs only when the section exists; a key missing from it counts as switched on.
    void completion(const RawCompletionConfig& k) {
        c.completion_lsp = k.lsp.value_or(true);
        c.completion_copilot = k.copilot.value_or(true);
        c.completion_paths = k.paths.value_or(true);
        c.completion_buffer_tokens = k.buffer_tokens.value_or(true);
    }

    void copilot(const RawCopilotConfig& p) {
        CopilotLaunch d = default_copilot_command();
        c.copilot_command = p.command.value_or(d.command);
        // Trimming serves the blank test alone; a command that passes is stored with its white
        // space as written.
        if (trimmed(c.copilot_command).empty()) {
            warn.push_back("copilot.command cannot be empty; using copilot-language-server");
            c.copilot_command = d.command;
        }
        // Arguments fall back independently of the command: a custom command without `args` gets
        // the default arguments, and a blank command replaced by the default keeps the configured
        // ones.
        c.copilot_args = p.args.value_or(d.args);
        // A section that is present but lacks `enabled` turns Copilot off, and its mere presence
        // clears the managed flag.
        c.copilot_enabled = p.enabled.value_or(false);
        c.copilot_managed = false;
    }

    void ai(const RawAiConfig& a) {
        if (a.provider) {
            const std::string& p = *a.provider;
            if (p == "copilot") c.ai_provider = AiProvider::Copilot;
            else if (p == "claude") c.ai_provider = AiProvider::Claude;
            else if (p == "disabled" || p == "none") c.ai_provider = AiProvider::Disabled;
            else
                warn.push_back(fmt::format(
                    "unknown ai.provider {} (expected \"copilot\", \"claude\", or \"disabled\"); using \"copilot\"",
                    quoted(p)));
        }
        if (a.model) {
            if (trimmed(*a.model).empty()) warn.push_back(fmt::format("ai.model cannot be empty; using {}", kDefaultAiModel));
            else c.ai_model = *a.model;
        }
        if (a.max_tokens) {
            // Both ends are accepted. A value outside is dropped, not clamped: 5000 leaves
            // Config's default and does not become 4096.
            if (*a.max_tokens >= 1 && *a.max_tokens <= 4096)
                c.ai_max_tokens = *a.max_tokens;
            else
                warn.push_back(fmt::format("invalid ai.max_tokens {} (expected 1..=4096); using {}", *a.max_tokens,
                                           kDefaultAiMaxTokens));
        }
        if (a.test_claude_endpoint) {
            if (a.test_claude_endpoint->starts_with("https://")) c.ai_test_claude_endpoint = *a.test_claude_endpoint;
            else warn.push_back("ai.test_claude_endpoint must be an https URL; using the Anthropic endpoint");
        }
        if (a.test_claude_ca_file) {
            if (a.test_claude_ca_file->starts_with("/")) c.ai_test_claude_ca_file = *a.test_claude_ca_file;
            else warn.push_back("ai.test_claude_ca_file must be an absolute path; using the system's authorities");
        }
    }

    void debug(RawDebugConfig& d) {
        // Adapters go first, because the profiles below are checked against the table filled here.
        // Assignment by name replaces an entry that Config already held under it.
        for (auto& [name, adapter] : d.adapters) {
            if (!is_valid_debug_name(name)) {
                warn.push_back(fmt::format(
                    "invalid debug adapter name {} (expected 1..=64 ASCII letters, digits, '.', '_' or '-')", quoted(name)));
                continue;
            }
            if (trimmed(adapter.command).empty()) {
                warn.push_back(fmt::format("debug adapter {} command cannot be empty", quoted(name)));
                continue;
            }
            c.debug_adapters[name] = DebugAdapterConfig{std::move(adapter.command), std::move(adapter.args)};
        }
        for (auto& [name, profile] : d.profiles) {
            if (!is_valid_debug_name(name)) {
                warn.push_back(fmt::format(
                    "invalid debug profile name {} (expected 1..=64 ASCII letters, digits, '.', '_' or '-')", quoted(name)));
                continue;
            }
            // The lookup is in the validated table, not in the raw section. A profile whose
            // adapter was rejected above is thus dropped as well, with its own warning, unless
            // Config already held an adapter of that name.
            if (!c.debug_adapters.contains(profile.adapter)) {
                warn.push_back(fmt::format("debug profile {} references unknown adapter {}", quoted(name),
                                           quoted(profile.adapter)));
                continue;
            }
            // Left without a value on purpose of the branches below: each either assigns it or
            // leaves the iteration, so it is set wherever the profile is built.
            DebugRequest request;
            if (profile.request == "launch") request = DebugRequest::Launch;
            else if (profile.request == "attach") request = DebugRequest::Attach;
            else {
                warn.push_back(fmt::format("debug profile {} has unknown request {} (expected \"launch\" or \"attach\")",
                                           quoted(name), quoted(profile.request)));
                continue;
            }
            c.debug_profiles[name] = DebugProfile{std::move(profile.adapter), request, std::move(profile.arguments)};
        }
    }

    void editor_second(const RawEditorConfig& e) {
        if (e.line_number_mode) {
            if (*e.line_number_mode == "absolute") c.line_number_mode = LineNumberMode::Absolute;
            else if (*e.line_number_mode == "relative") c.line_number_mode = LineNumberMode::Relative;
            else
                warn.push_back(fmt::format("unknown editor.line_number_mode {} (expected \"absolute\" or \"relative\")",
                                           quoted(*e.line_number_mode)));
        }
        if (e.tab_width) {
            // Zero and anything above 16 leave the width as it was; nothing is clamped to the
            // nearest bound.
            if (*e.tab_width >= 1 && *e.tab_width <= 16) c.tab_width = *e.tab_width;
            else warn.push_back(fmt::format("invalid editor.tab_width {} (expected 1..=16); using default 2", *e.tab_width));
        }
        c.insert_spaces = e.insert_spaces.value_or(true);
        c.strip_trailing_whitespace_on_save = e.strip_trailing_whitespace_on_save.value_or(false);
    }

    void lsp(std::map<std::string, RawLspServer>& servers) {
        for (auto& [key, server] : servers) {
            core::Language l = language_from_config_key(key);
            // PlainText stands for a key that names no language, so no server can be configured
            // for plain text itself.
            if (l == core::Language::PlainText) {
                warn.push_back(fmt::format("unknown lsp language {}", quoted(key)));
                continue;
            }
            // The whole entry is replaced, arguments included: nothing of a catalogue or managed
            // server for that language is merged in. The source marks it as the user's.
            c.lsp_servers[l] = LspServerConfig{std::move(server.command), std::move(server.args), core::launch_source::UserOverride{}};
        }
    }

    // Each entry is laid over the keymap already in Config. A failed one adds a warning and the
    // loop goes on, in byte order of the sequences, since the map is sorted.
    void keymap(const std::map<std::string, std::string>& entries) {
        for (const auto& [sequence, action] : entries)
            if (auto bound = bind_keymap_entry(c.keymap, sequence, action); !bound)
                warn.push_back(keymap_entry_warning(bound.error(), quoted(sequence), quoted(action)));
    }

    // Takes the keymap as well as the alias table, so it has to run once the configured bindings
    // are in place.
    void aliases(const std::map<std::string, std::string>& entries) {
        for (const auto& [sequence, command] : entries)
            if (auto bound = bind_alias_entry(c.keymap, c.aliases, sequence, command); !bound)
                warn.push_back(alias_entry_warning(bound.error(), quoted(sequence), quoted(command)));
    }

    void formatters(std::map<std::string, RawFormatterDefinition>& defs) {
        for (auto& [id, def] : defs) {
            // Unknown fields only warn; the definition itself is still used.
            for (const auto& [key, value] : def.unknown_fields)
                warn.push_back(fmt::format("unknown field formatters.{}.{}", id, key.str()));
            // This is a view into def.command, which must stay unmoved until the copy at the end
            // of the iteration. A missing command and a blank one are treated alike.
            std::string_view command = def.command ? trimmed(*def.command) : std::string_view{};
            if (command.empty()) {
                warn.push_back(fmt::format("formatter {} command cannot be empty; skipping", quoted(id)));
                continue;
            }
            std::string q = quoted(id);
            bool ok = check_formatter_template(command, fmt::format("formatter {} command", q), warn);
            // `ok` is part of the loop condition, so the checks stop at the first bad template and
            // the formatter is skipped as a whole.
            for (size_t i = 0; ok && i < def.args.size(); ++i)
                ok = check_formatter_template(def.args[i], fmt::format("formatter {} args", q), warn);
            if (def.range_args)
                for (size_t i = 0; ok && i < def.range_args->size(); ++i)
                    ok = check_formatter_template((*def.range_args)[i], fmt::format("formatter {} range_args", q), warn);
            if (!ok) continue;
            uint64_t timeout = def.timeout_ms.value_or(10000);
            if (timeout < 100) {
                warn.push_back(fmt::format("formatter {} timeout_ms is too small; using {}", q, 100));
                timeout = 100;
            } else if (timeout > 600000) {
                warn.push_back(fmt::format("formatter {} timeout_ms is too large; using {}", q, 600000));
                timeout = 600000;
            }
            // The trimmed command is stored, and the arguments are moved only now that every check
            // has passed.
            c.formatters[id] =
                FormatterDefinition{std::string(command), std::move(def.args), std::move(def.range_args), timeout};
        }
    }

    void format(std::map<std::string, RawFiletypeFormatConfig>& lists) {
        for (auto& [key, entry] : lists) {
            for (const auto& [field, value] : entry.unknown_fields)
                warn.push_back(fmt::format("unknown field format.{}.{}", key, field.str()));
            core::Language l = language_from_config_key(key);
            if (l == core::Language::PlainText) {
                warn.push_back(fmt::format("unknown format filetype {}", quoted(key)));
                continue;
            }
            std::vector<std::string> names;
            for (auto& name : entry.formatters) {
                // Needs the formatters section to be done: one that was skipped there counts as
                // unknown here. With ["a", "b"] and `b` skipped, the list becomes ["a"], in the
                // written order.
                if (c.formatters.contains(name)) names.push_back(std::move(name));
                else warn.push_back(fmt::format("unknown formatter {} in format.{}.formatters", quoted(name), key));
            }
            // The list is stored even when no name survived, so the language then has an empty
            // entry and not a missing one.
            c.format[l] = std::move(names);
        }
    }
};

}  // namespace

bool is_valid_debug_name(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    // The ranges are spelled out so that the locale plays no part; a byte of a non-ASCII character
    // matches none of them. The length limit counts bytes.
    return std::ranges::all_of(name, [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
               ch == '_' || ch == '-';
    });
}

Config validate_config(RawConfig raw, KeymapNode keymap, LspServerTable lsp_servers,
                       std::vector<std::string> warnings) {
    Config c;
    // The defaults go in before any section runs, since configured bindings and servers are
    // written over them.
    c.keymap = std::move(keymap);
    c.lsp_servers = std::move(lsp_servers);
    Validator v{c, warnings};
    if (raw.appearance) v.theme(*raw.appearance);
    if (raw.editor) v.editor_first(*raw.editor);
    if (raw.completion) v.completion(*raw.completion);
    if (raw.copilot) v.copilot(*raw.copilot);
    if (raw.ai) v.ai(*raw.ai);
    if (raw.debug) v.debug(*raw.debug);
    if (raw.editor) v.editor_second(*raw.editor);
    if (raw.lsp) v.lsp(*raw.lsp);
    if (raw.keymap) v.keymap(*raw.keymap);
    if (raw.aliases) v.aliases(*raw.aliases);
    if (raw.formatters) v.formatters(*raw.formatters);
    if (raw.format) v.format(*raw.format);
    // Moved last, because the validator appends to this list through its reference. Warnings
    // passed in by the caller stay ahead of those added here.
    c.warnings = std::move(warnings);
    return c;
}

}  // namespace nembra::app
