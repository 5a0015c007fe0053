// The word-at-a-time masks against plain byte loops over random words, with
// the bytes they look for made common.
#include "data/text/Swar.h"

#include <QTest>
#include <array>
#include <random>

using namespace tolvanix::data;

namespace {

using Word = std::array<unsigned char, 8>;

std::uint64_t Pack(const Word& bytes)
{
    std::uint64_t v;
    std::memcpy(&v, bytes.data(), 8);
    return v;
}

// The index of the first byte the predicate holds for, or 8.
template <typename P> int FirstPlain(const Word& bytes, P&& holds)
{
    for (int i = 0; i < 8; ++i) {
        if (holds(bytes[static_cast<std::size_t>(i)]))
            return i;
    }
    return 8;
}

int FirstFlag(std::uint64_t mask)
{
    return mask ? swar::First(mask) : 8;
}

// The exact mask of the bytes the predicate holds for.
template <typename P> std::uint64_t MaskPlain(const Word& bytes, P&& holds)
{
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        if (holds(bytes[i]))
            mask |= std::uint64_t{0x80} << (8 * i);
    }
    return mask;
}

} // namespace

class TestSwar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void againstPlainLoops();
};

void TestSwar::againstPlainLoops()
{
    std::mt19937 random(5);
    const unsigned char common[] = {0x00, 0x01, 0x0D, 0x0E, 0x20, 0x21, '"',
                                    ';',  0x7F, 0x80, 0x81, 0xFE, 0xFF};
    for (int round = 0; round < 200000; ++round) {
        Word bytes;
        for (unsigned char& b : bytes)
            b = random() % 2 ? common[random() % sizeof common] : static_cast<unsigned char>(random());
        const std::uint64_t v = Pack(bytes);
        for (const unsigned char target : {static_cast<unsigned char>('"'), static_cast<unsigned char>(';'),
                                           static_cast<unsigned char>(0xFF), static_cast<unsigned char>(0)}) {
            const auto equal = [target](unsigned char b) { return b == target; };
            QCOMPARE(FirstFlag(swar::Equal(v, target)), FirstPlain(bytes, equal));
            const std::uint64_t exact = swar::ExactlyEqual(v, target);
            QCOMPARE(exact, MaskPlain(bytes, equal));
            if (exact) {
                QCOMPARE(swar::Count(exact), std::popcount(exact));
                QCOMPARE(swar::Last(exact), 7 - std::countl_zero(exact) / 8);
            }
        }
        for (const unsigned char limit : {static_cast<unsigned char>(0x0E), static_cast<unsigned char>(0x21),
                                          static_cast<unsigned char>(0x80)}) {
            QCOMPARE(FirstFlag(swar::Below(v, limit)),
                     FirstPlain(bytes, [limit](unsigned char b) { return b < limit; }));
        }
        QCOMPARE(swar::HighBit(v), MaskPlain(bytes, [](unsigned char b) { return b >= 0x80; }));
    }
}

QTEST_APPLESS_MAIN(TestSwar)
#include "tst_swar.moc"
