#include "core/src/git/line_diff.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/tests/git_command.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::core {
namespace {

using H = LineDiffHunk;

TEST(LineDiff, SplitKeepsLineBreaksAndAnUnterminatedLastLine) {
    EXPECT_EQ(split_diff_lines(""), std::vector<std::string_view>{});
    EXPECT_EQ(split_diff_lines("a\r\nb\n"), (std::vector<std::string_view>{"a\r\n", "b\n"}));
    EXPECT_EQ(split_diff_lines("a\n\nb"), (std::vector<std::string_view>{"a\n", "\n", "b"}));
}

TEST(LineDiff, HandPickedCases) {
    struct Case {
        const char* name;
        std::string old_text, new_text;
        std::vector<H> hunks;
    };
    const std::vector<Case> cases = {
        {"equal", "a\nb\n", "a\nb\n", {}},
        {"both empty", "", "", {}},
        {"all added", "", "a\nb\n", {{0, 0, 0, 2}}},
        {"all removed", "a\nb\n", "", {{0, 2, 0, 0}}},
        {"one line changed", "a\nb\nc\n", "a\nB\nc\n", {{1, 2, 1, 2}}},
        {"line ending changed", "a\nb\nc\n", "a\nb\r\nc\n", {{1, 2, 1, 2}}},
        {"final break removed", "a\nb\n", "a\nb", {{1, 2, 1, 2}}},
        {"last line deleted", "a\nb\nc\n", "a\nb\n", {{2, 3, 2, 2}}},
        {"two separate changes", "a\nb\nc\nd\ne\n", "A\nb\nc\nd\nE\n", {{0, 1, 0, 1}, {4, 5, 4, 5}}},
        // The new function goes in whole, after the blank line, not straddling it.
        {"indent heuristic places an added block",
         "int a() {\n    return 1;\n}\n\nint c() {\n    return 3;\n}\n",
         "int a() {\n    return 1;\n}\n\nint b() {\n    return 2;\n}\n\nint c() {\n    return 3;\n}\n",
         {{4, 4, 4, 8}}},
    };
    for (const auto& c : cases) EXPECT_EQ(diff_lines(c.old_text, c.new_text), c.hunks) << c.name;
}

// ---- The oracle: the same hunks as `git diff --histogram --indent-heuristic`. ----

using Lines = std::vector<std::string>;

Lines to_lines(std::string_view text) {
    Lines out;
    for (auto l : split_diff_lines(text)) out.emplace_back(l);
    return out;
}

std::string join(const Lines& lines) {
    std::string s;
    for (auto& l : lines) s += l;
    return s;
}

// A few random edits of the kinds people make: deletions, insertions of lines that already
// occur (which makes runs that can slide), changed lines, copied and moved blocks, blank
// lines, a changed line ending, a changed final line break.
Lines random_edit(Lines lines, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    int edits = 1 + static_cast<int>(pick(8));
    for (int e = 0; e < edits; ++e) {
        size_t n = lines.size();
        size_t at = pick(n + 1);
        size_t len = 1 + pick(std::min<size_t>(n + 1, 12));
        switch (pick(9)) {
            case 0:
                if (at < n) lines.erase(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(std::min(n, at + len)));
                break;
            case 1:
                for (size_t k = 0; k < len && n > 0; ++k) lines.insert(lines.begin() + static_cast<long>(at), lines[pick(n)]);
                break;
            case 2:
                if (at < n) lines[at].insert(0, "x");
                break;
            case 3:
                if (n > 0) {
                    size_t from = pick(n);
                    Lines block(lines.begin() + static_cast<long>(from), lines.begin() + static_cast<long>(std::min(n, from + len)));
                    lines.insert(lines.begin() + static_cast<long>(at), block.begin(), block.end());
                }
                break;
            case 4:
                lines.insert(lines.begin() + static_cast<long>(at), len % 3 + 1, std::string("\n"));
                break;
            case 5:
                if (at < n && lines[at].ends_with("\n") && !lines[at].ends_with("\r\n")) lines[at].insert(lines[at].size() - 1, "\r");
                break;
            case 6:
                if (!lines.empty()) {
                    if (lines.back().ends_with("\n")) lines.back().pop_back();
                    else lines.back() += "\n";
                }
                break;
            case 7:
                if (at < n) {
                    size_t end = std::min(n, at + len);
                    Lines block(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(end));
                    lines.erase(lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(end));
                    size_t to = pick(lines.size() + 1);
                    lines.insert(lines.begin() + static_cast<long>(to), block.begin(), block.end());
                }
                break;
            default:
                lines.insert(lines.begin() + static_cast<long>(at), "    inserted " + std::to_string(pick(1000)) + ";\n");
                break;
        }
    }
    return lines;
}

// Texts of few distinct lines, where most lines occur far too often to anchor a histogram
// diff on: those ranges go through Git's classic diff.
Lines generated_text(std::mt19937& rng, size_t n) {
    static const char* const alphabet[] = {"}\n", "\n", "    x\n", "{\n", "\tif (a)\n", "y\n"};
    size_t distinct = std::uniform_int_distribution<size_t>(2, 6)(rng);
    Lines out;
    for (size_t i = 0; i < n; ++i) out.emplace_back(alphabet[std::uniform_int_distribution<size_t>(0, distinct - 1)(rng)]);
    return out;
}

std::vector<std::filesystem::path> real_text_files() {
    std::vector<std::filesystem::path> files;
    // app/src keeps its sources in one folder per concern, the other modules at their top.
    for (const char* dir : {"core/src", "tui/src", "platform/src"})
        for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(NEMBRA_SOURCE_DIR) / dir))
            if (entry.is_regular_file()) files.push_back(entry.path());
    for (auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(NEMBRA_SOURCE_DIR) / "app/src"))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Git's "@@ -a,b +c,d @@" as 0-based half-open ranges (a count of 0 names the line before).
H parse_hunk_header(const std::string& line) {
    auto range = [](std::string_view spec) {
        size_t comma = spec.find(',');
        uint64_t start = std::stoull(std::string(spec.substr(0, comma)));
        uint64_t count = comma == std::string_view::npos ? 1 : std::stoull(std::string(spec.substr(comma + 1)));
        uint64_t begin = count == 0 ? start : start - 1;
        return std::pair{begin, begin + count};
    };
    std::istringstream in(line);
    std::string at, old_spec, new_spec;
    in >> at >> old_spec >> new_spec;
    auto [os, oe] = range(std::string_view(old_spec).substr(1));
    auto [ns, ne] = range(std::string_view(new_spec).substr(1));
    return {os, oe, ns, ne};
}

TEST(LineDiffOracle, SameHunksAsGitOnRandomEditsOfRealAndGeneratedFiles) {
    NEMBRA_REQUIRE_GIT();
    testing::TempDir dir;
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    auto files = real_text_files();
    ASSERT_FALSE(files.empty());
    std::mt19937 rng(36);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < 600; ++i) {
        Lines old_lines = to_lines(read_file(files[static_cast<size_t>(i * 7919) % files.size()]));
        pairs.emplace_back(join(old_lines), join(random_edit(old_lines, rng)));
    }
    for (int i = 0; i < 150; ++i) {
        Lines old_lines = generated_text(rng, 20 + static_cast<size_t>(i) * 3);
        pairs.emplace_back(join(old_lines), join(random_edit(random_edit(old_lines, rng), rng)));
    }
    // Unrelated texts: edit costs high enough for the classic diff's cost limits to cut in.
    for (int i = 0; i < 10; ++i) pairs.emplace_back(join(generated_text(rng, 1500)), join(generated_text(rng, 1800)));
    // With no context lines git trims the common tail of the two files in 1 KiB blocks before
    // it diffs, which can stop a run from sliding where the whole-file diff puts it. Different
    // last lines leave nothing to trim, so git diffs the same whole texts as we do.
    for (auto& [old_text, new_text] : pairs) {
        old_text += "\x01old end\n";
        new_text += "\x01new end\n";
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        dir.write("a/f" + std::to_string(i), pairs[i].first);
        dir.write("b/f" + std::to_string(i), pairs[i].second);
    }
    auto result = testing::run_git(dir.path(), {"-c", "core.quotePath=false", "diff", "--no-index", "--no-renames",
                                                "--no-color", "--no-ext-diff", "--text", "--histogram",
                                                "--indent-heuristic", "-U0", "a", "b"});
    ASSERT_LE(result.exit_code, 1) << result.error_output;

    std::map<size_t, std::vector<H>> expected;
    std::istringstream out(result.output);
    std::string line;
    size_t current = 0;
    while (std::getline(out, line)) {
        if (line.starts_with("diff --git ")) {
            current = std::stoul(line.substr(line.rfind("/f") + 2));
            expected[current];
        } else if (line.starts_with("@@ ")) {
            expected[current].push_back(parse_hunk_header(line));
        }
    }
    size_t mismatches = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        auto ours = diff_lines(pairs[i].first, pairs[i].second);
        const auto& theirs = expected[i];
        if (ours != theirs && ++mismatches <= 5) ADD_FAILURE() << "pair f" << i << ": " << ours.size() << " hunks, git " << theirs.size();
    }
    EXPECT_EQ(mismatches, 0u) << "of " << pairs.size();
}

}  // namespace
}  // namespace nembra::core
