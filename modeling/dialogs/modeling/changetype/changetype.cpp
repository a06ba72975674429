// The source kinds, targets and summary of Change Type (see changetype.h).
#include "modeling/dialogs/modeling/changetype/changetype.h"

#include <algorithm>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/flagdata.h"

// Starts at 1, so results go to the current layer until something sets it to 0.
// ChangeType_ResultLayer then falls back to the source's own layer.
int16_t ChangeType_UseCurrentLayer = 1;

namespace {

using C = ChangeTypeCommand;

// Button ids repeat from kind to kind, so a row is found by kind and button together: 103 runs
// ToLines in mode 2 for curves but ToSurfaces for a mesh. The table also decides what is
// convertible, because changetype_KindOf accepts a kind only if it has an offered row here.
// Lookups hand out pointers into this constant vector, and changetype_KindTargets keeps its row
// order, so rows of a kind must stay sorted by button.
const std::vector<ChangeTypeTarget> kTargets = {
    {CHANGETYPE_KIND_CURVES, 102, 2168, C::ToLines, 1, true},
    {CHANGETYPE_KIND_CURVES, 103, 2169, C::ToLines, 2, true},
    {CHANGETYPE_KIND_CURVES, 104, 2170, C::ReplaceCurves, 1, true},
    {CHANGETYPE_KIND_CURVES, 105, 2171, C::ReplaceCurves, 2, true},
    {CHANGETYPE_KIND_CURVES, 106, 399, C::ToHandleSplines, 0, true},
    {ENT_MESH, 102, 2175, C::ToMeshes, 0, true},
    {ENT_MESH, 103, 2178, C::ToSurfaces, 0, true},
    {ENT_MESH, 104, 2177, C::ToSolids, 0, true},
    {ENT_SOLID, 102, 2167, C::ToCurves, 0, true},
    {ENT_SOLID, 103, 2174, C::ToSurfaces, 0, true},
    {ENT_SOLID, 104, 2175, C::ToMeshes, 0, true},
    {ENT_SOLID, 105, 2177, C::ToSolids, 0, true},
    {ENT_TEXT, 102, 2168, C::ToLines, 1, true},
    {ENT_TEXT, 103, 2167, C::ToCurves, 0, true},
    {ENT_TEXT, 104, 2172, C::ToPolygons, 0, true},
    {ENT_POLY, 102, 2168, C::ToLines, 1, true},
    {ENT_ASURF, 102, 2167, C::ToCurves, 0, true},
    {ENT_ASURF, 103, 2174, C::ToSurfaces, 0, true},
    {ENT_ASURF, 104, 2175, C::ToMeshes, 0, true},
    {ENT_SYMBOL, 102, 2181, C::ExplodeSymbols, 0, true},
    {ENT_DIMENSION, 102, 2168, C::ExplodeDimensions, 0, true},
};

enum class Plural { LastCharacter, Never, Appended };

struct SummaryRow {
    int32_t kind;
    uint32_t label;
    Plural plural;
};

// One row for each source kind. A kind that gains targets in kTargets needs a row here too, or its
// summary comes out empty.
const SummaryRow kSummaries[] = {
    {CHANGETYPE_KIND_CURVES, 2167, Plural::LastCharacter},
    {ENT_MESH, 2175, Plural::Never},
    {ENT_SOLID, 2176, Plural::Appended},
    {ENT_TEXT, 2173, Plural::Never},
    {ENT_POLY, 2172, Plural::LastCharacter},
    {ENT_ASURF, 2179, Plural::Appended},
    {ENT_SYMBOL, 2180, Plural::Appended},
    {ENT_DIMENSION, 480, Plural::Appended},
};

// Code 1 is also the value of CHANGETYPE_KIND_CURVES, so passing the curve kind back through
// changetype_KindOf yields the same kind.
bool IsCurveCode(int32_t typeCode) {
    switch (typeCode) {
        case 1:
        case ENT_LINE:
        case ENT_CIRCLE:
        case ENT_CONIC:
        case ENT_SPLINE:
        case ENT_ELLIPSE:
        case ENT_ACURVE:
        case ENT_BSPL:
            return true;
        default:
            return false;
    }
}

}  // namespace

const std::vector<ChangeTypeTarget>& changetype_Targets() {
    return kTargets;
}

// The pointer refers to the constant table, so callers neither free it nor need to copy the row.
const ChangeTypeTarget* changetype_Target(int32_t kind, int32_t button) {
    for (const ChangeTypeTarget& t : kTargets)
        if (t.kind == kind && t.button == button && t.offered)
            return &t;
    return nullptr;
}

std::vector<const ChangeTypeTarget*> changetype_KindTargets(int32_t kind) {
    std::vector<const ChangeTypeTarget*> out;
    for (const ChangeTypeTarget& t : kTargets)
        if (t.kind == kind && t.offered)
            out.push_back(&t);
    return out;
}

// Folds the curve codes into one kind first, then checks that kind against the table. ENT_CIRCLE
// becomes 1, finds the curve rows and returns 1; a code without an offered row returns 0.
int32_t changetype_KindOf(int32_t typeCode) {
    const int32_t kind = IsCurveCode(typeCode) ? CHANGETYPE_KIND_CURVES : typeCode;
    const bool offered = std::any_of(kTargets.begin(), kTargets.end(), [kind](const ChangeTypeTarget& t) {
        return t.kind == kind && t.offered;
    });
    return offered ? kind : CHANGETYPE_KIND_NONE;
}

bool changetype_InKind(int32_t kind, int32_t typeCode) {
    // Without the test for no kind, an unconvertible type, whose own kind is 0, would count as a
    // member of kind 0.
    return kind != CHANGETYPE_KIND_NONE && changetype_KindOf(typeCode) == kind;
}

std::vector<EntData*> changetype_Take(EntListClass* list, int32_t* kind) {
    std::vector<EntData*> taken;
    int32_t fixed = CHANGETYPE_KIND_NONE;
    if (list != nullptr) {
        for (EntListElement* e = list->GetHead(); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr || entity->Flags().selected == 0 || !entity->IsVisible())
                continue;
            // An unconvertible entity leaves the kind unset, so the next one gets its chance. A
            // selection of an unconvertible entity, a circle, a solid and a line fixes the curve
            // kind at the circle and takes the circle and the line.
            if (fixed == CHANGETYPE_KIND_NONE)
                fixed = changetype_KindOf(entity->Type());
            if (changetype_InKind(fixed, entity->Type()))
                taken.push_back(entity);
        }
    }
    // The out parameter is optional; a null pointer just leaves the kind unreported.
    if (kind != nullptr)
        *kind = taken.empty() ? CHANGETYPE_KIND_NONE : fixed;
    return taken;
}

std::string changetype_Summary(int32_t kind, int64_t count,
                               const std::function<std::string(uint32_t)>& text) {
    const SummaryRow* row = nullptr;
    for (const SummaryRow& r : kSummaries)
        if (r.kind == kind)
            row = &r;
    if (row == nullptr)
        return std::string();
    std::string summary = std::to_string(count) + " " + text(row->label);
    // Counts of 0 and 1 both take the singular form.
    const bool plural = count >= 2;
    switch (row->plural) {
        case Plural::LastCharacter:
            // The label's own last character is overwritten: by "s" for two
            // or more, and taken away for one.
            if (!text(row->label).empty()) {
                // The check for an empty label keeps this from removing the space after the count.
                // With a label ending in "s", a count of 3 loses that "s" and gets it back, while
                // a count of 1 stays without it.
                summary.pop_back();
                if (plural)
                    summary += 's';
            }
            break;
        case Plural::Appended:
            if (plural)
                summary += 's';
            break;
        case Plural::Never:
            break;
    }
    return summary;
}
