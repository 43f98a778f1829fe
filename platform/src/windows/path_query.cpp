#include "platform/src/path_query.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/src/open_nofollow.hpp"
#include "platform/src/windows/file_handle.hpp"
#include "platform/src/windows/text.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {

namespace {

// What the path leads to, links followed: a handle that may only look at attributes.
std::expected<UniqueHandle, IoError> open_followed(const std::filesystem::path& path) {
    return open_file_handle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
}

std::wstring lower(std::wstring text) {
    if (!text.empty()) ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The extensions that make a file a program, lower-cased, in PATHEXT's order.
std::vector<std::wstring> program_extensions() {
    const wchar_t* value = ::_wgetenv(L"PATHEXT");
    std::wstring_view rest = value != nullptr && value[0] != L'\0' ? value : L".COM;.EXE;.BAT;.CMD";
    std::vector<std::wstring> out;
    while (!rest.empty()) {
        const size_t semicolon = rest.find(L';');
        const std::wstring_view entry = rest.substr(0, semicolon);
        if (entry.size() > 1 && entry.front() == L'.') out.push_back(lower(std::wstring(entry)));
        if (semicolon == std::wstring_view::npos) break;
        rest.remove_prefix(semicolon + 1);
    }
    return out;
}

bool has_program_extension(const std::filesystem::path& path, const std::vector<std::wstring>& extensions) {
    const std::wstring extension = lower(path.extension().native());
    for (const auto& e : extensions)
        if (e == extension) return true;
    return false;
}

}  // namespace

std::expected<std::filesystem::path, IoError> canonical_path(const std::filesystem::path& path) {
    auto fd = open_followed(path);
    if (!fd) return std::unexpected(fd.error());
    return final_path_of_fd(fd->get());
}

std::optional<FileObjectKey> file_object_at(const std::filesystem::path& path) {
    auto fd = open_followed(path);
    if (!fd) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(win_handle(fd->get()), &info)) return std::nullopt;
    return FileObjectKey{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

bool names_regular_file(const std::filesystem::path& path) {
    auto fd = open_followed(path);
    if (!fd || ::GetFileType(win_handle(fd->get())) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(win_handle(fd->get()), &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Windows runs a file by its extension: a regular file with one of PATHEXT's.
bool names_executable_file(const std::filesystem::path& path) {
    return has_program_extension(path, program_extensions()) && names_regular_file(path);
}

// Entries are separated by ';' and may be quoted; `name` is tried as it is when it has a
// program's extension, else with each of PATHEXT's in turn, and a file of the bare name that
// has none is the one that cannot run.
PathSearch search_path(std::string_view name, std::string_view path_variable) {
    PathSearch out;
    if (name.empty() || name.find_first_of("/\\:") != std::string_view::npos) return out;
    const std::filesystem::path bare(widen(name));
    const auto extensions = program_extensions();
    std::vector<std::filesystem::path> names;
    if (has_program_extension(bare, extensions))
        names.push_back(bare);
    else
        for (const auto& e : extensions) names.push_back(std::filesystem::path(bare.native() + e));
    while (true) {
        const size_t semicolon = path_variable.find(';');
        std::string_view entry = path_variable.substr(0, semicolon);
        if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') entry = entry.substr(1, entry.size() - 2);
        const std::filesystem::path dir(widen(entry));
        if (!entry.empty() && dir.is_absolute()) {
            for (const auto& candidate_name : names) {
                std::filesystem::path candidate = dir / candidate_name;
                if (names_regular_file(candidate)) {
                    out.found = std::move(candidate);
                    return out;
                }
            }
            if (!out.refused && !has_program_extension(bare, extensions) && names_regular_file(dir / bare))
                out.refused = dir / bare;
        }
        if (semicolon == std::string_view::npos) return out;
        path_variable.remove_prefix(semicolon + 1);
    }
}

}  // namespace nembra::platform
