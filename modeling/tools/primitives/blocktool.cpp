// The block tool (see prim_tools.h).
#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/math/lines.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/primitives/prim_frame.h"
#include "modeling/tools/primitives/prim_tools.h"
#include "modeling/tools/solids/typed_change.h"

namespace {

// Builds blocks by centre, axis or box and edits the sizes of an existing one. kBlock hands the
// shared primitive runner its tables and the callbacks Make and Made for picked points, while
// typed values arrive in one handler per method, which creates or changes a solid through
// PrimTypedSet. Both routes share the remembered sizes of primtool_Sizes and the single PrimRun
// returned by Run. Editing a selected block is a separate route: blocktool_EditSelected keeps the
// block in g_selected and installs blocktool_OnSelectedValues as the bar's handler.
constexpr uint8_t kDefaultMethod = 2;
constexpr PrimMethodButton kButtons[3] = {{5020, 1069}, {5021, 1070}, {5022, 1071}};
constexpr uint32_t kBoxPrompt = 1068;
constexpr uint32_t kUndoPicked = 1067;
constexpr uint32_t kTitle = 1280;
constexpr uint32_t kLabelSizeX = 303, kLabelSizeY = 647, kLabelHeight = 648;

// The block the edit dispatcher handed over; it may sit inside a feature
// chain (hidden), and is answered only while it is still in the model.
SolKeptSolid g_selected;
// While this is null, Regenerate does nothing.
PrimAutoRegenSource g_autoRegen = nullptr;

// The size check of every handler: a size below 1e-6 shows the message once
// and takes the remembered size of its place.
void CheckSizes(double* sizes[], const double* remembered, int count) {
    bool small = false;
    // The test is on the absolute value, so a negative size such as -5 passes and keeps its sign.
    for (int i = 0; i < count; ++i)
        small = small || std::fabs(*sizes[i]) < PRIM_TINY;
    if (!small)
        return;
    primtool_Message(BLOCK_TEXT_MESSAGE, kTitle);
    // A second pass lets one message cover several small sizes. The replacement goes through the
    // pointers, so the caller's own array changes too.
    for (int i = 0; i < count; ++i)
        if (std::fabs(*sizes[i]) < PRIM_TINY)
            *sizes[i] = remembered[i];
}

// With no active plane, world coordinates stand in for plane coordinates, here and in ToWorld, so
// the round trip still works.
Pt3D ToPlane(const Pt3D& p) {
    return ActivePlane != nullptr ? ActivePlane->WorldToLocal(p) : p;
}
Pt3D ToWorld(const Pt3D& p) {
    return ActivePlane != nullptr ? ActivePlane->LocalToWorld(p) : p;
}

// The picked points run from the lowest to the highest corner in work-plane
// coordinates; a zero remembered height takes the base's X (or Y) extent.
void OrderCorners(Pt3D picked[3], double* height) {
    // The corners are sorted along the plane's axes, so the conversion has to come before the
    // minimum and maximum are taken.
    const Pt3D a = ToPlane(picked[0]), b = ToPlane(picked[1]), c = ToPlane(picked[2]);
    // Any two opposite corners will do: (4,1,0) and (1,3,0) give lo (1,1,0) and hi (4,3,0).
    const Pt3D lo(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    const Pt3D hi(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    // The third point counts only in the direction in which the base is flat. With the corners
    // above and a third point (9,9,5), z is flat and top becomes (4,3,5). If no direction is flat,
    // top stays equal to hi.
    Pt3D top = hi;
    if (lo.x == hi.x)
        top.x = c.x;
    else if (lo.y == hi.y)
        top.y = c.y;
    else if (lo.z == hi.z)
        top.z = c.z;
    // This reads the points as they were picked, in world coordinates, so it must stay ahead of
    // the lines that overwrite them. Picks with x 4 and 1 give a height of 3; if x and y both
    // agree, the height stays 0.
    if (*height == 0.0) {
        const double dx = std::fabs(picked[0].x - picked[1].x);
        *height = dx != 0.0 ? dx : std::fabs(picked[0].y - picked[1].y);
    }
    picked[0] = ToWorld(lo);
    picked[1] = ToWorld(hi);
    picked[2] = ToWorld(top);
}

void ShowSizes(PrimRun& run, int first, double x, double y, double z) {
    run.values[static_cast<size_t>(first)] = x;
    run.values[static_cast<size_t>(first + 1)] = y;
    // The third size is written only if the run has a field for it. First field 3 with a count of
    // 6 fills field 5; first field 6 with a count of 8 leaves z out.
    if (first + 2 < PRIM_FIELDS && run.count > first + 2)
        run.values[static_cast<size_t>(first + 2)] = z;
}

// The one run state of this tool, created on first use and shared by the runner and ShowAfter.
PrimRun& Run() {
    static PrimRun run;
    return run;
}

// The remembered sizes by their place in the fields.
enum : int8_t { kSizeX, kSizeY, kHeight };

// The result is a reference into the remembered sizes, so assigning to it changes what the next
// block starts from. Any value other than kSizeX or kSizeY selects the height.
double& Size(int which) {
    PrimToolSizes& s = primtool_Sizes();
    return which == kSizeX ? s.blockX : which == kSizeY ? s.blockY : s.blockHeight;
}

// The centre and the box method show the three sizes, the axis method (its
// length the height) two.
constexpr PrimField kSizeFields[] = {{3, kLabelSizeX, PRIM_KIND_LENGTH, kSizeX, 1},
                                     {4, kLabelSizeY, PRIM_KIND_LENGTH, kSizeY, 1},
                                     {5, kLabelHeight, PRIM_KIND_LENGTH, kHeight, 1}};
// These start at field 6 because the axis vector occupies fields 3 to 5.
constexpr PrimField kAxisFields[] = {{6, kLabelSizeX, PRIM_KIND_LENGTH, kSizeX, 1},
                                     {7, kLabelSizeY, PRIM_KIND_LENGTH, kSizeY, 1}};

// prompt, box prompt, count, active field, points, face plane, handler, fields
constexpr PrimMethod kMethods[3] = {
    {3353, 0, 6, 3, 1, true, blocktool_OnCenterValues, kSizeFields},
    {3354, 0, 8, 6, 2, false, blocktool_OnAxisValues, kAxisFields},
    {3355, kBoxPrompt, 6, 3, 1, false, blocktool_OnBoxValues, kSizeFields},
};

// Method 0 needs only the first point. The others sort the picks first, which rewrites run.picked,
// so later readers of the run see ordered corners.
SolidClass* Make(PrimRun& run, uint8_t method) {
    PrimToolSizes& s = primtool_Sizes();
    if (method == 0)
        return new BlockClass(run.picked[0], s.blockX, s.blockY, s.blockHeight);
    // OrderCorners may replace a zero height. The result is stored before construction because the
    // box constructor below reads the remembered height.
    double height = s.blockHeight;
    OrderCorners(run.picked, &height);
    s.blockHeight = height;
    if (method == 1)
        return new BlockClass(run.picked[0], run.picked[1], s.blockX, s.blockY);
    return new BlockClass(run.picked[0], run.picked[1], s.blockHeight, run.frame[0], run.frame[1]);
}

// The block's sizes are remembered and shown.
void Made(PrimRun& run, uint8_t method, const SolidClass& block) {
    PrimToolSizes& s = primtool_Sizes();
    // The sizes are read back from the finished block. For the axis method this is where the
    // height is learned, since its constructor was given none.
    s.blockX = block.data.D1, s.blockY = block.data.D2, s.blockHeight = block.data.D3;
    if (method == 1) {
        // Fields 3 to 5 show the axis as a vector, not as an end point: from (1,0,0) to (1,0,8)
        // they read 0, 0, 8. blocktool_OnAxisValues reads them the same way.
        primtool_SetPoint(run, 3, block.RefPts(1) - block.RefPts(0));
        ShowSizes(run, 6, s.blockX, s.blockY, 0);
    } else {
        ShowSizes(run, 3, s.blockX, s.blockY, s.blockHeight);
    }
}

constexpr PrimToolSteps kBlock = {.method = &LastBlockSelect,
                                  .fallback = kDefaultMethod,
                                  .buttons = kButtons,
                                  .methods = kMethods,
                                  .title = kTitle,
                                  .undoPicked = kUndoPicked,
                                  .run = Run,
                                  .firstUse = &PrimToolSizes::blockFirstUse,
                                  .lengths = 3,
                                  .size = Size,
                                  .boxHeight = kHeight,
                                  // A height point in the base plane: the base's
                                  // extent gives the height (OrderCorners).
                                  .flatBox = PrimFlatBox::kZero,
                                  .make = Make,
                                  .made = Made};

// The typed sizes X, Y and height in fields first..first + 2, checked
// (CheckSizes) and remembered.
void TakeSizes(std::array<double, PRIM_FIELDS>& v, size_t first) {
    PrimToolSizes& s = primtool_Sizes();
    // The pointers lead into the caller's array, so a replaced size also reaches the solid and the
    // bar. With 10, 20, 30 remembered, typing 5, 0, 7 leaves 5, 20, 7 in both places.
    double* sizes[3] = {&v[first], &v[first + 1], &v[first + 2]};
    const double remembered[3] = {s.blockX, s.blockY, s.blockHeight};
    CheckSizes(sizes, remembered, 3);
    s.blockX = v[first], s.blockY = v[first + 1], s.blockHeight = v[first + 2];
}

// After a typed change the kernel refused: the remembered sizes and the
// fields go back to the block's values in force, as a pass that made it
// shows them.
void ShowInForce(uint8_t method, const SolidClass& block) {
    PrimRun& run = Run();
    // Made does not write the first point, so it is put into the run here before everything is
    // shown.
    primtool_SetPoint(run, 0, block.RefPts(0));
    Made(run, method, block);
    primtool_ShowValues(run, run.values.data(), nullptr);
}

// Shows the values of a finished typed set: the typed ones, or those in
// force when the change was refused.
void ShowAfter(const PrimTypedSet& set, uint8_t method, const std::array<double, PRIM_FIELDS>& typed,
               const uint8_t* kinds) {
    // Only an existing block has earlier values to return to. When a new block is refused, the
    // typed values stay in the bar.
    if (set.Outcome() == SolTypedOutcome::kRefused && !set.IsNew() && set.Solid() != nullptr)
        ShowInForce(method, *set.Solid());
    else
        primtool_ShowValues(Run(), typed.data(), kinds);
}

// The selected block's sizes in the bar.
void ShowSelected(const double* values) {
    // The sizes take fields 0 to 2 here, without a point before them, which is why
    // blocktool_OnSelectedValues reads them from field 0.
    const std::vector<std::string> labels = {IString_Text(kLabelSizeX), IString_Text(kLabelSizeY),
                                             IString_Text(kLabelHeight)};
    const uint8_t kinds[3] = {PRIM_KIND_LENGTH, PRIM_KIND_LENGTH, PRIM_KIND_LENGTH};
    EditBar_SetValues(3, labels, values, kinds);
}

void Regenerate() {
    if (g_autoRegen == nullptr || !g_autoRegen())
        return;
    // The links are regenerated before the view gets its command, so the view works on the updated
    // model.
    link_RegenerateDirty(0);
    if (gCurView != nullptr)
        gCurView->DoCommand(1);
}

}  // namespace

void blocktool_SetAutoRegenSource(PrimAutoRegenSource source) {
    g_autoRegen = source;
}

SolidClass* blocktool_SelectedBlock() {
    return g_selected.Live();
}

void blocktool_Run() {
    primtool_RunTool(kBlock);
}

void blocktool_RunMethod(uint8_t method) {
    primtool_RunMethod(kBlock, method);
}

int16_t blocktool_OnCenterValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    // Fields 0 to 2 are the centre and 3 to 5 the sizes. They are checked and remembered even when
    // a nonzero flag ends the call before any solid is touched.
    TakeSizes(v, 3);
    if (flag != 0)
        return 0;
    PrimTypedSet set(1061, 1062, primtool_Target(), [] { return new BlockClass(solidsub::block); });
    if (SolidClass* block = set.Solid()) {
        const Pt3D p = primtool_Point(v, 0);
        block->AssignPts(&p, 1);
        block->data.D1 = v[3], block->data.D2 = v[4], block->data.D3 = v[5];
        // Only a new block takes its axes from the work plane; an existing one keeps its
        // orientation.
        if (set.IsNew()) {
            const Pt3D x = primtool_PlaneX(), y = primtool_PlaneY();
            block->SetFrameAxes(&x, &y);
        }
        set.Finish();
    }
    ShowAfter(set, 0, v, kinds);
    return 0;
}

int16_t blocktool_OnAxisValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    // All three components must be tiny for the axis to be rejected, so (0,0,2) is accepted. The
    // test comes first so that a rejected axis leaves the remembered sizes alone.
    if (std::fabs(v[3]) < PRIM_TINY && std::fabs(v[4]) < PRIM_TINY && std::fabs(v[5]) < PRIM_TINY) {
        // No axis: nothing is stored.
        primtool_Message(BLOCK_TEXT_MESSAGE, kTitle);
        return 0;
    }
    double* sizes[2] = {&v[6], &v[7]};
    const double remembered[2] = {s.blockX, s.blockY};
    CheckSizes(sizes, remembered, 2);
    const Pt3D p0 = primtool_Point(v, 0);
    const Pt3D axis = primtool_Point(v, 3);
    // The typed axis is relative to the start: (1,1,0) with (0,0,4) ends at (1,1,4) and gives a
    // height of 4.
    const Pt3D p1 = p0 + axis;
    const double length = axis.Length();
    s.blockX = v[6], s.blockY = v[7], s.blockHeight = length;
    if (flag != 0)
        return 0;
    PrimTypedSet set(1063, 1064, primtool_Target(), [] { return new BlockClass(solidsub::blockAxis); });
    if (SolidClass* block = set.Solid()) {
        Pt3D x, y;
        // The axes are derived again for existing blocks too, because the typed axis may point in
        // a new direction.
        Pt3D_MakeFrameAxes(axis, &x, &y);
        block->SetFrameAxes(&x, &y);
        block->data.D1 = v[6], block->data.D2 = v[7], block->data.D3 = length;
        const Pt3D points[2] = {p0, p1};
        block->AssignPts(points, 2);
        set.Finish();
    }
    ShowAfter(set, 1, v, kinds);
    return 0;
}

int16_t blocktool_OnBoxValues(const EditBarTexts& texts, const uint8_t* kinds, int16_t, int16_t flag) {
    PrimToolSizes& s = primtool_Sizes();
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    TakeSizes(v, 3);
    if (flag != 0)
        return 0;
    PrimTypedSet set(1065, 1066, primtool_Target(), [] { return new BlockClass(solidsub::blockBox); });
    if (SolidClass* block = set.Solid()) {
        if (set.IsNew()) {
            const Pt3D x = primtool_PlaneX(), y = primtool_PlaneY();
            block->SetFrameAxes(&x, &y);
        }
        const Pt3D typed = primtool_Point(v, 0);
        // The whole box moves by the shift of its first corner, which keeps its shape. From
        // (2,0,0) to a typed (5,0,0), the other two points also move by 3 in x. The sizes are
        // applied afterwards.
        const Pt3D d = typed - block->RefPts(0);
        const Pt3D points[3] = {typed, block->RefPts(1) + d, block->RefPts(2) + d};
        block->AssignPts(points, 3);
        Solid_SetBlockParams(*block, SolidSizes3{v[3], v[4], v[5]});
        if (set.Finish()) {
            // Once accepted, the block's own sizes replace the typed ones, in the remembered
            // values and in the bar. After a refusal this is skipped and ShowAfter decides what to
            // show.
            s.blockX = block->data.D1, s.blockY = block->data.D2, s.blockHeight = block->data.D3;
            v[3] = s.blockX, v[4] = s.blockY, v[5] = s.blockHeight;
        }
    }
    ShowAfter(set, 2, v, kinds);
    return 0;
}

void blocktool_EditSelected(SolidClass* solid) {
    const uint8_t sub = solid != nullptr ? solid->IsSubType() : 0;
    // Anything but the three block kinds, null included, drops the kept block and leaves the bar
    // as it is.
    if (sub != solidsub::block && sub != solidsub::blockAxis && sub != solidsub::blockBox) {
        g_selected.Forget();
        return;
    }
    g_selected.Keep(solid);
    blocktool_ShowSelectedValues(*solid);
    EditBar_Setup(blocktool_OnSelectedValues, true);
    EditBar_SetActiveField(0);
}

void blocktool_ShowSelectedValues(const SolidClass& block) {
    const double values[3] = {block.data.D1, block.data.D2, block.data.D3};
    ShowSelected(values);
}

int16_t blocktool_OnSelectedValues(const EditBarTexts& texts, const uint8_t*, int16_t, int16_t flag) {
    std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    TakeSizes(v, 0);
    if (flag != 0)
        return 0;
    // The block may have left the model since the bar was set up. The typed sizes are then still
    // remembered and shown, but no solid changes.
    SolidClass* block = g_selected.Live();
    if (block != nullptr) {
        // There is no factory, because this handler only changes an existing block.
        PrimTypedSet set(1061, 1061, block, nullptr);
        Solid_SetBlockParams(*block, SolidSizes3{v[0], v[1], v[2]});
        if (!set.Finish()) {
            // Refused: the sizes in force are remembered and shown again.
            PrimToolSizes& s = primtool_Sizes();
            s.blockX = block->data.D1, s.blockY = block->data.D2, s.blockHeight = block->data.D3;
            blocktool_ShowSelectedValues(*block);
            return 0;
        }
        // Dependent links are regenerated only after a real change, not when the typed sizes leave
        // the block as it was.
        if (set.Outcome() == SolTypedOutcome::kChanged)
            Regenerate();
    }
    // The checked sizes are shown, so a tiny entry is seen replaced by the remembered one.
    ShowSelected(v.data());
    return 0;
}
