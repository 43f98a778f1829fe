#pragma once
// Running file operations in tests: the worker driven to its end with scripted collision
// answers, a context for calling the steps directly, and small tree helpers.

#include <chrono>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/src/fs_ops/fs_op_context.hpp"
#include "core/src/fs_ops/fs_op_worker.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::core::testing {

using nembra::testing::read_file;
using nembra::testing::TempDir;
namespace fs = std::filesystem;

struct OpRun {
    std::vector<FsOpEvent> events;
    std::vector<FsOpCollisionQuestion> questions;
    FsOpSummary summary;
    bool finished = false;
};

// Starts `request` on the worker and drains its events until the channel disconnects;
// `answer` decides each collision question (Skip when not given).
inline OpRun run_fs_op(FsOpRequest request,
                       std::function<CollisionDecision(const FsOpCollisionQuestion&)> answer = {},
                       std::function<void(const FsOpEvent&, FsOpHandle&)> on_event = {},
                       std::size_t event_capacity = fs_op_event_capacity) {
    OpRun run;
    auto handle = spawn_fs_operation_worker(std::move(request), event_capacity);
    if (!handle) return run;
    for (;;) {
        auto event = handle->events.recv();
        if (!event) break;
        if (on_event) on_event(*event, *handle);
        if (auto* q = std::get_if<FsOpCollisionQuestion>(&*event)) {
            run.questions.push_back(*q);
            (void)send_fs_operation_decision(*handle, q->question_id, answer ? answer(*q) : CollisionDecision::Skip);
        }
        if (auto* f = std::get_if<FsOpFinished>(&*event)) {
            run.summary = f->summary;
            run.finished = true;
        }
        run.events.push_back(std::move(*event));
    }
    return run;
}

// Runs `request` on a thread of the test's own with every progress report due (the worker
// sends at most one per interval) and a channel of `event_capacity`, so that the test sees each
// entry's report and may act on it; the summary comes from the executor.
inline OpRun run_fs_op_unthrottled(FsOpRequest request, std::function<void(const FsOpEvent&, const FsOpCancelFlag&)> on_event,
                                   std::size_t event_capacity = fs_op_event_capacity) {
    OpRun run;
    auto [sender, receiver] = platform::make_bounded_channel<FsOpEvent>(event_capacity);
    auto decisions = platform::make_channel<CollisionDecisionMessage>();
    FsOpCancelFlag cancel = std::make_shared<std::atomic<bool>>(false);
    std::thread worker([&, sender = std::move(sender), decisions = std::move(decisions.second)]() mutable {
        FsOpWorkerContext context(std::move(sender), std::move(decisions), cancel, fs_op_request_kind(request));
        context.progress_throttle.interval = {};
        run.summary = execute_fs_operation(context, request);
        run.finished = true;
    });
    for (;;) {
        auto event = receiver.recv();
        if (!event) break;
        if (on_event) on_event(*event, cancel);
        run.events.push_back(std::move(*event));
    }
    worker.join();
    return run;
}

// A context whose channels the test holds: the steps can be called one by one.
struct DirectContext {
    std::pair<platform::Sender<FsOpEvent>, platform::Receiver<FsOpEvent>> events =
        platform::make_channel<FsOpEvent>();
    std::pair<platform::Sender<CollisionDecisionMessage>, platform::Receiver<CollisionDecisionMessage>> decisions =
        platform::make_channel<CollisionDecisionMessage>();
    FsOpCancelFlag cancel = std::make_shared<std::atomic<bool>>(false);
    FsOpWorkerContext context;

    explicit DirectContext(FsOpKind kind)
        : context(events.first, std::move(decisions.second), cancel, kind) {}
};

inline void make_tree(const fs::path& root, const std::map<std::string, std::string>& files) {
    fs::create_directories(root);
    for (const auto& [name, bytes] : files) {
        auto p = root / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

// Every entry under `root`: relative path → "file:<bytes>", "dir", or "link:<target>".
inline std::map<std::string, std::string> tree_of(const fs::path& root) {
    std::map<std::string, std::string> out;
    if (!fs::exists(fs::symlink_status(root))) return out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        auto rel = fs::relative(it->path(), root).generic_string();  // "/" between the parts on every system
        auto st = it->symlink_status();
        if (fs::is_symlink(st))
            out[rel] = "link:" + fs::read_symlink(it->path()).string();
        else if (fs::is_directory(st))
            out[rel] = "dir";
        else
            out[rel] = "file:" + read_file(it->path());
    }
    return out;
}

inline std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

inline bool has_private_leftovers(const fs::path& dir) {
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        auto name = e.path().filename().string();
        if (name.starts_with(".nembra-fs-op-") || name.starts_with(".nembra-rename-")) return true;
    }
    return false;
}

inline std::string error_text(const FsOpItemOutcome& item) {
    for (const auto& e : item.entries)
        if (e.error) return e.error->message;
    return "";
}

}  // namespace nembra::core::testing
