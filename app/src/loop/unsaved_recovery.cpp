#include "app/src/loop/unsaved_recovery.hpp"

#include <atomic>
#include <memory>

#include "app/src/installs/artifact_download.hpp"
#include "app/src/loop/workspace_runtime.hpp"
#include "app/src/state/logging.hpp"
#include "platform/src/abort_hook.hpp"
#include "platform/src/crash_files.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

// One copy as the crash path writes it: every name made beforehand.
struct CrashCopy {
    core::Rope text;
    std::string name;
    std::string temporary;
    std::string origin;  // the origin note's text; empty for a buffer without a file
    std::string note_temporary;
    std::string kept_line;
    std::string failed_line;
};

// What the abort hook writes; never changed once published.
struct CrashSnapshot {
    std::vector<std::string> parents;  // of the state directory, outermost first
    std::string folder;
    std::string origins;
    std::vector<CrashCopy> copies;
};

// Published for the abort hook, which may run on any thread, in a signal handler: it reads the
// pointer once, and a snapshot it may be reading is never freed.
std::atomic<CrashSnapshot*> g_published{nullptr};
std::atomic<bool> g_crash_writing{false};

void publish(std::unique_ptr<CrashSnapshot> next) {
    CrashSnapshot* old = g_published.exchange(next.release());
    // Once a crash is writing, the old one may be what it reads: left to the dying process.
    if (!g_crash_writing.load()) delete old;
}

std::atomic<bool> g_armed{false};

// What the snapshot was taken from; the UI thread's alone.
struct TakenFrom {
    core::BufferId id;
    std::uint64_t version = 0;
    std::optional<std::filesystem::path> path;
};
std::vector<TakenFrom> g_taken_from;

bool snapshot_is_current(const std::vector<core::Buffer>& buffers) {
    std::size_t k = 0;
    for (const core::Buffer& buffer : buffers) {
        if (!buffer.modified) continue;
        if (k == g_taken_from.size()) return false;
        const TakenFrom& taken = g_taken_from[k++];
        if (taken.id != buffer.id() || taken.version != buffer.version() || taken.path != buffer.path) return false;
    }
    return k == g_taken_from.size();
}

std::string_view rope_piece(const void* text, std::uint64_t offset) {
    const auto& rope = *static_cast<const core::Rope*>(text);
    if (offset >= rope.len_bytes()) return {};
    const core::Rope::Chunk chunk = rope.chunk_at_byte(offset);
    return chunk.text.substr(offset - chunk.start);
}

std::string_view string_piece(const void* text, std::uint64_t offset) {
    const auto& bytes = *static_cast<const std::string*>(text);
    return offset < bytes.size() ? std::string_view(bytes).substr(offset) : std::string_view();
}

// An empty snapshot for `state_dir`: the folders, with no copies yet.
std::unique_ptr<CrashSnapshot> folders_of(const std::filesystem::path& state_dir) {
    auto snapshot = std::make_unique<CrashSnapshot>();
    std::filesystem::path prefix;
    for (const std::filesystem::path& part : state_dir) {
        prefix /= part;
        if (prefix != prefix.root_path()) snapshot->parents.push_back(platform::path_text(prefix));
    }
    snapshot->folder = platform::path_text(state::recovery_directory(state_dir));
    snapshot->origins = platform::path_text(state::recovery_origins_directory(state_dir));
    return snapshot;
}

CrashCopy crash_copy(const state::RecoveryText& text, const std::filesystem::path& folder) {
    CrashCopy copy;
    copy.text = text.text;
    copy.name = state::new_recovery_name(text.origin);
    copy.temporary = state::recovery_temporary_name(copy.name);
    if (text.origin) {
        copy.origin = platform::path_text(*text.origin);
        copy.note_temporary = state::recovery_temporary_name(copy.name);
    }
    const state::RecoveryWrite kept{{state::RecoveryFile{folder / copy.name, text.origin}}, {}};
    copy.kept_line = exit_notice_line(state::recovery_write_notices(kept).front());
    copy.failed_line = exit_notice_line(state::recovery_failure(text.origin, folder));
    return copy;
}

// The abort hook: async-signal-safe, so it only reads the published snapshot and writes.
void write_snapshot_on_crash() {
    g_crash_writing.store(true);
    const CrashSnapshot* snapshot = g_published.load();
    if (snapshot == nullptr || snapshot->copies.empty()) return;
    for (const std::string& parent : snapshot->parents) (void)platform::make_crash_folder(parent.c_str(), false);
    const bool folder = platform::make_crash_folder(snapshot->folder.c_str(), true);
    const bool origins = folder && platform::make_crash_folder(snapshot->origins.c_str(), true);
    for (const CrashCopy& copy : snapshot->copies) {
        const bool kept = folder && platform::write_crash_file(snapshot->folder.c_str(), copy.temporary.c_str(),
                                                               copy.name.c_str(), rope_piece, &copy.text);
        platform::crash_message(kept ? copy.kept_line : copy.failed_line);
        // Without its note a copy is still found, as text of an unknown file.
        if (kept && origins && !copy.origin.empty()) {
            (void)platform::write_crash_file(snapshot->origins.c_str(), copy.note_temporary.c_str(),
                                             copy.name.c_str(), string_piece, &copy.origin);
        }
    }
}

}  // namespace

std::vector<state::RecoveryText> unsaved_texts(const std::vector<core::Buffer>& buffers) {
    std::vector<state::RecoveryText> texts;
    for (const core::Buffer& buffer : buffers) {
        if (buffer.modified) texts.push_back(state::RecoveryText{buffer.path, buffer.text()});
    }
    return texts;
}

std::vector<std::string> keep_unsaved_texts(const std::optional<std::filesystem::path>& state_dir,
                                            const std::vector<core::Buffer>& buffers) {
    const std::vector<state::RecoveryText> texts = unsaved_texts(buffers);
    if (texts.empty()) return {};
    if (!state_dir) {
        log_message(LogLevel::Error, "recovery",
                    "no recovery files for " + std::to_string(texts.size()) +
                        " modified buffer(s): the state directory could not be resolved");
        return {};
    }
    const state::RecoveryWrite written = state::write_recovery_files(*state_dir, texts);
    std::vector<std::string> notices = state::recovery_write_notices(written);
    for (const std::string& notice : notices) log_message(LogLevel::Warn, "recovery", notice);
    return notices;
}

void arm_abort_recovery(const std::optional<std::filesystem::path>& state_dir) {
    g_taken_from.clear();
    publish(state_dir ? folders_of(*state_dir) : nullptr);
    g_armed.store(state_dir.has_value());
    platform::set_abort_hook(state_dir ? write_snapshot_on_crash : nullptr);
}

void snapshot_unsaved_texts(const std::vector<core::Buffer>& buffers) {
    if (!g_armed.load(std::memory_order_relaxed) || snapshot_is_current(buffers)) return;
    const CrashSnapshot* current = g_published.load();
    if (current == nullptr) return;
    auto next = std::make_unique<CrashSnapshot>();
    next->parents = current->parents;
    next->folder = current->folder;
    next->origins = current->origins;
    g_taken_from.clear();
    for (const state::RecoveryText& text : unsaved_texts(buffers)) next->copies.push_back(crash_copy(text, next->folder));
    for (const core::Buffer& buffer : buffers) {
        if (buffer.modified) g_taken_from.push_back(TakenFrom{buffer.id(), buffer.version(), buffer.path});
    }
    publish(std::move(next));
}

void disarm_abort_recovery() {
    platform::set_abort_hook(nullptr);
    g_armed.store(false);
    g_taken_from.clear();
    publish(nullptr);
}

}  // namespace nembra::app
