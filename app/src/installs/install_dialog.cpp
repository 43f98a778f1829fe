/*
 * Steps an installer dialog from choosing a recipe to its final message, with all state kept in
 * the dialog record passed in. Keys go to a handler per state, and the work they ask for comes
 * back as a command for the caller to carry out. Confirming returns a submit command but leaves
 * the state alone, so mark_install_submitted has to follow before job events are fed in. An
 * uninstall finishes on its own Completed event. An install or update stays running after
 * Completed until finish_activation supplies the outcome.
 */
#include "app/src/installs/install_dialog.hpp"

#include <algorithm>

#include "app/src/base/language_catalog.hpp"
#include "app/src/installs/install_planning.hpp"
#include "app/src/view/picker_panel.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using namespace install_dialog_command;
using tui::KeyCode;

// Wraps each key in `before` and `after` and puts the comma outside them: keys a and b with
// "[lsp." and "]" give "[lsp.a], [lsp.b]". An empty span gives an empty string.
std::string joined_keys(std::span<const core::Language> languages, std::string_view before = "",
                        std::string_view after = "") {
    std::string out;
    for (core::Language language : languages) {
        if (!out.empty()) out += ", ";
        out += std::string(before) + std::string(language_config_key(language)) + std::string(after);
    }
    return out;
}

// The picker's keys as the common list keys take them: j and k move with or without Control
// (so they are never typed), Control-u clears the query, Backspace removes one character
// whatever the modifiers, and among the other modifiers only Control counts.
InstallDialogCommand picking_key(InstallDialog& dialog, tui::KeyEvent key, std::size_t page) {
    // Read before the key is rewritten below, since the replacement arrow for j or k no longer
    // tells whether Control was held.
    const bool ctrl = key.modifiers & tui::modifier::Control;
    // The order of this chain matters. Control-j becomes a plain Down here and skips the next
    // test, which drops real arrows held with Control. Likewise Control-u has to be caught before
    // the branch that swallows every Control character but p and n.
    if (key.code == KeyCode::Char && (key.character == U'j' || key.character == U'k'))
        key = tui::KeyEvent::key(key.character == U'j' ? KeyCode::Down : KeyCode::Up);
    else if ((key.code == KeyCode::Up || key.code == KeyCode::Down) && ctrl)
        return Nothing{};
    else if (key.code == KeyCode::Char && ctrl && key.character == U'u') {
        core::picker_set_query(dialog.picker, "");
        return Nothing{};
    } else if (key.code == KeyCode::Char && ctrl && key.character != U'p' && key.character != U'n')
        return Nothing{};
    else
        key.modifiers = ctrl && key.code != KeyCode::Backspace ? tui::modifier::Control : 0;
    // The list key handler works on the picker itself, so only Esc and Enter need anything done
    // here.
    switch (apply_list_key(dialog.picker, key, page)) {
        case ListKey::Esc: return Close{dialog.return_mode};
        case ListKey::Enter:
            // With no row to select, Enter does nothing and the dialog stays in Picking. A row
            // marked not installable can still be chosen; confirming it then ends with the reason.
            if (const InstallRecipeRow* row = core::picker_selected(dialog.picker)) {
                dialog.recipe = row->recipe;
                // Remembered so that n or Esc while confirming leads back to the list instead of
                // closing the dialog.
                dialog.came_from_picker = true;
                dialog.state = InstallDialogState::Confirming;
            }
            return Nothing{};
        default: return Nothing{};
    }
}

// Compares the exact character and ignores modifiers, so an upper-case Y is not y.
bool is_char(const tui::KeyEvent& key, char32_t c) { return key.code == KeyCode::Char && key.character == c; }

// The bar's share of one job: each of the five phases a fifth, filled within by the counts.
std::uint16_t progress_permille(const InstallProgress& p) {
    // Stays 0 when neither total is known or both are zero, which puts the bar at the start of its
    // phase and avoids a division by zero.
    std::uint64_t within = 0;
    // Bytes take precedence over entries. The count is capped at its total, so a job that reports
    // more than announced cannot spill into the next phase's fifth.
    if (p.total_bytes && *p.total_bytes != 0) within = std::min<std::uint64_t>(p.bytes, *p.total_bytes) * 1000 / *p.total_bytes;
    else if (p.total_entries && *p.total_entries != 0)
        within = std::min<std::uint64_t>(p.entries, *p.total_entries) * 1000 / *p.total_entries;
    // For example, phase value 2 with 50 of 200 bytes has 250 within the phase, and (2000 + 250) /
    // 5 gives 450.
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(p.phase) * 1000 + within) / 5);
}

// The bar takes the maximum because a later event can compute lower: after 450, an event of the
// same phase without totals yields 400 and the bar stays at 450. The message still follows the
// newest event.
void take_progress(InstallDialog& dialog, const InstallProgress& progress) {
    dialog.progress = progress;
    dialog.message = format_install_progress(progress);
    dialog.bar_permille = std::max(dialog.bar_permille, progress_permille(progress));
}

// Shared end of success and failure. It leaves the bar where it is, so a failed job keeps the
// progress it had reached.
void finish(InstallDialog& dialog, std::string text) {
    dialog.state = InstallDialogState::Finished;
    dialog.message = std::move(text);
}

}  // namespace

std::string_view install_action_word(InstallAction action) {
    switch (action) {
        case InstallAction::Install: return "install";
        case InstallAction::Update: return "update";
        case InstallAction::Uninstall: return "uninstall";
    }
    return "install";
}

std::string_view install_action_title(InstallAction action) {
    switch (action) {
        case InstallAction::Install: return "Install";
        case InstallAction::Update: return "Update";
        case InstallAction::Uninstall: return "Uninstall";
    }
    return "Install";
}

std::string_view install_action_past(InstallAction action) {
    switch (action) {
        case InstallAction::Install: return "Installed";
        case InstallAction::Update: return "Updated";
        case InstallAction::Uninstall: return "Uninstalled";
    }
    return "Installed";
}

// Settled at compile time: a build for aarch64 names that architecture, and any other build names
// x86_64.
InstallTarget host_install_target() {
#if defined(__aarch64__)
    return InstallTarget{"linux", "aarch64"};
#else
    return InstallTarget{"linux", "x86_64"};
#endif
}

std::string format_recipe_row(const ManagedInstallRecipe& recipe) {
    return recipe.display_name + "  v" + recipe.version + "  [" + joined_keys(recipe.languages) + "]";
}

InstallRecipePicker build_recipe_picker(std::span<const ManagedInstallRecipe* const> recipes,
                                        const ManagedInstallRecipe* selected, const InstallTarget* target) {
    std::vector<InstallRecipeRow> rows;
    rows.reserve(recipes.size());
    for (const ManagedInstallRecipe* recipe : recipes) {
        // Without a target the reason is not asked for at all.
        const bool installable = !target || !not_installable_reason(*recipe, target->os, target->arch);
        rows.push_back({*recipe, format_recipe_row(*recipe) + (installable ? "" : std::string(kNotInstallableMark)),
                        installable});
    }
    InstallRecipePicker picker = core::new_picker<InstallRecipeRow>(
        std::move(rows), [](const InstallRecipeRow& row) -> std::string_view { return row.text; });
    // Holds indices into entries(), while the selection is a position within this list, so the two
    // must not be mixed up.
    const std::vector<std::uint32_t>& shown = picker.shown();
    // Selects the first shown row that satisfies the test and reports whether there was one. It
    // returns right after changing the selection.
    const auto choose = [&](auto&& wanted) {
        for (std::size_t position = 0; position < shown.size(); ++position)
            if (wanted(picker.entries()[shown[position]])) {
                picker.set_selected_position(position);
                return true;
            }
        return false;
    };
    // The fallback runs only if the wanted recipe is absent or unmatched, so a requested recipe
    // stays selected even when it is not installable. If the fallback finds nothing either, the
    // picker keeps its initial selection.
    if (!selected || !choose([&](const InstallRecipeRow& row) { return row.recipe == *selected; }))
        choose([](const InstallRecipeRow& row) { return row.installable; });
    return picker;
}

// The recipe is left unset, so a caller that starts in Confirming has to fill it in; otherwise
// confirming has nothing to submit.
InstallDialog new_install_dialog(const ManagedLspPaths& paths, InstallTarget target, Mode return_mode,
                                 InstallAction action, InstallRecipePicker picker, InstallDialogState state) {
    return InstallDialog{.picker = std::move(picker),
                         .paths = paths,
                         .target = std::move(target),
                         .action = action,
                         .state = state,
                         .return_mode = return_mode};
}

std::string_view install_dialog_kind(const InstallDialog& dialog) {
    return dialog.recipe && dialog.recipe->global_service ? "service" : "language server";
}

InstallDialogCommand handle_install_dialog_key(InstallDialog& dialog, const tui::KeyEvent& key, std::size_t page) {
    const bool enter = key.code == KeyCode::Enter;
    const bool esc = key.code == KeyCode::Esc;
    switch (dialog.state) {
        case InstallDialogState::Picking: return picking_key(dialog, key, page);
        case InstallDialogState::Confirming:
            if (enter || is_char(key, U'y')) return confirm_install_dialog(dialog);
            if (!esc && !is_char(key, U'n')) return Nothing{};
            // Without a picker step before it, declining has nowhere to go back to.
            if (!dialog.came_from_picker) return Close{dialog.return_mode};
            // The picker itself is untouched, so its query and selected row are still there when
            // the list returns.
            dialog.recipe.reset();
            dialog.came_from_picker = false;
            dialog.state = InstallDialogState::Picking;
            return Nothing{};
        case InstallDialogState::Running:
            if (esc) return Hide{dialog.return_mode};
            // Only the first c sends Cancel. The dialog remains in Running until an event or the
            // caller finishes it.
            if (is_char(key, U'c') && !dialog.cancel_requested) {
                dialog.cancel_requested = true;
                return Cancel{};
            }
            return Nothing{};
        case InstallDialogState::Finished:
            if (enter || esc || is_char(key, U'q')) return Close{dialog.return_mode};
            return Nothing{};
    }
    return Nothing{};
}

InstallDialogCommand confirm_install_dialog(InstallDialog& dialog) {
    // Handled before the target is looked at, because removal needs only the recipe's id and must
    // work even when the target holds an error.
    if (dialog.action == InstallAction::Uninstall) {
        if (!dialog.recipe) return Nothing{};
        return SubmitUninstall{dialog.recipe->id};
    }
    if (!dialog.recipe) {
        finish(dialog, "No managed install recipe is selected");
        return Nothing{};
    }
    if (!dialog.target) {
        finish(dialog, dialog.target.error().text());
        return Nothing{};
    }
    // Planning can fail for a recipe that was selectable, and its error text then becomes the
    // final message.
    auto plan = plan_recipe_install(*dialog.recipe, dialog.target->os, dialog.target->arch);
    if (!plan) {
        finish(dialog, plan.error().text());
        return Nothing{};
    }
    return SubmitInstall{std::move(*plan)};
}

// A null `installed_version` shows as "unknown", and a plain install leaves that line out.
std::vector<std::string> install_dialog_details(const ManagedInstallRecipe& recipe, const std::filesystem::path& root,
                                                InstallAction action, const std::string* installed_version,
                                                const std::optional<std::string>& not_installable) {
    std::vector<std::string> lines{"Recipe: " + recipe.display_name, "Pinned server version: " + recipe.version};
    if (action != InstallAction::Install)
        lines.push_back("Installed server version: " + (installed_version ? *installed_version : std::string("unknown")));
    lines.push_back("Affected languages: " + joined_keys(recipe.languages));
    // A path may hold bytes that are not valid UTF-8; they are replaced for display only.
    lines.push_back("Managed location: " + core::valid_utf8_or_replaced(platform::path_text(root)));
    lines.push_back(not_installable ? *not_installable : "Source: pinned HTTPS artifacts with verified integrity");
    return lines;
}

// Also empty when the target is an error; confirm_install_dialog reports that one.
std::optional<std::string> install_dialog_not_installable(const InstallDialog& dialog) {
    if (!dialog.recipe || !dialog.target || dialog.action == InstallAction::Uninstall) return std::nullopt;
    return not_installable_reason(*dialog.recipe, dialog.target->os, dialog.target->arch);
}

void apply_install_event(InstallDialog& dialog, const InstallEvent& event) {
    const std::string kind(install_dialog_kind(dialog));
    std::visit(core::Overloaded{
                   [&](const install_event::Started&) {
                       dialog.message =
                           "Managed " + kind + " " + std::string(install_action_word(dialog.action)) + " started";
                   },
                   [&](const InstallProgress& progress) { take_progress(dialog, progress); },
                   [&](const InstallError& error) { finish(dialog, error.text()); },
                   [&](const install_event::Completed& done) {
                       // Kept for finish_activation, which appends it to the final text, since
                       // this message is replaced by then.
                       dialog.cleanup_warning = done.cleanup_warning;
                       dialog.completed = done;
                       // The files are in place, so the bar is full, but the state stays Running
                       // while activation is pending.
                       dialog.bar_permille = 1000;
                       dialog.message = "Installed files; activating managed " + kind + "...";
                   },
               },
               event);
}

// Unlike an install, removal has no activation step, so Completed goes straight to Finished with
// any warning appended here.
void apply_uninstall_event(InstallDialog& dialog, const UninstallEvent& event) {
    std::visit(core::Overloaded{
                   [&](const uninstall_event::Started& started) {
                       dialog.message = "Uninstalling managed recipe " + started.recipe_id;
                   },
                   [&](const InstallProgress& progress) { take_progress(dialog, progress); },
                   [&](const InstallError& error) { finish(dialog, error.text()); },
                   [&](const uninstall_event::Completed& done) {
                       std::string text = "Uninstalled managed recipe " + done.recipe_id + " v" + done.version;
                       if (done.warning) text += "; " + *done.warning;
                       dialog.uninstall_outcome = done;
                       dialog.bar_permille = 1000;
                       finish(dialog, std::move(text));
                   },
               },
               event);
}

void mark_install_submitted(InstallDialog& dialog) {
    dialog.state = InstallDialogState::Running;
    dialog.progress.reset();
    dialog.cancel_requested = false;
    // take_progress never lowers the bar, so without this reset a new job would start from the
    // previous one's value.
    dialog.bar_permille = 0;
    dialog.message = "Waiting for managed " + std::string(install_dialog_kind(dialog)) + " " +
                     std::string(install_action_word(dialog.action)) + " worker...";
}

void fail_install_dialog(InstallDialog& dialog, std::string text) { finish(dialog, std::move(text)); }

// Empty language lists drop their clause. With display name X, version 1.2 and active keys a and
// b, an install reads "Installed X v1.2; active for a, b".
void managed_install_status_text(InstallDialog& dialog, const std::expected<ActivationOutcome, std::string>& outcome) {
    if (!outcome) return finish_activation(dialog, std::unexpected(outcome.error()));
    std::string text = std::string(install_action_past(dialog.action)) + " " + outcome->display_name + " v" + outcome->version;
    if (!outcome->active.empty()) text += "; active for " + joined_keys(outcome->active);
    if (!outcome->inactive.empty())
        text += "; managed install is present but inactive until " + joined_keys(outcome->inactive, "[lsp.", "]") +
                " is removed";
    finish_activation(dialog, text);
}

// A failure here still says the files were installed, because only activation went wrong. The
// cleanup warning is added in both cases.
void finish_activation(InstallDialog& dialog, const std::expected<std::string, std::string>& text) {
    std::string message = text ? *text
                               : "Managed " + std::string(install_dialog_kind(dialog)) +
                                     " installed, but runtime activation failed: " + text.error();
    if (dialog.cleanup_warning) message += "; " + *dialog.cleanup_warning;
    finish(dialog, std::move(message));
}

}  // namespace nembra::app
