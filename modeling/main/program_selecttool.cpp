// Wires the Select tool (see program_selecttool.h).
#include "modeling/main/program_selecttool.h"

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/clipboard/edit_menu.h"
#include "modeling/main/program_dimensions.h"
#include "modeling/main/program_drafting.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/main/program_pictures.h"
#include "modeling/main/program_sketch.h"
#include "modeling/main/program_texttools.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/tools/draw/line_bar.h"
#include "modeling/tools/select/select_passes.h"
#include "modeling/tools/select/select_tool_services.h"
#include "modeling/tools/soledit/solid_edit.h"
#include "modeling/tools/soledit/solid_handle.h"

namespace {

// The kinds that take over the data-entry bar when they are selected alone:
// lines (the drawing tools' line bar), dimensions, offset constraints (sketch
// mode's bar), solids (the editors of the tool that makes the solid or the
// feature whose face was picked); every other kind sets nothing up. A press
// on the view marker drags the first selected solid by its handle.
class ProgramSelectToolServices : public SelectToolServices {
  public:
    // Geometry with constraints is dragged by the constraint driver.
    void DragConstrained(kelList& list, const Pt3D& press) override {
        program_sketch::DragConstrained(list, press);
    }
    // What belongs to a drawing view through a view-dependent link is never driven.
    bool ViewDependent(const EntData& entity) override { return program_drawingviews::ViewDependent(entity); }
    // A press on the sheet activates a drawing view, drags its frame or opens its menu.
    bool DrawingViewPress(int16_t x, int16_t y, int16_t window, bool buttonDown) override {
        return program_drawingviews::Press(x, y, window, buttonDown);
    }
    void DragSolidHandle(EntData& solid) override {
        if (SolidClass* s = solid_Of(&solid))
            soltool_DragSolidHandle(*s);
    }
    void AttachToBar(EntData& entity) override {
        if (entity.Type() == ENT_LINE)
            line_AttachToBar(&entity);
        else if (entity.Type() == ENT_SOLID)
            soltool_EditSelectedSolid(dynamic_cast<SolidClass*>(&entity));
        else if (entity.Type() == ENT_DIMENSION)
            program_DimensionAttachToBar(entity);
        else if (entity.Type() == ENT_DCM)
            program_sketch::AttachConstraintToBar(entity);
    }
    void UpdateEditStates(int16_t mode) override { menu_UpdateEditStates(mode); }
    bool EditTextInPlace(EntData& text) override { return program_texttools::EditTextInPlace(text); }
    bool EditTextAt(int16_t x, int16_t y) override { return program_texttools::EditTextAt(x, y); }
    // Selected groups pass their selection to their members, and an entity
    // inside a selected group follows it.
    void PassToMembers(bool onlySelected, int16_t value) override {
        group_PropagateSelection(onlySelected ? 1 : 0, value);
    }
    bool GroupChildSelected(EntData& parent) override { return group_InSelectedGroup(parent); }
    bool PictureHit(EntData& picture, int16_t x, int16_t y) override {
        return program_PictureHit(picture, x, y);
    }
    bool DimensionHit(EntData& dimension, int16_t x, int16_t y) override {
        return program_DimensionHit(dimension, x, y);
    }
    // A dragged copy takes the source's bill-of-materials attributes.
    void CopyAttributes(EntData& from, EntData& to) override {
        program_drafting::CopyBomAttributes(from, to);
    }
    void PassRenderProps(EntData& from, EntData& to) override { rend_CopyRenderProps(&from, &to, 1); }
};

ProgramSelectToolServices g_services;

}  // namespace

void program_InstallSelectTool() {
    selecttool_SetServices(&g_services);
    selecttool_InstallPasses();
}

void program_RemoveSelectTool() {
    selecttool_RemovePasses();
    selecttool_SetServices(nullptr);
}
