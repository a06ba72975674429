// The link records, adding links and the queries on link lists (see linkmgr.h).
#include "modeling/cad_entities/links/linkmgr.h"

#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/math/matrix3d.h"

// The transform functions below copy the matrix as raw bytes, so a change in the size of Matrix3D
// must stop the build here.
static_assert(sizeof(Matrix3D) == LINK_COPY_EXTRA_SIZE, "a LINK_COPY record carries one Matrix3D");

namespace {

bool IsLive(const EntData* e) {
    return e != nullptr && e->Flags().deleteState == ENT_LIVE;
}

// The kind filter of link_FindChild and link_FindParent.
bool TypeAccepts(const LinkRecord* r, uint8_t type) {
    // LINK_HISTORY_ONLY has no branch here, unlike in link_Matches: it would be compared with the
    // record's kind. History links are looked up with link_FindHistoryParent and
    // link_FindHistoryChild.
    if (type == LINK_ALL)
        return true;
    if (type == LINK_ALL_BUT_HISTORY)
        return r->state != LINK_STATE_HISTORY;
    return r->type == type;
}

// Builds a record that is in no list yet; the caller owns it until it is appended. Null means
// memory ran out, and nothing is left to free then.
LinkRecord* MakeRecord(EntData* holder, EntData* other, uint8_t type, uint8_t role, uint8_t state, int16_t id,
                       int16_t extraLen, const void* extra) {
    LinkRecord* r = link_NewRecord();
    if (r == nullptr)
        return nullptr;
    r->type = type;
    r->role = role;
    r->state = state;
    r->id = id;
    // The record is in no list yet: naming its target forgets nothing.
    r->other = other;
    // The id is stored beside the pointer and has to follow it; a record without a partner gets
    // -1.
    r->otherId = other != nullptr ? other->GetId() : -1;
    // The bytes are copied, so the caller keeps its buffer. A failed copy frees the half-built
    // record and is reported as null, like a failed allocation.
    if (extraLen > 0 && extra != nullptr) {
        try {
            const auto* bytes = static_cast<const unsigned char*>(extra);
            r->extra.assign(bytes, bytes + extraLen);
        } catch (const std::bad_alloc&) {
            link_FreeRecord(r);
            return nullptr;
        }
    }
    (void)holder;
    return r;
}

// The open runs of additions (see LinkAppendRun) and what they remember.
struct RunEnd {
    const LinkRecord* head = nullptr;  // the list's head when remembered
    LinkRecord* last = nullptr;
    int32_t largest = INT16_MIN;  // the largest id up to and with last
};
int g_runDepth = 0;
// Rises when an outermost run opens and when the remembered ends are dropped within a run, so a
// changed value means that anything remembered earlier is stale.
uint64_t g_runEpoch = 0;
std::unordered_map<const EntData*, RunEnd> g_runEnds;

// Lists shorter than this are walked rather than remembered: most entities
// hold a few records, and remembering each would cost more than the walk.
constexpr int kRememberedLength = 16;

// The slot after the holder's last record (its head's slot for an empty
// list); with largest, the largest id of the list (INT16_MIN when empty).
// remember tells whether, in a run, the list's end is worth remembering.
LinkRecord** FindEnd(EntData* holder, int32_t* largest, bool* remember) {
    LinkRecord** slot = &holder->LinkHead();
    int32_t most = INT16_MIN;
    int walked = 0;
    bool known = false;
    if (g_runDepth > 0 && *slot != nullptr) {
        const auto found = g_runEnds.find(holder);
        // An entry counts only while the list still starts with the same record; otherwise the
        // list is walked from its head.
        if (found != g_runEnds.end() && found->second.head == *slot) {
            slot = &found->second.last->next;
            most = found->second.largest;
            known = true;
        }
    }
    // From a remembered end this walk is normally empty, but it also picks up records put behind
    // that end without AppendAt, as link_AddParents does on the child's list. Example: a first
    // walk over 20 records remembers the end, and the next addition starts right after record 21.
    for (; *slot != nullptr; slot = &(*slot)->next, ++walked)
        most = (*slot)->id > most ? (*slot)->id : most;
    *largest = most;
    *remember = g_runDepth > 0 && (known || walked >= kRememberedLength);
    return slot;
}

// Puts record into the slot FindEnd gave and, when FindEnd said so,
// remembers it as the list's end.
void AppendAt(EntData* holder, LinkRecord** slot, LinkRecord* record, int32_t largest, bool remember) {
    // Whatever the record pointed to before is dropped, so a record still chained to others must
    // not be passed in.
    record->next = nullptr;
    *slot = record;
    if (remember) {
        RunEnd& end = g_runEnds[holder];
        end.head = holder->LinkHead();
        end.last = record;
        // With ids up to 20, a record with id 21 raises the remembered value to 21, while one with
        // id 5 leaves it at 20.
        end.largest = record->id > largest ? record->id : largest;
    }
}

}  // namespace

LinkAppendRun::LinkAppendRun() {
    // Runs may nest: the outermost one alone starts with an empty memory, and inner runs go on
    // using what has been remembered so far.
    if (g_runDepth++ == 0) {
        g_runEnds.clear();
        ++g_runEpoch;
    }
}

LinkAppendRun::~LinkAppendRun() {
    // Closing an inner run keeps the ends, as the outer run still relies on them.
    if (--g_runDepth == 0)
        g_runEnds.clear();
}

// Must be called by whatever frees a record or rewrites one that may be in a list: the map holds
// raw record pointers and largest ids. A record does not know its holder, so all ends are dropped
// rather than one.
void link_ForgetRunEnds() {
    if (g_runDepth == 0)
        return;
    g_runEnds.clear();
    ++g_runEpoch;
}

uint64_t link_RunEpoch() {
    // The counter is raised before the first run can read it, so a run sees 1 or more and 0 stands
    // for no open run.
    return g_runDepth > 0 ? g_runEpoch : 0;
}

EntLinkPort link_EntityPort() {
    EntLinkPort port;
    port.RemoveAll = &link_RemoveAll;
    port.Propagate = &link_Propagate;
    port.FindChild = &link_FindChild;
    port.FindParent = &link_FindParent;
    port.Add = &link_Add;
    port.Count = &link_Count;
    port.FindHistoryChild = &link_FindHistoryChild;
    port.CollectOfType = &link_CollectOfType;
    return port;
}

// ---- records ----------------------------------------------------------------

void link_InitRecord(LinkRecord* record) {
    if (record == nullptr)
        return;
    link_ForgetRunEnds();  // the record may be in a list
    record->type = 0;
    record->role = LINK_ROLE_NONE;
    record->state = LINK_STATE_NORMAL;
    record->id = 0;
    record->other = nullptr;
    record->otherId = 0;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<unsigned char>().swap(record->extra);
    // A record inside a list loses its followers here, so the caller must have kept the next
    // pointer.
    record->next = nullptr;
}

LinkRecord* link_NewRecord() {
    // Gives null instead of throwing when memory runs out, so callers have to test the result.
    return new (std::nothrow) LinkRecord();
}

// Does not unlink the record: take it out of its list first, or the record before it keeps
// pointing to freed memory.
void link_FreeRecord(LinkRecord* record) {
    if (record != nullptr)
        link_ForgetRunEnds();
    delete record;
}

// Frees one side only: the records that partners hold about this entity stay and have to be dealt
// with by the caller. The head is null afterwards, so a second call does nothing.
void link_FreeList(LinkRecord** head) {
    if (head == nullptr)
        return;
    LinkRecord* r = *head;
    *head = nullptr;
    if (r != nullptr)
        link_ForgetRunEnds();
    while (r != nullptr) {
        LinkRecord* next = r->next;
        delete r;
        r = next;
    }
}

// Copies everything but the place in the list: the destination's next becomes null, which is why
// link_OverwriteRecord saves it first. Copying the extra bytes can throw std::bad_alloc.
void link_CopyRecord(const LinkRecord* source, LinkRecord* destination) {
    if (source == nullptr || destination == nullptr || source == destination)
        return;
    link_ForgetRunEnds();  // the destination may be in a list
    destination->type = source->type;
    destination->role = source->role;
    destination->state = source->state;
    destination->id = source->id;
    destination->other = source->other;
    destination->otherId = source->otherId;
    destination->extra = source->extra;
    destination->next = nullptr;
}

// The copies name the same partners as the originals. Null comes back both for an empty list and
// when memory runs out, so a caller that must tell them apart has to look at head.
LinkRecord* link_CopyList(const LinkRecord* head) {
    LinkRecord* first = nullptr;
    LinkRecord** tail = &first;
    try {
        for (const LinkRecord* r = head; r != nullptr; r = r->next) {
            LinkRecord* copy = link_NewRecord();
            if (copy == nullptr) {
                link_FreeList(&first);
                return nullptr;
            }
            *tail = copy;
            tail = &copy->next;
            // The copy is chained in before it is filled: if copying the extra bytes throws,
            // link_FreeList reaches this record too. It still has a null next then, so the list
            // ends properly.
            link_CopyRecord(r, copy);
        }
    } catch (const std::bad_alloc&) {
        link_FreeList(&first);
        return nullptr;
    }
    return first;
}

// The list takes over the record. The partner's matching record is not touched; keeping the pair
// complete is up to the caller.
void link_AppendRecord(EntData* holder, LinkRecord* record) {
    if (holder == nullptr || record == nullptr)
        return;
    int32_t largest = INT16_MIN;
    bool remember = false;
    LinkRecord** slot = FindEnd(holder, &largest, &remember);
    AppendAt(holder, slot, record, largest, remember);
}

int16_t link_NextFreeId(const LinkRecord* list) {
    if (list == nullptr)
        return 0;
    int32_t largest = INT16_MIN;
    for (const LinkRecord* r = list; r != nullptr; r = r->next)
        largest = r->id > largest ? r->id : largest;
    // One above the largest, so gaps are not filled: ids 0, 1 and 5 give 6.
    if (largest < INT16_MAX)
        return static_cast<int16_t>(largest + 1);
    // The list has used the top id; give the smallest non-negative id not in
    // use rather than wrapping into negative ids that may already be taken.
    std::unordered_set<int16_t> used;
    for (const LinkRecord* r = list; r != nullptr; r = r->next)
        used.insert(r->id);
    for (int32_t id = 0; id <= INT16_MAX; ++id) {
        if (used.count(static_cast<int16_t>(id)) == 0)
            return static_cast<int16_t>(id);
    }
    // Reached when all 32768 ids from 0 to 32767 are taken; 32767 is then given once more.
    return INT16_MAX;
}

// ---- adding -----------------------------------------------------------------

void link_Add(EntData* parent, EntData* child, uint8_t type, int16_t id, uint8_t state) {
    // An existing link between the two is not looked for, so calling this twice adds two pairs.
    if (parent == nullptr || child == nullptr || parent == child)
        return;
    // One walk of the parent's list finds both its end and its largest id: a
    // definition with thousands of instances gains each one without walking
    // its list twice.
    int32_t largest = INT16_MIN;
    bool remember = false;
    LinkRecord** parentTail = FindEnd(parent, &largest, &remember);
    // Id 0 asks for a free one, taken from the parent's list and written on both records. An empty
    // list gives 0 and a largest id of 7 gives 8; only at 32767 does link_NextFreeId search the
    // list again.
    if (id == 0)
        id = parent->LinkHead() == nullptr ? 0
             : largest < INT16_MAX         ? static_cast<int16_t>(largest + 1)
                                           : link_NextFreeId(parent->LinkHead());
    LinkRecord* onParent = MakeRecord(parent, child, type, LINK_ROLE_PARENT, state, id, 0, nullptr);
    LinkRecord* onChild = MakeRecord(child, parent, type, LINK_ROLE_CHILD, state, id, 0, nullptr);
    if (onParent == nullptr || onChild == nullptr) {
        // Half a pair would break the pair invariant: add neither.
        link_FreeRecord(onParent);
        link_FreeRecord(onChild);
        LOGGER_Error("link_Add -- out of memory, no link added", __FILE__, __LINE__);
        return;
    }
    // The slot found above is still the end of the list, since nothing has been appended to the
    // parent in between.
    AppendAt(parent, parentTail, onParent, largest, remember);
    link_AppendRecord(child, onChild);
}

void link_AddParents(EntData* const* parents, int count, EntData* child, uint8_t type, uint8_t state) {
    if (parents == nullptr || child == nullptr)
        return;
    // The child's end is found once and carried along, so adding many parents does not walk the
    // child's growing list each time.
    LinkRecord** tail = &child->LinkHead();
    while (*tail != nullptr)
        tail = &(*tail)->next;
    // The parents lie anywhere in memory: each one's link list head and id
    // are fetched a few parents ahead, so that linking thousands of them does
    // not wait on memory at every parent.
    constexpr int kAhead = 8;
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count && parents[i + kAhead] != nullptr) {
            __builtin_prefetch(&parents[i + kAhead]->LinkHead());
            __builtin_prefetch(&parents[i + kAhead]->Flags());
        }
        EntData* parent = parents[i];
        // Skipping the child itself also keeps the carried tail right: link_AppendRecord below
        // then never lengthens the child's own list.
        if (parent == nullptr || parent == child)
            continue;
        const int16_t id = link_NextFreeId(parent->LinkHead());
        LinkRecord* onParent = MakeRecord(parent, child, type, LINK_ROLE_PARENT, state, id, 0, nullptr);
        LinkRecord* onChild = MakeRecord(child, parent, type, LINK_ROLE_CHILD, state, id, 0, nullptr);
        if (onParent == nullptr || onChild == nullptr) {
            link_FreeRecord(onParent);
            link_FreeRecord(onChild);
            LOGGER_Error("link_AddParents -- out of memory, no link added", __FILE__, __LINE__);
            // Parents handled before this one stay linked, each with a complete pair.
            return;
        }
        link_AppendRecord(parent, onParent);
        onChild->next = nullptr;
        *tail = onChild;
        tail = &onChild->next;
    }
}

// Adds one side of a link with the id exactly as given, 0 included. A null partner is accepted and
// leaves an unresolved record with otherId -1.
LinkRecord* link_AddRecordExact(EntData* holder, EntData* other, uint8_t type, uint8_t role, uint8_t state,
                                int16_t id, int16_t extraLen, const void* extra) {
    if (holder == nullptr || holder == other)
        return nullptr;
    LinkRecord* r = MakeRecord(holder, other, type, role, state, id, extraLen, extra);
    if (r != nullptr)
        link_AppendRecord(holder, r);
    return r;
}

LinkRecord* link_AddRecord(EntData* holder, EntData* other, uint8_t type, uint8_t role, uint8_t state,
                           int16_t id, int16_t extraLen, const void* extra) {
    if (holder == nullptr || holder == other)
        return nullptr;
    // Here 0 means a free id from the holder's list, which is 0 again when that list is empty. Use
    // link_AddRecordExact to keep a given 0 in a list that already has records.
    if (id == 0)
        id = link_NextFreeId(holder->LinkHead());
    return link_AddRecordExact(holder, other, type, role, state, id, extraLen, extra);
}

// The partner gets no record, so a search from its side does not find this link. An id of 0 is
// stored as it is.
LinkRecord* link_AddOneSided(EntData* holder, EntData* other, int16_t id, uint8_t type) {
    if (holder == nullptr || holder == other)
        return nullptr;
    LinkRecord* r = MakeRecord(holder, other, type, LINK_ROLE_PARENT, LINK_STATE_NORMAL, id, 0, nullptr);
    if (r != nullptr)
        link_AppendRecord(holder, r);
    return r;
}

// ---- queries ----------------------------------------------------------------

bool link_FindChild(LinkRecord* list, uint8_t type, int n, EntData** out) {
    if (out != nullptr)
        *out = nullptr;
    if (n <= 0)
        return false;
    int counted = 0;
    for (LinkRecord* r = list; r != nullptr; r = r->next) {
        // Unresolved children are passed over without being counted, while deleted ones are still
        // found: unlike link_Matches, this search does not test for live partners.
        if (r->role != LINK_ROLE_PARENT || r->other == nullptr || !TypeAccepts(r, type))
            continue;
        if (++counted == n) {
            if (out != nullptr)
                *out = r->other;
            return true;
        }
    }
    return false;
}

bool link_FindParent(LinkRecord* list, uint8_t type, int n, EntData** out) {
    if (out != nullptr)
        *out = nullptr;
    if (n <= 0)
        return false;
    int counted = 0;
    for (LinkRecord* r = list; r != nullptr; r = r->next) {
        if (r->role != LINK_ROLE_CHILD || !TypeAccepts(r, type))
            continue;
        // Unresolved parents do count here. With parents A, unresolved, B, n = 1 gives A, n = 2
        // gives false and n = 3 gives B.
        if (++counted == n) {
            // An unresolved parent ends the caller's n = 1, 2, ... loop.
            if (r->other == nullptr)
                return false;
            if (out != nullptr)
                *out = r->other;
            return true;
        }
    }
    return false;
}

void link_ForEachChild(LinkRecord* list, uint8_t type, LinkVisitFn function, void* argument) {
    if (function == nullptr)
        return;
    for (LinkRecord* r = list; r != nullptr;) {
        // Read before the callback runs, so the callback may remove the record being visited; the
        // record after it must survive the call.
        LinkRecord* next = r->next;
        // Callbacks are never handed a null partner (an unresolved record).
        if (r->role == LINK_ROLE_PARENT && r->other != nullptr && (type == LINK_ALL || r->type == type)) {
            // A callback returning 0 ends the walk.
            if (function(r->other, argument) == 0)
                return;
        }
        r = next;
    }
}

void link_ForEachParent(EntData* entity, uint8_t type, LinkVisitFn function, void* argument) {
    if (entity == nullptr || function == nullptr)
        return;
    for (LinkRecord* r = entity->LinkHead(); r != nullptr;) {
        LinkRecord* next = r->next;
        // A record naming its own holder is skipped, so the callback is not handed the entity it
        // started from.
        if (r->role == LINK_ROLE_CHILD && r->other != nullptr && r->other != entity &&
            (type == LINK_ALL || r->type == type)) {
            if (function(r->other, argument) == 0)
                return;
        }
        r = next;
    }
}

bool link_Matches(const LinkRecord* record, uint8_t role, uint8_t filter) {
    // Deleted partners never match, so link_CollectOfType, link_CountOfType and link_NextMatch see
    // live ones only.
    if (record == nullptr || !IsLive(record->other) || record->role != role)
        return false;
    switch (filter) {
        case LINK_HISTORY_ONLY:
            return record->state == LINK_STATE_HISTORY;
        case LINK_ALL_BUT_HISTORY:
            return record->state != LINK_STATE_HISTORY;
        case LINK_ALL:
            return true;
        default:
            return record->type == filter;
    }
}

int32_t link_CollectOfType(kelList* out, EntData* entity, uint8_t role, uint8_t filter) {
    if (out != nullptr)
        out->RemoveAll();
    if (entity == nullptr)
        return 0;
    int32_t count = 0;
    for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        if (!link_Matches(r, role, filter))
            continue;
        // When the list cannot take another entry the walk ends, so the count equals what out
        // holds. With a null out the records are just counted.
        if (out != nullptr && !out->Add(r->other))
            break;
        ++count;
    }
    return count;
}

int32_t link_CountOfType(EntData* entity, uint8_t role, uint8_t filter) {
    return link_CollectOfType(nullptr, entity, role, filter);
}

// Start with a null after, then pass the record returned last; that record must still be in its
// list, because the walk goes on from its next pointer.
LinkRecord* link_NextMatch(EntData* entity, LinkRecord* after, uint8_t role, uint8_t filter, EntData** out) {
    if (out != nullptr)
        *out = nullptr;
    LinkRecord* r = after != nullptr ? after->next : (entity != nullptr ? entity->LinkHead() : nullptr);
    for (; r != nullptr; r = r->next) {
        if (link_Matches(r, role, filter)) {
            if (out != nullptr)
                *out = r->other;
            return r;
        }
    }
    return nullptr;
}

bool link_FindHistoryParent(EntData* entity, int n, EntData** out) {
    if (out != nullptr)
        *out = nullptr;
    if (entity == nullptr || n <= 0)
        return false;
    int counted = 0;
    for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        // The counter stands last in the condition so that it rises for live history parents only.
        // Deleting one therefore shifts the numbers of those behind it.
        if (r->role == LINK_ROLE_CHILD && r->state == LINK_STATE_HISTORY && IsLive(r->other) &&
            ++counted == n) {
            if (out != nullptr)
                *out = r->other;
            return true;
        }
    }
    return false;
}

bool link_FindHistoryChild(EntData* entity, int n, EntData** out, bool throughSplit) {
    if (out != nullptr)
        *out = nullptr;
    if (entity == nullptr || n <= 0)
        return false;
    // When the solid has been split, its pieces hang from the split solid and not from the entity,
    // so n counts the children of the split solid and the entity's own history records are not
    // looked at.
    if (throughSplit) {
        EntData* split = nullptr;
        if (link_FindChild(entity->LinkHead(), LINK_SOLID_SPLIT, 1, &split) && IsLive(split) &&
            split->Type() == ENT_SOLID && split->IsSubType(SOLID_SPLIT)) {
            EntData* piece = nullptr;
            if (!link_FindChild(split->LinkHead(), LINK_SOLID_SPLIT, n, &piece))
                return false;
            // A deleted piece gives true with a null out: the number exists, so a caller counting
            // n upwards goes on to the next piece.
            if (out != nullptr && IsLive(piece))
                *out = piece;
            return true;
        }
    }
    int counted = 0;
    for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        if (r->role == LINK_ROLE_PARENT && r->state == LINK_STATE_HISTORY && IsLive(r->other) &&
            ++counted == n) {
            if (out != nullptr)
                *out = r->other;
            return true;
        }
    }
    return false;
}

LinkRecord* link_FirstHistoryChild(EntData* entity, EntData** out) {
    return link_NextMatch(entity, nullptr, LINK_ROLE_PARENT, LINK_HISTORY_ONLY, out);
}

bool link_FindNthOfType(LinkRecord* list, EntData** out, uint8_t type, int n) {
    if (out != nullptr)
        *out = nullptr;
    if (n <= 0)
        return false;
    int counted = 0;
    for (LinkRecord* r = list; r != nullptr; r = r->next) {
        // Both roles count here, parents and children alike, and an unresolved record gives true
        // with a null out.
        if (r->type == type && ++counted == n) {
            if (out != nullptr)
                *out = r->other;
            return true;
        }
    }
    return false;
}

// With several links between the two, the first in list order is returned; use
// link_FindRecordOfType when the kind matters.
LinkRecord* link_FindRecordTo(EntData* entity, const EntData* target) {
    if (entity == nullptr || target == nullptr)
        return nullptr;
    for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        if (r->other == target)
            return r;
    }
    return nullptr;
}

LinkRecord* link_FindRecordOfType(const EntData* target, EntData* holder, uint8_t type) {
    if (holder == nullptr)
        return nullptr;
    for (LinkRecord* r = holder->LinkHead(); r != nullptr; r = r->next) {
        // The list searched is the holder's, the second argument. A null target is not refused and
        // finds an unresolved record of that kind.
        if (r->type == type && r->other == target)
            return r;
    }
    return nullptr;
}

int16_t link_Count(const EntData* entity) {
    if (entity == nullptr)
        return 0;
    int32_t count = 0;
    // The count stops at 32767, the largest value the return type holds.
    for (const LinkRecord* r = entity->LinkHead(); r != nullptr && count < INT16_MAX; r = r->next)
        ++count;
    return static_cast<int16_t>(count);
}

bool link_SolidsRelated(EntData* a, EntData* b) {
    if (a == nullptr || b == nullptr || a->LinkHead() == nullptr || b->LinkHead() == nullptr)
        return false;
    if (a->Type() != ENT_SOLID || b->Type() != ENT_SOLID)
        return false;
    LinkServices& s = link_Services();
    // The comparison is made between the top solids, so two features are judged by the solids they
    // lead up to.
    EntData* ta = s.Solid_FindTopSolid(a);
    EntData* tb = s.Solid_FindTopSolid(b);
    if (ta == nullptr || tb == nullptr)
        return false;
    EntData* pa = nullptr;
    EntData* pb = nullptr;
    link_FindParent(ta->LinkHead(), LINK_ALL, 1, &pa);
    link_FindParent(tb->LinkHead(), LINK_ALL, 1, &pb);
    // Related when both tops have the same first parent, or when one top is the first parent or
    // that parent's first parent of the other. Links further up or through later parents do not
    // count.
    if (pa != nullptr && pa == pb)
        return true;
    if (pb != nullptr) {
        EntData* pbParent = nullptr;
        link_FindParent(pb->LinkHead(), LINK_ALL, 1, &pbParent);
        if (pb == ta || pbParent == ta)
            return true;
    }
    if (pa != nullptr) {
        EntData* paParent = nullptr;
        link_FindParent(pa->LinkHead(), LINK_ALL, 1, &paParent);
        if (pa == tb || paParent == tb)
            return true;
    }
    return false;
}

void link_SelectAncestors(EntData* entity) {
    if (entity == nullptr)
        return;
    // The graph may hold cycles: each entity is visited once.
    std::unordered_set<EntData*> seen{entity};
    std::vector<EntData*> pending{entity};
    while (!pending.empty()) {
        EntData* e = pending.back();
        pending.pop_back();
        // The starting entity is selected as well, not just its ancestors.
        e->Flags().SetSelected(1);
        EntData* parent = nullptr;
        for (int n = 1; link_FindParent(e->LinkHead(), LINK_ALL, n, &parent); ++n) {
            // The insertion succeeds once per entity, so a parent reached along two paths, or back
            // through a cycle, is not queued again.
            if (parent != nullptr && seen.insert(parent).second)
                pending.push_back(parent);
        }
    }
}

// ---- record operations ------------------------------------------------------

void link_SetRecordTarget(EntData* target, LinkRecord* record) {
    if (record == nullptr)
        return;
    link_ForgetRunEnds();  // the record may be in a list
    record->other = target;
    record->otherId = target != nullptr ? target->GetId() : -1;
}

void link_OverwriteRecord(EntData* target, LinkRecord* record, const LinkRecord* source) {
    if (record == nullptr || source == nullptr)
        return;
    // link_CopyRecord clears next, so it is kept aside and put back; without that the rest of the
    // list would be lost.
    LinkRecord* next = record->next;
    link_CopyRecord(source, record);
    // The copy has brought along the source's partner, so the target is set after it.
    link_SetRecordTarget(target, record);
    record->next = next;
}

// ---- instance transforms ----------------------------------------------------

void link_SetCopyTransform(LinkRecord* record, const Matrix3D& matrix) {
    if (record == nullptr)
        return;
    // Replaces any extra bytes the record had, so their length is the mark by which
    // link_GetCopyTransform knows a transform.
    record->extra.resize(sizeof(Matrix3D));
    std::memcpy(record->extra.data(), &matrix, sizeof(Matrix3D));
}

bool link_GetCopyTransform(const LinkRecord* record, Matrix3D* matrix) {
    // On false the caller's matrix is left untouched. A null matrix merely asks whether the record
    // carries a transform.
    if (record == nullptr || record->extra.size() != sizeof(Matrix3D))
        return false;
    if (matrix != nullptr)
        std::memcpy(static_cast<void*>(matrix), record->extra.data(), sizeof(Matrix3D));
    return true;
}

int16_t Instance_GetTransformKind(EntData* entity) {
    if (entity == nullptr)
        return -1;
    for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        // The first resolved copy link decides: once it is found the function returns, with -1 if
        // neither side of it carries a transform.
        if (r->role != LINK_ROLE_CHILD || r->type != LINK_COPY || r->other == nullptr)
            continue;
        // The instance's own record naming its source carries the transform
        // (as the instances write it and old documents are converted); a
        // transform kept on the source's record naming the instance is read too.
        Matrix3D own;
        if (link_GetCopyTransform(r, &own))
            return own.GetType();
        for (LinkRecord* p = r->other->LinkHead(); p != nullptr; p = p->next) {
            if (p->role == LINK_ROLE_PARENT && p->type == LINK_COPY && p->other == entity) {
                Matrix3D m;
                return link_GetCopyTransform(p, &m) ? m.GetType() : static_cast<int16_t>(-1);
            }
        }
        return -1;
    }
    return -1;
}
