/*
 * Builds symbol records from a response body while the JSON parser walks it, using a stack with
 * one frame for each open object or array. A key event notes in the top frame what the coming
 * value stands for; the value event then looks up that role and either stores the value, clears
 * the field or opens a new frame. Positions and ranges are gathered in their own frames and handed
 * on when these close. Frames point straight into the answer being built, so the order of parser
 * events is what keeps those pointers valid. A body that fails to parse or is declined yields no
 * answer.
 */
#include "core/src/lsp/document_symbol_reader.hpp"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/src/json_parse.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;

// What a value stands for, from the member (or list) it is in.
enum class Role : uint8_t {
    // Elements of the two list kinds are told apart because a non-object in the result list
    // records an error, while one among children is skipped.
    Root, Result, ResultElement, ChildElement, Name, Detail, Container, Kind, Range, Position, Line, Character,
    Children, Location, Uri, Ignore,
};
// What an open object or array is.
enum class Open : uint8_t { Top, ResultList, Symbol, RangeObject, PositionObject, ChildList, LocationObject, Ignore };

// Kind 5 becomes enumerator 4, while 0 and 27 become `Other`; the cast needs `SymbolKind` to keep
// the protocol's order from value 0.
SymbolKind kind_of(int64_t k) { return k >= 1 && k <= 26 ? static_cast<SymbolKind>(k - 1) : SymbolKind::Other; }

std::optional<uint32_t> count_of(int64_t v) {
    if (v < 0 || static_cast<uint64_t>(v) > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(v);
}

// Which fields count depends on `open`; the others keep their defaults. The pointers are borrowed
// from the answer or from a record inside it, never owned.
struct Frame {
    Frame(Open o) : open(o) {}  // implicit, so that push({Open::Ignore}) reads plainly
    Open open;
    LspSymbolRecord* record = nullptr;              // Symbol, LocationObject
    std::vector<LspSymbolRecord>* list = nullptr;   // ResultList, ChildList
    std::optional<LspRange>* range = nullptr;       // RangeObject: where its range goes
    std::optional<LspPosition> start, end;          // RangeObject
    std::optional<uint32_t> line, character;        // PositionObject
    bool is_end = false;                            // PositionObject: the range's end
    Role next = Role::Ignore;                       // objects: the role of the member after the last key
    std::optional<LspRange>* next_range = nullptr;  // when `next` is Range
    bool next_end = false;                          // when `next` is Position
};

// The parser calls these handlers in document order, and a handler that returns false stops the
// parse.
class Reader {
public:
    // Whether the body was a response this reader takes.
    bool taken() const { return top_object_ && !declined_; }
    // Moves the answer out, so it is meant to be called once, after the parse has ended.
    DocumentSymbolAnswer take() { return std::move(answer_); }

    bool null() { return scalar("null"); }
    bool boolean(bool) { return scalar("boolean"); }
    bool number_integer(json::number_integer_t v) { return integer(v, false, 0); }
    // A value above the signed range turns negative in the cast, which makes a kind `Other`; the
    // untouched value goes along so that line and character are checked against the real number.
    bool number_unsigned(json::number_unsigned_t v) { return integer(static_cast<int64_t>(v), true, v); }
    bool number_float(json::number_float_t, const json::string_t&) { return scalar("number"); }
    bool string(json::string_t& v) { return scalar("string", &v); }
    bool binary(json::binary_t&) { return scalar("binary"); }

    bool key(json::string_t& k) {
        Frame& f = frames_.back();
        // Clearing the role first means that the value of an unknown key is ignored instead of
        // taking the role of the previous member.
        f.next = Role::Ignore;
        switch (f.open) {
            case Open::Top:
                if (k == "result") {
                    f.next = Role::Result;
                } else if (k == "error" || k == "method") {
                    // Only the key counts, so even `"error": null` declines the body. The parse
                    // still runs on, and the same keys deeper down have no effect because this
                    // case is for the top object alone.
                    declined_ = true;
                }
                break;
            case Open::Symbol:
                if (k == "name") f.next = Role::Name;
                else if (k == "detail") f.next = Role::Detail;
                else if (k == "containerName") f.next = Role::Container;
                else if (k == "kind") f.next = Role::Kind;
                else if (k == "children") f.next = Role::Children;
                else if (k == "location") f.next = Role::Location;
                else if (k == "range" || k == "selectionRange") {
                    f.next = Role::Range;
                    // The target is fixed now, since the key is no longer known when the value
                    // arrives.
                    f.next_range = k == "range" ? &f.record->range : &f.record->selection;
                }
                break;
            case Open::RangeObject:
                if (k == "start" || k == "end") {
                    f.next = Role::Position;
                    f.next_end = k == "end";
                }
                break;
            case Open::PositionObject:
                if (k == "line") f.next = Role::Line;
                else if (k == "character") f.next = Role::Character;
                break;
            case Open::LocationObject:
                if (k == "uri") f.next = Role::Uri;
                else if (k == "range") {
                    f.next = Role::Range;
                    f.next_range = &f.record->location_range;
                }
                break;
            case Open::ResultList:
            case Open::ChildList:
            case Open::Ignore: break;
        }
        return true;
    }

    bool start_object(std::size_t) {
        // Skipped objects count towards the depth too, so deep nesting in an ignored member also
        // stops the parse.
        if (!enter()) return false;
        switch (role()) {
            case Role::Root:
                top_object_ = true;
                return push({Open::Top});
            case Role::Result:
                answer_ = {};
                answer_.error = "expected a list of document symbols, got object";
                break;
            case Role::ResultElement:
            case Role::ChildElement: {
                std::vector<LspSymbolRecord>* list = frames_.back().list;
                // The record is added before its members are read, so `{}` still yields a record,
                // one without a name.
                list->emplace_back();
                Frame f(Open::Symbol);
                // This pointer stays valid while the symbol is open: the list grows again only for
                // a sibling, which starts after this frame has closed.
                f.record = &list->back();
                return push(f);
            }
            case Role::Range: {
                Frame f(Open::RangeObject);
                f.range = frames_.back().next_range;
                return push(f);
            }
            case Role::Position: {
                Frame f(Open::PositionObject);
                f.is_end = frames_.back().next_end;
                return push(f);
            }
            case Role::Location: {
                LspSymbolRecord* record = frames_.back().record;
                start_location(*record, true);
                Frame f(Open::LocationObject);
                f.record = record;
                return push(f);
            }
            default: reset_member(role()); break;
        }
        // A skipped object still needs a frame, which swallows its contents and gives `leave`
        // something to pop.
        return push({Open::Ignore});
    }

    bool start_array(std::size_t) {
        if (!enter()) return false;
        switch (role()) {
            // `top_object_` stays false here, so a body that is an array is not taken.
            case Role::Root: return push({Open::Ignore});
            case Role::Result: {
                answer_ = {};
                Frame f(Open::ResultList);
                f.list = &answer_.symbols;
                return push(f);
            }
            case Role::Children: {
                LspSymbolRecord* record = frames_.back().record;
                // Emptied first, so a repeated "children" member replaces the earlier children
                // instead of adding to them.
                record->children.clear();
                Frame f(Open::ChildList);
                f.list = &record->children;
                return push(f);
            }
            case Role::ResultElement: not_an_object(); break;
            default: reset_member(role()); break;
        }
        return push({Open::Ignore});
    }

    bool end_object() { return leave(); }
    bool end_array() { return leave(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // List frames give their elements a fixed role because no key precedes them; object frames use
    // the role left by the last key.
    Role role() const {
        if (frames_.empty()) return Role::Root;
        const Frame& f = frames_.back();
        switch (f.open) {
            case Open::ResultList: return Role::ResultElement;
            case Open::ChildList: return Role::ChildElement;
            case Open::Ignore: return Role::Ignore;
            default: return f.next;
        }
    }

    bool enter() { return ++depth_ <= kMaxJsonNesting; }
    // Growing the vector may move the frames, so no reference to one may be used after a push.
    // Callers copy what they need from the parent first.
    bool push(const Frame& f) {
        frames_.push_back(f);
        return true;
    }

    bool leave() {
        --depth_;
        // Copied before the pop, because a closing position writes into its parent, which is then
        // the top frame.
        const Frame f = frames_.back();
        frames_.pop_back();
        // A range needs both ends: with start 2:4 and an end that has a line but no character, the
        // end is empty and so the whole range is stored as none, replacing any earlier one.
        if (f.open == Open::RangeObject) {
            *f.range = f.start && f.end ? std::optional(LspRange{*f.start, *f.end}) : std::nullopt;
        } else if (f.open == Open::PositionObject) {
            Frame& range = frames_.back();
            (f.is_end ? range.end : range.start) =
                f.line && f.character ? std::optional(LspPosition{*f.line, Utf16Column{*f.character}}) : std::nullopt;
        }
        return true;
    }

    // The first error is kept, and the records read before and after it stay in the answer beside
    // it.
    void not_an_object() {
        if (!answer_.error) answer_.error = "a document symbol that is not an object";
    }

    // Even `"location": null` marks the record flat; both location fields are cleared so that
    // nothing from an earlier "location" member survives.
    static void start_location(LspSymbolRecord& record, bool object) {
        record.flat = true;
        record.location_object = object;
        record.location_uri.reset();
        record.location_range.reset();
    }

    // A member given a value the outline cannot read: as if it held none.
    void reset_member(Role r) {
        if (frames_.empty()) return;  // a scalar as the whole body
        Frame& f = frames_.back();
        // Each role arises only in the frame kind that has the matching field, so the record and
        // range pointers used here are set.
        switch (r) {
            case Role::Name: f.record->name.reset(); break;
            case Role::Detail: f.record->detail.reset(); break;
            case Role::Container: f.record->container_name.reset(); break;
            case Role::Kind: f.record->kind = SymbolKind::Other; break;
            case Role::Range: f.next_range->reset(); break;
            case Role::Position: (f.next_end ? f.end : f.start).reset(); break;
            case Role::Line: f.line.reset(); break;
            case Role::Character: f.character.reset(); break;
            case Role::Children: f.record->children.clear(); break;
            case Role::Location: start_location(*f.record, false); break;
            case Role::Uri: f.record->location_uri.reset(); break;
            default: break;
        }
    }

    // `type` is the JSON type's name; `text` the value of a string.
    bool scalar(const char* type, std::string* text = nullptr) {
        const Role r = role();
        switch (r) {
            case Role::Result:
                // Drops what an earlier "result" member left; null then stands for an empty list
                // without an error.
                answer_ = {};
                if (std::string_view(type) != "null")
                    answer_.error = std::string("expected a list of document symbols, got ") + type;
                return true;
            case Role::ResultElement: not_an_object(); return true;
            case Role::Name:
            case Role::Detail:
            case Role::Container:
            case Role::Uri:
                if (!text) break;
                {
                    Frame& f = frames_.back();
                    std::optional<std::string>& field = r == Role::Name        ? f.record->name
                                                        : r == Role::Detail    ? f.record->detail
                                                        : r == Role::Container ? f.record->container_name
                                                                               : f.record->location_uri;
                    // The parser hands the string over by mutable reference, so it can be moved
                    // instead of copied.
                    field = std::move(*text);
                }
                return true;
            default: break;
        }
        reset_member(r);
        return true;
    }

    bool integer(int64_t v, bool is_unsigned, uint64_t u) {
        const Role r = role();
        switch (r) {
            case Role::Kind: frames_.back().record->kind = kind_of(v); return true;
            case Role::Line:
            case Role::Character: {
                const std::optional<uint32_t> n =
                    is_unsigned ? (u > UINT32_MAX ? std::nullopt : std::optional(static_cast<uint32_t>(u)))
                                : count_of(v);
                Frame& f = frames_.back();
                (r == Role::Line ? f.line : f.character) = n;
                return true;
            }
            default: return scalar("number");
        }
    }

    std::vector<Frame> frames_;
    size_t depth_ = 0;
    bool top_object_ = false;
    bool declined_ = false;
    DocumentSymbolAnswer answer_;
};

}  // namespace

std::optional<DocumentSymbolAnswer> read_document_symbol_answer(std::string_view body) {
    Reader reader;
    // The last argument makes the parse strict, so text after the closing brace fails the whole
    // body.
    if (!json::sax_parse(body.begin(), body.end(), &reader, json::input_format_t::json, true) || !reader.taken())
        return std::nullopt;
    return reader.take();
}

}  // namespace nembra::core
