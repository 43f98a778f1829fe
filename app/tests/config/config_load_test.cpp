/*
 * Checks how a configuration directory becomes one Config. Most tests write files to a temporary
 * directory, load it and compare both the merged values and the exact warnings, whose order shows
 * the order of the work: files are read and merged first, then the merged values are checked.
 * Others call the listing filter and the table merge directly, or add an overlay of managed tools.
 * The last test starts the built program and looks for the same warnings on standard error and in
 * its log file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/src/config/load.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/environment.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/temporary_directories.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
namespace os = platform::test_support;
using W = std::vector<std::string>;

// A directory of its own for each test, removed with its contents at the end of the scope, so that
// files from one case cannot reach the next.
class TempDir {
public:
    TempDir() {
        path_ = os::make_temporary_directory("nembra-config");
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    void write(const std::string& name, std::string_view text) const {
        // Binary mode puts the bytes on disk unchanged, line ends and invalid UTF-8 included. The
        // temporary stream closes at the end of the statement, so a load that follows sees the
        // whole text. Writing to an existing name replaces its contents.
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

private:
    fs::path path_;
};

Config load(const fs::path& dir, const ManagedOverlay& managed = {}) { return load_config_from(dir, managed); }

TEST(LoadConfig, FilesMergeInOrderAndBadFilesAreSkipped) {
    TempDir d;
    d.write("config.toml",
            "[editor]\ntab_width = 4\n[lsp.cpp]\ncommand = 'clangd'\nargs = ['--one']\n[ai]\nmodel = 'base'\n");
    d.write("debug.config.toml", "[editor]\ntab_width = 8\n[lsp.cpp]\ncommand = 'clangd'\nargs = ['--two']\n");
    d.write("b.config.toml", "[ai]\nmodel = 'from-b'\n");
    d.write("a.config.toml", "[ai]\nmodel = 'from-a'\nprovider = 'claude'\n");
    d.write(".config.toml", "[completion]\npaths = false\n");
    d.write("Debug.CONFIG.TOML", "[editor]\ntab_width = 3\n");
    // The bad byte sits in a TOML comment, yet the file is refused: the encoding is checked for
    // the whole text, and the warning is a read error rather than a parse error.
    d.write("bad.config.toml", "[editor]\ntab_width = 5 # \xff\n");
    // The theme is valid and comes before the wrong type, so it would show in the result if a file
    // were applied up to its first error.
    d.write("typed.config.toml", "[appearance]\ntheme = 'catppuccin-mocha'\n[editor]\ntab_width = '5'\n");
    d.write("syntax.config.toml", "[editor\n");
    // Zero has the right type, so the file is merged like the others. The range is checked on the
    // merged result, which is why this warning comes last and names no file.
    d.write("unknown.config.toml", "[ai]\nmax_tokens = 0\n");
    // A directory with a matching name is passed over without a warning; the count of four below
    // depends on it.
    fs::create_directory(d.path() / "dir.config.toml");
    d.write("elsewhere.toml", "[editor]\nline_number_mode = 'relative'\n");
    // The target holds a valid setting, so following the link would change line_number_mode and be
    // noticed.
    NEMBRA_ASSERT_OR_SKIP(
        platform::test_support::make_symbolic_link(d.path() / "elsewhere.toml", d.path() / "link.config.toml"));

    Config c = load(d.path());
    auto at = [&](const char* name) { return platform::path_text(d.path() / name); };
    ASSERT_EQ(c.warnings.size(), 4u) << ::testing::PrintToString(c.warnings);
    EXPECT_EQ(c.warnings[0], "could not read " + at("bad.config.toml") + ": stream did not contain valid UTF-8");
    EXPECT_TRUE(c.warnings[1].starts_with("could not parse " + at("syntax.config.toml") + ": ")) << c.warnings[1];
    EXPECT_NE(c.warnings[1].find("line 1"), std::string::npos) << c.warnings[1];
    EXPECT_EQ(c.warnings[2], "invalid configuration in " + at("typed.config.toml") +
                                 ": invalid type: string \"5\", expected usize\nin `editor.tab_width`\n");
    EXPECT_EQ(c.warnings[3], "invalid ai.max_tokens 0 (expected 1..=4096); using 512");

    EXPECT_EQ(c.tab_width, 8u);                                          // debug.config.toml merges last of the two
    EXPECT_EQ(c.lsp_servers.at(core::Language::Cpp).args, W{"--two"});  // lists are replaced, not joined
    EXPECT_EQ(c.ai_model, "from-b");                                     // b sorts after a
    // b.config.toml sets just the model, so the provider from a.config.toml stays: tables merge
    // key by key, and a later file replaces no more than it names.
    EXPECT_EQ(c.ai_provider, AiProvider::Claude);
    EXPECT_FALSE(c.completion_paths);                      // ".config.toml" is an additional file
    EXPECT_EQ(c.theme, ThemeId::Terminal);               // the typed file is skipped whole
    EXPECT_EQ(c.line_number_mode, LineNumberMode::Absolute);  // symlinks are passed over
}

TEST(LoadConfig, MissingFilesAndDirectories) {
    // Having no configuration directory, or one that does not exist, is a normal start and gives
    // the defaults without a warning.
    EXPECT_TRUE(load_config_from(std::nullopt, {}).warnings.empty());
    Config none = load("/nonexistent/nembra-config");
    EXPECT_TRUE(none.warnings.empty());
    EXPECT_EQ(none.lsp_servers, catalogue_lsp_servers());

    TempDir d;
    // Additional files are read even when there is no config.toml beside them.
    d.write("debug.config.toml", "[debug.profiles.p]\nadapter = 'gdb'\nrequest = 'launch'\n");
    Config c = load(d.path());
    EXPECT_TRUE(c.warnings.empty());
    EXPECT_TRUE(c.debug_profiles.contains("p"));

    // config.toml as a directory is a read error; an incomplete entry cannot be completed by
    // another file.
    TempDir e;
    fs::create_directory(e.path() / "config.toml");
    // The catalogue supplies no command for this entry either: a file that names a server has to
    // be complete by itself.
    e.write("x.config.toml", "[lsp.cpp]\nargs = ['-x']\n");
    Config f = load(e.path());
    ASSERT_EQ(f.warnings.size(), 2u);
    // The system's own words for the error follow.
    EXPECT_TRUE(f.warnings[0].starts_with("could not read " + platform::path_text(e.path() / "config.toml") +
                                          ": Is a directory"))
        << f.warnings[0];
    // Where paths are made of char the whole message is compared, error number included. Elsewhere
    // the prefix checked above has to do.
    if constexpr (std::is_same_v<fs::path::value_type, char>) {
        EXPECT_EQ(f.warnings[0], "could not read " + platform::path_text(e.path() / "config.toml") +
                                     ": Is a directory (os error 21)");
    }
    EXPECT_EQ(f.warnings[1], "invalid configuration in " + platform::path_text(e.path() / "x.config.toml") +
                                 ": missing field `command`\nin `lsp.cpp`\n");
}

// Hands the filter a listing made by hand, because failures on single entries are hard to bring
// about in a real directory. Names that qualify must come back sorted, and one failed entry must
// not cost the others.
TEST(LoadConfig, AnEntryThatCannotBeInspectedIsSkipped) {
    using platform::EntryType;
    const auto denied = platform::IoError::from_errno(EACCES);
    const auto io = platform::IoError::from_errno(EIO);
    platform::DirectoryListing listing;
    // Deliberately out of order. Of the regular files with a configuration name, the one that is
    // not valid UTF-8 is dropped in silence; the rest sort as ".config.toml", "a", "z", since '.'
    // comes before the letters.
    listing.entries = {
        {"z.config.toml", EntryType::Regular},
        {"b.config.toml", std::unexpected(denied)},
        {"a.config.toml", EntryType::Regular},
        {"link.config.toml", EntryType::Symlink},
        {"dir.config.toml", EntryType::Directory},
        {"notes.toml", EntryType::Regular},
        {"bad.txt", std::unexpected(io)},  // not a configuration name: no concern of ours
        {".config.toml", EntryType::Regular},
        {"\xff.config.toml", EntryType::Regular},
    };
    // The listing itself also ended in an error. Entries already read are still used, and this
    // warning follows those of single entries. It has the same text as the one for bad.txt, so
    // reporting bad.txt as well would make three warnings instead of two.
    listing.error = io;
    W warnings;
    auto files = additional_config_files("/cfg", listing, warnings);
    EXPECT_EQ(files, (std::vector<fs::path>{"/cfg/.config.toml", "/cfg/a.config.toml", "/cfg/z.config.toml"}));
    EXPECT_EQ(warnings, (W{"could not inspect configuration directory /cfg: " + denied.text(),
                           "could not inspect configuration directory /cfg: " + io.text()}));
}

TEST(LoadConfig, MergeValues) {
    toml::table a = toml::parse("x = 1\n[t]\nkeep = 1\nlist = [1, 2]\nsub = { a = 1 }\nreplaced = { a = 1 }");
    // Covers each way two values can meet: tables merge at every depth (sub gets both a and b), a
    // list replaces a list, and a plain value replaces a whole table. Keys that the second table
    // lacks, such as keep, stay.
    merge_config_values(a, toml::parse("y = 2\n[t]\nlist = [3]\nsub = { b = 2 }\nreplaced = 5"));
    EXPECT_EQ(a, toml::parse("x = 1\ny = 2\n[t]\nkeep = 1\nlist = [3]\nsub = { a = 1, b = 2 }\nreplaced = 5"));
}

// Managed tools fill in what the user has not configured. The overlay has two language servers and
// a Copilot launch, so that one server can be overridden while the other and Copilot show the
// managed values.
TEST(LoadConfig, ManagedOverlay) {
    ManagedOverlay managed;
    managed.warnings.push_back("invalid managed install manifest: example");
    managed.languages.push_back({core::Language::Rust, "/data/lsp/tools/ra", {"--x"}, "rust-analyzer", "1.0"});
    managed.languages.push_back({core::Language::Cpp, "/data/lsp/tools/clangd", {}, "clangd", "18"});
    managed.copilot = ManagedServiceLaunch{"copilot-language-server", "1.2", "/data/cop", {"--stdio", "--x"}};

    TempDir d;
    d.write("config.toml", "[copilot]\nenabled = true\n[lsp.cpp]\ncommand = 'mine'\n[ai]\nmax_tokens = 0\n");
    Config c = load(d.path(), managed);
    // Warnings collected with the overlay come before those from the configuration.
    EXPECT_EQ(c.warnings, (W{"invalid managed install manifest: example",
                             "invalid ai.max_tokens 0 (expected 1..=4096); using 512"}));
    // The entry records which recipe and version it came from, apart from its command and
    // arguments.
    EXPECT_EQ(c.lsp_servers.at(core::Language::Rust),
              (LspServerConfig{"/data/lsp/tools/ra", {"--x"}, core::launch_source::Managed{"rust-analyzer", "1.0"}}));
    EXPECT_EQ(c.lsp_servers.at(core::Language::Cpp).command, "mine");  // configured wins over managed
    // Enabling Copilot without naming a command leaves the managed launch in place.
    EXPECT_TRUE(c.copilot_managed);
    EXPECT_TRUE(c.copilot_enabled);
    EXPECT_EQ(c.copilot_command, "/data/cop");

    // Replaces the earlier file, so the [lsp.cpp] entry is gone as well.
    d.write("config.toml", "[copilot]\ncommand = 'my-copilot'\n");
    Config own = load(d.path(), managed);
    EXPECT_FALSE(own.copilot_managed);
    EXPECT_EQ(own.copilot_command, "my-copilot");
    // With the user's own command the arguments are the default ones. The managed launch has an
    // extra "--x", which must not leak into a command it was not meant for.
    EXPECT_EQ(own.copilot_args, W{"--stdio"});

    // The overlay applies even when there is no configuration directory to read.
    Config nothing = load_config_from(std::nullopt, managed);
    EXPECT_TRUE(nothing.copilot_managed);
    EXPECT_EQ(nothing.lsp_servers.at(core::Language::Cpp).command, "/data/lsp/tools/clangd");
}

TEST(LoadConfig, PathsFollowTheConfigurationDirectory) {
    if constexpr (!std::is_same_v<fs::path::value_type, char>)
        GTEST_SKIP() << "Windows takes the configuration folder from its known folders, not XDG_CONFIG_HOME";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The text is copied before the variable changes, because the change may invalidate the
    // pointer from getenv. Afterwards old is used just to tell whether the variable was set.
    std::string saved = old ? old : "";
    os::set_environment_variable("XDG_CONFIG_HOME", "/cfg");
    // These checks do not end the test on failure, so the variable is put back in either case.
    EXPECT_EQ(config_file_path(), fs::path("/cfg/nembra/config.toml"));
    EXPECT_EQ(debug_config_file_path(), fs::path("/cfg/nembra/debug.config.toml"));
    // An unset variable has to be removed again: setting it to empty text would leave the
    // environment different for later tests.
    if (old) os::set_environment_variable("XDG_CONFIG_HOME", saved);
    else os::remove_environment_variable("XDG_CONFIG_HOME");
}

// The program itself: every warning on standard error and in the log, and start-up goes on.
TEST(LoadConfig, StartUpReportsWarningsAndContinues) {
    if constexpr (!std::is_same_v<fs::path::value_type, char>)
        GTEST_SKIP() << "starts the program through a POSIX shell command line";
    // Home, configuration and state all lie under this directory, so the run neither reads nor
    // writes the real user's files.
    TempDir home;
    fs::path cfg = home.path() / "config" / "nembra";
    fs::create_directories(cfg);
    // Zero passes the type check and fails the range check, which gives the third kind of warning
    // beside bad encoding and wrong type.
    std::ofstream(cfg / "config.toml") << "[editor]\ntab_width = 0\n";
    std::ofstream(cfg / "bad.config.toml", std::ios::binary) << "x = '\xc3'\n";
    std::ofstream(cfg / "typed.config.toml") << "[ai]\nmodel = 5\n";
    fs::create_directory(cfg / "dir.config.toml");
    std::ofstream(home.path() / "real.toml") << "[editor]\ntab_width = 99\n";
    ASSERT_TRUE(platform::test_support::make_symbolic_link(home.path() / "real.toml", cfg / "link.config.toml"));

    fs::path err = home.path() / "stderr.txt";
    // Input from /dev/null makes sure there is no terminal, so the program ends by itself instead
    // of waiting for keys. Standard error goes to a file to be read back.
    std::string command = "cd '" + home.path().string() + "' && HOME='" + home.path().string() + "' XDG_CONFIG_HOME='" +
                          (home.path() / "config").string() + "' XDG_STATE_HOME='" + (home.path() / "state").string() +
                          "' '" + NEMBRA_BINARY_DIR + "/nembra' </dev/null >/dev/null 2>'" + err.string() + "'";
    const os::ChildEnd end = os::end_of_command(std::system(command.c_str()));
    // An exit code means something only if the program ended by exiting, not by a signal.
    ASSERT_TRUE(end.exited);
    // Start-up went on to the editor, which then found no terminal to run in.
    EXPECT_EQ(end.exit_code, 1);

    std::stringstream got;
    got << std::ifstream(err).rdbuf();
    std::string c = cfg.string();
    std::string w1 = "could not read " + c + "/bad.config.toml: stream did not contain valid UTF-8";
    std::string w2 = "invalid configuration in " + c + "/typed.config.toml: invalid type: integer `5`, expected a string\nin `ai.model`\n";
    std::string w3 = "invalid editor.tab_width 0 (expected 1..=16); using default 2";
    // Only the start is compared, as the program may go on to say why it stopped. The second
    // warning ends in a line break of its own, so an empty line follows it here.
    EXPECT_TRUE(got.str().starts_with("nembra: " + w1 + "\nnembra: " + w2 + "\nnembra: " + w3 + "\n")) << got.str();

    fs::path log = home.path() / "state" / "nembra" / "nembra.log";
    auto mode = os::permission_bits(log);
    // Systems without permission bits give no value, and the rest of the test is skipped there.
    NEMBRA_ASSERT_OR_SKIP(mode);
    // The log is readable and writable by its owner alone, and its directory below is open to the
    // owner alone.
    EXPECT_EQ(*mode & 0777, 0600u);
    mode = os::permission_bits(log.parent_path());
    ASSERT_TRUE(mode);
    EXPECT_EQ(*mode & 0777, 0700u);

    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Three warnings make three lines although one of them contains line breaks: the log writes
    // those as a backslash and an n, so that an entry stays on one line.
    ASSERT_EQ(lines.size(), 3u);
    // The first 20 characters of a log line are left out of the comparison.
    EXPECT_EQ(lines[0].substr(20), " WARN  [config] " + w1);
    EXPECT_EQ(lines[1].substr(20),
              " WARN  [config] invalid configuration in " + c +
                  "/typed.config.toml: invalid type: integer `5`, expected a string\\nin `ai.model`\\n");
    EXPECT_EQ(lines[2].substr(20), " WARN  [config] " + w3);
}

}  // namespace
}  // namespace nembra::app
