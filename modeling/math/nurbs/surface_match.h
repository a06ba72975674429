// G1 and G2 matching of a surface to a reference surface along a common edge:
// the boundary correspondence (side, sample parameters, closest points on the
// reference edge), the continuity measures and the choice of the next knot, the
// correction steps that move the first or second row of control points, and the
// driver that alternates steps and checks until continuity is reached.
#pragma once

#include "modeling/math/nurbs/lsq_kit.h"
#include "modeling/math/nurbs/nurbs_records.h"

#include <vector>

// Sample parameters along one side: the Greville abscissae of the side's knots.
struct GrevilleSet {
    int degree = 0;
    int knotCount = 0;
    std::vector<double> knots;
    int count = 0;
    std::vector<double> params;
};

// Work arrays of one correction step.
struct MatchWork {
    std::vector<Pt3D> samplePoints;
    std::vector<SurfParam> referenceParams;
    std::vector<HPoint> targets;
    LsqMatrix matrix;
    LsqMatrix rhs;
    LsqMatrix result;
    std::vector<HPoint> rows[3];
};

// Result codes of Match_Surfaces.
enum MatchCode : int {
    MatchReached = 0,
    MatchFailed = 1,
    MatchZeroDegree = 2,
    MatchSingular = 3,
    MatchBadMode = 4,
    MatchNoSpan = 5,
    MatchLimit = 6,
    MatchBadWeight = 7,
};

// ---- boundary correspondence ----
void Match_BoundarySide(const NurbsCurve& curve, const NurbsSurface& surface, int& side);
int GrevilleSet_FromSurface(int side, const NurbsSurface& surface, GrevilleSet& set);
int GrevilleSet_Compute(GrevilleSet& set);
void Match_SideParam(int side, double t, const NurbsSurface& surface, SurfParam& uv);
int Match_SamplePoints(const GrevilleSet& set, int side, const NurbsSurface& surface,
                       std::vector<Pt3D>& points);
int Match_ProjectToBoundary(double tol, const NurbsSurface& reference, const NurbsCurve& boundary, int n,
                            const Pt3D* points, SurfParam* params);
// Bisection between two boundary parameters towards target; at most 60 halvings,
// a non-finite distance fails (1).
int Match_RefineClosest(const NurbsSurface& reference, const NurbsCurve& boundary, double ta, double tb,
                        const Pt3D& pa, const Pt3D& pb, const Pt3D& target, double tol, SurfParam& uv);

// ---- continuity measures ----
void Match_NormalCosine(int side, const NurbsSurface& r, SurfParam uvR, const NurbsSurface& o, SurfParam uvO,
                        double& cos);
void Match_CurvatureDifference(double cosTol, int side, const NurbsSurface& r, SurfParam uvR,
                               const NurbsSurface& o, SurfParam uvO, double& diff);
int Match_FarFromInsertedKnots(const NurbsContext& context, int side, SurfParam uv);
int Match_CheckG1(const NurbsContext& context, double tol, double cosTol, int side, const GrevilleSet& set,
                  const NurbsSurface& o, const NurbsSurface& r, const NurbsCurve& boundaryR, int direction,
                  int& notConverged, SurfParam& knotPos);
int Match_CheckG2(const NurbsContext& context, double tol, double cosTol, double curvTol, int side,
                  const GrevilleSet& set, const NurbsSurface& o, const NurbsSurface& r,
                  const NurbsCurve& boundaryR, int direction, int& notConverged, SurfParam& knotPos);

// ---- correction steps ----
int Match_StepG1(double tol, int side, int reuseSamples, GrevilleSet& set, NurbsSurface& o,
                 const NurbsSurface& r, const NurbsCurve& boundaryR);
int Match_StepG2(double tol, int side, int iteration, GrevilleSet& set, NurbsSurface& o,
                 const NurbsSurface& r, const NurbsCurve& boundaryR);
void Match_ExtractBoundaryRows(int both, int side, const NurbsSurface& o, std::vector<HPoint> rows[3]);
void Match_ProjectCrossDerivative(const HPoint& o0, const HPoint& ru, const HPoint& rv, const HPoint& oc,
                                  HPoint& target);
void Match_UpdateRowG1(int side, const NurbsSurface& o, int n, const HPoint* derivatives,
                       std::vector<HPoint> rows[3]);
void Match_UpdateRowG2(int side, const NurbsSurface& o, int n, const HPoint* derivatives,
                       std::vector<HPoint> rows[3]);
// 0; 2 a weight was not positive or a value not finite (nothing written then);
// 1 n or k do not fit the surface.
int Match_WriteRow(int side, int k, NurbsSurface& o, int n, const HPoint* row, int referenceRational);

// ---- driver ----
// mode 0 G1, 1 G2. o receives the changed copy of s in the reduced knot form.
// s, cs, r and cr are handed back unchanged.
int Match_Surfaces(NurbsContext& context, int mode, double tol, double cosTol, double curvTol,
                   NurbsSurface& s, NurbsCurve& cs, NurbsSurface& r, NurbsCurve& cr, NurbsSurface& o);
void Match_StripOrRestoreKnots(NurbsContext& context, int restore, NurbsSurface& s, NurbsCurve& cs,
                               NurbsSurface& r, NurbsCurve& cr);
void Match_CentreNets(NurbsSurface& r, NurbsSurface& s, Pt3D& centre);
void Match_UncentreNets(NurbsSurface& r, NurbsSurface& s, NurbsSurface& o, const Pt3D& centre);
