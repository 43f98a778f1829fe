// Unpacks the input as a downloaded archive the way an install does (a ZIP file as it is; a
// tar stream or a single file wrapped in gzip here, so that the entries themselves are what
// varies). Whether it succeeds or not, nothing is written outside the destination, and nothing
// inside it but regular files and directories: no member climbs out, no link is made. Member
// paths reduce to plain relative components within the depth limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/src/installs/archive_extraction.hpp"
#include "core/tests/temp_dir.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/stored_deflate.hpp"
#include "platform/src/small_files.hpp"

namespace {

namespace fs = std::filesystem;
using namespace nembra::app;

void check_member_path(std::string_view member, std::uint64_t strip) {
    auto path = sanitize_archive_member_path(member, strip, true, "zip archive");
    if (!path || !*path) return;
    std::uint64_t components = 0;
    for (const fs::path& c : **path) {
        ++components;
        const std::string text = c.string();
        if (text.empty() || text == "." || text == ".." || text.find_first_of("/\\") != std::string::npos) std::abort();
    }
    if ((*path)->is_absolute() || components == 0 || components + strip > kMaxArchivePathComponents) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const nembra::testing::TempDir dir;
    nembra::fuzz::FuzzInput in(data, size);
    const std::uint8_t mode = in.byte();
    const std::uint64_t strip = (mode >> 2) % 3;
    const std::string_view payload = in.rest();
    check_member_path(payload, strip);

    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    const fs::path archive = dir / "archive";
    const fs::path destination = dir / "pending";
    fs::create_directory(destination);
    dir.write("outside", "outside");
    ArchiveKind kind = ArchiveZip{};
    if (mode % 3 == 1) kind = ArchiveTarGz{};
    if (mode % 3 == 2) kind = ArchiveGzip{"tool"};
    dir.write("archive", mode % 3 == 0 ? std::string(payload) : nembra::fuzz::gzip_stored(payload));

    auto [sender, receiver] = nembra::platform::make_channel<InstallEvent>();
    const InstallCancelFlag cancel = new_install_cancel_flag();
    (void)extract_install_archive({archive, kind, strip, destination, (mode & 0x10) != 0}, cancel, sender);

    if (nembra::platform::read_small_file(dir / "outside", 64).value_or("?") != "outside") std::abort();
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name != "archive" && name != "pending" && name != "outside") std::abort();
    }
    for (const auto& entry : fs::recursive_directory_iterator(destination)) {
        const fs::file_status status = entry.symlink_status();
        if (!fs::is_regular_file(status) && !fs::is_directory(status)) std::abort();
    }
    return 0;
}
