/*
 * Builds the start-up configuration in layers: catalogue servers, the managed overlay on top, then
 * the merged trees of the TOML files. load_one reads, parses and converts each file alone before
 * it may join the merge, and the merged tree is converted again before validate_config applies it.
 * One warnings list travels through these steps and ends up in the returned Config. When no file
 * loads, or the merged tree does not convert, the result is the defaults with the managed entries.
 */
#include "app/src/config/load.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <sstream>

#include "app/src/config/bounded_toml.hpp"
#include "app/src/config/raw_config.hpp"
#include "app/src/config/validate.hpp"
#include "app/src/base/language_catalog.hpp"
#include "app/src/base/text_escape.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/known_dirs.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app {
namespace {

std::string parse_error_text(const toml::parse_error& e) {
    const auto& where = e.source().begin;
    return fmt::format("TOML parse error at line {}, column {}\n{}\n", where.line, where.column, e.description());
}

// The leading dot of the suffix keeps `config.toml` itself out, so it is not merged a second time;
// `debug.config.toml` matches.
bool is_additional_config_name(std::string_view name) {
    return name.size() >= 12 && name.ends_with(".config.toml") && is_valid_utf8(name);
}

std::vector<std::filesystem::path> scan_additional_files(const std::filesystem::path& dir,
                                                         std::vector<std::string>& warnings) {
    auto listing = platform::list_directory(dir);
    if (!listing) {
        // A missing directory is an ordinary case and stays silent; other failures are reported.
        if (listing.error().kind != platform::IoErrorKind::NotFound)
            warnings.push_back(fmt::format("could not read configuration directory {}: {}", dir.string(), listing.error().text()));
        return {};
    }
    return additional_config_files(dir, *listing, warnings);
}

// One file's tree when it reads, parses and converts by itself; none (with a warning, unless
// the file is simply missing) otherwise.
std::optional<toml::table> load_one(const std::filesystem::path& path, std::vector<std::string>& warnings) {
    auto bytes = platform::read_small_file(path, kMaxConfigFileBytes);
    if (!bytes) {
        if (bytes.error().kind != platform::IoErrorKind::NotFound)
            warnings.push_back(fmt::format("could not read {}: {}", path.string(), bytes.error().text()));
        return std::nullopt;
    }
    if (!is_valid_utf8(*bytes)) {
        warnings.push_back(fmt::format("could not read {}: stream did not contain valid UTF-8", path.string()));
        return std::nullopt;
    }
    toml::table tree;
    try {
        tree = parse_bounded_toml(*bytes, path.string());
    } catch (const toml::parse_error& e) {
        warnings.push_back(fmt::format("could not parse {}: {}", path.string(), parse_error_text(e)));
        return std::nullopt;
    }
    // The converted value is thrown away; the conversion only proves that the file stands by
    // itself. Otherwise one bad file could make the merged tree fail and take the others down with
    // it.
    if (auto raw = read_raw_config(tree); !raw) {
        warnings.push_back(fmt::format("invalid configuration in {}: {}", path.string(), raw.error().text()));
        return std::nullopt;
    }
    return tree;
}

Config default_config(LspServerTable servers, std::vector<std::string> warnings) {
    Config c;
    c.lsp_servers = std::move(servers);
    c.warnings = std::move(warnings);
    return c;
}

}  // namespace

// A listing that broke off partway still counts: the entries it holds are kept and its error adds
// a warning.
std::vector<std::filesystem::path> additional_config_files(const std::filesystem::path& dir,
                                                           const platform::DirectoryListing& listing,
                                                           std::vector<std::string>& warnings) {
    auto inspect_failed = [&](const platform::IoError& error) {
        warnings.push_back(fmt::format("could not inspect configuration directory {}: {}", dir.string(), error.text()));
    };
    std::vector<std::filesystem::path> found;
    for (const platform::DirectoryEntry& entry : listing.entries) {
        if (!is_additional_config_name(entry.name)) continue;
        if (!entry.type) inspect_failed(entry.type.error());
        else if (*entry.type == platform::EntryType::Regular) found.push_back(dir / entry.name);
    }
    if (listing.error) inspect_failed(*listing.error);
    // The order decides which file wins: `b.config.toml` is merged after `a.config.toml` and
    // overrides it.
    std::ranges::sort(found, [](const auto& a, const auto& b) { return a.filename().native() < b.filename().native(); });
    return found;
}

std::optional<std::filesystem::path> config_file_path() {
    auto dir = platform::known_dir(platform::KnownDir::Config);
    if (!dir) return std::nullopt;
    return *dir / "config.toml";
}

// Only swaps the file name; whether the file exists is not looked at.
std::optional<std::filesystem::path> debug_config_file_path() {
    auto path = config_file_path();
    if (!path) return std::nullopt;
    return path->replace_filename("debug.config.toml");
}

// With x = 1, y = 2 under `[a]` in `into` and y = 3 under `[a]` in `from`, `[a]` ends as x = 1, y
// = 3. Arrays are replaced, not joined. Values are moved out, so `from` must not be used
// afterwards.
void merge_config_values(toml::table& into, toml::table&& from) {
    for (auto&& [key, value] : from) {
        toml::node* existing = into.get(key);
        if (existing && existing->is_table() && value.is_table()) {
            merge_config_values(*existing->as_table(), std::move(*value.as_table()));
        } else {
            into.insert_or_assign(key, std::move(value));
        }
    }
}

LspServerTable catalogue_lsp_servers() {
    LspServerTable t;
    for (const auto& row : language_catalog()) {
        // A language without an available default server gets no entry from this row.
        if (!row.default_server || !row.default_server->available) continue;
        std::vector<std::string> args(row.default_server->args.begin(), row.default_server->args.end());
        t[row.language] = LspServerConfig{std::string(row.default_server->command), std::move(args), core::launch_source::BuiltIn{}};
    }
    return t;
}

Config load_config() {
    std::optional<std::filesystem::path> dir;
    if (auto d = platform::known_dir(platform::KnownDir::Config)) dir = *d;
    return load_config_from(dir, load_managed_overlay(managed_lsp_paths()));
}

Config load_config_from(const std::optional<std::filesystem::path>& config_dir, const ManagedOverlay& managed) {
    std::vector<std::string> warnings = managed.warnings;
    LspServerTable servers = catalogue_lsp_servers();
    // Replaces the whole catalogue entry of the same language, or adds one where there was none.
    for (const auto& launch : managed.languages)
        servers[launch.language] =
            LspServerConfig{launch.command, launch.args, core::launch_source::Managed{launch.recipe_id, launch.version}};

    // A configured launch wins over the managed one; the paths that use no file values pass false.
    auto apply_managed_copilot = [&](Config& c, bool configured) {
        if (managed.copilot && !configured) {
            c.copilot_command = managed.copilot->command;
            c.copilot_args = managed.copilot->args;
            c.copilot_managed = true;
        }
    };

    if (!config_dir) {
        Config c = default_config(std::move(servers), std::move(warnings));
        apply_managed_copilot(c, false);
        return c;
    }

    // `config.toml` comes first and so ranks lowest: the additional files override it.
    std::vector<std::filesystem::path> files = {*config_dir / "config.toml"};
    for (auto& extra : scan_additional_files(*config_dir, warnings)) files.push_back(std::move(extra));

    toml::table merged;
    bool any = false;
    for (const auto& path : files) {
        if (auto tree = load_one(path, warnings)) {
            merge_config_values(merged, std::move(*tree));
            any = true;
        }
    }
    // An empty but valid file still sets `any`, so this is reached only when not one file loaded.
    if (!any) {
        Config c = default_config(std::move(servers), std::move(warnings));
        apply_managed_copilot(c, false);
        return c;
    }
    auto raw = read_raw_config(merged);
    // Files that convert one by one may still fail once merged; then all file values are dropped.
    if (!raw) {
        warnings.push_back(fmt::format("could not merge configuration files: {}", raw.error().text()));
        Config c = default_config(std::move(servers), std::move(warnings));
        apply_managed_copilot(c, false);
        return c;
    }
    // Has to be read before `raw` is moved into validate_config. Either `command` or `args` is
    // enough to keep the managed launch out, so managed and configured parts are not mixed.
    bool copilot_configured = raw->copilot && (raw->copilot->command || raw->copilot->args);
    Config c = validate_config(std::move(*raw), build_default_keymap(), std::move(servers), std::move(warnings));
    apply_managed_copilot(c, copilot_configured);
    return c;
}

}  // namespace nembra::app
