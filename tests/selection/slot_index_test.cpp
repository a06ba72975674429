// The selection set's hash index against a plain ordered map: after every add
// and remove of a long mixed sequence (entities with one record and with
// several, records without an entity, removals from the middle of probe runs)
// each entity answers exactly its slots in ascending order.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "modeling/selection/slot_index.h"

namespace torvex::test {
namespace {

TEST(SlotIndexTest, AgreesWithAnOrderedMapThroughAddsAndRemoves) {
    // Fake entity addresses: never dereferenced, only hashed.
    std::vector<const EntData*> entities{nullptr};
    for (uintptr_t i = 1; i <= 300; ++i)
        entities.push_back(reinterpret_cast<const EntData*>(i * 64));
    SlotIndex index;
    std::map<const EntData*, std::set<uint32_t>> reference;
    std::mt19937 random(12345);
    uint32_t nextSlot = 0;
    for (int step = 0; step < 20000; ++step) {
        const EntData* e = entities[random() % entities.size()];
        std::set<uint32_t>& slots = reference[e];
        if (slots.empty() || random() % 3 != 0) {
            // Mostly increasing slots, sometimes one before the others (a record replaced in place).
            const uint32_t slot = random() % 8 == 0 && nextSlot > 0 ? random() % nextSlot : nextSlot++;
            if (slots.count(slot) != 0)
                continue;
            index.Add(e, slot);
            slots.insert(slot);
        } else {
            auto it = slots.begin();
            std::advance(it, static_cast<long>(random() % slots.size()));
            ASSERT_TRUE(index.Remove(e, *it)) << step;
            slots.erase(it);
        }
        if (step % 997 == 0 || step > 19900) {
            size_t present = 0;
            for (const auto& [entity, expected] : reference) {
                std::vector<uint32_t> got;
                const bool found = index.Slots(entity, &got);
                ASSERT_EQ(found, !expected.empty()) << step;
                ASSERT_EQ(got, std::vector<uint32_t>(expected.begin(), expected.end())) << step;
                present += expected.empty() ? 0 : 1;
            }
            ASSERT_EQ(index.Size(), present) << step;
        }
    }
    EXPECT_FALSE(index.Remove(entities[1], 1u << 30));
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_FALSE(index.Contains(entities[1]));
}

}  // namespace
}  // namespace torvex::test
