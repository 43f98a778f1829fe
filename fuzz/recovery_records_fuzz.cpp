// Reads the input as each record that the next start reads back after a kill: a save journal
// record, a file operation's move record, the origin note of a recovery copy. A record that
// decodes is written and decoded back to the same fields; one that does not is settled as
// torn. Settling a folder with a move record of any content never touches an entry outside
// the folder nor one that is not its own, and what it cannot settle it names. A recovery copy
// is found again with the origin it was written with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "app/src/state/recovery_files.hpp"
#include "core/src/fs_ops/fs_leftovers.hpp"
#include "core/src/save_backup.hpp"
#include "core/src/utf8_check.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/small_files.hpp"

namespace {

namespace fs = std::filesystem;
using namespace nembra::core;

// A process id above any the kernel hands out: the writer is gone.
constexpr std::string_view kGone = "999999999";

std::string read(const fs::path& path) { return nembra::platform::read_small_file(path, 1 << 20).value_or("?"); }

void write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void check_save_record(const fs::path& root, std::string_view bytes) {
    if (auto record = decode_save_journal_record(bytes)) {
        const std::string written = encode_save_journal_record(*record);
        const auto back = decode_save_journal_record(written);
        if (!back || !(*back == *record) || encode_save_journal_record(*back) != written) std::abort();
        return;
    }
    const fs::path journal = root / "journal";
    fs::create_directory(journal);
    const fs::path record = journal / (std::string(kGone) + "-1.record");
    write(record, bytes);
    if (!recover_interrupted_saves(journal).empty() || fs::exists(record)) std::abort();
}

bool same(const PrivateMoveRecord& a, const PrivateMoveRecord& b) {
    return a.source_name == b.source_name && a.private_name == b.private_name && a.replaced_name == b.replaced_name &&
           a.moved == b.moved;
}

void check_move_record(const fs::path& root, std::string_view bytes) {
    const auto record = decode_private_move_record(bytes);
    if (record) {
        const std::string written = encode_private_move_record(*record);
        const auto back = decode_private_move_record(written);
        if (!back || !same(*back, *record) || encode_private_move_record(*back) != written) std::abort();
    }
    // A folder with a user's file, a staging folder of a gone writer holding the record, a partial
    // copy and a replaced entry moved aside; beside the folder another file of the user's.
    const fs::path work = root / "work";
    const fs::path staging = work / (".nembra-fs-op-" + std::string(kGone) + "-1");
    fs::create_directories(staging);
    write(root / "outside", "outside");
    write(work / "keep", "keep");
    write(staging / "record", bytes);
    write(staging / "payload", "payload");
    write(staging / "backup", "backup");
    const auto notices = recover_private_leftovers(work);
    if (read(root / "outside") != "outside" || read(work / "keep") != "keep") std::abort();
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name != "work" && name != "outside" && name != "journal" && name != "state") std::abort();
    }
    if (fs::exists(staging / "payload")) std::abort();
    // The replaced entry goes back to its name, or stays where it is and is named.
    if (fs::exists(staging) && notices.empty()) std::abort();
    if (!fs::exists(staging / "backup") && !(record && read(work / record->replaced_name) == "backup")) std::abort();
}

void check_recovery_note(const fs::path& root, std::string_view bytes) {
    using namespace nembra::app::state;
    const fs::path state = root / "state";
    fs::create_directory(state);
    const std::string_view text = bytes.substr(0, first_utf8_error(bytes) ? 0 : bytes.size());
    // A path the system gives holds no NUL.
    const std::string_view origin = bytes.substr(0, bytes.find('\0'));
    RecoveryText kept{origin.empty() ? std::nullopt : std::optional<fs::path>(fs::path(std::string(origin))), Rope(text)};
    const RecoveryWrite wrote = write_recovery_files(state, {&kept, 1});
    if (wrote.written.size() + wrote.failures.size() != 1) std::abort();
    const auto found = find_recovery_files(state);
    if (!found || found->size() != wrote.written.size()) std::abort();
    if (found->empty()) return;
    if (!(found->front() == wrote.written.front()) || read(found->front().copy) != text) std::abort();
    const auto notice = recovery_notice(*found, state);
    if (!notice || notice->find(found->front().copy.string()) == std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const nembra::testing::TempDir dir;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    check_save_record(dir.path(), bytes);
    check_move_record(dir.path(), bytes);
    check_recovery_note(dir.path(), bytes);
    return 0;
}
