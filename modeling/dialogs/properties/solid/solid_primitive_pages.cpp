// The primitive solid pages (see solid_primitive_pages.h).
#include "modeling/dialogs/properties/solid/solid_primitive_pages.h"

#include <cmath>
#include <cstdio>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "platform/kernel/features/primitives.h"

namespace {

// Edits the sizes, centres and side counts of seven primitive solids, with one page class for each
// kind and the same cycle in all. Accept gathers the values of the solids taken, Manage shows
// them, and Reset empties the members for a new set. Apply reads every field before deciding
// whether there is anything to write, then WriteSolids runs a lambda that merges the changed
// members with each solid's own parameters. Radii are what the members hold, though the fields
// show diameters. The helpers that come first handle side counts, which are whole numbers and do
// not go through SolidPageValue.
constexpr int32_t kSpherePageId = 25;
constexpr int32_t kBlockPageId = 27;
constexpr int32_t kCylinderPageId = 28;
constexpr int32_t kConePageId = 29;
constexpr int32_t kTorusPageId = 30;
constexpr int32_t kPyramidPageId = 31;
constexpr int32_t kPrismPageId = 32;

constexpr uint32_t kTextCentreX = 2365, kTextY = 135, kTextZ = 136;
constexpr uint32_t kTextLength = 70, kTextSize = 2203;
// Fewer sides than this are ignored without a word.
constexpr int32_t kMinSides = 3;
constexpr int16_t kTextBuffer = 80;

// Ties a point to three fields whose ids follow one another from firstId, so the Y and Z ids in
// the header must stay at the X id plus 1 and plus 2. The fields must already have been added, or
// there are no controls to find.
void BindPoint(kelSolidEditPage* page, MixedValue* mv, int32_t firstId) {
    MixedValue_Init(mv, 0);
    mv->xControl = page->FindControl(firstId);
    mv->yControl = page->FindControl(firstId + 1);
    mv->zControl = page->FindControl(firstId + 2);
}

// Folds one solid's side count into the page's. The first solid sets the value and clears the
// flag; a later one that differs raises it for good. Counts of 4, 4 and 6 leave the value at 4 and
// varies at 1.
void GatherCount(SolidPageCount* c, int32_t sides, bool first) {
    if (first) {
        c->value = sides;
        c->varies = 0;
    } else if (c->varies == 0 && c->value != sides) {
        c->varies = 1;
    }
}

void ShowCount(kelDialog* dialog, int32_t id, SolidPageCount* c) {
    if (c->varies != 0) {
        // Solids that disagree get an empty field, which ReadCount takes as nothing typed.
        dialog->SetItemText(id, "");
        // No count that can be typed and accepted equals -1, so any valid entry then differs from
        // the value shown. With solids of 4 and 6 sides, typing 4 is still a change and is written
        // to both.
        c->value = -1;
        return;
    }
    dialog->SetItemLong(id, c->value);
}

// The side count typed: a whole number (truncated toward zero) that differs
// from the one shown and is 3 or more. Fewer sides and text that is no
// number are ignored; more than the kernel builds are refused with a message.
bool ReadCount(kelDialog* dialog, int32_t id, SolidPageCount* c) {
    // Starts from nothing to write, so every early return below leaves the count marked as kept;
    // only the end of the function clears the mark.
    c->keep = 1;
    char text[kTextBuffer] = {};
    dialog->GetItemText(id, text, kTextBuffer);
    int32_t typed = 0;
    // The text is fetched just to tell an empty field from a filled one; the number itself comes
    // from GetItemLong, which reports failure with 0.
    if (text[0] == '\0' || dialog->GetItemLong(id, &typed) == 0)
        return false;
    // With 6 sides shown, typing 6 or 2 changes nothing, and so does 6.7, which is cut to 6.
    // Typing 8 goes on to the upper limit.
    if (typed == c->value || typed < kMinSides)
        return false;
    if (typed > tvk::kMaxPolygonSides) {
        char message[256];
        // The message text is itself the format string, so each translation of it needs one
        // integer placeholder for the limit. A text longer than the buffer is cut, not overrun.
        std::snprintf(message, sizeof message, IString_Text(SOLIDPAGE_TEXT_TOO_MANY_SIDES).c_str(),
                      tvk::kMaxPolygonSides);
        msgbox_Show(1, message, IString_Text(SOLIDPAGE_TEXT_SIZES).c_str());
        return false;
    }
    // Storing the typed count also makes it the one that the next read compares with, so applying
    // the same text twice writes it once.
    c->value = typed;
    c->keep = 0;
    return true;
}

// Reads the fields in order (every one of them, so that each refusal is
// told): true when any is to be written.
template <std::size_t N>
bool ReadAll(const bool (&read)[N]) {
    // By the time this runs the array is already filled, so every ReadValue call in its braces has
    // been made, in the order listed. The short circuit below skips only the test of a finished
    // result, never a read or its message.
    bool any = false;
    for (bool r : read)
        any = any || r;
    return any;
}

// A block's side typed below 0 is no side: it is refused with a message and
// each block keeps its own.
bool Positive(bool read, SolidPageValue* v) {
    // A field that was not read as changed passes through as false without a look at its value.
    // Zero is let through too; the only thing turned away here is a number below 0.
    if (!read || v->value >= 0.0)
        return read;
    kelSolidEditPage::RefuseValue(SOLIDPAGE_TEXT_NEGATIVE_SIZE, SOLIDPAGE_TEXT_SIZES);
    // The member still holds the negative number at this point, so it has to be marked as kept;
    // otherwise it would reach the blocks as soon as another side was changed.
    v->keep = 1;
    return false;
}

}  // namespace

// ---- sphere ----

kelSolSphereEditPage::kelSolSphereEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kSpherePageId, flags) {
    static const SolidPageField kFields[] = {
        {SOLIDPAGE_TEXT_DIAMETER, 2, 93, 62, 106, SPHEREPAGE_DIAMETER, 68, 90, 194, 113},
        {kTextCentreX, 8, 9, 62, 22, SPHEREPAGE_CENTER_X, 68, 6, 194, 29},
        {kTextY, 8, 34, 62, 46, SPHEREPAGE_CENTER_X + 1, 68, 30, 194, 53},
        {kTextZ, 8, 56, 62, 69, SPHEREPAGE_CENTER_X + 2, 68, 53, 194, 76},
    };
    AddFields(kFields);
    // Follows AddFields, because the binding looks the controls up by id.
    BindPoint(this, &centre_, SPHEREPAGE_CENTER_X);
}

kelSolSphereEditPage::~kelSolSphereEditPage() = default;

bool kelSolSphereEditPage::IsSphere(const EntData* object) {
    return SolidPage_IsSubType(object, solidsub::sphere, solidsub::sphereBox);
}

bool kelSolSphereEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsSphere(object), [this](SolidClass& s, bool first) {
        double radius = 0.0;
        Pt3D centre;
        Solid_GetSphereParams(s, &radius, &centre);
        // The radius is gathered as it is stored; doubling it for the field is left to the
        // kDiameter form in Manage, and Apply uses the same form to halve it again.
        radius_.Gather(radius, first);
        MixedValue_Add(&centre_, centre);
    });
}

void kelSolSphereEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(SPHEREPAGE_DIAMETER, &radius_, SolidValueForm::kDiameter);
    MixedValue_Show(&centre_);
}

void kelSolSphereEditPage::Reset() {
    kelSolidEditPage::Reset();
    radius_ = SolidPageValue{};
    // MixedValue_Add is given no first flag, unlike Gather, so the centre has to be emptied here
    // before other spheres are added.
    MixedValue_Clear(&centre_);
}

void kelSolSphereEditPage::Apply() {
    SolidPagePoint centre;
    centre.Read(&centre_);
    // Both the centre and the diameter are read before the test below, so changing one never hides
    // a change to the other.
    const bool sized = ReadValue(SPHEREPAGE_DIAMETER, &radius_, SolidValueForm::kDiameter);
    if (!sized && !centre.changed)
        return;
    WriteSolids([this, centre](SolidClass& s) {
        double radius = 0.0;
        Pt3D own;
        Solid_GetSphereParams(s, &radius, &own);
        // Changing only the X of the centre for several spheres moves each to that X and leaves
        // its own Y, Z and radius, because Over falls back on the values just fetched.
        Solid_SetSphereParams(s, centre.Over(own), radius_.Over(radius));
    });
}

// ---- block ----

kelSolBlockEditPage::kelSolBlockEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kBlockPageId, flags) {
    static const SolidPageField kFields[] = {
        {kTextLength, 8, 9, 62, 22, BLOCKPAGE_LENGTH, 68, 6, 194, 29},
        {kTextSize, 8, 34, 62, 46, BLOCKPAGE_WIDTH, 68, 30, 194, 53},
        {SOLIDPAGE_TEXT_HEIGHT, 8, 56, 62, 69, BLOCKPAGE_HEIGHT, 68, 53, 194, 76},
    };
    AddFields(kFields);
}

kelSolBlockEditPage::~kelSolBlockEditPage() = default;

bool kelSolBlockEditPage::IsBlock(const EntData* object) {
    return SolidPage_IsSubType(object, solidsub::block, solidsub::blockBox);
}

bool kelSolBlockEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsBlock(object), [this](SolidClass& s, bool first) {
        SolidSizes3 sizes;
        // The second output is not wanted, so null is passed; the page edits the three sizes and
        // nothing about where the block lies.
        Solid_GetBlockParams(s, &sizes, nullptr);
        // The index order 0, 1, 2 stands for length, width and height here, in Manage and in
        // Apply; the three have to change together.
        sizes_[0].Gather(sizes.x, first);
        sizes_[1].Gather(sizes.y, first);
        sizes_[2].Gather(sizes.z, first);
    });
}

void kelSolBlockEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(BLOCKPAGE_LENGTH, &sizes_[0], SolidValueForm::kLength);
    ShowValue(BLOCKPAGE_WIDTH, &sizes_[1], SolidValueForm::kLength);
    ShowValue(BLOCKPAGE_HEIGHT, &sizes_[2], SolidValueForm::kLength);
}

void kelSolBlockEditPage::Reset() {
    kelSolidEditPage::Reset();
    for (SolidPageValue& v : sizes_)
        v = SolidPageValue{};
}

void kelSolBlockEditPage::Apply() {
    // Each side is read and checked on its own, so one refused side does not stop the others. With
    // -5 typed as the length and 8 as the width, the length is refused with a message and the
    // width is written.
    const bool read[] = {
        Positive(ReadValue(BLOCKPAGE_LENGTH, &sizes_[0], SolidValueForm::kLength), &sizes_[0]),
        Positive(ReadValue(BLOCKPAGE_WIDTH, &sizes_[1], SolidValueForm::kLength), &sizes_[1]),
        Positive(ReadValue(BLOCKPAGE_HEIGHT, &sizes_[2], SolidValueForm::kLength), &sizes_[2]),
    };
    if (!ReadAll(read))
        return;
    WriteSolids([this](SolidClass& s) {
        SolidSizes3 sizes;
        Solid_GetBlockParams(s, &sizes, nullptr);
        // All three sizes are always handed over, the unchanged ones as the block's own, since the
        // setter takes them as one set.
        Solid_SetBlockParams(s, {sizes_[0].Over(sizes.x), sizes_[1].Over(sizes.y), sizes_[2].Over(sizes.z)});
    });
}

// ---- cylinder ----

kelSolCylinderEditPage::kelSolCylinderEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kCylinderPageId, flags) {
    static const SolidPageField kFields[] = {
        {SOLIDPAGE_TEXT_HEIGHT, 1, 9, 62, 22, CYLPAGE_HEIGHT, 68, 6, 194, 29},
        {SOLIDPAGE_TEXT_DIAMETER, 1, 34, 62, 46, CYLPAGE_DIAMETER, 68, 30, 194, 53},
        {SOLIDPAGE_TEXT_RATIO, 1, 56, 62, 69, CYLPAGE_RATIO, 68, 53, 194, 76},
    };
    AddFields(kFields);
}

kelSolCylinderEditPage::~kelSolCylinderEditPage() = default;

bool kelSolCylinderEditPage::IsCylinder(const EntData* object) {
    return SolidPage_IsSubType(object, solidsub::cylinder, solidsub::cylinderBox);
}

bool kelSolCylinderEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsCylinder(object), [this](SolidClass& s, bool first) {
        CylinderParams p;
        Solid_GetCylinderParams(s, nullptr, nullptr, &p);
        // Only the radius along X is taken from the parameters. The other radius reaches the page
        // through the ratio, so the two cannot be set against each other.
        height_.Gather(p.height, first);
        radius_.Gather(p.radiusX, first);
        // The ratio as stored (the getter gives it only as the second radius).
        ratio_.Gather(s.data.D2, first);
    });
}

void kelSolCylinderEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(CYLPAGE_HEIGHT, &height_, SolidValueForm::kLength);
    ShowValue(CYLPAGE_DIAMETER, &radius_, SolidValueForm::kDiameter);
    ShowValue(CYLPAGE_RATIO, &ratio_, SolidValueForm::kRatio);
}

void kelSolCylinderEditPage::Reset() {
    kelSolidEditPage::Reset();
    height_ = radius_ = ratio_ = SolidPageValue{};
}

void kelSolCylinderEditPage::Apply() {
    // The order of the entries is the order in which refusals are told: diameter, ratio, then
    // height, although the height is the topmost field on the page.
    const bool read[] = {
        ReadValue(CYLPAGE_DIAMETER, &radius_, SolidValueForm::kDiameter),
        ReadValue(CYLPAGE_RATIO, &ratio_, SolidValueForm::kRatio),
        ReadValue(CYLPAGE_HEIGHT, &height_, SolidValueForm::kLength),
    };
    if (!ReadAll(read))
        return;
    // Written with their signs, as typed; the top radius follows the base.
    WriteSolids([this](SolidClass& s) {
        CylinderParams p;
        Solid_GetCylinderParams(s, nullptr, nullptr, &p);
        ProfileSizes sizes;
        sizes.height = height_.Over(p.height);
        sizes.radius = radius_.Over(p.radiusX);
        // The fallback has to be the same stored field that Accept gathered, or an untouched ratio
        // would change when only the height is edited.
        sizes.ratio = ratio_.Over(s.data.D2);
        sizes.topRadius = sizes.radius;
        Solid_SetCylinderParams(s, sizes);
    });
}

// ---- cone ----

kelSolConeEditPage::kelSolConeEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kConePageId, flags) {
    static const SolidPageField kFields[] = {
        {SOLIDPAGE_TEXT_HEIGHT, 1, 9, 62, 22, CONEPAGE_HEIGHT, 68, 6, 194, 29},
        {SOLIDPAGE_TEXT_TOP_DIAMETER, 1, 34, 62, 47, CONEPAGE_TOP_DIAMETER, 68, 30, 194, 53},
        {SOLIDPAGE_TEXT_RATIO, 1, 56, 62, 69, CONEPAGE_RATIO, 68, 53, 194, 76},
        {SOLIDPAGE_TEXT_BASE_DIAMETER, 1, 79, 62, 92, CONEPAGE_BASE_DIAMETER, 68, 76, 194, 99},
    };
    AddFields(kFields);
}

kelSolConeEditPage::~kelSolConeEditPage() = default;

bool kelSolConeEditPage::IsCone(const EntData* object) {
    return SolidPage_IsSubType(object, solidsub::cone, solidsub::coneBox);
}

bool kelSolConeEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsCone(object), [this](SolidClass& s, bool first) {
        CylinderParams p;
        // Cones are read with the cylinder getter, which also supplies the top radius, but they
        // are written with a setter of their own.
        Solid_GetCylinderParams(s, nullptr, nullptr, &p);
        height_.Gather(p.height, first);
        topRadius_.Gather(p.topRadius, first);
        // As for the cylinder, the ratio comes from the stored field and not from the getter's
        // second radius.
        ratio_.Gather(s.data.D2, first);
        baseRadius_.Gather(p.radiusX, first);
    });
}

void kelSolConeEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(CONEPAGE_HEIGHT, &height_, SolidValueForm::kLength);
    ShowValue(CONEPAGE_TOP_DIAMETER, &topRadius_, SolidValueForm::kDiameter);
    ShowValue(CONEPAGE_RATIO, &ratio_, SolidValueForm::kRatio);
    ShowValue(CONEPAGE_BASE_DIAMETER, &baseRadius_, SolidValueForm::kDiameter);
}

void kelSolConeEditPage::Reset() {
    kelSolidEditPage::Reset();
    height_ = topRadius_ = ratio_ = baseRadius_ = SolidPageValue{};
}

void kelSolConeEditPage::Apply() {
    // A pointed cone has the top diameter 0: that field is not checked.
    const bool read[] = {
        ReadValue(CONEPAGE_HEIGHT, &height_, SolidValueForm::kLength),
        ReadValue(CONEPAGE_TOP_DIAMETER, &topRadius_, SolidValueForm::kDiameter, false),
        ReadValue(CONEPAGE_RATIO, &ratio_, SolidValueForm::kRatio),
        ReadValue(CONEPAGE_BASE_DIAMETER, &baseRadius_, SolidValueForm::kDiameter),
    };
    // One changed field is enough to go on; the cones then get all four sizes, the untouched ones
    // from their own parameters.
    if (!ReadAll(read))
        return;
    // The page's values are written as magnitudes.
    auto over = [](const SolidPageValue& v, double own) { return v.Changed() ? std::fabs(v.value) : own; };
    WriteSolids([this, over](SolidClass& s) {
        CylinderParams p;
        Solid_GetCylinderParams(s, nullptr, nullptr, &p);
        ProfileSizes sizes;
        // A height read as -20 is written as 20, while a height that was not changed goes back
        // with whatever sign the cone has. This is where the cone differs from the cylinder, which
        // keeps a typed sign.
        sizes.height = over(height_, p.height);
        sizes.radius = over(baseRadius_, p.radiusX);
        sizes.ratio = over(ratio_, s.data.D2);
        sizes.topRadius = over(topRadius_, p.topRadius);
        Solid_SetConeParams(s, sizes);
    });
}

// ---- torus ----

kelSolTorusEditPage::kelSolTorusEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kTorusPageId, flags) {
    static const SolidPageField kFields[] = {
        {SOLIDPAGE_TEXT_RING_DIAMETER, 1, 9, 62, 22, TORUSPAGE_RING_DIAMETER, 68, 6, 194, 29},
        {SOLIDPAGE_TEXT_TUBE_DIAMETER, 1, 34, 62, 46, TORUSPAGE_TUBE_DIAMETER, 68, 30, 194, 53},
        {kTextCentreX, 1, 68, 62, 81, TORUSPAGE_CENTER_X, 68, 64, 194, 89},
        {kTextY, 1, 93, 62, 106, TORUSPAGE_CENTER_X + 1, 68, 90, 194, 113},
        {kTextZ, 1, 117, 62, 130, TORUSPAGE_CENTER_X + 2, 68, 114, 194, 137},
    };
    AddFields(kFields);
    // The centre fields sit below the two diameters, but their ids still have to run on from
    // TORUSPAGE_CENTER_X for this binding.
    BindPoint(this, &centre_, TORUSPAGE_CENTER_X);
}

kelSolTorusEditPage::~kelSolTorusEditPage() = default;

bool kelSolTorusEditPage::IsTorus(const EntData* object) {
    return SolidPage_IsSubType(object, solidsub::torus, solidsub::torusBox);
}

bool kelSolTorusEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsTorus(object), [this](SolidClass& s, bool first) {
        Pt3D centre;
        double ring = 0.0, tube = 0.0;
        Solid_GetTorusParams(s, &centre, &ring, &tube);
        // Both values are radii, shown doubled: a ring of 20 and a tube of 5 appear as 40 and 10,
        // before any change of unit.
        ring_.Gather(ring, first);
        tube_.Gather(tube, first);
        MixedValue_Add(&centre_, centre);
    });
}

void kelSolTorusEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(TORUSPAGE_RING_DIAMETER, &ring_, SolidValueForm::kDiameter);
    ShowValue(TORUSPAGE_TUBE_DIAMETER, &tube_, SolidValueForm::kDiameter);
    MixedValue_Show(&centre_);
}

void kelSolTorusEditPage::Reset() {
    kelSolidEditPage::Reset();
    ring_ = tube_ = SolidPageValue{};
    MixedValue_Clear(&centre_);
}

void kelSolTorusEditPage::Apply() {
    SolidPagePoint centre;
    centre.Read(&centre_);
    // Written as typed: the kernel builds a tube of the magnitude and
    // refuses a ring that is not larger than the tube.
    const bool read[] = {
        ReadValue(TORUSPAGE_RING_DIAMETER, &ring_, SolidValueForm::kDiameter),
        ReadValue(TORUSPAGE_TUBE_DIAMETER, &tube_, SolidValueForm::kDiameter),
    };
    // The centre has its own changed flag and is not part of the array, so it is tested
    // separately; without that test a torus that was only moved would not be written.
    if (!ReadAll(read) && !centre.changed)
        return;
    WriteSolids([this, centre](SolidClass& s) {
        Pt3D own;
        double ring = 0.0, tube = 0.0;
        Solid_GetTorusParams(s, &own, &ring, &tube);
        // For a torus that was only moved, both Over calls give back the radii just fetched, and
        // the new centre is the one difference.
        Solid_SetTorusParams(s, centre.Over(own), ring_.Over(ring), tube_.Over(tube));
    });
}

// ---- pyramid ----

kelSolPyramidEditPage::kelSolPyramidEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kPyramidPageId, flags) {
    static const SolidPageField kFields[] = {
        {SOLIDPAGE_TEXT_HEIGHT, 1, 9, 62, 22, PYRPAGE_HEIGHT, 68, 6, 194, 29},
        {SOLIDPAGE_TEXT_TOP_DIAMETER, 1, 34, 62, 47, PYRPAGE_TOP_DIAMETER, 68, 30, 194, 53},
        {SOLIDPAGE_TEXT_RATIO, 1, 56, 62, 69, PYRPAGE_RATIO, 68, 53, 194, 76},
        {SOLIDPAGE_TEXT_BASE_DIAMETER, 1, 79, 62, 92, PYRPAGE_BASE_DIAMETER, 68, 76, 194, 99},
        {SOLIDPAGE_TEXT_SIDES, 1, 102, 62, 115, PYRPAGE_SIDES, 68, 99, 194, 122},
    };
    AddFields(kFields);
}

kelSolPyramidEditPage::~kelSolPyramidEditPage() = default;

bool kelSolPyramidEditPage::IsPyramid(const EntData* object) {
    return SolidPage_IsSubType(object, solidsub::pyramid, solidsub::pyramidBox);
}

bool kelSolPyramidEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsPyramid(object), [this](SolidClass& s, bool first) {
        PyramidParams p;
        int sides = 0;
        Solid_GetPyramidParams(s, nullptr, &p, &sides);
        height_.Gather(p.height, first);
        topRadius_.Gather(p.topRadius, first);
        // Pyramids and prisms keep their ratio in D3, where cylinders and cones use D2. Apply
        // falls back on the same field, so the two must stay in step.
        ratio_.Gather(s.data.D3, first);
        baseRadius_.Gather(p.radiusX, first);
        // The side count is a whole number that must match exactly, so it goes through GatherCount
        // and not Gather.
        GatherCount(&sides_, sides, first);
    });
}

void kelSolPyramidEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(PYRPAGE_HEIGHT, &height_, SolidValueForm::kLength);
    ShowValue(PYRPAGE_TOP_DIAMETER, &topRadius_, SolidValueForm::kDiameter);
    ShowValue(PYRPAGE_RATIO, &ratio_, SolidValueForm::kRatio);
    ShowValue(PYRPAGE_BASE_DIAMETER, &baseRadius_, SolidValueForm::kDiameter);
    // Where the pyramids differ in sides this also sets the held count to -1, so it has to run
    // before Apply reads the field.
    ShowCount(OwnerDialog(), PYRPAGE_SIDES, &sides_);
}

void kelSolPyramidEditPage::Reset() {
    kelSolidEditPage::Reset();
    height_ = topRadius_ = ratio_ = baseRadius_ = SolidPageValue{};
    sides_ = SolidPageCount{};
}

void kelSolPyramidEditPage::Apply() {
    // The top diameter may be 0 (a pointed pyramid) or negative.
    const bool read[] = {
        ReadValue(PYRPAGE_HEIGHT, &height_, SolidValueForm::kLength),
        ReadValue(PYRPAGE_TOP_DIAMETER, &topRadius_, SolidValueForm::kDiameter, false),
        ReadValue(PYRPAGE_RATIO, &ratio_, SolidValueForm::kRatio),
        ReadValue(PYRPAGE_BASE_DIAMETER, &baseRadius_, SolidValueForm::kDiameter),
    };
    // The two results are kept in separate variables so that ReadCount runs whether or not a size
    // changed. Joined in one || expression, a changed size would leave the side count unread.
    const bool sized = ReadAll(read);
    const bool counted = ReadCount(OwnerDialog(), PYRPAGE_SIDES, &sides_);
    if (!sized && !counted)
        return;
    WriteSolids([this, sized, counted](SolidClass& s) {
        // When only the count was typed, the sizes are not rewritten at all, and the pyramid keeps
        // its stored parameters untouched.
        if (sized) {
            PyramidParams p;
            Solid_GetPyramidParams(s, nullptr, &p, nullptr);
            ProfileSizes sizes;
            sizes.height = height_.Over(p.height);
            sizes.radius = baseRadius_.Over(p.radiusX);
            sizes.ratio = ratio_.Over(s.data.D3);
            sizes.topRadius = topRadius_.Over(p.topRadius);
            Solid_SetPyramidParams(s, sizes);
        }
        // The test matters because the held count may be -1 when the solids differ and nothing was
        // typed; without it that -1 would be stored. A count that gets here lies between 3 and
        // tvk::kMaxPolygonSides.
        if (counted)
            s.data.S1 = static_cast<int16_t>(sides_.value);
    });
}

// ---- prism ----

kelSolPrismEditPage::kelSolPrismEditPage(kelEntEditDlgC* dialog, uint32_t flags)
    : kelSolidEditPage(dialog, kPrismPageId, flags) {
    static const SolidPageField kFields[] = {
        {SOLIDPAGE_TEXT_HEIGHT, 1, 9, 62, 22, PRISMPAGE_HEIGHT, 68, 6, 194, 29},
        {SOLIDPAGE_TEXT_DIAMETER, 1, 34, 62, 46, PRISMPAGE_DIAMETER, 68, 30, 194, 53},
        {SOLIDPAGE_TEXT_RATIO, 1, 56, 62, 69, PRISMPAGE_RATIO, 68, 53, 194, 76},
        {SOLIDPAGE_TEXT_SIDES, 1, 102, 62, 115, PRISMPAGE_SIDES, 68, 99, 194, 122},
    };
    AddFields(kFields);
}

kelSolPrismEditPage::~kelSolPrismEditPage() = default;

bool kelSolPrismEditPage::IsPrism(const EntData* object) {
    return SolidPage_IsSubType(object, solidsub::prism, solidsub::prismBox);
}

bool kelSolPrismEditPage::Accept(EntData* object) {
    return AcceptSolid(object, IsPrism(object), [this](SolidClass& s, bool first) {
        PyramidParams p;
        int sides = 0;
        // Prisms have their own getter but share PyramidParams. Only the height and the X radius
        // are used from it, as the page has no field for a top size.
        Solid_GetPrismParams(s, nullptr, &p, &sides);
        height_.Gather(p.height, first);
        radius_.Gather(p.radiusX, first);
        ratio_.Gather(s.data.D3, first);
        GatherCount(&sides_, sides, first);
    });
}

void kelSolPrismEditPage::Manage() {
    kelSolidEditPage::Manage();
    ShowValue(PRISMPAGE_DIAMETER, &radius_, SolidValueForm::kDiameter);
    ShowValue(PRISMPAGE_RATIO, &ratio_, SolidValueForm::kRatio);
    ShowValue(PRISMPAGE_HEIGHT, &height_, SolidValueForm::kLength);
    ShowCount(OwnerDialog(), PRISMPAGE_SIDES, &sides_);
}

void kelSolPrismEditPage::Reset() {
    kelSolidEditPage::Reset();
    height_ = radius_ = ratio_ = SolidPageValue{};
    // Back to an empty count, so neither the value nor the varies flag of the last prisms carries
    // over.
    sides_ = SolidPageCount{};
}

void kelSolPrismEditPage::Apply() {
    const bool read[] = {
        ReadValue(PRISMPAGE_DIAMETER, &radius_, SolidValueForm::kDiameter),
        ReadValue(PRISMPAGE_RATIO, &ratio_, SolidValueForm::kRatio),
        ReadValue(PRISMPAGE_HEIGHT, &height_, SolidValueForm::kLength),
    };
    const bool sized = ReadAll(read);
    // Runs after all the sizes have been read, so a message about too many sides comes after any
    // about the sizes.
    const bool counted = ReadCount(OwnerDialog(), PRISMPAGE_SIDES, &sides_);
    if (!sized && !counted)
        return;
    // The two flags are copied into the lambda, while the typed values are read from the page
    // through this, so the members must not be reset until WriteSolids is done.
    WriteSolids([this, sized, counted](SolidClass& s) {
        if (sized) {
            PyramidParams p;
            Solid_GetPrismParams(s, nullptr, &p, nullptr);
            ProfileSizes sizes;
            sizes.height = height_.Over(p.height);
            sizes.radius = radius_.Over(p.radiusX);
            sizes.ratio = ratio_.Over(s.data.D3);
            Solid_SetPrismParams(s, sizes);
        }
        // Written straight into the solid's data, apart from the sizes, so prisms with different
        // heights can be given the same number of sides without losing their own heights.
        if (counted)
            s.data.S1 = static_cast<int16_t>(sides_.value);
    });
}

// ---- factories ----

kelEntEditCtlPage* entedit_MakeSpherePage(kelEntEditDlgC* dialog, int16_t general) {
    // The factories differ only in the class they build. The page is returned as its base type,
    // and general serves solely to work out the page flags.
    return new kelSolSphereEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeBlockPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolBlockEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeCylinderPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolCylinderEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeConePage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolConeEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakeTorusPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolTorusEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakePyramidPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolPyramidEditPage(dialog, SolidPage_Flags(general));
}
kelEntEditCtlPage* entedit_MakePrismPage(kelEntEditDlgC* dialog, int16_t general) {
    return new kelSolPrismEditPage(dialog, SolidPage_Flags(general));
}
