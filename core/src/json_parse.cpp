/*
 * Builds a JSON tree by placing a checking layer between the parser's events and the library's own
 * tree builder. A handler that returns false ends the parse, and the message it stored becomes the
 * error result. Both public parsers share one routine and differ in the nesting limit and in
 * whether repeated names are refused. Writing turns the library's exceptions into error values.
 */
#include "core/src/json_parse.hpp"
#include "core/src/json_unique_members.hpp"

#include <optional>
#include <set>
#include <vector>

namespace nembra::core {
namespace {

using json = nlohmann::json;
using DomParser = nlohmann::detail::json_sax_dom_parser<json>;

// Forwards every event to nlohmann's own tree builder, counting open containers.
class LimitedSax {
public:
    LimitedSax(json& root, size_t max_nesting, bool unique_members = false)
        : dom_(root, false), max_nesting_(max_nesting), unique_members_(unique_members) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool key(json::string_t& v) {
        // The last set belongs to the innermost open object, so {"a":{"a":1}} passes while
        // {"a":1,"a":2} fails at the second name. Names arrive with escapes already decoded, so
        // different spellings of one name still clash.
        if (unique_members_ && !members_.back().insert(v).second) {
            error_ = "duplicate field `" + v + "`";
            return false;
        }
        return dom_.key(v);
    }
    bool start_object(std::size_t n) {
        // The set must exist before the object's first key arrives; end_object drops it, so the
        // enclosing object's names are current again.
        if (unique_members_) members_.emplace_back();
        return enter() && dom_.start_object(n);
    }
    bool end_object() {
        --depth_;
        if (unique_members_) members_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return enter() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        error_ = ex.what();
        return false;
    }

    const std::optional<std::string>& error() const { return error_; }

private:
    bool enter() {
        // Objects and arrays share this count, raised before the comparison: a limit of 1 accepts
        // [] and refuses [[]].
        if (++depth_ > max_nesting_) {
            error_ = "recursion limit exceeded";
            return false;
        }
        return true;
    }

    // Writes into the caller's root by reference, so root must outlive this object.
    DomParser dom_;
    size_t max_nesting_;
    size_t depth_ = 0;
    bool unique_members_;
    std::vector<std::set<std::string>> members_;  // the names seen in each open object
    std::optional<std::string> error_;
};

std::expected<json, std::string> parse_json(std::string_view text, size_t max_nesting, bool unique_members) {
    json root;
    LimitedSax sax(root, max_nesting, unique_members);
    // The last argument asks for strict reading, which makes text after the value an error.
    bool ok = json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, true);
    if (!ok || sax.error()) return std::unexpected(sax.error().value_or("invalid JSON"));
    return root;
}

}  // namespace

std::expected<json, std::string> parse_json_limited(std::string_view text, size_t max_nesting) {
    return parse_json(text, max_nesting, false);
}

std::expected<json, std::string> parse_json_unique_members(std::string_view text) {
    return parse_json(text, kMaxJsonNesting, true);
}

std::expected<std::string, std::string> dump_json_compact(const json& value) {
    try {
        return value.dump();
    } catch (const json::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
}

}  // namespace nembra::core
