// Runs of link additions: inside a LinkAppendRun the lists end up exactly as
// the same edits leave them outside one (records, order, ids), whatever
// removals, detaching, rewriting and hand appends come between the additions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/links/linkmgr.h"
#include "tests/cad_entities/links/link_test_fixture.h"

namespace torvex::test {
namespace {

using LinkAppendRuns = LinkWorld;

// A record with its other entity as an index into the script's entities.
struct Seen {
    uint8_t type, role, state;
    int16_t id;
    int other;
    bool operator==(const Seen& o) const {
        return type == o.type && role == o.role && state == o.state && id == o.id && other == o.other;
    }
    friend void PrintTo(const Seen& r, std::ostream* os) {
        *os << "{type " << int(r.type) << ", role " << int(r.role) << ", state " << int(r.state) << ", id "
            << r.id << ", other #" << r.other << "}";
    }
};

using Entities = std::vector<EntData*>;
using Script = std::function<void(const Entities&)>;

// The n-th record (from 0) of the entity's list.
LinkRecord* Nth(EntData* e, int n) {
    LinkRecord* r = e->LinkHead();
    while (r != nullptr && n-- > 0)
        r = r->next;
    return r;
}

LinkRecord* Last(EntData* e) {
    LinkRecord* r = e->LinkHead();
    while (r != nullptr && r->next != nullptr)
        r = r->next;
    return r;
}

// Adds `count` instances-like links from the hub (entity 0) to entities 1, 2, ... in turn.
void Fan(const Entities& e, int count, uint8_t type = LINK_INSTANCE) {
    for (int i = 0; i < count; ++i)
        link_Add(e[0], e[1 + i % (static_cast<int>(e.size()) - 1)], type, 0, LINK_STATE_NORMAL);
}

const struct {
    const char* name;
    Script script;
} kScripts[] = {
    {"many links to one entity", [](const Entities& e) { Fan(e, 40); }},
    {"the last record removed between additions",
     [](const Entities& e) {
         Fan(e, 5);
         link_RemovePair(e[0], Last(e[0]));
         Fan(e, 3);
     }},
    {"a middle record removed and the list emptied",
     [](const Entities& e) {
         Fan(e, 6);
         link_RemovePair(e[0], Nth(e[0], 2));
         Fan(e, 2);
         link_RemoveAll(e[0], 0, 0);
         Fan(e, 3);
     }},
    {"a record detached and given to another list",
     [](const Entities& e) {
         Fan(e, 4);
         std::unique_ptr<LinkRecord> taken = link_DetachRecord(e[0], Last(e[0]));
         ASSERT_NE(taken, nullptr);
         link_AppendRecord(e[2], taken.release());
         Fan(e, 3);
     }},
    {"records appended by hand and with their own ids",
     [](const Entities& e) {
         Fan(e, 3);
         link_AddRecord(e[0], e[3], LINK_DATA, LINK_ROLE_PARENT, 1, 40, 0, nullptr);
         Fan(e, 2);
         link_Add(e[0], e[4], LINK_DATA, 9, 1);  // lower than the largest: the next stays above 40
         Fan(e, 2);
         // A record put at the end by hand, without the link functions.
         LinkRecord* extra = link_NewRecord();
         extra->type = LINK_DATA;
         extra->role = LINK_ROLE_PARENT;
         extra->id = 70;
         link_SetRecordTarget(e[5], extra);
         Last(e[0])->next = extra;
         Fan(e, 2);
     }},
    {"an id rewritten and a record overwritten",
     [](const Entities& e) {
         Fan(e, 4);
         LinkRecord source;
         source.type = LINK_DATA;
         source.role = LINK_ROLE_PARENT;
         source.id = 300;
         link_OverwriteRecord(e[3], Last(e[0]), &source);
         Fan(e, 2);
         // An id rewritten by hand, as the run asks of such code.
         Nth(e[0], 1)->id = 500;
         link_ForgetRunEnds();
         Fan(e, 2);
     }},
    {"ids past the top of the range",
     [](const Entities& e) {
         Fan(e, 2);
         link_Add(e[0], e[1], LINK_DATA, INT16_MAX, 1);
         Fan(e, 3);
     }},
    {"the list freed whole",
     [](const Entities& e) {
         Fan(e, 5);
         link_FreeList(&e[0]->LinkHead());
         Fan(e, 2);
     }},
    {"members and instances of a symbol interleaved",
     [](const Entities& e) {
         for (int i = 0; i < 6; ++i) {
             link_Add(e[1 + i % 5], e[0], LINK_SYMBOL, 0, LINK_STATE_ATTACHED);
             Fan(e, 3);
         }
     }},
};

class LinkAppendRunsTable : public LinkAppendRuns {
  protected:
    // The hub and the other entities' lists after the script.
    std::vector<std::vector<Seen>> Play(const Script& script, bool inRun) {
        Entities e;
        for (int i = 0; i < 7; ++i)
            e.push_back(Make());
        {
            std::unique_ptr<LinkAppendRun> run;
            if (inRun)
                run = std::make_unique<LinkAppendRun>();
            // Long enough a list that the run remembers its end.
            Fan(e, 24);
            script(e);
        }
        std::vector<std::vector<Seen>> lists;
        for (EntData* holder : e) {
            std::vector<Seen> list;
            for (const LinkRecord* r = holder->LinkHead(); r != nullptr; r = r->next) {
                int other = -1;
                for (size_t i = 0; i < e.size(); ++i)
                    if (e[i] == r->other)
                        other = static_cast<int>(i);
                list.push_back({r->type, r->role, r->state, r->id, other});
            }
            lists.push_back(list);
        }
        return lists;
    }
};

TEST_F(LinkAppendRunsTable, ListsAreTheSameInsideARunAsOutside) {
    for (const auto& c : kScripts) {
        SCOPED_TRACE(c.name);
        const auto outside = Play(c.script, false);
        const auto inside = Play(c.script, true);
        ASSERT_EQ(inside.size(), outside.size());
        for (size_t i = 0; i < inside.size(); ++i)
            EXPECT_EQ(inside[i], outside[i]) << "entity #" << i;
    }
}

TEST_F(LinkAppendRuns, EpochIsZeroOutsideARunAndChangesWhenRecordsGo) {
    EXPECT_EQ(link_RunEpoch(), 0u);
    auto* a = Make();
    auto* b = Make();
    {
        LinkAppendRun outer;
        const uint64_t first = link_RunEpoch();
        EXPECT_NE(first, 0u);
        link_Add(a, b, LINK_DATA, 0, 1);
        link_Add(a, b, LINK_DATA, 0, 1);
        EXPECT_EQ(link_RunEpoch(), first) << "appending keeps what was remembered";
        {
            LinkAppendRun inner;
            EXPECT_EQ(link_RunEpoch(), first) << "a nested run continues the outer one";
        }
        EXPECT_EQ(link_RunEpoch(), first);
        link_RemovePair(a, a->LinkHead());
        EXPECT_NE(link_RunEpoch(), first);
        link_Add(a, b, LINK_DATA, 0, 1);
    }
    EXPECT_EQ(link_RunEpoch(), 0u);
    using R = Rec;
    EXPECT_EQ(Records(a), (std::vector<R>{{LINK_DATA, 1, 1, 1, b}, {LINK_DATA, 1, 1, 2, b}}));
    ExpectPairsWhole();
}

}  // namespace
}  // namespace torvex::test
