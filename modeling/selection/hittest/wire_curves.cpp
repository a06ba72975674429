// The owned display curves of a kernel body (see wire_curves.h).
#include "modeling/selection/hittest/wire_curves.h"

#include <unordered_map>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/hittest_port.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/selection/pick_result.h"

namespace {

Pt3D ToPt(const DPt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

}  // namespace

// Each pointer ends up in exactly one place: a curve goes into a unique_ptr in `into`, anything
// else is freed here. Curves are appended, so those already in `into` keep their positions.
void wire_TakeCurves(kelList& made, WireCurves* into) {
    for (int32_t i = 0; i < made.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(made.GetAt(i));
        if (CurveClass* c = curve_Cast(e))
            into->emplace_back(c);
        else
            delete e;
    }
    // The pointers still in the list are now owned elsewhere or freed, so it must be emptied
    // before anyone reads it again.
    made.RemoveAll();
}

// A caller that has just appended curves can pass the earlier size as `from`; a value at or past
// the end does nothing.
void wire_TessellateNew(WireCurves& curves, size_t from, int mode, double size) {
    for (size_t i = from; i < curves.size(); ++i) {
        CurveClass& c = *curves[i];
        // Lines are left without display points because the hit tests here read their def points.
        // A curve that already has points keeps them, whatever mode and size are passed.
        if (c.NumDPoints() == 0 && c.Type() != ENT_LINE)
            c.Tessellate(mode, size, 0.0);
    }
}

bool wire_CurveHit(CurveClass& curve, PickRequest* request, void* box, Pt3D* at) {
    HitTestPort& s = hittest_Port();
    PickResult scratch;
    bool hit = false;
    if (curve.Type() == ENT_LINE) {
        const int32_t n = curve.NumDefPts();
        // One point makes no segment, so this is a miss and `at` stays untouched.
        if (n < 2)
            return false;
        hit = s.Selection_HitTestCurve(curve, curve.AccessPts(ENT_PTS_START), n, 1, request, &scratch, box) !=
              0;
    } else {
        hit = s.Selection_HitTestPolyline(curve, request, &scratch, box) != 0;
    }
    // `at` is written only on a hit, so a caller must not read it after a false return.
    if (hit && at != nullptr)
        *at = scratch.Point(0);
    return hit;
}

bool wire_CurveInWindow(CurveClass& curve, PickRequest* request, void* box) {
    if (!prefs_Port().EntireExtents())
        return wire_CurveHit(curve, request, box);
    if (curve.Type() == ENT_LINE)
        return hittest_Port().PointsInBox(curve.AccessPts(ENT_PTS_START), curve.NumDefPts(), box);
    // The display points are held in another point type, so they are converted into a temporary
    // array for the port.
    std::vector<Pt3D> shown(static_cast<size_t>(curve.NumDPoints()));
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = ToPt(curve.DPoints()[i]);
    return hittest_Port().PointsInBox(shown.data(), static_cast<int>(shown.size()), box);
}

std::vector<int32_t> wire_FacesInWindow(const WireCurves& edges, PickRequest* request, void* box,
                                        const std::vector<int32_t>& faceIds, size_t limit,
                                        std::vector<uint8_t>* hits) {
    std::vector<uint8_t> own;
    std::vector<uint8_t>& marks = hits != nullptr ? *hits : own;
    // One byte per edge, at the same index as in `edges`. It is filled even when the function then
    // returns no face.
    marks.assign(edges.size(), 0);
    bool any = false;
    // Per face: the edge curves bounding it and how many of them are in the window.
    std::unordered_map<int32_t, std::pair<int32_t, int32_t>> bounding;
    for (size_t i = 0; i < edges.size(); ++i) {
        CurveClass& c = *edges[i];
        marks[i] = wire_CurveInWindow(c, request, box) ? 1 : 0;
        any = any || marks[i] != 0;
        // An edge that names the same face twice adds two to both counts, or two to the first
        // only, so the comparison below still holds.
        for (int32_t face : {c.FirstFaceId(), c.SecondFaceId()}) {
            if (face == 0)
                continue;
            auto& counts = bounding[face];
            ++counts.first;
            counts.second += marks[i];
        }
    }
    std::vector<int32_t> taken;
    if (!any)
        return taken;
    // A face with four edges and three in the window has counts 4 and 3 and is left out; 4 and 4
    // takes it. A face no edge names is not in the map and is never taken.
    for (int32_t face : faceIds) {
        if (taken.size() >= limit)
            break;
        const auto it = bounding.find(face);
        if (it == bounding.end() || it->second.first == 0 || it->second.first != it->second.second)
            continue;
        taken.push_back(face);
    }
    return taken;
}
