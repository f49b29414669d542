/*
 * Searches a column for three neighbouring landed blocks of one colour and takes them out. Each
 * find goes through remove(), which erases the records, starts the blocks' own removal and has the
 * spawner recount; the score is added after that.
 */
#include "play/BreakFinder.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "play/BlockController.h"
#include "play/ColumnPan.h"
#include "play/ColumnsController.h"
#include "play/HapticSetting.h"

#include <string>

namespace huedrop {

void BreakFinder::breakThrees(int column) {
    ColumnsController& f = field_;
    ColumnsController::BlockList& list = f.objectsForColumn(column);
    bool broke = false;
    for (int i = 0; i < int(list.size()); ++i) {
        // i is the middle of a possible three, so it needs a neighbour on both sides. A list of
        // two gives no such i.
        if (!(1 <= i && i <= int(list.size()) - 2)) continue;
        const ColumnsController::blockObject& here = *list[std::size_t(i)];
        const ColumnsController::blockObject& below = *list[std::size_t(i - 1)];
        const ColumnsController::blockObject& above = *list[std::size_t(i + 1)];
        if (!(f.isLanded(here) && f.isLanded(below) && f.isLanded(above))) continue;
        // Stones share one colour index, so three of them in a row break like any other colour.
        if (here.Color != below.Color || here.Color != above.Color) continue;
        // Copied first, because remove() erases the record that `here` refers to and the log line
        // below still needs its colour.
        const int color = here.Color;
        remove(column, i - 1, 3);
        f.blocksBroken += 3;
        if (engine::EventLog::wants("break")) engine::EventLog::emit("break", {{"column", column}, {"color", color}});
        if (f.breakAudio) f.breakAudio->pan = columnPan(column, f.amountOfColumns);
        f.scoring_.add(true);
        broke = true;
    }
    // One buzz for the landing, however many threes it broke.
    if (broke) HapticSetting::blocksBroke();
}

void BreakFinder::remove(int column, int index, int amount) {
    ColumnsController::BlockList& list = field_.objectsForColumn(column);
    for (int k = 0; k < amount; ++k) {
        if (index < 0 || index >= int(list.size())) {
            engine::Log::warning("break: column " + std::to_string(column) + " has no block " + std::to_string(index) +
                                 " to remove (it holds " + std::to_string(list.size()) + "); " +
                                 std::to_string(amount - k) + " left in place");
            break;
        }
        // This copy keeps the record alive after the erase, so its block can still be reached.
        auto record = list[std::size_t(index)];
        // The records above move down one place, so the same index meets the next block:
        // remove(column, 2, 3) takes those that stood at 2, 3 and 4.
        list.erase(list.begin() + index);
        if (engine::GameObject* block = record->Type.get()) {
            block->requireComponent<BlockController>().Remove();
            // A removed block stays in the world, hidden, for its last second; the
            // column's next block must fall past it, not land on it in mid-air.
            block->requireComponent<engine::Rigidbody>().setDetectCollisions(false);
        }
    }
    // Passing true lets the block now on top collide again, so that the next one can land on it.
    field_.spawner_.recount(true);
}

}  // namespace huedrop
