#include "tui/src/frame.hpp"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "core/src/unicode.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::tui {
namespace {

size_t checked_index(const Frame& frame, uint16_t x, uint16_t y) {
    platform::invariant(x < frame.width && y < frame.height, "cell out of bounds");
    return static_cast<size_t>(y) * frame.width + x;
}

// Never emptied: a cell anywhere may still point at an entry. Nodes of an unordered set keep their
// place when it grows, so a symbol's pointer stays good without a lock.
const std::string& pool_entry(std::string_view text) {
    static std::mutex mutex;
    static std::unordered_set<std::string> table;
    std::lock_guard lock(mutex);
    return *table.emplace(text).first;
}

}  // namespace

void Symbol::assign_pooled(std::string_view text) {
    // A terminal shows no more of one cell's marks than this, and the table keeps what it is given.
    if (text.size() > kMaxBytes) {
        size_t cut = kMaxBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut);
    }
    const auto address = reinterpret_cast<uintptr_t>(&pool_entry(text));
    platform::invariant(address >> 56 == 0, "pooled symbol beyond 56 bits");
    Symbol next;
    next.size_ = kPooled;
    std::memcpy(next.bytes_, &address, kInlineBytes);
    *this = next;
}

void Symbol::append(std::string_view text) {
    if (text.empty()) return;
    std::string joined;
    joined.reserve(size() + text.size());
    joined.append(data(), size()).append(text);
    assign(joined);
}

Frame new_frame(uint16_t width, uint16_t height) {
    Frame frame;
    reset_frame(frame, width, height);
    return frame;
}

void reset_frame(Frame& frame, uint16_t width, uint16_t height) {
    frame.width = width;
    frame.height = height;
    const size_t count = static_cast<size_t>(width) * height;
    frame.cells.resize(count);
    if (count == 0) return;
    // Every turn blanks every cell: one blank is copied onto the rest in doubling blocks, which
    // the library copies at full width (a cell-by-cell fill rebuilds the blank each time).
    frame.cells[0] = Cell{};
    static_assert(std::is_trivially_copyable_v<Cell>);
    for (size_t done = 1; done < count;) {
        const size_t n = std::min(done, count - done);
        std::memcpy(static_cast<void*>(frame.cells.data() + done), frame.cells.data(), n * sizeof(Cell));
        done += n;
    }
}

Cell& cell_at(Frame& frame, uint16_t x, uint16_t y) { return frame.cells[checked_index(frame, x, y)]; }

const Cell& cell_at(const Frame& frame, uint16_t x, uint16_t y) {
    return frame.cells[checked_index(frame, x, y)];
}

void set_cell(Frame& frame, uint16_t x, uint16_t y, Cell cell) {
    frame.cells[checked_index(frame, x, y)] = cell;
}

uint16_t grapheme_count(std::string_view text) {
    return static_cast<uint16_t>(core::count_graphemes(text));  // wraps above 65535
}

}  // namespace nembra::tui
