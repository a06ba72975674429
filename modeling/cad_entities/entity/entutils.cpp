// Small services on entities (see entutils.h).
#include "modeling/cad_entities/entity/entutils.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlinks_port.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/undo/hook/undo.h"
#include "platform/kernel/bodies/model_range.h"

// Groups helpers that count, rescale, relink, classify and repair entities, along with some plain
// geometry, bit and record code. The model-wide ones walk ModelList from its head and skip
// elements without an entity. Fonts, solid history and view scales are reached through
// ent_Services(), links between entities through ent_LinkPort(). Helpers that change an entity's
// pens or points call its Update afterwards, and only when something did change. The blend record
// stands apart: it owns its buffers, and its Write and Read must keep the same field order.
int32_t entlist_CountOnLayer(int selector, const EntListClass* list) {
    if (list == nullptr)
        list = ModelList;
    int32_t count = 0;
    for (EntListElement* e = EntListClass::GetHead(list); e != nullptr; e = e->Next()) {
        const EntData* ent = e->GetEntity();
        if (ent == nullptr)
            continue;
        const FlagData& f = ent->Flags();
        bool match = false;
        switch (selector) {
            case ENT_COUNT_ALL:
                // Deleted and hidden entities count here too; the selected case below likewise
                // ignores both states.
                match = true;
                break;
            case ENT_COUNT_SELECTED:
                match = f.selected != 0;
                break;
            case ENT_COUNT_LIVE_SHOWN:
                match = f.deleteState == 0 && f.hiddenState == 0;
                break;
            case ENT_COUNT_LIVE_HIDDEN:
                match = f.deleteState == 0 && f.hiddenState != 0;
                break;
            default:
                // Selector 5 counts a live entity on layer 5 with hidden state 0 or 2, but not
                // with state 1. A negative selector without a case of its own, such as -9, matches
                // nothing.
                match = selector >= 0 && f.deleteState == 0 && f.layer == selector &&
                        (f.hiddenState == 0 || f.hiddenState == 2);
                break;
        }
        if (match)
            ++count;
    }
    return count;
}

bool ent_GetFontId(int32_t type, int subType, const EntData* entity, int16_t* id) {
    // For other types, ENT_OLD_DIMENSION among them, *id is left as it was, so callers must test
    // the result before using it.
    if (type != ENT_TEXT && type != ENT_DIMENSION && type != ENT_RENDER_DECAL)
        return false;
    return ent_Services().ent_GetFontId(type, subType, entity, id);
}

bool ent_EntityFontId(const EntData* entity, int16_t* id) {
    if (entity == nullptr)
        return false;
    return ent_GetFontId(entity->Type(), entity->IsSubType(), entity, id);
}

int32_t font_MarkUsedFonts() {
    EntServices& s = ent_Services();
    const int n = s.FontTableCount();
    const int16_t text = s.DefaultTextFontId();
    const int16_t dimension = s.DimensionFontId();
    // This pass overwrites the used flag of every slot from 1 up, clearing marks from an earlier
    // run; slot 0 is not touched. It comes before the model list test, so the default fonts are
    // marked even without a model.
    for (int i = 1; i < n; ++i) {
        const int16_t id = s.FontTableId(i);
        s.FontTableSetUsed(i, id == text || id == dimension);
    }
    if (ModelList == nullptr)
        return 0;
    int32_t found = 0;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        const EntData* ent = e->GetEntity();
        int16_t id = 0;
        if (ent == nullptr || !ent->IsVisible() || !ent_EntityFontId(ent, &id))
            continue;
        for (int i = 1; i < n; ++i) {
            if (s.FontTableId(i) == id) {
                s.FontTableSetUsed(i, true);
                // Counts entities, not fonts: three texts in one font add 3. An entity whose id is
                // not in the table adds nothing.
                ++found;
                break;
            }
        }
    }
    return found;
}

bool solid_CopyDecals(EntData* solid, EntData* target) {
    if (solid == nullptr || target == nullptr || solid == target)
        return false;
    // Decals are gathered over the whole history before any is moved, because unlinking one during
    // the walk could shift the numbering that FindChild counts by.
    std::vector<EntData*> decals;
    std::set<const EntData*> visited;  // a damaged history must not loop forever
    for (EntData* cur = ent_Services().Solid_FindTopSolid(solid);
         cur != nullptr && visited.insert(cur).second;) {
        EntData* decal = nullptr;
        for (int n = 1; ent_LinkPort().FindChild(cur->LinkHead(), LINK_RENDER_DECAL, n, &decal); ++n) {
            // A decal linked from several steps of the history is kept once, so it gets one link
            // to the target.
            if (decal != nullptr && decal->Type() == ENT_RENDER_DECAL && decal->IsVisible() &&
                std::find(decals.begin(), decals.end(), decal) == decals.end())
                decals.push_back(decal);
        }
        EntData* next = nullptr;
        if (!ent_LinkPort().FindHistoryChild(cur, 1, &next, true))
            next = nullptr;
        cur = next;
    }
    for (EntData* decal : decals) {
        // The old links go first; in the other order the new link to target would be removed with
        // them.
        ent_LinkPort().RemoveAll(decal, 0, 0);
        ent_LinkPort().Add(target, decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
    }
    return !decals.empty();
}

double ent_GetLineWidthScale(const EntData* entity, const EntData* auxView) {
    if (entity == nullptr || entity->Flags().ownerViewId == 0 ||
        entity->Flags().TestBits(FLAG_PEN_UNSCALED, 1))
        return 1.0;
    return ent_Services().auxview_GetScale(auxView);
}

bool ent_PenScaleFactor(double* factor, double a, double b) {
    if (a <= 1e-6)
        return false;
    // Old scale 2 and new scale 5 give 2.5; with b at 0 the factor is a itself, 2. The factor is
    // stored even when the result is false because it is practically 1, but not when a is too
    // small.
    const double f = b > 1e-6 ? b / a : a;
    if (factor != nullptr)
        *factor = f;
    return std::fabs(f - 1.0) > 1e-8;
}

int32_t auxview_ScaleEntityPens(int32_t viewId, double oldScale, double newScale) {
    double factor = 1.0;
    if (ModelList == nullptr || !ent_PenScaleFactor(&factor, oldScale, newScale))
        return 0;
    int32_t count = 0;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next()) {
        EntData* ent = e->GetEntity();
        if (ent == nullptr || !ent->IsVisible() || ent->Flags().ownerViewId != viewId ||
            ent->Flags().TestBits(FLAG_PEN_UNSCALED, 1))
            continue;
        // A zero result means the pen did not change, so the entity is neither updated nor
        // counted.
        if (ent->ScaleLineWidth(factor, 0) != 0) {
            ent->Update();
            ++count;
        }
    }
    return count;
}

void ent_ReverseLinkedLights(EntData* entity) {
    if (entity == nullptr)
        return;
    kelList children;
    ent_LinkPort().CollectOfType(&children, entity, LINK_ROLE_PARENT, LINK_LIGHT);
    bool any = false;
    for (int32_t i = 0; i < children.GetCount(); ++i) {
        EntData* child = static_cast<EntData*>(children.GetAt(i));
        if (child != nullptr && child->Type() == ENT_LIGHT) {
            child->Reverse();
            any = true;
        }
    }
    // One redraw after the loop covers all the reversed lights.
    if (any)
        entity->DrawAs(1);
}

bool ent_IsCurveOrPolygon(const EntData* entity) {
    return entity != nullptr && (entity->Category() == 1 || entity->Type() == ENT_POLY);
}

bool ent_HasLineAttributes(const EntData* entity) {
    if (ent_IsCurveOrPolygon(entity))
        return true;
    // The null test can wait until here because ent_IsCurveOrPolygon gives false for null; Type()
    // below depends on it.
    if (entity == nullptr)
        return false;
    switch (entity->Type()) {
        case ENT_TEXT:
        case ENT_OLD_DIMENSION:
        case ENT_DIMENSION:
        case ENT_AUXVIEW:
        case ENT_HATCH:
            return true;
        default:
            return false;
    }
}

// Takes the cross product of each edge with the vector from its start to p; p is inside when all
// three have the same sign, so either winding of the corners works. For (0,0), (4,0), (0,4), point
// (1,1) gives 4, 8, 4 and is inside, while (5,5) gives 20, then -24 and is rejected at the second
// edge.
bool geom_PointInTriangle2D(const float p[2], const float a[2], const float b[2], const float c[2]) {
    const float* corners[3] = {a, b, c};
    int sign = 0;
    for (int i = 0; i < 3; ++i) {
        const float* s = corners[i];
        const float* t = corners[(i + 1) % 3];
        const double ex = double(t[0]) - s[0], ey = double(t[1]) - s[1];
        const double vx = double(p[0]) - s[0], vy = double(p[1]) - s[1];
        const double cross = ex * vy - ey * vx;
        if (cross == 0.0)
            return false;
        const int side = cross > 0 ? 1 : -1;
        if (sign == 0) {
            sign = side;
        } else if (side != sign) {
            return false;
        }
    }
    return true;
}

bool bits_Test(uint16_t word, uint16_t mask, int all) {
    // An empty mask gives true when all is set and false otherwise.
    return all ? (word & mask) == mask : (word & mask) != 0;
}
bool bits_TestBit(uint16_t word, int n) {
    return n >= 0 && n < 16 && ((word >> n) & 1u) != 0;
}
uint16_t bits_SetBit(uint16_t word, int n, bool on) {
    // A bit number outside 0 to 15 leaves the word unchanged, and bits_ClearBit inherits this.
    if (n < 0 || n >= 16)
        return word;
    const uint16_t bit = static_cast<uint16_t>(1u << n);
    return on ? static_cast<uint16_t>(word | bit) : static_cast<uint16_t>(word & ~bit);
}
uint16_t bits_ClearBit(uint16_t word, int n) {
    return bits_SetBit(word, n, false);
}

// ---- DisplayBlendRecord ---------------------------------------------------------

void DisplayBlendRecord::Init() {
    FreeBuffers();  // owned buffers: forgetting them would leak
    value = 0;
    flagA = flagB = flagC = 0;
    percentA = percentB = percentC = 100;
}

void DisplayBlendRecord::FreeBuffers() {
    for (auto& b : buffers)
        b.reset();
}

void DisplayBlendRecord::Copy(const DisplayBlendRecord& from) {
    // Copying onto itself must stop here, or FreeBuffers would drop the record's own buffers.
    if (&from == this)
        return;
    FreeBuffers();
    value = from.value;
    flagA = from.flagA;
    flagB = from.flagB;
    flagC = from.flagC;
    percentA = from.percentA;
    percentB = from.percentB;
    percentC = from.percentC;
}

bool DisplayBlendRecord::Write(FILE* stream, signed char mode) const {
    if (stream == nullptr || mode == 0)
        return false;
    // The leading short is the version. Neither value nor the buffers are written, so Read leaves
    // those members as they were.
    FIO_WriteShort(stream, mode, 1);
    FIO_WriteBool(stream, mode, flagC != 0);
    FIO_WriteBool(stream, mode, flagA != 0);
    FIO_WriteBool(stream, mode, flagB != 0);
    FIO_WriteDouble(stream, mode, percentC);
    FIO_WriteDouble(stream, mode, percentA);
    FIO_WriteDouble(stream, mode, percentB);
    return !FIO_Failed(stream);
}

bool DisplayBlendRecord::Read(FILE* stream, signed char mode) {
    if (stream == nullptr || mode == 0)
        return false;
    (void)FIO_ReadShort(stream, mode);
    flagC = FIO_ReadBool(stream, mode) ? 1 : 0;
    flagA = FIO_ReadBool(stream, mode) ? 1 : 0;
    flagB = FIO_ReadBool(stream, mode) ? 1 : 0;
    percentC = FIO_ReadDouble(stream, mode);
    percentA = FIO_ReadDouble(stream, mode);
    percentB = FIO_ReadDouble(stream, mode);
    // Failure is tested once at the end, so after a false result the flags and percentages may
    // already have been overwritten.
    return !FIO_Failed(stream);
}

bool DisplayBlendRecord::IsDrawable(bool renderBlends) const {
    if (!renderBlends || (flagA == 0 && flagB == 0 && flagC == 0))
        return true;
    // Layered weights: each layer covers what the layers above it leave.
    const double w[3] = {flagA ? percentA / 100.0 : 0.0, flagB ? percentB / 100.0 : 0.0,
                         flagC ? percentC / 100.0 : 0.0};
    // With A at 50 and B at 100, A takes 0.5 and B takes 1.0 * 0.5 = 0.5, so the record is
    // drawable. With A at 100 the first weight is 1.0 and the result is false.
    double left = 1.0;
    for (double wi : w) {
        const double layered = wi * left;
        if (layered > 0.99)
            return false;
        left -= layered;
    }
    return true;
}

// ---- far coordinates ---------------------------------------------------------------

bool ent_InModelRange(double value) {
    return tvk::inModelRange(value);
}

bool ent_InModelRange(const Pt3D& p) {
    return tvk::inModelRange(p.x) && tvk::inModelRange(p.y) && tvk::inModelRange(p.z);
}

int32_t ent_ClampFarPoints(EntData* entity) {
    if (entity == nullptr)
        return 0;
    // The smaller of the two counts keeps the loops inside the allocated points.
    const int32_t n = std::min(entity->NumDefPts(), entity->AllocatedPts());
    Pt3D* pts = entity->AccessPts(ENT_PTS_START);
    if (pts == nullptr || n <= 0)
        return 0;
    // NaN needs its own test because it compares false with both limits; infinities are caught by
    // the comparisons.
    auto bad = [](double v) { return std::isnan(v) || v > ENT_FAR_LIMIT || v < -ENT_FAR_LIMIT; };
    // Counting comes first so that a clean entity gets no undo record. A point (NaN, 5, 2e12)
    // counts 2 and becomes (0, 5, 0).
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i)
        count += bad(pts[i].x) + bad(pts[i].y) + bad(pts[i].z);
    if (count == 0)
        return 0;
    undo_SavePoints(entity);  // recorded before the change, when a command is open
    for (int32_t i = 0; i < n; ++i) {
        if (bad(pts[i].x))
            pts[i].x = 0;
        if (bad(pts[i].y))
            pts[i].y = 0;
        if (bad(pts[i].z))
            pts[i].z = 0;
    }
    entity->Update();
    return count;
}
