#pragma once
// The question asked before a Git hunk is discarded from the worktree file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/src/buffer_id.hpp"
#include "core/src/git/hunk_view.hpp"

namespace nembra::app {

// The question before a Git hunk is discarded from the worktree file.
struct DiscardHunkPrompt {
    std::filesystem::path path;
    std::size_t hunk_number = 1;  // 1-based, of hunk_count
    std::size_t hunk_count = 1;
    std::uint64_t old_start = 1;  // 1-based
    std::uint64_t old_lines = 0;
    std::uint64_t new_start = 1;  // 1-based
    std::uint64_t new_lines = 0;
    core::BufferId buffer_id;
    std::uint64_t buffer_version = 0;
    std::shared_ptr<const core::GitHunkView> view;  // what the question was asked about
    core::GitHunkId hunk_key{};
    std::uint64_t generation = 0;
};

}  // namespace nembra::app
