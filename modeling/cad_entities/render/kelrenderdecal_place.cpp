// Render decals: placement on the surface, the texture space, the outline
// and the geometric entity operations (see kelrenderdecal.h).
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/xform_build.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The fallback surface port. g_surface does not own what it points to, so a port that is set must
// outlive its use or be replaced first; null selects the fallback.
DecalSurfacePort g_defaultSurface;
DecalSurfacePort* g_surface = nullptr;

// An absolute tolerance, whatever the size of the values. PlaceAt tests curvatures with it, so a
// curvature below 1e-8, which means a radius above 1e8 model units, counts as flat.
bool Differ8(double a, double b) {
    return std::fabs(a - b) >= 1e-8;
}

// Sets the length instead of multiplying by it: a v of length 5 with length 2 comes out 2 long.
// Callers can therefore pass directions that are not unit vectors.
Pt3D Scaled(Pt3D v, double length) {
    Pt3D out;
    v.SetLength(&out, length);
    return out;
}

// p turned about the line through `through` along `axis` by degrees.
Pt3D Turned(const Pt3D& p, const Pt3D& through, const Pt3D& axis, double degrees) {
    Matrix3D m;
    Matrix3D_RotationAboutAxis(through, axis, degrees, &m);
    Pt3D out;
    Matrix3D_TransformPoint(&out, p, m);
    return out;
}

// Five segments along an arc: the start, then the start turned one to five
// times, the inner turned points written twice.
void Arc(Pt3D* out, const Pt3D& start, const Pt3D& through, const Pt3D& axis, double step) {
    Pt3D p = start;
    out[0] = p;
    for (int j = 1; j <= 5; ++j) {
        // Each point is turned from the previous one, so step is the angle of one segment and the
        // whole arc spans five steps.
        p = Turned(p, through, axis, step);
        // Inner points end one segment and start the next, which keeps the output in point pairs.
        // For j = 1 they go to slots 1 and 2, for j = 4 to slots 7 and 8, and the end goes to slot
        // 9: ten slots in all.
        if (j < 5) {
            out[2 * j - 1] = p;
            out[2 * j] = p;
        } else {
            out[9] = p;
        }
    }
}

}  // namespace

DecalSurfacePort& decal_SurfacePort() {
    return g_surface ? *g_surface : g_defaultSurface;
}

void decal_SetSurfacePort(DecalSurfacePort* port) {
    g_surface = port;
}

// The normal is not stored but read back from the two definition points: point 0 lies on the
// surface and point 1 below it, at the wrap centre. With fewer than two points, or with both in
// one place, +z stands in, so callers need no check for a missing direction.
Pt3D kelRenderDecal::Normal() const {
    if (AllocatedPts() < 2)
        return Pt3D(0.0, 0.0, 1.0);
    Pt3D n = RefPts(0) - RefPts(1);
    if (!n.Normalize())
        return Pt3D(0.0, 0.0, 1.0);
    return n;
}

double kelRenderDecal::WrapRadius() const {
    if (AllocatedPts() < 2)
        return 1.0;
    return Pt3D_Distance(RefPts(0), RefPts(1));
}

// Builds the decal's in-plane axes: u runs along the width and v along the height, both turned
// about n by the stored rotation. The drawn outline and the texture space both take their axes
// from here, which keeps them aligned. On failure the rotation has not been applied, so u and v
// must not be taken as the decal's axes.
bool kelRenderDecal::MakeFrame(const Pt3D& n, Pt3D* u, Pt3D* v) const {
    if (!Pt3D_MakeFrameAxes(n, u, v))
        return false;
    const double turn = place_.wrapMode == DECAL_WRAP_CYLINDRICAL ? place_.rotation - 90.0 : place_.rotation;
    Matrix3D m;
    Matrix3D_RotationAboutAxis(Pt3D(0.0, 0.0, 0.0), n, turn, &m);
    Pt3D a, b;
    Matrix3D_TransformPoint(&a, *u, m);
    Matrix3D_TransformPoint(&b, *v, m);
    *u = a;
    *v = b;
    return true;
}

// Chooses wrap mode and radius, then rebuilds all that depends on the two points. The curvatures
// count only with automatic wrapping or when no radius is given; otherwise the caller's radius and
// the current mode stand. Returns false without touching the points when there are no globals or
// the normal has no length.
bool kelRenderDecal::PlaceAt(const Pt3D& location, Pt3D normal, double k1, double k2, double radius) {
    if (!globals)
        return false;
    if (place_.autoWrap || !Differ8(radius, 0.0)) {
        const double larger = std::max(place_.width, place_.height);
        const bool c1 = Differ8(k1, 0.0);
        const bool c2 = Differ8(k2, 0.0);
        if (!c1 && !c2) {
            if (!Differ8(radius, 0.0))
                radius = larger;
            // Flat in both directions. The radius has no geometric meaning here, but it still sets
            // the distance between the two points, so it must not stay zero or Normal would lose
            // its direction.
            SetWrapMode(DECAL_WRAP_PLANAR);
        } else if (c1 != c2) {
            // Curved in one direction only. The sign of the curvature is dropped, so hollow and
            // bulging faces wrap alike: curvatures of -0.5 and 0 give a cylinder of radius 2.
            radius = 1.0 / std::fabs(c1 ? k1 : k2);
            SetWrapMode(DECAL_WRAP_CYLINDRICAL);
        } else {
            const double r1 = 1.0 / std::fabs(k1);
            const double r2 = 1.0 / std::fabs(k2);
            if (std::max(r1, r2) / std::min(r1, r2) > 10.0) {
                radius = std::max(r1, r2);
                SetWrapMode(DECAL_WRAP_CYLINDRICAL);
            } else {
                // Similar curvatures in both directions: 0.5 and 0.25 give radii 2 and 4, hence a
                // sphere of radius 3. A sphere larger than the diagonal of the model box is
                // treated as a plane instead.
                radius = (r1 + r2) / 2.0;
                if (radius <= Pt3D_Distance(globals->ModelBoxMin, globals->ModelBoxMax)) {
                    SetWrapMode(DECAL_WRAP_SPHERICAL);
                } else {
                    SetWrapMode(DECAL_WRAP_PLANAR);
                    if (!Differ8(radius, 0.0))
                        radius = larger;
                }
            }
        }
    }
    if (radius <= DECAL_MIN_SIZE)
        radius = 1.0;
    if (normal.Length() == 0.0) {
        LOGGER_Error("Decal placement refused: the surface normal has no length",
                     "photorender/kelrenderdecal", 0);
        return false;
    }
    // The second point goes one radius below the surface. This encodes both the normal and the
    // wrap radius, which Normal and WrapRadius later recover from the pair.
    const Pt3D points[2] = {location, location - Scaled(normal, radius)};
    // The points must be assigned first, because the tessellation and the texture space read them
    // through Normal. Propagation comes last, once the decal is complete.
    AssignPts(points, 2);
    Tessellate(0, 0.0, 0.0);
    ComputeExtents(17);
    SetTextureSpace(points[0], points[1]);
    link_Propagate(0, this);
    return true;
}

// Keeps the surface point and the normal and slides only the centre along the normal. The result
// tells whether the radius is acceptable, not whether a point moved: with fewer than two points a
// valid radius still returns true. Outline and texture space are not rebuilt here.
bool kelRenderDecal::SetWrapRadius(double radius) {
    const bool valid = radius > DECAL_MIN_SIZE;
    if (valid && AllocatedPts() >= 2) {
        const Pt3D n = Normal();
        const Pt3D centre = RefPts(0) - Scaled(n, radius);
        SetPts(1, centre.x, centre.y, centre.z);
    }
    return valid;
}

// Derives the texture axis, origin, centre, scales and crop range from the placement. The
// direction comes from the stored points, not from p0 and p1, so new points must be assigned
// before this call.
void kelRenderDecal::SetTextureSpace(const Pt3D& p0, const Pt3D& p1) {
    const Pt3D n = Normal();
    const double r = Pt3D_Distance(p0, p1);
    const double c = kTwoPi * r;
    // Size is turned into an angle through the circumference c: the width covers w / c of a full
    // turn, and half of that is w * 180 / c degrees. With c = 40 and w = 10, half is 45.
    const double w = place_.width;
    const double h = place_.height;
    // A zero radius (a damaged record) has no circumference to wrap around.
    const double half = c > 0.0 ? w * 180.0 / c : 0.0;
    double first = h, second = w, tMin = 0.0, tMax = 1.0;
    const double sMin = 0.0, sMax = 1.0;
    Pt3D origin = p0, centre = p1, u(0.0, 0.0, 0.0), v(0.0, 1.0, 0.0);
    if (MakeFrame(n, &u, &v) && c > 0.0) {
        switch (place_.wrapMode) {
            case DECAL_WRAP_CYLINDRICAL:
                // The origin moves from the decal's middle to its left edge, by a turn about the
                // cylinder's axis, and then up by half the height. The V scale becomes a fraction
                // of the circumference, while the U scale stays a length.
                origin = Turned(origin, p1, v, -half) + Scaled(v, h / 2.0);
                second = w / c;
                break;
            case DECAL_WRAP_SPHERICAL: {
                // The height is measured against half the circumference, the distance from pole to
                // pole, and the width against all of it.
                first = 2.0 * h / c;
                second = w / c;
                // Picks the whole texture repeat to crop to, then the latitude that brings its
                // middle onto the decal. With c = 8 and h = 1, first is 0.25, g is -4 and tMin is
                // -2; the repeat's middle is -1.5, so lat is (1 - 0.75) * 90 = 22.5 degrees.
                const double g = -1.0 / first;
                tMin = std::floor(g / 2.0);
                tMax = tMin + 1.0;
                const double lat = (1.0 - 2.0 * (tMin + 0.5) / g) * 90.0;
                const Pt3D zero(0.0, 0.0, 0.0);
                // The order matters: the tilt about u comes first and also tilts v, and the
                // sideways turn must then use the tilted v. The axes are turned about zero because
                // they are directions, not positions.
                origin = Turned(origin, p1, u, -lat);
                v = Turned(v, zero, u, -lat);
                origin = Turned(origin, p1, v, -half);
                u = Turned(u, zero, v, -half);
                break;
            }
            default:
                // Origin and centre shift by the same vector to the top left corner, so the line
                // between them stays parallel to the normal.
                origin = p0 + Scaled(v, h / 2.0) - Scaled(u, w / 2.0);
                centre = p1 + Scaled(v, h / 2.0) - Scaled(u, w / 2.0);
                break;
        }
    } else if (place_.wrapMode != DECAL_WRAP_CYLINDRICAL && place_.wrapMode != DECAL_WRAP_SPHERICAL &&
               u.Length() > 0.0) {
        origin = p0 + Scaled(v, h / 2.0) - Scaled(u, w / 2.0);
        centre = p1 + Scaled(v, h / 2.0) - Scaled(u, w / 2.0);
    }
    texSpace_->SetAxis(v);
    texSpace_->SetOrigin(origin);
    texSpace_->SetCentre(centre);
    texSpace_->SetUScale(first);
    texSpace_->SetVScale(second);
    crop_->SetArgDouble("t min", tMin);
    crop_->SetArgDouble("t max", tMax);
    crop_->SetArgDouble("s min", sMin);
    crop_->SetArgDouble("s max", sMax);
}

// Writes the outline as point pairs, one pair for each segment, followed by three axis segments
// from the surface point. The count is 14 for a plane, 30 for a cylinder and 46 for a sphere, so
// the caller's array must hold at least 46. Pick subtracts the last six points to get the bare
// outline, so the axes must stay last and stay six points. An axisLength of zero or less uses the
// larger of width and height.
int kelRenderDecal::BuildDrawPoints(Pt3D* points, double axisLength) const {
    if (!points || AllocatedPts() < 2)
        return 0;
    Pt3D n = Normal(), u, v;
    if (!MakeFrame(n, &u, &v))
        return 0;
    const Pt3D p0 = RefPts(0), p1 = RefPts(1);
    const double w = place_.width, h = place_.height;
    const double a = axisLength > 0.0 ? axisLength : std::max(w, h);
    const Pt3D o = Scaled(u, w / 2.0), t = Scaled(v, h / 2.0);
    const double c = kTwoPi * Pt3D_Distance(p0, p1);
    const double half = c > 0.0 ? w * 180.0 / c : 0.0;
    int count = 0;
    switch (place_.wrapMode) {
        case DECAL_WRAP_PLANAR: {
            const Pt3D tl = p0 - o + t, tr = p0 + o + t, br = p0 + o - t, bl = p0 - o - t;
            const Pt3D ring[8] = {tl, tr, tr, br, br, bl, bl, tl};
            std::copy(ring, ring + 8, points);
            count = 8;
            break;
        }
        case DECAL_WRAP_CYLINDRICAL: {
            // The top arc starts half the angle to the left and takes five steps to the right:
            // with half = 45 each step is 18 degrees. The bottom arc is the same arc moved down by
            // the height.
            const Pt3D start = Turned(p0, p1, v, -half) + t;
            const Pt3D full = Scaled(v, h);
            Arc(points, start, p1, full, 2.0 * half / 5.0);
            for (int i = 0; i < 10; ++i)
                points[10 + i] = points[i] - full;
            // The two straight sides join the arc ends: slots 0 and 9 are the top corners, 10 and
            // 19 the bottom ones.
            points[20] = points[0];
            points[21] = points[10];
            points[22] = points[9];
            points[23] = points[19];
            count = 24;
            break;
        }
        case DECAL_WRAP_SPHERICAL: {
            const Pt3D zero(0.0, 0.0, 0.0);
            const Pt3D start = Turned(p0, p1, t, -half);
            const Pt3D side = Turned(o, zero, t, -half);
            // b is half the height as an angle, as half is for the width. The corners lie b
            // degrees above and below the middle of the left edge.
            const double b = c > 0.0 ? h * 180.0 / c : 0.0;
            const Pt3D tl = Turned(start, p1, side, -b);
            const Pt3D bl = Turned(start, p1, side, b);
            const Pt3D k = bl - tl;
            // The foot of the start on the line through the centre along t.
            Pt3D dir = t;
            dir.Normalize();
            const Pt3D foot = p1 + dir * ((start - p1) * dir);
            Arc(points, tl, foot, t, 2.0 * half / 5.0);
            for (int i = 0; i < 10; ++i)
                points[10 + i] = points[i] + k;
            // The sides are arcs about the sphere's centre. Each needs its own axis, the width
            // direction turned to that edge, since the left and right edges lie on different
            // meridians.
            Arc(points + 20, tl, p1, side, 2.0 * b / 5.0);
            const Pt3D otherSide = Turned(o, zero, t, half);
            Arc(points + 30, points[9], p1, otherSide, 2.0 * b / 5.0);
            count = 40;
            break;
        }
        default:
            break;
    }
    points[count++] = p0;
    points[count++] = p0 + Scaled(n, a);
    points[count++] = p0;
    points[count++] = p0 + Scaled(u, a);
    points[count++] = p0;
    points[count++] = p0 + Scaled(v, a);
    return count;
}

// Adds to the stored rotation what the transform turns the decal about its own normal. The frame
// axes follow from the normal alone, so after a turn they may point elsewhere than the old axes
// carried along; the angle between the two is the correction. It reads the points as they were
// before the transform, so it must run before they are reassigned.
void kelRenderDecal::TurnWithTransform(const Matrix3D& m) {
    if (!(m.GetType() & MATRIX3D_ROTATION) || AllocatedPts() < 2)
        return;
    const Pt3D n = Normal();
    Pt3D p, q;
    Matrix3D_TransformPoint(&p, RefPts(0), m);
    Matrix3D_TransformPoint(&q, RefPts(1), m);
    Pt3D s = p - q;
    if (!s.Normalize())
        return;
    Pt3D u0, v0, u1, v1;
    if (!Pt3D_MakeFrameAxes(n, &u0, &v0) || !Pt3D_MakeFrameAxes(s, &u1, &v1))
        return;
    Pt3D carried;
    Matrix3D_TransformPoint(&carried, RefPts(0) + u0, m);
    const Pt3D f = carried - p;
    const double lu = u1.Length(), lf = f.Length();
    if (lu == 0.0 || lf == 0.0)
        return;
    // The clamp keeps rounding from pushing the cosine just past 1, where acos would give NaN.
    double angle = std::acos(std::clamp((u1 * f) / (lu * lf), -1.0, 1.0)) * 180.0 / M_PI;
    const Pt3D g = u1 ^ f;
    // acos gives no direction, so the cross product supplies the sign, seen along the new normal.
    // For parallel or opposite axes it vanishes and the angle stays 0 or 180.
    if (g.Length() > 0.0 && s * g < 0.0)
        angle = -angle;
    place_.rotation += angle;
}

void kelRenderDecal::Tessellate(int /*kind*/, double /*a*/, double /*b*/) {
    Pt3D points[DECAL_MAX_DRAW_POINTS + 1];
    const int count = BuildDrawPoints(points, -1.0);
    // Every two points are one segment of the outline or of an axis.
    if (count > 0)
        AssignDPoints(points, 6, count);
    else
        ClearDPoints();
}

EntData* kelRenderDecal::Clone(const Matrix3D& matrix) const {
    auto* copy = new (std::nothrow) kelRenderDecal(*this);
    if (!copy)
        return nullptr;
    copy->Flags().selected = 0;
    EntData* solid = nullptr;
    // The copy is linked to the same solid, which keeps its own link to this
    // decal: both ends of each link stay.
    if (link_FindParent(const_cast<kelRenderDecal*>(this)->LinkHead(), LINK_RENDER_DECAL, 1, &solid) && solid)
        link_Add(solid, copy, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
    if (matrix.GetType() != MATRIX3D_IDENTITY && copy->AllocatedPts() > 0) {
        // A pure scale changes only the size; the points stay where they are. For other transforms
        // the rotation is corrected first, from the old points, and the texture space set last,
        // from the new ones.
        if (matrix.GetType() == MATRIX3D_SCALE) {
            copy->SetWidth(copy->GetWidth() * matrix.GetScalar());
            copy->SetHeight(copy->GetHeight() * matrix.GetScalar());
        } else {
            copy->TurnWithTransform(matrix);
            std::vector<Pt3D> points(copy->AccessPts(0), copy->AccessPts(0) + copy->AllocatedPts());
            Pt3D_TransformArray(static_cast<int>(points.size()), points.data(), matrix);
            copy->AssignPts(points.data(), static_cast<int32_t>(points.size()));
            copy->SetTextureSpace(points[0], points.size() > 1 ? points[1] : points[0]);
        }
        copy->Tessellate(0, 0.0, 0.0);
    }
    return copy;
}

// A parent that is not a solid is returned as it is. For a solid the feature owner is preferred,
// with the parent itself as the fallback; null means the decal has no parent link.
EntData* kelRenderDecal::GetOwnerSolid() const {
    EntData* parent = nullptr;
    if (!link_FindParent(const_cast<kelRenderDecal*>(this)->LinkHead(), LINK_RENDER_DECAL, 1, &parent) ||
        !parent)
        return nullptr;
    if (parent->Type() != ENT_SOLID)
        return parent;
    EntData* owner = link_Services().Solid_FindFeatureOwner(parent, false, false);
    return owner ? owner : parent;
}

// Places the decal again from its stored face and face parameters, so it follows its solid when
// that changes. Returns 1 when placed, and 0 when there is no solid or face or when placement is
// refused.
int kelRenderDecal::Update() {
    EntData* solid = GetOwnerSolid();
    if (!solid || place_.faceId < 0)
        return 0;
    Pt3D point, normal;
    if (!decal_SurfacePort().EvalFace(solid, place_.faceId, place_.faceU, place_.faceV, &point, &normal)) {
        // The original moved such a decal to the origin; it stays where it was.
        const std::string text = "Decal " + std::to_string(static_cast<long>(GetId())) + ": face " +
                                 std::to_string(static_cast<long>(place_.faceId)) +
                                 " is not on its solid; the decal keeps its place";
        LOGGER_Warning(text.c_str(), "photorender/kelrenderdecal", 0);
        return 0;
    }
    double radius = 0.0, k1 = 0.0, k2 = 0.0;
    if (AllocatedPts() >= 2) {
        radius = WrapRadius();
        // An unlocked normal belongs to the decal, so the one in its points replaces the face's.
        // On the first placement there are no points yet and the face's normal is used.
        if (!place_.lockNormal)
            normal = Normal();
    }
    // The first placement wraps by the face's curvature too, not only the
    // ones after it.
    if (place_.autoWrap && !decal_SurfacePort().Curvatures(solid, point, &k1, &k2))
        k1 = k2 = 0.0;
    // A solid turned by the transform tools turns its decals with it; the
    // turn is recorded so that undoing the transform turns them back.
    Matrix3D moving;
    if (link_Services().RegenerationTransform(&moving) && (moving.GetType() & MATRIX3D_IDENTITY) == 0) {
        // The undo record must come before the turn, so that it can hold the old rotation.
        Undo(UNDO_MISC_DATA, 0);
        TurnWithTransform(moving);
    }
    return PlaceAt(point, normal, k1, k2, radius) ? 1 : 0;
}

// Finds the face under the target along the line of sight and stores it, so that the next Update
// places the decal there. Without a solid or view direction, on an edge, or with no face hit, it
// returns false and the stored face stays unchanged.
bool kelRenderDecal::Retarget(const Pt3D& target, Pt3D* hit) {
    EntData* solid = GetOwnerSolid();
    Pt3D sight;
    if (!solid || !ent_Services().CurrentViewDirection(&sight) || sight.Length() == 0.0)
        return false;
    // The line of sight through the target, from in front of it.
    const Pt3D start = target - sight;
    constexpr double kRadius = 0.001;
    DecalSurfacePort& surface = decal_SurfacePort();
    if (surface.RayMeetsEdge(solid, start, sight, kRadius))
        return false;
    int32_t face = -1;
    double u = 0.0, v = 0.0;
    if (!surface.RayFirstFace(solid, start, sight, kRadius, &face, &u, &v, hit))
        return false;
    SetFace(face, u, v);
    return true;
}

// Kind 1 moves only the marked points and falls back to 2 when there are none; kind 3 skips the
// propagation. Whatever happens to the points, the closing Update puts the decal back on its face.
void kelRenderDecal::Transform(int kind, Matrix3D matrix) {
    if (AllocatedPts() == 0 || PointMarks().empty())
        kind = 2;
    const bool scaling = matrix.GetType() == MATRIX3D_SCALE;
    Pt3D move(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
    // Size, face and rotation follow only when the surface point takes part. If only point 1 is
    // marked, that point alone shifts, and with an unlocked normal Update then takes the new tilt
    // from the pair.
    const bool moves = kind != 1 || std::any_of(PointMarks().begin(), PointMarks().end(),
                                                [](const PointMark& m) { return m.index == 0; });
    if (moves && scaling) {
        SetWidth(place_.width * matrix.GetScalar());
        SetHeight(place_.height * matrix.GetScalar());
    } else if (moves && matrix.GetType() == MATRIX3D_TRANSLATION && AllocatedPts() > 0) {
        Pt3D hit;
        // A translation must land on a face of the solid. If it does not, the decal is left as it
        // was; if it does, the move becomes the step to the point actually hit.
        if (!Retarget(RefPts(0) + move, &hit))
            return;
        move = hit - RefPts(0);
    } else if (moves) {
        if (!GetOwnerSolid())
            return;
        TurnWithTransform(matrix);
    }
    if (kind == 1) {
        for (const PointMark& mark : PointMarks())
            if (mark.index >= 0 && mark.index < AllocatedPts()) {
                const Pt3D p = RefPts(mark.index) + move;
                SetPts(mark.index, p.x, p.y, p.z);
            }
    } else if (!scaling && AllocatedPts() > 0) {
        std::vector<Pt3D> points(AccessPts(0), AccessPts(0) + AllocatedPts());
        Pt3D_TransformArray(static_cast<int>(points.size()), points.data(), matrix);
        AssignPts(points.data(), static_cast<int32_t>(points.size()));
    }
    Update();
    if (kind != 3)
        link_Propagate(0, this);
}

kelRenderMaterial* kelRenderDecal::DecalMaterial() {
    EntData* child = nullptr;
    if (!link_FindChild(LinkHead(), LINK_RENDER_PROPS, 1, &child) || !child)
        return nullptr;
    kelRenderProps* props = rendprops_Of(child);
    return props ? props->GetMaterial() : nullptr;
}
