// Status colours and the constraint layer switch (see dcm_colours.h).
#include "modeling/constraints/dcm_colours.h"

#include <array>
#include <vector>

#include "modeling/cad_entities/constraints/dcm_class.h"
#include "modeling/cad_entities/constraints/sketch_frame.h"
#include "modeling/cad_entities/constraints/sketch_queries.h"
#include "modeling/cad_entities/dimensions/dim_style.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/constraints/dcm_driver.h"
#include "modeling/constraints/dcm_equations.h"
#include "modeling/constraints/dcm_system.h"
#include "modeling/constraints/solver_node.h"

namespace {

// Indexed by the DCM_COLOUR constants less one, so the order here must follow them:
// DCM_COLOUR_FIXED is 4 and picks g_colours[3], the grey.
std::array<Color8, 4> g_colours = {Color8(200, 200, 0), Color8(0, 0, 255), Color8(0, 255, 0),
                                   Color8(125, 125, 125)};
int16_t g_showLayer = 0;
EntData* (*g_activeSketch)() = nullptr;

// The colour of a geometry status; false: the colour stays.
bool GeometryColour(solver2d::g_status status, Color8* out) {
    switch (status) {
        case solver2d::g_status::fixed:
            *out = g_colours[DCM_COLOUR_FIXED - 1];
            return true;
        case solver2d::g_status::over_defined:
        case solver2d::g_status::inconsistent:
            *out = g_colours[DCM_COLOUR_OVER - 1];
            return true;
        case solver2d::g_status::well_defined:
            *out = g_colours[DCM_COLOUR_FULL - 1];
            return true;
        case solver2d::g_status::under_defined:
            *out = g_colours[DCM_COLOUR_UNDER - 1];
            return true;
        // Other statuses leave out untouched. dcm_ColourByStatus relies on that: it loads the
        // entity's own colour first and does not look at the result.
        default:
            return false;
    }
}

// Status 0 gives a fixed yellow that is not one of the four settable colours. 1 and 3 to 10 give
// the over-defined colour and 11 the under-defined one, so 7 is drawn as over-defined; 2 or 12
// answers false and the dimension keeps its colour.
bool DimensionColour(int status, Color8* out) {
    if (status == 0) {
        *out = Color8(255, 255, 0);
        return true;
    }
    if (status == 1 || (status >= 3 && status <= 10)) {
        *out = g_colours[DCM_COLOUR_OVER - 1];
        return true;
    }
    if (status == 11) {
        *out = g_colours[DCM_COLOUR_UNDER - 1];
        return true;
    }
    return false;
}

EntData* Found(bool found, EntData* e) {
    return found ? e : nullptr;
}

}  // namespace

Color8 dcmprefs_GetColour(int index) {
    return index >= 1 && index <= 4 ? g_colours[static_cast<size_t>(index - 1)] : Color8(0, 0, 0);
}

// Only the table changes here. Entities already coloured keep the old colour until the next
// colouring pass reaches them.
Color8 dcmprefs_SetColour(int index, const Color8& colour) {
    if (index < 1 || index > 4)
        return Color8(0, 0, 0);
    const Color8 before = g_colours[static_cast<size_t>(index - 1)];
    g_colours[static_cast<size_t>(index - 1)] = colour;
    return before;
}

int16_t dcmprefs_GetShowConstraintLayer() {
    return g_showLayer;
}

void dcmprefs_SetActiveSketchSource(EntData* (*activeSketch)()) {
    g_activeSketch = activeSketch;
}

int16_t dcmprefs_SetShowConstraintLayer(int16_t show) {
    const int16_t before = g_showLayer;
    // Stored before the checks that may return early, so the switch holds even with no sketch, no
    // layer table or no constraint layer.
    g_showLayer = show;
    EntData* sketch = g_activeSketch != nullptr ? g_activeSketch() : nullptr;
    if (sketch == nullptr || CurrentLayerTable == nullptr)
        return before;
    const int16_t layer = sketch_LayerId(sketch, SketchLayer::constraints);
    if (layer < 0)
        return before;
    const bool visible = CurrentLayerTable->IsVisible(layer) != 0;
    // The table is touched only where the visibility differs from the switch. Any nonzero show
    // counts as on.
    if (show != 0 && !visible)
        CurrentLayerTable->SetVisible(layer, 1);
    else if (show == 0 && visible)
        CurrentLayerTable->SetVisible(layer, 0);
    return before;
}

// The result starts at 1 and a bad status turns it to 0, but the loop runs on so that the
// remaining dimensions are coloured too. A null entity or no solver system also answers 1.
int dcm_ColourDimensions(EntData* entity, bool checkOnly) {
    int result = 1;
    DcmSystem* system = dcm_GetSystem();
    if (entity == nullptr || system == nullptr)
        return result;
    // The entity's dimensions are its children of either dimension link type.
    std::vector<EntData*> dimensions;
    // The list is complete before any colour changes. Children are numbered from 1 within each
    // link type, and the first number not found ends that type.
    for (uint8_t type : {LINK_DIM_TEXT, LINK_DIMENSION})
        for (int n = 1;; ++n) {
            EntData* d = nullptr;
            if (!link_FindChild(entity->LinkHead(), type, n, &d))
                break;
            dimensions.push_back(d);
        }
    for (EntData* d : dimensions) {
        auto* dimension = dynamic_cast<DimenClass*>(d);
        // Dimensions that are not live or have no typed value are passed over and affect neither
        // colour nor result.
        if (dimension == nullptr || dimension->Flags().DeleteState() != ENT_LIVE ||
            (dimension->Style.DimFlags & DIMFLAG_TYPED_VALUE) == 0)
            continue;
        EntData* c = nullptr;
        // Only the first constraint child is looked at. It must be a linear dimension with a node
        // in the solver, because the status is read from that node.
        link_FindChild(dimension->LinkHead(), LINK_CONSTRAINTS, 1, &c);
        DCMClass* constraint = dcm_Of(Found(c != nullptr, c));
        SolverNodeRec* record = dcm_NodeRecOf(constraint);
        if (constraint == nullptr || constraint->Kind() != dcmkind::linearDimension || record == nullptr ||
            !record->dnode)
            continue;
        // A dimension driven by a contradicting equation is over-defined
        // whatever its own node reports.
        const int status = dcm_DrivenByContradiction(dimension)
                               ? static_cast<int>(solver2d::d_status::inconsistent)
                               : static_cast<int>(system->status(record->dnode));
        // This list is narrower than the one in DimensionColour: 4 and 7 get the over-defined
        // colour there but do not turn the result to 0.
        if (status == 1 || status == 3 || status == 5 || status == 6 || status == 8 || status == 9 ||
            status == 10)
            result = 0;
        Color8 colour;
        if (!checkOnly && DimensionColour(status, &colour))
            dimension->SetColor(colour);
    }
    return result;
}

void dcm_ColourByStatus(const EntUniqueList& members) {
    DcmSystem* system = dcm_GetSystem();
    if (system == nullptr)
        return;
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        EntData* e = members.GetAt(i);
        SolverNodeRec* record = dcm_NodeRecOf(e);
        if (record == nullptr)
            return;
        // Without a geometry node there is no status to read, so the entity keeps its colour and
        // its dimensions are not visited.
        if (!record->gnode)
            continue;
        Color8 colour;
        e->GetColor(&colour);
        GeometryColour(system->status(record->gnode), &colour);
        e->SetColor(colour);
        dcm_ColourDimensions(e, false);
    }
}
