/*
 * Pins the shared helpers for random choice, shuffling, percentages, enum names and scrolling,
 * plus the lookups over the minigame names. The random helpers are tested under an engine fixture
 * and the others as plain tests. Randomness is judged by properties such as the range or the set
 * of elements, except in the test that feeds Shuffle its own bytes and can therefore expect an
 * exact order.
 */
#include "shell/Technical.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "shell/Constants.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"

namespace scramble {

// Apple, Pear and Plum are single bits, so they can be combined, and Fig is negative to test the
// ordering by unsigned value.
enum class Fruit : int { Apple = 1, Pear = 2, Plum = 4, Fig = -1 };

// A specialisation has to stand in a namespace that encloses its template, so this one and Fruit
// come before the unnamed namespace.
template <>
struct EnumNames<Fruit> {
    static constexpr std::pair<Fruit, const char*> values[] = {
        {Fruit::Apple, "Apple"}, {Fruit::Pear, "Pear"}, {Fruit::Plum, "Plum"}, {Fruit::Fig, "Fig"}};
};

namespace {

using testing::PrintTo;  // a failing case prints as its row's name

class TechnicalTest : public testing::EngineFixture {};

TEST_F(TechnicalTest, RandomIndexOnOneElementAlwaysReturnsIt) {
    std::vector<int> one{42};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Technical::RandomIndex(one), 42);
}

TEST_F(TechnicalTest, RandomIndexReachesEveryElementAndNothingElse) {
    std::vector<int> v{0, 1, 2, 3, 4};
    std::set<int> seen;
    // With even draws, the chance of missing a given element in 500 tries is 0.8 to the power of
    // 500, practically zero.
    for (int i = 0; i < 500; ++i) seen.insert(Technical::RandomIndex(v));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(TechnicalTest, ShufflesAlwaysReturnAPermutation) {
    for (size_t n : {0, 1, 2, 7, 255}) {
        std::vector<int> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = int(i);
        auto a = v, b = v;
        Technical::Shuffle(a);
        Technical::RNGShuffle(b);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        // v was filled in ascending order, so a sorted copy equals it only if the shuffle lost and
        // repeated nothing.
        EXPECT_EQ(a, v) << n;
        EXPECT_EQ(b, v) << n;
    }
}

TEST_F(TechnicalTest, ShuffleOfTwoRejectsTheBytesAbove253) {
    // n = 2 accepts only bytes below 2 x 127 = 254; 254 and 255 are drawn again.
    std::deque<uint8_t> bytes{255, 254, 3};
    std::vector<char> v{'a', 'b'};
    Technical::Shuffle(v, [&] {
        uint8_t b = bytes.front();
        bytes.pop_front();
        return b;
    });
    // All three bytes are used: two are rejected and the third decides the only swap that two
    // elements need.
    EXPECT_TRUE(bytes.empty());
    // 3 mod 2 = 1: the element swaps with itself.
    EXPECT_EQ(v, (std::vector<char>{'a', 'b'}));
    // The spare 0 would also swap the two, so the order alone could not show that 252 was
    // accepted; the byte left over does.
    std::deque<uint8_t> more{252, 0};
    Technical::Shuffle(v, [&] {
        uint8_t b = more.front();
        more.pop_front();
        return b;
    });
    EXPECT_EQ(more.size(), 1u);  // 252 accepted at once; 252 mod 2 = 0 swaps the two
    EXPECT_EQ(v, (std::vector<char>{'b', 'a'}));
}

TEST_F(TechnicalTest, RandomPercentageOfNoDrawsIsZero) {
    EXPECT_EQ(Technical::RandomPercentage(0), 0);
    EXPECT_EQ(Technical::RandomPercentage(-3), 0);
    for (int i = 0; i < 200; ++i) {
        int p = Technical::RandomPercentage(1);
        ASSERT_GE(p, 0);
        ASSERT_LE(p, 100);
    }
}

struct PercentRow {
    const char* name;
    int number, percent, expected;
};
class PercentTable : public ::testing::TestWithParam<PercentRow> {};
TEST_P(PercentTable, TruncatesTowardZero) {
    EXPECT_EQ(Technical::Percent(GetParam().number, GetParam().percent), GetParam().expected);
}
// The fraction is dropped toward zero: 7 x 50 / 100 = 3.5 gives 3, 3 x 33 / 100 = 0.99 gives 0,
// and -3.5 gives -3, where rounding down would give -4.
INSTANTIATE_TEST_SUITE_P(Rows, PercentTable,
                         ::testing::Values(PercentRow{"FiftyPercentOfSeven", 7, 50, 3},
                                           PercentRow{"ThirtyThreePercentOfThree", 3, 33, 0},
                                           PercentRow{"FifteenPercentOfTwoHundred", 200, 15, 30},
                                           PercentRow{"FiftyPercentOfMinusSeven", -7, 50, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TechnicalEnums, TryParseIsCaseSensitiveWhileParseIsNot) {
    EXPECT_TRUE(Technical::TryParse<Fruit>("Pear"));
    EXPECT_FALSE(Technical::TryParse<Fruit>("pear"));
    auto parsed = Technical::Parse<Fruit>("pear");
    ASSERT_TRUE(parsed.Ok());
    EXPECT_EQ(parsed.Value(), Fruit::Pear);
    EXPECT_EQ(Technical::Parse<Fruit>("4").Value(), Fruit::Plum);
    // A comma-separated list is combined bit by bit, ignoring case and the space: 1 | 2 = 3, a
    // value that has no name of its own.
    EXPECT_EQ(int(Technical::Parse<Fruit>("apple, PEAR").Value()), 3);
    EXPECT_FALSE(Technical::Parse<Fruit>("Kiwi").Ok());
}

TEST(TechnicalEnums, ValuesAscendAsUnsignedNumbers) {
    EXPECT_EQ(Technical::EnumCount<Fruit>(), 4);
    // -1 reads as the largest unsigned value, so it comes last.
    EXPECT_EQ(Technical::GetValues<Fruit>(),
              (std::vector<Fruit>{Fruit::Apple, Fruit::Pear, Fruit::Plum, Fruit::Fig}));
}

TEST(TechnicalScroll, TopIsOneAndBottomIsZero) {
    ScrollView view;
    // Bottom goes first, so ScrollToTop then has to change a value known to be 0.
    Technical::ScrollToBottom(view);
    EXPECT_EQ(view.verticalValue, 0);
    Technical::ScrollToTop(view);
    EXPECT_EQ(view.verticalValue, 1);
}

TEST(ConstantsNames, ThirtyOneDistinctMinigamesAndCaseMatters) {
    // The two iterators come from separate calls, which is valid only while MinigameNames returns
    // the same container each time. The set drops duplicates, so its size counts distinct names.
    std::set<std::string_view> names(Constants::MinigameNames().begin(), Constants::MinigameNames().end());
    EXPECT_EQ(names.size(), 31u);
    EXPECT_TRUE(Constants::IsMatchFloorStage("Color Guess"));
    EXPECT_FALSE(Constants::IsMatchFloorStage("color guess"));
}

}  // namespace
}  // namespace scramble
