// Local operations on a solid's faces: hollowing to a wall, thickening sheets, offsetting
// a whole body or some of its faces, removing faces, moving planar faces and laying a face
// onto another face's plane.
//
// Each operation works on a copy and answers a new body whose faces and edges continue
// those of the input through the kernel's history: a face the operation keeps, offsets or
// tilts keeps its id, a face it makes (a shell's inner wall) carries none until the body is
// given to its entity. Every result has passed the kernel's validity check (unless the
// caller takes that on, LocalOptions::check); an operation whose result fails it fails
// (Code::invalidResult), so callers never hold a broken body.
//
// Faces are named by position in the body's face list.
#pragma once

#include <functional>
#include <vector>

#include "platform/kernel/bodies/ops.h"
#include "platform/kernel/bodies/transforms.h"

namespace tvk {

// The retry settings of a local operation.
struct LocalOptions {
    // Let the kernel look for and repair self-intersections of the offset faces.
    bool repairSelfIntersections = false;
    // Refuse a result that came out inside-out (its volume negative).
    bool checkInverted = true;
    // The point tolerance of the operation; 0 uses the session's (a coarser one lets
    // near-touching faces meet).
    double resolution = 0.0;
    // Check the result's validity before answering it. A caller that checks (and heals) the
    // result itself before keeping it switches this off, so the check runs once.
    bool check = true;
};

// One face with its own offset (positive: outwards, along the face's outer normal).
struct FaceOffset {
    int face = -1;
    double offset = 0.0;
};

// A seam for tests: when set, every local operation first asks it and fails (Code::failed)
// without building when it answers true. Answers the hook it replaces.
enum class LocalOpKind : int {
    shell = 0,
    thicken,
    offsetBody,
    offsetFaces,
    removeFaces,
    moveFaces,
    matchFace
};
struct LocalOpCall {
    LocalOpKind kind = LocalOpKind::shell;
    LocalOptions options;
    int faceCount = 0;  // the faces the call was given
};
using LocalOpFaultHook = std::function<bool(const LocalOpCall& call)>;
LocalOpFaultHook setLocalOpFaultHook(LocalOpFaultHook hook);

// Hollows the solid to a wall of `thickness` (negative: the wall lies inside the original
// faces, positive: outside), leaving the `open` faces open; the faces in `own` get their
// own wall thickness (same sign rule). Fails for a zero thickness, a body that is not a
// solid or a face position out of range.
OpResult shellBody(const Body& body, const std::vector<int>& open, double thickness,
                   const std::vector<FaceOffset>& own = {}, const LocalOptions& options = {});

// A solid grown from the sheet by `thickness` along its faces' normals (negative: against
// them); with `bothSides`, by `thickness` to each side.
OpResult thickenSheet(const Body& sheet, double thickness, bool bothSides, const LocalOptions& options = {});

// The sheet swept from the wire along the vector (each edge of the wire makes one face).
OpResult sweepWire(const Body& wire, const Point3& vector);

// The whole solid offset by `distance` (positive: grown).
OpResult offsetBody(const Body& body, double distance, const LocalOptions& options = {});

// The faces offset each by its own distance; the other faces keep their surfaces and grow
// or shrink to meet them. Fails for an empty list or when every distance is zero.
OpResult offsetFaces(const Body& body, const std::vector<FaceOffset>& faces,
                     const LocalOptions& options = {});

// The solid without the faces, the gap closed by extending their neighbours. When the
// neighbours cannot close it the answer is still a success: the body with the faces taken
// out, an open sheet (callers refuse it when they need a solid).
OpResult removeFaces(const Body& body, const std::vector<int>& faces);

// The planar faces moved by the vector (each face's plane shifted, its neighbours
// extended or trimmed to meet it). Fails when a face is not planar.
OpResult moveFaces(const Body& body, const std::vector<int>& faces, const Point3& vector,
                   const LocalOptions& options = {});

// The planar faces carried by the affine map (each face's plane mapped, its neighbours
// extended or trimmed to meet it): a plane that stays parallel is offset, any other is
// tilted about the line where the old and new planes meet, one face after the other.
// Fails when a face is not planar, when the map flattens space, or when a moved face
// cannot be joined to its neighbours.
OpResult transformFaces(const Body& body, const std::vector<int>& faces, const Matrix34& map,
                        const LocalOptions& options = {});

// The planar face `face` laid onto the plane of face `targetFace` of `target` (which may be
// `body` itself): a parallel plane offsets the face, any other tilts it about the line where
// the two planes meet. Fails (Code::invalidArgument) when either face is not planar.
OpResult matchFaceToPlane(const Body& body, int face, const Body& target, int targetFace,
                          const LocalOptions& options = {});

}  // namespace tvk
