// The tree model: visible-row counts, inheritance of icons and flags, adding
// children (and refusing them, or an item listed twice or below itself),
// expansion, selection clearing with its order and its bookkeeping, check
// propagation, renaming, moving and ownership.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modeling/base/check.h"
#include "modeling/ui/tree/tree.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Builds small trees in memory, changes them through their lists and items, and compares counts,
// pointers and texts with values worked out by hand. Add and Child fill the trees with CountedItem
// objects; each raises this shared counter when destroyed, so a test can show who owned an item by
// an exact number. The counter is global and the fixture sets it back before each test, since
// trees that die at the end of a test still raise it after the last check. The random test has no
// fixed expectations: it recomputes them from the tree with a plain walk after each step.
int g_destroyed = 0;

// An item that counts its destruction and may refuse children.
class CountedItem : public kelTreeItem {
  public:
    explicit CountedItem(const char* text, uintptr_t data = 0, uint32_t icon = 0)
        : kelTreeItem(text, data, 0, icon) {}
    ~CountedItem() override { ++g_destroyed; }
    // Answering null makes AddChild fail, while answering the item lets it in. Tests flip refuse
    // on one parent to take both paths.
    kelTreeItem* AcceptChild(kelTreeItem* item) override { return refuse ? nullptr : item; }
    // Counts calls only, so selecting an item and then clearing it gives 2, and an item whose
    // selection is never touched stays at 0.
    void OnSelectChange() override { ++selectChanges; }
    bool refuse = false;
    int selectChanges = 0;
};

// The tree owns the item from here on, so callers use the returned pointer only while the item
// lives. The cast holds because AddItem answers the very item it was given, or null when it
// refuses.
CountedItem* Add(kelTree& tree, const char* text, uintptr_t data = 0) {
    return static_cast<CountedItem*>(tree.AddItem(new CountedItem(text, data), true));
}

// Goes through the parent's AddChild, which makes the children list when the parent has none yet.
// The true has a refused child deleted, so the pointer passed in must not be used after a null
// answer.
CountedItem* Child(kelTreeItem* parent, const char* text, uintptr_t data = 0) {
    return static_cast<CountedItem*>(parent->AddChild(new CountedItem(text, data), true));
}

// Copies the texts, so the result stays valid when items are renamed or deleted later. Each item
// needs a stored text, because a std::string cannot be built from a null pointer.
std::vector<std::string> Texts(const std::vector<kelTreeItem*>& items) {
    std::vector<std::string> out;
    for (kelTreeItem* i : items)
        out.emplace_back(i->GetStoredText());
    return out;
}

class TreeModelTest : public ::testing::Test {
  protected:
    void SetUp() override { g_destroyed = 0; }
};

TEST_F(TreeModelTest, VisibleRowsCountOnlyExpandedBranches) {
    kelTree tree(0, 0);
    EXPECT_EQ(tree.CountItems(true), 0);
    EXPECT_EQ(tree.FindItemByData(7, true, true, true), nullptr);
    _FindItemByDataIter empty;
    EXPECT_EQ(tree.ForEach(empty, nullptr, true, true), 0) << "End answers false when nothing was found";

    CountedItem* first = Add(tree, "first");
    CountedItem* second = Add(tree, "second");
    Add(tree, "third");
    CountedItem* a = Child(first, "a");
    Child(first, "b");
    for (const char* t : {"1", "2", "3", "4", "5"})
        Child(second, t);
    Child(a, "deep");  // a stays collapsed
    first->SetExpanded(1, false, nullptr);
    EXPECT_EQ(tree.CountItems(false), 3);
    EXPECT_EQ(tree.CountItems(true), 5) << "three items plus the two children of the expanded one";
    second->SetExpanded(1, false, nullptr);
    EXPECT_EQ(tree.CountItems(true), 10);
    a->SetExpanded(1, false, nullptr);
    EXPECT_EQ(tree.CountItems(true), 11);
    // Collapsing first hides a, b and deep, which is three of the 11 rows. The item a keeps its
    // own expanded state, yet its child no longer counts because the walk stops at first.
    first->SetExpanded(0, false, nullptr);
    EXPECT_EQ(tree.CountItems(true), 8) << "a collapsed parent hides its expanded children";

    // Finding by data walks collapsed branches only when asked to.
    CountedItem* hidden = Child(first->GetChildTree()->GetItem(1), "hidden", 42);
    // Both first and its second child are collapsed here, so the item with data 42 lies two closed
    // levels down. The two calls differ only in the third argument, which lets the search enter
    // closed branches.
    EXPECT_EQ(tree.FindItemByData(42, true, false, false), nullptr);
    EXPECT_EQ(tree.FindItemByData(42, true, true, false), hidden);
    EXPECT_EQ(hidden->FindItemByData(2, true, true, true), nullptr);
    // Depth counts the parents above an item: hidden lies below b, which lies below first, giving
    // 2.
    EXPECT_EQ(hidden->GetDepth(), 2);
    EXPECT_EQ(hidden->GetRootTree(), &tree);
}

TEST_F(TreeModelTest, IconsAndFlagsInheritFromListsAndParents) {
    kelTree tree(0, 0);
    auto* parent = static_cast<CountedItem*>(tree.AddItem(new CountedItem("parent", 0, 7), true));
    CountedItem* child = Child(parent, "child");
    EXPECT_EQ(child->GetIcon(false), 0u);
    EXPECT_EQ(child->GetIcon(true), 7u) << "the list's default is 0, so the parent's icon";
    EXPECT_EQ(child->GetOpenIcon(true), 0u);
    // The first constructor argument is the list's default open icon and the second its default
    // icon, as 11 and 12 show below. An item without icons of its own takes these before any
    // parent is asked.
    kelTree withDefault(11, 12);
    CountedItem* own = Add(withDefault, "own");
    EXPECT_EQ(own->GetOpenIcon(true), 11u);
    EXPECT_EQ(own->GetIcon(true), 12u);
    kelTreeItem loose("loose", 0, 0, 0);
    EXPECT_EQ(loose.GetIcon(true), 0u);

    // An item word without bit 0x1 or 0x8 asks its list, which asks up the tree.
    child->SetItemFlags(KEL_TREEITEM_BOLD);
    // The second argument chooses whose word is read: true reads the item's own word, false
    // follows the inheritance. The bold bit set on the child alone therefore shows only with true.
    EXPECT_FALSE(child->TestFlags(KEL_TREEITEM_BOLD, false)) << "asks the list, whose word is 0";
    EXPECT_TRUE(child->TestFlags(KEL_TREEITEM_BOLD, true));
    tree.SetFlags(KEL_TREEITEM_BOLD);
    EXPECT_TRUE(child->TestFlags(KEL_TREEITEM_BOLD, false)) << "the child list asks the root list";
    child->GetParentTree()->SetFlags(KEL_TREEITEM_OWN_FLAGS);
    EXPECT_FALSE(child->TestFlags(KEL_TREEITEM_BOLD, false)) << "own flags stop the inheritance";
    // SetItemFlags adds bits and keeps those already there. The bold bit from the earlier call is
    // still set, so once the item answers for itself the result turns true although its list still
    // answers false.
    child->SetItemFlags(KEL_TREEITEM_OWN_FLAGS);
    EXPECT_TRUE(child->TestFlags(KEL_TREEITEM_BOLD, false));
    EXPECT_FALSE(child->TestFlags(KEL_TREEITEM_BOLD | KEL_TREEITEM_WIDE_HIGHLIGHT, false))
        << "every bit of the mask";
    EXPECT_FALSE(loose.TestFlags(KEL_TREEITEM_BOLD, false)) << "no list, no answer";
}

TEST_F(TreeModelTest, AddingChildrenAndRefusingThem) {
    kelTree tree(0, 0);
    CountedItem* parent = Add(tree, "parent");
    parent->SetExpanded(1, false, nullptr);
    EXPECT_EQ(parent->IsExpanded(), 0) << "nothing is stored without a children list";
    bool changed = false;
    EXPECT_EQ(parent->SetExpanded(1, false, &changed), 1) << "answers the requested state";
    EXPECT_TRUE(changed);

    parent->refuse = true;
    EXPECT_EQ(parent->AddChild(new CountedItem("no"), true), nullptr);
    EXPECT_EQ(g_destroyed, 1) << "the refused child is deleted once";
    EXPECT_EQ(parent->GetChildTree(), nullptr) << "the list made for it goes again";
    auto* kept = new CountedItem("kept");
    EXPECT_EQ(parent->AddChild(kept, false), kept) << "without deleting, the caller gets it back";
    EXPECT_EQ(parent->GetChildTree(), nullptr);
    delete kept;

    parent->refuse = false;
    // Passes no list but an expanded state of 1. The state shows only when the next call creates
    // the list, which must take it over instead of starting collapsed.
    tree.GetItem(0)->SetChildren(nullptr, 1);
    CountedItem* child = Child(parent, "child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(parent->IsExpanded(), 1) << "the new list keeps the item's expanded state";
    EXPECT_EQ(child->GetParent(), parent);
    EXPECT_EQ(parent->CountChildren(), 1);

    // Replacing the children hands the old list back, no longer tied to the item.
    kelTree* old = parent->SetChildren(new kelTree(0, 0), 0);
    EXPECT_EQ(old->GetParentItem(), nullptr);
    EXPECT_EQ(parent->GetChildren(nullptr), nullptr) << "an empty list counts as no children";
    delete old;
    // Three so far: the refused child, the kept item deleted by hand, and the child that went with
    // the old list. The parent and its new empty list still live.
    EXPECT_EQ(g_destroyed, 3);
}

TEST_F(TreeModelTest, ClearingTheSelectionVisitsSelectedBranchesInOrder) {
    kelTree tree(0, 0);
    CountedItem* a = Add(tree, "a");
    CountedItem* b = Add(tree, "b");
    CountedItem* c = Add(tree, "c");
    CountedItem* b1 = Child(b, "b1");
    CountedItem* b2 = Child(b, "b2");
    CountedItem* c1 = Child(c, "c1");
    CountedItem* c1x = Child(c1, "c1x");
    // b collapsed: the selection inside it is still cleared; a selected item's
    // children are not visited.
    b2->SetSelected(1);
    c->SetSelected(1);
    c1x->SetSelected(1);
    a->SetSelected(1);
    // Counts selected items at any depth, also below another selected one: a, b2, c and c1x give
    // 4.
    EXPECT_EQ(tree.SelectedBelow(), 4);
    EXPECT_EQ(b->GetChildTree()->SelectedBelow(), 1);

    std::vector<kelTreeItem*> first;
    // The true stops the walk after the first item it clears, so b2, c and c1x stay selected for
    // the next call.
    EXPECT_TRUE(tree.ClearSelection(&first, true));
    EXPECT_EQ(Texts(first), std::vector<std::string>{"a"});
    std::vector<kelTreeItem*> rest;
    EXPECT_TRUE(tree.ClearSelection(&rest, false));
    EXPECT_EQ(Texts(rest), (std::vector<std::string>{"b2", "c"}));
    EXPECT_EQ(c1x->IsSelected(), 1) << "below a selected item nothing is visited";
    EXPECT_EQ(tree.SelectedBelow(), 1);
    EXPECT_EQ(b1->selectChanges, 0);
    // One change from SetSelected and one from ClearSelection, so clearing notifies the item just
    // as selecting does.
    EXPECT_EQ(b2->selectChanges, 2);
    EXPECT_FALSE(b->GetChildTree()->ClearSelection(nullptr, false));
    // The previous pass cleared c, so this walk goes into its branch and reaches c1x, which was
    // skipped while c was selected.
    EXPECT_TRUE(tree.ClearSelection(nullptr, false));
    EXPECT_EQ(tree.SelectedBelow(), 0);

    // A removed branch leaves the counts of the list it left; added again, it brings them back.
    c1x->SetSelected(1);
    ASSERT_TRUE(c->GetChildTree()->RemoveItem(c1));
    EXPECT_EQ(tree.SelectedBelow(), 0);
    c1x->SetSelected(0);
    c1x->SetSelected(1);
    EXPECT_EQ(tree.SelectedBelow(), 0) << "changes inside a removed branch stay there";
    EXPECT_EQ(c1->GetChildTree()->SelectedBelow(), 1);
    // The branch arrives with one selected item below it. That 1 must be added to the list of b
    // and to the root, not only to the list that takes the item.
    b->GetChildTree()->AddItem(c1, true);
    EXPECT_EQ(tree.SelectedBelow(), 1);
    EXPECT_EQ(c1->GetParent(), b);
}

// Positions and the selection's bookkeeping under removals, moves and
// re-adding, against the list itself: a fixed random run of operations on a
// list of branches, checking after each that every item is found at its
// place with the right siblings, and now and then that clearing the
// selection collects exactly the selected items in row order.
TEST_F(TreeModelTest, PositionsAndSelectionFollowRemovalsAndMoves) {
    kelTree tree(0, 0);
    std::vector<std::unique_ptr<kelTreeItem>> loose;  // removed, owned here
    unsigned seed = 7;
    // A small generator with a fixed seed, so a failing step number can be reproduced. Unsigned
    // arithmetic wraps without undefined behaviour, and the upper bits are used because the low
    // bits of such a generator repeat quickly. n must not be 0.
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 12; ++i) {
        CountedItem* branch = Add(tree, ("b" + std::to_string(i)).c_str());
        // Branches 0, 3, 6 and 9 get one child each. The later checks look only at child 0 of a
        // branch, so giving a branch more children would make their totals too low.
        if (i % 3 == 0)
            Child(branch, ("b" + std::to_string(i) + "x").c_str());
    }
    // The selected items in row order, counted the plain way.
    const auto selected = [&tree] {
        std::vector<std::string> out;
        for (int32_t i = 0; i < tree.GetCount(); ++i) {
            kelTreeItem* item = tree.GetItem(i);
            if (item->IsSelected() != 0) {
                out.emplace_back(item->GetStoredText());
            } else if (kelTree* children = item->GetChildren(nullptr)) {
                for (int32_t k = 0; k < children->GetCount(); ++k)
                    if (children->GetItem(k)->IsSelected() != 0)
                        out.emplace_back(children->GetItem(k)->GetStoredText());
            }
        }
        return out;
    };
    for (int step = 0; step < 400; ++step) {
        const int32_t count = tree.GetCount();
        // Drawn before the operation is chosen, so each step uses up random numbers in a fixed
        // order. Adding or moving a draw changes the whole run after it.
        kelTreeItem* some =
            count > 0 ? tree.GetItem(static_cast<int32_t>(next(static_cast<unsigned>(count)))) : nullptr;
        switch (next(6)) {
            case 0:
                // Removal needs more than four items, so the list shrinks from 12 to 4 at the
                // least and never becomes empty.
                if (some != nullptr && count > 4) {
                    ASSERT_TRUE(tree.RemoveItem(some));
                    EXPECT_FALSE(tree.FindItem(some, nullptr)) << "step " << step;
                    loose.emplace_back(some);
                }
                break;
            case 1:
                // release() must come before pop_back(): it leaves an empty pointer behind, so
                // popping deletes nothing and the tree becomes the only owner.
                if (!loose.empty())
                    tree.AddItem(loose.back().release(), true), loose.pop_back();
                break;
            case 2:
                tree.MoveItemUp(some);
                break;
            case 3:
                tree.MoveItemDown(some);
                break;
            case 4:
                if (some != nullptr) {
                    kelTree* children = some->GetChildren(nullptr);
                    // Picks the child or the branch itself, so a branch and its child can both be
                    // selected. That is the case where the count and the cleared items differ.
                    kelTreeItem* target = children != nullptr && next(2) == 0 ? children->GetItem(0) : some;
                    target->SetSelected(target->IsSelected() != 0 ? 0 : 1);
                }
                break;
            default: {
                const std::vector<std::string> expected = selected();
                std::vector<kelTreeItem*> cleared;
                EXPECT_EQ(tree.ClearSelection(&cleared, false), !expected.empty()) << "step " << step;
                EXPECT_EQ(Texts(cleared), expected) << "step " << step;
                // Clearing would otherwise leave little for later steps to count. Setting exactly
                // the cleared items again restores the selection, since those skipped below a
                // selected item were never changed.
                for (kelTreeItem* item : cleared)  // selected again for the next steps
                    item->SetSelected(1);
                break;
            }
        }
        // Unlike the list built by selected(), this counts a selected child below a selected
        // branch as well, because SelectedBelow includes both.
        int32_t allSelected = 0;
        for (int32_t i = 0; i < tree.GetCount(); ++i) {
            kelTreeItem* item = tree.GetItem(i);
            allSelected += item->IsSelected() != 0 ? 1 : 0;
            if (kelTree* children = item->GetChildren(nullptr))
                allSelected += children->GetItem(0)->IsSelected() != 0 ? 1 : 0;
            int32_t at = -1;
            ASSERT_TRUE(tree.FindItem(item, &at)) << "step " << step;
            EXPECT_EQ(at, i) << "step " << step;
            // At the first and last row this compares a missing sibling with GetItem(-1) and
            // GetItem(count), so positions outside the list are covered too.
            EXPECT_EQ(item->PrevSibling(), tree.GetItem(i - 1)) << "step " << step;
            EXPECT_EQ(item->NextSibling(), tree.GetItem(i + 1)) << "step " << step;
        }
        EXPECT_EQ(tree.SelectedBelow(), allSelected) << "step " << step;
    }
    for (auto& item : loose)
        item.reset();
}

TEST_F(TreeModelTest, CheckingFollowsCollapsedBranchesOnly) {
    kelTree tree(0, 0);
    auto* top = static_cast<kelTreeItemChecked*>(tree.AddItem(new kelTreeItemChecked("top", 1), true));
    auto* mid = static_cast<kelTreeItemChecked*>(top->AddChild(new kelTreeItemChecked("mid", 2), true));
    auto* leaf = static_cast<kelTreeItemChecked*>(mid->AddChild(new kelTreeItemChecked("leaf", 3), true));
    EXPECT_TRUE(leaf->IsChecked()) << "checked at construction";
    mid->SetExpanded(1, false, nullptr);

    top->SetExpanded(1, false, nullptr);
    top->Check(false);
    EXPECT_FALSE(top->IsChecked());
    EXPECT_TRUE(mid->IsChecked()) << "an expanded item changes alone";
    EXPECT_TRUE(leaf->HasUncheckedAncestor());
    EXPECT_FALSE(top->HasMixedDescendants(true)) << "expanded: its children show themselves";
    EXPECT_TRUE(top->HasMixedDescendants(false));

    top->SetExpanded(0, false, nullptr);
    EXPECT_TRUE(top->HasMixedDescendants(true));
    top->Check(true);
    EXPECT_TRUE(leaf->IsChecked());
    // mid is still expanded here, but top is collapsed, and only the state of the item being
    // checked decides whether the change spreads.
    top->Check(false);
    EXPECT_FALSE(mid->IsChecked());
    EXPECT_FALSE(leaf->IsChecked()) << "collapsed: every descendant, under expanded children too";
    EXPECT_FALSE(top->HasMixedDescendants(true));

    // A click toggles unless it opened or closed the branch, or hit the expander.
    uint32_t flags = KEL_TREE_ZONE_LABEL;
    EXPECT_EQ(top->OnLeftButtonDown(&flags, kelPoint{0, 0}, false, false, kelRect()), 1);
    EXPECT_TRUE(top->IsChecked());
    EXPECT_EQ(flags & KEL_TREE_REQ_REDRAW_ALL, KEL_TREE_REQ_REDRAW_ALL);
    for (uint32_t used : {KEL_TREE_ZONE_EXPANDER, KEL_TREE_ZONE_LABEL | KEL_TREE_REQ_LAYOUT}) {
        // The word goes in as the clicked zone and comes back with requests added, so it has to be
        // set afresh before each click.
        flags = used;
        EXPECT_EQ(top->OnLeftButtonDown(&flags, kelPoint{0, 0}, false, false, kelRect()), 0);
        EXPECT_TRUE(top->IsChecked());
    }
}

TEST_F(TreeModelTest, TextsRenamingAndMoving) {
    kelTree tree(0, 0);
    CountedItem* a = Add(tree, "Layer");
    CountedItem* b = Add(tree, "b");
    CountedItem* c = Add(tree, "c");
    EXPECT_EQ(a->RenameLabel("LAYER"), 1);
    EXPECT_STREQ(a->GetStoredText(), "Layer") << "the same text in other case is kept";
    EXPECT_EQ(a->RenameLabel("Other"), 1);
    EXPECT_STREQ(a->GetStoredText(), "Other");
    char buffer[4];
    // Four bytes hold three characters and the terminator, so "Other" becomes "Oth".
    EXPECT_STREQ(a->GetText(buffer, sizeof buffer), "Oth") << "cut and terminated";
    a->SetText(nullptr);
    EXPECT_EQ(a->GetText(buffer, sizeof buffer), nullptr);

    const uint64_t before = kelTree_LayoutGeneration();
    // a is already first and c already last, so both moves do nothing and must leave the layout
    // generation alone.
    tree.MoveItemUp(a);
    tree.MoveItemDown(c);
    EXPECT_EQ(tree.GetItem(0), a);
    EXPECT_EQ(tree.GetItem(2), c);
    EXPECT_EQ(kelTree_LayoutGeneration(), before) << "nothing moved";
    tree.MoveItemDown(a);
    EXPECT_EQ(tree.GetItem(0), b);
    EXPECT_EQ(a->PrevSibling(), b);
    EXPECT_EQ(a->NextSibling(), c);
    EXPECT_GT(kelTree_LayoutGeneration(), before);

    a->SetToolTip("", 5);
    EXPECT_EQ(a->GetToolTipText(), nullptr);
    a->SetToolTip("tip", 6);
    EXPECT_STREQ(a->GetToolTipText(), "tip");
}

TEST_F(TreeModelTest, ListsOwnTheirItemsAndSubtrees) {
    {
        kelTree tree(0, 0);
        CountedItem* a = Add(tree, "a");
        Child(Child(a, "a1"), "a11");
        CountedItem* b = Add(tree, "b");
        ASSERT_TRUE(tree.RemoveItem(b));
        EXPECT_FALSE(tree.RemoveItem(b));
        EXPECT_EQ(tree.GetCount(), 1);
        delete b;  // handed back to the caller
        EXPECT_EQ(g_destroyed, 1);
        tree.DeleteAll();
        // Deleting b by hand gave 1, and a with a1 and a11 adds 3.
        EXPECT_EQ(g_destroyed, 4) << "a whole subtree goes";
        EXPECT_EQ(tree.GetCount(), 0);
        Add(tree, "c");
    }
    EXPECT_EQ(g_destroyed, 5) << "the list's destruction deletes what is left";
}

// Deleting a list's tail deletes those items with their subtrees, keeps the
// items before it, and takes the tail's selected items out of the counts of
// every list above.
TEST_F(TreeModelTest, DeletingFromAPositionDeletesTheTailWithItsSubtreesAndSelection) {
    struct Case {
        int32_t from;
        int32_t left;
        int destroyed;     // items deleted, subtrees included
        int32_t selected;  // selected items left below the root
    };
    // a, b (with b1 selected below it), c (selected), d.
    for (const Case& k : {Case{4, 4, 0, 2}, Case{9, 4, 0, 2}, Case{3, 3, 1, 2}, Case{2, 2, 2, 1},
                          Case{1, 1, 4, 0}, Case{0, 0, 5, 0}, Case{-1, 0, 5, 0}}) {
        SCOPED_TRACE(k.from);
        // The root of the previous round deleted its remaining items when that round ended, so the
        // counter has to start again here.
        g_destroyed = 0;
        kelTree root(0, 0);
        CountedItem* top = Add(root, "top");
        Child(top, "a");
        Child(Child(top, "b"), "b1")->SetSelected(1);
        Child(top, "c")->SetSelected(1);
        Child(top, "d");
        kelTree* list = top->GetChildTree();
        ASSERT_EQ(root.SelectedBelow(), 2);
        const uint64_t before = kelTree_LayoutGeneration();
        list->DeleteFrom(k.from);
        EXPECT_EQ(list->GetCount(), k.left);
        EXPECT_EQ(g_destroyed, k.destroyed);
        EXPECT_EQ(root.SelectedBelow(), k.selected);
        EXPECT_EQ(list->SelectedBelow(), k.selected);
        EXPECT_EQ(kelTree_LayoutGeneration() != before, k.destroyed != 0) << "only a change moves the layout";
        std::vector<kelTreeItem*> cleared;
        // Walks the real items as a second opinion on the counts. top itself is not selected, so
        // the walk enters its list.
        root.ClearSelection(&cleared, false);
        EXPECT_EQ(static_cast<int32_t>(cleared.size()), k.selected);
    }
}

// An item sits in one list and never below itself. Adding it a second time, or
// below itself, fails a logged check and changes nothing: the lists keep their
// items and selection counts, nothing is deleted, and every item is freed once.
TEST_F(TreeModelTest, AnItemIsListedOnceAndNeverBelowItself) {
    struct Case {
        const char* name;
        kelTree* into;
        kelTreeItem* item;
    };
    // Expects one failed check and one logged line for each case. The failure count is read again
    // before every call, so a case that fails twice cannot hide one that fails silently.
    auto refuseAll = [](const std::vector<Case>& cases) {
        ErrorCapture errors;
        for (const Case& c : cases) {
            const int64_t failures = tvx::CheckFailureCount();
            EXPECT_EQ(c.into->AddItem(c.item, true), nullptr) << c.name;
            EXPECT_EQ(tvx::CheckFailureCount(), failures + 1) << c.name;
        }
        EXPECT_EQ(errors.lines().size(), cases.size());
    };
    kelTree second(0, 0);
    Add(second, "s");
    // Declared outside the block because a and its subtree outlive the first list.
    CountedItem* a = nullptr;
    CountedItem* a1 = nullptr;
    {
        kelTree first(0, 0);
        a = Add(first, "a");
        a1 = Child(a, "a1");
        Child(a1, "a11")->SetSelected(1);
        ASSERT_EQ(first.SelectedBelow(), 1);

        refuseAll({{"an item of another list", &second, a},
                   {"an item already in this list", &first, a},
                   {"a child into its own list again", a->GetChildTree(), a1}});
        EXPECT_EQ(first.GetCount(), 1);
        EXPECT_EQ(second.GetCount(), 1);
        EXPECT_EQ(a->CountChildren(), 1);
        EXPECT_EQ(a->GetParentTree(), &first);
        EXPECT_EQ(first.SelectedBelow(), 1);
        EXPECT_EQ(second.SelectedBelow(), 0);

        // Taken out of its list, the item may go elsewhere, but never below itself.
        ASSERT_TRUE(first.RemoveItem(a));
    }
    refuseAll({{"an item into its own children", a->GetChildTree(), a},
               {"an item into its grandchildren", a1->GetChildTree(), a},
               {"a child into its own children", a1->GetChildTree(), a1}});
    EXPECT_EQ(a->CountChildren(), 1);
    EXPECT_EQ(a1->CountChildren(), 1);
    EXPECT_EQ(g_destroyed, 0) << "a refused item is never deleted";
    // Since the removal the test owns a. Deleting it frees a, a1 and a11, while the item in the
    // second list lives until the test ends.
    delete a;
    EXPECT_EQ(g_destroyed, 3) << "the item and its subtree, once each";
}

}  // namespace
}  // namespace torvex::test
