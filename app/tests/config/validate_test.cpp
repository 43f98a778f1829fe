/*
 * Checks the step that turns a configuration document into final settings and an ordered list of
 * warnings. Values that are out of range or unknown do not stop it: they are replaced by a
 * default, moved to a limit or dropped. The tests cover the defaults of an empty document, the
 * exact warnings for single faults, the settings left in effect by a large mixed document, and key
 * bindings, which are looked up by walking the key tree. Warnings follow the order of the
 * validation steps and not that of the document.
 */
#include <gtest/gtest.h>

#include "app/src/config/config_dump.hpp"
#include "app/src/keys/key_notation.hpp"
#include "app/tests/config/config_test_support.hpp"

namespace nembra::app {
namespace {

using testing::validated;
using W = std::vector<std::string>;

// Most defaults are spelled out as literals, so changing one has to be done here as well. The
// larger tables are compared with the functions that supply them.
TEST(Validate, EmptyDocumentGivesExactlyTheDefaults) {
    Config c = validated("");
    EXPECT_TRUE(c.warnings.empty());
    EXPECT_EQ(c.theme, ThemeId::Terminal);
    EXPECT_EQ(c.line_number_mode, LineNumberMode::Absolute);
    EXPECT_EQ(c.tab_width, 2u);
    EXPECT_TRUE(c.insert_spaces && c.auto_indent && c.diagnostic_tooltips && c.lsp_inlay_hints &&
                c.inlay_hints_italic && c.syntax_keywords_bold && c.spell_check_identifiers);
    EXPECT_EQ(c.external_change_poll_ms, 1000u);
    // With || inside EXPECT_FALSE, the check passes only when both flags are off.
    EXPECT_FALSE(c.format_on_save || c.strip_trailing_whitespace_on_save);
    EXPECT_EQ(c.yank_highlight_duration_ms, 200u);
    EXPECT_EQ(c.glyph_profile, GlyphProfile::Unicode);
    EXPECT_TRUE(c.completion_lsp && c.completion_copilot && c.completion_paths && c.completion_buffer_tokens);
    EXPECT_FALSE(c.copilot_enabled || c.copilot_managed);
    EXPECT_EQ(c.copilot_command, "copilot-language-server");
    EXPECT_EQ(c.copilot_args, W{"--stdio"});
    EXPECT_EQ(c.ai_provider, AiProvider::Copilot);
    EXPECT_EQ(c.ai_model, "claude-sonnet-5");
    EXPECT_EQ(c.ai_max_tokens, 512u);
    EXPECT_EQ(c.debug_adapters, default_debug_config().adapters);
    // Pins one literal value, because the comparison above would still hold if the default table
    // itself changed.
    EXPECT_EQ(c.debug_adapters.at("gdb").args, W{"-i=dap"});
    EXPECT_TRUE(c.debug_profiles.empty());
    EXPECT_EQ(c.formatters, builtin_formatters().formatters);
    EXPECT_EQ(c.format, builtin_formatters().lists);
    EXPECT_TRUE(c.aliases.empty());
    EXPECT_EQ(c.lsp_servers, catalogue_lsp_servers());
    // The count and the Python command are pinned separately, since a catalogue that lost an entry
    // would still equal itself in the line above.
    EXPECT_EQ(c.lsp_servers.size(), 9u);
    EXPECT_EQ(c.lsp_servers.at(core::Language::Python).command, "basedpyright-langserver");

    // The empty forms of every section change nothing either.
    Config e = validated("[editor]\n[appearance]\n[completion]\n[ai]\n[debug]\n[keymap]\n[aliases]\n[lsp]\n");
    // A section that is present but empty takes a different path from one that is absent, and both
    // have to end in the same defaults.
    EXPECT_TRUE(e.warnings.empty());
    EXPECT_EQ(e.tab_width, 2u);
    EXPECT_TRUE(e.insert_spaces);
}

// Each document with its exact warnings, in order.
TEST(Validate, Warnings) {
    const std::string theme_tail =
        " (expected \"terminal\", \"catppuccin-mocha\", or an \"everforest-(dark|light)-(hard|medium|soft)\" "
        "variant); using \"terminal\"";
    // The name cases probe each part of this rule: an empty name, a space, a letter outside ASCII,
    // and two long runs of the letter a, of which the longer is refused and the shorter accepted.
    const std::string name_tail = " (expected 1..=64 ASCII letters, digits, '.', '_' or '-')";
    // One fault can lead to another warning: an adapter with a blank command is dropped, so a
    // profile that names it then refers to an unknown adapter. Other checks stop at the first
    // fault. A profile with both an unknown adapter and an unknown request reports just the
    // adapter, and a formatter with bad args is not checked for bad range_args. Unknown fields are
    // listed by name, so also comes before extra.
    struct Case {
        std::string_view doc;
        W warnings;
    };
    // Limits are tried from both sides. A tab width of 16 passes, while 17 falls back to the
    // default 2 instead of being lowered to 16. Formatter timeouts are moved to the nearest limit:
    // 99 becomes 100, and 600001 becomes 600000. For external_change_poll_ms, 0 is accepted as it
    // stands, but 99 is raised to 100. Names are compared with case, so Terminal, Claude and ASCII
    // are all unknown. An empty lsp command gives no warning.
    const Case cases[] = {
        {"[editor]\ntab_width = 0", {"invalid editor.tab_width 0 (expected 1..=16); using default 2"}},
        {"[editor]\ntab_width = 16", {}},
        {"[editor]\ntab_width = 17", {"invalid editor.tab_width 17 (expected 1..=16); using default 2"}},
        {"[editor]\nexternal_change_poll_ms = 0", {}},
        {"[editor]\nexternal_change_poll_ms = 99", {"editor.external_change_poll_ms 99 is too small; using 100"}},
        {"[ai]\nmax_tokens = 0", {"invalid ai.max_tokens 0 (expected 1..=4096); using 512"}},
        {"[ai]\nmax_tokens = 4097", {"invalid ai.max_tokens 4097 (expected 1..=4096); using 512"}},
        {"[ai]\nmax_tokens = 4096\nprovider = 'none'", {}},
        {"[ai]\nprovider = 'Claude'",
         {"unknown ai.provider \"Claude\" (expected \"copilot\", \"claude\", or \"disabled\"); using \"copilot\""}},
        {"[ai]\nmodel = ' \t'", {"ai.model cannot be empty; using claude-sonnet-5"}},
        {"[ai]\ntest_claude_endpoint = 'http://127.0.0.1:9/v1/messages'",
         {"ai.test_claude_endpoint must be an https URL; using the Anthropic endpoint"}},
        {"[ai]\ntest_claude_ca_file = 'ca.pem'",
         {"ai.test_claude_ca_file must be an absolute path; using the system's authorities"}},
        {"[copilot]\ncommand = '  '", {"copilot.command cannot be empty; using copilot-language-server"}},
        {"[appearance]\ntheme = 'Terminal'", {"unknown appearance.theme \"Terminal\"" + theme_tail}},
        {"[appearance]\ntheme = \"a\\\"b\\nc\\u0007\\u202e\"",
         {"unknown appearance.theme \"a\\\"b\\nc\\u{7}\\u{202e}\"" + theme_tail}},
        {"[editor]\nglyph_profile = 'ASCII'", {"unknown editor.glyph_profile \"ASCII\" (expected \"unicode\" or \"ascii\")"}},
        {"[editor]\nline_number_mode = 'rel'",
         {"unknown editor.line_number_mode \"rel\" (expected \"absolute\" or \"relative\")"}},
        // Warnings follow the steps: theme, editor first part, ai, debug, editor second part.
        {"[editor]\ntab_width = 0\nglyph_profile = 'x'\n[appearance]\ntheme = 'x'\n[ai]\nmax_tokens = 0",
         {"unknown appearance.theme \"x\"" + theme_tail,
          "unknown editor.glyph_profile \"x\" (expected \"unicode\" or \"ascii\")",
          "invalid ai.max_tokens 0 (expected 1..=4096); using 512",
          "invalid editor.tab_width 0 (expected 1..=16); using default 2"}},
        {"[debug.adapters.'a b']\ncommand = 'x'", {"invalid debug adapter name \"a b\"" + name_tail}},
        {"[debug.adapters.'']\ncommand = 'x'", {"invalid debug adapter name \"\"" + name_tail}},
        {"[debug.adapters.'é']\ncommand = 'x'", {"invalid debug adapter name \"é\"" + name_tail}},
        {"[debug.adapters.aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa]\ncommand = 'x'",
         {"invalid debug adapter name \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"" + name_tail}},
        {"[debug.adapters.aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa]\ncommand = 'x'", {}},
        {"[debug.adapters.x]\ncommand = ' '\n[debug.profiles.p]\nadapter = 'x'\nrequest = 'launch'",
         {"debug adapter \"x\" command cannot be empty", "debug profile \"p\" references unknown adapter \"x\""}},
        {"[debug.profiles.p]\nadapter = 'nope'\nrequest = 'run'", {"debug profile \"p\" references unknown adapter \"nope\""}},
        {"[debug.profiles.p]\nadapter = 'lldb'\nrequest = 'run'",
         {"debug profile \"p\" has unknown request \"run\" (expected \"launch\" or \"attach\")"}},
        {"[debug.profiles.'p!']\nadapter = 'lldb'\nrequest = 'launch'", {"invalid debug profile name \"p!\"" + name_tail}},
        {"[lsp.c]\ncommand = 'clang'", {"unknown lsp language \"c\""}},
        {"[lsp.cpp]\ncommand = ''", {}},
        {"[formatters.f]\nextra = 1\nalso = 2\n",
         {"unknown field formatters.f.also", "unknown field formatters.f.extra",
          "formatter \"f\" command cannot be empty; skipping"}},
        {"[formatters.f]\ncommand = '{x}'\nargs = ['-{}']",
         {"formatter \"f\" command uses unsupported placeholder {x} (supported: {path}, {language}, "
          "{range_start_byte}, {range_end_byte}, {range_length_byte}, {range_start_utf16}, {range_end_utf16}, "
          "{range_start_line}, {range_start_column}, {range_end_line}, {range_end_column}, {rust_edition})"}},
        {"[formatters.fmt]\ncommand = 'f'\nargs = ['ok', '-{}']\nrange_args = ['{']",
         {"formatter \"fmt\" args contains an empty placeholder: \"-{}\""}},
        {"[formatters.fmt]\ncommand = 'f'\nrange_args = ['{']",
         {"formatter \"fmt\" range_args contains an unterminated placeholder: \"{\""}},
        {"[formatters.f]\ncommand = 'f'\ntimeout_ms = 99", {"formatter \"f\" timeout_ms is too small; using 100"}},
        {"[formatters.f]\ncommand = 'f'\ntimeout_ms = 600001", {"formatter \"f\" timeout_ms is too large; using 600000"}},
        {"[formatters.f]\ncommand = 'f'\ntimeout_ms = 100\n[formatters.g]\ncommand = 'g'\ntimeout_ms = 600000", {}},
        {"[format.toml]\nformatters = ['a', 'b']\nx = 1",
         {"unknown field format.toml.x", "unknown formatter \"a\" in format.toml.formatters",
          "unknown formatter \"b\" in format.toml.formatters"}},
        {"[format.c]\nformatters = []", {"unknown format filetype \"c\""}},
    };
    // Compares the complete list, so a warning that is extra, missing or out of order fails the
    // row. An empty list demands that the document is accepted in silence.
    for (const auto& c : cases) EXPECT_EQ(validated(c.doc).warnings, c.warnings) << c.doc;
}

// The test-only keys reach the configuration from the table form; the dump never names them.
TEST(Validate, TestOnlyClaudeKeys) {
    // Uses an https address and an absolute path, as the warnings table shows that plain http and
    // a relative path are turned down.
    Config c = validated("[ai]\ntest_claude_endpoint = 'https://127.0.0.1:9/v1/messages'\n"
                         "test_claude_ca_file = '/tmp/ca.pem'\n");
    EXPECT_TRUE(c.warnings.empty());
    EXPECT_EQ(c.ai_test_claude_endpoint, "https://127.0.0.1:9/v1/messages");
    EXPECT_EQ(c.ai_test_claude_ca_file, "/tmp/ca.pem");
    // Both keys begin with test_claude, so a single search covers the two of them.
    EXPECT_EQ(render_effective_config(c, false).find("test_claude"), std::string::npos);
    // Without the key there is no value at all, which is not the same as an empty address.
    EXPECT_FALSE(validated("").ai_test_claude_endpoint.has_value());
}

TEST(Validate, EffectiveValues) {
    // Some entries are faulty on purpose, such as the adapter with an empty command and the list
    // naming an undefined formatter. This test ignores the warnings and looks just at what stays
    // in effect.
    Config c = validated(R"(
        [appearance]
        theme = 'everforest-light-medium'
        [editor]
        line_number_mode = 'relative'
        tab_width = 16
        insert_spaces = false
        external_change_poll_ms = 99
        yank_highlight_duration_ms = 0
        glyph_profile = 'ascii'
        [completion]
        paths = false
        [copilot]
        enabled = true
        command = ' cop '
        [ai]
        provider = 'disabled'
        model = ' m '
        [debug.adapters.gdb]
        command = ' my-gdb '
        [debug.adapters.bad]
        command = ''
        [debug.profiles.run]
        adapter = 'gdb'
        request = 'attach'
        arguments = { pid = 7 }
        [lsp.cpp]
        command = 'clangd-16'
        [formatters.prettier]
        command = '  npx  '
        args = ['prettier', '{path}']
        [formatters.mine]
        command = 'mine'
        [format.toml]
        formatters = ['nope']
        [format.python]
        formatters = ['mine', 'black', 'mine']
        [format.json]
        formatters = ['prettier']
    )");
    EXPECT_EQ(c.theme, ThemeId::EverforestLightMedium);
    EXPECT_EQ(c.line_number_mode, LineNumberMode::Relative);
    EXPECT_EQ(c.tab_width, 16u);
    EXPECT_FALSE(c.insert_spaces);
    // The 99 from the document is raised to the lower limit and not reset to the default of 1000.
    EXPECT_EQ(c.external_change_poll_ms, 100u);
    // Zero is a valid duration and must not be mistaken for a missing value, which would give 200.
    EXPECT_EQ(c.yank_highlight_duration_ms, 0u);
    EXPECT_EQ(c.glyph_profile, GlyphProfile::Ascii);
    EXPECT_FALSE(c.completion_paths);
    // Setting one key of a section leaves the others in it at their defaults.
    EXPECT_TRUE(c.completion_lsp);
    EXPECT_TRUE(c.copilot_enabled);
    EXPECT_EQ(c.copilot_command, " cop ");  // Copilot and adapter commands stay as written
    // The document sets the command but no args, and here the default args are kept.
    EXPECT_EQ(c.copilot_args, W{"--stdio"});
    EXPECT_EQ(c.ai_provider, AiProvider::Disabled);
    EXPECT_EQ(c.ai_model, " m ");
    EXPECT_EQ(c.debug_adapters.at("gdb").command, " my-gdb ");
    // A user adapter replaces the built-in one of the same name as a whole. Its missing args
    // become an empty list and do not fall back to the built-in -i=dap, unlike the Copilot args
    // above.
    EXPECT_TRUE(c.debug_adapters.at("gdb").args.empty());
    // An adapter without a usable command is not added, while built-in ones that the document does
    // not mention, such as lldb, remain.
    EXPECT_FALSE(c.debug_adapters.contains("bad"));
    EXPECT_EQ(c.debug_adapters.at("lldb").command, "lldb-dap");
    EXPECT_EQ(c.debug_profiles.at("run").request, DebugRequest::Attach);
    EXPECT_EQ(c.debug_profiles.at("run").arguments["pid"].value<int64_t>(), 7);
    // Comparing the whole value also checks that the server is marked as a user override and that
    // its args are empty.
    EXPECT_EQ(c.lsp_servers.at(core::Language::Cpp),
              (LspServerConfig{"clangd-16", {}, core::launch_source::UserOverride{}}));
    EXPECT_EQ(c.formatters.at("prettier").command, "npx");  // formatter commands are trimmed
    // Leaving range_args out of a user formatter means that it has no value, not that it has an
    // empty list.
    EXPECT_FALSE(c.formatters.at("prettier").range_args);
    // The timeout a formatter gets when the document gives none.
    EXPECT_EQ(c.formatters.at("mine").timeout_ms, 10000u);
    // The undefined name is removed but the entry itself stays, so the language ends up with an
    // empty list of formatters.
    EXPECT_EQ(c.format.at(core::Language::Toml), W{});
    // The order is kept and duplicates are not merged. The document does not define black, so that
    // name has to come from the built-in formatters.
    EXPECT_EQ(c.format.at(core::Language::Python), (W{"mine", "black", "mine"}));
    // A language without a format section in the document keeps its built-in list.
    EXPECT_EQ(c.format.at(core::Language::Rust), W{"rustfmt"});
}

// The action a bound sequence reaches, or none.
std::optional<Action> bound(const KeymapNode& root, std::string_view keys) {
    auto sequence = parse_key_sequence(keys);
    // A sequence that cannot be parsed gives the same answer as one that is not bound, so a typing
    // mistake in a test's key string looks like a missing binding.
    if (!sequence) return std::nullopt;
    // A pointer, because it has to move to the next node with each key, which a reference could
    // not do.
    const KeymapNode* node = &root;
    for (const auto& key : *sequence) {
        KeymapStep step = keymap_step(*node, key);
        // No step exists for this key, so the sequence leaves the tree before its end.
        if (!step.node) return std::nullopt;
        node = step.node;
    }
    // A sequence that is merely the start of longer ones also reaches a node, so the answer rests
    // on what that node holds.
    return node->action;
}

// Overrides and aliases go into the same key tree as the default bindings, in which no accepted
// sequence may be the start of another. Hence g is refused in both sections, because longer
// defaults begin with it, and xy is refused because x is already bound.
TEST(Validate, KeymapAndAliases) {
    Config c = validated(R"(
        [keymap]
        '<C-x>' = 'format_buffer'
        '<bad' = 'undo'
        'q' = 'Undo'
        'g' = 'undo'
        'xy' = 'undo'
        [aliases]
        '<bad' = 'w'
        a1 = 'sp'
        a2 = 'new'
        a3 = 'eol what'
        a4 = 'nonsense'
        b = 'w'
        g = 'wq'
        h = ' syntax whatever '
    )");
    // Keymap warnings come before alias warnings, and within each section the entries are handled
    // by key and not as written: g is reported before q although q stands first. Undo is unknown
    // because action names are compared with case.
    EXPECT_EQ(c.warnings, (W{
                              "could not parse keymap sequence \"<bad\"",
                              "keymap override \"g\" rejected: prefix of an existing longer binding",
                              "unknown keymap action \"Undo\" (bound to \"q\")",
                              "keymap override \"xy\" rejected: extends past an existing binding",
                              "could not parse alias sequence \"<bad\"",
                              "cannot alias \"sp\" (bound to \"a1\"): layout commands cannot be aliased",
                              "cannot alias \"new\" (bound to \"a2\"): layout commands cannot be aliased",
                              "unknown alias command \"eol what\" (bound to \"a3\")",
                              "unknown alias command \"nonsense\" (bound to \"a4\")",
                              "alias \"g\" rejected: prefix of an existing longer binding",
                          }));
    // Looks the expected action up by its configuration name, the same name the document uses.
    EXPECT_EQ(bound(c.keymap, "<C-x>"), action_from_config_name("format_buffer"));
    // The rejected alias took no index: the next accepted one reuses it.
    EXPECT_EQ(c.aliases, (W{"w", " syntax whatever "}));
    // An alias binding holds an index into c.aliases, so the two must stay in step: b leads to 0,
    // which is w, and h to 1, the syntax command.
    EXPECT_EQ(bound(c.keymap, "b"), Action::alias(0));
    EXPECT_EQ(bound(c.keymap, "h"), Action::alias(1));
    // Neither the accepted override nor the rejected ones may disturb default bindings on other
    // keys.
    EXPECT_EQ(bound(c.keymap, "u"), action_from_config_name("undo"));  // defaults stay
}

}  // namespace
}  // namespace nembra::app
