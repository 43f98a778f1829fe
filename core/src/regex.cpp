#include "core/src/regex.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "core/src/display_width.hpp"
#include "core/src/utf8.hpp"

namespace nembra::core {

namespace {

// Enough for any search a person would type over a very large text, small enough that a
// runaway pattern gives up within a second or so.
constexpr uint32_t kMatchLimit = 10'000'000;
constexpr uint32_t kDepthLimit = 1'000'000;
constexpr uint32_t kHeapLimitKiB = 64 * 1024;
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 4 * 1024 * 1024;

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
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

std::expected<Regex, RegexError> Regex::compile(std::string_view pattern) {
    std::unique_ptr<pcre2_compile_context, void (*)(pcre2_compile_context*)> context(
        pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
    // Lines of a buffer end in LF; fix it here rather than trust the library's build default.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    int err = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), kCompileOptions,
                                     &err, &offset, context.get());
    if (!code) return std::unexpected(RegexError{RegexError::Kind::Compile, compile_error_text(pattern, err, offset)});
    auto owned = std::make_shared<Code>();
    owned->code = code;
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // without JIT the interpreter runs it
    return Regex(std::move(owned));
}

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
    ~State() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(jit_stack);
    }
};

RegexMatcher::RegexMatcher(const Regex& regex) : regex_(regex), state_(std::make_unique<State>()) {
    state_->data = pcre2_match_data_create_from_pattern(regex_.code_->code, nullptr);
    state_->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(state_->context, kMatchLimit);
    pcre2_set_depth_limit(state_->context, kDepthLimit);
    pcre2_set_heap_limit(state_->context, kHeapLimitKiB);
}

RegexMatcher::~RegexMatcher() = default;

std::expected<bool, RegexError> RegexMatcher::find(std::string_view subject, std::size_t from) {
    matched_ = false;
    int rc = pcre2_match(regex_.code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from, 0,
                         state_->data, state_->context);
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT && !state_->jit_stack) {
        // The small default stack suits nearly every pattern; a larger one is made only when
        // a pattern needs it.
        state_->jit_stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
        if (state_->jit_stack) {
            pcre2_jit_stack_assign(state_->context, nullptr, state_->jit_stack);
            rc = pcre2_match(regex_.code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from,
                             0, state_->data, state_->context);
        }
    }
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) return std::unexpected(RegexError{RegexError::Kind::Limit, "regex search stopped: " + engine_message(rc)});
    matched_ = true;
    return true;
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
