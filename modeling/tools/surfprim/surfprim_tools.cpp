// The surface primitive palette, its dispatch, the remembered sizes, the
// tool frame the four tools share and the typed-value callbacks (see
// surfprim.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_track.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/draw_palette.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/tools/surfprim/surfprim_internal.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace surfprim_detail {

namespace {

// Runs the palette of surface primitives: it starts the chosen tool, turns two picked points into
// a primitive, and rebuilds the last one when values are typed on the edit bar. A tool loads the
// remembered sizes into eight field values and hands them to RunFrame with a build function and a
// callback. RunFrame loops over point picks, while the callback reaches an Edited function, which
// checks the fields, stores sizes in g_sizes and calls Rebuild. The record written by
// RememberBuild decides whether Rebuild undoes the old primitive or leaves it to DeleteReplaced.
constexpr ToolDef kDefs[] = {
    // sphere
    {6,
     {134, 135, 136, 150, 151, 152},
     {5, 6, 7, 8, 9, 10},
     {5, 6, 7, 8, 9, 10},
     0,
     SURFPRIM_TEXT_SPHERE_PROMPT,
     SURFPRIM_TEXT_SPHERE_UNDO,
     SURFPRIM_TEXT_SPHERE_NAME,
     nullptr},
    // block: after a build its axis shows as three plain lengths
    {8,
     {134, 135, 136, 150, 151, 152, 303, 647},
     {5, 6, 7, 8, 9, 10, 11, 11},
     {5, 6, 7, 11, 11, 11, 11, 11},
     6,
     SURFPRIM_TEXT_BLOCK_PROMPT,
     SURFPRIM_TEXT_BLOCK_UNDO,
     SURFPRIM_TEXT_BLOCK_NAME,
     SURFPRIM_BLOCK_LABEL},
    // cylinder
    {7,
     {134, 135, 136, 150, 151, 152, 137},
     {5, 6, 7, 8, 9, 10, 11},
     {5, 6, 7, 8, 9, 10, 11},
     6,
     SURFPRIM_TEXT_CYLINDER_PROMPT,
     SURFPRIM_TEXT_CYLINDER_UNDO,
     SURFPRIM_TEXT_CYLINDER_NAME,
     SURFPRIM_CYLINDER_LABEL},
    // pyramid
    {8,
     {134, 135, 136, 150, 151, 152, 137, 1110},
     {5, 6, 7, 8, 9, 10, 11, 2},
     {5, 6, 7, 8, 9, 10, 11, 2},
     6,
     SURFPRIM_TEXT_PYRAMID_PROMPT,
     SURFPRIM_TEXT_PYRAMID_UNDO,
     SURFPRIM_TEXT_PYRAMID_NAME,
     SURFPRIM_PYRAMID_LABEL},
};

// One record serves all four tools, so only the latest build can be replaced, whichever tool made
// it. It owns none of the entities or commands it points to.
LastPrimitive g_last;

}  // namespace

// The entities a rebuild replaces inside the new primitive's own command:
// the previous primitive when its command is no longer the most recent.
std::vector<EntData*> g_replace;

// Indexes by the enumerator's value, so the entries of kDefs must stay in the order of Tool:
// sphere, block, cylinder, pyramid.
const ToolDef& Def(Tool tool) {
    return kDefs[static_cast<size_t>(tool)];
}

std::vector<std::string> Labels(Tool tool) {
    const ToolDef& d = Def(tool);
    std::vector<std::string> labels;
    // Stops at count because unused slots hold 0: the sphere fills six of the eight.
    for (int i = 0; i < d.count; ++i)
        labels.push_back(IString_Text(d.labels[static_cast<size_t>(i)]));
    return labels;
}

void ShowValues(Tool tool, const double* values, const uint8_t* kinds) {
    EditBar_SetValues(Def(tool).count, Labels(tool), values, kinds);
}

LastPrimitive& Last() {
    return g_last;
}

// Reads the command from the top of the undo list, so it must run while the build's own command is
// the most recent one. Without a history the command stays null, and Rebuild then takes its
// replacing path instead of undoing.
void RememberBuild(EntData* attached, std::vector<EntData*> made) {
    g_last.attached = attached;
    g_last.made = std::move(made);
    g_last.history = undo_GetCurrent();
    g_last.command = g_last.history != nullptr ? g_last.history->TopUndoCmd() : nullptr;
    g_last.sequence = g_last.command != nullptr ? g_last.command->Sequence() : 0;
}

void Refuse(uint32_t text) {
    const std::string message = IString_Text(text);
    status_Port().ui_ShowStatus(4, 0, message.c_str());
    beep_Port().win_Beep();
}

}  // namespace surfprim_detail

using namespace surfprim_detail;

namespace {

// The palette's items: picture, first text, tooltip, key.
constexpr DrawPaletteItem kItems[SURFPRIM_COUNT] = {
    {900, 1537, 1538, "Plane"},          {11050, 3717, 3718, "Surf Sphere"},
    {11052, 3719, 3720, "Surf Block"},   {11053, 3721, 3722, "Surf Cylinder"},
    {11057, 3723, 3724, "Surf Pyramid"},
};

SurfPrimSizes g_sizes;

Pt3D PlaneOrigin() {
    return ActivePlane != nullptr ? ActivePlane->GetOrigin() : Pt3D(0, 0, 0);
}

// The field texts read as numbers; a text that holds none is 0.
std::array<double, 8> Read(const EditBarTexts& texts) {
    std::array<double, 8> v{};
    for (size_t i = 0; i < v.size(); ++i) {
        double x = 0;
        // The leading number is taken and the rest ignored: "12.5 mm" gives 12.5, "abc" leaves 0.
        // sscanf also accepts "inf" and "nan"; the finite test turns those into 0, so the size
        // checks need not handle them.
        if (std::sscanf(texts[i].c_str(), "%lf", &x) == 1 && std::isfinite(x))
            v[i] = x;
    }
    return v;
}

// Fields 0 to 2 hold the base or centre and 3 to 5 the axis vector; first must not exceed 5, or
// the read runs past the eight values.
Pt3D PointOf(const std::array<double, 8>& v, size_t first) {
    return {v[first], v[first + 1], v[first + 2]};
}

void FirstUse(bool* flag, std::initializer_list<double*> sizes) {
    if (!*flag)
        return;
    *flag = false;
    // The flag is already cleared, so each size goes through the conversion once and later typed
    // sizes are not converted again.
    for (double* s : sizes)
        *s = drawtool_MetricStart(*s);
}

// A confirmed rebuild: the primitive attached to the bar (when it is still
// the one built last) makes way for the new one.
void Rebuild(const std::function<EntData*()>& build) {
    LastPrimitive& last = Last();
    EntData* target = EditBar_GetEntity(true);
    // The bar holds nothing, or an entity that is not the last primitive: the build then adds a
    // new primitive and removes none.
    if (target == nullptr || target != last.attached) {
        if (build() == nullptr)
            Refuse(SURFPRIM_TEXT_NOT_BUILT);
        return;
    }
    UndoList* history = undo_GetCurrent();
    // Undo may be used only if it would take back exactly the recorded build. The address alone
    // does not prove that, since a new command can reuse a freed one, hence the sequence number.
    const bool onTop = history != nullptr && history == last.history && !history->IsOpen() &&
                       history->TopUndoCmd() == last.command && last.command != nullptr &&
                       last.command->Sequence() == last.sequence;
    target->DrawAs(4);
    if (onTop) {
        // Undone and kept for redo until the new command replaces it, so
        // that a rebuild that makes nothing can give the old one back.
        undo_Undo(0);
        if (build() == nullptr) {
            Refuse(SURFPRIM_TEXT_NOT_BUILT);
            // With nothing left to redo, the undone primitive cannot be given back, so the bar is
            // left alone.
            if (history->CountRedo() > 0) {
                undo_Redo(0);
                // Records the command and sequence as they stand after the redo, so that the next
                // confirmed edit again finds this primitive on top.
                RememberBuild(target, last.made);
                EditBar_AttachSelected(target);
            }
        }
        return;
    }
    // Later work lies above the old primitive's command, and undoing would take that back first.
    // The old entities are handed to DeleteReplaced instead, which deletes them within the new
    // command.
    g_replace = last.made;
    // A copy, because the build can empty g_replace through DeleteReplaced and overwrite last.made
    // through RememberBuild.
    const std::vector<EntData*> previous = last.made;
    if (build() == nullptr) {
        Refuse(SURFPRIM_TEXT_NOT_BUILT);
        // Only entities that are still live and not hidden are drawn again; a deleted or hidden
        // one must not reappear on the screen.
        for (EntData* e : previous)
            if (e->Flags().DeleteState() == ENT_LIVE && e->Flags().hiddenState == 0)
                e->DrawAs(1);
        target->DrawAs(1);
        EditBar_AttachSelected(target);
    }
    // Cleared even when the build never opened a command; otherwise the next picked primitive
    // would delete these entities.
    g_replace.clear();
}

// Two points picked for one primitive; false when the tool ends (the user
// cancelled or left it) and, with *asked 0, when only one point came.
bool PickTwo(Pt3D* first, Pt3D* second, bool* two) {
    // Sized for two from the start, so that reading points[1] below is valid even when only one
    // point was picked.
    std::vector<Pt3D> points(2);
    int32_t count = 2;
    int16_t button = 0;
    input_PickPoints(&count, points, 1, &button, 0, nullptr);
    if (count <= 0 && gLeaveTool == 0 && globals != nullptr && globals->WindowRequest > 0)
        gLeaveTool = 1;
    if (gLeaveTool != 0)
        return false;
    // No point at all ends the tool: setting gLeaveTool also stops the loop in RunFrame.
    if (count <= 0) {
        gLeaveTool = 1;
        return false;
    }
    *two = count >= 2;
    *first = points[0];
    *second = points[1];
    return true;
}

// The frame of the four tools: the fields shown with the callback, then
// passes of two points until the user leaves the tool.
void RunFrame(Tool tool, const std::array<double, 8>& values, EditBarCallback callback,
              const std::function<EntData*(const Pt3D&, const Pt3D&)>& build) {
    const ToolDef& d = Def(tool);
    EditBar_SetActiveField(d.focus);
    ShowValues(tool, values.data(), d.waitingKinds.data());
    EditBar_Setup(std::move(callback), true);
    bool prompt = true;
    while (gLeaveTool == 0) {
        // After a refusal the prompt is skipped for one pass, because it would overwrite the
        // message on the status line before the user could read it.
        if (prompt)
            drawtool_Status(1, d.prompt);
        prompt = true;
        Pt3D a, b;
        bool two = false;
        if (!PickTwo(&a, &b, &two))
            break;
        if (!two) {
            Refuse(SURFPRIM_TEXT_TWO_POINTS);
            prompt = false;
            continue;
        }
        // Points this close give no direction for an axis, so they are refused before the build
        // and the user picks again.
        if (Pt3D_Distance(a, b) < SURFPRIM_TINY) {
            Refuse(SURFPRIM_TEXT_ZERO_AXIS);
            prompt = false;
            continue;
        }
        if (build(a, b) == nullptr) {
            Refuse(SURFPRIM_TEXT_NOT_BUILT);
            prompt = false;
        }
    }
    // Takes the callback off the bar, so values typed after the tool has ended no longer reach its
    // Edited function.
    EditBar_Setup(nullptr, true);
}

EditBarCallback Callback(int16_t (*edited)(const EditBarTexts&, const uint8_t*, int16_t, int16_t),
                         Tool tool) {
    // The count comes from the tool's table and not from the bar. Both captures are copies, so the
    // callback stays valid after this function returns.
    const int16_t count = static_cast<int16_t>(Def(tool).count);
    return [edited, count](const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t live) {
        return edited(texts, kinds, count, live);
    };
}

// Kinds passed by the bar are kept as the user set them; without them the tool's kinds for a built
// primitive apply.
void Shown(Tool tool, const std::array<double, 8>& v, const uint8_t* kinds) {
    ShowValues(tool, v.data(), kinds != nullptr ? kinds : Def(tool).builtKinds.data());
}

}  // namespace

// ---- the sizes ----

SurfPrimSizes& surfprim_Sizes() {
    return g_sizes;
}

// The first-use flags return to their initial values along with the sizes.
void surfprim_ResetSizes() {
    g_sizes = SurfPrimSizes();
}

// Refers to the live record, not a copy: the next build changes its contents, so copy the list to
// keep it.
const std::vector<EntData*>& surfprim_LastMade() {
    return Last().made;
}

bool surfprim_SideCount(double typed, int16_t* sides) {
    // Written as a negated comparison so that NaN is refused too. 2.9 is refused, not rounded up
    // to 3.
    if (!(typed >= 3.0))
        return false;
    // Limited before the conversion, since a huge typed number would not fit in int16_t. The
    // fraction is dropped: 5.7 gives 5 sides.
    const double whole = std::trunc(std::min(typed, static_cast<double>(SURFPRIM_MAX_SIDES)));
    *sides = static_cast<int16_t>(std::clamp(whole, 3.0, static_cast<double>(SURFPRIM_MAX_SIDES)));
    return true;
}

void surfprim_CylinderFirstUse() {
    FirstUse(&g_sizes.CylinderFirstUse, {&g_sizes.Radius, &g_sizes.Height});
}
void surfprim_BlockFirstUse() {
    FirstUse(&g_sizes.BlockFirstUse, {&g_sizes.BlockWidth, &g_sizes.BlockDepth, &g_sizes.Height});
}
void surfprim_PyramidFirstUse() {
    FirstUse(&g_sizes.PyramidFirstUse, {&g_sizes.Radius, &g_sizes.Height});
}

// ---- the palette and its dispatch ----

PopUpClass* surfprim_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(SURFPRIM_PALETTE_ID, &palette) ? palette : nullptr;
}

bool surfprim_BuildPalette() {
    // An existing palette counts as success, so repeated calls do not create a second one.
    if (surfprim_Palette() != nullptr)
        return true;
    PopUpClass* parent = nullptr;
    if (!popup_FindById(SURFPRIM_PARENT_ID, &parent) || parent == nullptr)
        return false;
    auto* palette = new PopUpClass(POPUP_HORIZONTAL, POPUP_SKINNED, 1, 1, 100, 100);
    // Flag 0 is the one-column form of the palette layer.
    palette->SetButtonSize(0, 30, 24);
    palette->SetParent(SURFPRIM_PARENT_ID, SURFPRIM_PARENT_ITEM, SURFPRIM_PALETTE_ID);
    parent->SetFlyout(SURFPRIM_PARENT_ITEM, SURFPRIM_PALETTE_ID);
    drawtool_AddPaletteItems(palette, kItems, SURFPRIM_COUNT);
    // The palette is deleted here only when it fails to open; after a successful open it must stay
    // alive, as surfprim_Palette finds it by its id.
    if (palette->Open(0) == 0) {
        delete palette;
        return false;
    }
    palette->SetName(IString_Text(SURFPRIM_TEXT_TITLE));
    palette->SetKey("SurfPrim:");
    return true;
}

void surfprim_RunTool() {
    PopUpClass* palette = surfprim_Palette();
    // A missing palette gives -1 instead of a selection.
    const int16_t item = palette != nullptr ? palette->GetSelection() : -1;
    selection_Port().DeselectAll(true);
    switch (item) {
        case SURFPRIM_PLANE:
            surftool_PlaneTool();
            break;
        case SURFPRIM_SPHERE:
            surfprim_SphereTool();
            break;
        case SURFPRIM_BLOCK:
            surfprim_BlockTool();
            break;
        case SURFPRIM_CYLINDER:
            surfprim_CylinderTool();
            break;
        case SURFPRIM_PYRAMID:
            surfprim_PyramidTool();
            break;
        default:
            drawtool_Status(1, SURFTOOL_TEXT_NO_ITEM);
            input_WaitForClick();
            break;
    }
}

// ---- the tools ----

void surfprim_SphereTool() {
    std::array<double, 8> v{};
    const Pt3D o = PlaneOrigin();
    v[0] = o.x, v[1] = o.y, v[2] = o.z;
    RunFrame(Tool::kSphere, v, Callback(surfprim_SphereEdited, Tool::kSphere),
             [](const Pt3D& a, const Pt3D& b) { return surfprim_MakeSphere(a, b); });
}

void surfprim_BlockTool() {
    // Must come before the sizes are copied into the fields, or the bar would show the unconverted
    // defaults.
    surfprim_BlockFirstUse();
    std::array<double, 8> v{};
    const Pt3D o = PlaneOrigin();
    v[0] = o.x, v[1] = o.y, v[2] = o.z;
    v[6] = g_sizes.BlockWidth;
    v[7] = g_sizes.BlockDepth;
    RunFrame(Tool::kBlock, v, Callback(surfprim_BlockEdited, Tool::kBlock), [](const Pt3D& a, const Pt3D& b) {
        // The height follows the picked points, while width and depth are read from g_sizes at
        // each build, so sizes typed between two picks count for the next block.
        g_sizes.Height = Pt3D_Distance(a, b);
        return surfprim_MakeBlock(a, b, g_sizes.BlockWidth, g_sizes.BlockDepth);
    });
}

void surfprim_CylinderTool() {
    surfprim_CylinderFirstUse();
    std::array<double, 8> v{};
    const Pt3D o = PlaneOrigin();
    v[0] = o.x, v[1] = o.y, v[2] = o.z;
    // Shows the remembered height as the axis (0, 0, Height), so a diameter typed before any pick
    // already passes the zero-axis check.
    v[5] = g_sizes.Height;
    v[6] = 2 * g_sizes.Radius;
    RunFrame(Tool::kCylinder, v, Callback(surfprim_CylinderEdited, Tool::kCylinder),
             [](const Pt3D& a, const Pt3D& b) {
                 g_sizes.Height = Pt3D_Distance(a, b);
                 return surfprim_MakeCylinder(a, b, g_sizes.Radius);
             });
}

void surfprim_PyramidTool() {
    surfprim_PyramidFirstUse();
    std::array<double, 8> v{};
    const Pt3D o = PlaneOrigin();
    v[0] = o.x, v[1] = o.y, v[2] = o.z;
    v[6] = 2 * g_sizes.Radius;
    v[7] = g_sizes.PyramidSides;
    RunFrame(Tool::kPyramid, v, Callback(surfprim_PyramidEdited, Tool::kPyramid),
             [](const Pt3D& a, const Pt3D& b) {
                 g_sizes.Height = Pt3D_Distance(a, b);
                 // Radius and side count are not passed along; both have to be in g_sizes before
                 // this call.
                 return surfprim_MakePyramid(a, b);
             });
}

// ---- typed values ----

int16_t surfprim_SphereEdited(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    // A live edit is ignored entirely, as the sphere has no remembered size to update.
    if (flag != 0)
        return 0;
    const std::array<double, 8> v = Read(texts);
    const Pt3D centre = PointOf(v, 0), vector = PointOf(v, 3);
    // Each component is tested, so a vector is refused only when all three are tiny: (0, 0, 5) is
    // accepted.
    if (std::fabs(vector.x) < SURFPRIM_TINY && std::fabs(vector.y) < SURFPRIM_TINY &&
        std::fabs(vector.z) < SURFPRIM_TINY) {
        Refuse(SURFPRIM_TEXT_ZERO_VECTOR);
        return 0;
    }
    Rebuild([&] { return surfprim_MakeSphere(centre, centre + vector); });
    Shown(Tool::kSphere, v, kinds);
    return 0;
}

int16_t surfprim_BlockEdited(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    const std::array<double, 8> v = Read(texts);
    const double width = v[6], depth = v[7];
    if (std::fabs(width) < SURFPRIM_TINY || std::fabs(depth) < SURFPRIM_TINY) {
        Refuse(SURFPRIM_TEXT_ZERO_SIZE);
        return 0;
    }
    // Stored before the axis check: the bar starts with a zero axis, and a width typed then must
    // still count for the next picked block, even though this edit is refused.
    g_sizes.BlockWidth = width;
    g_sizes.BlockDepth = depth;
    const Pt3D base = PointOf(v, 0), axis = PointOf(v, 3);
    const double length = axis.Length();
    // A flat block is refused as a flat cylinder is: the last block stays.
    if (length < SURFPRIM_TINY) {
        Refuse(SURFPRIM_TEXT_ZERO_AXIS);
        return 0;
    }
    g_sizes.Height = length;
    // A live edit only updates the remembered sizes; the model changes on confirmation.
    if (flag != 0)
        return 0;
    Rebuild([&] { return surfprim_MakeBlock(base, base + axis, width, depth); });
    Shown(Tool::kBlock, v, kinds);
    return 0;
}

int16_t surfprim_CylinderEdited(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    const std::array<double, 8> v = Read(texts);
    const double diameter = v[6];
    const Pt3D base = PointOf(v, 0), axis = PointOf(v, 3);
    const double length = axis.Length();
    if (std::fabs(diameter) < SURFPRIM_TINY) {
        Refuse(SURFPRIM_TEXT_ZERO_DIAMETER);
        return 0;
    }
    if (length < SURFPRIM_TINY) {
        Refuse(SURFPRIM_TEXT_ZERO_AXIS);
        return 0;
    }
    // The field holds a diameter: 20 with axis (0, 0, 50) stores radius 10 and height 50, and
    // builds from the base to 50 above it in z.
    g_sizes.Radius = diameter / 2;
    g_sizes.Height = length;
    if (flag != 0)
        return 0;
    const double radius = g_sizes.Radius;
    Rebuild([&] { return surfprim_MakeCylinder(base, base + axis, radius); });
    Shown(Tool::kCylinder, v, kinds);
    return 0;
}

int16_t surfprim_PyramidEdited(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    const std::array<double, 8> v = Read(texts);
    const double diameter = v[6];
    int16_t sides = 0;
    if (std::fabs(diameter) < SURFPRIM_TINY) {
        Refuse(SURFPRIM_TEXT_ZERO_DIAMETER);
        return 0;
    }
    if (!surfprim_SideCount(v[7], &sides)) {
        Refuse(SURFPRIM_TEXT_FEW_SIDES);
        return 0;
    }
    // Sides and radius are stored ahead of the axis check for the same reason as the block's
    // width; surfprim_MakePyramid gets only the two points.
    g_sizes.PyramidSides = sides;
    g_sizes.Radius = diameter / 2;
    const Pt3D base = PointOf(v, 0), axis = PointOf(v, 3);
    const double length = axis.Length();
    if (length < SURFPRIM_TINY) {
        Refuse(SURFPRIM_TEXT_ZERO_AXIS);
        return 0;
    }
    g_sizes.Height = length;
    if (flag != 0)
        return 0;
    Rebuild([&] { return surfprim_MakePyramid(base, base + axis); });
    Shown(Tool::kPyramid, v, kinds);
    return 0;
}

// The entities a rebuild replaces, deleted inside the command that opens now.
void surfprim_detail::DeleteReplaced() {
    // Goes backwards through the order in which the entities were added.
    for (auto it = g_replace.rbegin(); it != g_replace.rend(); ++it) {
        EntData* e = *it;
        // An entity deleted since the build is skipped, so the new command does not record a
        // second deletion that its Undo would reverse.
        if (e == nullptr || e->Flags().DeleteState() != ENT_LIVE)
            continue;
        e->DrawAs(4);
        e->Undo(UNDO_FLAG, UNDO_FLAG_DELETE);
    }
    // Emptied so that another command opened during the same rebuild finds nothing left to delete.
    g_replace.clear();
}
