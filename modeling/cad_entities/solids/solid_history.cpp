// Feature histories of solids and the services other subsystems call on solids
// (see solid_history.h).
#include "modeling/cad_entities/solids/solid_history.h"

#include <cmath>
#include <cstddef>
#include <unordered_set>

#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/features/mesh_bodies.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/body_xform.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/cad_entities/solids/solid_render.h"
#include "modeling/undo/hook/undo.h"

namespace {

// The link kind of a hole's placement and the solid kinds this file names.
constexpr uint8_t kLinkFeaturePoint = 124;
// Solid_CollectOwnFaceIds treats this kind apart. The switch in Solid_FindReferenceOwner handles
// the same value as the literal 244, so the two must stay equal.
constexpr uint8_t kDeform = 244;

// Null until solid_SetPlacementSource installs a callback. Solid_SwapInPlacedBody tests for null,
// and without a callback it shows the body unmoved.
SolidPlacementSource g_placement = nullptr;

bool IsSolid(const EntData* e) {
    return e != nullptr && e->Type() == ENT_SOLID;
}

bool Live(const EntData* e) {
    return e != nullptr && e->Flags().deleteState == ENT_LIVE;
}

// The first suspended parent that is a solid.
EntData* SuspendedSolidParent(EntData* e) {
    EntData* parent = nullptr;
    // Link searches here count from 1 and end when the finder returns false. A parent that is not
    // a solid is skipped and does not end the search.
    for (int n = 1; link_FindHistoryParent(e, n, &parent); ++n) {
        if (IsSolid(parent))
            return parent;
    }
    return nullptr;
}

// The first suspended child, looking through a live split holder.
EntData* SuspendedChild(EntData* e) {
    EntData* child = nullptr;
    return link_FindHistoryChild(e, 1, &child, true) ? child : nullptr;
}

// The first live child of any link type.
EntData* FirstLiveChild(EntData* e) {
    EntData* child = nullptr;
    // The entity is dereferenced for its link list, so it must not be null. Children in any delete
    // state other than ENT_LIVE are passed over.
    for (int n = 1; link_FindChild(e->LinkHead(), LINK_ALL, n, &child); ++n) {
        if (Live(child))
            return child;
    }
    return nullptr;
}

// The chain from the solid down its first suspended children (else first live
// children), each once.
std::vector<EntData*> ChainFrom(EntData* solid) {
    std::vector<EntData*> chain;
    std::unordered_set<const EntData*> seen;
    // The insert both records the entity and ends the loop on a repeat: links A to B and back to A
    // give the chain A, B. A solid that is not null therefore gives at least one element, itself
    // at index 0, which callers rely on.
    for (EntData* e = solid; e != nullptr && seen.insert(e).second;) {
        chain.push_back(e);
        // A live child is followed just where no suspended one exists, so a live branch cannot
        // divert the chain from the history.
        EntData* next = SuspendedChild(e);
        e = next != nullptr ? next : FirstLiveChild(e);
    }
    return chain;
}

// Tells whether the solid carries the face (kind 1) or edge (kind 2) identifier. With a body the
// kernel query decides; without one the identifier lists stored on the solid stand in, so a solid
// whose body is not built can still be found.
bool HasId(EntData* solid, int32_t id, int kind) {
    SolidClass* s = solid_Of(solid);
    if (s == nullptr)
        return false;
    if (s->Body())
        return GEI_HasSubEntityId(id, s, kind, false) != 0;
    const std::vector<int32_t>& ids = kind == 1 ? s->FaceIds() : s->data.EdgeIds;
    for (int32_t i : ids)
        if (i == id)
            return true;
    return false;
}

// A hole among the solid and its parents (depth first, every link kind) placed
// at the point.
SolidClass* HoleAt(EntData* e, const Pt3D& point, std::unordered_set<const EntData*>* seen) {
    // The set is shared by the whole recursion, so a parent reached by two routes is examined once
    // and a loop of links ends. The caller must pass it in empty for a new search.
    if (e == nullptr || !seen->insert(e).second)
        return nullptr;
    if (SolidClass* s = solid_Of(e)) {
        const uint8_t sub = s->IsSubType();
        // This is a range test, so it depends on the hole kinds being numbered without strangers
        // between holePlain and holeCone. The point count is checked before RefPts(0) is read.
        if (sub >= solidsub::holePlain && sub <= solidsub::holeCone && s->NumDefPts() > 0) {
            const Pt3D p = s->RefPts(0);
            // Each axis is compared by itself: x of 10.0 and 10.0000005 match, 10.0 and 10.000002
            // do not.
            if (std::fabs(p.x - point.x) <= 1e-6 && std::fabs(p.y - point.y) <= 1e-6 &&
                std::fabs(p.z - point.z) <= 1e-6)
                return s;
        }
    }
    EntData* parent = nullptr;
    for (int n = 1; link_FindParent(e->LinkHead(), LINK_ALL, n, &parent); ++n) {
        if (SolidClass* hole = HoleAt(parent, point, seen))
            return hole;
    }
    return nullptr;
}

// The last entity of the walk from `start` by `step` before the walk ends or
// comes back to an entity it passed. Feature chains of thousands of solids are
// walked on every Feature Tree refresh, so the walk keeps no set of what it
// passed: a marker left on the walker at every power of two of steps (Brent's
// loop test) is met again only when the walk loops. Only a walk that loops, in
// a damaged document, is walked again with a set, to stop where a set stops.
template <class Step>
EntData* WalkToEnd(EntData* start, Step step) {
    // Neither start nor the entity handed to step is null. Step must give the same answer when
    // asked twice, because a looping walk is repeated from the start.
    EntData* marker = start;
    EntData* at = start;
    std::size_t power = 1, length = 0;
    for (EntData* next = step(at); next != nullptr; next = step(at)) {
        // For S, A, B and back to A: the marker moves to A after the first step, B follows, and
        // the next step meets A again. The second walk records S, A and B, finds A already known,
        // and returns B. An entity that leads straight to itself is returned at once.
        if (next == marker) {
            std::unordered_set<const EntData*> seen{start};
            EntData* end = start;
            for (EntData* n = step(end); n != nullptr && seen.insert(n).second; n = step(end))
                end = n;
            return end;
        }
        at = next;
        // The marker moves after 1, 2, 4, 8 steps and so on. The growing gap ensures that it
        // finally lies inside a loop and stays there for at least one full turn.
        if (++length == power) {
            marker = at;
            power *= 2;
            length = 0;
        }
    }
    return at;
}

}  // namespace

// ---- walks --------------------------------------------------------------------------------

EntData* Solid_FindTopSolid(EntData* entity) {
    // An entity that is not a solid comes back unchanged, and so does null.
    if (!IsSolid(entity))
        return entity;
    return WalkToEnd(entity, [](EntData* e) { return SuspendedSolidParent(e); });
}

EntData* Solid_FindFeatureOwner(EntData* entity, bool allowDeleted, bool allowHidden) {
    if (entity == nullptr)
        return nullptr;
    if (!IsSolid(entity))
        return entity;
    // Deleted and hidden solids are passed over on the way, never ended on early:
    // the walk goes to the end of the chain in every case.
    (void)allowDeleted;
    (void)allowHidden;
    // Suspended children alone are followed, unlike Solid_FindChainEnd, which goes on through live
    // children. The step does not check for solids, so the result can be an entity of another
    // type.
    return WalkToEnd(entity, [](EntData* e) { return SuspendedChild(e); });
}

EntData* Solid_FindChainEnd(EntData* entity) {
    if (!IsSolid(entity))
        return entity;
    const std::vector<EntData*> chain = ChainFrom(entity);
    // Safe to read without an emptiness test because the chain begins with the entity itself.
    return chain.back();
}

// Finds the entity that carries the properties of a whole history. A sketch or a holder is its own
// root; for other solids the holder is linked to the top solid, so going to the top first lets all
// members below it share one holder. Null means not a solid, no holder when create is false, or no
// list to add a new one to.
SolidClass* Solid_GetRootSolid(EntData* entity, bool create) {
    SolidClass* solid = solid_Of(entity);
    if (solid == nullptr)
        return nullptr;
    if (solid->IsSubType() == solidsub::sketch || solid->IsSubType() == solidsub::historyHolder)
        return solid;
    EntData* top = Solid_FindTopSolid(solid);
    EntData* found = nullptr;
    if (link_FindChild(top->LinkHead(), LINK_SOLID_HISTORY, 1, &found) && IsSolid(found)) {
        // A holder that is found is set live again, even when create is false, so a plain lookup
        // can change its state.
        found->Flags().SetDeleteState(ENT_LIVE);
        return solid_Of(found);
    }
    if (!create || ModelList == nullptr)
        return nullptr;
    auto* holder = new SolidClass();
    holder->SetSubType(solidsub::historyHolder);
    holder->Flags().hiddenState = 1;
    holder->ClearFacets();
    // The holder belongs to this function until the list accepts it, hence the delete on failure.
    // No link has been made at that point, so nothing else refers to it.
    if (!ModelList->Append(holder)) {
        delete holder;
        return nullptr;
    }
    // Undoing the command removes the holder and gives both lists back as they were.
    link_RecordUndo(holder, UNDO_REMOVE, 0);
    // Both link lists must be saved before link_Add changes them, otherwise undo would bring back
    // lists that already contain the new link.
    undo_SaveLinks(top);
    undo_SaveLinks(holder);
    link_Add(top, holder, LINK_SOLID_HISTORY, 0, LINK_STATE_NORMAL);
    if (top->HasName())
        holder->SetName(top->Name());
    // The history's render properties and decals go to the holder.
    for (uint8_t kind : {LINK_RENDER_PROPS, LINK_RENDER_DECAL}) {
        // Everything is collected before anything is moved. Moving changes the link lists that the
        // numbered search is walking, which could make it miss entries.
        std::vector<EntData*> gathered;
        for (EntData* member = top; member != nullptr;) {
            EntData* attached = nullptr;
            for (int n = 1; link_FindChild(member->LinkHead(), kind, n, &attached); ++n) {
                // Render properties count when they are live, decals when they are visible; the
                // rest stay where they are.
                const bool wanted = kind == LINK_RENDER_PROPS
                                        ? attached->Type() == ENT_RENDER_PROPS && Live(attached)
                                        : attached->Type() == ENT_RENDER_DECAL && attached->IsVisible();
                if (wanted)
                    gathered.push_back(attached);
            }
            EntData* next = SuspendedChild(member);
            member = next != member ? next : nullptr;
        }
        for (EntData* e : gathered) {
            // Saving comes before the old links are removed, so undo can return the attachment to
            // the member it came from.
            undo_SaveLinks(e);
            link_RemoveAll(e, 1, 0);
            link_Add(holder, e, kind, 0, LINK_STATE_NORMAL);
        }
    }
    holder->Update();
    return holder;
}

// ---- names, render properties, attributes -----------------------------------------------------

int Solid_PassRenderProps(EntData* source, EntData* target, int flags) {
    // The source is looked up without creating a holder and the target with. The source comes
    // first, so a source without a holder ends the call before the target gains one.
    SolidClass* from = Solid_GetRootSolid(source, false);
    if (from == nullptr || from->IsSubType() == solidsub::sketch)
        return 0;
    SolidClass* to = Solid_GetRootSolid(target, true);
    if (to == nullptr || to->IsSubType() == solidsub::sketch)
        return 0;
    // The flag bits combine: 1 is the name, 2 the material index, 4 the density, 8 the render
    // properties. Flags of 6 pass material and density. Bit 8 works on the two entities given, the
    // others on their roots. An unnamed source leaves the target's name alone.
    if ((flags & 8) != 0)
        solid_RenderServices().rend_CopyRenderProps(*source, *target, 1);
    if ((flags & 1) != 0 && from->HasName()) {
        char name[256];
        from->GetNameWrapper(name, static_cast<int>(sizeof(name)));
        to->SetNameWrapper(name);
    }
    if ((flags & 2) != 0)
        to->SetMaterialIndex(from->GetMaterialIndex());
    if ((flags & 4) != 0)
        to->SetDensity(from->GetDensity());
    return 0;
}

void Solid_RefreshHistoryHolder(EntData* solid) {
    // This creates the holder if the history has none. A sketch or a holder is its own root and is
    // left alone, as is an entity that is not a solid.
    SolidClass* root = Solid_GetRootSolid(solid, true);
    if (root == nullptr || root == solid)
        return;
    Solid_BuildHistoryHolder(*root);
    link_Propagate(0, root);
}

int Ent_CopyAttributes(EntData* from, EntData* to) {
    // The source decides whether a refresh happens, but the target's holder is the one refreshed,
    // and this comes before the copy. A target that is not a solid passes through the refresh
    // without effect.
    if (IsSolid(from))
        Solid_RefreshHistoryHolder(to);
    EntData::CopyAttributes(from, to);
    return 1;
}

// ---- what linked instances ask of a solid -----------------------------------------------------

EntData* SolidClass::RootSolid(bool create) {
    return Solid_GetRootSolid(this, create);
}

void SolidClass::CopyAttributesTo(EntData& to) const {
    // The attributes are read, never changed; the history holder refreshed is the target's.
    Ent_CopyAttributes(const_cast<SolidClass*>(this), &to);
}

void SolidClass::PassRenderProps(EntData& result, int mask) {
    Solid_PassRenderProps(this, &result, mask);
}

// ---- identifiers ------------------------------------------------------------------------------

bool Solid_FindIdInChain(int32_t id, EntData* solid, EntData** out, int kind) {
    // The search starts at the top solid, not at the one given, so when several members carry the
    // identifier the one nearest the top wins. On failure *out is left untouched;
    // Solid_FindReferenceOwner relies on that, while Solid_FindFeatureLink clears it beforehand.
    if (solid == nullptr)
        return false;
    std::unordered_set<const EntData*> seen;
    for (EntData* e = Solid_FindTopSolid(solid); e != nullptr && seen.insert(e).second;
         e = SuspendedChild(e)) {
        if (HasId(e, id, kind)) {
            if (out != nullptr)
                *out = e;
            return true;
        }
    }
    return false;
}

bool Solid_FindFeatureLink(EntData* solid, int32_t id, EntData** out, int kind) {
    if (out != nullptr)
        *out = nullptr;
    return Solid_FindIdInChain(id, solid, out, kind);
}

// Finds the solid that a feature's stored reference belongs to. The switch either names the owner
// directly or picks a face or edge identifier, which is then searched through the chain. False
// with *out null means that no owner was found.
bool Solid_FindReferenceOwner(EntData* entity, EntData** out) {
    SolidClass* solid = solid_Of(entity);
    if (out != nullptr)
        *out = nullptr;
    if (solid == nullptr)
        return false;
    EntData* found = nullptr;
    int32_t face = 0, edge = 0;
    bool byFace = false, byEdge = false;
    const auto& records = solid->data.BlendEdges;
    const uint8_t s = solid->IsSubType();
    switch (s) {
        case 175:
        case 176:
        case 211:
        case 235:
            // Without records no identifier is set, no search runs and the result is false.
            if (records && !records->empty()) {
                edge = records->front().EdgeId;
                byEdge = true;
            }
            break;
        case 200:
        case 201:
        case 202:
        case 218:
        case 219:
        case 220:
            found = Solid_FindTopSolid(solid);
            break;
        case 212:
        case 213:
        case 214:
        case 215:
        case 221:
        case 225:
        case 231:
        case 233:
        case 234:
        case 239:
        case 243:
        case 244:
            face = solid->RefFace1();
            byFace = true;
            break;
        case 230:
            // The first record's EdgeId is searched as a face here, unlike the kinds above that
            // search it as an edge. Without records the top solid is the answer.
            if (records && !records->empty()) {
                face = records->front().EdgeId;
                byFace = true;
            } else {
                found = Solid_FindTopSolid(solid);
            }
            break;
        case 236:
            // S1 tells what the two reference fields mean. With S1 of 1, RefFace1 of 7 and
            // RefFace2 of 12, face 12 and edge 7 are both searched: the owner of edge 7 is
            // returned if there is one, else the owner of face 12. Values other than 1 to 3 find
            // nothing.
            if (solid->data.S1 == 1) {
                face = solid->RefFace2();
                edge = solid->RefFace1();
                byFace = byEdge = true;
            } else if (solid->data.S1 == 2) {
                face = solid->RefFace1();
                byFace = true;
            } else if (solid->data.S1 == 3) {
                edge = solid->RefFace1();
                byEdge = true;
            }
            break;
        default:
            // Other kinds take the nearest suspended solid parent, not the top of the history.
            found = SuspendedSolidParent(solid);
            break;
    }
    // The face search first; an edge match replaces it, a failed edge search keeps it.
    EntData* match = nullptr;
    if (byFace && Solid_FindIdInChain(face, solid, &match, 1))
        found = match;
    if (byEdge && Solid_FindIdInChain(edge, solid, &match, 2))
        found = match;
    if (out != nullptr)
        *out = found;
    return found != nullptr;
}

// Lists the faces this solid adds to its first parent, in the solid's own order. With own faces 1,
// 3, 8, 9 and parent faces 1, 2, 3 the result is 8, 9. The return value is 1 in every case, so an
// empty list is the sign that nothing was found.
int Solid_CollectOwnFaceIds(EntData* entity, std::vector<int32_t>* out) {
    if (out == nullptr)
        return 1;
    out->clear();
    SolidClass* solid = solid_Of(entity);
    if (solid == nullptr)
        return 1;
    EntData* parent = nullptr;
    // One parent is looked at, of whatever link kind comes first. Without a parent all faces count
    // as the solid's own.
    link_FindParent(solid->LinkHead(), LINK_ALL, 1, &parent);
    IdList own;
    GEI_GetSubEntityIds(solid, 1, &own);
    if (parent == nullptr) {
        for (int32_t i = 0; i < own.GetCount(); ++i)
            out->push_back(*own.GetAt(i));
        return 1;
    }
    // This kind reports the face stored in RefFace1 and skips the comparison with the parent.
    if (solid->IsSubType() == kDeform) {
        out->push_back(solid->RefFace1());
        return 1;
    }
    IdList theirs;
    GEI_GetSubEntityIds(parent, 1, &theirs);
    std::unordered_set<int32_t> known;
    for (int32_t i = 0; i < theirs.GetCount(); ++i)
        known.insert(*theirs.GetAt(i));
    for (int32_t i = 0; i < own.GetCount(); ++i)
        if (known.count(*own.GetAt(i)) == 0)
            out->push_back(*own.GetAt(i));
    return 1;
}

// ---- the body of the chain's end on an intermediate solid -------------------------------------

SolidPlacementSource solid_SetPlacementSource(SolidPlacementSource source) {
    // The previous callback is returned so that a caller can put it back afterwards. Passing null
    // turns placement off.
    SolidPlacementSource old = g_placement;
    g_placement = source;
    return old;
}

void Solid_SwapInPlacedBody(SolidClass& solid) {
    // A second swap would store the already moved body as the saved one and lose the solid's own,
    // so a swapped solid is left alone until Solid_RestoreOwnBody clears the mark.
    if (solid.data.BodySwapped != 0)
        return;
    // The walk must leave every regeneration mark as it found it.
    const std::vector<EntData*> chain = ChainFrom(&solid);
    // Both lists run parallel to the chain: entry i belongs to chain[i] and to its root. They are
    // filled before Update and the transforms below.
    std::vector<uint8_t> marks, rootMarks;
    for (EntData* e : chain) {
        marks.push_back(e->Flags().needsRegen);
        SolidClass* root = Solid_GetRootSolid(e, false);
        rootMarks.push_back(root != nullptr ? root->Flags().needsRegen : 0);
    }
    if (!solid.data.Body)
        solid.Update();
    if (!solid.data.Body)
        return;
    // Saved before the first transform, since the loop below works on the solid's current body.
    solid.SavedBody() = solid.data.Body;
    for (size_t i = 0; i < chain.size(); ++i) {
        EntData* member = chain[i];
        member->Flags().SetNeedsRegen(marks[i]);
        if (SolidClass* root = Solid_GetRootSolid(member, false))
            root->Flags().SetNeedsRegen(rootMarks[i]);
        // The members that place what follows them (instances, groups) move the
        // shown body by their transforms.
        Matrix3D placement;
        // The solid's own placement is left out; the members after it apply theirs in chain order.
        // For a chain of solid, A, B the body is moved by A and then by B. A member for which the
        // callback returns false moves nothing.
        if (member != &solid && g_placement != nullptr && g_placement(member, &placement))
            GEI_TransformEntityBody(&solid, placement);
    }
    solid.data.BodySwapped = 1;
    // The curves are built anew after the facets are cleared, so that the display follows the body
    // now in place. Solid_RestoreOwnBody does the same on the way back.
    solid.ClearFacets();
    solid.TessellateCurves(0);
}

void Solid_RestoreOwnBody(SolidClass& solid) {
    // Without this test a solid that was not swapped would have its body replaced by the empty
    // saved one.
    if (solid.data.BodySwapped == 0)
        return;
    solid.data.Body = solid.SavedBody();
    solid.SavedBody() = KernelObject{};
    solid.data.BodySwapped = 0;
    solid.ClearFacets();
    solid.TessellateCurves(0);
}

namespace {
template <typename Fn>
void ForShownFinalBodies(Fn fn) {
    // The next element is read after fn has run, so fn may change the solid but must not take its
    // element off the list.
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        SolidClass* s = solid_Of(el->GetEntity());
        if (s != nullptr && s->Flags().selected != 0 && s->data.ShowFinalBody != 0)
            fn(*s);
    }
}
}  // namespace

void Solid_SwapInPlacedBodies() {
    ForShownFinalBodies([](SolidClass& s) { Solid_SwapInPlacedBody(s); });
}

void Solid_RestoreOwnBodies() {
    // The same filter chooses the solids for both passes, so selection and ShowFinalBody must stay
    // as they were in between for this pass to reach each solid that was swapped.
    ForShownFinalBodies([](SolidClass& s) { Solid_RestoreOwnBody(s); });
}

// ---- editing --------------------------------------------------------------------------------

int Solid_MoveDefPoint(EntData* entity, int mode, int32_t index, const Pt3D& point) {
    if (entity == nullptr)
        return 1;
    EntData* target = entity;
    // An index out of range moves nothing, yet the entity is still updated and redrawn.
    if (index >= 0 && index < entity->NumDefPts()) {
        std::unordered_set<const EntData*> seen;
        // The hole is recognised by lying at the point's present position, so this lookup must
        // come before any point is moved.
        SolidClass* hole = HoleAt(entity, entity->RefPts(index), &seen);
        if (hole != nullptr) {
            Pt3D at = point;
            // Mode 2 takes the point as an offset: (1, 0, 0) on a hole at (5, 2, 0) aims at (6, 2,
            // 0). For a hole any other mode takes it as the new position.
            if (mode == 2)
                at = at + hole->RefPts(0);
            EntData* placement = nullptr;
            if (link_FindParent(hole->LinkHead(), kLinkFeaturePoint, 1, &placement) && placement != nullptr) {
                Pt3D closest;
                double u = 0.0, v = 0.0;
                int32_t face = hole->RefFace1();
                // The target position is brought onto the placement entity, with the hole's
                // present face passed in and the face found passed back. Face, u, v and point are
                // stored together, and a failed search leaves all four as they were.
                if (GEI_ClosestPoint(placement, at, &closest, &u, &v, &face) != 0) {
                    hole->RefFace1() = face;
                    hole->data.D6 = u;
                    hole->data.D7 = v;
                    hole->SetPts(0, closest.x, closest.y, closest.z);
                }
            }
            // From here the hole is the entity updated and drawn, even if it has no placement
            // parent and did not move.
            target = hole;
        } else if (mode == 1) {
            entity->SetPts(index, point.x, point.y, point.z);
        } else if (mode == 2) {
            const Pt3D p = entity->RefPts(index) + point;
            entity->SetPts(index, p.x, p.y, p.z);
        }
    }
    target->DrawAs(0);
    target->Update();
    target->DrawAs(1);
    return 1;
}

// True when at least two closed faces differ in thickness. Without face records each face has the
// common thickness D1, so the answer is false without a look at the faces.
bool Solid_HasVaryingShellThickness(const SolidClass& shell) {
    if (!shell.data.BlendEdges || shell.data.BlendEdges->empty() || shell.FaceIds().empty())
        return false;
    double first = 0.0;
    for (int32_t id : shell.FaceIds()) {
        // A face with a record takes its value from there, the rest take D1. Open faces count as 0
        // and are skipped. With D1 of 2, one face open and one recorded as 3, the values 2 and 3
        // remain and the result is true.
        double thickness = shell.data.D1;
        if (shell.FindEdgeRecord(id) != nullptr) {
            double value = 0.0;
            int16_t open = 0;
            shell.ShellFaceValue(id, &value, &open);
            thickness = open != 0 ? 0.0 : value;
        }
        if (thickness == 0.0)
            continue;
        // Zero serves as the mark for no thickness seen yet, which works because zero values were
        // skipped above. The comparison is exact, without a tolerance.
        if (first == 0.0)
            first = thickness;
        else if (thickness != first)
            return true;
    }
    return false;
}

// ---- faceting and conversions ------------------------------------------------------------------

int Ent_GetFacetParams(EntData* entity, SolidFacetParams* out) {
    if (out == nullptr)
        return 1;
    *out = SolidFacetParams{};
    FacetParams& p = out->params;
    p.normalTolerance = 20.0;
    if (entity == nullptr)
        return 1;
    // The box starts inside out, with min at the far limit, so that a box left unfilled can be
    // told apart below.
    Pt3D min(ENT_FAR_LIMIT, ENT_FAR_LIMIT, ENT_FAR_LIMIT),
        max(-ENT_FAR_LIMIT, -ENT_FAR_LIMIT, -ENT_FAR_LIMIT);
    if (entity->Extents() != nullptr) {
        min = entity->Extents()->worldMin;
        max = entity->Extents()->worldMax;
    } else {
        entity->GetExtents(EXT_WORLD, &min, &max);
    }
    // An empty box gives 0 here, not the huge distance between the far limits.
    const double diagonal = ExtentsCache::IsEmpty(min) ? 0.0 : Pt3D_Distance(min, max);
    switch (entity->Flags().displayMode) {
        case 1:
            p.normalTolerance = 20.0;
            break;
        case 2:
            p.normalTolerance = 16.0;
            break;
        case 3:
            p.normalTolerance = 12.0;
            break;
        case 4:
            p.gridAspectRatio = 6.0;
            p.normalTolerance = 5.0;
            // The edge limit follows the size of the entity: a diagonal of 90 gives 2 in this mode
            // and 9 in mode 5.
            p.maxEdgeLength = diagonal / 45.0;
            break;
        case 5:
            p.gridAspectRatio = 7.0;
            p.normalTolerance = 7.0;
            p.maxEdgeLength = diagonal / 10.0;
            break;
        default:
            break;
    }
    if (entity->Type() == ENT_SOLID || entity->Type() == ENT_ASURF) {
        if (auto* holder = dynamic_cast<KernelBodyHolder*>(entity))
            out->fine = holder->ForcesFineFacets();
    }
    // The edge limits set above reach the caller just when fine facets are called for; otherwise 0
    // replaces them, while the normal tolerance and the aspect ratio stay.
    if (!out->fine)
        p.maxEdgeLength = 0.0;
    return 1;
}

bool Solid_MakeMeshFromFacets(EntData* entity, MeshClass** out) {
    if (out == nullptr)
        return false;
    *out = nullptr;
    if (entity == nullptr || (entity->Type() != ENT_SOLID && entity->Type() != ENT_ASURF))
        return false;
    FacetMeshView view;
    // The view holds bare pointers and counts, so each is checked before ranges are built from
    // them.
    if (!Ent_GetFacetMesh(entity, &view) || view.facetCount <= 0 || view.points == nullptr ||
        view.normals == nullptr || view.facets == nullptr)
        return false;
    auto mesh = std::make_unique<MeshClass>();
    // The arrays are copied so that the mesh has its own. If memory runs out during the copy, the
    // new mesh is freed and *out stays null.
    try {
        std::vector<DPt3D> vertices(view.points, view.points + view.pointCount);
        std::vector<DPt3D> normals(view.normals, view.normals + view.normalCount);
        std::vector<MeshFacet> facets(view.facets, view.facets + view.facetCount);
        mesh->TakeArrays(std::move(vertices), std::move(normals), std::move(facets));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The counts of points and normals were not tested above, so an empty array is caught here. On
    // success the caller owns the mesh.
    if (mesh->VertexCount() == 0 || mesh->NormalCount() == 0 || mesh->FacetCount() == 0)
        return false;
    *out = mesh.release();
    return true;
}

int Solid_NewFromFacets(EntData* entity, SolidClass** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    auto solid = std::make_unique<SolidClass>();
    solid->SetSubType(solidsub::plain);
    if (GEI_MeshToBody(entity, solid.get()) == 0)
        return 0;
    // The solid is handed over whatever Update returns, so a caller learns from *out, not from the
    // result, whether it now owns one. The solid is not added to ModelList here.
    const int result = solid->Update();
    *out = solid.release();
    return result;
}

// ---- forwarders --------------------------------------------------------------------------------

int16_t Solid_ClosestPoint(const EntData* solid, const Pt3D& point, Pt3D* closest, double* u, double* v,
                           int32_t* faceId) {
    return GEI_ClosestPoint(solid, point, closest, u, v, faceId);
}

int16_t Solid_HighlightSubEntity(int32_t id, EntData* solid) {
    return GEI_HighlightSubEntity(id, solid, 1);
}

int16_t Solid_DrawBody(EntData* solid) {
    // The mark is set before the kernel draws, and stays set whatever the drawing call returns.
    ent_Services().SetDrewSomething();
    return GEI_DrawBody(solid);
}

int32_t Solid_FacetEntity(EntData* solid, const FacetParams& params, int16_t fine, int32_t* nodeCount) {
    return GEI_FacetEntity(solid, params, 0, fine, nodeCount);
}

bool Solid_GetVolume(const EntData* solid, double* volume) {
    return GEI_BodyVolume(GEI_GetOwnBody(solid), volume) != 0;
}

void Ent_CopyBaseAttributes(const EntData* from, EntData* to) {
    // Unlike Ent_CopyAttributes, this leaves the target's history holder alone.
    EntData::CopyAttributes(from, to);
}
