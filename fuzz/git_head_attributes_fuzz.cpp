// Commits the input's file to HEAD of a scratch repository beside attributes taken from the
// input (and now and then a HEAD file of the input's bytes), then reads the file back as the
// gutter and staging do. HEAD's text is valid UTF-8 and names the blob HEAD holds; for plain
// text it is what the smudge filters give, and cleaning that gives the committed bytes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "core/src/git/git_filters.hpp"
#include "core/src/git/head_file.hpp"
#include "core/src/git/repository.hpp"
#include "core/src/utf8_check.hpp"
#include "core/tests/temp_dir.hpp"
#include "fuzz/fuzz_input.hpp"
#include "fuzz/stored_deflate.hpp"

namespace {

namespace fs = std::filesystem;
using namespace nembra::core;

void write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Objects are written by hand (loose, zlib with stored blocks): the editor's own use of the
// library makes none.
std::string write_object(const fs::path& git, git_object_t type, std::string_view content) {
    git_oid id;
    if (git_odb_hash(&id, content.data(), content.size(), type) < 0) std::abort();
    char hex[GIT_OID_HEXSZ + 1] = {};
    git_oid_tostr(hex, sizeof hex, &id);
    const std::string name = hex;
    const std::string_view word = type == GIT_OBJECT_BLOB ? "blob" : type == GIT_OBJECT_TREE ? "tree" : "commit";
    fs::create_directories(git / "objects" / name.substr(0, 2));
    std::string object = std::string(word) + " " + std::to_string(content.size()) + '\0';
    object += content;
    write(git / "objects" / name.substr(0, 2) / name.substr(2), nembra::fuzz::zlib_stored(object));
    return name;
}

std::string raw_id(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

struct Scratch {
    nembra::testing::TempDir dir;
    fs::path git = dir / "work" / ".git";
    RepositoryPtr repo;

    Scratch() {
        // No user configuration: the attributes alone choose the filters.
        setenv("HOME", dir.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
        libgit2_ready();
        fs::create_directories(git / "objects");
        fs::create_directories(git / "refs" / "heads");
        write(git / "HEAD", "ref: refs/heads/main\n");
        write(git / "config", "[core]\n\trepositoryformatversion = 0\n\tbare = false\n");
        auto opened = open_repository_containing(dir / "work");
        if (!opened) std::abort();
        repo = std::move(*opened);
    }

    // HEAD's commit now holds `bytes` at f.txt; the blob's id in hex.
    std::string commit(std::string_view bytes) {
        const std::string blob = write_object(git, GIT_OBJECT_BLOB, bytes);
        const std::string tree = write_object(git, GIT_OBJECT_TREE, std::string("100644 f.txt") + '\0' + raw_id(blob));
        const std::string commit = write_object(
            git, GIT_OBJECT_COMMIT,
            "tree " + tree + "\nauthor f <f@x.invalid> 0 +0000\ncommitter f <f@x.invalid> 0 +0000\n\nf\n");
        write(git / "refs" / "heads" / "main", commit + "\n");
        return blob;
    }
};

bool plain(std::string_view bytes) {
    for (unsigned char c : bytes)
        if ((c < 0x20 && c != '\n') || c > 0x7e || c == '$') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    nembra::fuzz::FuzzInput in(data, size);
    const std::uint8_t mode = in.byte();
    const std::string_view attributes = in.text();
    const std::string_view bytes = in.text();
    const fs::path work = scratch.dir / "work";
    write(work / ".gitattributes", attributes);
    const std::string blob = scratch.commit(bytes);
    const bool own_head = (mode & 1) != 0;
    write(scratch.git / "HEAD", own_head ? in.rest() : std::string_view("ref: refs/heads/main\n"));

    git_repository* repo = scratch.repo.get();
    const HeadFileText head = read_head_file_text(repo, "f.txt");
    if (head.blob_id != head_blob_id(repo, "f.txt")) std::abort();
    if (head.status == HeadFileStatus::Found && first_utf8_error(head.text)) std::abort();
    if (head.status == HeadFileStatus::Absent && !head.text.empty()) std::abort();
    if (!own_head && head.blob_id != blob) std::abort();

    const auto smudged = smudge_indexed_blob(repo, "f.txt", bytes);
    if (smudged && plain(bytes)) {
        if (!own_head && (head.status != HeadFileStatus::Found || head.text != *smudged)) std::abort();
        const auto cleaned = clean_worktree_bytes(repo, "f.txt", *smudged);
        if (!cleaned || *cleaned != bytes) std::abort();
    }
    (void)git_blob_id(bytes);
    return 0;
}
