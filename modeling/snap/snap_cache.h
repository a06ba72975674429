// The snap points of one entity: end points, midpoints, centres, quadrant,
// key and division points, gathered once per change of the entity so that the
// point pass of tracking only reads stored points.
//
// The cache is a block of groups, one after the other in the order they were
// added. A group is a header entry (x: the number of points n, y: the snap
// kind) followed by its n points; the next header is n + 1 entries later.
//
// Entity kinds that live in higher layers (solids, kernel surfaces, text,
// polygons, groups, dimensions, drawing views, lights) answer what the rules
// need through SnapCacheSources, installed by the program; its defaults answer
// "nothing" so the curves and points work on their own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/math/pt3d.h"
#include "modeling/snap/snap_kinds.h"

class EntData;

// The snap point cache of one entity, owned by the entity.
class SnapCacheBlock final : public SnapPointCache {
  public:
    int32_t EntryCount() const { return static_cast<int32_t>(entries.size()); }
    std::vector<Pt3D> entries;
};

// What the cache rules read of entity kinds built above the snap layer.
class SnapCacheSources {
  public:
    virtual ~SnapCacheSources() = default;
    // The members of a solid's child list (type 4) or a kernel surface's (type 15).
    virtual std::vector<EntData*> ChildList(EntData& /*entity*/) { return {}; }
    // Whether a solid is a primitive solid (its defining points are key points).
    virtual bool IsPrimitiveSolid(const EntData& /*solid*/) { return false; }
    // The laid-out box of a text as a closed outline of five points.
    virtual bool TextOutline(EntData& /*text*/, Pt3D /*outline*/[5]) { return false; }
    // The vertices of a polygon; the default is its defining points.
    virtual std::vector<Pt3D> PolygonVertices(EntData& entity);
    // The members of a group (the entities linked to it by the group link);
    // the default follows the entity's links.
    virtual std::vector<EntData*> GroupMembers(EntData& group);
    // Whether a dimension is a center mark (kind code "R").
    virtual bool IsCenterMark(const EntData& /*dimension*/) { return false; }
    // The centre and the ends of the four arms of a center mark, computed when
    // it has none yet; false when it has no points.
    virtual bool CenterMarkPoints(EntData& /*mark*/, Pt3D* /*center*/, Pt3D /*arms*/[4]) { return false; }
    // For a subtype-2 line of a drawing view: whether it stands for a circular
    // model edge, and that circle's centre.
    virtual bool ViewEdgeCircleCenter(EntData& /*line*/, Pt3D* /*center*/) { return false; }
    // The first face of an area light's face list: its vertices and their
    // normals; false when the light has no face list.
    virtual bool AreaLightFace(EntData& /*light*/, std::vector<Pt3D>* /*vertices*/,
                               std::vector<Pt3D>* /*normals*/) {
        return false;
    }
};

// Installs the sources (null restores the defaults) and gives the installed ones.
void snap_SetCacheSources(SnapCacheSources* sources);
SnapCacheSources& snap_CacheSources();

// The entity's cache as the snap layer built it, or null when it has none.
SnapCacheBlock* snap_CacheOf(const EntData& entity);

// A new cache for the entity by the rules of its type. Where the rules keep the
// existing cache (a hidden entity, a type without rule, a group or symbol whose
// points are not shown) the result is a copy of it (null when it has none).
// The percent is the division-point fraction (0 for none).
std::unique_ptr<SnapPointCache> snap_BuildCache(EntData& entity, double percentPoint);
