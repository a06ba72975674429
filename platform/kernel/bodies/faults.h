// The error numbers of kernel failures: what went wrong, in words the program
// can turn into its own message for the user.
//
// An outcome's message is the kernel developer's text ("fillet: the edges cannot
// be rounded with that radius"); its fault says the same as a number the program
// looks up in its string table. Each operation's guard gives a failure that names
// no reason of its own the operation's fault (the shell could not be made), and a
// failure whose reason the user can act on (a zero radius, a wall thicker than a
// rounded face) names that reason. The numbers stay as they are listed: the
// program's table maps them.
#pragma once

#include <cstdint>

namespace tvk {

enum class Fault : int32_t {
    none = 0,
    // The message is the user's words as it stands: the kernel never makes such a
    // failure; its callers do, for refusals of their own.
    userMessage,
    // ---- failures any operation may end in ----
    interrupted,      // the user stopped the operation
    kernelException,  // the underlying kernel raised an error
    notStarted,       // the kernel session does not run
    // ---- the operations, when no finer reason is known ----
    block,
    sphere,
    cylinderCone,
    prism,
    pyramid,
    torus,
    ellipsoid,
    slab,
    sheetMaking,  // a triangle, quadrilateral, planar or face sheet
    unite,
    subtract,
    intersect,
    sweep,
    sweepToFace,
    sweepAlongPath,
    revolve,
    skin,
    guidedSkin,
    loft,
    fillet,
    chamfer,
    faceRound,
    sheetJoin,
    shell,
    thicken,
    offset,
    offsetFaces,
    removeFaces,
    moveFaces,
    matchFace,
    transformFaces,
    taper,
    moveTopology,  // an edge or a vertex moved
    holes,
    split,
    cells,
    imprint,
    sewing,
    healing,
    deform,
    transform,
    trim,
    wireOffset,
    curve,    // making, cutting, joining or projecting a curve
    surface,  // fitting, evaluating or slicing a surface
    faceting,
    hiddenLines,
    query,  // a measure, a ray or a containment test
    blockRead,
    blockWrite,
    // ---- reasons the user can act on ----
    radiusNotPositive,     // a sphere's, cylinder's, cone's or ellipsoid's radius of 0
    sizeNotPositive,       // a block's or prism's size of 0
    heightNotPositive,     // a cylinder's or cone's base and top in one place
    topRadiusNegative,     // a cone's or pyramid's top radius below 0
    tooFewSides,           // a prism or pyramid of fewer than 3 sides
    torusTubeTooWide,      // a tube radius not smaller than the ring radius
    degenerateFrame,       // axes of no length or parallel
    outlineDegenerate,     // a slab's outline: too few points, no area, not planar, crossing itself
    thicknessNotPositive,  // a slab's or a wall's thickness of 0
    draftAngleOutOfRange,  // a draft or taper angle outside -90..90 degrees
    draftNotSquare,        // a drafted sweep along a direction not square to its profile
    sweepVectorZero,       // a sweep direction of no length
    sweepInProfilePlane,   // a sweep direction in the profile's own plane
    sweepClosesEarly,      // a drafted sweep narrowing to nothing before its end
    sweepMissesFace,       // a sweep that does not reach the face it runs up to
    revolveAxisZero,       // an axis of no length
    revolveAngleZero,      // an angle of 0
    revolveAxisCrossesProfile,
    pathNotJoined,           // path curves that do not join end to end
    tooFewSections,          // a skin of fewer than two sections
    sectionNotChained,       // a section or guide that is not one chain of curves
    loftFacesTouch,          // loft faces lying on each other
    blendRadiusNotPositive,  // a blend's radius or width of 0
    blendTooLarge,           // edges that cannot be rounded with the radius
    blendTangentFaces,       // faces meeting tangentially: no fixed width can be kept
    chamferDistanceNotPositive,
    chamferTooLarge,       // edges that cannot be bevelled with the distances
    facesDoNotMeet,        // two faces to round that share no edge
    wallThickerThanRound,  // a shell wall thicker than the radius of a rounded face
    offsetCannotJoin,      // offset faces that cannot be joined again
    distanceZero,          // an offset or thickness of 0
    notASolid,             // an operation that only a closed solid allows
    onlyPlanarFaces,       // a move or match of a face that is not planar
    faceCannotBeDrafted,
    holesMeet,           // two holes of one drill that run into each other
    holeMissesBlank,     // no hole reaches the solid
    cutMissesSolid,      // a plane or surface that does not cut the solid apart
    surfaceMissesSolid,  // a surface that does not meet the solid it should imprint
    nothingToSew,        // faces that cannot be sewn into one body
    bodyEmpty,           // a body without faces, or none given
    resultNotValid,      // the kernel's result is not a valid body
    blockDamaged,        // a block of kernel data that cannot be read
    loftFaceNotPlanar,   // a loft end that is a curved face
    tooManySides,        // a prism or pyramid of more sides than the kernel builds
    beyondModelRange,    // a point or size beyond the model's range, or not a number
    sweepOptionUnbuilt,  // a sweep option this kernel has no form for (a draft or twist of that profile)
    netCurvesApart,      // net curves that do not cross, or not in the order they are listed
    count                // the number of error numbers; not a fault
};

}  // namespace tvk
