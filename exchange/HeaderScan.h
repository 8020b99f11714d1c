// The scan of a text header's words after its keyword (CommandBuffer.cpp): what each character is
// to them, and whether they are only numbers written with the characters of numbers, the form the
// text commands write. The scan comes in the tiers the build can run: Scalar looks at one unit at
// a time and runs everywhere; Sse2, where the compiler targets SSE2 (always on x86-64), at sixteen
// units at a time and at the rest as Scalar does. Both give the same answer; OnlyNumberWords runs
// the widest, and the tests run each tier on its own.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lumo::detail::command {

// What a character is to the words of a text header: a blank between them, a character of a
// number as the commands write it (digits, sign, point and exponent), or any other.
enum class HeaderChar : unsigned char { Other, Blank, Number };

inline constexpr std::array<HeaderChar, 128> kHeaderChars = [] {
    std::array<HeaderChar, 128> chars{};
    chars[' '] = chars['\t'] = HeaderChar::Blank;
    for (const char c : std::string_view("0123456789+-.Ee"))
        chars[static_cast<unsigned char>(c)] = HeaderChar::Number;
    return chars;
}();

inline HeaderChar HeaderCharOf(char16_t c) {
    return c < kHeaderChars.size() ? kHeaderChars[c] : HeaderChar::Other;
}

// Whether text holds only blanks and the characters of numbers, at least one of the latter.
inline bool OnlyNumberWordsScalar(std::u16string_view text, std::size_t from = 0,
                                  bool number = false) {
    for (std::size_t i = from; i < text.size(); ++i) {
        const HeaderChar c = HeaderCharOf(text[i]);
        if (c == HeaderChar::Other) return false;
        number = number || c == HeaderChar::Number;
    }
    return number;
}

#ifdef __SSE2__
// Sixteen units narrowed by one pack (a unit from 0x80 on becomes a byte from 0x80 on or the byte
// 0, neither of which is allowed), then told as bytes: '+' to '9' but ',' and '/', 'E' and 'e'
// alike once 0x20 is set, and the two blanks.
inline bool OnlyNumberWordsSse2(std::u16string_view text) {
    const auto bytesAt = [&](std::size_t at) {
        const auto* units = reinterpret_cast<const __m128i*>(text.data() + at);
        return _mm_packus_epi16(_mm_loadu_si128(units), _mm_loadu_si128(units + 1));
    };
    const auto is = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    bool number = false;
    std::size_t i = 0;
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i bytes = bytesAt(i);
        // '+' to '9' as 0 to 14, all others above: a saturating subtraction of 14 leaves 0.
        const __m128i span = _mm_cmpeq_epi8(
            _mm_subs_epu8(_mm_sub_epi8(bytes, _mm_set1_epi8('+')), _mm_set1_epi8(14)),
            _mm_setzero_si128());
        const __m128i numbers =
            _mm_or_si128(_mm_andnot_si128(_mm_or_si128(is(bytes, ','), is(bytes, '/')), span),
                         is(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'e'));
        const __m128i blanks = _mm_or_si128(is(bytes, ' '), is(bytes, '\t'));
        if (_mm_movemask_epi8(_mm_or_si128(numbers, blanks)) != 0xFFFF) return false;
        number = number || _mm_movemask_epi8(numbers) != 0;
    }
    return OnlyNumberWordsScalar(text, i, number);
}
#endif

inline bool OnlyNumberWords(std::u16string_view text) {
#ifdef __SSE2__
    return OnlyNumberWordsSse2(text);
#else
    return OnlyNumberWordsScalar(text);
#endif
}

}  // namespace lumo::detail::command
