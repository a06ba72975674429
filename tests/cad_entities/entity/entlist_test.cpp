// Entity lists: order and links of the chain, explicit ownership (owning lists
// delete exactly once, borrowing lists never), removal while walking, and the
// model-list tidying. Run under AddressSanitizer, a double delete or a leak of
// a counted entity fails the run as well as the counters.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/entutils.h"
#include "tests/cad_entities/entity/entity_fakes.h"
#include "tests/support/log_capture.h"

using torvex::test::CountedEntity;
using torvex::test::ErrorCapture;

namespace {

class EntListTest : public ::testing::Test {
  protected:
    void SetUp() override { CountedEntity::ResetCounts(); }
    void TearDown() override {
        ModelList = nullptr;
        EXPECT_EQ(CountedEntity::live, 0) << "a test leaked counted entities";
    }

    static std::vector<EntData*> Entities(const EntListClass& list) {
        std::vector<EntData*> out;
        for (EntListElement* e = list.GetHead(); e != nullptr; e = e->Next())
            out.push_back(e->GetEntity());
        return out;
    }
    // Head/tail and both directions of the chain agree.
    static void ExpectConsistent(const EntListClass& list) {
        std::vector<EntListElement*> forward;
        for (EntListElement* e = list.GetHead(); e != nullptr; e = e->Next())
            forward.push_back(e);
        std::vector<EntListElement*> backward;
        for (EntListElement* e = list.GetTail(); e != nullptr; e = e->Prev())
            backward.insert(backward.begin(), e);
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(list.GetHead() == nullptr, list.GetTail() == nullptr);
        for (EntListElement* e : forward)
            EXPECT_EQ(e->IsOwner(&list), &list);
    }
};

TEST_F(EntListTest, AppendInsertRemoveKeepOrderAndLinks) {
    CountedEntity a, b, c, d;
    EntListClass list;
    EXPECT_TRUE(list.Append(&a));
    EXPECT_EQ(list.GetHead(), list.GetTail());
    EXPECT_EQ(list.RemoveEntity(&a), nullptr);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);

    list.Append(&a);
    list.Append(&b);
    list.InsertBefore(&a, &c);  // before the head: c becomes the head
    list.InsertBefore(&b, &d);  // in the middle
    EXPECT_EQ(Entities(list), (std::vector<EntData*>{&c, &a, &d, &b}));
    ExpectConsistent(list);

    EntData stranger;
    stranger.SetType(ENT_LINE);
    EXPECT_TRUE(list.InsertBefore(&stranger, &stranger));  // existing not held: appended
    EXPECT_EQ(list.TailEntity(), &stranger);
    list.RemoveEntity(&stranger);

    EXPECT_EQ(list.NextAfter(nullptr), list.GetHead());
    EXPECT_EQ(list.NextAfter(&b), nullptr);
    EXPECT_EQ(list.NextAfter(&stranger), nullptr);
    EXPECT_EQ(list.NextAfter(&a)->GetEntity(), &d);

    EXPECT_EQ(list.RemoveEntity(&c), nullptr);  // head: nothing before it
    EXPECT_EQ(list.RemoveEntity(&d)->GetEntity(), &a);
    EXPECT_EQ(list.RemoveEntity(&stranger), nullptr);
    EXPECT_EQ(Entities(list), (std::vector<EntData*>{&a, &b}));
    ExpectConsistent(list);
    list.Clear(0);
}

TEST_F(EntListTest, RefusesNullAndTypeZeroEntities) {
    EntListClass borrowing;
    EntListClass owning(EntListOwnership::Owning);
    EntData untyped;  // type code 0
    EXPECT_FALSE(borrowing.Append(nullptr));
    EXPECT_FALSE(borrowing.Append(&untyped));
    EXPECT_FALSE(owning.Append(&untyped));
    EXPECT_EQ(borrowing.GetHead(), nullptr);
    EXPECT_EQ(owning.GetHead(), nullptr);
}

TEST_F(EntListTest, RemoveOfAnotherListsElementIsReportedAndChangesNothing) {
    CountedEntity a;
    EntListClass one, two;
    one.Append(&a);
    two.Append(&a);
    ErrorCapture errors;
    EntListElement* foreign = two.GetHead();
    EXPECT_EQ(one.Remove(foreign), foreign);
    EXPECT_EQ(one.Remove(nullptr), nullptr);
    EXPECT_EQ(errors.lines().size(), 2u);
    EXPECT_EQ(one.Count(), 1);
    EXPECT_EQ(two.Count(), 1);
    one.Clear(0);
    two.Clear(0);
}

TEST_F(EntListTest, DefaultElementIsReported) {
    ErrorCapture errors;
    EntListElement element;
    EXPECT_EQ(element.GetEntity(), nullptr);
    EXPECT_EQ(element.IsOwner(nullptr), nullptr);
    ASSERT_EQ(errors.lines().size(), 1u);
    EXPECT_NE(errors.lines()[0].find("never use the default constructor"), std::string::npos);
}

TEST_F(EntListTest, OwningListDeletesEachEntityOnceWhenDestroyed) {
    {
        EntListClass model(EntListOwnership::Owning);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(model.Append(new CountedEntity()));
        EXPECT_EQ(CountedEntity::live, 5);
    }
    EXPECT_EQ(CountedEntity::live, 0);
    EXPECT_EQ(CountedEntity::destroyed, 5);
}

TEST_F(EntListTest, BorrowingListNeverDeletes) {
    EntListClass model(EntListOwnership::Owning);
    auto* a = new CountedEntity();
    auto* b = new CountedEntity();
    model.Append(a);
    model.Append(b);
    {
        ErrorCapture errors;
        EntListClass selection;  // borrowing
        selection.Append(a);
        selection.Append(b);
        selection.Append(a);  // a borrowing list may hold one entity twice
        EXPECT_EQ(selection.Count(), 3);
        selection.Clear(1);  // deletion asked of a borrowing list: reported, refused
        EXPECT_EQ(errors.lines().size(), 1u);
        selection.Append(b);
        EntListClass::DeleteAll(&selection);
        selection.Append(a);
    }  // destroyed while holding a: must not delete it
    EXPECT_EQ(CountedEntity::destroyed, 0);
    EXPECT_EQ(a->OwningList(), &model);
    model.Clear(1);
    EXPECT_EQ(CountedEntity::destroyed, 2);
}

TEST_F(EntListTest, OwningListsRefuseDuplicatesAndEachOthersEntities) {
    EntListClass model(EntListOwnership::Owning);
    EntListClass clipboard(EntListOwnership::Owning);
    auto* a = new CountedEntity();
    ErrorCapture errors;
    EXPECT_TRUE(model.Append(a));
    EXPECT_FALSE(model.Append(a));           // held twice would be deleted twice
    EXPECT_FALSE(model.InsertBefore(a, a));  // the same through InsertBefore
    EXPECT_FALSE(clipboard.Append(a));       // owned by the model list
    EXPECT_EQ(errors.lines().size(), 3u);
    EXPECT_EQ(model.Count(), 1);
    EXPECT_EQ(clipboard.Count(), 0);

    // Moving means removing from one and appending to the other.
    model.RemoveEntity(a);
    EXPECT_EQ(a->OwningList(), nullptr);
    EXPECT_TRUE(clipboard.Append(a));
    EXPECT_EQ(a->OwningList(), &clipboard);
    // Moving to the end of the same list: remove, then append.
    auto* b = new CountedEntity();
    clipboard.InsertBefore(a, b);
    clipboard.RemoveEntity(b);
    EXPECT_TRUE(clipboard.Append(b));
    EXPECT_EQ(clipboard.TailEntity(), b);
}  // the clipboard deletes a and b; the model list nothing

// TakeAll moves a whole list's elements to another list's tail: order and
// chain kept, ownership handed over (each entity deleted once, by its new
// list); lists of the other ownership and the list itself are left alone.
TEST_F(EntListTest, TakeAllMovesEveryElementAndTheOwnershipOnce) {
    EntListClass scratch(EntListOwnership::Owning);
    EntListClass clipboard(EntListOwnership::Owning);
    EntListClass borrowing;
    auto* kept = new CountedEntity();
    clipboard.Append(kept);
    std::vector<EntData*> moved;
    for (int i = 0; i < 3; ++i) {
        moved.push_back(new CountedEntity());
        scratch.Append(moved.back());
    }
    const std::vector<EntListElement*> elements = {scratch.GetHead(), scratch.GetHead()->Next(),
                                                   scratch.GetTail()};
    borrowing.TakeAll(scratch);  // another ownership: nothing moves
    scratch.TakeAll(scratch);    // itself: nothing changes
    EXPECT_EQ(Entities(scratch), moved);
    EXPECT_EQ(borrowing.GetHead(), nullptr);

    clipboard.TakeAll(scratch);
    EXPECT_EQ(scratch.GetHead(), nullptr);
    EXPECT_EQ(scratch.GetTail(), nullptr);
    EXPECT_EQ(Entities(clipboard), (std::vector<EntData*>{kept, moved[0], moved[1], moved[2]}));
    ExpectConsistent(clipboard);
    EXPECT_EQ(clipboard.GetHead()->Next(), elements[0]) << "the elements themselves move";
    EXPECT_EQ(clipboard.GetTail(), elements[2]);
    for (EntData* e : moved)
        EXPECT_EQ(e->OwningList(), &clipboard);
    EXPECT_NE(elements[1]->IsOwner(&clipboard), nullptr);
    // The moved elements are the clipboard's own: it removes and deletes them.
    ErrorCapture errors;
    EXPECT_EQ(clipboard.Remove(elements[1]), elements[0]);
    EXPECT_TRUE(errors.lines().empty());
    delete moved[1];
    EntListClass empty(EntListOwnership::Owning);
    empty.TakeAll(clipboard);
    EXPECT_EQ(Entities(empty), (std::vector<EntData*>{kept, moved[0], moved[2]}));
    ExpectConsistent(empty);
}  // `empty` deletes what it took, each once

TEST_F(EntListTest, ClearWithoutDeletionHandsEntitiesBack) {
    EntListClass model(EntListOwnership::Owning);
    auto* a = new CountedEntity();
    model.Append(a);
    model.Clear(0);
    EXPECT_EQ(CountedEntity::live, 1);
    EXPECT_EQ(a->OwningList(), nullptr);
    delete a;  // the caller owns it again
}

TEST_F(EntListTest, SetEntityReplacesWithoutDeletingAndEmptiesWithDeletion) {
    EntListClass model(EntListOwnership::Owning);
    auto* a = new CountedEntity();
    auto* b = new CountedEntity();
    model.Append(a);
    model.GetHead()->SetEntity(b, true);  // replace: a is handed back, not deleted
    EXPECT_EQ(CountedEntity::live, 2);
    EXPECT_EQ(a->OwningList(), nullptr);
    EXPECT_EQ(b->OwningList(), &model);
    model.GetHead()->SetEntity(nullptr, true);  // empty with deletion: b deleted
    EXPECT_EQ(CountedEntity::destroyed, 1);
    EXPECT_EQ(model.GetHead()->GetEntity(), nullptr);
    delete a;
}

TEST_F(EntListTest, DeletingAnOwnedEntityTakesItOutOfItsList) {
    EntListClass model(EntListOwnership::Owning);
    auto* a = new CountedEntity();
    auto* b = new CountedEntity();
    model.Append(a);
    model.Append(b);
    ErrorCapture errors;
    delete a;  // a contract break, reported; the list must not keep a dangling element
    EXPECT_EQ(errors.lines().size(), 1u);
    EXPECT_EQ(Entities(model), (std::vector<EntData*>{b}));
}

// An entity that deletes a companion when it goes (a destructor with side effects).
class CompanionDeleter : public CountedEntity {
  public:
    EntData* companion = nullptr;
    ~CompanionDeleter() override { delete companion; }
};

TEST_F(EntListTest, ClearingSurvivesADestructorThatDeletesALaterEntity) {
    auto* first = new CompanionDeleter();
    auto* later = new CountedEntity();
    first->companion = later;
    {
        ErrorCapture errors;  // the companion's deletion is reported as a contract break
        EntListClass model(EntListOwnership::Owning);
        model.Append(first);
        model.Append(new CountedEntity());
        model.Append(later);
    }
    EXPECT_EQ(CountedEntity::destroyed, 3);  // each exactly once
}

TEST_F(EntListTest, WalkThatRemovesEveryEntityVisitsEachOnce) {
    EntListClass model(EntListOwnership::Owning);
    for (int i = 0; i < 6; ++i)
        model.Append(new CountedEntity());
    std::vector<EntData*> visited;
    EntListElement* e = model.GetHead();
    while (e != nullptr) {
        EntData* ent = e->GetEntity();
        visited.push_back(ent);
        EntListElement* before = model.RemoveEntity(ent);
        delete ent;  // removed from the owning list: the walker owns it now
        e = before != nullptr ? before->Next() : model.GetHead();
    }
    EXPECT_EQ(visited.size(), 6u);
    EXPECT_EQ(model.GetHead(), nullptr);
    EXPECT_EQ(CountedEntity::destroyed, 6);
}

TEST_F(EntListTest, WalkThatRemovesEverySecondEntityAndAppendsSeesTheAppended) {
    EntListClass model(EntListOwnership::Owning);
    for (int i = 0; i < 4; ++i)
        model.Append(new CountedEntity(ENT_LINE, static_cast<uint8_t>(i)));
    int visits = 0;
    bool appended = false;
    EntListElement* e = model.GetHead();
    while (e != nullptr) {
        EntData* ent = e->GetEntity();
        ++visits;
        if (!appended) {
            model.Append(new CountedEntity(ENT_CIRCLE));
            appended = true;
        }
        if (ent->IsSubType(255) % 2 == 1) {
            EntListElement* before = model.RemoveEntity(ent);
            delete ent;
            e = before != nullptr ? before->Next() : model.GetHead();
        } else {
            e = e->Next();
        }
    }
    EXPECT_EQ(visits, 5);
    EXPECT_EQ(model.Count(), 3);
}

TEST_F(EntListTest, PurgeTemporaryAndMarkAfterRead) {
    EntListClass model(EntListOwnership::Owning);
    ModelList = &model;
    auto* keep = new CountedEntity();
    auto* temp = new CountedEntity();
    auto* deletedBefore = new CountedEntity();
    temp->Flags().SetDeleteState(ENT_TEMPORARY);
    deletedBefore->Flags().SetDeleteState(ENT_DELETED);
    model.Append(temp);  // the head: the purge must restart from the head
    model.Append(keep);
    model.Append(deletedBefore);
    EXPECT_EQ(entlist_PurgeTemporary(), 1);
    EXPECT_EQ(Entities(model), (std::vector<EntData*>{keep, deletedBefore}));

    // Entities read after deletedBefore: a deleted one and a holder solid without links go.
    auto* readDeleted = new CountedEntity();
    readDeleted->Flags().SetDeleteState(ENT_DELETED);
    auto* holder = new CountedEntity(ENT_SOLID, 53);
    auto* readLive = new CountedEntity();
    model.Append(readDeleted);
    model.Append(holder);
    model.Append(readLive);
    entlist_CleanUp(1, deletedBefore);
    EXPECT_EQ(Entities(model), (std::vector<EntData*>{keep, deletedBefore, readLive}));
    EXPECT_EQ(CountedEntity::destroyed, 3);

    // A borrowing list swapped in for a walk only drops its temporary entities.
    EntListClass borrowed;
    borrowed.Append(keep);
    keep->Flags().SetDeleteState(ENT_TEMPORARY);
    ModelList = &borrowed;
    EXPECT_EQ(entlist_PurgeTemporary(), 1);
    EXPECT_EQ(CountedEntity::destroyed, 3);
    ModelList = nullptr;
}

TEST_F(EntListTest, CountOnLayerSelectors) {
    EntListClass model(EntListOwnership::Owning);
    auto add = [&](int16_t layer, uint8_t del, uint8_t hidden, uint8_t selected) {
        auto* e = new CountedEntity();
        e->Flags().layer = layer;
        e->Flags().deleteState = del;
        e->Flags().hiddenState = hidden;
        e->Flags().selected = selected;
        model.Append(e);
    };
    add(0, 0, 0, 1);
    add(0, 2, 0, 0);  // deleted
    add(0, 0, 1, 0);  // hidden auxiliary
    add(0, 0, 2, 0);  // drawn by its group: counts on its layer
    add(3, 0, 0, 1);
    const struct {
        int selector;
        int32_t expected;
    } cases[] = {{ENT_COUNT_ALL, 5},
                 {ENT_COUNT_SELECTED, 2},
                 {ENT_COUNT_LIVE_SHOWN, 2},
                 {ENT_COUNT_LIVE_HIDDEN, 2},
                 {0, 2},
                 {3, 1},
                 {7, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(entlist_CountOnLayer(c.selector, &model), c.expected) << c.selector;
    EXPECT_EQ(entlist_CountOnLayer(ENT_COUNT_ALL, nullptr), 0);  // no model list
}

}  // namespace
