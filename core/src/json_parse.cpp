#include "core/src/json_parse.hpp"

#include <optional>

namespace nembra::core {
namespace {

using json = nlohmann::json;
using DomParser = nlohmann::detail::json_sax_dom_parser<json>;

// Forwards every event to nlohmann's own tree builder, counting open containers.
class LimitedSax {
public:
    LimitedSax(json& root, size_t max_nesting) : dom_(root, false), max_nesting_(max_nesting) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool key(json::string_t& v) { return dom_.key(v); }
    bool start_object(std::size_t n) { return enter() && dom_.start_object(n); }
    bool end_object() {
        --depth_;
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
        if (++depth_ > max_nesting_) {
            error_ = "recursion limit exceeded";
            return false;
        }
        return true;
    }

    DomParser dom_;
    size_t max_nesting_;
    size_t depth_ = 0;
    std::optional<std::string> error_;
};

}  // namespace

std::expected<json, std::string> parse_json_limited(std::string_view text, size_t max_nesting) {
    json root;
    LimitedSax sax(root, max_nesting);
    bool ok = json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, true);
    if (!ok || sax.error()) return std::unexpected(sax.error().value_or("invalid JSON"));
    return root;
}

std::expected<std::string, std::string> dump_json_compact(const json& value) {
    try {
        return value.dump();
    } catch (const json::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
}

}  // namespace nembra::core
