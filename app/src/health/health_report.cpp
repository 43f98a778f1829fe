/*
 * Turns a snapshot of the editor's state into a flat list of display rows. build_health_report
 * creates the vector and passes it through the section builders in a fixed order; each one appends
 * a heading and then its rows. Small helpers such as support_text and account_text map a state to
 * wording, severity and sometimes an action, and know nothing of layout. Rows then take one of two
 * routes: push_row stores a line as given, while push_detail_rows wraps the value to the terminal
 * and attaches the keys by which the screen finds a row again after a rebuild.
 */
#include "app/src/health/health_report.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <variant>

#include "app/src/base/cli.hpp"
#include "app/src/base/language_catalog.hpp"
#include "app/src/editor/managed_install_report.hpp"
#include "app/src/view/draw.hpp"
#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

// HealthRow's defaulted equality relies on this, and so does the screen's search for the selected
// row after a rebuild. A new action whose meaning depends on the language must join the cases
// below, or the default branch will call it equal across languages.
bool operator==(const HealthRowAction& a, const HealthRowAction& b) {
    if (a.action != b.action) return false;
    switch (a.action) {
        case HealthAction::InstallLanguageServer:
        case HealthAction::UpdateLanguageServer:
        case HealthAction::UninstallLanguageServer: return a.language == b.language;
        default: return true;
    }
}

namespace {

using K = HealthRowKind;
// PlainText doubles as "no language": the screen skips its search by language for a row tagged
// with it.
constexpr core::Language kNoLanguage = core::Language::PlainText;
// Caps the wrapped detail rows only; rows stored through push_row are not cut or wrapped to it.
constexpr std::uint16_t kMaxReportWidth = 80;
// The test against it is a strict less-than, so a joined line reaches 80 characters at most.
constexpr std::size_t kListLineLimit = 81;  // a list line stays below this many characters

// `text` followed by blanks up to `width` characters; a longer text is kept whole.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    // Counts code points rather than bytes, so an accented letter stored in two bytes still takes
    // one place in the column.
    const std::size_t chars = core::code_point_count(text);
    // The comparison also keeps the unsigned subtraction from wrapping when the text is already
    // longer than the width.
    if (chars < width) out.append(width - chars, ' ');
    return out;
}

// The tags of a row that belongs to no language and carries neither a key nor an action.
HealthRowTags plain(HealthRowKind kind) {
    HealthRowTags tags;
    tags.kind = kind;
    return tags;
}

// Rows made here carry no row key, no service key and no action, so after a rebuild the screen
// cannot find them by a key of their own, only by full equality or, if they have a language,
// through that language's keyed rows.
void push_row(HealthReport& rows, std::string text, HealthRowKind kind, core::Language language = kNoLanguage) {
    rows.push_back(HealthRow{std::move(text), std::nullopt, std::nullopt, {}, kind, language});
}

void push_heading(HealthReport& rows, std::string_view name) { push_row(rows, std::string(name), K::Heading); }

// The value starts after 2 + 17 = 19 characters. A label must stay shorter than 17 to keep a blank
// before its value; the longest one passed here, "Kitty keyboard", has 14.
void push_fixed_row(HealthReport& rows, std::string_view label, std::string_view value, HealthRowKind kind) {
    push_row(rows, "  " + padded(label, 17) + std::string(value), kind);
}

// Callers start `text` with a blank, which keeps a display name of 12 or more characters apart
// from it.
void push_catalogue_row(HealthReport& rows, const LanguageSpec& spec, std::string_view text) {
    push_row(rows, "  " + padded(spec.display_name, 12) + std::string(text), K::Ok, spec.language);
}

// The items after `prefix`, as many per line as stay below the limit, continued under it.
void push_list_rows(HealthReport& rows, std::string_view prefix, const std::vector<std::string>& items,
                    core::Language language) {
    // A language with no entries of this sort gets no line at all, rather than a bare prefix.
    if (items.empty()) return;
    const std::size_t prefix_chars = core::code_point_count(prefix);
    std::string line(prefix);
    std::size_t chars = prefix_chars;
    // True only until the first item is placed. That item goes beside the prefix whatever its
    // length and without a comma.
    bool only_prefix = true;
    for (const std::string& item : items) {
        const std::size_t item_chars = core::code_point_count(item);
        // The 2 is the ", " that would come first. With the 16 characters of "    extensions: "
        // and items of 4 such as ".cpp", the first item makes 20 and each further one adds 6, so
        // eleven items give exactly 80; a twelfth would give 86 and starts a new line.
        if (only_prefix || chars + 2 + item_chars < kListLineLimit) {
            if (!only_prefix) {
                line += ", ";
                chars += 2;
            }
        } else {
            // The finished line is moved out without a trailing comma; the assign that follows
            // gives the moved-from string a known value again, blanks as wide as the prefix. The
            // current item is then added without a length check, so an overlong one still gets
            // printed.
            push_row(rows, std::move(line), K::Ok, language);
            line.assign(prefix_chars, ' ');
            chars = prefix_chars;
        }
        line += item;
        chars += item_chars;
        only_prefix = false;
    }
    // At least one item is pending here, because the empty list returned early and a line is
    // flushed only when another item follows it.
    push_row(rows, std::move(line), K::Ok, language);
}

void build_runtime_section(HealthReport& rows, const HealthEnvironment& env) {
    push_heading(rows, "Build/runtime");
    push_fixed_row(rows, "Version", kVersionNumber, K::Ok);
    const InstallTarget build = host_install_target();
    push_fixed_row(rows, "Platform", build.os + " / " + build.arch, K::Ok);
    // Shows the width as captured. On a terminal of 200 columns this row says 200 while the detail
    // rows still wrap at 80.
    push_fixed_row(rows, "Terminal size", fmt::format("{} x {}", env.width, env.height), K::Ok);
    push_fixed_row(rows, "Kitty keyboard", env.keyboard_enhancement ? "enabled" : "not enabled",
                   env.keyboard_enhancement ? K::Ok : K::Warning);
    push_fixed_row(rows, "Glyph profile", env.ascii_glyphs ? "ascii" : "unicode", K::Ok);
    push_path_row(rows, "Config file", env.config_file, env.home);
    push_path_row(rows, "State directory", env.state_dir, env.home);
    push_path_row(rows, "Log file", env.log_file, env.home);
}

// Walks the catalogue twice so that the parser rows stay together ahead of the file type rows. The
// "compiled" wording is fixed text and does not come from a check made here.
void build_catalogue_sections(HealthReport& rows) {
    push_heading(rows, "Tree-sitter");
    for (const LanguageSpec& spec : language_catalog())
        push_catalogue_row(rows, spec, " parser: compiled  highlights: compiled");
    push_heading(rows, "Filetypes");
    for (const LanguageSpec& spec : language_catalog()) {
        push_catalogue_row(rows, spec, " document id: " + std::string(spec.language_id));
        std::vector<std::string> extensions;
        for (std::string_view e : spec.extensions) extensions.push_back("." + std::string(e));
        push_list_rows(rows, "    extensions: ", extensions, spec.language);
        push_list_rows(rows, "    exact filenames: ", std::vector<std::string>(spec.file_names.begin(), spec.file_names.end()),
                       spec.language);
    }
}

// The defaults describe a supported language with nothing to run on Enter; support_text changes
// only the parts that differ.
struct SupportText {
    std::string text;
    HealthRowKind kind = K::Ok;
    HealthAction action = HealthAction::None;
};

// What serves the language, and what a managed install could do for it.
SupportText support_text(const LanguageSpec& spec, const core::LspServerStatus* server) {
    const std::string key(spec.config_key);
    SupportText out;
    // Without a built-in recipe the user has to name a server, so an unconfigured language is a
    // Note here. With a recipe the kind stays Ok whether or not a server is present, and only the
    // wording changes.
    if (!spec.default_server) {
        out.text = server ? "custom server; configured via [lsp." + key + "]"
                          : "custom servers only; not configured (use [lsp." + key + "])";
        out.kind = server ? K::Ok : K::Note;
    } else {
        const std::string name(spec.default_server->display_name);
        out.text = server ? "built-in recipe: " + name + "; server active (override via [lsp." + key + "])"
                          : name + "; not configured (use [lsp." + key + "])";
    }
    // Points into *server, and is null both when there is no server and when its source is of
    // another sort. managed_install_note is called in either case, so an install can be offered
    // before any server exists.
    const auto* managed = server ? std::get_if<core::launch_source::Managed>(&server->source) : nullptr;
    const ManagedInstallNote note = managed_install_note(spec.language, managed);
    out.text += note.text;
    // An offer other than these two leaves the action at None, and Enter on the row then does
    // nothing.
    if (note.offer == ManagedInstallOffer::Install) out.action = HealthAction::InstallLanguageServer;
    else if (note.offer == ManagedInstallOffer::Update) out.action = HealthAction::UpdateLanguageServer;
    return out;
}

std::pair<std::string, HealthRowKind> executable_text(const core::ExecutableProbeStatus& probe,
                                                      const std::optional<std::filesystem::path>& home) {
    if (const auto* found = std::get_if<core::ProbeResolved>(&probe))
        return {"found " + abbreviate_home_path(found->path, home), K::Ok};
    if (const auto* failed = std::get_if<core::ProbeFailed>(&probe)) return {failed->text, K::Error};
    // Reached by any probe state that is neither resolved nor failed.
    return {"probing...", K::Note};
}

std::pair<std::string, HealthRowKind> connection_text(const core::LspServerStatus& server) {
    switch (server.connection) {
        case core::LspConnectionSummary::NotStarted: return {"not started", K::Note};
        case core::LspConnectionSummary::Starting: return {"starting...", K::Warning};
        case core::LspConnectionSummary::Ready: return {"ready", K::Ok};
        // Leaves the switch so that the failure text is read for a failed connection and not for
        // the states above.
        case core::LspConnectionSummary::Failed: break;
    }
    return {"failed: " + server.failure, K::Error};
}

void build_language_block(HealthReport& rows, const LanguageSpec& spec, const core::LspServerStatus* server,
                          const HealthEnvironment& env) {
    const core::Language language = spec.language;
    // Worked out before the check for a server, so every catalogue language gets a support row
    // even when the other rows are absent.
    const SupportText support = support_text(spec, server);
    push_detail_rows(rows, spec.display_name, support.text,
                     {support.kind, language, "support", std::nullopt, {support.action, language}}, env.width);
    if (!server) return;
    // `key` serves as the visible label and as the row key. The row keeps it as a string_view
    // after this function returns, so it must be a string literal or something else that outlives
    // the report; `value` is only used to build the text.
    auto detail = [&](std::string_view key, std::string_view value, HealthRowKind kind,
                      HealthAction action = HealthAction::None) {
        push_detail_rows(rows, key, value, {kind, language, key, std::nullopt, {action, language}}, env.width);
    };
    detail("configured", server->command, K::Ok);
    const std::string source = format_launch_source(server->source);
    // Only a managed server offers removal from its source row. A user override is coloured as a
    // warning to make it stand out, and other sources are a Note.
    if (std::holds_alternative<core::launch_source::Managed>(server->source))
        detail("source", source, K::Ok, HealthAction::UninstallLanguageServer);
    else
        detail("source", source, std::holds_alternative<core::launch_source::UserOverride>(server->source) ? K::Warning : K::Note);
    const auto [executable, executable_kind] = executable_text(server->probe, env.home);
    detail("executable", executable, executable_kind);
    const auto [connection, connection_kind] = connection_text(*server);
    detail("connection", connection, connection_kind);
    detail("activity",
           fmt::format("{} buffer(s), {} diagnostic(s)", server->open_documents, server->diagnostic_count), K::Note);
}

void build_lsp_section(HealthReport& rows, std::span<const core::LspServerStatus> languages,
                       const HealthEnvironment& env) {
    push_heading(rows, "LSP");
    // Follows the catalogue rather than the statuses, so the order does not depend on which
    // servers are configured, and a status for a language outside the catalogue is not shown.
    for (const LanguageSpec& spec : language_catalog()) {
        auto found = std::ranges::find(languages, spec.language, &core::LspServerStatus::language);
        build_language_block(rows, spec, found == languages.end() ? nullptr : &*found, env);
    }
}

// `kind` has no default, so each state in account_text names its own severity, while states with
// nothing to run on Enter can leave the action out.
struct AccountText {
    std::string text;
    HealthRowKind kind;
    HealthAction action = HealthAction::None;
};

AccountText account_text(const CopilotSignInState& state) {
    namespace s = copilot_sign_in;
    if (std::holds_alternative<s::Checking>(state)) return {"checking authentication...", K::Warning};
    if (std::holds_alternative<s::SignedOut>(state))
        return {"signed out; press Enter to sign in", K::Warning, HealthAction::CopilotSignIn};
    if (const auto* device = std::get_if<s::PendingDeviceLogin>(&state))
        return {"enter code " + device->user_code + " at " +
                    device->verification_uri.value_or("the GitHub device page") + "; press Enter to continue sign-in",
                K::Warning, HealthAction::CopilotContinueSignIn};
    if (std::holds_alternative<s::InProgress>(state)) return {"waiting for GitHub authorization...", K::Warning};
    if (const auto* signed_in = std::get_if<s::SignedIn>(&state))
        return {"signed in" + (signed_in->user ? " as " + *signed_in->user : std::string()) +
                    "; press Enter to sign out",
                K::Ok, HealthAction::CopilotSignOut};
    // Assumes that Failed is the one state left. Another alternative added to the variant without
    // a branch above would make std::get throw std::bad_variant_access.
    return {"error: " + std::get<s::Failed>(state).message, K::Error};
}

HealthRowKind status_kind(CopilotStatusKind kind) {
    switch (kind) {
        case CopilotStatusKind::Normal: return K::Ok;
        case CopilotStatusKind::Error: return K::Error;
        case CopilotStatusKind::Warning:
        case CopilotStatusKind::Inactive: return K::Warning;
        case CopilotStatusKind::Unrecognized: break;
    }
    return K::Note;
}

void build_copilot_section(HealthReport& rows, const std::optional<CopilotStatus>& copilot, std::uint16_t width) {
    push_heading(rows, "Copilot");
    // Here the key goes into the service slot, the fourth value, and the row key stays empty; both
    // slots have the same type, so swapping them would still compile. As with the language rows,
    // the key must outlive the report.
    auto service = [&](std::string_view key, std::string_view value, HealthRowKind kind,
                       HealthAction action = HealthAction::None) {
        push_detail_rows(rows, key, value, {kind, kNoLanguage, std::nullopt, key, {action, kNoLanguage}}, width);
    };
    // Without a client this single row replaces the section. It is the only one keyed "service",
    // so once a client appears the screen finds no counterpart and falls back to the old position.
    if (!copilot) return service("service", "disabled; run :copilot or set [copilot] enabled = true", K::Note);
    namespace c = copilot_status;
    if (std::holds_alternative<c::Starting>(copilot->connection)) service("server", "starting...", K::Warning);
    else if (std::holds_alternative<c::Running>(copilot->connection)) service("server", "ready", K::Ok);
    else service("server", "failed: " + std::get<c::Stopped>(copilot->connection).message, K::Error);
    const AccountText account = account_text(copilot->sign_in);
    service("account", account.text, account.kind, account.action);
    // A message takes precedence and gets a "busy: " prefix while work is going on. Being busy
    // without a message gives plain "busy", and with neither there is no status row.
    if (copilot->message)
        service("status", (copilot->busy ? "busy: " : "") + *copilot->message, status_kind(copilot->status_kind),
                copilot->has_status_command ? HealthAction::CopilotRunStatusCommand : HealthAction::None);
    else if (copilot->busy)
        service("status", "busy", K::Warning);
    if (copilot->prompt) service("prompt", "waiting for a response", K::Warning);
}

std::pair<std::string, HealthRowKind> credential_text(const claude::ClaudeKeyStatus& status) {
    namespace k = claude::key_status;
    if (std::holds_alternative<k::Checking>(status)) return {"checking OS keychain", K::Warning};
    if (std::holds_alternative<k::Available>(status)) return {"API key available in OS keychain", K::Ok};
    if (std::holds_alternative<k::Missing>(status)) return {"API key missing; copy it and run :claude login", K::Warning};
    return {"error: " + std::get<k::Failed>(status).message, K::Error};
}

void build_ai_section(HealthReport& rows, AiProvider provider, const std::optional<claude::ClaudeKeyReport>& status,
                      std::uint16_t width) {
    push_heading(rows, "AI prompt provider");
    // These rows carry no key, so the selection follows one across a rebuild only if its text and
    // kind are unchanged.
    auto detail = [&](std::string_view label, std::string_view value, HealthRowKind kind) {
        push_detail_rows(rows, label, value, plain(kind), width);
    };
    // The Copilot and Claude cases return from the function; only Disabled gets to the two rows
    // after the switch.
    switch (provider) {
        case AiProvider::Copilot:
            detail("provider", "copilot", K::Ok);
            detail("source", "uses the installed Copilot CLI; popup completion uses the separate service above", K::Note);
            return;
        case AiProvider::Claude: {
            detail("provider", "claude", K::Ok);
            // The model name comes from the same report, so without one the model row is left out
            // as well.
            if (!status) return detail("credential", "Claude provider unavailable", K::Error);
            detail("model", status->model, K::Ok);
            const auto [text, kind] = credential_text(status->status);
            return detail("credential", text, kind);
        }
        case AiProvider::Disabled: break;
    }
    detail("provider", "disabled", K::Note);
    detail("status", "prompt actions are disabled by [ai] provider", K::Note);
}

void build_debug_section(HealthReport& rows, const DebugConfig& debug, std::uint16_t width) {
    push_heading(rows, "Debug adapters");
    for (const auto& [name, adapter] : debug.adapters)
        push_detail_rows(rows, name, "command: " + adapter.command, plain(K::Ok), width);
    for (const auto& [name, profile] : debug.profiles)
        push_detail_rows(rows, name,
                         std::string(profile.request == DebugRequest::Attach ? "attach" : "launch") + " via " +
                             profile.adapter,
                         plain(K::Ok), width);
    // Looks at the profiles alone: configured adapters do not suppress the warning, and a lack of
    // adapters adds no row of its own.
    if (debug.profiles.empty())
        push_detail_rows(rows, "profiles", "none configured; add [debug.profiles.<name>]", plain(K::Warning), width);
}

}  // namespace

std::string abbreviate_home_path(const std::filesystem::path& path, const std::optional<std::filesystem::path>& home) {
    // An empty home has no components and would count as a prefix of every path, so it is treated
    // like a missing one.
    if (home && !home->empty()) {
        // Compares whole components, not characters: with the home /home/ann, the path
        // /home/ann/x/y becomes ~/x/y, while /home/annabel/x stays as it is.
        auto [home_end, path_at] = std::mismatch(home->begin(), home->end(), path.begin(), path.end());
        // A trailing separator of the home is an empty last component.
        if (home_end != home->end() && home_end->empty() && std::next(home_end) == home->end()) home_end = home->end();
        if (home_end == home->end()) {
            std::filesystem::path rest;
            // A trailing separator in the path shows up as an empty component; appending that
            // would put a separator back at the end of the rest.
            for (; path_at != path.end(); ++path_at)
                if (!path_at->empty()) rest /= *path_at;
            // The home's mark joins the rest with the system's own separator, as its paths do.
            return "~" + std::string(1, static_cast<char>(std::filesystem::path::preferred_separator)) +
                   core::utf8_lossy(platform::path_text(rest));
        }
    }
    return core::utf8_lossy(platform::path_text(path));
}

void push_path_row(HealthReport& rows, std::string_view label, const std::optional<std::filesystem::path>& path,
                   const std::optional<std::filesystem::path>& home) {
    // 16 characters and a separate blank put the path at the same column as push_fixed_row's 17,
    // and a longer label still keeps its blank.
    const std::string head = "  " + padded(label, 16) + " ";
    if (path) push_row(rows, head + abbreviate_home_path(*path, home), K::Ok);
    else push_row(rows, head + "unavailable", K::Warning);
}

void push_detail_rows(HealthReport& rows, std::string_view label, std::string_view value, const HealthRowTags& tags,
                      std::uint16_t terminal_width) {
    // The lower bound of 1 lets a reported width of 0 through the subtractions below without going
    // negative.
    const std::uint16_t width = std::clamp<std::uint16_t>(terminal_width, 1, kMaxReportWidth);
    // A label of 12 characters or more keeps one blank before its value.
    const std::string label_text = "    " + padded(label, std::max<std::size_t>(12, core::code_point_count(label) + 1));
    const std::uint16_t label_width = text_width(label_text);
    // Narrow widths shrink the indent so that at least one column is left for text: width 3 gives
    // 2 blanks, width 1 gives none.
    const std::string indent(std::min<std::uint16_t>(width - 1, 4), ' ');
    auto push = [&](std::string text) {
        // Every wrapped line gets the same tags, so Enter works on any of them, and a search by
        // key lands on the first.
        rows.push_back(HealthRow{std::move(text), tags.row_key, tags.service_key, tags.action, tags.kind, tags.language});
    };
    // A short label takes 4 + 12 = 16 columns, so at width 80 the value wraps at 64. Continuation
    // lines wrap at the same 64 although they start after only 4 blanks.
    if (label_width < width) {
        bool first = true;
        for (std::string& line : wrap_text_to_width(value, width - label_width)) {
            push((first ? label_text : indent) + line);
            first = false;
        }
        return;
    }
    // No room is left beside the label, so it gets a row of its own, unwrapped, and the value goes
    // below. At width 12 the 16-column label lands here and the value wraps at 12 - 4 = 8.
    push(label_text);
    const auto value_width = static_cast<std::uint16_t>(std::max<int>(width - int(indent.size()), 1));
    for (std::string& line : wrap_text_to_width(value, value_width)) push(indent + line);
}

HealthReport build_health_report(const HealthEnvironment& environment, std::span<const core::LspServerStatus> languages,
                                 const std::optional<CopilotStatus>& copilot, AiProvider ai_provider,
                                 const std::optional<claude::ClaudeKeyReport>& ai_status, const DebugConfig& debug) {
    HealthReport rows;
    build_runtime_section(rows, environment);
    build_catalogue_sections(rows);
    build_lsp_section(rows, languages, environment);
    build_copilot_section(rows, copilot, environment.width);
    build_ai_section(rows, ai_provider, ai_status, environment.width);
    build_debug_section(rows, debug, environment.width);
    push_heading(rows, "Optional dependencies");
    // Fixed text: building the report does not touch the clipboard.
    push_fixed_row(rows, "Clipboard", "compiled; runtime checked on first use", K::Note);
    return rows;
}

}  // namespace nembra::app
