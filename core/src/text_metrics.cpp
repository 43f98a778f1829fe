#include "core/src/text_metrics.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nembra::core {

namespace {

// Scalar counting of u[from, n), looking back at most two bytes before `from`.
void count_scalar(const unsigned char* u, size_t from, size_t n, uint64_t& cont, uint64_t& four, uint64_t& brk) {
    for (size_t i = from; i < n; ++i) {
        unsigned char c = u[i];
        cont += (c & 0xC0) == 0x80;
        four += c >= 0xF0;
        brk += static_cast<unsigned char>(c - 0x0A) < 4;  // LF VT FF CR
        if (i >= 1) {
            unsigned char p = u[i - 1];
            brk -= (p == 0x0D) & (c == 0x0A);  // CR LF counts once
            brk += (p == 0xC2) & (c == 0x85);  // NEL
        }
        if (i >= 2) brk += (u[i - 2] == 0xE2) & (u[i - 1] == 0x80) & ((c & 0xFE) == 0xA8);  // LS PS
    }
}

// Chunks are measured on every edit and every chunk of a loaded file once, so this is the hot
// loop of loading: sixteen bytes at a time where SSE2 is there.
TextMetrics measure_bytes(const unsigned char* u, size_t n) {
    uint64_t cont = 0, four = 0, brk = 0;
    size_t i = 0;
#if defined(__SSE2__)
    if (n >= 18) {
        count_scalar(u, 0, 2, cont, four, brk);
        i = 2;
        const __m128i k_lf = _mm_set1_epi8(0x0A), k_cr = _mm_set1_epi8(0x0D), k_three = _mm_set1_epi8(3);
        const __m128i k_cont = _mm_set1_epi8(-64), k_f0 = _mm_set1_epi8(static_cast<char>(0xF0));
        const __m128i k_c2 = _mm_set1_epi8(static_cast<char>(0xC2)), k_85 = _mm_set1_epi8(static_cast<char>(0x85));
        const __m128i k_e2 = _mm_set1_epi8(static_cast<char>(0xE2)), k_80 = _mm_set1_epi8(static_cast<char>(0x80));
        const __m128i k_fe = _mm_set1_epi8(static_cast<char>(0xFE)), k_a8 = _mm_set1_epi8(static_cast<char>(0xA8));
        // Per-byte counters in four vectors, summed before they can wrap at 255.
        auto total = [](__m128i acc) {
            __m128i s = _mm_sad_epu8(acc, _mm_setzero_si128());
            return static_cast<uint64_t>(_mm_cvtsi128_si64(s)) + static_cast<uint64_t>(_mm_extract_epi16(s, 4));
        };
        while (i + 16 <= n) {
            __m128i a_cont = _mm_setzero_si128(), a_four = a_cont, a_brk = a_cont, a_crlf = a_cont;
            for (int round = 0; round < 255 && i + 16 <= n; ++round, i += 16) {
                __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i - 1));
                __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i - 2));
                __m128i d = _mm_sub_epi8(c, k_lf);
                __m128i ctl = _mm_cmpeq_epi8(_mm_min_epu8(d, k_three), d);
                __m128i nel = _mm_and_si128(_mm_cmpeq_epi8(p, k_c2), _mm_cmpeq_epi8(c, k_85));
                __m128i lsps = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(q, k_e2), _mm_cmpeq_epi8(p, k_80)),
                                             _mm_cmpeq_epi8(_mm_and_si128(c, k_fe), k_a8));
                a_cont = _mm_sub_epi8(a_cont, _mm_cmplt_epi8(c, k_cont));
                a_four = _mm_sub_epi8(a_four, _mm_cmpeq_epi8(_mm_max_epu8(c, k_f0), c));
                a_brk = _mm_sub_epi8(a_brk, _mm_or_si128(ctl, _mm_or_si128(nel, lsps)));
                a_crlf = _mm_sub_epi8(a_crlf, _mm_and_si128(_mm_cmpeq_epi8(p, k_cr), _mm_cmpeq_epi8(c, k_lf)));
            }
            cont += total(a_cont);
            four += total(a_four);
            brk += total(a_brk);
            brk -= total(a_crlf);
        }
    }
#endif
    count_scalar(u, i, n, cont, four, brk);
    TextMetrics m;
    m.bytes = n;
    m.chars = n - cont;
    m.utf16 = m.chars + four;
    m.breaks = brk;
    return m;
}

}  // namespace

TextMetrics measure_text(const char* s, size_t n) {
    return measure_bytes(reinterpret_cast<const unsigned char*>(s), n);
}

TextMetrics measure_prefix(const char* s, size_t n, size_t off) {
    TextMetrics m = measure_text(s, off);
    if (off > 0 && off < n && s[off - 1] == '\r' && s[off] == '\n') m.breaks -= 1;
    return m;
}

bool ends_line_break(const char* s, size_t n, size_t i) {
    const auto* u = reinterpret_cast<const unsigned char*>(s);
    unsigned char c = u[i];
    if (c >= 0x0A && c <= 0x0C) return true;
    if (c == 0x0D) return i + 1 == n || u[i + 1] != 0x0A;
    if (c == 0x85) return i >= 1 && u[i - 1] == 0xC2;
    if ((c & 0xFE) == 0xA8) return i >= 2 && u[i - 1] == 0x80 && u[i - 2] == 0xE2;
    return false;
}

namespace {

// Calls `found` with the offset after each line break of s[0, from..n), in order, until it
// returns true; the scan starts at `from`, which must be a break's end or 0.
template <class Found>
void scan_break_ends(const char* s, size_t n, size_t from, Found&& found) {
    const auto* u = reinterpret_cast<const unsigned char*>(s);
    size_t i = from;
#if defined(__SSE2__)
    // A mask of the bytes that end a break, sixteen at a time (the hot part of line lookups).
    if (n >= from + 18) {
        for (const size_t head = from + 2; i < head; ++i)
            if (ends_line_break(s, n, i) && found(i + 1)) return;
        const __m128i k_lf = _mm_set1_epi8(0x0A), k_cr = _mm_set1_epi8(0x0D), k_two = _mm_set1_epi8(2);
        const __m128i k_c2 = _mm_set1_epi8(static_cast<char>(0xC2)), k_85 = _mm_set1_epi8(static_cast<char>(0x85));
        const __m128i k_e2 = _mm_set1_epi8(static_cast<char>(0xE2)), k_80 = _mm_set1_epi8(static_cast<char>(0x80));
        const __m128i k_fe = _mm_set1_epi8(static_cast<char>(0xFE)), k_a8 = _mm_set1_epi8(static_cast<char>(0xA8));
        for (; i + 16 <= n; i += 16) {
            __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
            __m128i d = _mm_sub_epi8(c, k_lf);
            __m128i lf_ff = _mm_cmpeq_epi8(_mm_min_epu8(d, k_two), d);  // LF VT FF
            auto mask = static_cast<uint32_t>(_mm_movemask_epi8(lf_ff));
            // NEL, LS and PS end on a byte above 0x7F: ASCII blocks need not look for them.
            if (_mm_movemask_epi8(c) != 0) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i - 1));
                __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i - 2));
                __m128i nel = _mm_and_si128(_mm_cmpeq_epi8(p, k_c2), _mm_cmpeq_epi8(c, k_85));
                __m128i lsps = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(q, k_e2), _mm_cmpeq_epi8(p, k_80)),
                                             _mm_cmpeq_epi8(_mm_and_si128(c, k_fe), k_a8));
                mask |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(nel, lsps)));
            }
            auto cr = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, k_cr)));
            if (cr) {
                auto lf = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, k_lf)));
                uint32_t next_lf = i + 16 < n && u[i + 16] == 0x0A;
                mask |= cr & ~((lf >> 1) | (next_lf << 15));
            }
            // Blocks hold a break or none, so walking the set bits is cheaper than a popcount,
            // which without -mpopcnt is a library call.
            for (; mask; mask &= mask - 1)
                if (found(i + static_cast<size_t>(__builtin_ctz(mask)) + 1)) return;
        }
    }
#endif
    for (; i < n; ++i) {
        unsigned char c = u[i];
        if (c > 0x0D && c != 0x85 && (c & 0xFE) != 0xA8) continue;
        if (ends_line_break(s, n, i) && found(i + 1)) return;
    }
}

}  // namespace

size_t offset_after_break(const char* s, size_t n, uint64_t k) {
    uint64_t seen = 0;
    size_t at = n;
    scan_break_ends(s, n, 0, [&](size_t end) {
        if (++seen < k) return false;
        at = end;
        return true;
    });
    return at;
}

size_t next_line_start(const char* s, size_t n, size_t from) {
    size_t at = n;
    scan_break_ends(s, n, from, [&](size_t end) {
        at = end;
        return true;
    });
    return at;
}

void append_break_ends(const char* s, size_t n, size_t count, std::vector<uint16_t>& ends) {
    if (ends.size() >= count) return;
    scan_break_ends(s, n, ends.empty() ? 0 : ends.back(), [&](size_t end) {
        ends.push_back(static_cast<uint16_t>(end));
        return ends.size() >= count;
    });
}

size_t offset_of_char(const char* s, size_t n, uint64_t k) {
    const auto* u = reinterpret_cast<const unsigned char*>(s);
    uint64_t seen = 0;
    for (size_t i = 0; i < n; ++i) {
        if (is_utf8_continuation(u[i])) continue;
        if (seen == k) return i;
        ++seen;
    }
    return n;
}

size_t offset_of_utf16(const char* s, size_t n, uint64_t units) {
    const auto* u = reinterpret_cast<const unsigned char*>(s);
    uint64_t seen = 0;
    size_t i = 0;
    while (i < n && seen < units) {
        seen += u[i] >= 0xF0 ? 2 : 1;
        ++i;
        while (i < n && is_utf8_continuation(u[i])) ++i;
    }
    return i;
}

}  // namespace nembra::core
