#include "core/src/regex.hpp"

#include <array>
#include <chrono>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "core/src/display_width.hpp"
#include "core/src/utf8.hpp"
#include "platform/src/coarse_clock.hpp"

namespace nembra::core {

namespace {

// Enough for any search a person would type over a very large text, small enough that a
// runaway pattern gives up within a second or so.
constexpr uint32_t kMatchLimit = 10'000'000;
constexpr uint32_t kDepthLimit = 1'000'000;
constexpr uint32_t kHeapLimitKiB = 64 * 1024;
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 4 * 1024 * 1024;

// The engine's limits count the work of one start position only, and a search tries every start
// position of the subject: a pattern such as (a|a){1,16}$ stays under them at each position of a
// long line and still runs for minutes. So every match attempt passes a callout that watches the
// time a matcher has spent in total, and the search stops once that exceeds the budget. A
// legitimate search of 100 MB takes well under a second.
constexpr std::chrono::nanoseconds kTimeBudget = std::chrono::seconds(2);
// Reading the clock costs about as much as a cheap match attempt, so only every few attempts
// look at it; one attempt is bounded by the match limit.
constexpr uint32_t kClockEvery = 8;
constexpr int kTimeLimitCode = PCRE2_ERROR_CALLOUT;

// Option settings such as (*UTF) or (*LIMIT_MATCH=5) must stay at the very start of a pattern.
constexpr std::array<std::string_view, 20> kLeadingOptions = {
    "UTF",         "UCP",           "NOTEMPTY",  "NOTEMPTY_ATSTART", "NO_AUTO_POSSESS", "NO_DOTSTAR_ANCHOR",
    "NO_JIT",      "NO_START_OPT",  "CR",        "LF",               "CRLF",            "ANYCRLF",
    "ANY",         "NUL",           "BSR_ANYCRLF", "BSR_UNICODE",    "LIMIT_HEAP=",     "LIMIT_MATCH=",
    "LIMIT_DEPTH=", "LIMIT_RECURSION="};

std::size_t leading_options_length(std::string_view pattern) {
    std::size_t at = 0;
    for (;;) {
        std::string_view rest = pattern.substr(at);
        if (!rest.starts_with("(*")) return at;
        std::size_t close = rest.find(')');
        if (close == std::string_view::npos) return at;
        std::string_view item = rest.substr(2, close - 2);
        bool known = false;
        for (std::string_view name : kLeadingOptions) {
            if (name.ends_with('=')) {
                known = item.starts_with(name) && item.size() > name.size() &&
                        item.find_first_not_of("0123456789", name.size()) == std::string_view::npos;
            } else {
                known = item == name;
            }
            if (known) break;
        }
        if (!known) return at;
        at += close + 1;
    }
}

// Invalid UTF-8 never matches a character; it also spares the per-call check of the subject,
// which would cost a full pass over a large buffer for every match.
constexpr uint32_t kCompileOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY;

std::string engine_message(int code) {
    PCRE2_UCHAR buf[256];
    int n = pcre2_get_error_message(code, buf, sizeof buf);
    if (n < 0) return "unknown error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

std::string compile_error_text(std::string_view pattern, int code, std::size_t offset) {
    if (offset > pattern.size()) offset = pattern.size();
    std::string text = "regex parse error:\n    ";
    text += pattern;
    text += "\n    ";
    text.append(string_display_width(pattern.substr(0, offset)), ' ');
    text += "^\nerror: ";
    text += engine_message(code);
    return text;
}

}  // namespace

struct Regex::Code {
    pcre2_code* code = nullptr;     // the pattern as written: groups, names, errors
    pcre2_code* guarded = nullptr;  // the same with the budget callout, which matching runs
    ~Code() {
        pcre2_code_free(guarded);
        pcre2_code_free(code);
    }
};

namespace {

using CompileContext = std::unique_ptr<pcre2_compile_context, void (*)(pcre2_compile_context*)>;

pcre2_code* compile_code(std::string_view pattern, pcre2_compile_context* context, int& err, PCRE2_SIZE& offset,
                         uint32_t extra = 0) {
    return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), kCompileOptions | extra, &err,
                         &offset, context);
}

uint32_t info(const pcre2_code* code, uint32_t what) {
    uint32_t n = 0;
    pcre2_pattern_info(code, what, &n);
    return n;
}

// The pattern wrapped as (?C)(?:pattern), so that the callout runs at every start position.
// A closing \E ends a \Q quote left open (elsewhere it is ignored); a comment that runs to the
// end of an extended pattern needs a line break, which is accepted only where it changes nothing
// (the shortest match stays as long). Nothing when no wrapping keeps the pattern's meaning; the
// engine's own limits still apply then.
pcre2_code* compile_guarded(std::string_view pattern, const pcre2_code* plain, pcre2_compile_context* context,
                            uint32_t extra) {
    const std::size_t lead = leading_options_length(pattern);
    for (std::string_view close : {std::string_view("\\E)"), std::string_view("\\E\n)")}) {
        std::string wrapped(pattern.substr(0, lead));
        wrapped += "(?C)(?:";
        wrapped += pattern.substr(lead);
        wrapped += close;
        int err = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* code = compile_code(wrapped, context, err, offset, extra);
        if (!code) continue;
        if (info(code, PCRE2_INFO_CAPTURECOUNT) == info(plain, PCRE2_INFO_CAPTURECOUNT) &&
            info(code, PCRE2_INFO_MINLENGTH) == info(plain, PCRE2_INFO_MINLENGTH))
            return code;
        pcre2_code_free(code);
    }
    return nullptr;
}

}  // namespace

std::expected<Regex, RegexError> Regex::compile(std::string_view pattern, RegexCompileOptions options) {
    CompileContext context(pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
    // Lines of a buffer end in LF; fix it here rather than trust the library's build default.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    int err = 0;
    PCRE2_SIZE offset = 0;
    const uint32_t extra = options.caseless ? PCRE2_CASELESS : 0;
    pcre2_code* code = compile_code(pattern, context.get(), err, offset, extra);
    if (!code)
        return std::unexpected(
            RegexError{RegexError::Kind::Compile, compile_error_text(pattern, err, offset), engine_message(err)});
    auto owned = std::make_shared<Code>();
    owned->code = code;
    if (options.time_budget) owned->guarded = compile_guarded(pattern, code, context.get(), extra);
    // Without JIT the interpreter runs it.
    pcre2_jit_compile(owned->guarded ? owned->guarded : code, PCRE2_JIT_COMPLETE);
    return Regex(std::move(owned));
}

bool Regex::has_time_budget() const { return code_->guarded != nullptr; }

uint32_t Regex::capture_count() const {
    uint32_t n = 0;
    pcre2_pattern_info(code_->code, PCRE2_INFO_CAPTURECOUNT, &n);
    return n;
}

std::optional<uint32_t> Regex::group_number(std::string_view name) const {
    std::string z(name);  // the engine wants a terminated name
    int n = pcre2_substring_number_from_name(code_->code, reinterpret_cast<PCRE2_SPTR>(z.c_str()));
    if (n < 0) return std::nullopt;
    return static_cast<uint32_t>(n);
}

struct RegexMatcher::State {
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* jit_stack = nullptr;
    std::chrono::nanoseconds budget_left = kTimeBudget;
    platform::CoarseClock::time_point started;   // of the running find's first attempt
    platform::CoarseClock::time_point deadline;  // of the running find
    uint32_t attempts = 0;
    bool timing = false;  // the running find has made an attempt
    ~State() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(jit_stack);
    }
};

namespace {

// The clock starts at a find's first attempt: a find that makes none (a line without the
// pattern's first character, skipped by a fast scan) costs no clock read at all. A search calls
// a find per line, two reads each, so the clock is the coarse one: a precise read cost as much
// as the matching itself. A find shorter than its tick counts a whole tick or none, which
// averages out to the time spent over the many finds a budget spans.
int budget_callout(pcre2_callout_block*, void* data) {
    auto* state = static_cast<RegexMatcher::State*>(data);
    if (!state->timing) {
        state->timing = true;
        state->started = platform::CoarseClock::now();
        state->deadline = state->started + state->budget_left;
    }
    if (++state->attempts % kClockEvery != 0) return 0;
    return platform::CoarseClock::now() >= state->deadline ? kTimeLimitCode : 0;
}

}  // namespace

RegexMatcher::RegexMatcher(const Regex& regex) : regex_(regex), state_(std::make_unique<State>()) {
    state_->data = pcre2_match_data_create_from_pattern(regex_.code_->code, nullptr);
    state_->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(state_->context, kMatchLimit);
    pcre2_set_depth_limit(state_->context, kDepthLimit);
    pcre2_set_heap_limit(state_->context, kHeapLimitKiB);
    pcre2_set_callout(state_->context, budget_callout, state_.get());
}

RegexMatcher::~RegexMatcher() = default;

void RegexMatcher::set_time_budget(std::chrono::nanoseconds budget) { state_->budget_left = budget; }

int RegexMatcher::run_match(const void* compiled, std::string_view subject, std::size_t from) {
    const auto* code = static_cast<const pcre2_code*>(compiled);
    auto run = [&] {
        return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from, 0, state_->data,
                           state_->context);
    };
    int rc = run();
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT && !state_->jit_stack) {
        // The small default stack suits nearly every pattern; a larger one is made only when
        // a pattern needs it.
        state_->jit_stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
        if (state_->jit_stack) {
            pcre2_jit_stack_assign(state_->context, nullptr, state_->jit_stack);
            rc = run();
        }
    }
    return rc;
}

std::expected<bool, RegexError> RegexMatcher::match_result(int rc) {
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc == kTimeLimitCode)
        return std::unexpected(RegexError{RegexError::Kind::Limit, "regex search stopped: time limit exceeded", {}});
    if (rc < 0)
        return std::unexpected(
            RegexError{RegexError::Kind::Limit, "regex search stopped: " + engine_message(rc), engine_message(rc)});
    matched_ = true;
    return true;
}

std::expected<bool, RegexError> RegexMatcher::find(std::string_view subject, std::size_t from) {
    matched_ = false;
    if (!regex_.code_->guarded) return match_result(run_match(regex_.code_->code, subject, from));
    state_->timing = false;
    const int rc = run_match(regex_.code_->guarded, subject, from);
    if (state_->timing) {
        const auto spent = platform::CoarseClock::now() - state_->started;
        state_->budget_left = spent < state_->budget_left ? state_->budget_left - spent : std::chrono::nanoseconds(0);
    }
    return match_result(rc);
}

std::optional<std::pair<std::size_t, std::size_t>> RegexMatcher::group(uint32_t index) const {
    if (!matched_ || index >= pcre2_get_ovector_count(state_->data)) return std::nullopt;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(state_->data);
    if (ov[2 * index] == PCRE2_UNSET) return std::nullopt;
    return std::pair<std::size_t, std::size_t>{ov[2 * index], ov[2 * index + 1]};
}

std::expected<std::optional<std::pair<std::size_t, std::size_t>>, RegexError> RegexMatchWalk::next() {
    while (pos_ <= subject_.size()) {
        auto found = matcher_.find(subject_, pos_);
        if (!found) return std::unexpected(found.error());
        if (!*found) break;
        auto [start, end] = *matcher_.group(0);
        if (start == end) {
            // One character further, so that the walk always moves.
            pos_ = start < subject_.size() ? start + decode_utf8(subject_, start).length : subject_.size() + 1;
            if (last_end_ == start) continue;
        } else {
            pos_ = end;
        }
        last_end_ = end;
        return std::pair{start, end};
    }
    pos_ = subject_.size() + 1;
    return std::nullopt;
}

}  // namespace nembra::core
