// Wires the solid entities into the program (see program_solids.h).
#include "modeling/main/program_solids.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "modeling/acis/mesh/facets.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_io.h"
#include "modeling/cad_entities/solids/solid_services.h"
#include "modeling/cad_entities/surfaces/asurf_regen.h"
#include "modeling/dialogs/FontSize.h"
#include "modeling/dialogs/drafting/ArrowSize.h"
#include "modeling/dialogs/drafting/PenStyles.h"
#include "modeling/drafting/hatching/hatch_commands.h"
#include "modeling/drafting/patterns/pattern_command.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/drafting/penstyles/penstyle_list.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_services.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/main/program_preferences.h"
#include "modeling/penui/penui_services.h"
#include "modeling/ports/solid_port.h"
#include "modeling/selection/pick_result.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// What lower layers ask of solids, answered by the solid entities.
class ProgramSolidPort : public SolidPort {
  public:
    bool FaceColor(const EntData& solid, int32_t faceId, Color8* color) const override {
        const SolidClass* s = solid_Of(&solid);
        return s != nullptr && s->GetFaceColor(faceId, color);
    }
    bool HasFaceColors(EntData& solid) const override {
        const SolidClass* s = solid_Of(&solid);
        return s != nullptr && !s->data.FaceColors.empty();
    }
    void RemoveFaceColors(EntData& solid) override {
        if (SolidClass* s = solid_Of(&solid))
            s->data.FaceColors.clear();
    }
    void SetFaceColor(EntData& solid, int32_t faceId, const Color8& color) override {
        if (SolidClass* s = solid_Of(&solid))
            s->data.FaceColors[faceId] = color;
    }
    EntData* Solid_MakeHistoryHolder() override {
        auto* holder = new SolidClass();
        holder->SetSubType(solidsub::historyHolder);
        holder->Flags().hiddenState = 1;
        return holder;
    }
    void MarkRootSolidForRegen(EntData& solid) override {
        if (SolidClass* root = Solid_GetRootSolid(&solid, false); root != nullptr && root != &solid)
            root->Flags().SetNeedsRegen(1);
    }
    void solid_DrawTrimArrows(CurveClass& curve, const Pt3D& direction) override {
        ::solid_DrawTrimArrows(curve, direction);
    }
    bool Ent_GetFacetParams(EntData* entity, FacetParams* params, bool* fine) override {
        SolidFacetParams p;
        ::Ent_GetFacetParams(entity, &p);
        if (params != nullptr)
            *params = p.params;
        if (fine != nullptr)
            *fine = p.fine;
        return true;
    }
    void SolidsRotating(bool starting) override {
        if (starting)
            solid_BeginDynamic();
        else
            solid_EndDynamic();
    }
};

// The one provider of the pen and fill menus' questions. The Pen menu paints the faces of solids: their
// count, and their painted colours recorded before they change (the solid's undo snapshot holds them).
class ProgramPenUiServices : public PenUiServices {
  public:
    int SolidFaceCount(EntData& solid) const override { return solid_FaceCount(solid); }
    void SolidSaveForUndo(EntData& solid) override { solid.Undo(UNDO_MISC_DATA, 0); }
    // A group's members are recorded and weighted through the group functions.
    void GroupSaveMembersForUndo(EntData& group) override { group_SaveMemberHeaders(&group); }
    void GroupSetPenWeight(EntData& group, float weight) override { group_SetPenWeight(&group, weight); }
    // The line patterns of the menus come from the dash-pattern table, and
    // the Line Pattern item runs its command.
    bool PatternName(int p, std::string* name, std::string* preview) const override {
        return pattern_GetName(p, name, preview);
    }
    // The pen-style list: the built-in styles, then the user's (before the
    // list is made at start-up it answers as an empty one).
    int PenStyleCount() const override { return penstyle_List() ? penstyle_List()->BuiltInCount() : 0; }
    int PenStyleCountAll() const override { return penstyle_List() ? penstyle_List()->TotalCount() : 0; }
    bool PenStyle(int k, LineFont* out) const override { return penstyle_Lookup(k, out); }
    // The Colors group's foreground.
    Color8 ForegroundColor() const override { return program_ForegroundColor(); }
    std::string PenStyleName(int k) const override {
        const ::PenStyle* style = penstyle_List() ? penstyle_List()->Get(k) : nullptr;
        return style != nullptr ? style->name : std::string();
    }
    bool PenStyleIsUser(int k) const override {
        const ::PenStyle* style = penstyle_List() ? penstyle_List()->Get(k) : nullptr;
        return style != nullptr && style->builtIn == 0;
    }
    int PenStyleFindMatch(const Color8& color, float weight, uint8_t pattern, float scale) const override {
        return penstyle_List() ? penstyle_List()->FindByAttributes(color, weight, pattern, scale) : 0;
    }
    bool PenStyleRemoveUser(int n) override { return penstyle_List() && penstyle_List()->DeleteStyle(n); }
    // Pen > Pen Styles > Pen Styles... (0) and the edit items (user style n)
    // open the Pen Style dialog.
    void PenStyleDialog(int n) override { (void)prompt_PenStyle(n); }
    // Pen > Arrowhead Size...: the Arrow Sizes dialog on the command's pen.
    bool ArrowSizeDialog(LineFont* pen, const std::string& title) override {
        return ArrowSize_Run(pen, title.c_str());
    }
    // Pen > Weight > Other...: the weight through the text-size dialog (a
    // positive answer is a device width, a negative one a drawn width).
    bool AskWeight(const std::string& prompt, const std::string& unitLabel, double* value) override {
        return prompt_TextSizeStr(value, unitLabel.c_str(), prompt.c_str()) == 1;
    }
    // The Pen menu's cross-hatch items: 0 opens the Cross Hatch window, 1
    // hatches the selection with the current pattern.
    void CrosshatchSelection(int mode) override { (void)CrossHatch_Command(static_cast<int16_t>(mode), 0); }
    // A polygon's fill: its colour and pattern, changed through the Pen and
    // Fill menus; the default pattern of new polygons is the polygons' own.
    bool PolygonFill(const EntData& polygon, Color8* color, uint8_t* pattern) const override {
        const PolyClass* p = poly_Of(&polygon);
        if (p == nullptr)
            return false;
        if (color != nullptr)
            *color = p->Block().fillColor;
        if (pattern != nullptr)
            *pattern = p->Block().fillPattern;
        return true;
    }
    void SetPolygonFillColor(EntData& polygon, const Color8& color) override {
        if (PolyClass* p = poly_Of(&polygon))
            p->Block().fillColor = color;
    }
    void SetPolygonFillPattern(EntData& polygon, uint8_t pattern) override {
        if (PolyClass* p = poly_Of(&polygon))
            p->Block().fillPattern = pattern;
    }
    uint8_t DefaultFillPattern() const override { return poly_DefaultFillPattern(); }
    void SetDefaultFillPattern(uint8_t code) override { poly_SetDefaultFillPattern(code); }
    int ChoosePatternForPen() override {
        int16_t defaultChanged = 0;
        if (!pattern_LinePatternCommand(&defaultChanged))
            return 0;
        return defaultChanged != 0 ? 2 : 1;
    }
};

// The edge curves a solid keeps for its display are its edge entities: each
// carries the id of the kernel edge it was made from (its silhouettes and
// isolines are no edges of the body). A solid not displayed yet makes its
// curves first.
CurveClass* EdgeCurveOf(SolidClass& solid, int32_t edgeId) {
    if (edgeId == 0)
        return nullptr;
    if (solid.EdgeCurves().empty())
        solid.PrepareDisplay();
    for (const std::unique_ptr<CurveClass>& curve : solid.EdgeCurves())
        if (curve->EdgeId() == edgeId)
            return curve.get();
    return nullptr;
}

// The selection model: solid edges answer through their edge curves, groups
// through the group functions (every member at every depth, in link order).
class ProgramSelectionModel : public SelectionModel {
  public:
    void GroupMembers(EntData& group, std::vector<EntData*>* members) override {
        if (members == nullptr)
            return;
        kelList list;
        group_CollectMembers(&group, &list, 1, nullptr);
        for (int32_t i = 0; i < list.GetCount(); ++i)
            members->push_back(static_cast<EntData*>(list.GetAt(i)));
    }
    bool LockedByGroup(const EntData& entity) const override { return group_LockedByGroup(entity); }
    // Picking and snapping consider the active drawing view's entities (program_drawingviews.cpp).
    bool InActiveDrawingView(const EntData& entity) const override {
        return program_drawingviews::InActiveSheetView(entity);
    }
    EntData* EdgeEntity(EntData& body, int32_t id) override {
        SolidClass* solid = solid_Of(&body);
        return solid != nullptr ? EdgeCurveOf(*solid, id) : nullptr;
    }
};

// Boxes that merge points in world space.
void Merge(const Pt3D& p, Pt3D* min, Pt3D* max) {
    min->Set(std::min(min->x, p.x), std::min(min->y, p.y), std::min(min->z, p.z));
    max->Set(std::max(max->x, p.x), std::max(max->y, p.y), std::max(max->z, p.z));
}

// A display curve: its display points, else its ends and its middle.
void MergeCurve(CurveClass& curve, Pt3D* min, Pt3D* max) {
    if (curve.NumDPoints() > 0) {
        for (int32_t k = 0; k < curve.NumDPoints(); ++k) {
            const DPt3D& p = curve.DPoints()[k];
            Merge(Pt3D(p.x, p.y, p.z), min, max);
        }
        return;
    }
    for (double t : {0.0, 0.5, 1.0}) {
        Pt3D p;
        if (curve.Evaluate(1, t, &p, nullptr) != 0)
            Merge(p, min, max);
    }
}

// The marked places of a solid for the extents: its faces by their facets
// (with no facets, by the edge curves that bound them, and with none of
// those, by the face's point at the middle of its parameters), its edges by
// their curves. Each mark is looked up among the sub-elements of its own kind.
class ProgramExtentsServices : public ExtentsServices {
  public:
    // A drawing view's contents are measured through its own camera (program_drawingviews.cpp).
    ModelView* auxview_GetView(EntData& drawingView) override {
        return program_drawingviews::OwnModelView(drawingView);
    }
    bool MarkedFacesBox(EntData& entity, Pt3D* min, Pt3D* max) override {
        SolidClass* solid = solid_Of(&entity);
        if (solid == nullptr)
            return false;
        bool any = false;
        const FaceListClass* faces = solid->FacetList(false);
        for (const PointMark& mark : entity.PointMarks()) {
            if (mark.kind != PICK_KIND_FACE)
                continue;
            bool found = false;
            for (int32_t f = 0; faces != nullptr && f < faces->GetCount(); ++f) {
                const DPt3D* v = faces->GetVerticesAt(f);
                if (faces->GetFaceId(f) != mark.index || v == nullptr)
                    continue;
                for (int32_t k = 0; k < faces->GetVertexCountAt(f); ++k)
                    Merge(Pt3D(v[k].x, v[k].y, v[k].z), min, max);
                found = true;
            }
            if (!found) {
                for (const std::unique_ptr<CurveClass>& curve : solid->EdgeCurves()) {
                    if (curve->FirstFaceId() != mark.index && curve->SecondFaceId() != mark.index)
                        continue;
                    MergeCurve(*curve, min, max);
                    found = true;
                }
            }
            Pt3D middle, normal;
            if (!found && GEI_EvalFaceByIdAt(solid, mark.index, kMiddleParameter, kMiddleParameter, &middle,
                                             &normal) != 0) {
                Merge(middle, min, max);
                found = true;
            }
            any = any || found;
        }
        return any;
    }
    bool MarkedEdgesBox(EntData& entity, Pt3D* min, Pt3D* max) override {
        SolidClass* solid = solid_Of(&entity);
        if (solid == nullptr)
            return false;
        bool any = false;
        for (const PointMark& mark : entity.PointMarks()) {
            if (mark.kind != PICK_KIND_EDGE)
                continue;
            if (CurveClass* curve = EdgeCurveOf(*solid, mark.index)) {
                MergeCurve(*curve, min, max);
                any = true;
            }
        }
        return any;
    }

  private:
    // Surface parameters of GEI_EvalFaceByIdAt above 1000 are fractions of
    // the face's parameter box: its middle.
    static constexpr double kMiddleParameter = 1000.5;
};

ProgramSolidPort g_solidPort;
ProgramPenUiServices g_penUiServices;
ProgramSelectionModel g_selectionModel;
ProgramExtentsServices g_extentsServices;
DocEntityKind g_docBefore;
AcisEntityMaker g_makerBefore = nullptr;

EntData* NewSolid() {
    return new SolidClass();
}

// The solids of a read whose kernel data could not be read are built again from
// their defining data, and the kernel surfaces from their parents.
DocRebuildCount RebuildLostBodies(const std::vector<EntData*>& lost) {
    const SolidRebuildCount solids = Solid_RebuildLostBodies(lost);
    const ASurfRebuildCount surfaces = asurf_RebuildLostBodies(lost);
    return DocRebuildCount{solids.rebuilt, solids.kept, surfaces.rebuilt, surfaces.kept};
}

}  // namespace

void program_InstallSolids() {
    // Every solid record reads as a plain SolidClass: its subtype says what it is.
    g_docBefore = DOC_RegisterEntityKind(ENT_SOLID, {&Solid_MakeForDocument, {}});
    g_makerBefore = acis_SetEntityMaker(AcisEntityKind::solid, &NewSolid);
    solid_SetPort(&g_solidPort);
    penui_SetServices(&g_penUiServices);
    selection_SetModel(&g_selectionModel);
    extents_SetServices(&g_extentsServices);
    DocServices doc = DOC_Services();
    doc.rebuildLostSolids = RebuildLostBodies;
    DOC_SetServices(doc);
}

void program_RemoveSolids() {
    DocServices doc = DOC_Services();
    doc.rebuildLostSolids = nullptr;
    DOC_SetServices(doc);
    extents_SetServices(nullptr);
    selection_SetModel(nullptr);
    penui_SetServices(nullptr);
    solid_SetPort(nullptr);
    acis_SetEntityMaker(AcisEntityKind::solid, g_makerBefore);
    DOC_RegisterEntityKind(ENT_SOLID, g_docBefore);
}
