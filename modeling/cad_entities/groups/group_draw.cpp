// Drawing a group (see group.h): the box display draws the group's box (one
// rectangle in a view that looks along an axis, its twelve edges otherwise);
// every other mode draws the live members through the group, lending them
// the group's selection and transparency while OpenGL draws them.
#include <array>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/display/draw/draw_prims.h"
#include "modeling/display/redraw/model_pass.h"

namespace {

// Redraw modes whose entities are not drawn through OpenGL.
constexpr int kRedrawStraight = 1;
constexpr int kRedrawHiddenLine = 12;

// Whether the view looks exactly along an axis (its unit viewing direction).
bool LooksAlongAxis(const Pt3D& d) {
    auto unit = [](double c) { return c == 1.0 || c == -1.0; };
    return unit(d.x) || unit(d.y) || unit(d.z);
}

}  // namespace

void GroupClass::DrawBox() {
    if (NumDefPts() < 8)
        return;
    EntServices& s = ent_Services();
    if (LooksAlongAxis(s.ViewNormal())) {
        // One rectangle in the view plane around the box's outline.
        Pt3D lo, hi;
        if (!draw_BoxViewExtents(RefPts(0), RefPts(6), &lo, &hi))
            return;
        const Pt3D view[4] = {Pt3D(lo.x, lo.y, 0), Pt3D(hi.x, lo.y, 0), Pt3D(hi.x, hi.y, 0),
                              Pt3D(lo.x, hi.y, 0)};
        std::array<Pt3D, 5> world;
        for (int i = 0; i < 4; ++i) {
            if (!s.ViewToWorld(view[i], &world[static_cast<std::size_t>(i)]))
                return;
        }
        world[4] = world[0];
        draw_PolyLine3D(static_cast<int>(world.size()), world.data(), nullptr, 2);
        return;
    }
    Pt3D corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = RefPts(i);
    draw_BoxEdges3D(corners);
}

void GroupClass::Draw(int mode) {
    if (IsSubType() == 0)
        return;
    if (mode == 1 && Flags().selected != 0)
        mode = 10;
    EntServices& s = ent_Services();
    SetupPen(this, mode, nullptr);
    if (mode == 2 || mode == -2) {
        DrawBox();
    } else {
        const int redraw = s.RenderMode();
        const bool throughGL = redraw != kRedrawStraight && redraw != kRedrawHiddenLine && s.OpenGLDraws();
        const bool printing = globals != nullptr && globals->Printing != 0;
        ForEachLiveMember([&](EntData* member) {
            if (memberLayerFlag_ != 0 && !s.LayerIsVisible(member->GetLayer()))
                return;
            if (throughGL) {
                const uint8_t selected = member->Flags().selected;
                const uint8_t transparent = member->Transparent();
                member->Flags().selected = Flags().selected;
                member->SetTransparent(Transparent());
                // Each OpenGL sweep draws only the members of its kind (opaque or
                // transparent), as the model pass does for entities of its own.
                const bool lentTransparent = member->Transparent() != 0;
                if (member->Type() == ENT_GROUP || (gTransparentPass == 0 && !lentTransparent) ||
                    (gTransparentPass != 0 && lentTransparent) || printing)
                    member->Draw(mode);
                member->Flags().selected = selected;
                member->SetTransparent(transparent);
            } else {
                member->Draw(mode);
            }
            member->Flags().redrawMark = 1;
            member->Flags().hiddenState = GROUP_HIDE_MEMBER;
        });
    }
    s.SetDrewSomething();
    if ((Flags().displayOptions & 1) != 0) {
        SetupPen(this, mode, nullptr);
        DrawDefPoints(2, mode);
    }
    if (!s.WindowHighlightsByColor() && (mode == 10 || mode == -10 || Flags().selected != 0))
        selection_Port().HighlightEntity(*this, mode);
    if (!PointMarks().empty())
        DrawPointMarks(this, mode);
}
