// Change propagation and regeneration over the link graph (see linkregen.h).
#include "modeling/cad_entities/links/linkregen.h"

#include <unordered_set>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/ports/status_port.h"

namespace {

uint8_t g_regenPhase = 0;

bool IsLive(const EntData* e) {
    return e != nullptr && e->Flags().deleteState == ENT_LIVE;
}

bool IsMarked(const EntData* e) {
    return e->Flags().needsRegen != 0;
}

bool IsSolid(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID;
}

// Keeps the kernel's Escape polling off while a regeneration runs and gives
// the previous setting back afterwards.
class EscapeInterruptOff {
  public:
    EscapeInterruptOff() {
        if (globals != nullptr) {
            kept_ = globals->KernelInterruptible;
            globals->KernelInterruptible = 0;
        }
    }
    ~EscapeInterruptOff() {
        if (globals != nullptr)
            globals->KernelInterruptible = kept_;
    }
    EscapeInterruptOff(const EscapeInterruptOff&) = delete;
    EscapeInterruptOff& operator=(const EscapeInterruptOff&) = delete;

  private:
    uint8_t kept_ = 0;
};

template <class Fn>
void ForEachModelEntity(Fn fn) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        if (EntData* ent = e->GetEntity())
            fn(ent);
    }
}

// The parents of an entity in list order, up to the first unresolved record
// (where link_FindParent's n = 1, 2, ... loop would stop). Taken as a copy so
// that an update that relinks the entity cannot pull the list from under the walk.
std::vector<EntData*> ParentsOf(EntData* entity) {
    std::vector<EntData*> parents;
    for (LinkRecord* r = entity->LinkHead(); r != nullptr; r = r->next) {
        if (r->role != LINK_ROLE_CHILD)
            continue;
        if (r->other == nullptr)
            break;
        parents.push_back(r->other);
    }
    return parents;
}

// The live marked entities of the model list and their live marked parents,
// each after its parents: a depth-first walk through the parent records (up
// to the first unresolved one, as link_RegenerateParents goes) on an explicit
// stack. A parent met again while its own parents are being walked closes a
// cycle and is taken where it was first met, as the regeneration guard does.
std::vector<EntData*> MarkedParentsFirst() {
    std::vector<EntData*> order;
    std::unordered_set<const EntData*> seen;
    std::vector<std::pair<EntData*, LinkRecord*>> stack;
    auto wanted = [&](EntData* e) { return IsLive(e) && IsMarked(e) && seen.count(e) == 0; };
    ForEachModelEntity([&](EntData* start) {
        if (!wanted(start))
            return;
        seen.insert(start);
        stack.emplace_back(start, start->LinkHead());
        while (!stack.empty()) {
            LinkRecord* r = stack.back().second;
            if (r == nullptr || (r->role == LINK_ROLE_CHILD && r->other == nullptr)) {
                order.push_back(stack.back().first);
                stack.pop_back();
                continue;
            }
            stack.back().second = r->next;
            if (r->role == LINK_ROLE_CHILD && wanted(r->other)) {
                seen.insert(r->other);
                stack.emplace_back(r->other, r->other->LinkHead());
            }
        }
    });
    return order;
}

}  // namespace

uint8_t link_GetRegenPhase() {
    return g_regenPhase;
}

void link_SetRegenPhase(uint8_t phase) {
    g_regenPhase = phase;
}

LinkRegenPhaseScope::LinkRegenPhaseScope(uint8_t phase) : previous_(g_regenPhase) {
    g_regenPhase = phase;
}

LinkRegenPhaseScope::~LinkRegenPhaseScope() {
    g_regenPhase = previous_;
}

bool link_PropagationEnabled() {
    return globals == nullptr || globals->LinkUpdateEnabled != 0;
}

// ---- propagation ------------------------------------------------------------

bool link_PropagatesTo(EntData* child) {
    if (child == nullptr)
        return false;
    const int32_t type = child->Type();
    if (type == ENT_RENDER_PROPS || type == ENT_MODEL_RENDER_PROPS)
        return false;
    if (type == ENT_SOLID && child->IsSubType(SOLID_HISTORY_HOLDER)) {
        EntData* any = nullptr;
        return link_FindChild(child->LinkHead(), LINK_ALL, 1, &any);
    }
    if (!link_Services().SketchIsActive())
        return true;
    return !(type == ENT_SOLID && child->IsSubType(SOLID_SKETCH));
}

bool link_Propagate(int opt, EntData* entity) {
    if (opt != 0 && opt != 1) {
        LOGGER_Error("opt == 0 || opt == 1", __FILE__, __LINE__);
        opt = 0;
    }
    if (!link_PropagationEnabled() || !IsLive(entity))
        return false;
    // An entity already marked has passed its mark on: this ends every walk
    // that comes back to it, cycles included.
    if (IsMarked(entity))
        return true;

    bool marked = false;
    if (opt == 1) {
        entity->Flags().SetNeedsRegen(1);
        marked = true;
    }
    // Depth first through the role-1 records, in list order, on an explicit
    // stack: a chain of thousands of entities must not exhaust the call stack.
    std::vector<LinkRecord*> stack{entity->LinkHead()};
    while (!stack.empty()) {
        LinkRecord* r = stack.back();
        if (r == nullptr) {
            stack.pop_back();
            continue;
        }
        stack.back() = r->next;
        if (r->role != LINK_ROLE_PARENT)
            continue;
        EntData* child = r->other;
        if (!IsLive(child) || IsMarked(child) || !link_PropagatesTo(child))
            continue;
        child->Flags().SetNeedsRegen(1);
        marked = true;
        stack.push_back(child->LinkHead());
    }

    if (!marked || g_regenPhase == 2)
        return true;
    LinkServices& s = link_Services();
    if (!s.SketchIsActive()) {
        s.EnableRegenerate(true);
        s.EditBarLayout();
    }
    if (g_regenPhase == 1)
        g_regenPhase = 2;
    return true;
}

// ---- regeneration -----------------------------------------------------------

bool entlist_CountNeedsRegen(int32_t* count) {
    if (count != nullptr)
        *count = 0;
    if (ModelList == nullptr)
        return false;
    int32_t found = 0;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* ent = e->GetEntity();
        if (ent == nullptr || !IsLive(ent) || !IsMarked(ent))
            continue;
        ++found;
        if (count == nullptr)
            break;
    }
    if (count != nullptr)
        *count = found;
    return found > 0;
}

bool link_ParentNeedsRegen(EntData* parent, EntData* child) {
    if (parent == nullptr)
        return false;
    if (IsMarked(parent))
        return true;
    LinkServices& s = link_Services();
    const int32_t type = parent->Type();
    if (type == ENT_SOLID) {
        if (parent->IsSubType(SOLID_SPLIT))
            return IsSolid(child) && child->IsSubType(SOLID_SPLIT_PIECE) && !s.HasKernelBody(*child);
        return !s.HasKernelBody(*parent);
    }
    if (type == ENT_ASURF) {
        const uint8_t sub = parent->IsSubType();
        return (sub < 50 || sub > 54) && !s.HasKernelBody(*parent);
    }
    if (type == ENT_ACURVE && parent->IsSubType(1)) {
        EntData* carrier = nullptr;
        if (link_FindParent(parent->LinkHead(), LINK_EDGE_SURF, 1, &carrier) && carrier != nullptr &&
            (carrier->Type() == ENT_SOLID || carrier->Type() == ENT_ASURF))
            return !s.HasKernelBody(*carrier);
    }
    return false;
}

bool link_RegenerateSketchOfParents(EntData* entity) {
    if (entity == nullptr || entity->Type() != ENT_ASURF || !entity->IsSubType(ASURF_SKETCH_REGION))
        return true;
    for (EntData* q : ParentsOf(entity)) {
        EntData* sketch = nullptr;
        if (link_FindChild(q->LinkHead(), LINK_SKETCH, 1, &sketch) && sketch != nullptr && IsMarked(sketch)) {
            if (!sketch->Update())
                return false;
        }
    }
    return true;
}

bool link_RegenerateParents(EntData* entity) {
    if (!IsLive(entity))
        return true;
    FlagData& flags = entity->Flags();
    flags.SetBits(FLAG_REGEN_GUARD);
    for (EntData* p : ParentsOf(entity)) {
        // A parent whose own parents are being rebuilt right now closes a cycle: skip it.
        if (!IsLive(p) || p->Flags().TestBits(FLAG_REGEN_GUARD, 1))
            continue;
        link_RegenerateSketchOfParents(p);
        if (link_ParentNeedsRegen(p, entity) && !p->Update()) {
            flags.ClearBits(FLAG_REGEN_GUARD);
            return false;
        }
    }
    flags.ClearBits(FLAG_REGEN_GUARD);
    return true;
}

bool link_RegenerateOne(EntData* entity, int32_t total, int32_t* position, bool* redrawNeeded) {
    if (!IsLive(entity) || !IsMarked(entity))
        return true;
    // A parent that failed leaves this entity marked, and that is a failure
    // of this entity's regeneration too.
    if (!link_RegenerateParents(entity))
        return false;
    LinkServices& s = link_Services();
    char name[256] = {0};
    const char* shown = entity->GetName(name, static_cast<int>(sizeof(name)));
    std::string text = s.GetText(LINK_TEXT_REGENERATING);
    if (shown != nullptr)
        text += shown;
    int32_t step = position != nullptr ? *position : 1;
    status_Port().ui_SpinBusy(text, total, step);
    if (position != nullptr)
        ++*position;

    const bool visible = entity->IsVisible();
    const bool inSheet = visible && s.IsInActiveSheetView(*entity);
    if (inSheet)
        entity->DrawAs(5);
    else if (visible && redrawNeeded != nullptr)
        *redrawNeeded = true;
    const bool ok = entity->Update() != 0;
    if (inSheet)
        entity->DrawAs(5);
    if (!ok && IsLive(entity))
        entity->Flags().SetNeedsRegen(1);
    return ok;
}

bool link_RegenerateSolids(bool* redrawNeeded) {
    bool ok = true;
    bool any = false;
    LinkServices& s = link_Services();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr && ok; e = e->Next()) {
        EntData* ent = e->GetEntity();
        if (ent == nullptr)
            continue;
        // Scratch mark: the kernel interface sets it on every entity given a new body.
        ent->Flags().currentPoint = 0;
        if (!IsSolid(ent) || ent->IsSubType(SOLID_SKETCH) || !IsMarked(ent))
            continue;
        if (!IsLive(ent)) {
            ent->Flags().SetNeedsRegen(0);
            continue;
        }
        if (!s.feat_RegenerateChain(*ent))
            ok = false;
        if (redrawNeeded != nullptr)
            *redrawNeeded = true;
        any = true;
    }
    if (any) {
        ForEachModelEntity([](EntData* ent) {
            if (IsSolid(ent) && IsMarked(ent) && ent->Flags().currentPoint != 0)
                ent->Flags().SetNeedsRegen(0);
        });
    }
    return ok;
}

void link_ClearAllMarks() {
    bool any = false;
    ForEachModelEntity([&](EntData* ent) {
        if (IsMarked(ent)) {
            ent->Flags().SetNeedsRegen(0);
            any = true;
        }
    });
    if (any) {
        LinkServices& s = link_Services();
        s.EnableRegenerate(false);
        s.EditBarLayout();
    }
}

void link_KeepRegenerateEnabled() {
    // Any live entity still marked keeps the command available, so that the
    // user can retry what failed.
    bool any = false;
    ForEachModelEntity([&](EntData* ent) { any = any || (IsLive(ent) && IsMarked(ent)); });
    if (any) {
        LinkServices& s = link_Services();
        s.EnableRegenerate(true);
        s.EditBarLayout();
    }
}

std::vector<EntData*> link_MarkedEntities() {
    std::vector<EntData*> marked;
    ForEachModelEntity([&](EntData* ent) {
        if (IsLive(ent) && IsMarked(ent))
            marked.push_back(ent);
    });
    return marked;
}

bool link_RegenerateDirty(int strict) {
    LinkServices& s = link_Services();
    EscapeInterruptOff escapeOff;
    bool result = true;
    bool walked = false;
    bool redrawNeeded = false;
    std::unordered_set<const EntData*> failed;

    // One walk counts the live entities to rebuild and notes whether any
    // entity at all carries a mark.
    int32_t count = 0;
    bool anyMarked = false;
    ForEachModelEntity([&](EntData* ent) {
        if (!IsMarked(ent))
            return;
        anyMarked = true;
        if (IsLive(ent))
            ++count;
    });
    s.ActivateDrawWindow();
    g_regenPhase = 1;
    if (count > 0) {
        if (s.SketchIsActive()) {
            result = s.SketchSolveActive();
        } else {
            result = link_RegenerateSolids(&redrawNeeded);
            if (result) {
                walked = true;
                int32_t position = 1;
                auto regenerate = [&](EntData* ent) {
                    if (failed.count(ent) == 0 && !link_RegenerateOne(ent, count, &position, &redrawNeeded)) {
                        failed.insert(ent);
                        result = false;
                    }
                };
                // Marked parents first, so that each entity finds its parents
                // rebuilt and no chain of dependents turns into a chain of
                // nested updates on the call stack.
                for (EntData* ent : MarkedParentsFirst())
                    regenerate(ent);
                // Then the model list in order, for what those updates marked.
                ForEachModelEntity(regenerate);
            }
        }
    }
    if (redrawNeeded)
        refresh_Port().RedrawCurrentView();
    s.EnableRegenerate(false);
    s.EditBarLayout();
    g_regenPhase = 0;
    status_Port().ui_EndProgress();
    designexplorer_Port().RefreshTree(1);

    if (result) {
        // Nothing was marked when the pass began: there is nothing to clear
        // (the usual case after an edit that changed no linked entity).
        if (anyMarked)
            link_ClearAllMarks();
    } else {
        // A strict pass leaves every mark for the next attempt. A lenient pass
        // drops the marks of what it got through but keeps every entity that
        // failed (or whose parents did) marked, and still reports the failure.
        if (!strict && walked) {
            ForEachModelEntity([&](EntData* ent) {
                if (failed.count(ent) == 0)
                    ent->Flags().SetNeedsRegen(0);
            });
        }
        link_KeepRegenerateEnabled();
    }
    return result;
}

bool link_RegenerateCommand() {
    const bool ok = link_RegenerateDirty(1);
    if (!ok)
        link_ShowMessage(LINK_TEXT_REGEN_FAILED, LINK_TEXT_REGEN_FAILED_TITLE);
    return ok;
}

void link_RegenerateSketchMarked() {
    EscapeInterruptOff escapeOff;
    link_Services().ActivateDrawWindow();
    ForEachModelEntity([](EntData* ent) {
        if (!ent->IsVisible() || !IsMarked(ent) || ent->Type() == ENT_ASURF || ent->Type() == ENT_SOLID)
            return;
        ent->DrawAs(5);
        ent->Update();
        ent->DrawAs(5);
    });
}

bool ent_PlayIfSound(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_SOUND;
}
