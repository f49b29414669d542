/*
 * Picks random slots for each column's stones, without repeats, then converts them to spawn
 * counts. draw() stores each pick as 4 times its slot and passes the whole list to order(), which
 * needs those raw values and must run once on a plan, since a second pass would shift the numbers
 * again.
 */
#include "play/StonePlanner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <string>

namespace huedrop {

StonePlanner::Plan StonePlanner::draw(int originalCountdown, int amountOfColumns, int amountOfStones) {
    Plan plan;
    // A countdown of 90 over 3 columns gives 30 each, and (30 - 4) / 4 = 6 slots. amountOfColumns
    // must not be 0.
    const int K = ((originalCountdown / amountOfColumns) - 4) / 4;
    // With fewer slots than stones a column could never be filled and the draw
    // would loop for ever; give each column as many stones as it has slots.
    int stones = amountOfStones;
    if (stones > std::max(K, 0)) {
        engine::Log::warning("stone plan: " + std::to_string(amountOfStones) + " stones per column but only " +
                             std::to_string(std::max(K, 0)) + " slots; using " + std::to_string(std::max(K, 0)));
        stones = std::max(K, 0);
    }
    for (int c = 0; c < amountOfColumns; ++c) {
        while (int(plan.size()) < stones * (c + 1)) {
            const int h = engine::Random::range(1, K + 1);
            const bool taken = std::any_of(plan.begin(), plan.end(), [&](const std::shared_ptr<Stone>& s) {
                return s->Column == c && s->Number == 4 * h;
            });
            if (taken) continue;
            auto stone = std::make_shared<Stone>();
            stone->Column = c;
            stone->Number = 4 * h;
            plan.push_back(stone);
        }
    }
    order(plan);
    return plan;
}

void StonePlanner::order(Plan& plan) {
    std::stable_sort(plan.begin(), plan.end(), [](auto& a, auto& b) { return a->Number < b->Number; });
    // Being stable, this second sort keeps the order by number within each column.
    std::stable_sort(plan.begin(), plan.end(), [](auto& a, auto& b) { return a->Column < b->Column; });
    const int n = int(plan.size());
    int s = 0;
    for (int i = 0; i < n; ++i) {
        Stone& here = *plan[std::size_t(i)];
        if (i == 0 || here.Column != plan[std::size_t(i - 1)]->Column) {
            // Here s is the number of empty slots before the stone in its column, and it comes off
            // the stored number. Slots 2, 3 and 5 arrive as 8, 12 and 20, get s of 1, 1 and 2, and
            // leave as 7, 11 and 18.
            s = here.Number / 4 - 1;
            here.Number -= s;
        }
        if (i < n - 1 && plan[std::size_t(i + 1)]->Column == here.Column) {
            Stone& next = *plan[std::size_t(i + 1)];
            s = s + (next.Number - s - here.Number) / 4 - 1;
            next.Number -= s;
        }
    }
}

}  // namespace huedrop
