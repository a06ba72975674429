// The surface rebuild (see surface_rebuild.h).
#include "modeling/cad_entities/surfaces/geometry/surface_rebuild.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "modeling/acis/booleans/healing.h"
#include "modeling/acis/draw/wireframe.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/surfaces/face_query.h"
#include "modeling/acis/surfaces/face_services.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curve_intersect.h"
#include "modeling/cad_entities/curveutils/curve_project.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"
#include "modeling/math/lines.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/message_port.h"

namespace {

// A side with an end nearer than this to the first side counts as its neighbour, not as the side
// opposite.
constexpr double kClear = 0.001;
// Sections cut for a refined net, at 1/4, 1/2 and 3/4 of the rail; with its two sides a family
// then has up to five curves.
constexpr int kSections = 3;

CurveClass* AsCurve(EntData* e) {
    return e != nullptr && e->Category() == 1 ? dynamic_cast<CurveClass*>(e) : nullptr;
}

void Show(const std::string& text, uint32_t title) {
    message_Port().MessageBox(1, text, IString_Text(title));
}

// The format must take a string and then a double, in that order; a text longer than 511
// characters is cut.
std::string Formatted(const char* format, uint32_t label, double value) {
    char text[512];
    std::snprintf(text, sizeof text, format, IString_Text(label).c_str(), value);
    return text;
}

// A kelList view of a family (the family keeps ownership).
kelList ListOf(const SurfFamily& family) {
    kelList list;
    for (const auto& e : family)
        list.Add(e.get());
    return list;
}

// A refit that gives nothing falls back to the plain clone, so the flag is a preference only. The
// caller owns the result.
std::unique_ptr<EntData> Copy(EntData* curve, bool refit) {
    if (refit)
        if (EntData* fitted = curve_RefitAsBSpline(curve, 1))
            return std::unique_ptr<EntData>(fitted);
    Matrix3D identity;
    return std::unique_ptr<EntData>(curve->Clone(identity));
}

double DistanceToCurve(CurveClass* curve, const Pt3D& p) {
    Pt3D foot;
    double t = 0.0;
    curve->ClosestPoint(0, p, &foot, nullptr, &t);
    return Pt3D_Distance(p, foot);
}

// The report flag 1 lets a kernel failure be shown, while a table without a net entry answers
// false silently.
bool Net(SurfFamily* a, SurfFamily* b, ASurfClass* target) {
    const SurfBuildKernel& kernel = surfgeom_Kernel();
    if (kernel.net == nullptr)
        return false;
    kelList first = ListOf(*a), second = ListOf(*b);
    return kernel.net(&first, &second, *target, 1) != 0;
}

// The sections of the source across family `family`, at k/(n + 1) along the rails,
// between the family's two curves. Empty when the rails are not two curves.
SurfFamily SectionFamily(EntData* source, int n, SurfFamily* rails, SurfFamily* family) {
    SurfFamily out;
    if (rails->size() != 2 || family->size() < 2)
        return out;
    CurveClass* r0 = AsCurve((*rails)[0].get());
    CurveClass* r1 = AsCurve((*rails)[1].get());
    if (r0 == nullptr || r1 == nullptr)
        return out;
    Matrix3D identity;
    // Clones of the family's two curves enclose the sections, so a size of 2 means that no section
    // could be cut; SURF_RebuildRefine tests for more than 2.
    out.emplace_back((*family)[0]->Clone(identity));
    for (int k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k) / (n + 1);
        Pt3D p, tangent, q0, q1;
        if (r0->Evaluate(2, t, &p, &tangent) == 0 || r1->Evaluate(1, t, &q0, nullptr) == 0 ||
            r1->Evaluate(1, 1.0 - t, &q1, nullptr) == 0)
            continue;
        // The rails may run in opposite directions, so the partner point is sought at t and at 1 -
        // t and the nearer one taken.
        const Pt3D q = Pt3D_Distance(p, q0) <= Pt3D_Distance(p, q1) ? q0 : q1;
        Pt3D chord = q - p;
        if (!chord.Normalize() || !tangent.Normalize())
            continue;
        // The double cross product leaves the part of the tangent that is square to the chord, so
        // the plane holds both rail points and crosses the rail as squarely as it can. Chord
        // (1,0,0) and tangent (0.6,0.8,0) give (0,-0.8,0), normalized (0,-1,0). A tangent along
        // the chord gives zero, and the section is skipped.
        Pt3D normal = chord ^ (chord ^ tangent);
        if (!normal.Normalize())
            continue;
        Pt3D hits[8];
        int16_t count = -8;
        // A plane that misses the second rail or meets it more than once gives no clear section.
        if (curve_SliceByPlane(r1, p, normal, hits, &count) == 0 || count != 1)
            continue;
        kelList cut;
        GEI_PlanarSlice(source, p, normal, &cut);
        // A single curve passes into the family's ownership; several pieces cannot serve as one
        // section and are deleted here.
        if (cut.GetCount() == 1)
            out.emplace_back(static_cast<EntData*>(cut.GetAt(0)));
        else
            for (int32_t i = 0; i < cut.GetCount(); ++i)
                delete static_cast<EntData*>(cut.GetAt(i));
    }
    out.emplace_back((*family)[1]->Clone(identity));
    return out;
}

// Turns each curve to start at the reference's first curve, then swaps the two outer curves if the
// last one lies nearer that curve's start. The curves between stay in place: SectionFamily cut
// them at growing t along this same rail, so only the outer two can be out of order.
void OrientFamily(SurfFamily* reference, SurfFamily* family) {
    if (reference->empty() || family->empty())
        return;
    CurveClass* r = AsCurve((*reference)[0].get());
    if (r == nullptr)
        return;
    for (auto& e : *family) {
        CurveClass* c = AsCurve(e.get());
        Pt3D s, t;
        if (c == nullptr || c->Evaluate(1, 0.0, &s, nullptr) == 0 || c->Evaluate(1, 1.0, &t, nullptr) == 0)
            continue;
        if (DistanceToCurve(r, t) < DistanceToCurve(r, s))
            e->Reverse();
    }
    Pt3D rStart, firstStart, lastStart;
    CurveClass* first = AsCurve(family->front().get());
    CurveClass* last = AsCurve(family->back().get());
    if (first != nullptr && last != nullptr && r->Evaluate(1, 0.0, &rStart, nullptr) != 0 &&
        first->Evaluate(1, 0.0, &firstStart, nullptr) != 0 &&
        last->Evaluate(1, 0.0, &lastStart, nullptr) != 0 &&
        Pt3D_Distance(lastStart, rStart) < Pt3D_Distance(firstStart, rStart))
        std::swap(family->front(), family->back());
}

// The net through n isolines of the source in each direction.
bool IsolineNet(EntData* source, ASurfClass* target, SurfFamily* a, SurfFamily* b, int n) {
    SurfFamily us, vs;
    for (int dir = 1; dir <= 2; ++dir) {
        SurfFamily& list = dir == 1 ? us : vs;
        for (int i = 0; i < n; ++i) {
            kelList iso;
            // n must be at least 2 for the division. The positions include both borders: n = 3
            // gives 0, 0.5 and 1. An isoline that comes in several pieces is dropped, which leaves
            // its list shorter than n.
            acis_FaceIsoCurves(source, 0, dir, static_cast<double>(i) / (n - 1), &iso);
            if (iso.GetCount() == 1)
                list.emplace_back(static_cast<EntData*>(iso.GetAt(0)));
            else
                for (int32_t k = 0; k < iso.GetCount(); ++k)
                    delete static_cast<EntData*>(iso.GetAt(k));
        }
    }
    // The fallback for incomplete lists needs exactly two sides in each family. The isoline list
    // is read as n curves of one direction followed by n of the other, and each set is enclosed by
    // its two sides, so n = 3 gives five curves per family. Curves beyond 2n are deleted.
    if ((static_cast<int>(us.size()) < n || static_cast<int>(vs.size()) < n) && a->size() == 2 &&
        b->size() == 2) {
        kelList iso;
        if (GEI_MakeIsolineCurves(source, n, n, &iso) != 0 && iso.GetCount() >= 2 * n) {
            Matrix3D identity;
            us.clear();
            vs.clear();
            us.emplace_back((*a)[0]->Clone(identity));
            for (int i = 0; i < n; ++i)
                us.emplace_back(static_cast<EntData*>(iso.GetAt(i)));
            us.emplace_back((*a)[1]->Clone(identity));
            vs.emplace_back((*b)[1]->Clone(identity));
            for (int i = n; i < 2 * n; ++i)
                vs.emplace_back(static_cast<EntData*>(iso.GetAt(i)));
            vs.emplace_back((*b)[0]->Clone(identity));
            for (int32_t i = 2 * n; i < iso.GetCount(); ++i)
                delete static_cast<EntData*>(iso.GetAt(i));
        } else {
            for (int32_t i = 0; i < iso.GetCount(); ++i)
                delete static_cast<EntData*>(iso.GetAt(i));
        }
    }
    // Lists that stayed incomplete still go to the net, as long as each has at least two curves.
    return us.size() > 1 && vs.size() > 1 && Net(&us, &vs, target);
}

std::unique_ptr<ASurfClass> NewSurface() {
    auto s = std::make_unique<ASurfClass>();
    s->Flags().shown = 1;
    return s;
}

}  // namespace

// Only the two ends of the other curve are measured. On a four-sided face a neighbour shares a
// corner with the first side and fails at that end. A null curve or a failed evaluation also
// answers false.
bool SURF_CurveClearOf(CurveClass* first, CurveClass* other) {
    Pt3D s, e;
    if (first == nullptr || other == nullptr || other->Evaluate(1, 0.0, &s, nullptr) == 0 ||
        other->Evaluate(1, 1.0, &e, nullptr) == 0)
        return false;
    return DistanceToCurve(first, s) >= kClear && DistanceToCurve(first, e) >= kClear;
}

// Tests nine inner points against the line through the ends. Ends that nearly meet, as on a closed
// curve, define no usable line and answer false first.
bool SURF_CurveIsStraight(CurveClass* curve) {
    Pt3D p0, p1;
    if (curve == nullptr || curve->Evaluate(1, 0.0, &p0, nullptr) == 0 ||
        curve->Evaluate(1, 1.0, &p1, nullptr) == 0)
        return false;
    if (Pt3D_Distance(p0, p1) <= SURF_REBUILD_SHORT_SIDE)
        return false;
    for (int i = 1; i <= 9; ++i) {
        Pt3D p;
        if (curve->Evaluate(1, i / 10.0, &p, nullptr) == 0 || !Pt3D_Collinear(p0, p1, p))
            return false;
    }
    return true;
}

// Fills the families with copies of the sides, owned by the caller. Three usable sides all go to
// a, in order; of four, the first and those clear of it go to a and the rest to b. With another
// count both stay empty and the answer is false.
bool SURF_RebuildSortEdges(ASurfClass* surface, int16_t* rebuildCase, SurfFamily* a, SurfFamily* b) {
    *rebuildCase = SURF_REBUILD_NONE;
    a->clear();
    b->clear();
    if (surface == nullptr || surface->EnsureWireframe() == 0)
        return false;
    int32_t tolerantEdges = 0, tolerantVertices = 0;
    GEI_CountTolerantTopology(surface, 0, &tolerantEdges, &tolerantVertices);
    const bool tolerant = tolerantEdges > 0;
    SurfFamily sides;
    for (const auto& curve : surface->EdgeCurves()) {
        // Leaving out tiny edges lets a face with four real sides and one sliver still count as
        // four-sided.
        if (curve == nullptr || curve->Length(0.0, 1.0) <= SURF_REBUILD_SHORT_SIDE)
            continue;
        const int16_t problem = GEI_CheckEdge(curve.get(), nullptr);
        // One tolerant edge on the body has all sides refitted, not just that one; otherwise only
        // a side with one of these two check results is.
        sides.push_back(Copy(curve.get(), tolerant || problem == 7 || problem == 8));
        if (sides.back() == nullptr)
            sides.pop_back();
    }
    if (sides.size() == 3) {
        // The middle side decides: if it is straight, the surface can be skinned from side 0 to
        // side 2, otherwise it is covered.
        const bool straight = SURF_CurveIsStraight(AsCurve(sides[1].get()));
        for (auto& s : sides)
            a->push_back(std::move(s));
        *rebuildCase = straight ? SURF_REBUILD_SKIN : SURF_REBUILD_COVER;
        return true;
    }
    if (sides.size() == 4) {
        // The raw pointer stays valid after the move below, since only the ownership passes to a.
        CurveClass* first = AsCurve(sides[0].get());
        a->push_back(std::move(sides[0]));
        for (size_t i = 1; i < 4; ++i) {
            if (SURF_CurveClearOf(first, AsCurve(sides[i].get())))
                a->push_back(std::move(sides[i]));
            else
                b->push_back(std::move(sides[i]));
        }
        *rebuildCase = SURF_REBUILD_NET;
        return true;
    }
    return false;
}

// Measures up to 27 points, nine on each of three candidate isolines in direction 1, against their
// closest points on the source. *deviation is also an input that the result cannot fall below, so
// callers pass -1, and a value still negative means that nothing was measured. An isoline list
// that comes back empty answers false and leaves *deviation unchanged.
bool SURF_MaxDeviation(EntData* source, EntData* candidate, double* deviation) {
    double worst = *deviation;
    for (int i = 1; i <= 3; ++i) {
        kelList iso;
        if (acis_FaceIsoCurves(candidate, 0, 1, i / 4.0, &iso) == 0)
            continue;
        if (iso.GetCount() == 0)
            return false;
        CurveClass* line = AsCurve(static_cast<EntData*>(iso.GetAt(0)));
        for (int j = 1; j <= 9 && line != nullptr; ++j) {
            Pt3D p, closest;
            double u = 0, v = 0;
            int32_t face = -1;
            if (line->Evaluate(1, j / 10.0, &p, nullptr) != 0 &&
                GEI_ClosestPoint(source, p, &closest, &u, &v, &face) != 0)
                worst = std::max(worst, Pt3D_Distance(p, closest));
        }
        for (int32_t k = 0; k < iso.GetCount(); ++k)
            delete static_cast<EntData*>(iso.GetAt(k));
    }
    *deviation = worst;
    return true;
}

// Replaces *candidate when a net with extra sections is made, so pointers to the old surface must
// not be kept across the call.
bool SURF_RebuildRefine(EntData* source, SurfFamily* a, SurfFamily* b,
                        std::unique_ptr<ASurfClass>* candidate) {
    double deviation = -1.0;
    bool good = false;
    if (SURF_MaxDeviation(source, candidate->get(), &deviation)) {
        good = deviation <= SURF_REBUILD_NET_GOOD;
        if (!good) {
            // Each family is cut with the other one as its rails and then oriented against that
            // same family, which OrientFamily relies on.
            SurfFamily a2 = SectionFamily(source, kSections, b, a);
            SurfFamily b2 = SectionFamily(source, kSections, a, b);
            OrientFamily(a, &b2);
            OrientFamily(b, &a2);
            auto second = NewSurface();
            bool made = false;
            // The fullest net comes first: both refined families, then one refined family with the
            // plain sides of the other.
            if (a2.size() > 2 && b2.size() > 2)
                made = Net(&a2, &b2, second.get());
            if (!made && a2.size() > 2)
                made = Net(&a2, b, second.get());
            if (!made && b2.size() > 2)
                made = Net(a, &b2, second.get());
            if (made)
                *candidate = std::move(second);
            // Reset because SURF_MaxDeviation can only raise the value it is given: with 0.5 left
            // from the first net, a second net at 0.1 would still read 0.5.
            deviation = -1.0;
            if (SURF_MaxDeviation(source, candidate->get(), &deviation))
                good = deviation <= SURF_REBUILD_NET_GOOD;
        }
    }
    Show(Formatted("%s: %lf", SURF_TEXT_NET_DEVIATION, deviation), SURF_TEXT_REBUILD_TITLE);
    return good;
}

// Nets of 2 to 7 isolines per direction are made until one is within the limit. Each net that
// succeeds replaces the target's body, so the best body so far is held apart in bestBody.
bool SURF_RebuildFromIsolines(EntData* source, SurfFamily* a, SurfFamily* b, ASurfClass* target) {
    double best = 1.0;
    KernelObject bestBody;
    bool built = false;
    for (int n = 2; best > SURF_REBUILD_ISO_GOOD && n <= 7; ++n) {
        const bool ok = IsolineNet(source, target, a, b, n);
        double deviation = -1.0;
        if (!ok)
            continue;
        built = true;
        // A net that cannot be measured is accepted as it is and ends the search; -1 is then
        // shown.
        if (!SURF_MaxDeviation(source, target, &deviation) || deviation < 0.0) {
            best = -1.0;
            bestBody = GEI_GetBody(target);
            break;
        }
        // The surface keeps the body whose deviation the user is shown.
        if (deviation < best || !bestBody) {
            best = std::min(best, deviation);
            bestBody = GEI_GetBody(target);
        }
    }
    // The last net made need not be the best. If n = 2, 3 and 4 gave 0.4, 0.2 and 0.3 and no later
    // net did better, the target still holds a later body here and gets the one of n = 3 back.
    if (built && bestBody && !(GEI_GetBody(target) == bestBody))
        GEI_ReplaceBody(target, bestBody, false);
    Show(Formatted("%s %lf", SURF_TEXT_ISO_DEVIATION, built ? best : -1.0), SURF_TEXT_ISO_TITLE);
    return built;
}

// *result is a new surface owned by the caller, or null after a failure; the side copies in a and
// b are released here.
void SURF_Rebuild(EntData* entity, EntData** result) {
    if (result == nullptr)
        return;
    *result = nullptr;
    auto* source = dynamic_cast<ASurfClass*>(entity);
    std::unique_ptr<ASurfClass> made;
    if (source != nullptr && GEI_GetBody(source)) {
        int32_t loops = 0;
        const bool trimmed = GEI_IsSurfaceTrimmed(source, &loops) != 0;
        SurfFamily a, b;
        int16_t rebuildCase = SURF_REBUILD_NONE;
        const bool sorted = SURF_RebuildSortEdges(source, &rebuildCase, &a, &b);
        // An untrimmed surface is rebuilt from its own isolines however its sides were sorted,
        // except in the cover case. The net and the skin are thus left to trimmed surfaces.
        if (!trimmed && rebuildCase != SURF_REBUILD_COVER)
            rebuildCase = SURF_REBUILD_ISOLINES;
        // Exactly one loop is required, so a face with holes is refused. The isoline case can do
        // without sorted sides, but a trimmed face with five usable sides ends here without a
        // surface.
        if (loops == 1 && (sorted || rebuildCase == SURF_REBUILD_ISOLINES)) {
            made = NewSurface();
            const SurfBuildKernel& kernel = surfgeom_Kernel();
            bool ok = false;
            switch (rebuildCase) {
                case SURF_REBUILD_NET:
                    ok = Net(&a, &b, made.get());
                    // The answer is not used: a net over the limit is kept too, and the user sees
                    // its deviation. The call may exchange the surface in made.
                    if (ok)
                        SURF_RebuildRefine(source, &a, &b, &made);
                    break;
                case SURF_REBUILD_COVER:
                    if (kernel.cover != nullptr) {
                        kelList list = ListOf(a);
                        ok = kernel.cover(&list, *made) != 0;
                    }
                    break;
                case SURF_REBUILD_ISOLINES:
                    ok = SURF_RebuildFromIsolines(source, &a, &b, made.get());
                    break;
                case SURF_REBUILD_SKIN:
                    if (kernel.skin != nullptr && a.size() == 3) {
                        // Set before the call, because the kernel interface's skin entry reads the
                        // construction fields from the surface.
                        made->fields.Param[0] = 1.0;
                        made->fields.Param[3] = 0.0;
                        made->fields.ShortParam2 = 0;
                        kelList sections, guides;
                        // Side 1, the straight one, is not handed over, and the guide list stays
                        // empty.
                        sections.Add(a[0].get());
                        sections.Add(a[2].get());
                        ok = kernel.skin(&sections, &guides, *made) != 0;
                    }
                    break;
                default:
                    break;
            }
            // Success also needs a body; a surface without one is dropped and reported as a
            // failure.
            if (!ok || !GEI_GetBody(made.get()))
                made.reset();
        }
    }
    // The failures above meet here with one message: an entity that is no surface, a missing body,
    // a loop count other than one, or a construction that did not succeed.
    if (made == nullptr) {
        Show(IString_Text(SURF_TEXT_REBUILD_FAILED), SURF_TEXT_REBUILD_TITLE);
        return;
    }
    *result = made.release();
}
