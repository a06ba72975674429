// The text entity's construction, font record, undo snapshots, transforms,
// copies, extents, picking and update (see text.h). The saved form is in
// text_record.cpp, measuring in text_layout.cpp, outlines in text_glyphs.cpp,
// drawing in text_draw.cpp.
#include "modeling/cad_entities/text/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "modeling/appstate/appstate.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/links/linkregen.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/text/text_layout.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/view/view.h"
#include "modeling/math/bbox.h"
#include "modeling/math/outline.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/pick_result.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

// String ids that Tell looks up when SetText or SetLongText refuses a text for its length.
constexpr uint32_t kTextTooLong = 6120;
constexpr uint32_t kLongTextTooLong = 6121;

// The fixed part of an undo snapshot; the long text's bytes follow it.
struct SnapshotHead {
    // The default value doubles as the reference: text_RestoreUndoBlock compares a block's magic
    // with that of a freshly made SnapshotHead.
    uint32_t magic = 0x54585442;  // "TXTB"
    char text[TEXT_FIELD_SIZE] = {};
    int16_t pixelSize = 0;
    int16_t fontId = 0;
    uint8_t style = 0;
    uint8_t justification = 0;
    int16_t extentsViewKind = 0;
    float height = 0.0f;
    float angle = 0.0f;
    // Normal first, then the X axis, then the Y axis, three numbers each. text_SnapshotBlock and
    // text_RestoreUndoBlock must keep the same order.
    double axes[9] = {};
    int16_t storedFontId = -1;
    // Kept apart from longLength because a long text that is present but empty also has length 0.
    uint8_t hasLongText = 0;
    uint8_t unused = 0;
    uint32_t longLength = 0;
    char storedFontName[80] = {};
};
// A std::string or other owning member in the head would break the memcpy in both directions, so
// variable-length data has to go behind it.
static_assert(std::is_trivially_copyable_v<SnapshotHead>, "snapshots are copied as bytes");

void Tell(uint32_t id) {
    message_Port().MessageBox(1, IString_Text(id), IString_Text(1));
}

// A vector that cannot be normalized comes back unchanged, so callers must not count on length 1.
Pt3D Unit(const Pt3D& v) {
    Pt3D u = v;
    if (!u.Normalize())
        return v;
    return u;
}

}  // namespace

// Null for a null entity, for another type byte, and also when the type byte matches but the
// object is not a TextClass.
TextClass* text_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_TEXT ? dynamic_cast<TextClass*>(entity) : nullptr;
}

const TextClass* text_Of(const EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_TEXT ? dynamic_cast<const TextClass*>(entity) : nullptr;
}

// ---- construction -----------------------------------------------------------

TextClass::TextClass() {
    if (app_State() != nullptr)
        block_.font = app_State()->DefaultTextFont;
    else
        block_.font = TextFontSpec(0, 0, 0, TEXT_DEFAULT_HEIGHT);
    // Drops the pixel size that came with the default font. SetDefaults leaves the font alone, so
    // the choice made above survives the next call.
    block_.font.SetPixelSize(0);
    SetDefaults();
}

TextClass::TextClass(const Pt3D& position) : TextClass() {
    AssignPts(&position, 1);
}

TextClass::TextClass(const Pt3D& position, const char* text) : TextClass(position) {
    // SetDefaults has zeroed the field, so copying at most 255 characters leaves the last byte as
    // the terminator even when the text is cut.
    if (text != nullptr)
        std::strncpy(block_.text.data(), text, TEXT_FIELD_SIZE - 1);
    // Runs for a null text too. During construction the virtual calls inside reach TextClass's own
    // versions, not those of a derived class.
    Update();
}

TextClass::~TextClass() = default;

// Resets the axes, both texts, the kind and the pen, but neither the font nor the stored font name
// and id. The plane's axes are copied, so moving the work plane later does not turn the text.
void TextClass::SetDefaults() {
    if (ActivePlane != nullptr) {
        block_.xAxis = ActivePlane->GetXAxis();
        block_.yAxis = ActivePlane->GetYAxis();
        block_.normal = ActivePlane->GetNormal();
    } else {
        block_.xAxis = Pt3D(1, 0, 0);
        block_.yAxis = Pt3D(0, 1, 0);
        block_.normal = Pt3D(0, 0, 1);
    }
    block_.text.fill(0);
    block_.extentsViewKind = 0;
    block_.justification = 0;
    block_.longText.reset();
    FreeGlyphs();
    SetType(ENT_TEXT);
    SetSubType(TEXT_HORIZONTAL);
    Pen().SetWeight(1.0f);
    Pen().SetPattern(1);
    Pen().SetArrowStartShow(false);
    Pen().SetArrowEndShow(false);
}

// ---- the block ----------------------------------------------------------------

void TextClass::SetBlock(const TextBlock& block) {
    block_ = block;
    // The outlines were built from the old block. They are not rebuilt here; a caller that needs
    // them has to run Update or Tessellate.
    FreeGlyphs();
}

std::string TextClass::Text() const {
    // The length is bounded by the field because TextField hands out writable access and the
    // terminator may have been overwritten.
    return std::string(block_.text.data(), strnlen(block_.text.data(), TEXT_FIELD_SIZE));
}

bool TextClass::SetText(const std::string& text) {
    // 255 characters still fit beside the terminator; 256 are refused before anything is touched.
    if (text.size() > TEXT_FIELD_SIZE - 1) {
        Tell(kTextTooLong);
        return false;
    }
    // Clearing first supplies the terminator and removes the old tail: "AB" written over "HELLO"
    // would otherwise read "ABLLO".
    block_.text.fill(0);
    std::memcpy(block_.text.data(), text.data(), text.size());
    FreeGlyphs();
    return true;
}

// An empty optional removes the long text and passes the length check.
bool TextClass::SetLongText(std::optional<std::string> text) {
    if (text && text->size() > TEXT_LONG_MAX) {
        Tell(kLongTextTooLong);
        return false;
    }
    block_.longText = std::move(text);
    return true;
}

void TextClass::SetHeight(double height) {
    block_.font.SetHeight(height, 1.0);
    UpdateSize();
}

void TextClass::UpdateSize() {
    block_.font.SetPixelSize(text_HeightToPixels(block_.font.GetHeight()));
}

void TextClass::SetSystemFontDrawn(bool systemFont) {
    // The flag has the opposite sense of the argument: set means outlines, clear means the system
    // font.
    if (systemFont)
        Flags().ClearBits(TEXT_FLAG_OUTLINES);
    else
        Flags().SetBits(TEXT_FLAG_OUTLINES);
}

bool TextClass::IsTrueTypeFont() const {
    const FontTable& table = font_Table();
    // Entry 0 is skipped, and the first entry with the font's id decides.
    for (int i = 1; i < table.GetCount(); ++i)
        if (table.GetItem(i).id == block_.font.GetFontId())
            return table.GetItem(i).trueType != 0;
    return false;
}

// ---- undo -----------------------------------------------------------------------

std::vector<unsigned char> text_SnapshotBlock(const TextBlock& block) {
    // Writes the fixed head followed by the long text without a terminator. The glyph cache is
    // left out since it can be rebuilt from the block.
    SnapshotHead head;
    std::memcpy(head.text, block.text.data(), TEXT_FIELD_SIZE);
    head.pixelSize = block.font.GetPixelSize();
    head.fontId = block.font.GetFontId();
    head.style = block.font.GetStyle();
    head.height = block.font.GetHeight();
    head.angle = block.font.GetAngle();
    head.justification = block.justification;
    head.extentsViewKind = block.extentsViewKind;
    const Pt3D* axes[3] = {&block.normal, &block.xAxis, &block.yAxis};
    for (int i = 0; i < 3; ++i) {
        head.axes[3 * i] = axes[i]->x;
        head.axes[3 * i + 1] = axes[i]->y;
        head.axes[3 * i + 2] = axes[i]->z;
    }
    head.storedFontId = block.storedFontId;
    // The array starts zeroed, so a name longer than 79 characters is cut and still terminated.
    std::strncpy(head.storedFontName, block.storedFontName.c_str(), sizeof head.storedFontName - 1);
    head.hasLongText = block.longText ? 1 : 0;
    head.longLength = block.longText ? static_cast<uint32_t>(block.longText->size()) : 0;
    std::vector<unsigned char> out(sizeof head + head.longLength);
    std::memcpy(out.data(), &head, sizeof head);
    if (block.longText)
        std::memcpy(out.data() + sizeof head, block.longText->data(), head.longLength);
    return out;
}

int text_RestoreUndoBlock(EntData* entity, const void* block, int32_t size) {
    TextClass* text = text_Of(entity);
    // The size must cover the head before the head is copied out; reading longLength from a
    // shorter block would run past its end.
    if (text == nullptr || block == nullptr || size < static_cast<int32_t>(sizeof(SnapshotHead)))
        return 0;
    SnapshotHead head;
    std::memcpy(&head, block, sizeof head);
    // The size must match exactly, neither shorter nor longer. With a longLength of 12, only
    // sizeof head + 12 bytes are accepted.
    if (head.magic != SnapshotHead().magic ||
        static_cast<std::size_t>(size) != sizeof head + static_cast<std::size_t>(head.longLength))
        return 0;
    TextBlock b;
    std::memcpy(b.text.data(), head.text, TEXT_FIELD_SIZE);
    b.text.back() = 0;
    b.font = TextFontSpec(head.pixelSize, head.fontId, head.style, head.height);
    b.font.SetAngle(head.angle);
    b.justification = head.justification;
    b.extentsViewKind = head.extentsViewKind;
    b.normal = Pt3D(head.axes[0], head.axes[1], head.axes[2]);
    b.xAxis = Pt3D(head.axes[3], head.axes[4], head.axes[5]);
    b.yAxis = Pt3D(head.axes[6], head.axes[7], head.axes[8]);
    b.storedFontId = head.storedFontId;
    head.storedFontName[sizeof head.storedFontName - 1] = 0;
    b.storedFontName = head.storedFontName;
    if (head.hasLongText != 0)
        b.longText = std::string(static_cast<const char*>(block) + sizeof head, head.longLength);
    // The entity is touched only here, after every check, so a rejected block leaves the text as
    // it was.
    text->SetBlock(b);
    return 1;
}

namespace {

// Restore and capture share the one snapshot format, so a block captured from a text can be handed
// back to text_RestoreUndoBlock.
UndoMiscCallbacks BlockCallbacks() {
    UndoMiscCallbacks callbacks;
    callbacks.restore = [](EntData* entity, void* block, int32_t size) {
        text_RestoreUndoBlock(entity, block, size);
    };
    callbacks.capture = [](EntData* entity, std::vector<unsigned char>* out) {
        const TextClass* text = text_Of(entity);
        if (text == nullptr || out == nullptr)
            return false;
        *out = text_SnapshotBlock(text->Block());
        return true;
    };
    return callbacks;
}

}  // namespace

int16_t TextClass::Undo(int action, int32_t value) {
    return undo_SaveEntityAction(this, action, value, "text", [&] {
        // Leaves the text without outlines until it is next tessellated; the snapshot does not
        // hold them.
        FreeGlyphs();
        const std::vector<unsigned char> snapshot = text_SnapshotBlock(block_);
        return undo_SaveMiscData(this, snapshot.data(), static_cast<int32_t>(snapshot.size()),
                                 BlockCallbacks());
    });
}

// ---- transforms and copies ----------------------------------------------------------

void TextClass::Transform(int kind, Matrix3D matrix) {
    // Kind 1 moves marked points only. Without marks or points there is nothing to pick out, so
    // the whole text is transformed instead.
    if (kind == 1 && (PointMarks().empty() || !HasPoints()))
        kind = 2;
    if (kind == 1) {
        // The translation sits in the fourth row of the matrix; any rotation or scale in it is
        // ignored for marked points, and the axes stay.
        const Pt3D offset(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
        for (const PointMark& mark : PointMarks())
            if (Pt3D* p = AccessPts(mark.index); p != nullptr && CheckPtIndex(mark.index))
                *p += offset;
    } else if (kind == 2 || kind == 3) {
        if (HasPoints())
            Pt3D_TransformArray(NumDefPts(), AccessPts(ENT_PTS_START), matrix);
        Pt3D axes[2] = {block_.xAxis, block_.yAxis};
        // Axes are directions, so they are transformed apart from the points, without the
        // translation.
        Pt3D_TransformDirections(2, axes, matrix);
        block_.xAxis = Unit(axes[0]);
        block_.yAxis = Unit(axes[1]);
        // Rebuilt from the turned axes instead of being transformed, which keeps it perpendicular
        // to both, after a mirroring as well.
        block_.normal = Unit(block_.xAxis ^ block_.yAxis);
        // A horizontal text is laid along the view's axes, so a rotation would not show unless the
        // kind changes to one that follows its own axes.
        if (matrix.GetType() == MATRIX3D_ROTATION && Kind() == TEXT_HORIZONTAL)
            SetSubType(TEXT_AT_ANGLE);
        // The axes were brought back to unit length, so a scale has to reach the text through its
        // height. The sign is dropped: height 0.25 with scalar -2 becomes 0.5.
        if (matrix.GetType() == MATRIX3D_SCALE)
            block_.font.SetHeight(block_.font.GetHeight() * std::fabs(matrix.GetScalar()), 1.0);
    }
    Update();
    // Not tied to Update's result, which returns before its own propagation when the parents fail
    // to regenerate.
    if (kind == 1 || kind == 2)
        link_Propagate(0, this);
}

// Returns null when the allocation fails; otherwise the caller owns the copy. The cache is not
// copied.
EntData* TextClass::Clone(const Matrix3D& matrix) const {
    auto* copy = new (std::nothrow) TextClass();
    if (copy == nullptr)
        return nullptr;
    if (HasPoints())
        copy->AssignPts(AccessPts(ENT_PTS_START), NumDefPts());
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->SetBlock(block_);
    // Must come last: it moves the points and axes assigned above, and its closing Update builds
    // the copy's own outlines.
    copy->Transform(2, matrix);
    return copy;
}

// ---- update, extents, picking ----------------------------------------------------------

int TextClass::Update() {
    // A failed regeneration of the parents leaves the cache and the session's
    // link propagation as they are.
    if (!link_RegenerateParents(this))
        return 0;
    // The order matters: stale outlines go first, Tessellate makes new ones, and the extents are
    // taken after that because GetExtents reads the outlines when there are any. Dependents are
    // told once all of this is current.
    FreeGlyphs();
    Tessellate(0, 0.0, 0.0);
    ComputeExtents(17);
    SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
    link_Propagate(0, this);
    Flags().needsRegen = 0;
    return 1;
}

// Takes the box from the first source that applies: the two corner points of a text box, the
// outlines, or a rectangle measured from width and height. Without points or outlines, min and max
// stay untouched.
void TextClass::GetExtents(int flags, Pt3D* min, Pt3D* max) {
    if (min == nullptr || max == nullptr)
        return;
    if (Kind() == TEXT_BOX && NumDefPts() >= 2) {
        const Pt3D pts[2] = {RefPts(0), RefPts(1)};
        Pt3D_BoundingBox(pts, 2, 0, static_cast<short>(flags), min, max);
        return;
    }
    // -2 asks for the baseline, which outlines cannot give, so it goes on to the measured case.
    if (HasGlyphs() && flags != -2) {
        bool any = false;
        for (const GlyphSlot& slot : glyphs_)
            for (const GlyphContour& c : slot.contours)
                if (c.count > 0) {
                    DPt3D_BoundingBox(c.points.data(), c.count, 0, static_cast<short>(flags), min, max);
                    any = true;
                }
        // Outlines without a single point, as a text of blanks may have, shrink the box to the
        // origin.
        if (!any && HasPoints()) {
            const Pt3D o = RefPts(0);
            Pt3D_BoundingBox(&o, 1, 0, static_cast<short>(flags), min, max);
        }
        return;
    }
    if (!HasPoints())
        return;
    const Pt3D o = RefPts(0);
    Pt3D x = Unit(block_.xAxis);
    Pt3D y = Unit(block_.yAxis);
    // A horizontal text faces the viewer, so its directions come from the current view.
    // Subtracting the mapped origin removes the view's translation and leaves pure directions.
    if (Kind() == TEXT_HORIZONTAL && gCurView != nullptr) {
        const Pt3D origin = gCurView->ViewToWorld(Pt3D(0, 0, 0));
        x = Unit(gCurView->ViewToWorld(Pt3D(1, 0, 0)) - origin);
        y = Unit(gCurView->ViewToWorld(Pt3D(0, 1, 0)) - origin);
        block_.extentsViewKind = gCurView->SubType();
    }
    const double w = GetTextWidth();
    const double h = Height();
    // Here min and max are the start and end of the baseline, not sorted bounds. Origin (10, 5,
    // 0), X axis (-1, 0, 0) and width 3 give max (7, 5, 0), smaller than min in x.
    if (flags == -2) {
        *min = o;
        *max = o + x * w;
        return;
    }
    const Pt3D corners[4] = {o, o + x * w, o + x * w + y * h, o + y * h};
    Pt3D_BoundingBox(corners, 4, 0, static_cast<short>(flags), min, max);
}

// Tries the cheap and precise tests first: the origin point, then the outline points, and last the
// whole text box. A text box entity is left entirely to the port's general test.
int TextClass::Pick(PickRequest* request, PickResult* hit, void* hitData) {
    HitTestPort& port = hittest_Port();
    if (Kind() == TEXT_BOX)
        return port.Selection_HitTestEntity(*this, request, hit, hitData) != 0 ? 1 : 0;
    if (HasPoints()) {
        const Pt3D origin = RefPts(0);
        if (port.Selection_HitTestPoints(*this, &origin, 1, request, hit, hitData) != 0)
            return 1;
    }
    // The pick rectangle: the request's, else the box the pick hands every
    // hit test (left, bottom, right, top in view coordinates). Without the
    // box a text could only be picked at its origin.
    double rect[4] = {0, 0, 0, 0};
    const bool hasRect = hittest_PickBox(request, hitData, rect);
    if (HasGlyphs() && gCurView != nullptr && hasRect) {
        // Tests the contours' points, not the lines between them, and a point on the rectangle's
        // edge does not count. A contour merely crossing the rectangle is left to the box test
        // below.
        for (const GlyphSlot& slot : glyphs_)
            for (const GlyphContour& c : slot.contours)
                for (int i = 0; i < c.count; ++i) {
                    const DPt3D& q = c.points[static_cast<std::size_t>(i)];
                    Pt3D p(q.x, q.y, q.z);
                    gCurView->WorldToViewPoints(1, &p);
                    if (p.x > rect[0] && p.x < rect[2] && p.y > rect[1] && p.y < rect[3]) {
                        if (hit != nullptr) {
                            hit->entity = this;
                            hit->kind = PICK_KIND_IN_BOX;
                            hit->ids.assign(1, 0);
                            hit->SetPoint(0, HasPoints() ? RefPts(0) : Pt3D());
                        }
                        return 1;
                    }
                }
    }
    if (!HasPoints() || gCurView == nullptr || !hasRect)
        return 0;
    Pt3D box[5];
    Layout(-10, RefPts(0), box);
    gCurView->WorldToViewPoints(5, box);
    // Flattened so that the box and the centre lie in the one plane the upward normal describes.
    for (Pt3D& p : box)
        p.z = 0.0;
    // Only the middle of the pick rectangle is tested against the box: {10, 20, 14, 26} gives (12,
    // 23).
    const Pt3D centre((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2, 0.0);
    const Pt3D up(0, 0, 1);
    if (!GEOM_PointInPolygon(centre, &up, box, 5))
        return 0;
    if (hit != nullptr) {
        hit->entity = this;
        hit->kind = PICK_KIND_IN_BOX;
        hit->ids.assign(1, 0);
        hit->SetPoint(0, RefPts(0));
    }
    return 1;
}

// Changes the stored height only; outlines and extents stay as they are until an Update. Going
// from scale 2 to 3 turns height 0.25 into 0.375.
int TextClass::ScaleLineWidth(double oldScale, double newScale) {
    if (oldScale <= 1e-6)
        return 0;
    const double ratio = newScale > 1e-6 ? newScale / oldScale : oldScale;
    // Ratios this close to 1 count as unchanged, and the 0 tells the caller so.
    if (std::fabs(ratio - 1.0) <= 1e-8)
        return 0;
    block_.font.SetHeight(block_.font.GetHeight() * ratio, 1.0);
    return 1;
}
