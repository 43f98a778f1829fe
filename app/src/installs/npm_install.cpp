/*
 * Installs a language server from npm packages on a shared Node runtime. The runtime is made ready
 * first; then a version directory that already exists is checked and reused, or a new one is built
 * under a pending name and renamed into place. Two npm runs do the building, and the lock written
 * by the first must pass its check before the second may install from it. The tarball names, the
 * specs expected in the lock and the tree check all derive from one naming function and the
 * recipe's tarball order, so these must change together.
 */
#include "app/src/installs/npm_install.hpp"

#include "app/src/base/language_catalog.hpp"
#include "app/src/installs/archive_extraction.hpp"
#include "app/src/installs/artifact_integrity.hpp"
#include "app/src/installs/python_install.hpp"
#include "app/src/installs/staging.hpp"
#include "core/src/installs/streaming_digest.hpp"
#include "core/src/json_parse.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/dir_entries.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using Check = std::expected<void, InstallError>;

// Relative to the install prefix. The name appears in the lock's "file:" entries and so enters the
// lock digest: changing it makes the digests recorded in the recipes stop matching.
constexpr std::string_view kTarballDir = ".nembra-package-tarballs";
// A lock is a few MiB even for large dependency trees.
constexpr std::size_t kMaxLockBytes = std::size_t{64} << 20;

InstallError message(std::string text) { return InstallError{install_error::Message{std::move(text)}}; }
std::string plain(const fs::path& p) { return core::valid_utf8_or_replaced(platform::path_text(p)); }

// Different names can give the same result, as "@a/b" and "-a-b" both become "-a-b"; the index put
// in front by npm_tarball_file_name keeps the files apart.
std::string file_safe(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_'))
            c = '-';
    return out;
}

// The member's text when it is a JSON string.
const std::string* string_member(const nlohmann::json& object, std::string_view key) {
    // A null result covers a non-object, a missing key and a value of another type alike, so
    // callers can pass any JSON value without testing it first.
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return nullptr;
    return it->get_ptr<const std::string*>();
}

// The arguments every npm step starts with, after the subcommand.
std::expected<std::vector<std::string>, InstallError> common_npm_args(const NpmCommandPaths& p, std::string_view verb) {
    // The order here fixes the positions text[0] to text[4] used below; a new entry in the middle
    // would shift the paths to the wrong options.
    const std::pair<const fs::path*, std::string_view> labelled[] = {
        {&p.npm_cli, "managed npm CLI"},         {&p.prefix, "npm install prefix"},
        {&p.cache, "managed npm cache"},         {&p.user_config, "managed npm user config"},
        {&p.global_config, "managed npm global config"},
    };
    std::vector<std::string> text;
    for (const auto& [path, label] : labelled) {
        auto t = utf8_path_argument(*path, label);
        if (!t) return std::unexpected(std::move(t.error()));
        text.push_back(std::move(*t));
    }
    // The CLI script leads because Node runs it as its program and hands it the rest. The explicit
    // config files keep the user's and the machine's npm settings out of the result, and
    // --ignore-scripts stops packages from running their install scripts.
    return std::vector<std::string>{text[0],      std::string(verb), "--prefix",        text[1],
                                    "--cache",    text[2],           "--userconfig",    text[3],
                                    "--globalconfig", text[4],       "--global=false",  "--location=project",
                                    "--ignore-scripts", "--no-audit", "--no-fund"};
}

// Node itself is the program and the prefix is passed along, being the directory the tarball
// arguments are relative to. The two variables named are the ones through which Node takes extra
// options and module directories from the environment.
ContainedCommand npm_command(const NpmCommandPaths& p, std::vector<std::string> args) {
    return ContainedCommand{p.node, std::move(args), p.prefix, {"NODE_OPTIONS", "NODE_PATH"}};
}

// Builds the record from relative paths, such as tools/demo/1.2.0 followed by the entry script for
// a recipe "demo" at version 1.2.0. They repeat the layout that install_npm_recipe uses under
// paths.tools and paths.runtimes, so a change to one must be made in the other.
ManagedInstallRecord npm_record(const ManagedInstallRecipe& recipe, const NpmSource& source) {
    ManagedInstallRecord record{recipe.version, {},
                                fs::path("runtimes") / "node" / source.runtime.version / source.runtime.node_executable,
                                {}};
    for (auto language : recipe.languages) record.languages.emplace_back(language_config_key(language));
    // The entry script must come before the literal arguments: Node would take an option placed
    // ahead of the script as its own.
    record.args.push_back(ManagedPathArgument{fs::path("tools") / recipe.id / recipe.version / source.entry_script});
    for (const auto& arg : source.args) record.args.push_back(LiteralArgument{arg});
    return record;
}

Check empty_file(const fs::path& path) {
    if (auto ok = platform::write_file_truncating(path, ""); !ok)
        return std::unexpected(filesystem_error_at(path, std::move(ok.error())));
    return {};
}

// Installs the runtime unless it is there; an existing one must pass its check.
Check ensure_node_runtime(const ManagedLspPaths& paths, const ArtifactDownloader& downloader, InstallJobContext& job,
                          const ManagedNodeRuntime& runtime, const fs::path& runtime_dir) {
    // Whatever stands at this path, even a link, counts as present and is only checked. A runtime
    // that fails the check therefore ends the install and is not replaced.
    if (platform::status_of_path_nofollow(runtime_dir)) return check_node_runtime_tree(runtime_dir, runtime);
    if (auto ok = check_artifact_source(runtime.url, Sha256Hex{runtime.sha256}); !ok) return ok;
    // The archive is downloaded to staging under the cache, while the files are unpacked beside
    // the runtime's final place, so activation is a rename within one parent directory.
    const fs::path staging_parent = paths.cache_root / "staging";
    auto work_path = reserve_unique_directory(staging_parent, "node-" + runtime.version);
    if (!work_path) return std::unexpected(filesystem_error_at(staging_parent, std::move(work_path.error())));
    StagingDir work(std::move(*work_path));
    auto pending = reserve_pending_directory(paths.runtimes / "node", "." + runtime.version + ".pending");
    if (!pending) return std::unexpected(std::move(pending.error()));
    const fs::path archive = work.path() / archive_file_name(runtime.archive);
    (void)job.events.send(phase_progress(InstallPhase::Downloading));
    const DownloadableArtifact artifact{Sha256Hex{runtime.sha256}, runtime.archive, runtime.url, runtime.strip_components};
    if (auto ok = download_and_verify_artifact(downloader, artifact, archive, job.cancel, job.events); !ok) return ok;
    (void)job.events.send(phase_progress(InstallPhase::Extracting));
    // The runtime's archive holds links (npx, corepack); they are counted and skipped.
    if (auto ok = extract_install_archive({archive, runtime.archive, runtime.strip_components, pending->path(), true},
                                          job.cancel, job.events);
        !ok)
        return ok;
    // The layout is checked while the tree still has its pending name, so an archive with an
    // unexpected layout never becomes the shared runtime.
    if (auto ok = check_node_runtime_tree(pending->path(), runtime); !ok) return ok;
    if (auto ok = activate_pending_directory(pending->path(), runtime_dir, job.cancel, job.events); !ok) return ok;
    pending->disarm();
    return {};
}

}  // namespace

// Index 0 and the name "@scope/pkg" give "0--scope-pkg.tgz": the first dash is the separator, the
// second stands for the "@".
std::string npm_tarball_file_name(std::size_t index, std::string_view name) {
    return std::to_string(index) + "-" + file_safe(name) + ".tgz";
}

// With --package-lock-only npm resolves the dependency tree and writes package-lock.json without
// filling node_modules, which leaves room to check the lock before anything is installed from it.
std::expected<ContainedCommand, InstallError> build_npm_lock_command(const NpmCommandPaths& p,
                                                                     const std::vector<fs::path>& tarballs,
                                                                     std::string_view resolved_before) {
    auto args = common_npm_args(p, "install");
    if (!args) return std::unexpected(std::move(args.error()));
    for (const char* flag : {"--package-lock=true", "--package-lock-only", "--save-exact", "--no-update-notifier",
                             "--loglevel=error"})
        args->emplace_back(flag);
    args->push_back("--before=" + std::string(resolved_before));
    for (const auto& tarball : tarballs) {
        auto text = utf8_path_argument(tarball, "verified npm tarball");
        if (!text) return std::unexpected(std::move(text.error()));
        args->push_back(std::move(*text));
    }
    return npm_command(p, std::move(*args));
}

// Takes no tarballs and no date: npm ci installs what the lock in the prefix says and fails if
// package.json disagrees with it, so nothing is resolved anew.
std::expected<ContainedCommand, InstallError> build_npm_ci_command(const NpmCommandPaths& p) {
    auto args = common_npm_args(p, "ci");
    if (!args) return std::unexpected(std::move(args.error()));
    args->emplace_back("--no-update-notifier");
    args->emplace_back("--loglevel=error");
    return npm_command(p, std::move(*args));
}

std::string npm_lock_digest(const nlohmann::json& packages) {
    // nlohmann's objects keep their keys in std::string order, which is byte order.
    std::string listing;
    for (const auto& [key, entry] : packages.items()) {
        listing += key;
        for (std::string_view field : {"version", "resolved", "integrity"}) {
            // The separator is added even when the field is missing, so a value cannot slide into
            // its neighbour's place. An entry with version 1.0.0 and nothing else gives its key,
            // NUL, 1.0.0, NUL, NUL and a newline.
            listing += '\0';
            if (const auto* text = string_member(entry, field)) listing += *text;
        }
        listing += '\n';
    }
    core::StreamingDigest digest(core::DigestAlgorithm::Sha256);
    digest.update(listing);
    return lowercase_hex(digest.finish());
}

// Goes from shape to pins to remote sources to the digest, so that a wrong lock is reported by the
// package at fault where possible and by a bare digest mismatch only at the end. It runs on the
// fresh lock before npm ci and again as the last part of the tree check.
std::expected<void, InstallError> check_npm_package_lock(const fs::path& directory, const NpmSource& source) {
    const fs::path lock_path = directory / "package-lock.json";
    if (auto ok = check_managed_path_kind(lock_path, true, "npm package lockfile"); !ok) return ok;
    auto bytes = platform::read_small_file(lock_path, kMaxLockBytes);
    if (!bytes) return std::unexpected(filesystem_error_at(lock_path, std::move(bytes.error())));
    const std::string lock = "npm package lockfile " + plain(lock_path);
    auto parsed = core::parse_json_limited(*bytes);
    if (!parsed) return std::unexpected(message(lock + " is invalid JSON: " + parsed.error()));
    const nlohmann::json& top = *parsed;
    // Each contains test must come before the subscript, because subscripting a const JSON object
    // with a missing key is undefined behaviour.
    if (!top.is_object() || !top.contains("lockfileVersion") || !top["lockfileVersion"].is_number())
        return std::unexpected(message(lock + " does not contain lockfileVersion"));
    if (!top.contains("packages") || !top["packages"].is_object())
        return std::unexpected(message(lock + " has no packages map"));
    const nlohmann::json& packages = top["packages"];
    // The lock keeps the root project under the empty key; its dependencies are the packages named
    // on the npm command line.
    auto root = packages.find("");
    if (root == packages.end() || !root->is_object() || !root->contains("dependencies") ||
        !(*root)["dependencies"].is_object())
        return std::unexpected(message(lock + " has no root dependencies"));
    const nlohmann::json& dependencies = (*root)["dependencies"];

    for (std::size_t i = 0; i < source.tarballs.size(); ++i) {
        const NpmTarball& tarball = source.tarballs[i];
        // For index 0 and "@scope/pkg" this is "file:.nembra-package-tarballs/0--scope-pkg.tgz".
        const std::string expected = "file:" + std::string(kTarballDir) + "/" + npm_tarball_file_name(i, tarball.name);
        const std::string* spec = string_member(dependencies, tarball.name);
        auto entry = packages.find("node_modules/" + tarball.name);
        // Both places must agree: the root's dependency spec and the resolved entry under
        // node_modules, the latter also with the recipe's exact version and integrity.
        const bool pinned = spec && *spec == expected && entry != packages.end() && entry->is_object() &&
                            string_member(*entry, "version") && *string_member(*entry, "version") == tarball.version &&
                            string_member(*entry, "resolved") && *string_member(*entry, "resolved") == expected &&
                            string_member(*entry, "integrity") &&
                            *string_member(*entry, "integrity") == tarball.integrity;
        if (!pinned)
            return std::unexpected(message(lock + " does not pin " + tarball.name + "@" + tarball.version +
                                           " to its verified local tarball"));
    }
    for (const auto& [key, entry] : packages.items()) {
        const std::string* resolved = string_member(entry, "resolved");
        // Entries without a resolved string, such as the root, have no source to judge here; they
        // still count in the digest below.
        if (!resolved) continue;
        if (resolved->size() >= 5 && resolved->starts_with("file:")) continue;
        if (resolved->size() >= 8 && resolved->starts_with("https://")) {
            const std::string* integrity = string_member(entry, "integrity");
            // An https entry whose integrity is missing or not SHA-512 falls through to the error,
            // as does every other scheme.
            if (integrity && parse_sha512_integrity(*integrity)) continue;
        }
        return std::unexpected(message(lock + " has an unverified remote dependency at " + core::quoted(key)));
    }
    // The loops above accept any well-formed remote dependency; the digest ties the lock to the
    // exact set the recipe was made with, so one changed indirect version is enough to fail.
    const std::string actual = npm_lock_digest(packages);
    if (actual != source.lock_digest)
        return std::unexpected(InstallError{install_error::Verification{"SHA-256", source.lock_digest, actual}});
    return {};
}

// Applied both to a newly built tree and to one found already installed. Node and the npm CLI are
// included because the tool depends on the shared runtime outside its own directory, and the
// tarballs because the lock still refers to them.
std::expected<void, InstallError> check_npm_install_tree(const fs::path& directory, const fs::path& node,
                                                         const fs::path& npm_cli, const NpmSource& source) {
    if (auto ok = check_managed_path_kind(node, true, "managed Node executable"); !ok) return ok;
    if (auto ok = check_managed_path_kind(npm_cli, true, "managed npm CLI"); !ok) return ok;
    if (auto ok = check_managed_path_kind(directory, false, "install root"); !ok) return ok;
    if (auto ok = check_managed_path_kind(directory / source.entry_script, true, "npm managed entrypoint"); !ok) return ok;
    for (std::size_t i = 0; i < source.tarballs.size(); ++i)
        if (auto ok = check_managed_path_kind(directory / kTarballDir / npm_tarball_file_name(i, source.tarballs[i].name),
                                              true, "verified npm package tarball");
            !ok)
            return ok;
    return check_npm_package_lock(directory, source);
}

std::expected<void, InstallError> check_node_runtime_tree(const fs::path& directory, const ManagedNodeRuntime& runtime) {
    if (auto ok = check_managed_path_kind(directory, false, "Node runtime root"); !ok) return ok;
    if (auto ok = check_managed_path_kind(directory / runtime.node_executable, true, "managed Node executable"); !ok)
        return ok;
    return check_managed_path_kind(directory / runtime.npm_cli, true, "managed npm CLI");
}

// Errors at any step return at once; the final directory appears only through the activation near
// the end, so its existence means that an earlier run got that far.
std::expected<InstalledTool, InstallError> install_npm_recipe(const ManagedLspPaths& paths,
                                                              const ArtifactDownloader& downloader,
                                                              const ProcessRunner& runner, InstallJobContext& job,
                                                              const NpmSource& source) {
    const ManagedInstallRecipe& recipe = job.recipe;
    const ManagedNodeRuntime& runtime = source.runtime;
    const fs::path runtime_dir = paths.runtimes / "node" / runtime.version;
    if (auto ok = ensure_node_runtime(paths, downloader, job, runtime, runtime_dir); !ok)
        return std::unexpected(std::move(ok.error()));

    // The prefix, both config files and the cache stay empty until the pending directory has a
    // name; the reuse branch below needs only the first two paths.
    NpmCommandPaths command{runtime_dir / runtime.node_executable, runtime_dir / runtime.npm_cli, {}, {}, {}, {}};
    ManagedInstallRecord record = npm_record(recipe, source);
    const fs::path final_directory = paths.tools / recipe.id / recipe.version;
    // An existing version is checked and never rebuilt. Success returns false in the last field,
    // where a newly activated tree returns true.
    if (platform::status_of_path_nofollow(final_directory)) {
        if (auto ok = check_npm_install_tree(final_directory, command.node, command.npm_cli, source); !ok)
            return std::unexpected(std::move(ok.error()));
        return InstalledTool{final_directory, std::move(record), false};
    }

    // Reserved in the same parent as the final directory, so that the activation can be a plain
    // rename.
    auto pending = reserve_pending_directory(paths.tools / recipe.id, "." + recipe.version + ".pending");
    if (!pending) return std::unexpected(std::move(pending.error()));
    command.prefix = pending->path();
    command.user_config = command.prefix / ".nembra-user-npmrc";
    command.global_config = command.prefix / ".nembra-global-npmrc";
    // The path holds neither recipe nor version, so all npm installs share this cache.
    command.cache = paths.cache_root / "npm";
    const fs::path tarball_dir = command.prefix / kTarballDir;
    // create_directory returns false without an error when the directory is already there; that
    // case is reported as EEXIST, since the tarball directory has to be new.
    if (std::error_code ec; !fs::create_directory(tarball_dir, ec) || ec)
        return std::unexpected(filesystem_error_at(tarball_dir, platform::IoError::from_errno(ec ? ec.value() : EEXIST)));
    for (const fs::path* config : {&command.user_config, &command.global_config})
        if (auto ok = empty_file(*config); !ok) return std::unexpected(std::move(ok.error()));
    if (auto ok = create_managed_directories(command.cache); !ok) return std::unexpected(std::move(ok.error()));

    std::vector<fs::path> tarballs;
    for (std::size_t i = 0; i < source.tarballs.size(); ++i) {
        if (job.cancel->load()) return std::unexpected(InstallError{install_error::Cancelled{}});
        const NpmTarball& tarball = source.tarballs[i];
        // The same index and name are used again when the lock and the tree are checked, so the
        // recipe's order decides the file names.
        const fs::path relative = fs::path(kTarballDir) / npm_tarball_file_name(i, tarball.name);
        (void)job.events.send(InstallProgress{std::nullopt, source.tarballs.size(), 0, i, InstallPhase::Downloading});
        // The tarball is stored as downloaded, to be unpacked by npm, hence no path components to
        // strip.
        const DownloadableArtifact artifact{Sha512Integrity{tarball.integrity}, ArchiveTarGz{}, tarball.url, 0};
        if (auto ok = download_and_verify_artifact(downloader, artifact, command.prefix / relative, job.cancel, job.events);
            !ok)
            return std::unexpected(std::move(ok.error()));
        // Kept relative to the prefix, the form in which the lock's "file:" specs name them.
        tarballs.push_back(relative);
    }
    if (job.cancel->load()) return std::unexpected(InstallError{install_error::Cancelled{}});
    (void)job.events.send(phase_progress(InstallPhase::Installing));

    auto lock_step = build_npm_lock_command(command, tarballs, source.resolved_before);
    if (!lock_step) return std::unexpected(std::move(lock_step.error()));
    if (auto ok = run_required_step(runner, *lock_step, job.cancel); !ok) return std::unexpected(std::move(ok.error()));
    // Must stay between the two npm runs: npm ci fetches whatever the lock names, so an unpinned
    // source has to be caught before it starts.
    if (auto ok = check_npm_package_lock(command.prefix, source); !ok) return std::unexpected(std::move(ok.error()));
    auto ci_step = build_npm_ci_command(command);
    if (!ci_step) return std::unexpected(std::move(ci_step.error()));
    if (auto ok = run_required_step(runner, *ci_step, job.cancel); !ok) return std::unexpected(std::move(ok.error()));
    // Checks the lock a second time along with the entry script, which exists only once npm ci has
    // unpacked the packages.
    if (auto ok = check_npm_install_tree(command.prefix, command.node, command.npm_cli, source); !ok)
        return std::unexpected(std::move(ok.error()));

    if (auto ok = activate_pending_directory(command.prefix, final_directory, job.cancel, job.events); !ok)
        return std::unexpected(std::move(ok.error()));
    // Only after the rename has succeeded does the pending guard give up its directory; every
    // earlier return leaves it armed.
    pending->disarm();
    return InstalledTool{final_directory, std::move(record), true};
}

}  // namespace nembra::app
