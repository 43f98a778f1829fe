/*
 * Works out the exact files, digests and arguments an install will use on one operating system and
 * architecture. `plan_recipe_install` first refuses a recipe with an empty digest, then validates
 * it, and only then builds the source that fits its backend. The digest check and the plan use the
 * same lookups, `managed_node_runtime` and `select_release_artifact`, so the files tested for a
 * digest are the ones the plan names.
 */
#include "app/src/installs/install_planning.hpp"

#include <array>

#include "core/src/overloaded.hpp"

namespace nembra::app {
namespace {

constexpr std::string_view kNodeDistribution = "https://nodejs.org";

// One runtime archive for an operating system and architecture pair. `zip` decides both the
// archive kind and where the executables lie inside it, as `managed_node_runtime` shows.
struct RuntimeRow {
    std::string_view os;
    std::string_view arch;
    std::string_view file;
    bool zip;
    std::string_view sha256;  // of the archive, from the release's signed checksum list
};

// The file names repeat the version held in `kManagedNodeVersion`, and the download URL combines
// the two. A version change must therefore touch the constant, each file name and each digest
// together. A pair appears once, as the lookup stops at the first match.
constexpr std::array<RuntimeRow, 6> kRuntimeRows = {{
    {"windows", "x86_64", "node-v22.18.0-win-x64.zip", true,
     "c95d8a7e1c99e669cc08c9f1176e068c1f50847c37908fcb8c35b62482366511"},
    {"windows", "aarch64", "node-v22.18.0-win-arm64.zip", true,
     "023afb3d25c4c7d10cb6eb8a64865c347b56d4b07e6690606d021130a9192263"},
    {"macos", "x86_64", "node-v22.18.0-darwin-x64.tar.gz", false,
     "9c8aa1e5ff5780b38cc1134e2263d84e2f4308eb84c02515e3af33936ca02cdc"},
    {"macos", "aarch64", "node-v22.18.0-darwin-arm64.tar.gz", false,
     "2c12913cba67af77ded8a399df3fd91c2e7f8628c7079da40bb9ff33bf00dfc0"},
    {"linux", "x86_64", "node-v22.18.0-linux-x64.tar.gz", false,
     "a2e703725d8683be86bb5da967bf8272f4518bdaf10f21389e2b2c9eaeae8c8a"},
    {"linux", "aarch64", "node-v22.18.0-linux-arm64.tar.gz", false,
     "d415eeea90a2fdb60c66dd386b258acbfc4d1fa4720a8df5dea7369fbdbcddee"},
}};

// The file a URL names: its last path segment.
std::string url_file_name(std::string_view url) {
    // "pkg/-/pkg-1.0.tgz" gives "pkg-1.0.tgz". A text without a slash is returned whole, and one
    // that ends in a slash gives an empty name.
    const auto slash = url.rfind('/');
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

}  // namespace

std::vector<std::string> unpinned_install_files(const ManagedInstallRecipe& recipe, std::string_view os,
                                                std::string_view arch) {
    std::vector<std::string> out;
    // Only an empty digest counts as unpinned here. One that is present but malformed is left to
    // `validate_install_recipe`.
    auto need = [&](std::string_view digest, std::string_view url) {
        if (digest.empty()) out.push_back(url_file_name(url));
    };
    std::visit(core::Overloaded{
                   [&](const NpmBackend& npm) {
                       // A target without a runtime row adds nothing to the list.
                       // `plan_recipe_install` looks the row up again and reports that case as an
                       // unsupported target.
                       if (auto runtime = managed_node_runtime(os, arch)) need(runtime->sha256, runtime->url);
                       for (const auto& t : npm.tarballs) need(t.integrity, t.url);
                   },
                   [&](const PythonBackend& py) {
                       need(py.wheel_sha256, py.wheel_url);
                       for (const auto& w : py.dependencies) need(w.sha256, w.url);
                   },
                   [&](const ReleaseBackend& release) {
                       // The error of a failed selection is dropped here and returned later by
                       // `plan_recipe_install`. The double dereference goes through the `expected`
                       // and then the pointer it holds.
                       if (auto artifact = select_release_artifact(release, os, arch)) need((*artifact)->sha256, (*artifact)->url);
                   },
               },
               recipe.backend);
    return out;
}

std::optional<std::string> not_installable_reason(const ManagedInstallRecipe& recipe, std::string_view os,
                                                  std::string_view arch) {
    const std::vector<std::string> files = unpinned_install_files(recipe, os, arch);
    if (files.empty()) return std::nullopt;
    std::string text = recipe.display_name + " v" + recipe.version + " is not installable in this build: no pinned digest for ";
    for (std::size_t i = 0; i < files.size(); ++i) text += (i ? ", " : "") + files[i];
    return text;
}

std::optional<ManagedNodeRuntime> managed_node_runtime(std::string_view os, std::string_view arch) {
    for (const auto& row : kRuntimeRows) {
        if (row.os != os || row.arch != arch) continue;
        // For "linux" on "x86_64" the path after the host is
        // "/dist/v22.18.0/node-v22.18.0-linux-x64.tar.gz".
        const std::string url =
            std::string(kNodeDistribution) + "/dist/v" + std::string(kManagedNodeVersion) + "/" + std::string(row.file);
        // Both executable paths are relative to the tree after one leading directory is stripped,
        // which is the `1` in the initializer: "node-v22.18.0-linux-x64/bin/node" becomes
        // "bin/node". The zip archives keep the executable at the top instead of under "bin".
        if (row.zip)
            return ManagedNodeRuntime{std::string(row.sha256), ArchiveZip{},    url, 1, std::string(kManagedNodeVersion),
                                      "node.exe",              "node_modules/npm/bin/npm-cli.js"};
        return ManagedNodeRuntime{std::string(row.sha256), ArchiveTarGz{}, url, 1, std::string(kManagedNodeVersion),
                                  "bin/node",              "lib/node_modules/npm/bin/npm-cli.js"};
    }
    return std::nullopt;
}

std::expected<InstallPlan, InstallPlanError> plan_recipe_install(const ManagedInstallRecipe& recipe,
                                                                 std::string_view os, std::string_view arch) {
    // Said before the recipe check, which would only say that a digest is malformed.
    if (auto reason = not_installable_reason(recipe, os, arch))
        return std::unexpected(InstallPlanError{InvalidRecipe{std::move(*reason)}});
    if (auto m = validate_install_recipe(recipe)) return std::unexpected(InstallPlanError{InvalidRecipe{*m}});
    // The lambdas spell out their return type because `std::visit` needs the same one from each,
    // and they return different source structs.
    auto source = std::visit(
        core::Overloaded{
            [&](const NpmBackend& npm) -> std::expected<InstallSource, InstallPlanError> {
                auto runtime = managed_node_runtime(os, arch);
                if (!runtime) return std::unexpected(InstallPlanError{UnsupportedTarget{std::string(os), std::string(arch)}});
                return NpmSource{std::move(*runtime), npm.tarballs, npm.lock_digest, npm.entry_script, npm.args,
                                 npm.resolved_before};
            },
            [&](const PythonBackend& py) -> std::expected<InstallSource, InstallPlanError> {
                // The wheel has no version of its own in the backend, so it takes the recipe's.
                // The target plays no part here: the same source is planned for each machine.
                return PythonSource{PythonWheel{py.distribution, recipe.version, py.wheel_url, py.wheel_sha256},
                                    py.dependencies, py.module, py.function, py.args};
            },
            [&](const ReleaseBackend& release) -> std::expected<InstallSource, InstallPlanError> {
                auto artifact = select_release_artifact(release, os, arch);
                if (!artifact) return std::unexpected(std::move(artifact.error()));
                const ReleaseArtifact& a = **artifact;
                ReleaseSource out{a.sha256, a.archive, a.url, a.strip_components, a.executable, {}};
                // A recipe's arguments are plain texts and become literal ones. The worker's
                // `release_matches` accepts no other kind, so another wrapping here would make it
                // refuse the plan.
                for (const auto& arg : a.args) out.args.push_back(LiteralArgument{arg});
                return out;
            },
        },
        recipe.backend);
    if (!source) return std::unexpected(std::move(source.error()));
    // The recipe is copied into the plan, so the plan does not depend on the lifetime of the
    // caller's recipe.
    return InstallPlan{recipe, std::move(*source)};
}

}  // namespace nembra::app
