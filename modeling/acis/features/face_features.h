// Face features: removing picked faces, laying a face onto another face's plane, replacing
// a face by the faces of another body, offsetting picked faces, and warping a solid by
// three scale factors.
//
// The builders follow session/operations.h. The match and replace features find the solid they
// change and the body that supplies the reference or replacing faces as parents 1 and 2 of
// their LINK_SOLID_REPLACE_FACE links; the others take the parent they are given. Faces are
// found by the ids of the feature's face records (the record key; the offset distance is
// the record's value1).
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "platform/kernel/bodies/core.h"

class EntData;

inline constexpr uint8_t GEI_MATCH_FACE_SOLID = 225;
inline constexpr uint8_t GEI_REMOVE_FACE_SOLID = 233;
inline constexpr uint8_t GEI_WARP_SOLID = 238;
inline constexpr uint8_t GEI_OFFSET_FACE_SOLID = 239;
inline constexpr uint8_t GEI_REPLACE_FACE_SOLID = 243;

// At most this many faces are removed in one operation.
inline constexpr size_t GEI_REMOVE_MAX_FACES = 200;
// The resolution of the match's second run.
inline constexpr double GEI_MATCH_RETRY_RESOLUTION = 0.0005;
// Text ids of the refusal of a removal that leaves the solid open (text, caption).
inline constexpr uint32_t GEI_TEXT_REMOVE_OPEN = 31;
inline constexpr uint32_t GEI_TEXT_REMOVE_CAPTION = 1;

int16_t GEI_RemoveFacesSolid(EntData* parent, EntData* feature);
// Removes the first GEI_REMOVE_MAX_FACES recorded faces that are found; the result is
// kept only when it is closed (an open one shows the message of texts 31 and 1). 1 when
// the feature has the new body.
int16_t GEI_RemoveFaces(EntData* parent, EntData* feature);
// The same removal on a body the caller owns (*body replaced only by a closed result).
int16_t GEI_RemoveFacesFromBody(tvk::BodyPtr* body, EntData* feature);

// Lays face faceId of parent 1 onto the plane of face faceId2 (of parent 2, or of parent 1
// itself when there is no other); a run that fails is tried once more at a coarser
// resolution and the result made tolerant. 1, or 0 (reported after a kernel failure).
int16_t GEI_MatchFaceSolid(EntData* parent, EntData* feature);
// One run: 1 with *out the matched body; *outcome the kernel's answer.
int16_t GEI_MatchFace(EntData* feature, tvk::Outcome* outcome, tvk::BodyPtr* out, double resolution);

// Swaps face faceId of parent 1 for the faces of parent 2 and heals the pieces closed.
int16_t GEI_ReplaceFaceSolid(EntData* parent, EntData* feature);

// Offsets the recorded faces by the last record's distance: 1, or 0 after one report
// (also for a zero distance or no face found).
int16_t GEI_OffsetFacesSolid(EntData* parent, EntData* feature);

// Scales the parent's body about the origin by value1, value2 and value3 along x, y and z,
// its surfaces turned into splines (GEI_WarpScaleBody). 1, or 0.
int16_t GEI_WarpSolid(EntData* parent, EntData* feature);
