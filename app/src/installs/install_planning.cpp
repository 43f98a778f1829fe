#include "app/src/installs/install_planning.hpp"

#include <array>

#include "core/src/overloaded.hpp"

namespace nembra::app {
namespace {

constexpr std::string_view kNodeDistribution = "https://nodejs.org";

struct RuntimeRow {
    std::string_view os;
    std::string_view arch;
    std::string_view file;
    bool zip;
    // The archive's SHA-256. The distribution site is out of reach where this was written, so
    // the digests are not pinned yet: until they are, an npm install that has to download the
    // runtime is refused by the pin check before anything is fetched.
    std::string_view sha256;
};

constexpr std::array<RuntimeRow, 6> kRuntimeRows = {{
    {"windows", "x86_64", "node-v22.18.0-win-x64.zip", true, ""},
    {"windows", "aarch64", "node-v22.18.0-win-arm64.zip", true, ""},
    {"macos", "x86_64", "node-v22.18.0-darwin-x64.tar.gz", false, ""},
    {"macos", "aarch64", "node-v22.18.0-darwin-arm64.tar.gz", false, ""},
    {"linux", "x86_64", "node-v22.18.0-linux-x64.tar.gz", false, ""},
    {"linux", "aarch64", "node-v22.18.0-linux-arm64.tar.gz", false, ""},
}};

}  // namespace

std::optional<ManagedNodeRuntime> managed_node_runtime(std::string_view os, std::string_view arch) {
    for (const auto& row : kRuntimeRows) {
        if (row.os != os || row.arch != arch) continue;
        const std::string url =
            std::string(kNodeDistribution) + "/dist/v" + std::string(kManagedNodeVersion) + "/" + std::string(row.file);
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
    if (auto m = validate_install_recipe(recipe)) return std::unexpected(InstallPlanError{InvalidRecipe{*m}});
    auto source = std::visit(
        core::Overloaded{
            [&](const NpmBackend& npm) -> std::expected<InstallSource, InstallPlanError> {
                auto runtime = managed_node_runtime(os, arch);
                if (!runtime) return std::unexpected(InstallPlanError{UnsupportedTarget{std::string(os), std::string(arch)}});
                return NpmSource{std::move(*runtime), npm.tarballs, npm.lock_digest, npm.entry_script, npm.args};
            },
            [&](const PythonBackend& py) -> std::expected<InstallSource, InstallPlanError> {
                return PythonSource{PythonWheel{py.distribution, recipe.version, py.wheel_url, py.wheel_sha256},
                                    py.dependencies, py.module, py.function, py.args};
            },
            [&](const ReleaseBackend& release) -> std::expected<InstallSource, InstallPlanError> {
                auto artifact = select_release_artifact(release, os, arch);
                if (!artifact) return std::unexpected(std::move(artifact.error()));
                const ReleaseArtifact& a = **artifact;
                ReleaseSource out{a.sha256, a.archive, a.url, a.strip_components, a.executable, {}};
                for (const auto& arg : a.args) out.args.push_back(LiteralArgument{arg});
                return out;
            },
        },
        recipe.backend);
    if (!source) return std::unexpected(std::move(source.error()));
    return InstallPlan{recipe, std::move(*source)};
}

}  // namespace nembra::app
