#include "ScriptSplitter.h"

#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The rule looks only at ASCII characters, so it reads UTF-16 code units and, for
// single-byte and UTF-8 text, bytes the same way.
template <typename Unit>
bool IsBlank(Unit c) {
    return c <= 32;
}
template <typename Unit>
bool IsLineEnd(Unit c) {
    return c == '\r' || c == '\n';
}

// The scan compares 16 bytes of code units at a time, and stops only at the characters that
// can matter where it stands: the cost is a few vector operations a block of text, and a few
// more at each stop.
template <typename Unit>
using Lanes [[gnu::vector_size(16)]] = Unit;
static_assert(std::endian::native == std::endian::little, "lane 0 is the low bits of a word");

template <typename Unit>
struct Text {
    const Unit* units;
    qsizetype size;

    // Units past either edge read as NUL: white space to the rule, and none of the characters
    // the scan stops at.
    Unit operator[](qsizetype at) const { return at >= 0 && at < size ? units[at] : 0; }
};

template <typename Unit>
[[gnu::always_inline]] inline Lanes<Unit> Load(const Unit* from) {
    Lanes<Unit> lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

// Where the line holding `at` ends: its CR or LF, or the text's end.
template <typename Unit>
qsizetype LineEndFrom(const Text<Unit>& text, qsizetype at) {
    while (at < text.size && !IsLineEnd(text[at])) ++at;
    return at;
}

// Only white space between the line's start and `at`.
template <typename Unit>
bool BlankBackToLineStart(const Text<Unit>& text, qsizetype at) {
    for (; at > 0 && !IsLineEnd(text[at - 1]); --at)
        if (!IsBlank(text[at - 1])) return false;
    return true;
}

// Past the end of the block comment opened at `from` (comments nest), or -1 when a line end
// comes first.
template <typename Unit>
qsizetype BlockCommentEndOnItsLine(const Text<Unit>& text, qsizetype from) {
    qsizetype depth = 0;
    for (qsizetype at = from; at < text.size && !IsLineEnd(text[at]); ++at) {
        if (text[at] == '/' && text[at + 1] == '*') {
            ++depth, ++at;
        } else if (text[at] == '*' && text[at + 1] == '/') {
            ++at;
            if (--depth == 0) return at + 1;
        }
    }
    return -1;
}

// The line's end when comments closed on the line fill it from `at`, white space between and
// after them, a line comment last; -1 when anything else comes first.
template <typename Unit>
qsizetype CommentsToLineEnd(const Text<Unit>& text, qsizetype at) {
    while (at >= 0 && at < text.size && !IsLineEnd(text[at])) {
        if (IsBlank(text[at])) {
            ++at;
        } else if (text[at] == '-' && text[at + 1] == '-') {
            at = LineEndFrom(text, at);
        } else if (text[at] == '/' && text[at + 1] == '*') {
            at = BlockCommentEndOnItsLine(text, at);
        } else {
            return -1;
        }
    }
    return at;
}

// Where the separator whose "GO" stands at `go` ends, or -1 when that "GO" is text. Only white
// space may come before it on its line; after it, white space alone, and the separator ends with
// the "GO"; or white space then comments (CommentsToLineEnd), and it ends at the line's end. The
// scan stops only at a "GO" with white space or the text's end right after it (CodeStops), so
// "GO--x" or "GO;" never comes here.
template <typename Unit>
qsizetype SeparatorEnd(const Text<Unit>& text, qsizetype go) {
    if (!BlankBackToLineStart(text, go)) return -1;
    qsizetype at = go + 2;
    while (at < text.size && IsBlank(text[at]) && !IsLineEnd(text[at])) ++at;
    if (at == text.size || IsLineEnd(text[at])) return go + 2;
    return CommentsToLineEnd(text, at);
}

// Outside comments and quotes: "GO" in any case with white space or the text's edge on both
// sides (what every separator has, and few other places), or what opens a comment or quote.
// Reads at - 1 to at + 18 bytes.
template <typename Unit>
[[gnu::always_inline]] inline auto CodeStops(const Unit* at) {
    const Lanes<Unit> before = Load(at - 1), c = Load(at), o = Load(at + 1), after = Load(at + 2);
    // Scalars of the lanes' own type: clang 14 crashes on an int against char16_t lanes.
    const Unit lower = 0x20, blank = 32;
    return (((c | lower) == Unit('g')) & ((o | lower) == Unit('o')) & (before <= blank) &
            (after <= blank)) |
           (c == Unit('/')) | (c == Unit('-')) | (c == Unit('\'')) | (c == Unit('"')) |
           (c == Unit('['));
}

// One bit a unit for the 16 units from `at`: whether stops(the lanes from there) holds.
template <typename Unit, typename Stops>
[[gnu::always_inline]] inline std::uint64_t SixteenStops(const Unit* at, Stops stops) {
    const auto mask = [&](qsizetype i) {
        const auto hits = stops(at + i);
        Lanes<std::int8_t> bytes;
        std::memcpy(&bytes, &hits, sizeof bytes);
        return bytes;
    };
#ifdef __SSE2__
    if constexpr (sizeof(Unit) == 1) return _mm_movemask_epi8(__m128i(mask(0)));
    return _mm_movemask_epi8(_mm_packs_epi16(__m128i(mask(0)), __m128i(mask(8))));
#else
    // The top bit of each byte, gathered by one multiplication a word.
    const auto gather = [](Lanes<std::int8_t> bytes) {
        std::uint64_t words[2];
        std::memcpy(words, &bytes, sizeof words);
        for (std::uint64_t& word : words)
            word = ((word & 0x8080808080808080) * 0x0002040810204081) >> 56;
        return words[0] | words[1] << 8;
    };
    if constexpr (sizeof(Unit) == 1) return gather(mask(0));
    const std::uint64_t pairs = gather(mask(0)) | gather(mask(8)) << 16;
    std::uint64_t bits = 0;  // a bit pair a unit
    for (int i = 0; i < 16; ++i) bits |= (pairs >> 2 * i & 1) << i;
    return bits;
#endif
}

// The scan takes the text 64 units at a time: bit i stands for the unit at `at` + i.
constexpr qsizetype kChunk = 64;

template <typename Unit, typename Stops>
[[gnu::always_inline]] inline std::uint64_t ChunkStops(const Text<Unit>& text, qsizetype at,
                                                       Stops stops) {
    Unit window[kChunk + 3];
    const Unit* units = text.units + at;
    if (at < 1 || at + kChunk + 2 > text.size) {
        for (qsizetype i = 0; i < kChunk + 3; ++i) window[i] = text[at - 1 + i];
        units = window + 1;
    }
    std::uint64_t bits = 0;
    for (qsizetype i = 0; i < kChunk; i += 16) bits |= SixteenStops(units + i, stops) << i;
    return bits;
}

// Where the scan stands, and so which characters it stops at.
enum In { kCode, kLineComment, kBlockComment, kQuote, kDoubleQuote, kBracket, kKinds };

template <typename Unit>
std::uint64_t ChunkStops(const Text<Unit>& text, qsizetype at, In in) {
    const auto either = [](Unit a, Unit b) {
        return [a, b](const Unit* from) {
            const Lanes<Unit> c = Load(from);
            return (c == a) | (c == b);
        };
    };
    switch (in) {
        case kCode:
            return ChunkStops(text, at, [](const Unit* from) { return CodeStops(from); });
        case kLineComment:
            return ChunkStops(text, at, either('\r', '\n'));
        case kBlockComment:
            return ChunkStops(text, at, either('/', '*'));
        case kQuote:
            return ChunkStops(text, at, either('\'', '\''));
        case kDoubleQuote:
            return ChunkStops(text, at, either('"', '"'));
        default:
            return ChunkStops(text, at, either(']', ']'));
    }
}

// The scan for separators: a state machine whose state is where it stands (`m_in`, with the
// depth of nested block comments), one function a state. Each step moves to the next character
// that matters in that state within the current chunk, acts on it, and may change state; with
// none left in the chunk, the scan goes on to the next one.
template <typename Unit, typename Cut>
class SeparatorScan {
public:
    SeparatorScan(const Text<Unit>& text, Cut& cut) : m_text(text), m_cut(cut) {}

    // Calls cut(p, end) for every separator from p to end, in order.
    void Run() {
        for (m_chunk = 0; m_chunk < m_text.size; m_chunk += kChunk) {
            m_known = 0;
            while (m_at < m_chunk + kChunk) Step();
        }
    }

private:
    void Step() {
        switch (m_in) {
            case kCode:
                return InCode();
            case kLineComment:
                return InLineComment();
            case kBlockComment:
                return InBlockComment();
            default:
                return InQuotedText();
        }
    }

    // Outside comments and quotes: a GO line, or what opens a comment or quoted text.
    void InCode() {
        if (ApostrophesOnly() || !ToNextStop()) return;
        const Unit c = m_text[m_at], next = m_text[m_at + 1];
        if ((c | 0x20) == 'g') {
            AtGo();
        } else if (c == '/' && next == '*') {
            m_in = kBlockComment, m_depth = 1, m_at += 2;
        } else if (c == '-' && next == '-') {
            m_in = kLineComment, m_at += 2;
        } else {
            // A lone / or -, or the opening quote or bracket.
            if (c != '/' && c != '-')
                m_in = c == '\'' ? kQuote : c == '"' ? kDoubleQuote : kBracket;
            ++m_at;
        }
    }

    // A "GO" with white space around it: cut when it makes a separator line, and go on after
    // that line's comments.
    void AtGo() {
        const qsizetype end = SeparatorEnd(m_text, m_at);
        if (end >= 0) m_cut(m_at, end);
        m_at = qMax(end, m_at + 2);
    }

    // Where only apostrophes matter, each opens or closes a string (a doubled one does both):
    // their count alone says where the rest of the chunk stands.
    bool ApostrophesOnly() {
        const std::uint64_t code = Ahead(kCode);
        if (code == 0 || m_text[m_at + std::countr_zero(code)] != '\'' ||
            (code & ~Ahead(kQuote)) != 0)
            return false;
        if (std::popcount(Ahead(kQuote)) % 2 == 1) m_in = kQuote;
        m_at = m_chunk + kChunk;
        return true;
    }

    // Its line's end closes a line comment.
    void InLineComment() {
        if (!ToNextStop()) return;
        m_in = kCode;
        ++m_at;
    }

    void InBlockComment() {
        if (!ToNextStop()) return;
        const Unit c = m_text[m_at], next = m_text[m_at + 1];
        if (c == '/' && next == '*') {
            ++m_depth, m_at += 2;
        } else if (c == '*' && next == '/') {
            if (--m_depth == 0) m_in = kCode;
            m_at += 2;
        } else {
            ++m_at;
        }
    }

    // In '...', "..." or [...]: its closing character ends it, unless doubled.
    void InQuotedText() {
        if (!ToNextStop()) return;
        if (m_text[m_at + 1] == m_text[m_at]) {
            m_at += 2;  // a closing character doubled stands for itself
        } else {
            m_in = kCode;
            ++m_at;
        }
    }

    // Moves to the next character that matters where the scan stands, within the chunk; to the
    // chunk's end when there is none.
    bool ToNextStop() {
        const std::uint64_t found = Ahead(m_in);
        if (found == 0) {
            m_at = m_chunk + kChunk;
            return false;
        }
        m_at += std::countr_zero(found);
        return true;
    }

    // The stops of `kind` from m_at to the chunk's end; each kind is computed once a chunk.
    std::uint64_t Ahead(In kind) {
        if ((m_known >> kind & 1) == 0) m_stops[kind] = ChunkStops(m_text, m_chunk, kind);
        m_known |= 1U << kind;
        return m_stops[kind] >> (m_at - m_chunk);
    }

    const Text<Unit>& m_text;
    Cut& m_cut;
    In m_in = kCode;
    qsizetype m_depth = 0;  // of nested block comments
    qsizetype m_at = 0;
    qsizetype m_chunk = 0;
    std::uint64_t m_stops[kKinds] = {};
    unsigned m_known = 0;  // the kinds whose stops in this chunk are computed
};

template <typename View, typename Unit>
std::vector<View> Split(View view, const Unit* units) {
    std::vector<View> batches;
    qsizetype start = 0;
    const auto cut = [&](qsizetype go, qsizetype end) {
        if (go > start) batches.push_back(view.sliced(start, go - start));
        start = end;
    };
    const Text<Unit> text{units, view.size()};
    SeparatorScan(text, cut).Run();
    if (start < view.size()) batches.push_back(view.sliced(start));
    return batches;
}

}  // namespace

std::vector<QStringView> SplitScript(QStringView text) { return Split(text, text.utf16()); }

std::vector<QByteArrayView> SplitScript(QByteArrayView text) {
    return Split(text, reinterpret_cast<const std::uint8_t*>(text.data()));
}
