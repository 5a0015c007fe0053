#include "data/text/Windows1252.h"

#include <array>

namespace tolvanix::data::cp1252 {

namespace {

constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t Unicode(unsigned b)
{
    return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char16_t>(b);
}

constexpr std::array<Utf8Sequence, 128> MakeUtf8Table()
{
    std::array<Utf8Sequence, 128> table{};
    for (unsigned b = 0x80; b < 0x100; ++b) {
        const char16_t u = Unicode(b);
        Utf8Sequence& s = table[b - 0x80];
        if (u < 0x800) {
            s.length = 2;
            s.bytes[0] = static_cast<char>(0xC0 | (u >> 6));
            s.bytes[1] = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            s.length = 3;
            s.bytes[0] = static_cast<char>(0xE0 | (u >> 12));
            s.bytes[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            s.bytes[2] = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return table;
}

constexpr std::array<Utf8Sequence, 128> kUtf8 = MakeUtf8Table();

} // namespace

char16_t ToUnicode(unsigned char byte) noexcept
{
    return Unicode(byte);
}

int FromUnicode(char32_t cp) noexcept
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    if (cp > 0xFFFF)
        return -1;
    // The 32 characters of bytes 80..9F; a C1 character maps only when the code
    // page leaves its byte undefined.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == cp)
            return 0x80 + i;
    }
    return -1;
}

const Utf8Sequence& ToUtf8(unsigned char byte) noexcept
{
    return kUtf8[byte - 0x80];
}

bool FitsUtf8(std::string_view utf8) noexcept
{
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        // ASCII, and the byte FF that joins the cells of a row.
        const auto b = static_cast<unsigned char>(*p);
        if (b < 0x80 || b == 0xFF) {
            ++p;
            continue;
        }
        std::size_t length = 0;
        if (FromUnicode(DecodeUtf8(p, end, length)) < 0)
            return false;
        p += length;
    }
    return true;
}

} // namespace tolvanix::data::cp1252
