// The stone plan of a finite level: slot draws, ordering and the shift walk.
#include "engine/core/Random.h"
#include "play/StonePlanner.h"
#include "shell/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace huedrop {
namespace {

using Plan = StonePlanner::Plan;

// The stones keep the order they are listed in, so a test can hand over an unsorted plan. Before
// ordering, a stone's Number is four times its slot, so slot 5 is written as 20.
Plan planOf(std::initializer_list<std::pair<int, int>> records) {
    Plan plan;
    for (auto [column, number] : records) {
        auto s = std::make_shared<StonePlanner::Stone>();
        s->Column = column;
        s->Number = number;
        plan.push_back(s);
    }
    return plan;
}

// Keeps the plan's own order and does not sort, so comparing the result also checks the order
// within the column.
std::vector<int> numbers(const Plan& plan, int column) {
    std::vector<int> out;
    for (auto& s : plan)
        if (s->Column == column) out.push_back(s->Number);
    return out;
}

TEST(StonePlan, WorkedExampleSlots1456BecomeSpawnCounts4_14_18_22) {
    // These are slots 5, 1, 6 and 4. Sorted they are 1, 4, 5, 6, and with rank j counted from 1
    // the sum 3h + j gives 3+1, 12+2, 15+3 and 18+4.
    Plan plan = planOf({{0, 20}, {0, 4}, {0, 24}, {0, 16}});
    StonePlanner::order(plan);
    EXPECT_EQ(numbers(plan, 0), (std::vector<int>{4, 14, 18, 22}));
}

TEST(StonePlan, OrdersByColumnThenSlotAndShiftsEachColumnOnItsOwn) {
    // The columns are interleaved on purpose. If the rank ran on from column 0 into column 1, the
    // first stone there would get 3+3 = 6 instead of 4.
    Plan plan = planOf({{1, 8}, {0, 12}, {1, 4}, {0, 4}, {1, 28}});
    StonePlanner::order(plan);
    ASSERT_EQ(plan.size(), 5u);
    std::vector<int> columns;
    for (auto& s : plan) columns.push_back(s->Column);
    EXPECT_EQ(columns, (std::vector<int>{0, 0, 1, 1, 1}));
    // 3h + j: column 0 slots 1, 3 -> 4, 11; column 1 slots 1, 2, 7 -> 4, 8, 24.
    EXPECT_EQ(numbers(plan, 0), (std::vector<int>{4, 11}));
    EXPECT_EQ(numbers(plan, 1), (std::vector<int>{4, 8, 24}));
}

struct PlanCase {
    const char* level;
    int columns;
    int countdown;
    int stones;
    // The highest slot a stone of this level may take; slots count from 1.
    int K;
};

class StonePlanOfLevel : public ::testing::TestWithParam<PlanCase> {};

// Every catalogue level with stones: each column gets its stones at distinct
// counts of the form 3h + j, h rising within 1..K, so whole runs of three come first.
TEST_P(StonePlanOfLevel, EveryColumnGetsItsStonesAs3hPlusJ) {
    const PlanCase c = GetParam();
    // Both divisions drop the remainder: for level 0009, 74 / 2 = 37, less 4 is 33, and 33 / 4 =
    // 8.
    EXPECT_EQ(((c.countdown / c.columns) - 4) / 4, c.K);
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::seed(seed);
        Plan plan = StonePlanner::draw(c.countdown, c.columns, c.stones);
        ASSERT_EQ(int(plan.size()), c.stones * c.columns);
        for (int column = 0; column < c.columns; ++column) {
            std::vector<int> n = numbers(plan, column);
            ASSERT_EQ(int(n.size()), c.stones) << c.level << " column " << column;
            // Starting at 0 forces the first slot to be at least 1, and the strict comparison
            // below rejects a slot drawn twice.
            int previousSlot = 0;
            for (int j = 1; j <= c.stones; ++j) {
                const int value = n[std::size_t(j - 1)];
                // Checked before the division, which would round a wrong value to a plausible
                // slot.
                ASSERT_EQ((value - j) % 3, 0) << c.level << " seed " << seed << ": " << value;
                const int h = (value - j) / 3;
                EXPECT_GT(h, previousSlot) << c.level << " seed " << seed;
                EXPECT_LE(h, c.K);
                previousSlot = h;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, StonePlanOfLevel,
                         ::testing::Values(PlanCase{"0006", 2, 50, 1, 5}, PlanCase{"0007", 2, 58, 2, 6},
                                           PlanCase{"0008", 2, 66, 3, 7}, PlanCase{"0009", 2, 74, 4, 8},
                                           PlanCase{"0106", 3, 66, 1, 4}, PlanCase{"0107", 3, 78, 2, 5},
                                           PlanCase{"0108", 3, 90, 3, 6}, PlanCase{"0109", 3, 102, 4, 7}),
                         [](const auto& info) { return std::string("level_") + info.param.level; });

TEST(StonePlan, Level0009ValuesLieBetween4And28) {
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::seed(seed);
        // Here K is 8. The lowest value is slot 1 at rank 1, 3+1 = 4, and the highest is slot 8 at
        // rank 4, 24+4 = 28. The checks ask for equality, so both ends must really turn up within
        // the 200 seeds.
        for (auto& s : StonePlanner::draw(74, 2, 4)) seen.insert(s->Number);
    }
    EXPECT_EQ(*seen.begin(), 4);
    EXPECT_EQ(*seen.rbegin(), 28);
}

TEST(StonePlan, NoStonesGiveAnEmptyPlan) {
    EXPECT_TRUE(StonePlanner::draw(42, 2, 0).empty());
}

// More stones than slots would make the draw loop for ever; the plan stops at the slots there are.
TEST(StonePlan, MoreStonesThanSlotsIsCappedInsteadOfLoopingForEver) {
    // With 24 / 2 = 12 and (12 - 4) / 4 = 2, both slots of each column are filled. The result is
    // 3+1 and 6+2 whatever the draw, so no seed is needed.
    Plan plan = StonePlanner::draw(24, 2, 5);  // K = 2
    EXPECT_EQ(numbers(plan, 0), (std::vector<int>{4, 8}));
    EXPECT_EQ(numbers(plan, 1), (std::vector<int>{4, 8}));
    EXPECT_TRUE(StonePlanner::draw(12, 3, 2).empty());  // K = 0
}

}  // namespace
}  // namespace huedrop
