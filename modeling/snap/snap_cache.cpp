// The snap point caches of the entities (see snap_cache.h): the rules by
// entity type, the division points of curves and the group block itself.
#include "modeling/snap/snap_cache.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/line_index.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/snap/scdata.h"

namespace {

// Answers the rules while no other sources are installed, so snap_CacheSources never has a null
// object to hand out.
SnapCacheSources gDefaultSources;
// Borrowed, not owned: an installed object must outlive its use here, or be taken out first by
// installing null.
SnapCacheSources* gSources = nullptr;

// Rules nest for solids, kernel surfaces and groups; a damaged model whose
// links loop back must not recurse without end.
int gRebuildDepth = 0;
constexpr int kMaxRebuildDepth = 64;

// Polygons with this many vertices or more offer no snap points.
constexpr int32_t kMaxPolygonVertices = 74;

// Bit 0 of the display options. Several rules add or withhold defining points by it, so a change
// of the bit shows in the snap points only after a rebuild.
bool PointsShown(const EntData& entity) {
    return (entity.Flags().displayOptions & 1) != 0;
}

// The defining points, copied into a scratch array sized to the entity.
std::vector<Pt3D> DefPoints(const EntData& entity) {
    // The smaller of the two counts bounds the copy, so an entity that claims more points than it
    // has allocated is not read past its array.
    const int32_t n = std::min(entity.NumDefPts(), entity.AllocatedPts());
    const Pt3D* p = entity.AccessPts(ENT_PTS_START);
    if (n <= 0 || p == nullptr)
        return {};
    return std::vector<Pt3D>(p, p + n);
}

// Builds the groups of one new cache.
class Groups {
  public:
    void Add(SnapKind kind, const Pt3D* points, int32_t count) {
        // The null test is needed because SnapPointGroup takes null points as a request to look a
        // group up, not to append one. Empty groups are dropped here, so rules may pass whatever
        // they gathered without testing it.
        if (count <= 0 || points == nullptr)
            return;
        SCData::SnapPointGroup(&cache_, kind, points, &count);
    }
    void Add(SnapKind kind, const std::vector<Pt3D>& points) {
        Add(kind, points.data(), static_cast<int32_t>(points.size()));
    }
    void Add(SnapKind kind, const Pt3D& point) { Add(kind, &point, 1); }
    // The points first..last (inclusive) of an array, nothing when the range is empty.
    void AddRange(SnapKind kind, const std::vector<Pt3D>& points, int32_t first, int32_t last) {
        // The upper end is clipped to the array. Rules lean on the empty range: the inner points
        // 1..n-2 of a two-point entity come out as 1..0 and add nothing.
        last = std::min(last, static_cast<int32_t>(points.size()) - 1);
        if (first < 0 || first > last)
            return;
        Add(kind, points.data() + first, last - first + 1);
    }
    // Appends a group of count points left to the caller to fill; their
    // address (null for none, or when the block cannot grow).
    Pt3D* Open(SnapKind kind, int32_t count) {
        if (count <= 0)
            return nullptr;
        // With 5 entries held and a count of 3 the block grows to 9: the header goes to index 5
        // and the points to 6..8. The address returned holds only until the block grows again, so
        // the caller must fill the group before adding another.
        std::vector<Pt3D>& block = cache_.entries;
        const size_t before = block.size();
        try {
            block.resize(before + static_cast<size_t>(count) + 1);
        } catch (const std::bad_alloc&) {
            block.resize(before);
            return nullptr;
        }
        block[before] = Pt3D(static_cast<double>(count), static_cast<double>(kind), 0.0);
        return block.data() + before + 1;
    }
    // Moves the block out, so this is the last call on a Groups object.
    std::unique_ptr<SnapPointCache> Take() { return std::make_unique<SnapCacheBlock>(std::move(cache_)); }

  private:
    SnapCacheBlock cache_;
};

// The number of division points f·L, 2f·L, ... short of the curve's end:
// k·f below 1, with a margin so that rounding never makes the end one.
int32_t DivisionCount(double percent) {
    // The cap bounds the loop for a tiny fraction and keeps the cast to int32_t in range. A
    // fraction of 0.25 gives 4 steps, of which k = 4 reaches 1 and stops the loop, so the count is
    // 3; 0.3 also gives 3, at 0.3, 0.6 and 0.9. A fraction of 1 or more gives 0.
    const double steps = std::min(std::ceil(1.0 / percent), 1.0e6);
    int32_t count = 0;
    for (int32_t k = 1; k <= static_cast<int32_t>(steps); ++k) {
        if (k * percent >= 1.0 - 1e-9)
            break;
        count = k;
    }
    return count;
}

// A line's points at f·L, 2f·L, ...: one walk along its table of summed
// segment lengths (the same table and interpolation as its point-at-length
// operation, without a search per point). False when the table does not
// cover the lengths; the caller then asks the curve point by point.
bool LineDivisionPoints(LineClass& line, double percent, double length, int32_t count, Pt3D* out) {
    const int32_t n = std::min(line.NumDefPts(), line.AllocatedPts());
    const Pt3D* pts = line.AccessPts(ENT_PTS_START);
    const std::vector<double>& walk = line.Segments().Walk();
    // A table no longer than the point array keeps pts[i + 1] in range below. These tests all come
    // before the first write, so after false the output is still untouched.
    if (n < 2 || pts == nullptr || walk.size() < 2 || static_cast<int32_t>(walk.size()) > n ||
        count * percent * length > walk.back())
        return false;
    // The segment index carries over from one point to the next, which works because s only grows
    // with k.
    size_t i = 0;
    for (int32_t k = 1; k <= count; ++k) {
        const double s = k * percent * length;
        // Stopping at i + 2 keeps i on the last segment at most, so walk[i + 1] stays valid. With
        // a table of 0, 4, 10 and s = 5 the walk stops at i = 1 and u is (5 - 4) / 6.
        while (i + 2 < walk.size() && walk[i + 1] < s)
            ++i;
        const double segment = walk[i + 1] - walk[i];
        // A segment of zero length, from two equal points in a row, yields its start instead of a
        // division by zero.
        const double u = segment > 0.0 ? (s - walk[i]) / segment : 0.0;
        out[k - 1] = pts[i] + (pts[i + 1] - pts[i]) * u;
    }
    return true;
}

// A circle's points at f·L, 2f·L, ...: equal steps of angle from its start,
// turned by a rotation each step and set exactly every 32 steps, so that most
// points cost no sine and cosine.
void CircleDivisionPoints(CircleClass& circle, double percent, double length, int32_t count, Pt3D* out) {
    Pt3D start, tangent;
    circle.Evaluate(2, 0.0, &start, &tangent);
    const Pt3D center = circle.GetCenter();
    const Pt3D u = start - center;  // radius times the start direction
    const Pt3D v = tangent;         // radius times the direction a quarter turn on
    // The product of two vectors is their dot product here, so this is the length of u. The caller
    // admits only circles with a positive radius, which the division below depends on.
    const double radius = std::sqrt(u * u);
    // Arc length over radius gives the angle: a full circle of radius 2 has length 4π, and a
    // fraction of 0.25 makes each step π/2.
    const double step = percent * length / radius;
    const double cs = std::cos(step), sn = std::sin(step);
    double c = 1.0, s = 0.0;
    for (int32_t k = 1; k <= count; ++k) {
        // Each rotation adds a little rounding error to the last; the exact values at k = 32, 64
        // and so on keep it from building up over a long run.
        if (k % 32 == 0) {
            c = std::cos(k * step);
            s = std::sin(k * step);
        } else {
            // The angle sum formulas. The new cosine waits in nc because the sine on the next line
            // still needs the old one.
            const double nc = c * cs - s * sn;
            s = s * cs + c * sn;
            c = nc;
        }
        out[k - 1] = center + u * c + v * s;
    }
}

// The points at f·L, 2f·L, ... short of the curve's end, written straight
// into the new cache.
void AddDivisionPoints(Groups& groups, EntData& entity, double percent) {
    // Written as a negated comparison so that a NaN fraction is refused along with zero and
    // negative ones.
    if (!(percent > 0.0) || entity.Category() != 1)
        return;
    auto* curve = dynamic_cast<CurveClass*>(&entity);
    if (curve == nullptr)
        return;
    // The parameter runs from 0 to 1 over the whole curve, so this is its full length. The negated
    // test below also refuses NaN.
    const double length = curve->Length(0.0, 1.0);
    if (!(length > 0.0001) || !std::isfinite(length))
        return;
    const int32_t count = DivisionCount(percent);
    // Opened only after the length and count are known, since an opened group cannot be taken back
    // and each of its points must then be written. Nothing else is added to the groups while out
    // is in use.
    Pt3D* out = groups.Open(SNAP_DIVISION, count);
    if (out == nullptr)
        return;
    auto* line = entity.Type() == ENT_LINE ? dynamic_cast<LineClass*>(&entity) : nullptr;
    auto* circle = entity.Type() == ENT_CIRCLE ? dynamic_cast<CircleClass*>(&entity) : nullptr;
    // Circles and lines have quick ways; a circle without a positive radius, a line whose table
    // does not fit and the other curves are asked for each point by its length.
    if (circle != nullptr && circle->GetRadius() > 0.0) {
        CircleDivisionPoints(*circle, percent, length, count, out);
    } else if (line == nullptr || !LineDivisionPoints(*line, percent, length, count, out)) {
        for (int32_t k = 1; k <= count; ++k) {
            Pt3D tangent;
            double t = 0.0;
            curve->ParamAtLength(k * percent * length, &out[k - 1], &tangent, &t);
        }
    }
}

// The points at parameters 0 and 1. A closed curve gives the same point twice; an entity that is
// not a curve gives none.
std::vector<Pt3D> CurveEnds(EntData& entity) {
    auto* curve = dynamic_cast<CurveClass*>(&entity);
    if (curve == nullptr)
        return {};
    Pt3D start, end;
    curve->Evaluate(1, 0.0, &start, nullptr);
    curve->Evaluate(1, 1.0, &end, nullptr);
    return {start, end};
}

// One midpoint for each pair of neighbours, without joining the last point to the first: a closed
// outline has to repeat its first point to get the midpoint of its closing side.
std::vector<Pt3D> Midpoints(const std::vector<Pt3D>& points) {
    std::vector<Pt3D> mids;
    if (points.size() < 2)
        return mids;
    mids.reserve(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        mids.push_back((points[i] + points[i + 1]) * 0.5);
    return mids;
}

void LineRule(Groups& g, EntData& line, const std::vector<Pt3D>& pts, double percent) {
    if (pts.empty())
        return;
    const uint8_t sub = line.IsSubType();
    Pt3D center;
    // The source is asked for subtype 2 only. A line that stands for a circular edge gets that
    // centre and its own end points, and no division points.
    if (sub == 2 && snap_CacheSources().ViewEdgeCircleCenter(line, &center)) {
        g.Add(SNAP_CENTER, center);
        g.Add(SNAP_ENDPOINT, pts);
        return;
    }
    // Subtypes 3 and 6 get neither midpoints nor division points; subtype 2 gets division points
    // but no midpoints. Subtype 6 then offers its first point alone as an end point.
    if (sub != 3 && sub != 6) {
        if (sub != 2)
            g.Add(SNAP_MIDPOINT, Midpoints(pts));
        AddDivisionPoints(g, line, percent);
    }
    if (sub == 6)
        g.Add(SNAP_ENDPOINT, pts[0]);
    else
        g.Add(SNAP_ENDPOINT, pts);
}

void CircleRule(Groups& g, EntData& entity, const std::vector<Pt3D>& pts, double percent) {
    auto* circle = dynamic_cast<CircleClass*>(&entity);
    if (circle == nullptr || pts.empty())
        return;
    g.Add(SNAP_CENTER, circle->GetCenter());
    // A full circle has no ends to offer.
    if (!circle->IsFull()) {
        Pt3D ends[2];
        circle->GetEndPoints(&ends[0], &ends[1]);
        g.Add(SNAP_ENDPOINT, ends, 2);
    }
    Pt3D quadrants[5];
    int16_t count = 0;
    circle->QuadrantPoints(quadrants, &count);
    // The count is written by the call, so it is held to the size of the array before it is used
    // to read from it.
    g.Add(SNAP_QUADRANT, quadrants, std::clamp<int32_t>(count, 0, 5));
    AddDivisionPoints(g, entity, percent);
    const int32_t n = static_cast<int32_t>(pts.size());
    // Indices beyond the defining points are skipped: 0, 1, 2 on a circle with two points adds the
    // first two. If none is left, no group is added.
    auto key = [&](std::initializer_list<int32_t> indices) {
        std::vector<Pt3D> keys;
        for (int32_t i : indices)
            if (i < n)
                keys.push_back(pts[i]);
        g.Add(SNAP_KEY_POINT, keys);
    };
    switch (entity.IsSubType()) {
        case 2:
        case 8:
        case 10:
            key({1});
            break;
        case 3:
            key({0, 1, 2});
            break;
        case 7:
            key({0, 1});
            break;
        default:
            break;
    }
}

void EllipseRule(Groups& g, EntData& entity, const std::vector<Pt3D>& pts, double percent) {
    auto* ellipse = dynamic_cast<EllipseClass*>(&entity);
    if (ellipse == nullptr || pts.empty())
        return;
    g.Add(SNAP_CENTER, ellipse->GetCenter());
    // The angles are in degrees; a sweep of 360 or more closes the ellipse, which then has no end
    // points.
    if (std::fabs(ellipse->GetEndAngle() - ellipse->GetStartAngle()) < 360.0)
        g.Add(SNAP_ENDPOINT, CurveEnds(entity));
    Pt3D axis[5];
    int16_t count = 0;
    ellipse->GetQuadrantPoints(axis, &count);
    // These go in as key points, whereas CircleRule stores its own under the quadrant kind.
    g.Add(SNAP_KEY_POINT, axis, std::clamp<int32_t>(count, 0, 5));
    AddDivisionPoints(g, entity, percent);
    // This can make a second key point group in the same cache. CachePoints collects both, but a
    // lookup through SnapPointGroup returns the first one only.
    if (PointsShown(entity))
        g.Add(SNAP_KEY_POINT, pts);
}

void BSplineRule(Groups& g, EntData& entity, const std::vector<Pt3D>& pts, double percent) {
    const int32_t n = static_cast<int32_t>(pts.size());
    // Four points is the least for which the indices counted back from the end stay inside the
    // array in the subtypes below.
    if (n < 4)
        return;
    const bool shown = PointsShown(entity);
    switch (entity.IsSubType()) {
        // The last two points are kept apart from the rest. With 6 points the ends are 0 and 3,
        // the key points 1 and 2, and points 5 and 4 join only when points are shown.
        case 1:
            g.Add(SNAP_ENDPOINT, std::vector<Pt3D>{pts[0], pts[n - 3]});
            g.AddRange(SNAP_KEY_POINT, pts, 1, n - 4);
            if (shown)
                g.Add(SNAP_KEY_POINT, std::vector<Pt3D>{pts[n - 1], pts[n - 2]});
            break;
        case 3:
            g.Add(SNAP_ENDPOINT, std::vector<Pt3D>{pts[0], pts[n - 1]});
            if (shown)
                g.AddRange(SNAP_KEY_POINT, pts, 1, n - 2);
            break;
        // The first half are end points and the second half key points: 7 points split into 0..2
        // and 3..6.
        case 4:
            g.AddRange(SNAP_ENDPOINT, pts, 0, n / 2 - 1);
            if (shown)
                g.AddRange(SNAP_KEY_POINT, pts, n / 2, n - 1);
            break;
        // Returning instead of breaking also skips the division points for the other subtypes.
        default:
            return;
    }
    AddDivisionPoints(g, entity, percent);
}

void LightRule(Groups& g, EntData& light, const std::vector<Pt3D>& pts) {
    if (pts.empty())
        return;
    switch (light.IsSubType()) {
        case 5:
            g.Add(SNAP_KEY_POINT, pts);
            break;
        case 6: {
            std::vector<Pt3D> vertices, normals;
            if (!snap_CacheSources().AreaLightFace(light, &vertices, &normals))
                break;
            g.Add(SNAP_KEY_POINT, vertices);
            std::vector<Pt3D> moved;
            moved.reserve(vertices.size());
            // A vertex without a matching normal is repeated where it is, so the end point group
            // has as many points as the vertex group.
            for (size_t i = 0; i < vertices.size(); ++i)
                moved.push_back(i < normals.size() ? vertices[i] + normals[i] : vertices[i]);
            g.Add(SNAP_ENDPOINT, moved);
            break;
        }
        default:
            g.Add(SNAP_KEY_POINT, pts[0]);
            if (PointsShown(light) && pts.size() >= 2)
                g.Add(SNAP_CENTER, pts[1]);
            break;
    }
}

// Rebuilds the caches of a list of entities (children and group members).
void RebuildEach(const std::vector<EntData*>& entities, bool hiddenOnly) {
    // With hiddenOnly set, members whose hidden state is 0 are passed over. Of those that remain,
    // snap_BuildCache applies the rules to state 2 and merely copies the cache of the others.
    for (EntData* e : entities)
        if (e != nullptr && (!hiddenOnly || e->Flags().hiddenState != 0))
            SCData::RebuildSnapCache(e);
}

// A copy rather than the old block itself, because the entity still owns that one and
// RebuildSnapCache replaces it with whatever is returned.
std::unique_ptr<SnapPointCache> CopyOfCache(const EntData& entity) {
    const SnapCacheBlock* old = snap_CacheOf(entity);
    if (old == nullptr)
        return nullptr;
    return std::make_unique<SnapCacheBlock>(*old);
}

}  // namespace

std::vector<Pt3D> SnapCacheSources::PolygonVertices(EntData& entity) {
    return DefPoints(entity);
}

std::vector<EntData*> SnapCacheSources::GroupMembers(EntData& group) {
    kelPtrList<EntData> members;
    link_CollectOfType(&members, &group, LINK_ROLE_CHILD, LINK_GROUP);
    std::vector<EntData*> out;
    out.reserve(static_cast<size_t>(members.GetCount()));
    for (int32_t i = 0; i < members.GetCount(); ++i)
        out.push_back(members.GetAt(i));
    return out;
}

void snap_SetCacheSources(SnapCacheSources* sources) {
    gSources = sources;
}

SnapCacheSources& snap_CacheSources() {
    return gSources != nullptr ? *gSources : gDefaultSources;
}

// Null also when the entity holds a cache of some other class.
SnapCacheBlock* snap_CacheOf(const EntData& entity) {
    return dynamic_cast<SnapCacheBlock*>(entity.SnapCache());
}

std::unique_ptr<SnapPointCache> snap_BuildCache(EntData& entity, double percent) {
    const uint8_t hidden = entity.Flags().hiddenState;
    // Hidden state 2 is built like a visible entity; other nonzero states keep what they have. At
    // 64 nested builds the next one copies too, which ends a loop of links without touching its
    // children.
    if ((hidden != 0 && hidden != 2) || gRebuildDepth >= kMaxRebuildDepth)
        return CopyOfCache(entity);
    // Counts this build until the function is left by whatever way, early returns and exceptions
    // included, so the depth cannot drift upwards.
    struct Depth {
        Depth() { ++gRebuildDepth; }
        ~Depth() { --gRebuildDepth; }
    } depth;

    SnapCacheSources& sources = snap_CacheSources();
    const std::vector<Pt3D> pts = DefPoints(entity);
    const bool shown = PointsShown(entity);
    Groups g;
    switch (entity.Type()) {
        case ENT_SURF:
            if (!pts.empty()) {
                if (entity.IsSubType() == 73)
                    g.Add(SNAP_KEY_POINT, pts[0]);
                else
                    g.Add(SNAP_KEY_POINT, pts);
            }
            break;
        case ENT_MESH:
            if (auto* mesh = dynamic_cast<MeshClass*>(&entity); mesh != nullptr && mesh->VertexCount() > 0) {
                std::vector<Pt3D> points;
                points.reserve(mesh->Vertices().size());
                for (const DPt3D& v : mesh->Vertices())
                    points.emplace_back(v.x, v.y, v.z);
                g.Add(SNAP_KEY_POINT, points);
            }
            break;
        case ENT_SOLID:
            // The children are rebuilt through RebuildSnapCache, which comes back into this
            // function one level deeper. The solid's own cache may well end up with no groups.
            RebuildEach(sources.ChildList(entity), false);
            if (sources.IsPrimitiveSolid(entity))
                g.Add(SNAP_KEY_POINT, pts);
            break;
        case ENT_TEXT: {
            Pt3D box[5];
            if (!pts.empty() && sources.TextOutline(entity, box)) {
                // The outline repeats its first corner, so five points give the midpoints of all
                // four sides, while the end points take only the four distinct corners.
                g.Add(SNAP_MIDPOINT, Midpoints(std::vector<Pt3D>(box, box + 5)));
                g.Add(SNAP_ENDPOINT, box, 4);
            }
            break;
        }
        case ENT_POLY: {
            const std::vector<Pt3D> vertices = sources.PolygonVertices(entity);
            const auto n = static_cast<int32_t>(vertices.size());
            if (n >= 1 && n <= kMaxPolygonVertices) {
                g.Add(SNAP_MIDPOINT, Midpoints(vertices));
                g.Add(SNAP_ENDPOINT, vertices);
                // A second end point group. Where the source's vertices are the defining points
                // themselves, as in the default, the same points are stored twice.
                if (entity.IsSubType() != 5)
                    g.Add(SNAP_ENDPOINT, pts);
            }
            break;
        }
        case ENT_POINT:
        case ENT_PICT:
        case ENT_AUXVIEW:
            g.Add(SNAP_KEY_POINT, pts);
            break;
        case ENT_LINE:
            LineRule(g, entity, pts, percent);
            break;
        case ENT_CIRCLE:
            CircleRule(g, entity, pts, percent);
            break;
        case ENT_CONIC:
            if (!pts.empty()) {
                g.Add(SNAP_ENDPOINT, shown ? pts : CurveEnds(entity));
                AddDivisionPoints(g, entity, percent);
            }
            break;
        case ENT_SPLINE:
            if (!pts.empty()) {
                g.Add(SNAP_ENDPOINT, std::vector<Pt3D>{pts.front(), pts.back()});
                g.AddRange(SNAP_KEY_POINT, pts, 1, static_cast<int32_t>(pts.size()) - 2);
                AddDivisionPoints(g, entity, percent);
            }
            break;
        case ENT_ELLIPSE:
            EllipseRule(g, entity, pts, percent);
            break;
        case ENT_ASURF:
            RebuildEach(sources.ChildList(entity), false);
            if (shown)
                g.Add(SNAP_KEY_POINT, pts);
            break;
        case ENT_ACURVE: {
            const uint8_t sub = entity.IsSubType();
            // The last two points count only when points are shown: of 5 points, 0..4 are added
            // then and 0..2 otherwise. With two points or fewer and points not shown the range is
            // empty.
            if (sub == 2)
                g.AddRange(SNAP_KEY_POINT, pts, 0, static_cast<int32_t>(pts.size()) - (shown ? 1 : 3));
            else if (sub == 20 && shown)
                g.Add(SNAP_KEY_POINT, pts);
            else
                g.Add(SNAP_ENDPOINT, CurveEnds(entity));
            AddDivisionPoints(g, entity, percent);
            break;
        }
        case ENT_BSPL:
            BSplineRule(g, entity, pts, percent);
            break;
        case ENT_SYMBOL:
            if (!shown)
                return CopyOfCache(entity);
            g.Add(SNAP_KEY_POINT, pts);
            break;
        case ENT_GROUP:
            // Comes before the shown test on purpose: the members must be refreshed even when the
            // group keeps its own cache.
            RebuildEach(sources.GroupMembers(entity), true);
            if (!shown)
                return CopyOfCache(entity);
            g.Add(SNAP_KEY_POINT, pts);
            break;
        case ENT_LIGHT:
            LightRule(g, entity, pts);
            break;
        case ENT_DIMENSION:
            if (sources.IsCenterMark(entity)) {
                Pt3D center, arms[4];
                if (sources.CenterMarkPoints(entity, &center, arms)) {
                    g.Add(SNAP_CENTER, center);
                    g.Add(SNAP_ENDPOINT, arms, 4);
                }
            } else {
                g.Add(SNAP_KEY_POINT, pts);
            }
            break;
        case ENT_RENDER_DECAL:
            if (!pts.empty()) {
                g.Add(SNAP_KEY_POINT, pts[0]);
                if (shown && pts.size() >= 2)
                    g.Add(SNAP_CENTER, pts[1]);
            }
            break;
        case ENT_HATCH:
            if (pts.size() >= 2)
                g.Add(SNAP_KEY_POINT, pts);
            break;
        // Types without a rule keep their cache, so points stored by other means survive a
        // rebuild.
        default:
            return CopyOfCache(entity);
    }
    // A cache without groups is still returned as an object, not as null. GetSnapCache therefore
    // takes the entity as built and does not run the rules again at each request.
    return g.Take();
}

// ---- SCData's cache operations ----

SnapCacheBlock* SCData::GetSnapCache(EntData* entity, int16_t fresh) {
    if (entity == nullptr)
        return nullptr;
    if (fresh != 0) {
        // The old cache goes first, so when memory runs out the entity is left with none.
        entity->SetSnapCache(nullptr);
        try {
            auto cache = std::make_unique<SnapCacheBlock>();
            SnapCacheBlock* raw = cache.get();
            entity->SetSnapCache(std::move(cache));
            return raw;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    // Only a missing cache is built here; a changed entity needs a call of RebuildSnapCache. The
    // result can still be null, for instance for a hidden entity that had no cache to copy.
    if (entity->SnapCache() == nullptr)
        RebuildSnapCache(entity);
    return snap_CacheOf(*entity);
}

// Two operations in one: with points it appends a group of *count of them and returns null even on
// success; without points it finds the first group of the kind, sets *count and returns its
// points. When none is found *count is left alone.
const Pt3D* SCData::SnapPointGroup(SnapCacheBlock* cache, SnapKind kind, const Pt3D* points, int32_t* count) {
    if (cache == nullptr || count == nullptr)
        return nullptr;
    std::vector<Pt3D>& block = cache->entries;
    if (points != nullptr) {
        const int32_t n = *count;
        if (n < 0)
            return nullptr;
        const size_t before = block.size();
        try {
            const size_t needed = before + static_cast<size_t>(n) + 1;
            // At least doubling the capacity keeps many small groups from reallocating each time:
            // 8 full entries and a need of 9 reserve 16. Since the block may move here, points
            // must not lie inside this same cache.
            if (block.capacity() < needed)
                block.reserve(std::max(needed, 2 * block.capacity()));
            block.emplace_back(static_cast<double>(n), static_cast<double>(kind), 0.0);
            block.insert(block.end(), points, points + n);
        } catch (const std::bad_alloc&) {
            block.resize(before);  // the cache stays as it was
        }
        return nullptr;
    }
    const size_t size = block.size();
    size_t i = 0;
    while (i < size) {
        const double header = block[i].x;
        // The negated comparison also catches NaN, and the bound is the number of entries left
        // after the header, so a group that passes lies wholly inside the block.
        if (!(header >= 0.0) || header > static_cast<double>(size - i - 1))
            break;  // a damaged header ends the walk
        const auto n = static_cast<size_t>(header);
        if (static_cast<SnapKind>(block[i].y) == kind) {
            *count = static_cast<int32_t>(n);
            return block.data() + i + 1;
        }
        i += n + 1;
    }
    return nullptr;
}

void SCData::RebuildSnapCache(EntData* entity) {
    if (entity == nullptr)
        return;
    const double percent = gSCData != nullptr ? gSCData->percentPoint : 0.0;
    // The new cache is complete before it replaces the old one. The old one must stay until then,
    // since the build may copy it.
    entity->SetSnapCache(snap_BuildCache(*entity, percent));
}

void SCData::FreeSnapCache(EntData* entity) {
    if (entity != nullptr)
        entity->SetSnapCache(nullptr);
}

void SCData::RebuildAllSnapCaches() {
    // The entities the current window draws are its model list's; its view
    // list holds the saved views only.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        // Hidden entities are left out here; members of a group are reached through the rule of
        // their group instead.
        if (entity != nullptr && entity->Flags().hiddenState == 0 && entity->Flags().deleteState == ENT_LIVE)
            RebuildSnapCache(entity);
    }
}

// Gathers every group of the wanted kinds, in the order of the block and not of the list of kinds.
// The points are copies, so they outlast the cache, which this call may build first.
std::vector<Pt3D> SCData::CachePoints(EntData* entity, std::initializer_list<SnapKind> kinds) {
    std::vector<Pt3D> points;
    const SnapCacheBlock* cache = GetSnapCache(entity, 0);
    if (cache == nullptr)
        return points;
    const std::vector<Pt3D>& block = cache->entries;
    size_t i = 0;
    while (i < block.size()) {
        const double header = block[i].x;
        if (!(header >= 0.0) || header > static_cast<double>(block.size() - i - 1))
            break;
        const auto n = static_cast<size_t>(header);
        const auto kind = static_cast<SnapKind>(block[i].y);
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
            points.insert(points.end(), block.begin() + static_cast<std::ptrdiff_t>(i + 1),
                          block.begin() + static_cast<std::ptrdiff_t>(i + 1 + n));
        i += n + 1;
    }
    return points;
}

void SCData::AddEntityPointsToRecent(EntData* entity) {
    // Copied out first: adding a point never touches the cache, but the walk
    // stays independent of it all the same.
    for (const Pt3D& p : CachePoints(entity, {SNAP_ENDPOINT, SNAP_KEY_POINT}))
        AddRecentPoint(p);
}

void SCData::AddRecentPoint(const Pt3D& point) {
    if (recordRecent == 0)
        return;
    // Clamped so that a count out of range cannot lead past the slots.
    const int count = std::clamp<int>(recentCount, 0, SNAP_RECENT_SLOTS);
    for (int i = 0; i < count; ++i) {
        const Pt3D& p = recentPoints[i];
        // A point within 1e-6 of a held one on each axis is taken as the same and dropped; the
        // held one keeps its place and does not become the newest.
        if (std::fabs(p.x - point.x) <= 1e-6 && std::fabs(p.y - point.y) <= 1e-6 &&
            std::fabs(p.z - point.z) <= 1e-6)
            return;
    }
    int held = count;
    if (held >= SNAP_RECENT_SLOTS) {
        // Full: the oldest point, in slot 0, is overwritten as the rest move down by one, which
        // frees the last slot for the new point.
        std::copy(recentPoints.begin() + 1, recentPoints.end(), recentPoints.begin());
        held = SNAP_RECENT_SLOTS - 1;
    }
    recentPoints[held] = point;
    recentCount = static_cast<int16_t>(held + 1);
}
