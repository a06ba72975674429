// kelList: growth steps, slot filling, find and remove semantics, copying
// (self-assignment included), full-width pointer slots, and the typed front ends
// (which refuse slots of another size).
#include "modeling/base/kellist.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/base/check.h"
#include "tests/support/log_capture.h"

namespace {

// At 12 bytes it matches the element size passed to the untyped lists below, and without padding a
// memcmp over the whole struct compares field values only.
struct Rec {  // 12 bytes, no padding
    int32_t a, b, c;
};

// The capacities the list passes through while n elements are added one by one.
std::vector<int32_t> Capacities(kelList& list, int n) {
    std::vector<int32_t> seen;
    for (int i = 0; i < n; ++i) {
        const Rec r{i, -i, 7};
        EXPECT_TRUE(list.Add(&r));
        // Records a capacity only when it differs from the last one seen. With step 10 and 21
        // adds, the 1st, 11th and 21st elements give 10, 20 and 30.
        if (seen.empty() || seen.back() != list.GetCapacity()) {
            seen.push_back(list.GetCapacity());
        }
    }
    return seen;
}

// In each case adds is one more than the next-to-last capacity (41 is 40 + 1), so the very last
// Add triggers the final growth.
struct GrowCase {
    int32_t step;
    int adds;
    std::vector<int32_t> capacities;
};

TEST(KelList, GrowthSteps) {
    // A step of 0 means 10; -1 doubles the capacity, -2 triples it.
    const GrowCase cases[] = {
        {10, 21, {10, 20, 30}},     {0, 11, {10, 20}},      {5, 11, {5, 10, 15}},
        {-1, 41, {10, 20, 40, 80}}, {-2, 31, {10, 30, 90}},
    };
    for (const GrowCase& c : cases) {
        kelList list(12, c.step);
        EXPECT_EQ(list.GetGrowStep(), c.step == 0 ? 10 : c.step);
        // Capacities also fills the list, so the element check below depends on this call having
        // run.
        EXPECT_EQ(Capacities(list, c.adds), c.capacities) << "step " << c.step;
        // Growth keeps every element where it was.
        for (int i = 0; i < c.adds; ++i) {
            ASSERT_EQ(static_cast<Rec*>(list.GetAt(i))->a, i);
        }
    }
}

TEST(KelList, DefaultIsPointerListWithFullWidthSlots) {
    kelList list;
    EXPECT_TRUE(list.IsPointerList());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetData(), nullptr);
    int32_t size = 0;
    // The slot size is reported even though no buffer exists yet.
    list.GetData(&size);
    EXPECT_EQ(size, static_cast<int32_t>(sizeof(void*)));

    // Pointers above 4 GB come back whole.
    void* const high = reinterpret_cast<void*>(std::uintptr_t{0x7fff12345678});
    int32_t index = -1;
    ASSERT_TRUE(list.Add(high, &index));
    EXPECT_EQ(index, 0);
    // Ten more elements make eleven, one past the first block of 10, so the high pointer has to
    // survive a growth to 20.
    for (int i = 1; i < 11; ++i) {
        list.Add(&list);
    }
    EXPECT_EQ(list.GetCapacity(), 20);
    EXPECT_EQ(list.GetAt(0), high);
    EXPECT_EQ(list.GetAt(10), &list);
    // Index 11 lies inside the capacity of 20 but equals the count: the count is the bound for
    // access.
    EXPECT_EQ(list.GetAt(11), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
}

TEST(KelList, NullElements) {
    kelList values(12, 0);
    const Rec r{1, 2, 3};
    values.Add(&r);
    // In a by-value list a null source zero-fills the slot. The slot held 1, 2, 3 before, so the
    // zeros can only come from this call.
    values.SetAt(0, nullptr);
    const Rec zero{};
    EXPECT_EQ(std::memcmp(values.GetAt(0), &zero, sizeof zero), 0);
    // Null does not stand for a zero element in a search, although slot 0 is all zeros now.
    EXPECT_FALSE(values.Find(nullptr));

    kelList pointers;
    int32_t index = -1;
    // In a pointer list null is an ordinary element that Add stores and Find locates, yet Remove
    // refuses it and the count stays 1.
    pointers.Add(nullptr);
    EXPECT_TRUE(pointers.Find(nullptr, &index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(pointers.Remove(nullptr));
    EXPECT_EQ(pointers.GetCount(), 1);
}

TEST(KelList, FindRemoveAndRangeChecks) {
    kelValueList<int32_t> list;
    for (int32_t v : {5, 7, 5, 9}) {
        list.Add(v);
    }
    int32_t index = 42;
    EXPECT_TRUE(list.Find(5, &index));
    EXPECT_EQ(index, 0);
    // Reset so that the check after the failed search shows the output index is left untouched.
    index = 42;
    EXPECT_FALSE(list.Find(6, &index));
    EXPECT_EQ(index, 42);

    EXPECT_TRUE(list.Remove(5));  // the first 5 only
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.end()), (std::vector<int32_t>{7, 5, 9}));
    EXPECT_EQ(list.GetCapacity(), 10);
    // The slot vacated at the end keeps its old bytes.
    EXPECT_EQ(static_cast<int32_t*>(list.GetData())[3], 9);

    // The count is 3 now, so index 3 is refused although the buffer has ten slots.
    EXPECT_FALSE(list.RemoveAt(3));
    EXPECT_FALSE(list.RemoveAt(-1));
    EXPECT_FALSE(list.SetAt(3, 1));
    EXPECT_FALSE(list.Remove(42));
    EXPECT_TRUE(list.RemoveAt(2));
    EXPECT_TRUE(list.SetAt(1, 8));
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.end()), (std::vector<int32_t>{7, 8}));
}

TEST(KelList, RemoveAllKeepsCapacityAndClearsOnRequest) {
    kelValueList<int32_t> list;
    for (int32_t v = 1; v <= 12; ++v) {
        list.Add(v);
    }
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 20);
    EXPECT_EQ(static_cast<int32_t*>(list.GetData())[0], 1);  // not cleared

    // The list is already empty here, so the fill must go by capacity, not count: 20 slots of 4
    // bytes are 80 bytes of 0xAB.
    list.RemoveAll(1, 0xAB);
    const auto* bytes = static_cast<const unsigned char*>(list.GetData());
    for (int i = 0; i < 20 * 4; ++i) {
        ASSERT_EQ(bytes[i], 0xAB) << i;  // spare slots too
    }
    list.Add(3);
    EXPECT_EQ(*list.GetAt(0), 3);
    EXPECT_EQ(list.GetCapacity(), 20);
}

TEST(KelList, SetGrowStep) {
    kelList list(4, 10);
    // Unlike the constructor, which takes 0 as 10, the setter refuses 0 and keeps the old step.
    EXPECT_FALSE(list.SetGrowStep(0));
    EXPECT_EQ(list.GetGrowStep(), 10);
    EXPECT_TRUE(list.SetGrowStep(50));
    const int32_t v = 1;
    list.Add(&v);
    EXPECT_EQ(list.GetCapacity(), 50);
    // After the first block a new step only changes later growth.
    EXPECT_TRUE(list.SetGrowStep(-1));
    EXPECT_EQ(list.GetCapacity(), 50);
}

TEST(KelList, CopiesAreIndependentAndSelfAssignmentIsSafe) {
    kelValueList<int32_t> list(-1);
    for (int32_t v = 0; v < 15; ++v) {
        list.Add(v);
    }
    kelList copy(list);
    EXPECT_EQ(copy.GetCount(), 15);
    EXPECT_EQ(copy.GetCapacity(), list.GetCapacity());
    EXPECT_EQ(copy.GetGrowStep(), -1);
    EXPECT_NE(copy.GetData(), list.GetData());
    *list.GetAt(0) = 99;
    EXPECT_EQ(*static_cast<int32_t*>(copy.GetAt(0)), 0);

    kelList& alias = list;
    alias = list;  // assigns the list to itself
    // An assignment that released its own buffer before reading the source would lose these
    // values.
    EXPECT_EQ(list.GetCount(), 15);
    EXPECT_EQ(*list.GetAt(0), 99);
    EXPECT_EQ(*list.GetAt(14), 14);

    // Assigning an empty list drops the buffer.
    kelList empty(4, 3);
    copy = empty;
    EXPECT_EQ(copy.GetData(), nullptr);
    EXPECT_EQ(copy.GetCount(), 0);
    // Without a buffer the capacity reads as the step taken from the empty list, so a non-zero
    // capacity does not mean that slots exist.
    EXPECT_EQ(copy.GetCapacity(), 3);

    // A pointer list copies the pointers, not the objects.
    int object = 1;
    kelPtrList<int> pointers;
    pointers.Add(&object);
    kelList pointerCopy;
    pointerCopy = pointers;
    EXPECT_EQ(pointerCopy.GetAt(0), &object);
}

TEST(KelList, AddingAnElementOfTheListItselfSurvivesGrowth) {
    kelValueList<Rec> list;
    for (int32_t i = 0; i < 10; ++i) {
        list.Add(Rec{i, i, i});
    }
    ASSERT_EQ(list.GetCapacity(), 10);
    // The argument refers to slot 3 of the very buffer being replaced, so its bytes must be copied
    // before that block is released.
    ASSERT_TRUE(list.Add(*list.GetAt(3)));  // this Add moves the buffer
    EXPECT_EQ(list.GetAt(10)->a, 3);
    EXPECT_EQ(list.GetAt(10)->c, 3);
}

int CompareInt(const void* a, const void* b) {
    const int32_t x = *static_cast<const int32_t*>(a);
    const int32_t y = *static_cast<const int32_t*>(b);
    // Gives -1, 0 or 1 without subtracting, which could overflow for values far apart. For x = -2
    // and y = 4 it is 0 - 1 = -1.
    return (x > y) - (x < y);
}

// Sort passes the addresses of slots. In a pointer list a slot holds a pointer, so one dereference
// is needed before CompareInt can read the integers.
int CompareTarget(const void* a, const void* b) {
    return CompareInt(*static_cast<const int32_t* const*>(a), *static_cast<const int32_t* const*>(b));
}

TEST(KelList, SortValuesAndPointers) {
    kelValueList<int32_t> values;
    for (int32_t v : {4, -2, 9, 0}) {
        values.Add(v);
    }
    values.Sort(&CompareInt);
    EXPECT_EQ(std::vector<int32_t>(values.begin(), values.end()), (std::vector<int32_t>{-2, 0, 4, 9}));

    int32_t a = 3, b = 1, c = 2;
    kelPtrList<int32_t> pointers;
    pointers.Add(&a);
    pointers.Add(&b);
    pointers.Add(&c);
    pointers.Sort(&CompareTarget);
    EXPECT_EQ(pointers.GetAt(0), &b);
    EXPECT_EQ(pointers.GetAt(1), &c);
    EXPECT_EQ(pointers.GetAt(2), &a);
}

}  // namespace

namespace typed_slots {

// Larger than both the 4-byte slots and the pointer slots used below, so an unchecked typed access
// would reach beyond the slot.
struct Wide {  // 24 bytes, no padding
    int64_t a, b, c;
};

// A typed list given slots of another size through the untyped Assign refuses
// every typed access (logged), and its bytes stay as they were: no read or
// write runs past a slot.
TEST(KelList, TypedListWithForeignSlotsRefusesEveryAccess) {
    struct Case {
        const char* name;
        kelList source;
    };
    Case cases[] = {{"narrower by-value slots", kelList(4, 10)}, {"a pointer list", kelList()}};
    for (Case& c : cases) {
        int32_t filler = 5;
        // The same call stores the four bytes of filler in the by-value list but the address of
        // filler in the pointer list.
        ASSERT_TRUE(c.source.Add(&filler)) << c.name;
        kelValueList<Wide> list;
        list.Assign(c.source);
        // One slot is the whole content, since the source holds a single element.
        const std::vector<unsigned char> bytes(
            static_cast<unsigned char*>(list.GetData()),
            static_cast<unsigned char*>(list.GetData()) + list.GetElementSize());

        torvex::test::ErrorCapture errors;
        // The failure count carries over from one case to the next, so only the difference is
        // compared.
        const int64_t before = tvx::CheckFailureCount();
        const Wide w{1, 2, 3};
        EXPECT_FALSE(list.Add(w)) << c.name;
        EXPECT_FALSE(list.SetAt(0, w)) << c.name;
        EXPECT_EQ(list.GetAt(0), nullptr) << c.name;
        EXPECT_FALSE(list.Find(w)) << c.name;
        EXPECT_FALSE(list.Remove(w)) << c.name;
        EXPECT_EQ(list.begin(), list.end()) << c.name;
        // Six checks above each need at least one refusal; begin and end may each report, hence a
        // lower bound.
        EXPECT_GE(tvx::CheckFailureCount() - before, 6) << c.name;
        ASSERT_FALSE(errors.ErrorLines().empty()) << c.name;
        EXPECT_NE(errors.ErrorLines()[0].find("slots are not the size of its element type"),
                  std::string::npos)
            << errors.ErrorLines()[0];

        EXPECT_EQ(list.GetCount(), 1) << c.name;
        EXPECT_EQ(std::memcmp(list.GetData(), bytes.data(), bytes.size()), 0) << c.name;
    }
}

}  // namespace typed_slots
