// What the Information menu asks of the subsystems around it, through two
// narrow interfaces that the program installs and tests script:
//   SolInfoDialogs   the dialogs the commands report in (the distance and
//                    deltas, the verify point, angle and area dialogs, the
//                    planar and solid mass properties, the interference
//                    report, curvature settings, object counts and the
//                    validation log). Each default shows the same figures in
//                    a message box, so every command reports something
//                    until the dialogs themselves exist.
//   SolInfoSurfaces  the plane surfaces (type 2): whether one is a plane, its
//                    first point and stored normal, and the triangles of its
//                    facets (meshes too). The default reads a surface as the
//                    plane through its first three definition points.
// The polygon's points come through the curve utilities' existing question
// (curveutil_Services().poly_GetPoints).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;
struct MassProperties;
struct PlanarProperties;

class SolInfoDialogs {
  public:
    virtual ~SolInfoDialogs() = default;
    // The distance dialog in its picking form: it asks for two points itself.
    virtual void PickDistance();
    // The distance dialog in its show form, the values in the document unit.
    virtual void ShowDistance(double distance, const Pt3D& deltas);
    // The verify point dialog: the point (in inches) under the label. False
    // when the user cancels; *point holds what the user left in the fields.
    virtual bool VerifyPoint(Pt3D* point, const std::string& label);
    // The three-point angle dialog.
    virtual void VerifyAngle();
    // The verify area dialog: the area in three units with their labels.
    virtual void ShowArea(const std::string& title, const std::array<double, 3>& areas,
                          const std::array<std::string, 3>& labels);
    // The planar area properties of one entity, already in display units.
    virtual void PlanarProperties2D(EntData* entity, const PlanarProperties& record,
                                    const std::string& unitName);
    // The mass properties of a list of solids, one kernel record each (inches,
    // unit density), in the order of the solids.
    virtual void MassProperties3D(const std::vector<EntData*>& solids,
                                  const std::vector<MassProperties>& records);
    // The interference report; answers 0 when the user dismisses it.
    virtual int16_t InterferenceReport(const std::vector<std::string>& lines);
    // The curvature settings, object counts and validation log dialogs, each
    // with the dialog flags it is run with.
    virtual void CurvatureSettings(uint32_t flags);
    virtual void ObjectCounts(uint32_t flags);
    virtual void ValidationLog(uint32_t flags);
};

class SolInfoSurfaces {
  public:
    virtual ~SolInfoSurfaces() = default;
    // Whether a plane surface (type 2) is a plane (subtype 10).
    virtual bool IsPlane(const EntData& surface);
    // The first point and the stored unit normal of a plane surface; false
    // when it has none.
    virtual bool Plane(const EntData& surface, Pt3D* point, Pt3D* normal);
    // The triangles of the facets of a surface or mesh, three points each.
    virtual bool FacetTriangles(EntData& entity, std::vector<Pt3D>* triangles);
};

// The installed interfaces (their defaults when none is installed); the
// caller keeps ownership; null restores the default.
SolInfoDialogs& solinfo_Dialogs();
void solinfo_SetDialogs(SolInfoDialogs* dialogs);
SolInfoSurfaces& solinfo_Surfaces();
void solinfo_SetSurfaces(SolInfoSurfaces* surfaces);
