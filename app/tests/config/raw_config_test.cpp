/*
 * Checks the step that turns a parsed TOML document into raw configuration sections, where types
 * and shapes are judged but ranges of settings are not. One table pairs documents with the full
 * text of their read errors, another test looks at converted values one by one, and the last
 * compares different spellings of the same settings. Absent and empty values have to stay distinct
 * here, because the later validation step fills in defaults.
 */
#include <gtest/gtest.h>

#include "app/tests/config/config_test_support.hpp"

namespace nembra::app {
namespace {

using testing::parse_toml;
using testing::read_error_of;

// Each document with the exact text of its read error ("" when it converts).
TEST(RawConfig, ReadErrors) {
    // Records may be given as arrays, within limits that differ by type. An lsp server takes one
    // or two elements, since its args may be left out, and a third is refused. An empty array is
    // enough for debug but not for editor, and a formatter does not accept an array at all.
    // Unknown keys such as Editor, themes or env cause no error.
    struct Case {
        std::string_view doc;
        std::string_view error;
    };
    // With several faults, the reader's own order decides which is reported: a bad
    // editor.tab_width wins over a bad lsp.cpp.command written above it, and auto_indent wins over
    // tab_width. A missing field is reported at its record, and a wrong array element at the
    // array, without an index. 4294967295 is the largest u32 and converts, while one more is an
    // invalid value. A float is refused for an integer even when it is whole, as 4.0 is.
    const Case cases[] = {
        {"", ""},
        {"Editor = 5\nthemes = [1]\n[editor]\nTab_Width = 'x'\n[editor.nested]\nx = 1", ""},
        {"[lsp.cpp]\nargs = ['-x']", "missing field `command`\nin `lsp.cpp`\n"},
        {"[lsp.cpp]\ncommand = 'clangd'\nenv = 1", ""},
        {"lsp.cpp = []", "invalid length 0, expected struct RawLspServer with 2 elements\nin `lsp.cpp`\n"},
        {"lsp.cpp = ['a', ['b'], 'c']", "invalid length 3, expected fewer elements in array\nin `lsp.cpp`\n"},
        {"lsp.cpp = [1]", "invalid type: integer `1`, expected a string\nin `lsp.cpp`\n"},
        {"lsp.cpp = 'clangd'", "invalid type: string \"clangd\", expected struct RawLspServer\nin `lsp.cpp`\n"},
        {"[formatters.f]\ntimeout_ms = -1", "invalid value: integer `-1`, expected u64\nin `formatters.f.timeout_ms`\n"},
        {"[formatters.f]\ntimeout_ms = 2500.0",
         "invalid type: floating point `2500.0`, expected u64\nin `formatters.f.timeout_ms`\n"},
        {"formatters.f = ['x']", "invalid type: sequence, expected struct RawFormatterDefinition\nin `formatters.f`\n"},
        {"[format.bash]\nformatters = 'shfmt'",
         "invalid type: string \"shfmt\", expected a sequence\nin `format.bash.formatters`\n"},
        {"keymap = []", "invalid type: sequence, expected a map\nin `keymap`\n"},
        {"[keymap]\n'<C-x>' = 1", "invalid type: integer `1`, expected a string\nin `keymap.<C-x>`\n"},
        {"[lsp.cpp]\ncommand = 1\n[editor]\ntab_width = 'x'",
         "invalid type: string \"x\", expected usize\nin `editor.tab_width`\n"},
        {"[editor]\ntab_width = -1", "invalid value: integer `-1`, expected usize\nin `editor.tab_width`\n"},
        {"[editor]\ntab_width = 4.0", "invalid type: floating point `4.0`, expected usize\nin `editor.tab_width`\n"},
        {"[ai]\nmax_tokens = 4294967295", ""},
        {"[ai]\nmax_tokens = 4294967296", "invalid value: integer `4294967296`, expected u32\nin `ai.max_tokens`\n"},
        {"[editor]\ninsert_spaces = 'true'",
         "invalid type: string \"true\", expected a boolean\nin `editor.insert_spaces`\n"},
        {"[editor]\nformat_on_save = 1", "invalid type: integer `1`, expected a boolean\nin `editor.format_on_save`\n"},
        {"editor = 'x'", "invalid type: string \"x\", expected struct RawEditorConfig\nin `editor`\n"},
        {"editor = 1979-05-27T07:32:00Z",
         "invalid type: string \"1979-05-27T07:32:00Z\", expected struct RawEditorConfig\nin `editor`\n"},
        {"editor = []", "invalid length 0, expected struct RawEditorConfig with 14 elements\nin `editor`\n"},
        {"appearance = ['a', 'b']", "invalid length 2, expected fewer elements in array\nin `appearance`\n"},
        {"appearance = ['mocha']", ""},
        {"[editor]\ntab_width = 'x'\nauto_indent = 1",
         "invalid type: integer `1`, expected a boolean\nin `editor.auto_indent`\n"},
        {"[copilot]\nargs = 'x'", "invalid type: string \"x\", expected a sequence\nin `copilot.args`\n"},
        {"[copilot]\nargs = [1]", "invalid type: integer `1`, expected a string\nin `copilot.args`\n"},
        {"[debug.adapters.a]\nargs = []", "missing field `command`\nin `debug.adapters.a`\n"},
        {"[debug.profiles.p]\nadapter = 1\nrequest = 2",
         "invalid type: integer `1`, expected a string\nin `debug.profiles.p.adapter`\n"},
        {"[debug.profiles.p]\nrequest = 'launch'", "missing field `adapter`\nin `debug.profiles.p`\n"},
        {"[debug.profiles.p]\nadapter = 'gdb'", "missing field `request`\nin `debug.profiles.p`\n"},
        {"[debug.profiles.p]\nadapter = 'gdb'\nrequest = 'launch'\narguments = [1]",
         "invalid type: sequence, expected a map\nin `debug.profiles.p.arguments`\n"},
        {"debug.profiles.p = ['gdb']",
         "invalid length 1, expected struct RawDebugProfile with 3 elements\nin `debug.profiles.p`\n"},
        {"debug.profiles.p = []",
         "invalid length 0, expected struct RawDebugProfile with 3 elements\nin `debug.profiles.p`\n"},
        {"debug.adapters.a = []",
         "invalid length 0, expected struct RawDebugAdapter with 2 elements\nin `debug.adapters.a`\n"},
        {"debug = [{}, {}, {}]", "invalid length 3, expected fewer elements in array\nin `debug`\n"},
        {"debug = true", "invalid type: boolean `true`, expected struct RawDebugConfig\nin `debug`\n"},
        {"debug = []", ""},
        {"[ai]\nmodel = nan", "invalid type: floating point `NaN`, expected a string\nin `ai.model`\n"},
    };
    // Accepted and refused documents go through the same comparison, which covers the whole text
    // including the key path and the final newline.
    for (const auto& c : cases) EXPECT_EQ(read_error_of(c.doc), c.error) << c.doc;
}

TEST(RawConfig, ConvertedValues) {
    // Servers appear both as arrays and as an inline table, and the profiles are written out of
    // name order on purpose. The unknown key in editor must not keep the rest of the section from
    // being read.
    auto raw = read_raw_config(parse_toml(R"(
        appearance = ['everforest-dark-soft']
        [editor]
        theme_is_not_here = 1
        tab_width = 0
        [lsp]
        cpp = ['clangd', ['--log=error', '-j=2']]
        bash = ['bash-language-server']
        Zsh = { command = 'z' }
        [copilot]
        command = 1979-05-27
        args = []
        [formatters.f]
        command = 'fmt'
        range_args = []
        extra = true
        [formatters.g]
        command = 'g'
        [debug.adapters.a]
        command = 'x'
        env = { A = 1 }
        [debug.profiles.zeta]
        adapter = 'a'
        request = 'launch'
        [debug.profiles.alpha]
        adapter = 'a'
        request = 'attach'
        arguments = { when = 1979-05-27T07:32:00Z, day = 1979-05-27, mix = [1, 'two', { t = 07:32:00 }] }
    )"));
    // Stops the test on failure, since each check below reaches through raw.
    ASSERT_TRUE(raw) << raw.error().text();
    EXPECT_EQ(raw->appearance->theme, "everforest-dark-soft");
    // Validation would refuse a tab width of 0, but here it must arrive unchanged, because this
    // step does not know the permitted range.
    EXPECT_EQ(raw->editor->tab_width, 0u);
    // The document has no completion section, and that is kept as an absent value instead of a
    // section full of defaults.
    EXPECT_FALSE(raw->completion);
    std::vector<std::string> lsp_keys;
    for (const auto& [k, v] : *raw->lsp) lsp_keys.push_back(k);
    // Keys come out in byte order, where capitals sort before small letters, so Zsh is first
    // although the document lists it last.
    EXPECT_EQ(lsp_keys, (std::vector<std::string>{"Zsh", "bash", "cpp"}));
    EXPECT_EQ(raw->lsp->at("cpp").args, (std::vector<std::string>{"--log=error", "-j=2"}));
    // A server array with one element is complete: the missing args become an empty list.
    EXPECT_TRUE(raw->lsp->at("bash").args.empty());
    // A bare TOML date is accepted where a string is expected and arrives as its text. The
    // manifest parser, by contrast, refuses a date-time as a command.
    EXPECT_EQ(raw->copilot->command, "1979-05-27");
    EXPECT_EQ(raw->copilot->args, std::vector<std::string>{});
    const auto& f = raw->formatters->at("f");
    // An empty list that was written out is a value of its own. Formatter g leaves range_args out
    // and has no value at all, and the two must not be merged.
    EXPECT_EQ(f.range_args, std::vector<std::string>{});
    // Unknown keys of a formatter are collected with their values, because validation later warns
    // about each by name.
    EXPECT_EQ(f.unknown_fields.size(), 1u);
    EXPECT_EQ(f.unknown_fields["extra"].value<bool>(), true);
    EXPECT_FALSE(raw->formatters->at("g").range_args);
    // Profiles are sorted by name, so alpha comes before zeta even though zeta is written first.
    EXPECT_EQ(raw->debug->profiles.begin()->first, "alpha");
    const auto& args = raw->debug->profiles.at("alpha").arguments;
    // Dates and times inside the arguments become strings at each depth used here, down to a table
    // within an array, while the integer beside them keeps its type.
    EXPECT_EQ(args["when"].value<std::string>(), "1979-05-27T07:32:00Z");
    EXPECT_EQ(args["day"].value<std::string>(), "1979-05-27");
    EXPECT_EQ(args["mix"][1].value<std::string>(), "two");
    EXPECT_EQ(args["mix"][2]["t"].value<std::string>(), "07:32:00");
    EXPECT_EQ(args["mix"][0].value<int64_t>(), 1);
}

// The same settings as headers, inline tables and dotted keys read and validate alike.
TEST(RawConfig, TableFormsAgree) {
    const char* forms[] = {
        "[editor]\ntab_width = 4\nformat_on_save = true\n[lsp.cpp]\ncommand = 'c'\nargs = ['a']\n"
        "[debug.profiles.p]\nadapter = 'gdb'\nrequest = 'launch'\narguments = { x = 1 }\n",
        "editor = { tab_width = 4, format_on_save = true }\nlsp = { cpp = { command = 'c', args = ['a'] } }\n"
        "debug = { profiles = { p = { adapter = 'gdb', request = 'launch', arguments = { x = 1 } } } }\n",
        "editor.tab_width = 4\neditor.format_on_save = true\nlsp.cpp.command = 'c'\nlsp.cpp.args = ['a']\n"
        "debug.profiles.p.adapter = 'gdb'\ndebug.profiles.p.request = 'launch'\ndebug.profiles.p.arguments.x = 1\n",
    };
    // The first form serves as the reference. Checking one of its values shows that the
    // comparisons below are not between structures that are all empty.
    auto first = read_raw_config(parse_toml(forms[0]));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->editor->tab_width, 4u);
    // The loop takes in the first form again, so reading the same text twice must also give equal
    // results.
    for (const char* form : forms) {
        auto raw = read_raw_config(parse_toml(form));
        ASSERT_TRUE(raw) << form;
        // Compares the whole structure, so a field that is lost in just one spelling fails without
        // needing a check of its own.
        EXPECT_EQ(*raw, *first) << form;
    }
}

}  // namespace
}  // namespace nembra::app
