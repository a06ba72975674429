// What a feature solid keeps of the edges and faces it is built on, and the
// narrow interface through which feature references and chain regeneration
// reach a solid.
//
// A feature (a fillet, a hole, a shell, a face operation) is built on edges and
// faces of another solid's kernel body, named by their persistent ids. Since the
// ids may change when that body is rebuilt, the feature also keeps a geometric
// fingerprint of each (FeatureRefRecord) and finds them again by geometry
// (feature_refs.h). The solid entity implements FeatureSolid beside EntData; its
// plain data is FeatureSolidData.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;

// The fingerprint of one edge or face of a body, in world space.
//   edge record: A start point, B end point, C and D the derivatives at the start
//                and the end, ids 1 and 2 the two faces, number the length, kind
//                the curve kind, id the edge id, count the body's edge count;
//   face record: A a point on the face, B the normal there, C the characteristic
//                point, D the characteristic direction, id 1 the face's first
//                edge, id 2 the face across it, number 0, kind the surface kind,
//                id the face id, count the body's face count.
struct FeatureRefRecord {
    Pt3D a, b, c, d;
    int32_t id1 = 0;
    int32_t id2 = 0;
    double number = 0.0;
    int32_t kind = 0;
    int32_t id = 0;
    int32_t count = 0;

    // The record on the typed field stream: a short version (1), the four
    // vectors, ids 1 and 2, the number, kind, id and count. Save level 0 writes
    // nothing and answers 1; otherwise 101.
    int Write(FILE* stream, signed char mode, int saveLevel) const;
    // Reads a record and answers 101; a version of 0 or less reads nothing more
    // and leaves the record all zeros.
    int Read(FILE* stream, signed char mode);
};

// One element of a feature: the edge or face it acts on.
struct FeatureElement {
    int32_t primaryId = 0;
    int32_t alternateId = 0;  // the other side's edge of a subtype-236 feature of kind 3
    int32_t faceId1 = 0;      // the faces on the element's edge
    int32_t faceId2 = 0;
};

// The fields of a solid that feature references read and write.
struct FeatureSolidData {
    std::optional<std::vector<FeatureElement>> elements;  // absent: no element list
    std::optional<std::vector<FeatureRefRecord>> refs;    // absent until the first record
    int32_t faceId = -1;  // the placement face (holes, bosses) or the face operated on
    int32_t secondFaceId = 0;
    double u = 0.0, v = 0.0;       // placement parameters on the face
    int16_t kind = 0;              // FEAT_KIND_ALTERNATE selects the alternate ids of subtype 236
    uint8_t featureState = 0;      // FEAT_STATE_*
    uint8_t bodyHeld = 0;          // while set the solid's display refresh is skipped
    std::vector<int32_t> faceIds;  // the faces searched when this solid is a parent
};

// Feature states.
inline constexpr uint8_t FEAT_STATE_ACTIVE = 0;
inline constexpr uint8_t FEAT_STATE_SUPPRESSED = 1;
inline constexpr uint8_t FEAT_STATE_RESTORING = 2;
inline constexpr uint8_t FEAT_STATE_FAILED = 3;

inline constexpr int16_t FEAT_KIND_ALTERNATE = 3;

// Solid subtypes the feature code dispatches on.
inline constexpr uint8_t FEAT_SUBTYPE_FILLET_A = 175;
inline constexpr uint8_t FEAT_SUBTYPE_FILLET_B = 176;
inline constexpr uint8_t FEAT_SUBTYPE_FILLET_C = 211;
inline constexpr uint8_t FEAT_SUBTYPE_HOLE_A = 212;
inline constexpr uint8_t FEAT_SUBTYPE_HOLE_B = 213;
inline constexpr uint8_t FEAT_SUBTYPE_HOLE_C = 214;
inline constexpr uint8_t FEAT_SUBTYPE_BOSS = 215;
inline constexpr uint8_t FEAT_SUBTYPE_FACE_A = 221;
inline constexpr uint8_t FEAT_SUBTYPE_FILLET_D = 222;
inline constexpr uint8_t FEAT_SUBTYPE_REPLACE_FACE = 225;
inline constexpr uint8_t FEAT_SUBTYPE_SHELL = 230;
inline constexpr uint8_t FEAT_SUBTYPE_ELEMENT_FACES_A = 231;
inline constexpr uint8_t FEAT_SUBTYPE_ELEMENT_FACES_B = 233;
inline constexpr uint8_t FEAT_SUBTYPE_ELEMENT_FACES_C = 234;
inline constexpr uint8_t FEAT_SUBTYPE_FILLET_E = 235;
inline constexpr uint8_t FEAT_SUBTYPE_TWO_SIDED_EDGES = 236;
inline constexpr uint8_t FEAT_SUBTYPE_SKETCH = 237;
inline constexpr uint8_t FEAT_SUBTYPE_ELEMENT_FACES_D = 239;
inline constexpr uint8_t FEAT_SUBTYPE_FACE_B = 243;
inline constexpr uint8_t FEAT_SUBTYPE_FACE_C = 244;

// Implemented by the solid entity.
class FeatureSolid {
  public:
    virtual ~FeatureSolid() = default;
    virtual FeatureSolidData& FeatureData() = 0;
    // Whether the solid's faces carry at least two different nonzero per-face
    // values (a shell's thicknesses); false without an element list.
    virtual bool HasMixedFaceValues() const { return false; }
    // A shell's own value for one face; false when it keeps none for that face.
    virtual bool ShellFaceValue(int32_t /*faceId*/, double* /*value*/, int16_t* /*flag*/) const {
        return false;
    }
};

// The feature side of an entity: null for anything that is not a solid
// implementing FeatureSolid.
FeatureSolid* feat_SolidOf(EntData* entity);
FeatureSolidData* feat_DataOf(EntData* entity);
