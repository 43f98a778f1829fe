/*
 * Holds the fixed catalogue of installable language servers, plus the checks that tell whether an
 * entry is complete enough to install. The two build functions assemble the entries on first use
 * into function-local statics, and the lookups hand out pointers and references into those, so
 * callers own nothing and must not free anything. Building an entry tests nothing;
 * validate_install_recipe does that for one recipe, common fields first and then those of its npm,
 * Python or release backend. select_release_artifact picks a download for one target, and
 * version_replacement_refusal keeps an older pinned version from replacing a newer installed one.
 */
#include "app/src/installs/recipes.hpp"

#include <algorithm>

#include "app/src/installs/artifact_integrity.hpp"
#include "app/src/config/launch.hpp"
#include "app/src/base/white_space.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/text_escape.hpp"

namespace nembra::app {
namespace {

using core::Language;

// Hosts have no trailing slash and the paths given to on() begin with one, because the two are
// joined as they are.
constexpr std::string_view kNpmRegistry = "https://registry.npmjs.org";
// The time every npm recipe's lock digest was taken at: dependencies published after it are not
// considered, so the lock resolves the same on every machine and every day.
constexpr char kNpmResolvedBefore[] = "2026-12-18T00:00:00Z";
constexpr std::string_view kPythonFiles = "https://files.pythonhosted.org";
constexpr std::string_view kReleaseHost = "https://github.com";

std::string on(std::string_view host, std::string_view path) { return std::string(host) + std::string(path); }

NpmTarball tarball(std::string_view name, std::string_view version, std::string_view path, std::string_view integrity) {
    return {std::string(name), std::string(version), on(kNpmRegistry, path), std::string(integrity)};
}

// Builds a dependency entry. The path holds directories derived from the file's hash, so a new
// version needs a new path, not just another number in the file name.
PythonWheel wheel(std::string_view name, std::string_view version, std::string_view path) {
    // No independently confirmed digest of these wheels is known yet: until one is pinned the
    // recipe is shown as not installable and fails its check.
    return {std::string(name), std::string(version), on(kPythonFiles, path), ""};
}

// The release tag is part of this one URL and shared by the six artifacts; moving to another
// release means changing it together with the recipe's version.
ReleaseArtifact rust_analyzer_artifact(ArchiveKind archive, std::string_view os, std::string_view arch,
                                       std::string_view executable, std::string_view file) {
    // No confirmed digest of the release archives is known yet: until one is pinned the recipe
    // is shown as not installable and fails its check.
    return {std::move(archive),
            std::string(os),
            std::string(arch),
            on(kReleaseHost, "/rust-lang/rust-analyzer/releases/download/2026-08-17/" + std::string(file)),
            "",
            std::string(executable),
            {},
            0};
}

// Entries are positional: backend, id, display name, version, languages, help URL, global flag.
// managed_recipe_for_language returns the first match, so order would matter if two entries named
// the same language; at present none do.
std::vector<ManagedInstallRecipe> build_language_servers() {
    std::vector<ManagedInstallRecipe> out;
    // A gzip file holds a single stream, so the name of the file to write is given here. It equals
    // the executable named in the macOS and Linux entries.
    const ArchiveGzip gz{"rust-analyzer"};
    out.push_back({ReleaseBackend{{
                       rust_analyzer_artifact(ArchiveZip{}, "windows", "x86_64", "rust-analyzer.exe",
                                              "rust-analyzer-x86_64-pc-windows-msvc.zip"),
                       rust_analyzer_artifact(ArchiveZip{}, "windows", "aarch64", "rust-analyzer.exe",
                                              "rust-analyzer-aarch64-pc-windows-msvc.zip"),
                       rust_analyzer_artifact(gz, "macos", "x86_64", "rust-analyzer", "rust-analyzer-x86_64-apple-darwin.gz"),
                       rust_analyzer_artifact(gz, "macos", "aarch64", "rust-analyzer", "rust-analyzer-aarch64-apple-darwin.gz"),
                       rust_analyzer_artifact(gz, "linux", "x86_64", "rust-analyzer",
                                              "rust-analyzer-x86_64-unknown-linux-gnu.gz"),
                       rust_analyzer_artifact(gz, "linux", "aarch64", "rust-analyzer",
                                              "rust-analyzer-aarch64-unknown-linux-gnu.gz"),
                   }},
                   "rust-analyzer",
                   "rust-analyzer",
                   "2026-08-17.4",
                   {Language::Rust},
                   "https://rust-analyzer.github.io/",
                   false});
    // Each lock digest is that of the lock the managed runtime's own npm (10.9.3) resolves from
    // the tarballs: another npm writes another lock.
    out.push_back(
        {NpmBackend{{tarball("typescript-language-server", "5.3.0",
                             "/typescript-language-server/-/typescript-language-server-5.3.0.tgz",
                             "sha512-5puofxZHgFdAYtfNpmwCAvgtaYgg8wrUnH30m7Ze3QuguId5RNRadKASpOpyDxTyUdAF51FjhTdjntLw/EuWcQ=="),
                     tarball("typescript", "6.0.3", "/typescript/-/typescript-6.0.3.tgz",
                             "sha512-y2TvuxSZPDyQakkFRPZHKFm+KKVqIisdg9/CZwm9ftvKXLP8NRWj38/ODjNbr43SsoXqNuAisEf1GdCxqWcdBw==")},
                    "25356b18205b780f821240c0f1600c8223c583e1ed66ac8c088be86522bfaf7d",
                    "node_modules/typescript-language-server/lib/cli.mjs",
                    {"--stdio"}, kNpmResolvedBefore},
         "typescript-language-server",
         "TypeScript Language Server",
         "5.3.0",
         {Language::TypeScript, Language::Tsx, Language::JavaScript},
         "https://github.com/typescript-language-server/typescript-language-server",
         false});
    out.push_back(
        {NpmBackend{{tarball("bash-language-server", "5.6.0", "/bash-language-server/-/bash-language-server-5.6.0.tgz",
                             "sha512-DCuV+/BZAAozsp5blvi6jDnU/ZDaTpJpWM0zqwGjnirfqv7iBsMK32xOze/jipxU0PUZ6CBUKgRUMKI7Kk70Lg==")},
                    "9eafa2754fe86f80468a9b5fe14fd65ffc16d3ad56f45219ea4d4f784153a2a3",
                    "node_modules/bash-language-server/out/cli.js",
                    {"start"}, kNpmResolvedBefore},
         "bash-language-server",
         "Bash Language Server",
         "5.6.0",
         {Language::Bash},
         "https://github.com/bash-lsp/bash-language-server",
         false});
    // The package bundles several servers, and the entry script picks the HTML one; hence the id
    // differs from the package name.
    out.push_back(
        {NpmBackend{{tarball("vscode-langservers-extracted", "4.10.0",
                             "/vscode-langservers-extracted/-/vscode-langservers-extracted-4.10.0.tgz",
                             "sha512-EFf9uQI4dAKbzMQFjDvVm1xJq1DXAQvBEuEfPGrK/xzfsL5xWTfIuRr90NgfmqwO+IEt6vLZm9EOj6R66xIifg==")},
                    "a85ce7ef56526468a7dad77c46b84191b3c1c7a3db0a490e90cac97e206b8c28",
                    "node_modules/vscode-langservers-extracted/bin/vscode-html-language-server",
                    {"--stdio"}, kNpmResolvedBefore},
         "vscode-html-language-server",
         "VS Code HTML Language Server",
         "4.10.0",
         {Language::Html},
         "https://www.npmjs.com/package/vscode-langservers-extracted",
         false});
    // 1.39.9 was never published; 1.39.10 is the nearest release.
    out.push_back({NpmBackend{{tarball("basedpyright", "1.39.10", "/basedpyright/-/basedpyright-1.39.10.tgz",
                                       "sha512-9NTfbegeSey8Trhaf+Tr8++Uo/UFCtsUMzpvXA/seDfSTN3kOwfmPJ4lf/tjxPjVlr/fsHo34W9/qW+ZF+b6kg==")},
                              "8338ea4bd5b5e1e5bf9ca0bd40c66e96137e4f21bc673c631ca31f76ff7a94b0",
                              "node_modules/basedpyright/langserver.index.js",
                              {"--stdio"}, kNpmResolvedBefore},
                   "basedpyright",
                   "BasedPyright",
                   "1.39.10",
                   {Language::Python},
                   "https://docs.basedpyright.com/",
                   false});
    // The module and function are what the install step imports and the launch script calls; the
    // empty list after them holds extra arguments. pip is run with --no-deps, so a package the
    // server needs at run time has to be listed here. A file name may spell a package differently,
    // as typing_extensions does for typing-extensions.
    out.push_back(
        {PythonBackend{"cmake-language-server",
                       on(kPythonFiles, "/packages/60/b8/0ea1c0b86b8c6ca6c2dd5292762f282e779d6631c0641d043123bf8be164/"
                                        "cmake_language_server-0.1.11-py3-none-any.whl"),
                       "74ce1fa93a3db258776d881935172a87124ed621298404ac42f960eab6be8c04",
                       "cmake_language_server.server",
                       "main",
                       {},
                       {
                           wheel("pygls", "1.3.1",
                                 "/packages/11/19/b74a10dd24548e96e8c80226cbacb28b021bc3a168a7d2709fb0d0185348/"
                                 "pygls-1.3.1-py3-none-any.whl"),
                           wheel("lsprotocol", "2023.0.1",
                                 "/packages/8d/37/2351e48cb3309673492d3a8c59d407b75fb6630e560eb27ecd4da03adc9a/"
                                 "lsprotocol-2023.0.1-py3-none-any.whl"),
                           wheel("cattrs", "23.2.3",
                                 "/packages/b3/0d/cd4a4071c7f38385dc5ba91286723b4d1090b87815db48216212c6c6c30e/"
                                 "cattrs-23.2.3-py3-none-any.whl"),
                           wheel("attrs", "23.2.0",
                                 "/packages/e0/44/827b2a91a5816512fcaf3cc4ebc465ccd5d598c45cefa6703fcf4a79018f/"
                                 "attrs-23.2.0-py3-none-any.whl"),
                           wheel("exceptiongroup", "1.2.2",
                                 "/packages/02/cc/b7e31358aac6ed1ef2bb790a9746ac2c69bcb3c8588b41616914eb106eaf/"
                                 "exceptiongroup-1.2.2-py3-none-any.whl"),
                           wheel("typing-extensions", "4.12.2",
                                 "/packages/26/9f/ad63fc0248c5379346306f8668cda6e2e2e9c95e01216d2b8ffd9ff037d0/"
                                 "typing_extensions-4.12.2-py3-none-any.whl"),
                       }},
         "cmake-language-server",
         "CMake Language Server",
         "0.1.11",
         {Language::Cmake},
         "https://pypi.org/project/cmake-language-server/",
         false});
    return out;
}

// Has no languages and sets the global flag, a pairing validate_install_recipe insists on. The
// scope @github is a directory of its own, in the tarball path and under node_modules.
ManagedInstallRecipe build_global_service() {
    // 1.532.2 was never published; 1.529.0 is the nearest release.
    return {NpmBackend{{tarball("@github/copilot-language-server", "1.529.0",
                                "/@github/copilot-language-server/-/copilot-language-server-1.529.0.tgz",
                                "sha512-875iGJdGnIhz26WPdnPfZWuwbydaxoQjFvucl+mCY2Dzn2NcqE5Pi5mTuLd0xDdDt2DYvA1cHExhyNWnpxJ3SA==")},
                       "3185c3f4f2b57a5703c74fb8250097123f714fa89564ea5201896a9238b8ae4a",
                       "node_modules/@github/copilot-language-server/dist/language-server.js",
                       {"--stdio"}, kNpmResolvedBefore},
            "copilot-language-server",
            "GitHub Copilot Language Server",
            "1.529.0",
            {},
            "https://github.com/github/copilot-language-server-release",
            true};
}

// A SHA-256 digest is 32 bytes, written as two hex digits each. Both letter cases pass.
bool is_hex64(std::string_view text) {
    return text.size() == 64 && std::ranges::all_of(text, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// "YYYY-MM-DDTHH:MM:SSZ", the one form npm reads the same everywhere.
bool is_utc_timestamp(std::string_view text) {
    // A d stands for one digit and other characters must match exactly. The shape is compared, not
    // the calendar.
    constexpr std::string_view form = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i)
        if (form[i] == 'd' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != form[i]) return false;
    return true;
}

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

// Starts with a digit, only letters, digits, `+`, `-`, `.`, and at least two dots.
bool is_package_version(std::string_view v) {
    // The empty test has to come first, as v[0] is read next. "5.3.0" passes, "5.3" has one dot
    // and fails, and "v5.3.0" fails on its first character.
    if (v.empty() || v[0] < '0' || v[0] > '9') return false;
    const bool chars_ok = std::ranges::all_of(v, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' ||
               c == '.';
    });
    // The rust-analyzer version has a single dot and would not pass; release recipes go through
    // validate_recipe_version alone.
    return chars_ok && std::ranges::count(v, '.') >= 2;
}

bool is_sha512_integrity(std::string_view integrity) { return parse_sha512_integrity(integrity).has_value(); }

// validate_recipe_version returns a complaint or nothing, hence the negation. The version has to
// satisfy both tests.
bool tarball_ok(const NpmTarball& t) {
    return !is_blank(t.name) && !validate_recipe_version(t.version) && is_package_version(t.version) &&
           is_https_url(t.url) && is_sha512_integrity(t.integrity);
}

bool wheel_ok(const PythonWheel& w) {
    return !is_blank(w.name) && is_package_version(w.version) && is_https_url(w.url) && is_hex64(w.sha256);
}

// gzip is null for the other archive kinds. For gzip the output name is tested as well, since it
// becomes a file path on unpacking, and a normal relative path keeps both names below the target
// directory.
bool artifact_ok(const ReleaseArtifact& a) {
    const auto* gzip = std::get_if<ArchiveGzip>(&a.archive);
    return !a.os.empty() && !a.arch.empty() && is_https_url(a.url) && is_hex64(a.sha256) &&
           is_normal_relative_path(a.executable) && (!gzip || is_normal_relative_path(gzip->output));
}

}  // namespace

bool is_https_url(std::string_view url) { return url.size() >= 8 && url.starts_with("https://"); }

// There is one lambda per alternative, so a kind added to the variant will not compile until it
// has a text here. Gzip also shows its output name.
std::string archive_kind_debug_text(const ArchiveKind& kind) {
    return std::visit(core::Overloaded{
                          [](const ArchiveZip&) { return std::string("Zip"); },
                          [](const ArchiveTarGz&) { return std::string("TarGz"); },
                          [](const ArchiveGzip& g) { return "Gzip { output: " + core::quoted(g.output) + " }"; },
                          [](const ArchiveTarXz&) { return std::string("TarXz"); },
                      },
                      kind);
}

// Built on the first call; C++ runs such an initialisation once even when several threads arrive
// together. The vector is not changed afterwards, so pointers into it stay valid.
std::span<const ManagedInstallRecipe> managed_language_server_recipes() {
    static const std::vector<ManagedInstallRecipe> recipes = build_language_servers();
    return recipes;
}

const ManagedInstallRecipe& managed_global_service_recipe() {
    static const ManagedInstallRecipe recipe = build_global_service();
    return recipe;
}

// Ids are compared exactly, the language servers first and the global service last. An unknown id
// gives null.
const ManagedInstallRecipe* find_managed_recipe(std::string_view id) {
    for (const auto& r : managed_language_server_recipes())
        if (r.id == id) return &r;
    if (managed_global_service_recipe().id == id) return &managed_global_service_recipe();
    return nullptr;
}

// The global service is not considered, having no languages. Null means that no managed server
// covers this one.
const ManagedInstallRecipe* managed_recipe_for_language(core::Language language) {
    for (const auto& r : managed_language_server_recipes())
        if (std::ranges::find(r.languages, language) != r.languages.end()) return &r;
    return nullptr;
}

// Returns the reason to refuse, or nullopt when the pinned version may replace the installed one;
// equal versions are not refused. action becomes the subject of the message: "update" gives
// "update will not downgrade it".
std::optional<std::string> version_replacement_refusal(const ManagedInstallRecipe& recipe, const std::string& installed,
                                                       std::string_view action) {
    const auto order = compare_managed_versions(recipe.version, installed);
    const std::string& name = recipe.display_name;
    if (!order)
        return "Cannot safely compare installed " + name + " version " + core::quoted(installed) + " with pinned " +
               core::quoted(recipe.version) + "; " + std::string(action) + " will not replace it";
    // The pinned version is the left operand, so less means the installed one is newer: pinned
    // 5.3.0 against installed 5.4.0 is refused. Swapping the arguments would turn the rule around.
    if (*order == std::strong_ordering::less)
        return name + " v" + installed + " is newer than this nembra build's pinned v" + recipe.version + "; " +
               std::string(action) + " will not downgrade it";
    return std::nullopt;
}

// Returns the first complaint, or nullopt for a recipe that passes. Id and version are tested
// first; both become directory names in the install path, and the later messages quote the id.
std::optional<std::string> validate_install_recipe(const ManagedInstallRecipe& recipe) {
    if (auto m = validate_safe_path_component(recipe.id, "recipe id")) return m;
    if (auto m = validate_recipe_version(recipe.version)) return m;
    if (is_blank(recipe.display_name)) return std::string("recipe name cannot be empty");
    const std::string id = core::quoted(recipe.id);
    // A recipe is either global or has at least one language; these two tests turn down the other
    // combinations.
    if (recipe.global_service && !recipe.languages.empty())
        return "global service recipe " + id + " must not target filetype languages";
    if (!recipe.global_service && recipe.languages.empty()) return "recipe " + id + " must target a language";
    if (!is_https_url(recipe.help_url)) return "recipe " + id + " help URL must use HTTPS";
    // Each backend joins its conditions into one yes or no, so the message lists the requirements
    // without telling which one failed.
    return std::visit(
        core::Overloaded{
            [&](const NpmBackend& npm) -> std::optional<std::string> {
                // The empty list needs its own test because all_of is true for an empty range.
                if (!npm.tarballs.empty() && is_hex64(npm.lock_digest) && is_utc_timestamp(npm.resolved_before) &&
                    is_normal_relative_path(npm.entry_script) && std::ranges::all_of(npm.tarballs, tarball_ok))
                    return std::nullopt;
                return "npm recipe " + id + " requires pinned HTTPS tarballs, SHA-512 integrity values, and a safe entrypoint";
            },
            [&](const PythonBackend& py) -> std::optional<std::string> {
                // An empty dependency list is accepted, but one dependency that fails wheel_ok
                // makes the whole recipe invalid. The module and function are tested because they
                // later become Python source text.
                if (!is_blank(py.distribution) && is_https_url(py.wheel_url) && is_hex64(py.wheel_sha256) &&
                    is_dotted_module_path(py.module) && is_safe_identifier(py.function) &&
                    std::ranges::all_of(py.dependencies, wheel_ok))
                    return std::nullopt;
                return "Python recipe " + id +
                       " requires a distribution, pinned HTTPS wheel, SHA-256 hash, and safe module entry point";
            },
            [&](const ReleaseBackend& release) -> std::optional<std::string> {
                // Artifacts for other systems are tested too, so the verdict is the same on every
                // platform.
                if (!release.artifacts.empty() && std::ranges::all_of(release.artifacts, artifact_ok)) return std::nullopt;
                return "release recipe " + id + " requires complete HTTPS artifacts";
            },
        },
        recipe.backend);
}

std::string InstallPlanError::text() const {
    return std::visit(core::Overloaded{
                          [](const UnknownRecipe& e) { return "unknown managed recipe " + core::quoted(e.id); },
                          [](const UnsupportedTarget& e) {
                              return "managed installation is unsupported on target " + e.os + "/" + e.arch;
                          },
                          [](const InvalidRecipe& e) { return e.message; },
                      },
                      detail);
}

// Both strings must match exactly, in the catalogue's spelling: windows, macos or linux with
// x86_64 or aarch64. The pointer refers into backend, which must outlive it.
std::expected<const ReleaseArtifact*, InstallPlanError> select_release_artifact(const ReleaseBackend& backend,
                                                                                std::string_view os,
                                                                                std::string_view arch) {
    for (const auto& a : backend.artifacts)
        if (a.os == os && a.arch == arch) return &a;
    return std::unexpected(InstallPlanError{UnsupportedTarget{std::string(os), std::string(arch)}});
}

}  // namespace nembra::app
