/*
 * Tests gitignore matching at two levels: wildmatch on a single pattern and IgnoreFile on whole
 * files of rules. Fixed tables cover the basic cases, and the last test compares the results with
 * git itself. For that it builds a repository with one directory per rule set, asks a single git
 * process about every path, and works out its own answer by trying a path's parent directories
 * before the path. Without git that comparison is skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/src/fs_entry/ignore_file.hpp"
#include "core/src/fs_entry/wildmatch.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/run_helper.hpp"

namespace nembra::core {
namespace {

namespace fs = std::filesystem;

TEST(Wildmatch, Table) {
    const struct {
        const char* pattern;
        const char* text;
        bool pathname;
        bool matches;
    } cases[] = {
        {"*.c", "a.c", true, true},
        {"*.c", "d/a.c", true, false},
        {"*.c", "d/a.c", false, true},
        {"a/**/b", "a/b", true, true},
        {"a/**/b", "a/x/y/b", true, true},
        {"**/b", "x/y/b", true, true},
        {"a/**", "a/x/y", true, true},
        {"a**", "ax/y", true, false},  // not between slashes: an ordinary star
        {"?", "/", true, false},
        {"[a-c]x", "bx", true, true},
        {"[!a-c]x", "bx", true, false},
        {"[^a-c]x", "dx", true, true},
        {"[[:digit:]]", "7", true, true},
        {"[[:bogus:]]", "7", true, false},
        {"[]]", "]", true, true},
        {"[a-]", "-", true, true},
        {"\\*", "*", true, true},
        {"\\*", "x", true, false},
        {"a[", "a[", true, false},  // an unclosed set never matches
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildmatch(c.pattern, c.text, c.pathname), c.matches) << c.pattern << " ~ " << c.text;
}

TEST(Wildmatch, DeepStarPatternsEndWithoutExhaustingTheStack) {
    // The pattern ends in a and the text in b, so no match exists, but that shows only at the very
    // end. A matcher that recursed for each star would go 5000 levels deep, and one that tried
    // each way of dividing the text among the stars would not finish.
    std::string pattern;
    for (int i = 0; i < 5000; ++i) pattern += "*a";
    EXPECT_FALSE(wildmatch(pattern, std::string(6000, 'a') + "b", true));
}

TEST(IgnoreFile, LineRules) {
    IgnoreFile f = IgnoreFile::parse("\xEF\xBB\xBF# comment\n\n*.o\r\n!keep.o\nbuild/\n/top\nsp\\ \ntrail   \n");
    ASSERT_EQ(f.patterns().size(), 6u);
    EXPECT_EQ(f.patterns()[0].glob, "*.o");
    EXPECT_TRUE(f.patterns()[0].ends_with);
    EXPECT_TRUE(f.patterns()[1].negative);
    EXPECT_TRUE(f.patterns()[2].directory_only);
    // The leading slash is dropped from the glob and survives as this flag, which is why "top"
    // matches below and "x/top" does not.
    EXPECT_FALSE(f.patterns()[3].basename);
    EXPECT_EQ(f.patterns()[3].glob, "top");
    // A trailing space counts only when escaped: this one stays together with its backslash, while
    // the spaces after "trail" are removed.
    EXPECT_EQ(f.patterns()[4].glob, "sp\\ ");
    EXPECT_EQ(f.patterns()[5].glob, "trail");
    EXPECT_EQ(f.patterns()[5].line, 8u);
    EXPECT_EQ(f.matched("x/a.o", false), IgnoreMatch::Ignore);
    // Both *.o and !keep.o match here, and the later line decides.
    EXPECT_EQ(f.matched("x/keep.o", false), IgnoreMatch::Whitelist);
    EXPECT_EQ(f.matched("build", false), IgnoreMatch::None);
    EXPECT_EQ(f.matched("x/build", true), IgnoreMatch::Ignore);
    EXPECT_EQ(f.matched("top", false), IgnoreMatch::Ignore);
    EXPECT_EQ(f.matched("x/top", false), IgnoreMatch::None);
    EXPECT_EQ(f.matched("sp ", false), IgnoreMatch::Ignore);
}

// Every case directory holds this tree and its own .gitignore; a trailing slash marks a
// directory.
const char* const kTree[] = {
    "foo", "foo.o", ".hidden", "#hash", "!bang", "sp ace", "trail ", "x[1].txt", "x1.txt", "abc", "aXc",
    "a-c", "aa", "build/out.o", "build/keep.txt", "src/main.c", "src/lib/util.c", "src/lib/util.o",
    "src/foo/", "a/b/c.txt", "a/x/b/c.txt", "a/x/y/b/c.txt", "a/bz", "doc/foo/bar.md", "deep/er/foo/file",
    "lib", "x/lib/", "back\\slash", "]", "-",
};

// Each entry is the full content of one .gitignore, with \n between its lines. Its index names the
// case directory and selects the parsed file again later.
const char* const kPatterns[] = {
    "foo", "/foo", "foo/", "*.o", "*\n!*.c", "build/", "build", "/build/", "src/*.c", "src/**/*.o",
    "**/foo", "**/b/c.txt", "a/**/c.txt", "a/**", "a/**/", "**", "*", "*.o\n!util.o", "a/*/c.txt", "a/*",
    "doc/*/bar.md", "[abc]bc", "a[!b]c", "a[^X]c", "a[[:upper:]]c", "a[[:lower:]]c", "[a-c]*",
    "x\\[1\\].txt", "x[1].txt", "\\#hash", "#hash", "\\!bang", "!bang", "sp ace", "trail\\ ", "trail ",
    "?oo", "f?o.?", "*o", "foo*", "src/lib", "lib/", "lib", "src/lib/", "/src/lib/*.c", "*/lib",
    "**/lib/**", "src/**", "deep/**/foo", "deep/**/foo/", "er/foo", ".hidden", ".*",
    "build/\n!build/keep.txt", "build/*\n!build/keep.txt", "foo\n!foo", "foo\r", "foo   ", "a/b**",
    "src/ma**", "***.o", "[z-a]*", "[]]", "[!]]", "[a-]", "abc[", "a\\", "**/", "/", "*/",
    "a/**/b/**/c.txt", "a/x/**/c.txt", "*/*/c.txt", "back\\\\slash", "back\\slash", "[[:alpha:]]?c",
    "[[:punct:]]", "[[:digit:]].txt", "x[[:digit:]].txt", "**/*.txt\n!a/**", "a\n!a/b", "a/\n!a/b/",
    "*.txt\n!/a/b/*", "src/\n!src/lib/", "/*\n!/src\n/src/*\n!/src/lib", "**foo", "d*c/", "a/?/c.txt",
};

TEST(IgnoreFile, AgreesWithGitCheckIgnore) {
    const auto git = platform::find_program("git");
    if (!git) GTEST_SKIP() << "git is not installed: the ignore rules are not compared with git";
    testing::TempDir dir;
    const fs::path repo = dir.path();
    std::vector<std::pair<std::string, bool>> queries;  // path from the repository, is a directory
    std::vector<IgnoreFile> files;
    for (size_t k = 0; k < std::size(kPatterns); ++k) {
        const std::string base = "case" + std::to_string(k);
        fs::create_directories(repo / base);
        // Binary mode writes the bytes unchanged, which matters for the entry that ends in a
        // carriage return.
        std::ofstream(repo / base / ".gitignore", std::ios::binary) << kPatterns[k] << "\n";
        // The parser gets no final newline, unlike the file on disk, so a last line must count
        // without one.
        files.push_back(IgnoreFile::parse(kPatterns[k]));
        std::map<std::string, bool> seen;
        for (std::string_view entry : kTree) {
            const bool is_dir = entry.ends_with('/');
            std::string rel(is_dir ? entry.substr(0, entry.size() - 1) : entry);
            if (is_dir) fs::create_directories(repo / base / rel);
            else {
                fs::create_directories((repo / base / rel).parent_path());
                std::ofstream(repo / base / rel) << "x";
            }
            seen[rel] = is_dir;
            // Adds each parent as a directory to be queried: "src/lib/util.c" brings in "src" and
            // "src/lib". The map absorbs the repeats from entries that share parents.
            for (size_t s = rel.find('/'); s != std::string::npos; s = rel.find('/', s + 1)) seen[rel.substr(0, s)] = true;
        }
        for (const auto& [rel, is_dir] : seen) queries.emplace_back(base + "/" + rel, is_dir);
    }
    ASSERT_GE(queries.size(), 200u);

    platform::HelperRequest init;
    init.program = *git;
    init.args = {"init", "-q", repo.string()};
    ASSERT_TRUE(platform::run_helper(init));
    // Ignore rules from the system or the user's own settings would change git's answers, so those
    // places are redirected.
    const platform::EnvironmentChanges isolated = {
        {"GIT_CONFIG_NOSYSTEM", "1"}, {"GIT_CONFIG_GLOBAL", "/dev/null"}, {"HOME", repo.string()},
        {"XDG_CONFIG_HOME", repo.string()}};
    platform::HelperRequest check;
    check.program = *git;
    // Asking for non-matching paths too makes git answer for each query, which the field count
    // below depends on. NUL separators keep names with spaces or backslashes unquoted.
    check.args = {"-C", repo.string(), "check-ignore", "--no-index", "-v", "-n", "-z", "--stdin"};
    for (const auto& q : queries) check.input += q.first + '\0';
    check.capture_output = true;
    check.time_limit = std::chrono::seconds(60);
    check.environment_changes = isolated;
    auto result = platform::run_helper(check);
    ASSERT_TRUE(result) << result.error().text();
    // Fields: source, line, pattern, path; each ended by NUL.
    std::map<std::string, std::string> git_pattern;
    std::vector<std::string> fields;
    std::string_view out = result->output;
    // Empty fields are kept, because a path without a match has an empty source, line and pattern
    // but still takes up four fields.
    for (size_t start = 0, nul; (nul = out.find('\0', start)) != std::string_view::npos; start = nul + 1)
        fields.emplace_back(out.substr(start, nul - start));
    ASSERT_EQ(fields.size(), queries.size() * 4) << result->error_output;
    for (size_t i = 0; i + 3 < fields.size(); i += 4) git_pattern[fields[i + 3]] = fields[i + 2];

    size_t compared = 0;
    for (const auto& [path, is_dir] : queries) {
        const size_t slash = path.find('/');
        // Reads the index back from the directory name: in "case12/src/lib" the slash is at 6, so
        // two characters from position 4 give 12.
        const IgnoreFile& file = files[std::stoul(path.substr(4, slash - 4))];
        const std::string rel = path.substr(slash + 1);
        // A path under an ignored directory is ignored whatever its own lines say.
        bool ours = false;
        // Goes from the outermost parent inwards and stops at the first ignored one.
        for (size_t s = rel.find('/'); s != std::string::npos && !ours; s = rel.find('/', s + 1))
            ours = file.matched(std::string_view(rel).substr(0, s), true) == IgnoreMatch::Ignore;
        if (!ours) ours = file.matched(rel, is_dir) == IgnoreMatch::Ignore;
        const std::string& pattern = git_pattern[path];
        // Git names the deciding pattern even when it is a negated one, so both an empty pattern
        // and a leading ! mean not ignored. An escaped \! starts with the backslash and counts as
        // an ordinary pattern.
        const bool theirs = !pattern.empty() && pattern.front() != '!';
        EXPECT_EQ(ours, theirs) << "pattern \"" << kPatterns[std::stoul(path.substr(4, slash - 4))]
                                << "\" path \"" << rel << "\" (git: \"" << pattern << "\")";
        ++compared;
    }
    EXPECT_EQ(compared, queries.size());
}

}  // namespace
}  // namespace nembra::core
