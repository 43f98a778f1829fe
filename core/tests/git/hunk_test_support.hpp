#pragma once
// Repositories and views for the hunk tests.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/src/git/hunk_view.hpp"
#include "core/tests/git_command.hpp"

namespace nembra::core::testing_hunks {

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "line 1\n" … "line n\n", with `changes` lines replaced (1-based line → new text).
inline std::string numbered(int n, std::initializer_list<std::pair<int, std::string>> changes = {}) {
    std::string out;
    for (int i = 1; i <= n; ++i) {
        std::string line = fmt::format("line {}\n", i);
        for (const auto& [at, text] : changes)
            if (at == i) line = text;
        out += line;
    }
    return out;
}

// A repository with `name` committed as `committed`, then written as `worktree`.
struct HunkRepo : testing::GitRepo {
    std::filesystem::path file;
    HunkRepo(const std::string& name, const std::string& committed, const std::string& worktree) {
        file = write(name, committed);
        commit_all();
        write(name, worktree);
    }
    GitHunkView view(const std::string& text) const {
        auto v = load_git_hunk_view(file, text);
        EXPECT_TRUE(v) << (v ? "" : v.error().text());
        return v ? *v : GitHunkView{};
    }
    GitHunkView view() const { return view(slurp(file)); }
    std::string indexed() const { return git({"show", ":" + file.filename().string()}); }
    int fsck() const { return testing::run_git(path(), {"fsck", "--no-progress", "--strict"}).exit_code; }
};

}  // namespace nembra::core::testing_hunks
