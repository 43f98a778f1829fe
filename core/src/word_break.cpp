#include "core/src/word_break.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/src/thread_local_safety.hpp"

namespace nembra::core {
namespace {

// The thread's iterator: owned where a thread-local is destroyed safely, else kept for the
// process's life (see thread_local_destructors_are_safe).
using HeldIterator = std::conditional_t<platform::thread_local_destructors_are_safe,
                                        std::unique_ptr<icu::BreakIterator>, icu::BreakIterator*>;

[[maybe_unused]] void keep(std::unique_ptr<icu::BreakIterator>& held, std::unique_ptr<icu::BreakIterator> it) { held = std::move(it); }
[[maybe_unused]] void keep(icu::BreakIterator*& held, std::unique_ptr<icu::BreakIterator> it) { held = it.release(); }
[[maybe_unused]] icu::BreakIterator* raw(const std::unique_ptr<icu::BreakIterator>& held) { return held.get(); }
[[maybe_unused]] icu::BreakIterator* raw(icu::BreakIterator* held) { return held; }

// Building a word iterator loads rule data; each thread keeps one. Null if ICU could not make
// one (no data): callers then see the text as a single segment.
icu::BreakIterator* thread_word_iterator() {
    thread_local HeldIterator iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) it.reset();
        HeldIterator held{};
        keep(held, std::move(it));
        return held;
    }();
    return raw(iterator);
}

// Runs `use(iterator)` with the thread's word iterator set on the text; gives `fallback` when no
// iterator is available.
template <class Use, class T>
T with_iterator(std::string_view text, T fallback, Use use) {
    icu::BreakIterator* it = thread_word_iterator();
    // ICU offsets are 32-bit; texts segmented here are lines and short labels.
    if (it == nullptr || text.size() > static_cast<std::size_t>(INT32_MAX)) return fallback;
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        if (ut) utext_close(ut);
        return fallback;
    }
    it->setText(ut, status);
    T result = U_SUCCESS(status) ? use(*it) : fallback;
    // Detach the iterator before the text goes away.
    it->setText(icu::UnicodeString());
    utext_close(ut);
    return result;
}

// Runs `visit(boundary)` over every boundary in ascending order.
template <class Visit>
void for_each_boundary(std::string_view text, Visit visit) {
    const bool done = with_iterator(text, false, [&](icu::BreakIterator& it) {
        for (int32_t b = it.first(); b != icu::BreakIterator::DONE; b = it.next())
            visit(static_cast<std::size_t>(b));
        return true;
    });
    if (!done) {
        visit(std::size_t{0});
        if (!text.empty()) visit(text.size());
    }
}

}  // namespace

std::vector<std::size_t> word_boundaries(std::string_view text) {
    std::vector<std::size_t> out;
    for_each_boundary(text, [&](std::size_t b) { out.push_back(b); });
    return out;
}

std::vector<WordSegment> word_segments(std::string_view text) {
    std::vector<WordSegment> out;
    std::size_t prev = 0;
    for_each_boundary(text, [&](std::size_t b) {
        if (b > prev) out.push_back({prev, text.substr(prev, b - prev)});
        prev = b;
    });
    return out;
}

std::size_t next_word_boundary(std::string_view text, std::size_t byte) {
    if (byte >= text.size()) return text.size();
    return with_iterator(text, text.size(), [&](icu::BreakIterator& it) {
        const int32_t b = it.following(static_cast<int32_t>(byte));
        return b == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(b);
    });
}

std::size_t prev_word_boundary(std::string_view text, std::size_t byte) {
    if (byte == 0) return 0;
    if (byte > text.size()) byte = text.size();
    return with_iterator(text, std::size_t{0}, [&](icu::BreakIterator& it) {
        const int32_t b = it.preceding(static_cast<int32_t>(byte));
        return b == icu::BreakIterator::DONE ? std::size_t{0} : static_cast<std::size_t>(b);
    });
}

}  // namespace nembra::core
