// The table of kind routines.
#include "modeling/cad_entities/dimensions/dim_kind_table.h"

#include "modeling/cad_entities/dimensions/angdim.h"
#include "modeling/cad_entities/dimensions/balloon.h"
#include "modeling/cad_entities/dimensions/cmark.h"
#include "modeling/cad_entities/dimensions/detdim.h"
#include "modeling/cad_entities/dimensions/dim_kinds.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/gdt_layout.h"
#include "modeling/cad_entities/dimensions/hvpdim.h"
#include "modeling/cad_entities/dimensions/lendim.h"
#include "modeling/cad_entities/dimensions/orddim.h"
#include "modeling/cad_entities/dimensions/raddim.h"
#include "modeling/cad_entities/dimensions/secdim.h"
#include "modeling/cad_entities/text/text.h"

namespace {

// The dimension-line halves G4-G5 and G6-G7 and the extension lines G0-G1 and G2-G3.
constexpr int kLinearSegments[] = {4, 5, 6, 7, 0, 1, 2, 3, -1};

// One row serves the four kinds 'L' to 'O'. The captureless lambdas convert to the plain function
// pointers the row holds; the one for tessellate drops the flag argument, which hvpdim_Tessellate
// does not take. minDefPoints stays 0, so the point count alone refuses no linear record.
DimKindRoutines LinearRow() {
    DimKindRoutines r;
    r.regenerate = [](DimenClass& d, bool full) { return hvpdim_Regenerate(d, full); };
    r.tessellate = [](DimenClass& d, int) { return hvpdim_Tessellate(d); };
    r.draw = hvpdim_Draw;
    r.transform = hvpdim_Transform;
    r.displayPieces = hvpdim_GetDisplayPieces;
    r.extents = hvpdim_GetExtents;
    r.measure = hvpdim_MeasuredValue;
    r.placeFirstOffset = hvpdim_PlaceFirstOffset;
    // The row keeps a pointer, which works because the array has static storage. DimenClass::Pick
    // reads it in pairs up to the -1: 4-5, 6-7, 0-1, 2-3, eight points in its buffer of 16.
    r.pickSegments = kLinearSegments;
    return r;
}

DimKindRoutines CenterMarkRow() {
    DimKindRoutines r;
    r.regenerate = cmark_Regenerate;
    r.tessellate = [](DimenClass& d, int) { return cmark_Tessellate(d); };
    r.draw = cmark_Draw;
    r.transform = cmark_Transform;
    r.displayPieces = cmark_GetDisplayPieces;
    r.extents = cmark_GetExtents;
    r.minDefPoints = 1;
    return r;
}

// With no extents routine set, DimenClass::GetExtents bounds these kinds by their display points,
// record points and text box alone.
DimKindRoutines RadialRow() {
    DimKindRoutines r;
    r.regenerate = raddim_Regenerate;
    r.tessellate = [](DimenClass& d, int) { return raddim_Tessellate(d); };
    r.draw = raddim_Draw;
    r.transform = raddim_Transform;
    r.displayPieces = raddim_GetDisplayPieces;
    r.measure = raddim_MeasuredValue;
    r.minDefPoints = 1;
    return r;
}

DimKindRoutines AngularRow() {
    DimKindRoutines r;
    r.regenerate = angdim_Regenerate;
    r.tessellate = [](DimenClass& d, int) { return angdim_Tessellate(d); };
    r.draw = angdim_Draw;
    r.transform = angdim_Transform;
    r.displayPieces = angdim_GetDisplayPieces;
    // The measure slot takes one argument, so the lambda supplies null for the second one of
    // angdim_MeasuredValue.
    r.measure = [](const DimenClass& d) { return angdim_MeasuredValue(d, nullptr); };
    r.minDefPoints = 4;
    return r;
}

DimKindRoutines SectionRow() {
    DimKindRoutines r;
    r.regenerate = secdim_Update;
    r.tessellate = [](DimenClass& d, int) { return secdim_Tessellate(d); };
    r.draw = secdim_Draw;
    r.transform = secdim_Transform;
    r.displayPieces = secdim_GetDisplayPieces;
    // The row is shared by 'c' to 'e', so the minimum asked for 'c' applies to all three.
    r.minDefPoints = secdim_MinDefPoints(DIM_KIND_SECTION_FIRST);
    return r;
}

DimKindRoutines AlignedSectionRow() {
    DimKindRoutines r;
    r.regenerate = asecdim_Update;
    r.tessellate = [](DimenClass& d, int) { return asecdim_Tessellate(d); };
    r.draw = asecdim_Draw;
    r.transform = asecdim_Transform;
    // Display pieces come from the same routine as the plain section's; the other routines of this
    // row are its own.
    r.displayPieces = secdim_GetDisplayPieces;
    r.minDefPoints = secdim_MinDefPoints(DIM_KIND_ALIGNED_SECTION);
    return r;
}

DimKindRoutines OrdinateRow() {
    DimKindRoutines r;
    r.regenerate = orddim_Regenerate;
    // The leader computation fills the tessellate slot, so DimenClass::Tessellate reaches it like
    // any other kind's display-point routine.
    r.tessellate = [](DimenClass& d, int) { return orddim_ComputeLeader(d); };
    r.draw = orddim_Draw;
    r.transform = orddim_Transform;
    r.displayPieces = orddim_DisplayPieces;
    r.measure = orddim_MeasuredValue;
    r.minDefPoints = 2;
    return r;
}

DimKindRoutines DetailRow() {
    DimKindRoutines r;
    r.regenerate = detdim_Regenerate;
    r.tessellate = [](DimenClass& d, int) { return detdim_Tessellate(d); };
    r.draw = detdim_Draw;
    r.transform = detdim_Transform;
    r.displayPieces = detdim_GetDisplayPieces;
    r.minDefPoints = 2;
    return r;
}

DimKindRoutines FrameRow() {
    DimKindRoutines r;
    r.regenerate = gdt_Regenerate;
    r.tessellate = [](DimenClass& d, int) { return gdt_SetDisplayPoints(d); };
    r.draw = gdt_Draw;
    r.transform = gdt_Transform;
    r.displayPieces = gdt_GetDisplayLines;
    r.minDefPoints = 2;
    return r;
}

DimKindRoutines BalloonRow() {
    DimKindRoutines r;
    r.regenerate = balloon_Regenerate;
    r.tessellate = [](DimenClass& d, int) { return balloon_SetDisplayPoints(d); };
    r.draw = balloon_Draw;
    r.transform = balloon_Transform;
    r.displayPieces = balloon_GetDisplayLines;
    // A balloon without its two points is kept: it draws nothing and harms nothing.
    return r;
}

DimKindRoutines LengthRow() {
    DimKindRoutines r;
    r.regenerate = lendim_Update;
    r.tessellate = [](DimenClass& d, int) { return lendim_Tessellate(d); };
    r.draw = lendim_Draw;
    r.transform = lendim_Transform;
    r.displayPieces = lendim_GetDisplayPieces;
    // The slot promises a const dimension while lendim_MeasuredValue takes a mutable one; the cast
    // bridges the two signatures.
    r.measure = [](const DimenClass& d) { return lendim_MeasuredValue(const_cast<DimenClass&>(d)); };
    return r;
}

}  // namespace

// Rows are function-local statics, built once when control first reaches them and valid until the
// program ends, so callers may keep the reference. The kind ranges do not overlap, so the order of
// the tests does not affect the result; a new kind must keep its character out of the existing
// ranges.
const DimKindRoutines& dim_KindRoutines(uint8_t kind) {
    static const DimKindRoutines empty;
    static const DimKindRoutines linear = LinearRow();
    static const DimKindRoutines centerMark = CenterMarkRow();
    static const DimKindRoutines detail = DetailRow();
    if (dim_IsLinearKind(kind))
        return linear;
    static const DimKindRoutines radial = RadialRow();
    static const DimKindRoutines angular = AngularRow();
    static const DimKindRoutines section = SectionRow();
    static const DimKindRoutines alignedSection = AlignedSectionRow();
    static const DimKindRoutines ordinate = OrdinateRow();
    if (kind == DIM_KIND_ANGULAR)
        return angular;
    if (dim_IsOrdinateKind(kind))
        return ordinate;
    if (kind >= DIM_KIND_SECTION_FIRST && kind <= DIM_KIND_SECTION_LAST)
        return section;
    if (kind == DIM_KIND_ALIGNED_SECTION)
        return alignedSection;
    if (dim_IsRadialKind(kind))
        return radial;
    if (kind == DIM_KIND_CENTER_MARK)
        return centerMark;
    if (kind == DIM_KIND_DETAIL)
        return detail;
    static const DimKindRoutines frame = FrameRow();
    if (kind == DIM_KIND_GDT)
        return frame;
    static const DimKindRoutines balloon = BalloonRow();
    // The predicate is needed because 'g' belongs to the balloons but lies outside 'T' to '[',
    // between detail 'f' and frame 'h'.
    if (dim_IsBalloonKind(kind))
        return balloon;
    static const DimKindRoutines length = LengthRow();
    if (kind == DIM_KIND_LENGTH)
        return length;
    // Unassigned characters such as 'P', 'Q' or 0 end here. The null pointers of this row are what
    // callers test before each call; DimenClass::Update, for one, counts a null regenerate as
    // success.
    return empty;
}

bool dim_KindHasRoutines(uint8_t kind) {
    // Compares addresses, not contents: kind 0 lies in no range and so yields the shared empty
    // row. 'P' yields the same object and answers false, 'L' yields the linear row and answers
    // true. Returning rows by value would break this.
    return &dim_KindRoutines(kind) != &dim_KindRoutines(0);
}

// Reads the display points that tessellation fills, not the record's points. The index is not
// checked, unlike in dim_Point, so i must be from 0 to NumDPoints() - 1.
Pt3D dim_DefPoint(const DimenClass& dim, int i) {
    const DPt3D& p = dim.DPoints()[i];
    return Pt3D(p.x, p.y, p.z);
}

// A missing point and a real point at the origin look the same to the caller; check NumDefPts()
// where the difference matters.
Pt3D dim_Point(const DimenClass& dim, int i) {
    return i >= 0 && i < dim.NumDefPts() ? dim.RefPts(i) : Pt3D(0, 0, 0);
}

void dim_SetPoint(DimenClass& dim, int i, const Pt3D& p) {
    if (i >= 0 && i < dim.NumDefPts())
        dim.SetPts(i, p.x, p.y, p.z);
}

void dim_TransformWhole(DimenClass& dim, int16_t kind, const Matrix3D& matrix) {
    // A record without points still has its axes and pieces transformed below.
    if (dim.HasPoints())
        Pt3D_TransformArray(dim.NumDefPts(), dim.AccessPts(ENT_PTS_START), matrix);
    // The axes are gathered in an array for one call and written back afterwards in the same
    // order.
    Pt3D axes[3] = {dim.Style.PlaneNormal, dim.Style.PlaneX, dim.Style.PlaneY};
    Pt3D_TransformDirections(3, axes, matrix);
    // A matrix that scales could change the axes' lengths, and the plane's axes must stay unit
    // vectors for layout.
    for (Pt3D& a : axes)
        a.Normalize();
    dim.Style.PlaneNormal = axes[0];
    dim.Style.PlaneX = axes[1];
    dim.Style.PlaneY = axes[2];
    // Empty slots give null and are skipped. The pieces receive the caller's kind unchanged.
    for (int i = 0; i < DIM_PIECE_COUNT; ++i)
        if (TextClass* piece = dim.GetPiece(i))
            piece->Transform(kind, matrix);
}

int dim_TextFramePoints(const DimenClass& dim, int exclude, Pt3D out[5]) {
    Pt3D box[5];
    const int mode = dim.Style.ToleranceMode;
    // The mode is tested first, so the text box is measured only for 7 and 8. On a 0 return out is
    // left untouched.
    if ((mode != 7 && mode != 8) || dim.GetTextBox(exclude, box) == 0)
        return 0;
    if (mode == 7) {
        for (int i = 0; i < 5; ++i)
            out[i] = box[i];
        return 5;
    }
    // Corner 3 is the lower right and corner 0 the lower left; only these two entries of out are
    // written, so callers must go by the returned count.
    out[0] = box[3];
    out[1] = box[0];
    return 2;
}
