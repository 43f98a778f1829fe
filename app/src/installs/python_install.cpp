/*
 * Installs a pinned Python tool into its own virtual environment, or accepts an install already in
 * place once its layout passes the same check a new one gets. install_python_recipe drives the
 * work: wheels are fetched into a reserved staging directory, a system interpreter is probed and
 * chosen, a venv is made with it, and from then on the venv's own interpreter runs pip, the import
 * check and the freeze. The build functions just assemble command values; run_required_step and
 * choose_system_python execute them. Later steps depend on files left by earlier ones, so the
 * order is fixed, and the final path is untouched until activation.
 */
#include "app/src/installs/python_install.hpp"

#include <algorithm>

#include "app/src/base/language_catalog.hpp"
#include "app/src/config/launch.hpp"
#include "app/src/installs/staging.hpp"
#include "core/src/installs/url_path.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_check.hpp"
#include "core/src/utf8_repair.hpp"
#include "core/src/path_utf8.hpp"
#include "platform/src/dir_entries.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;

// Inherited settings that would point the system Python or pip somewhere else.
const std::vector<std::string> kRemovedPythonVariables = {"PYTHONHOME",      "PYTHONPATH",      "PYTHONUSERBASE",
                                                          "VIRTUAL_ENV",     "PIP_CONFIG_FILE", "PIP_REQUIRE_VIRTUALENV"};

// Prints three numbers joined by dots, the shape parse_probe_output expects. An interpreter too
// old to know f-strings exits with a syntax error, which choose_system_python records as that
// candidate's failure.
constexpr std::string_view kProbeScript =
    "import sys; print(f'{sys.version_info[0]}.{sys.version_info[1]}.{sys.version_info[2]}')";
constexpr std::string_view kNotMajorMinorPatch = "Python version probe did not return major.minor.patch";
constexpr std::string_view kNotNumeric = "Python version probe did not return numeric major.minor.patch";

InstallError message(std::string text) { return InstallError{install_error::Message{std::move(text)}}; }

// The five Python commands built below all pass through here and so share one list of removed
// variables. A step assembled by hand would keep inherited settings such as PIP_CONFIG_FILE in its
// environment.
ContainedCommand python_command(fs::path program, std::vector<std::string> args, fs::path working_directory) {
    return ContainedCommand{std::move(program), std::move(args), std::move(working_directory), kRemovedPythonVariables};
}

// A launcher argument must precede Python's own options because the launcher reads it: "-3.12"
// with {"-I", "-c", script} gives {"-3.12", "-I", "-c", script}.
std::vector<std::string> with_launcher(const PythonCandidate& candidate, std::vector<std::string> args) {
    if (candidate.launcher_argument) args.insert(args.begin(), *candidate.launcher_argument);
    return args;
}

std::string trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string probe_label(const ContainedCommand& probe) {
    std::string label = core::valid_utf8_or_replaced(platform::path_text(probe.program)) + " ";
    if (!probe.args.empty() && probe.args[0].size() >= 3 && probe.args[0].starts_with("-3.")) label += probe.args[0];
    return trim(label);
}

// The version a probe printed, or why it is not one.
std::expected<PythonVersion, std::string> parse_probe_output(const std::string& output) {
    if (core::first_utf8_error(output)) return std::unexpected(std::string("Python version probe returned non-UTF-8 output"));
    const std::string text = trim(output);
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const auto dot = text.find('.', start);
        fields.push_back(std::string_view(text).substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    std::uint8_t parts[3] = {};
    // A missing field is passed as nullopt: "3.12" fails with the major.minor.patch message, while
    // "3.x.1" fails at its second field as not numeric.
    for (std::size_t i = 0; i < 3; ++i) {
        auto part = parse_python_version_component(i < fields.size() ? std::optional(fields[i]) : std::nullopt);
        if (!part) return std::unexpected(part.error());
        parts[i] = *part;
    }
    if (fields.size() > 3) return std::unexpected(std::string(kNotMajorMinorPatch));
    return PythonVersion{parts[0], parts[1], parts[2]};
}

// Describes how the installed tool is started. The program path is relative and begins at tools,
// not at the staging directory, so it holds after the tree has been moved.
ManagedInstallRecord python_record(const ManagedInstallRecipe& recipe, const PythonSource& source) {
    ManagedInstallRecord record{recipe.version, {},
                                fs::path("tools") / recipe.id / recipe.version / "venv" / std::string(kVenvPython), {}};
    for (auto language : recipe.languages) record.languages.emplace_back(language_config_key(language));
    // Module pkg.server with function main gives "from pkg.server import main; main()". Starting
    // the tool this way avoids the console scripts pip writes, whose first line names the
    // interpreter by its path at install time, which is the staging path.
    record.args = {LiteralArgument{"-I"}, LiteralArgument{"-c"},
                   LiteralArgument{"from " + source.module + " import " + source.function + "; " + source.function + "()"}};
    for (const auto& arg : source.args) record.args.push_back(LiteralArgument{arg});
    return record;
}

// The tool's own wheel comes first, then the dependencies in listed order. The pointers refer into
// source, which must outlive the result. Download and layout check both walk this list, so the
// files fetched and the files required are the same set.
std::vector<const PythonWheel*> all_wheels(const PythonSource& source) {
    std::vector<const PythonWheel*> out{&source.wheel};
    for (const auto& dep : source.dependencies) out.push_back(&dep);
    return out;
}

std::expected<void, InstallError> write_report(const fs::path& path, std::string_view bytes) {
    if (auto ok = platform::write_file_truncating(path, bytes); !ok)
        return std::unexpected(filesystem_error_at(path, std::move(ok.error())));
    return {};
}

}  // namespace

std::string PythonVersion::text() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// Order decides the outcome, as choose_system_python takes the first acceptable candidate. The
// plain names come last because their version is unknown until probed. The loop bounds match the
// minor range accepted there and must change with it.
std::vector<PythonCandidate> system_python_candidates() {
    std::vector<PythonCandidate> out;
    for (int minor = 13; minor >= 8; --minor) out.push_back({"python3." + std::to_string(minor), std::nullopt});
    out.push_back({"python3", std::nullopt});
    out.push_back({"python", std::nullopt});
    return out;
}

// A path that is not valid Unicode is refused, because a repaired text could name another file.
// The error message does use the repaired form, where being readable is enough.
std::expected<std::string, InstallError> utf8_path_argument(const fs::path& path, std::string_view label) {
    if (auto text = core::path_utf8(path)) return std::move(*text);
    return std::unexpected(
        message(std::string(label) + " " + core::valid_utf8_or_replaced(platform::path_text(path)) + " is not valid Unicode"));
}

std::expected<std::vector<std::string>, InstallError> collect_verified_wheel_args(const std::vector<fs::path>& wheels) {
    std::vector<std::string> out;
    for (const auto& wheel : wheels) {
        auto text = utf8_path_argument(wheel, "verified Python wheel");
        if (!text) return std::unexpected(std::move(text.error()));
        out.push_back(std::move(*text));
    }
    return out;
}

// Does no file access: download and layout check both call it and must arrive at the same name, so
// a rule tightened here also applies to trees already installed.
std::expected<fs::path, InstallError> wheel_path_from_url(const fs::path& wheels_dir, const PythonWheel& wheel) {
    const std::string url = core::quoted(wheel.url);
    auto segments = core::url_path_segments(wheel.url);
    if (!segments) return std::unexpected(message("invalid Python wheel URL " + url + ": " + segments.error()));
    auto last = std::find_if(segments->rbegin(), segments->rend(), [](const std::string& s) { return !s.empty(); });
    if (last == segments->rend()) return std::unexpected(message("Python wheel URL " + url + " has no filename"));
    const std::string& name = *last;
    if (validate_safe_path_component(name, "Python wheel filename"))
        return std::unexpected(message("Python wheel filename " + core::quoted(name) + " must be one safe path component"));
    const bool safe_bytes = std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
    if (!safe_bytes) return std::unexpected(message("Python wheel URL " + url + " has an unsafe filename"));
    if (!name.ends_with(".whl"))
        return std::unexpected(message("Python package " + core::quoted(wheel.name) + " does not use a wheel URL"));
    const std::string_view stem = std::string_view(name).substr(0, name.size() - 4);
    // A wheel name has five hyphen-separated fields, or six with a build tag.
    // "pygls-1.3.1-py3-none-any" holds four hyphens and counts as 5; "pygls-1.3.1" counts as 2 and
    // is refused.
    const auto fields = std::ranges::count(stem, '-') + 1;
    if (fields != 5 && fields != 6)
        return std::unexpected(message("Python wheel filename " + core::quoted(name) + " is not canonical"));
    return wheels_dir / name;
}

std::expected<std::uint8_t, std::string> parse_python_version_component(std::optional<std::string_view> part) {
    if (!part) return std::unexpected(std::string(kNotMajorMinorPatch));
    std::string_view digits = *part;
    // One plus is dropped. "++3" still begins with a plus afterwards and a lone "+" leaves
    // nothing, so both are refused.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::unexpected(std::string(kNotNumeric));
    unsigned value = 0;
    for (char c : digits) {
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Testing after each digit keeps value from overflowing on long input: "256" goes 2, 25,
        // 256 and stops there.
        if (value > 255) return std::unexpected(std::string(kNotNumeric));
    }
    return static_cast<std::uint8_t>(value);
}

ContainedCommand build_python_probe_command(const PythonCandidate& candidate, const fs::path& root) {
    return python_command(candidate.program, with_launcher(candidate, {"-I", "-c", std::string(kProbeScript)}), root);
}

std::expected<ContainedCommand, InstallError> build_venv_command(const PythonCandidate& candidate,
                                                                 const fs::path& environment) {
    auto dir = utf8_path_argument(environment, "managed Python virtual environment");
    if (!dir) return std::unexpected(std::move(dir.error()));
    fs::path parent = environment.parent_path();
    if (parent.empty()) parent = ".";
    return python_command(candidate.program, with_launcher(candidate, {"-I", "-m", "venv", "--copies", *dir}),
                          std::move(parent));
}

// Run with the venv's interpreter, so the packages land in that environment. --no-deps stops pip
// from looking for further requirements, which means the wheels passed in must be the complete
// set; --only-binary refuses source packages, whose build would run their code.
std::expected<ContainedCommand, InstallError> build_pip_install_command(const fs::path& python, const fs::path& staging,
                                                                        const fs::path& pip_cache,
                                                                        const std::vector<fs::path>& wheels) {
    auto cache = utf8_path_argument(pip_cache, "managed pip cache");
    if (!cache) return std::unexpected(std::move(cache.error()));
    auto wheel_args = collect_verified_wheel_args(wheels);
    if (!wheel_args) return std::unexpected(std::move(wheel_args.error()));
    std::vector<std::string> args = {"-I",
                                     "-m",
                                     "pip",
                                     "install",
                                     "--isolated",
                                     "--no-input",
                                     "--disable-pip-version-check",
                                     "--only-binary=:all:",
                                     "--no-deps",
                                     "--cache-dir",
                                     *cache};
    args.insert(args.end(), wheel_args->begin(), wheel_args->end());
    return python_command(python, std::move(args), staging);
}

std::expected<ContainedCommand, InstallError> build_entry_point_check_command(const fs::path& python,
                                                                              const fs::path& staging,
                                                                              std::string_view module,
                                                                              std::string_view function) {
    // Both names become part of Python source text, so their form is tested before the script is
    // put together.
    if (!is_dotted_module_path(module) || !is_safe_identifier(function))
        return std::unexpected(message("Python module entry point is invalid"));
    const std::string f(function);
    // The function is imported and tested but not called, as calling it would start the tool.
    // Using builtins.callable keeps the test meaningful even when the imported name is itself
    // "callable". A failed import or assertion gives a non-zero exit.
    std::string script = "import builtins; from " + std::string(module) + " import " + f +
                         "; assert builtins.callable(" + f + ")";
    return python_command(python, {"-I", "-c", std::move(script)}, staging);
}

std::expected<ContainedCommand, InstallError> build_pip_freeze_command(const fs::path& python, const fs::path& staging,
                                                                       const fs::path& pip_cache) {
    auto cache = utf8_path_argument(pip_cache, "managed pip cache");
    if (!cache) return std::unexpected(std::move(cache.error()));
    return python_command(python,
                          {"-I", "-m", "pip", "freeze", "--all", "--isolated", "--disable-pip-version-check",
                           "--cache-dir", *cache},
                          staging);
}

// A process the runner could not carry through returns the runner's error unchanged; one that
// ended with a non-zero status becomes an error with both streams. The streams are repaired to
// valid UTF-8 for the error, while successful output is returned as it came.
std::expected<ContainedOutput, InstallError> run_required_step(const ProcessRunner& runner,
                                                               const ContainedCommand& command,
                                                               const InstallCancelFlag& cancel) {
    auto output = runner.run_contained_process(command, cancel);
    if (!output) return std::unexpected(std::move(output.error()));
    if (output->exit_code != 0)
        return std::unexpected(InstallError{install_error::ExitedUnsuccessfully{
            command.program, core::valid_utf8_or_replaced(output->standard_output),
            core::valid_utf8_or_replaced(output->standard_error), output->exit_code, output->truncated}});
    return output;
}

std::expected<PythonCandidate, InstallError> choose_system_python(const ProcessRunner& runner,
                                                                  const std::vector<PythonCandidate>& candidates,
                                                                  const fs::path& root,
                                                                  const InstallCancelFlag& cancel) {
    std::vector<std::string> tried;
    std::vector<std::string> failures;
    for (const auto& candidate : candidates) {
        if (cancel->load()) return std::unexpected(InstallError{install_error::Cancelled{}});
        const ContainedCommand probe = build_python_probe_command(candidate, root);
        const std::string label = probe_label(probe);
        tried.push_back(label);
        auto ran = runner.run_contained_process(probe, cancel);
        if (!ran) {
            const auto& detail = ran.error().detail;
            // Returning on a timeout means a hanging interpreter costs one wait, not one per
            // candidate.
            if (std::holds_alternative<install_error::Cancelled>(detail) ||
                std::holds_alternative<install_error::TimedOut>(detail))
                return std::unexpected(std::move(ran.error()));
            // A program that could not be started is usually just not installed, so it stays in
            // tried alone and does not crowd out real reasons.
            if (!std::holds_alternative<install_error::SpawnFailed>(detail))
                failures.push_back(label + ": " + ran.error().text());
            continue;
        }
        if (ran->exit_code != 0) {
            failures.push_back(label + " exited with status " + std::to_string(ran->exit_code));
            continue;
        }
        auto version = parse_probe_output(ran->standard_output);
        if (!version) {
            failures.push_back(label + ": " + version.error());
            continue;
        }
        // The same range as in the message below. A "python3" that reports 3.14.0 is recorded as a
        // failure and the search goes on; the patch number plays no part.
        if (version->major == 3 && version->minor >= 8 && version->minor <= 13) return candidate;
        failures.push_back(label + " is Python " + version->text());
    }
    std::string detail;
    // Reasons are joined as "python3.9 exited with status 1; python3 is Python 3.14.0". With none,
    // the names are listed as "tried python3.13, python3.12".
    const auto& parts = failures.empty() ? tried : failures;
    for (const auto& part : parts) detail += (detail.empty() ? "" : failures.empty() ? ", " : "; ") + part;
    if (failures.empty()) detail = "tried " + detail;
    return std::unexpected(InstallError{install_error::MissingPrerequisite{
        "CMake Language Server requires a native system Python >=3.8,<3.14 to create its isolated virtual environment (" +
        detail + ")"}});
}

// Applied to the staging tree before activation and to a directory found already installed, so a
// file added to the required set makes existing installs fail here. The flag is false for the root
// directory and true for the files.
std::expected<void, InstallError> check_python_install_layout(const fs::path& directory, const PythonSource& source) {
    if (auto ok = check_managed_path_kind(directory, false, "install root"); !ok) return ok;
    for (const PythonWheel* wheel : all_wheels(source)) {
        auto path = wheel_path_from_url(directory / ".nembra-wheels", *wheel);
        if (!path) return std::unexpected(std::move(path.error()));
        if (auto ok = check_managed_path_kind(*path, true, "verified Python wheel"); !ok) return ok;
    }
    if (auto ok = check_managed_path_kind(directory / "venv" / std::string(kVenvPython), true,
                                          "virtual environment Python executable");
        !ok)
        return ok;
    return check_managed_path_kind(directory / "pip-freeze.txt", true, "Python dependency environment report");
}

std::expected<InstalledTool, InstallError> install_python_recipe(const ManagedLspPaths& paths,
                                                                 const ArtifactDownloader& downloader,
                                                                 const ProcessRunner& runner, InstallJobContext& job,
                                                                 const PythonSource& source) {
    const ManagedInstallRecipe& recipe = job.recipe;
    ManagedInstallRecord record = python_record(recipe, source);
    const fs::path final_directory = paths.tools / recipe.id / recipe.version;
    // Links are not followed, so a symlink at this place counts as present and goes to the layout
    // check. If that check fails the error is returned, and the directory is neither repaired nor
    // replaced here.
    if (platform::status_of_path_nofollow(final_directory)) {
        if (auto ok = check_python_install_layout(final_directory, source); !ok)
            return std::unexpected(std::move(ok.error()));
        return InstalledTool{final_directory, std::move(record), false};
    }

    auto pending = reserve_pending_directory(paths.tools / recipe.id, "." + recipe.version + ".pending");
    if (!pending) return std::unexpected(std::move(pending.error()));
    const fs::path staging = pending->path();
    const fs::path wheels_dir = staging / ".nembra-wheels";
    // create_directory returns false without an error when the directory exists. That is turned
    // into EEXIST, because wheels left from before must not mix with this set.
    if (std::error_code ec; !fs::create_directory(wheels_dir, ec) || ec)
        return std::unexpected(filesystem_error_at(wheels_dir, platform::IoError::from_errno(ec ? ec.value() : EEXIST)));

    (void)job.events.send(phase_progress(InstallPhase::Downloading));
    std::vector<fs::path> wheels;
    for (const PythonWheel* wheel : all_wheels(source)) {
        auto path = wheel_path_from_url(wheels_dir, *wheel);
        if (!path) return std::unexpected(std::move(path.error()));
        // URLs with different folders can end in the same file name, and the second download would
        // then write to the first one's path.
        if (std::ranges::find(wheels, *path) != wheels.end())
            return std::unexpected(
                message("duplicate Python wheel filename " + core::quoted(path->filename().string())));
        const DownloadableArtifact artifact{Sha256Hex{wheel->sha256}, ArchiveZip{}, wheel->url, 0};
        if (auto ok = download_and_verify_artifact(downloader, artifact, *path, job.cancel, job.events); !ok)
            return std::unexpected(std::move(ok.error()));
        wheels.push_back(std::move(*path));
    }

    auto python = choose_system_python(runner, system_python_candidates(), paths.root, job.cancel);
    if (!python) return std::unexpected(std::move(python.error()));
    const fs::path environment = staging / "venv";
    auto venv = build_venv_command(*python, environment);
    if (!venv) return std::unexpected(std::move(venv.error()));
    if (auto ok = run_required_step(runner, *venv, job.cancel); !ok) return std::unexpected(std::move(ok.error()));

    // The system Python was needed just to create the environment; the remaining steps run this
    // one.
    const fs::path interpreter = environment / std::string(kVenvPython);
    // Outside staging, so the cache outlives this install and later ones can use it.
    const fs::path pip_cache = paths.cache_root / "pip";
    if (auto ok = create_managed_directories(pip_cache); !ok) return std::unexpected(std::move(ok.error()));
    (void)job.events.send(phase_progress(InstallPhase::Installing));
    auto install = build_pip_install_command(interpreter, staging, pip_cache, wheels);
    if (!install) return std::unexpected(std::move(install.error()));
    if (auto ok = run_required_step(runner, *install, job.cancel); !ok) return std::unexpected(std::move(ok.error()));
    // With --no-deps a missing dependency does not stop pip; this import brings it to light while
    // the tree is still in staging.
    auto check = build_entry_point_check_command(interpreter, staging, source.module, source.function);
    if (!check) return std::unexpected(std::move(check.error()));
    if (auto ok = run_required_step(runner, *check, job.cancel); !ok) return std::unexpected(std::move(ok.error()));
    auto freeze_command = build_pip_freeze_command(interpreter, staging, pip_cache);
    if (!freeze_command) return std::unexpected(std::move(freeze_command.error()));
    auto freeze = run_required_step(runner, *freeze_command, job.cancel);
    if (!freeze) return std::unexpected(std::move(freeze.error()));
    // Must be written before the layout check, which requires this file.
    if (auto ok = write_report(staging / "pip-freeze.txt", freeze->standard_output); !ok)
        return std::unexpected(std::move(ok.error()));

    // The same check an existing install gets, so a tree that would be refused on the next call is
    // not activated.
    if (auto ok = check_python_install_layout(staging, source); !ok) return std::unexpected(std::move(ok.error()));
    if (auto ok = activate_pending_directory(staging, final_directory, job.cancel, job.events); !ok)
        return std::unexpected(std::move(ok.error()));
    pending->disarm();
    return InstalledTool{final_directory, std::move(record), true};
}

}  // namespace nembra::app
