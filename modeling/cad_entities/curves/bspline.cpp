// BSplClass: construction, the record, end slopes, the update and the display
// segment count.
#include "modeling/cad_entities/curves/bspline.h"

#include <algorithm>

#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/curve_util.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/curves/spline_fit.h"
#include "modeling/cad_entities/links/linkregen.h"

// Starts as subtype 1. The other constructors delegate here first and then set their own subtype.
BSplClass::BSplClass() {
    SetType(ENT_BSPL);
    SetSubType(BSPL_THROUGH_POINTS);
}

BSplClass::BSplClass(const Pt3D* points, int32_t count, uint8_t subType) : BSplClass() {
    SetSubType(subType);
    if (points == nullptr || count < 1)
        return;
    if (subType == BSPL_CONTROL_POINTS) {
        AssignPts(points, count);
        return;
    }
    // The two extra entries hold the start and end slope points, so 4 points give 6 def points.
    // slopeStart stays 0 here, which makes the first Update call InitSlopes.
    std::vector<Pt3D> all(static_cast<std::size_t>(count + 2));
    std::copy(points, points + count, all.begin());
    SetPtsArray(std::move(all));
}

BSplClass::BSplClass(int degree, const std::vector<Pt3D>& controlPoints, const std::vector<double>* weights,
                     const std::vector<double>& knots)
    : BSplClass() {
    SetSubType(BSPL_CONTROL_POINTS);
    SetPtsArray(std::vector<Pt3D>(controlPoints));
    record_.degree = static_cast<int16_t>(degree);
    record_.knots = knots;
    if (weights != nullptr)
        record_.weights = *weights;
    // This value marks the record's degree, knots and weights as the ones in force. Adding or
    // removing a control point sets it back to 0.
    record_.s4 = BSPL_EXPLICIT_KNOTS;
}

BSplClass::~BSplClass() = default;

// An index outside the status array answers 0, which is the same answer as for a free slope.
uint8_t BSplClass::SlopeStatus(int end) const {
    return end >= 0 && end < static_cast<int>(record_.slopeStatus.size())
               ? record_.slopeStatus[static_cast<std::size_t>(end)]
               : 0;
}

void BSplClass::SetSlopeStatus(int end, uint8_t status) {
    if (end >= 0 && end < static_cast<int>(record_.slopeStatus.size()))
        record_.slopeStatus[static_cast<std::size_t>(end)] = status;
}

// Leaves out slope points and handles: 6 def points give 4 in a through-points curve, 8 give 4
// with handles. Other subtypes count every def point.
int32_t BSplClass::PointCount() const {
    const int32_t count = AllocatedPts();
    switch (Flags().subType) {
        case BSPL_THROUGH_POINTS:
            return std::max(0, count - 2);
        case BSPL_HANDLES:
            return count / 2;
        default:
            return count;
    }
}

// ---- slopes -----------------------------------------------------------------------------

void BSplClass::InitSlopes() {
    // Six def points of a through-points curve give slopeStart 4 and two status entries. Every
    // status is reset to free, so calling this on a curve with user-set slopes loses them.
    const int32_t count = AllocatedPts();
    record_.slopeStart = IsSubType(BSPL_THROUGH_POINTS) != 0 ? count - 2 : count / 2;
    record_.slopeStatus.assign(static_cast<std::size_t>(std::max(0, count - record_.slopeStart)), 0);
}

// Needs a curve that is already built, because the tangents come from Evaluate. A slope with
// status 1 is left where the user put it.
void BSplClass::SetEndSlopeDefaults() {
    if (IsSubType(BSPL_THROUGH_POINTS) == 0 || record_.slopeStart <= 0)
        return;
    const int32_t n = PointCount();
    if (n < 2 || record_.slopeStart + 1 >= AllocatedPts())
        return;
    Pt3D* pts = AccessPts(ENT_PTS_START);
    Pt3D at, tangent;
    // With an end chord of 9 the slope point lands 3 from its end point. Both ends add the
    // tangent, so the start slope point lies ahead of the first point and the end one beyond the
    // last.
    if (SlopeStatus(0) == 0 && Evaluate(2, 0.0, &at, &tangent) != 0)
        pts[record_.slopeStart] = pts[0] + spline_Unit(tangent, Pt3D_Distance(pts[0], pts[1]) / 3.0);
    if (SlopeStatus(1) == 0 && Evaluate(2, 1.0, &at, &tangent) != 0)
        pts[record_.slopeStart + 1] =
            pts[n - 1] + spline_Unit(tangent, Pt3D_Distance(pts[n - 2], pts[n - 1]) / 3.0);
}

// The index is a def point index, not 0 or 1. Any other index changes no status, but the update
// still runs when asked for.
void BSplClass::FreeSlope(int32_t index, bool update) {
    if (index == record_.slopeStart)
        SetSlopeStatus(0, 0);
    else if (index == record_.slopeStart + 1)
        SetSlopeStatus(1, 0);
    if (update)
        Update();
}

// Counts all def points as neighbours, slope entries and handles included, so MakeHandles calls it
// while the array still holds points alone.
double BSplClass::MinChordAt(int32_t i) const {
    const int32_t count = AllocatedPts();
    if (count < 2 || i < 0 || i >= count)
        return 0.0;
    const Pt3D* pts = curve_ReadPts(*this);
    if (i == 0)
        return Pt3D_Distance(pts[0], pts[1]);
    if (i == count - 1)
        return Pt3D_Distance(pts[count - 1], pts[count - 2]);
    return std::min(Pt3D_Distance(pts[i], pts[i - 1]), Pt3D_Distance(pts[i], pts[i + 1]));
}

// ---- update ------------------------------------------------------------------------------

int BSplClass::Update() {
    // This exit leaves BSPL_BUILD_FAILED as it was, so missing parents alone do not stop Draw from
    // trying again.
    if (!link_RegenerateParents(this)) {
        link_SetRegenPhase(0);
        DestroyRenderPrimitive();
        return 0;
    }
    int16_t built = 0;
    if (IsSubType(BSPL_HANDLES) != 0) {
        built = bspl_BuildQuintic(this);
    } else {
        // Runs only for a curve without slope data or one whose slopeStart was zeroed by a refill.
        // Later updates skip it, and so keep the user's slope statuses.
        if (IsSubType(BSPL_CONTROL_POINTS) == 0 && (record_.slopeStatus.empty() || record_.slopeStart == 0))
            InitSlopes();
        built = curve_Kernel().RebuildCurveBody(*this);
    }
    if (built != 0) {
        // Has to follow the build, since free slope points are read off the new curve.
        if (IsSubType(BSPL_CONTROL_POINTS) == 0)
            SetEndSlopeDefaults();
        // Draw puts BSPL_DRAW_UPDATE in s4 around its call, so that drawing a curve does not set
        // off updates along its links.
        if (record_.s4 != BSPL_DRAW_UPDATE)
            link_Propagate(0, this);
        Tessellate(1, 0, 0);
        ComputeExtents(17);
        if (Flags().hiddenState == 0 || Flags().hiddenState == 2)
            SetSnapCache(ent_Services().SCData_RebuildSnapCache(*this));
        else
            SetSnapCache(nullptr);
        Flags().SetNeedsRegen(0);
        // A build that works again lets Draw update the curve again.
        record_.displayMethod &= static_cast<uint8_t>(~BSPL_BUILD_FAILED);
    } else {
        // The regeneration flag, extents and snap cache are left untouched on failure.
        record_.displayMethod |= BSPL_BUILD_FAILED;
    }
    DestroyRenderPrimitive();
    return built != 0 ? 1 : 0;
}

// ---- display ------------------------------------------------------------------------------

int bspl_DisplaySegments(int displayMode, int32_t defPoints) {
    // Exactly 100 def points still take the fixed count: mode 2 gives 50 segments for 100 points,
    // but 505 for 101.
    const bool many = defPoints > 100;
    long long segments = 10;
    switch (displayMode) {
        case 1:
            segments = many ? defPoints : 25;
            break;
        case 2:
            segments = many ? 5LL * defPoints : 50;
            break;
        case 3:
            segments = many ? 10LL * defPoints : 75;
            break;
        case 4:
            // This mode has no fixed minimum: 39 points give 3900, while 40 reach 4000 and are cut
            // to 3998. The product is 64-bit, so it cannot wrap before the check below.
            segments = 100LL * defPoints;
            break;
        case 5:
            segments = many ? 20LL * defPoints : 100;
            break;
        default:
            break;
    }
    // The count is a 16-bit value: what does not fit below 4000 (an overflowing
    // product included) is 3998.
    if (segments >= 4000 || segments <= 0 || segments > INT16_MAX)
        return 3998;
    return static_cast<int>(segments);
}

int BSplClass::DisplaySegments() const {
    return bspl_DisplaySegments(Flags().displayMode, NumDefPts());
}
