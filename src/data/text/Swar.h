// Eight bytes at a time: masks that flag the bytes of a 64-bit word equal to,
// or below, a value. A flag may also appear above a true one (a borrow runs
// upwards), never below it, so the lowest flag always marks the first match.
// The byte scanners of the data layer (line breaks, field splitting, the
// writers' quoting, the cell separators) use these and nothing else of the
// kind; tests/data/tst_swar.cpp holds each one against a plain byte loop.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace tolvanix::data::swar {

static_assert(std::endian::native == std::endian::little, "the byte scanners assume a little-endian machine");

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHighs = 0x8080808080808080u;

inline std::uint64_t Load(const char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline void Store(char* p, std::uint64_t v)
{
    std::memcpy(p, &v, 8);
}

inline std::uint64_t Equal(std::uint64_t v, unsigned char byte)
{
    const std::uint64_t x = v ^ (kOnes * byte);
    return (x - kOnes) & ~x & kHighs;
}

// The same without false flags: exactly the bytes equal to `byte`.
inline std::uint64_t ExactlyEqual(std::uint64_t v, unsigned char byte)
{
    const std::uint64_t x = v ^ (kOnes * byte);
    const std::uint64_t low7 = ~kHighs;
    const std::uint64_t nonZero = (((x & low7) + low7) | x) & kHighs;
    return ~nonZero & kHighs;
}

// Bytes below `limit` (at most 0x80).
inline std::uint64_t Below(std::uint64_t v, unsigned char limit)
{
    return (v - kOnes * limit) & ~v & kHighs;
}

inline std::uint64_t HighBit(std::uint64_t v)
{
    return v & kHighs;
}

// The index of the first flagged byte (mask not 0).
inline int First(std::uint64_t mask)
{
    return std::countr_zero(mask) >> 3;
}

// The number of flagged bytes of an exact mask.
inline int Count(std::uint64_t mask)
{
    return static_cast<int>(((mask >> 7) * kOnes) >> 56);
}

// The index of the last flagged byte of an exact mask (not 0).
inline int Last(std::uint64_t mask)
{
    return (63 - std::countl_zero(mask)) >> 3;
}

} // namespace tolvanix::data::swar
