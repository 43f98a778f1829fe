#pragma once
// The installer dialog's record and everything it does by itself: its four states (choosing a
// recipe, confirming, running, finished), its keys, the job events it takes in, and the texts it
// shows from the first key to the final message. The run loop owns the record, carries out the
// commands its keys return, and feeds it the events of the job it submitted; drawing is the
// installer surface's.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/src/config/manifest.hpp"
#include "app/src/editor/managed_install_report.hpp"
#include "app/src/installs/install_job.hpp"
#include "app/src/installs/recipes.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/language.hpp"
#include "core/src/picker/picker.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

enum class InstallAction : std::uint8_t { Install, Update, Uninstall };
// "install", "update", "uninstall".
std::string_view install_action_word(InstallAction action);
// "Install", "Update", "Uninstall".
std::string_view install_action_title(InstallAction action);
// "Installed", "Updated", "Uninstalled".
std::string_view install_action_past(InstallAction action);

enum class InstallDialogState : std::uint8_t { Picking, Confirming, Running, Finished };

// One row of the recipe picker: a copy of the catalogue row and the text it shows and matches.
struct InstallRecipeRow {
    ManagedInstallRecipe recipe;
    std::string text;  // `format_recipe_row`, then `kNotInstallableMark` when it cannot be installed
    bool installable = true;
};
using InstallRecipePicker = core::Picker<InstallRecipeRow>;

// "Display Name  v1.2.3  [key, key]".
std::string format_recipe_row(const ManagedInstallRecipe& recipe);

// What follows the row of a recipe this build cannot install for the target; choosing the row
// shows why (`not_installable_reason`).
inline constexpr std::string_view kNotInstallableMark = "  (not installable)";

// The picker over `recipes` in list order, with the first row equal to `selected` chosen. When
// none is given or none matches, the first row the build can install for `target` is chosen (the
// first row when there is none). Without a target (an uninstall) every row counts as installable.
InstallRecipePicker build_recipe_picker(std::span<const ManagedInstallRecipe* const> recipes,
                                        const ManagedInstallRecipe* selected = nullptr,
                                        const InstallTarget* target = nullptr);

struct InstallDialog {
    std::optional<InstallProgress> progress = {};  // the job's last progress event
    std::optional<ManagedInstallRecipe> recipe = {};
    InstallRecipePicker picker;
    ManagedLspPaths paths;
    std::optional<std::string> message = {};
    std::optional<install_event::Completed> completed = {};  // waiting for activation
    std::optional<uninstall_event::Completed> uninstall_outcome = {};
    std::optional<std::string> cleanup_warning = {};
    std::expected<InstallTarget, InstallPlanError> target;
    std::map<std::string, std::string> installed_versions = {};  // recipe id -> installed version
    std::optional<std::string> status_shown = {};  // the message last put on the status line while hidden
    std::optional<InstallPhase> status_phase = {};  // the progress phase of that message
    bool came_from_picker = false;
    bool cancel_requested = false;
    bool hidden = false;  // the job runs on out of sight
    bool servers_released = false;
    InstallAction action = InstallAction::Install;
    InstallDialogState state = InstallDialogState::Picking;
    Mode return_mode = Mode::Normal;
    // How far the job's progress bar has come, per mille; it never goes back within a job and
    // is full once the job succeeded.
    std::uint16_t bar_permille = 0;
};

// A dialog in `state` over `picker` with nothing else set.
InstallDialog new_install_dialog(const ManagedLspPaths& paths, InstallTarget target, Mode return_mode,
                                 InstallAction action, InstallRecipePicker picker, InstallDialogState state);

// "service" for the global service's dialog, otherwise "language server".
std::string_view install_dialog_kind(const InstallDialog& dialog);

namespace install_dialog_command {
struct Nothing {};
struct SubmitInstall {
    InstallPlan plan;
};
struct SubmitUninstall {
    std::string recipe_id;
};
struct Cancel {};
struct Close {
    Mode mode;  // the mode to go back to
};
// The running job goes on out of sight; its progress and result go to the status line.
struct Hide {
    Mode mode;  // the mode to go back to
};
}  // namespace install_dialog_command
using InstallDialogCommand =
    std::variant<install_dialog_command::Nothing, install_dialog_command::SubmitInstall,
                 install_dialog_command::SubmitUninstall, install_dialog_command::Cancel, install_dialog_command::Close,
                 install_dialog_command::Hide>;

// The keys of each state; `page` is the picker's page (0 counts as 1). Only Control is looked
// at among the modifiers.
InstallDialogCommand handle_install_dialog_key(InstallDialog& dialog, const tui::KeyEvent& key, std::size_t page);

// y or Enter in `Confirming`: the job to submit, or the dialog finished with why there is none.
InstallDialogCommand confirm_install_dialog(InstallDialog& dialog);

// Recipe, pinned version, installed version (update and uninstall), languages, location, source;
// a recipe that is not installable says why in place of the source.
std::vector<std::string> install_dialog_details(const ManagedInstallRecipe& recipe, const std::filesystem::path& root,
                                                InstallAction action, const std::string* installed_version,
                                                const std::optional<std::string>& not_installable = std::nullopt);

// Why the dialog's install or update cannot be carried out by this build (`not_installable_reason`
// for its recipe and target); nothing for an uninstall.
std::optional<std::string> install_dialog_not_installable(const InstallDialog& dialog);

void apply_install_event(InstallDialog& dialog, const InstallEvent& event);
void apply_uninstall_event(InstallDialog& dialog, const UninstallEvent& event);

// Running, waiting for the worker's first event.
void mark_install_submitted(InstallDialog& dialog);
// Finished with `text`.
void fail_install_dialog(InstallDialog& dialog, std::string text);

// What an activation restarted: the languages now on the managed server, and those left alone
// because the user configured their own command.
struct ActivationOutcome {
    std::string display_name;
    std::string version;
    std::vector<core::Language> active;
    std::vector<core::Language> inactive;
};

// The final text of an activated language-server install, handed to `finish_activation`.
void managed_install_status_text(InstallDialog& dialog, const std::expected<ActivationOutcome, std::string>& outcome);
// Finished with the text, or with the activation failure; a cleanup warning is appended.
void finish_activation(InstallDialog& dialog, const std::expected<std::string, std::string>& text);

}  // namespace nembra::app
