/*
 * Defines small value types for persisted UI choices and describes their stored form as
 * compile-time tables. A RecordSpec ties each stored key to a member, whose initializer in the
 * struct supplies the default. An EnumSpec holds a table from word to value and a separate list of
 * words, and the two must be changed together by hand.
 */
#pragma once
// The members that the UI state and the workspace profiles share: grep options, list and
// preview split ratios, and four enumerations of UI places, with their persisted words and
// defaults.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/src/picker/file_picker_scope.hpp"
#include "app/src/state/record_io.hpp"

namespace nembra::app::state {

struct PersistedGrepOptions {
    bool case_sensitive = false;
    bool whole_word = false;
    bool show_ignored = false;
    // The one option that starts out on.
    bool recursive = true;
    friend bool operator==(const PersistedGrepOptions&, const PersistedGrepOptions&) = default;
};

template <>
struct RecordSpec<PersistedGrepOptions> {
    static constexpr std::string_view name = "PersistedGrepOptions";
    // The strings are the stored keys and stand apart from the member names, so a member can be
    // renamed while its key stays and existing files keep their meaning.
    static constexpr auto fields = std::make_tuple(defaulted("case_sensitive", &PersistedGrepOptions::case_sensitive),
                                                   defaulted("whole_word", &PersistedGrepOptions::whole_word),
                                                   defaulted("show_ignored", &PersistedGrepOptions::show_ignored),
                                                   defaulted("recursive", &PersistedGrepOptions::recursive));
};

// Thousandths of the width given to the list beside its preview; stored unchanged.
struct PreviewSplitRatios {
    // 500 halves the width; the 400 for grep leaves the preview 600 of the 1000 parts.
    std::uint16_t commander = 500;
    std::uint16_t grep = 400;
    std::uint16_t diagnostics = 450;
    friend bool operator==(const PreviewSplitRatios&, const PreviewSplitRatios&) = default;
};

template <>
struct RecordSpec<PreviewSplitRatios> {
    static constexpr std::string_view name = "PreviewSplitRatios";
    static constexpr auto fields = std::make_tuple(defaulted("commander", &PreviewSplitRatios::commander),
                                                   defaulted("grep", &PreviewSplitRatios::grep),
                                                   defaulted("diagnostics", &PreviewSplitRatios::diagnostics));
};

using core::FilePickerScope;
// The persisted form is the word in the EnumSpec, not the number behind the enumerator. A new
// enumerator therefore needs an entry in both tables of its EnumSpec.
enum class ExplorerSurface : std::uint8_t { Commander, Git, Workspaces };
enum class CommanderSide : std::uint8_t { Left, Right };
enum class LogFilter : std::uint8_t { All, Info, Warn, Error };

template <>
struct EnumSpec<FilePickerScope> {
    // The array size has to match the entries: too many fail to compile, but too few compile and
    // leave trailing entries with an empty word and the zero value.
    static constexpr std::array<std::pair<std::string_view, FilePickerScope>, 5> names{{
        {"launch_directory", FilePickerScope::LaunchDirectory},
        {"repository_root", FilePickerScope::RepositoryRoot},
        {"current_file_directory", FilePickerScope::CurrentFileDirectory},
        {"recent_files", FilePickerScope::RecentFiles},
        {"open_buffers", FilePickerScope::OpenBuffers},
    }};
    static constexpr std::array<std::string_view, 5> words{"launch_directory", "repository_root", "current_file_directory",
                                                           "recent_files", "open_buffers"};
};

template <>
struct EnumSpec<ExplorerSurface> {
    // "explorer" is an older name of the commander surface; it is read, never written.
    static constexpr std::array<std::pair<std::string_view, ExplorerSurface>, 4> names{{
        {"commander", ExplorerSurface::Commander},
        {"explorer", ExplorerSurface::Commander},
        {"git", ExplorerSurface::Git},
        {"workspaces", ExplorerSurface::Workspaces},
    }};
    // One word for each value, so three here against four names: the older word is left out. In
    // the table above, "commander" comes before "explorer", so a first-match search by value finds
    // the current word.
    static constexpr std::array<std::string_view, 3> words{"commander", "git", "workspaces"};
};

template <>
struct EnumSpec<CommanderSide> {
    static constexpr std::array<std::pair<std::string_view, CommanderSide>, 2> names{{
        {"left", CommanderSide::Left},
        {"right", CommanderSide::Right},
    }};
    static constexpr std::array<std::string_view, 2> words{"left", "right"};
};

template <>
struct EnumSpec<LogFilter> {
    static constexpr std::array<std::pair<std::string_view, LogFilter>, 4> names{{
        {"all", LogFilter::All},
        {"info", LogFilter::Info},
        {"warn", LogFilter::Warn},
        {"error", LogFilter::Error},
    }};
    static constexpr std::array<std::string_view, 4> words{"all", "info", "warn", "error"};
};

}  // namespace nembra::app::state
