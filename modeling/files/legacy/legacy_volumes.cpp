// Kernel surfaces and stitched solids of the legacy import (see the header).
#include "modeling/files/legacy/legacy_volumes.h"

#include <memory>

#include "modeling/acis/features/stitch.h"
#include "modeling/acis/session/operations.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/base/kellist.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/trim_iges.h"
#include "modeling/math/matrix3d.h"

namespace {

// The stitch values of a volume's solid: tolerance, its switch and the
// geometry tolerance.
constexpr double kStitchTolerance = 0.1;
constexpr double kStitchSwitch = 1.0;
constexpr double kGeometryTolerance = 0.1;
constexpr uint8_t kStitchedSolid = 223;

// The record of the net with arrays of its own (freed by the caller).
TrimData RecordOf(const LegacyEntity& e) {
    TrimData r;
    TrimData::Clear(&r);
    const size_t points = e.controlPoints.size();
    r.dimension = 3;
    r.countU = e.countU;
    r.countV = e.countV;
    r.degreeU = static_cast<int16_t>(e.order - 1);
    r.degreeV = static_cast<int16_t>(e.orderV - 1);
    r.knotCountU = static_cast<int32_t>(e.knots.size());
    r.knotCountV = static_cast<int32_t>(e.knotsV.size());
    bool rational = false;
    for (double w : e.weights)
        rational = rational || w != 1.0;
    r.rationalU = r.rationalV = rational ? 1 : 0;
    r.points = static_cast<Pt3D*>(MEM_Alloc(points * sizeof(Pt3D)));
    r.weights = static_cast<double*>(MEM_Alloc(points * sizeof(double)));
    r.knotsU = static_cast<double*>(MEM_Alloc(e.knots.size() * sizeof(double)));
    r.knotsV = static_cast<double*>(MEM_Alloc(e.knotsV.size() * sizeof(double)));
    if (r.points == nullptr || r.weights == nullptr || r.knotsU == nullptr || r.knotsV == nullptr) {
        TrimData::Free(&r);
        TrimData::Clear(&r);
        return r;
    }
    std::copy(e.controlPoints.begin(), e.controlPoints.end(), r.points);
    std::copy(e.weights.begin(), e.weights.end(), r.weights);
    std::copy(e.knots.begin(), e.knots.end(), r.knotsU);
    std::copy(e.knotsV.begin(), e.knotsV.end(), r.knotsV);
    return r;
}

struct RecordHolder {
    TrimData r;
    ~RecordHolder() { TrimData::Free(&r); }
};

}  // namespace

EntData* Legacy_MakeSurface(const LegacyEntity& e) {
    RecordHolder held{RecordOf(e)};
    TrimData& r = held.r;
    if (r.points == nullptr)
        return nullptr;
    EntData* made = nullptr;
    if (TRIMIGES_MakeTrimmedSurface(&r, nullptr, nullptr, &made, 1) == 1 && made != nullptr) {
        made->SetSubType(ASURF_FREE);
        return made;
    }
    delete made;
    // Built directly, the checks of the loose arrays first.
    if (GEI_SplineDataFault(r.degreeU, r.countU, r.knotCountU, r.knotsU, r.degreeV, r.countV, r.knotCountV,
                            r.knotsV, r.points, r.weights) != nullptr)
        return nullptr;
    auto surface = std::make_unique<ASurfClass>();
    surface->SetSubType(ASURF_FREE);
    if (GEI_MakeSplineFace(&r, surface.get()) == 0)
        return nullptr;
    return surface.release();
}

bool Legacy_TrimSurface(EntData* surface, const std::vector<EntData*>& curves, EntData** out) {
    *out = nullptr;
    if (surface == nullptr || curves.empty())
        return false;
    RecordHolder held;
    TrimData::Clear(&held.r);
    if (GEI_GetFaceSplineData(surface, &held.r) == 0 || held.r.knotCountU < 2 || held.r.knotCountV < 2)
        return false;
    const TrimData& r = held.r;
    // Fractions of the parameter box to parameters.
    const double u0 = r.knotsU[0], u1 = r.knotsU[r.knotCountU - 1];
    const double v0 = r.knotsV[0], v1 = r.knotsV[r.knotCountV - 1];
    const double rows[4][4] = {{u1 - u0, 0, 0, 0}, {0, v1 - v0, 0, 0}, {0, 0, 1, 0}, {u0, v0, 0, 1}};
    const Matrix3D toBox(rows[0], rows[1], rows[2], rows[3]);
    // The round trip wants the boundaries in both spaces and reads the
    // parameter curves (preferred): copies of them stand in for the others.
    kelList param, model;
    std::vector<std::unique_ptr<EntData>> copies;
    for (EntData* curve : curves) {
        if (curve == nullptr)
            continue;
        curve->Transform(2, toBox);
        curve->Update();
        copies.emplace_back(curve->Clone(Matrix3D()));
        if (copies.back() == nullptr)
            return false;
        param.Add(curve);
        model.Add(copies.back().get());
    }
    EntData* made = nullptr;
    if (TRIMIGES_MakeTrimmedSurface(&r, &param, &model, &made, 1) != 1 || made == nullptr) {
        delete made;
        return false;
    }
    made->SetSubType(ASURF_FREE);
    EntData::CopyAttributes(surface, made);
    *out = made;
    return true;
}

EntData* Legacy_SolidFromFaces(const std::vector<EntData*>& faces) {
    if (faces.empty())
        return nullptr;
    // Bodies never change once made: the faces' own sheets are stitched.
    std::vector<tvk::BodyPtr> sheets;
    for (EntData* face : faces) {
        tvk::BodyPtr sheet;
        if (GEI_WorkingBody(face, &sheet) == 0)
            return nullptr;
        sheets.push_back(std::move(sheet));
    }
    auto solid = std::make_unique<SolidClass>();
    solid->SetSubType(kStitchedSolid);
    solid->data.S2 = 1;
    solid->data.D1 = kStitchTolerance;
    solid->data.D2 = kStitchSwitch;
    solid->data.D3 = kGeometryTolerance;
    solid->data.D4 = 1.0;
    const int16_t exact = GEI_StitchSheets(sheets, solid.get());
    if (exact == -1)
        return nullptr;  // the user stopped the kernel
    if (exact == 1) {
        solid->data.S3 = GEI_STITCH_CLOSED;
    } else {
        // Faces read back meet only within the precision of their trim curves
        // (a face that closes round on itself at its seam is bounded by one
        // whole circle where its neighbour has pieces of one): they are sewn
        // within the tolerances the solid keeps, as its regeneration does, and
        // taken only when they close.
        kelList list;
        for (EntData* face : faces)
            list.Add(face);
        if (GEI_StitchEntities(&list, solid.get(), 0, 0, 0, 0, 0, kStitchTolerance, kGeometryTolerance) !=
                1 ||
            solid->data.S3 != GEI_STITCH_CLOSED)
            return nullptr;
    }
    EntData::CopyAttributes(faces.front(), solid.get());
    for (EntData* face : faces) {
        link_Add(face, solid.get(), LINK_SOLID_SURFACE, 0, LINK_STATE_NORMAL);
        face->Flags().shown = 0;  // the solid draws it
    }
    return solid.release();
}
