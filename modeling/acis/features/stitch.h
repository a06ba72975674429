// Stitched solids: a set of surfaces and facet meshes joined into one body, closed into
// a solid when the pieces enclose a volume.
//
// A small set (fewer than GEI_STITCH_QUICK_LIMIT entities) is first tried by the quick
// route: the sheets sewn exactly and accepted only when they enclose a volume. Otherwise,
// or when that fails, the healing route (booleans/healing.h) joins and heals the sheets with
// tolerances and also accepts an open result. The target keeps its result state in S3
// (option3): 1 closed, 2 open kept as a sheet (D4 > 0), 0 open otherwise.
//
// Kernel faces have no side of their own: a "single-sided" face is a flag its body
// keeps (GEI_FACE_SINGLE_SIDED, session/operations.h), set only on the sheets and results made here, never on
// the entities stitched.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/session/holder.h"

class EntData;
class kelList;

inline constexpr int GEI_STITCH_QUICK_LIMIT = 25;
inline constexpr int GEI_STITCH_MAX_SHEETS = 490;
// The volume a quick stitch must enclose.
inline constexpr double GEI_STITCH_MIN_VOLUME = 1e-7;
// Text ids of the refusal of a healed result that fails the check.
inline constexpr uint32_t GEI_TEXT_STITCH_CHECK = 5001;
inline constexpr uint32_t GEI_TEXT_STITCH_CHECK_DETAIL = 1325;

// Result states kept in S3.
inline constexpr int16_t GEI_STITCH_OPEN = 0;
inline constexpr int16_t GEI_STITCH_CLOSED = 1;
inline constexpr int16_t GEI_STITCH_OPEN_SHEET = 2;

// Stitches the entities into the target's body: 1 when the target has it, else 0.
int16_t GEI_StitchEntities(kelList* entities, EntData* target, int16_t makeTolerant, int16_t reverse,
                           int16_t showGaps, int16_t tryQuick, int16_t simplify, double stitchTolerance,
                           double geometryTolerance);
// The bodies of the entities sewn into one body for the target (a kernel surface) by
// the healing route with its usual tolerances: 2 when the target holds a closed body, 1
// an open one, 0 (the target as it was) when an entity has no body or nothing was sewn.
int16_t GEI_StitchEntities(kelList* entities, EntData* target);
// The options a joined surface keeps: the stitch tolerance, the geometry tolerance
// (used when `useGeometryTolerance` is set, otherwise three times the stitch
// tolerance), whether the result is simplified and whether it is made tolerant.
struct JoinOptions {
    double stitchTolerance = 0.1;
    double geometryTolerance = 0.0;
    bool useGeometryTolerance = true;
    int16_t simplify = 0;
    int16_t makeTolerant = 1;
};
// Copies of the surfaces' bodies sewn into one body for the joined surface by the
// healing route with the options: 2 when the joined surface holds a closed body, 1 an
// open one, 0 (the joined surface as it was) when a surface has no body, the list
// holds fewer than two, or nothing was sewn into one connected body.
int16_t GEI_JoinSurfaces(kelList* surfaces, EntData* joined, const JoinOptions& options);
// The quick route: 1 when the sheets closed into a solid the target now has, 0 when
// they did not, -1 when the user stopped the kernel.
int16_t GEI_StitchSheets(const std::vector<tvk::BodyPtr>& sheets, EntData* target);
// Sheets of the entities: one body of every mesh's triangles (a quadrilateral a, b, c, d
// gives a, b, c and c, d, a), then one sheet per face of every other entity's body, in
// list order or, with `reverse`, from the last entity. The sheets are copies; with
// `singleSided` their faces carry the single-sided flag. 0 when a face gives no sheet or
// the list is empty.
int16_t GEI_MakeSheetsFromEntities(kelList* entities, std::vector<tvk::BodyPtr>* out, int16_t reverse,
                                   int16_t singleSided);
// The body's edges that bound fewer than two faces, by position.
std::vector<int> GEI_OpenEdges(const tvk::Body& body);
// Draws the open edges of the body.
void GEI_DrawOpenEdges(const tvk::BodyPtr& body);
// The stitch feature (subtype 223) from its LINK_SOLID_SURFACE parents.
int16_t GEI_BuildStitch(EntData* solid);

int16_t ACIS_SolidFromSurfaces(EntData* solid);
