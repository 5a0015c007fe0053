// The Windows-1252 code page: every byte is one character. The five bytes
// that the code page leaves undefined (81, 8D, 8F, 90, 9D) stand for the C1
// control characters of the same number, as Windows itself decodes them, so
// every byte survives a read and a write unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolvanix::data::cp1252 {

// The Unicode character of a byte.
char16_t ToUnicode(unsigned char byte) noexcept;

// The byte of a character, or -1 when the code page has none for it.
int FromUnicode(char32_t codePoint) noexcept;

// UTF-8 form of a byte >= 0x80: up to three bytes in `out`, returns the count.
struct Utf8Sequence
{
    std::uint8_t length;
    char bytes[3];
};
const Utf8Sequence& ToUtf8(unsigned char byte) noexcept;

// True when every character of a valid UTF-8 text has a Windows-1252 byte.
// The byte FF, which joins the cells of a table row, is passed over.
bool FitsUtf8(std::string_view utf8) noexcept;

// Decodes one UTF-8 sequence starting at p (p < end, *p >= 0x80) and returns its
// code point; `length` receives the byte count. The text is valid UTF-8.
inline char32_t DecodeUtf8(const char* p, const char* end, std::size_t& length) noexcept
{
    const auto b0 = static_cast<unsigned char>(p[0]);
    auto cont = [&](std::size_t i) -> char32_t {
        return p + i < end ? static_cast<unsigned char>(p[i]) & 0x3Fu : 0u;
    };
    if (b0 < 0xE0) {
        length = 2;
        return (char32_t(b0 & 0x1Fu) << 6) | cont(1);
    }
    if (b0 < 0xF0) {
        length = 3;
        return (char32_t(b0 & 0x0Fu) << 12) | (cont(1) << 6) | cont(2);
    }
    length = 4;
    return (char32_t(b0 & 0x07u) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
}

} // namespace tolvanix::data::cp1252
