// Feature arrays on real bodies: a plate with a boss (and one with a pocket) split into the
// body without the feature and the material it adds and removes; each of the five kinds
// against its volume and face count; the instance transforms (identity at the feature's
// place, staggered rows, rings counted by arc length, copies that keep their orientation);
// instances named, skipped when suppressed, each given the edges its copy added; a missing
// parent, three points on one line and instances that all fail build nothing.
#include "modeling/acis/features/feature_arrays.h"

#include <cmath>
#include <numbers>
#include <set>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/features/body_routing.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_feature_fakes.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBoss = kPi * 0.25;  // a boss of radius 0.5, 1 high

// makeBlock is given the middle of the block as its frame origin, so the two corners become a
// centre and three sizes: (-5, -5, 0) to (5, 5, 1) gives the origin (0, 0, 0.5) and the sizes 10,
// 10 and 1. Each coordinate of hi must be above that of lo, or a size comes out zero or negative.
tvk::BodyPtr Box(tvk::Point3 lo, tvk::Point3 hi) {
    tvk::Frame f;
    f.origin = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    return tvk::makeBlock(f, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z).body;
}

// The same radius goes in three times, which makes a straight cylinder upright in z out of a call
// that can also taper.
tvk::BodyPtr Cylinder(double x, double y, double z0, double z1, double r) {
    return tvk::makeCylinderCone({x, y, z0}, {x, y, z1}, r, r, r, {1, 0, 0}).body;
}

// Stands in for an array entity by answering the builder's questions from plain public members. A
// test fills the records with the ids of the feature's faces and sets the vectors before it
// builds. With no records there is no feature to split off.
class FakeArray : public FakeFeatureSolid, public KernelBlendFeature, public KernelFeatureArray {
  public:
    std::vector<BlendRecord> BlendRecords() const override { return records; }
    // Vectors are asked for by numbers from 1 to 4 while the storage starts at 0, so
    // ArrayVector(1) is vectors[0]. A number outside that range gives a default point instead of
    // reading past the array.
    Pt3D ArrayVector(int n) const override { return n >= 1 && n <= 4 ? vectors[n - 1] : Pt3D(); }
    int32_t ArrayPlaceFaceId() const override { return placeFace; }
    int16_t ArrayPlaceFaceId16() const override { return placeFace16; }
    std::vector<BlendRecord> records;
    Pt3D vectors[4];
    int32_t placeFace = 0;
    int16_t placeFace16 = 0;
};

// An instance that both feeds the build and records what the build did to it: the placement and
// the suppressed flag go in, the name and the edge ids come back for the test to compare.
class FakeInstance : public FakeBodyEntity, public KernelFeatureInstance {
  public:
    // The placement is a pure translation, so it says how far the copy moves from the feature's
    // own place, not where it lands: (-3, 2, 0) carries the boss from (3, 0) to (0, 2). Passing
    // false for placed makes InstancePlacement report failure.
    explicit FakeInstance(Pt3D at, bool placed = true) : FakeBodyEntity(ENT_SOLID), hasPlacement(placed) {
        placement.Translate(at.x, at.y, at.z);
    }
    bool InstanceSuppressed() const override { return suppressed; }
    // On failure the caller's matrix is left untouched, so the result has to be tested before the
    // matrix is used.
    bool InstancePlacement(Matrix3D* out) const override {
        if (hasPlacement)
            *out = placement;
        return hasPlacement;
    }
    void SetInstanceEdgeIds(const std::vector<int32_t>& ids) override { edgeIds = ids; }
    // The pointer returned belongs to the name member and holds until the name is changed again or
    // the instance is destroyed.
    const char* SetName(const char* text) override {
        name = text;
        return name.c_str();
    }
    Matrix3D placement;
    bool hasPlacement = true;
    bool suppressed = false;
    std::vector<int32_t> edgeIds;
    std::string name;
};

// An entity with no body gives false, as does a point that is not classified as inside. The probe
// points therefore lie well within the material, not on a face.
bool Inside(const EntData* e, tvk::Point3 p) {
    const tvk::BodyPtr b = BodyOf(e);
    return b && tvk::classifyPoint(*b, p) == tvk::Containment::inside;
}

// Starts from -1, a volume none of the tests expects, so a null body fails the comparison with a
// plain number instead of being dereferenced.
double Volume(const tvk::BodyPtr& b) {
    double v = -1;
    if (b)
        tvk::volume(*b, v);
    return v;
}

// A 10 x 10 x 1 plate (z 0 to 1) with a boss on top at (3, 0): the boss's side and top are
// the feature's faces.
class FeatureArrays : public FeatureBuilderTest {
  protected:
    // The cylinder starts at z 0.5, half way down the plate, so the union has a real overlap
    // instead of two faces that just touch. What shows above the plate is the part from z 1 to 2,
    // which is the height kBoss is computed for.
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        const tvk::BodyPtr plate = Box({-5, -5, 0}, {5, 5, 1});
        GiveBody(&parent_, tvk::unite(*plate, *Cylinder(3, 0, 0.5, 2, 0.5)).body);
        const tvk::Body& b = *BodyOf(&parent_);
        // Six faces of the plate plus the boss's side and top. The cylinder's lower end is inside
        // the plate and leaves no face.
        ASSERT_EQ(b.faceCount(), 8);
        // Picks the feature's faces by distance, since their order in the body is not known. From
        // (3, 0, 1.75) the top is 0.25 away and the side 0.5. The plate's top is cut out under the
        // boss, so its nearest point is on the rim, about 0.9 away. A limit of 0.51 takes the
        // first two and leaves the plate alone.
        for (int f = 0; f < b.faceCount(); ++f) {
            tvk::ClosestPoint c;
            // The boss's faces lie above the plate, over the circle at (3, 0).
            tvk::closestPointOnFaces(b, {3, 0, 1.75}, f, c);
            if (c.distance < 0.51)
                array_.records.push_back({b.faceId(f)});
        }
        ASSERT_EQ(array_.records.size(), 2u);
        // The array finds its parent through this link, so it has to be in place before a build.
        link_Add(&parent_, &array_, LINK_SOLID_FEATURE_ARRAY, 0, LINK_STATE_HISTORY);
    }
    void TearDown() override {
        // The hook is set through a free function and would outlive the test that set it. Clearing
        // it here covers a test that ends before its own reset.
        tvk::setBooleanFaultHook(nullptr);
        FeatureBuilderTest::TearDown();
    }
    FakeBodyEntity parent_{ENT_SOLID};
    FakeArray array_;
};

// The split must give three bodies that account for the parent: the plate closed up again, the
// material the feature put on, and the material it took away.
TEST_F(FeatureArrays, TheParentSplitsIntoItsBodyWithoutTheFeatureAndWhatTheFeatureAdds) {
    tvk::BodyPtr result, add, remove;
    ASSERT_EQ(GEI_SplitFeatureBodies(&array_, &parent_, &result, &add, &remove), 1);
    EXPECT_NEAR(Volume(result), 100.0, 1e-6);
    // The cylinder was 1.5 long, but the half unit buried in the plate belongs to the plate. What
    // the feature adds is the visible 1, which is kBoss.
    EXPECT_NEAR(Volume(add), kBoss, 1e-6);
    // A boss takes nothing away, and that is reported as a body with no faces, not as a null
    // pointer. The test reads through the pointer and relies on this.
    EXPECT_EQ(remove->faceCount(), 0);
    EXPECT_EQ(GEI_IsEntityValid(KernelObject::OfBody(result)), 1);
    // The circular opening left in the plate's top is closed over, which brings the plate back to
    // its own six faces.
    EXPECT_EQ(result->faceCount(), 6);
    // The plate's faces keep their ids.
    const std::vector<int32_t> ids = BodyOf(&parent_)->faceIds();
    for (tvk::Id id : result->faceIds())
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
    // Faces that are not there (or no record at all) cannot be removed.
    FakeArray none;
    EXPECT_EQ(GEI_SplitFeatureBodies(&none, &parent_, &result, &add, &remove), 0);
}

// Runs the kinds through one table. The probe points catch bosses that are in the wrong place, and
// the volume and face count catch missing, extra or overlapping ones. The volume is a plain sum
// because the copies in each case stand clear of each other.
TEST_F(FeatureArrays, EachKindByVolumeAndFaceCount) {
    struct Case {
        const char* name;
        uint8_t subtype;
        std::function<void(FakeArray&)> set;
        int bosses;
        std::vector<tvk::Point3> at;  // points inside bosses
    } cases[] = {
        {"a circle of 6, one row",
         GEI_AXIAL_ARRAY_SOLID,
         [](FakeArray& a) {
             // Bosses 60 degrees apart on the circle of radius 3 about z. The one at 120 degrees
             // stands at (3 cos 120, 3 sin 120) = (-1.5, 2.598), the one at 180 at (-3, 0).
             a.S1 = 6;
             a.S2 = 1;
             a.D1 = 60;
             a.vectors[0] = {0, 0, 1};
         },
         6,
         {{3, 0, 1.5}, {-1.5, 2.598, 1.5}, {-3, 0, 1.5}}},
        {"two staggered rows in one plane: the odd row turned by half a step, whatever D4",
         GEI_AXIAL_ARRAY_SOLID,
         [](FakeArray& a) {
             // Half of the 60 degree step is 30, so the second row stands at 30, 90, 150 and so
             // on, which puts bosses at (2.598, 1.5) and (0, 3). Turned by 45 instead, the nearest
             // boss centre would be 0.78 from each probe point, outside the radius of 0.5, and the
             // case would fail.
             a.S1 = 6;
             a.S2 = 2;
             a.D1 = 60;
             a.D3 = 0;
             a.D4 = 45;
             a.S4 = 1;
             a.vectors[0] = {0, 0, 1};
         },
         12,
         {{2.598, 1.5, 1.5}, {0, 3, 1.5}}},
        {"a grid of 3 by 2 laid on a face of its own normal",
         GEI_GRID_ARRAY_SOLID,
         [&](FakeArray& a) {
             // From the boss at (3, 0) the negative step runs back along x to 1 and -1, and the
             // second row lies 2.5 further along y. Bosses thus stand at x 3, 1 and -1 with y 0
             // and 2.5, all within the plate.
             a.S1 = 3;
             a.S2 = 2;
             a.D1 = -2;
             a.D2 = 2.5;
             a.vectors[0] = {1, 0, 0};
             a.vectors[1] = {0, 1, 0};
         },
         6,
         {{3, 0, 1.5}, {1, 2.5, 1.5}, {-1, 2.5, 1.5}}},
        {"rings by arc length: 1, 6 and 12",
         GEI_RING_ARRAY_SOLID,
         [](FakeArray& a) {
             // The rings have radii 0, 2 and 4 about the origin. The boss is moved from (3, 0),
             // the fourth vector, so no copy is left at its old place. On the ring of radius 2 the
             // copies are 60 degrees apart, hence (1, 1.732). On the ring of radius 4 they are 30
             // apart, hence (3.464, 2).
             a.S2 = 3;
             a.S4 = 1;
             a.S3 = 1;
             a.D2 = 360;
             a.D3 = 2;
             a.vectors[0] = {0, 0, 1};
             a.vectors[1] = {1, 0, 0};
             a.vectors[2] = {0, 0, 0};
             a.vectors[3] = {3, 0, 0};
         },
         19,
         {{0, 0, 1.5}, {2, 0, 1.5}, {1, 1.732, 1.5}, {4, 0, 1.5}, {3.464, 2, 1.5}}},
        {"four turns about the second axis",
         GEI_TWO_AXIS_ARRAY_SOLID,
         [](FakeArray& a) {
             // Quarter turns about z take the boss to (0, 3), (-3, 0) and (0, -3). The copy that
             // stays at (3, 0) is not probed but is counted in the volume.
             a.S1 = 1;
             a.S2 = 4;
             a.D2 = 90;
             a.vectors[2] = {0, 0, 0};
             a.vectors[3] = {0, 0, 1};
             a.vectors[1] = {1, 0, 0};
         },
         4,
         {{0, 3, 1.5}, {-3, 0, 1.5}, {0, -3, 1.5}}},
        // The second axis runs from the centre to the fourth point: with the
        // centre below the plate, (0, 0, -1) is the point above it.
        {"a quarter turn about the second axis through a centre off the origin",
         GEI_TWO_AXIS_ARRAY_SOLID,
         [](FakeArray& a) {
             // From the centre (0, 0, -2) to the fourth point (0, 0, -1) is +z, so the quarter
             // turn ends at (0, 3). Were the fourth point itself taken as the direction, the axis
             // would be -z and the boss would land at (0, -3).
             a.S1 = 1;
             a.S2 = 2;
             a.D2 = 90;
             a.vectors[2] = {0, 0, -2};
             a.vectors[3] = {0, 0, -1};
             a.vectors[1] = {1, 0, -2};
         },
         2,
         {{0, 3, 1.5}}},
    };
    // Finds the id of the plate's top for the grid case. The boss's top also faces up, so the
    // normal alone is not enough. The face must also pass through (0, 0, 1), and the boss's top is
    // more than 2 away from that point.
    const int32_t top = [&] {
        const tvk::Body& b = *BodyOf(&parent_);
        for (int f = 0; f < b.faceCount(); ++f) {
            Pt3D n;
            tvk::ClosestPoint c;
            if (GEI_PlanarFaceNormal(b, f, &n) && n.z > 0.5 &&
                tvk::closestPointOnFaces(b, {0, 0, 1}, f, c).ok() && c.distance < 1e-9)
                return b.faceId(f);
        }
        return tvk::kNoId;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh array for each case, so that values set by one case cannot leak into the next.
        // It borrows the face records of the fixture's array, which name faces of the same parent.
        FakeArray array;
        array.records = array_.records;
        array.SetSubType(c.subtype);
        link_Add(&parent_, &array, LINK_SOLID_FEATURE_ARRAY, 0, LINK_STATE_HISTORY);
        c.set(array);
        if (c.subtype == GEI_GRID_ARRAY_SOLID)
            array.placeFace = top;
        ASSERT_EQ(GEI_BuildBodyFeature(&array), 1);
        EXPECT_TRUE(ValidBody(&array));
        // Each boss adds its volume and two faces, a side and a top. For the 19 bosses of the
        // rings that is about 114.92 and 6 + 38 = 44 faces.
        EXPECT_NEAR(VolumeOf(&array), 100.0 + c.bosses * kBoss, 1e-5);
        EXPECT_EQ(BodyOf(&array)->faceCount(), 6 + 2 * c.bosses);
        for (const tvk::Point3& p : c.at)
            EXPECT_TRUE(Inside(&array, p)) << p.x << ", " << p.y;
        // Every face has its own id.
        const std::vector<int32_t> ids = BodyOf(&array)->faceIds();
        // Copies of one feature start from the same face ids, so a duplicate here would mean two
        // copies share one. A set drops duplicates, and its size then falls below that of the
        // list.
        EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size());
    }
    EXPECT_TRUE(services_.boxes.empty());
}

// The same cylinder is now subtracted, which leaves a pocket from z 0.5 up to the plate's top at
// 1. The array has to repeat it by taking material away.
TEST_F(FeatureArrays, APocketIsRepeatedBySubtractingWhatItRemoves) {
    FakeBodyEntity drilled(ENT_SOLID);
    GiveBody(&drilled, tvk::subtract(*Box({-5, -5, 0}, {5, 5, 1}), *Cylinder(3, 0, 0.5, 2, 0.5)).body);
    FakeArray array;
    array.SetSubType(GEI_AXIAL_ARRAY_SOLID);
    const tvk::Body& b = *BodyOf(&drilled);
    // From (3, 0, 0.75) the floor is 0.25 away and the wall 0.5. The rim of the plate's top is at
    // about 0.56, so the limit of 0.51 has little room to grow before it takes in a third face.
    for (int f = 0; f < b.faceCount(); ++f) {
        tvk::ClosestPoint c;
        tvk::closestPointOnFaces(b, {3, 0, 0.75}, f, c);
        if (c.distance < 0.51)
            array.records.push_back({b.faceId(f)});
    }
    ASSERT_EQ(array.records.size(), 2u);  // the pocket's wall and floor
    link_Add(&drilled, &array, LINK_SOLID_FEATURE_ARRAY, 0, LINK_STATE_HISTORY);
    array.S1 = 4;
    array.S2 = 1;
    array.D1 = 90;
    array.vectors[0] = {0, 0, 1};
    ASSERT_EQ(GEI_BuildBodyFeature(&array), 1);
    // The pocket is half as deep as the boss is high, so each of the four removes kBoss * 0.5,
    // which leaves about 98.43.
    EXPECT_NEAR(VolumeOf(&array), 100.0 - 4 * kBoss * 0.5, 1e-5);
    // At the quarter turn the upper point is in the void and the lower one in the material under
    // the floor, so the copy has kept its depth and does not go through.
    EXPECT_FALSE(Inside(&array, {0, 3, 0.75}));
    EXPECT_TRUE(Inside(&array, {0, 3, 0.25}));
}

// Checks the transforms on bare points, with no body involved, so a wrong place can be told apart
// from a failed boolean.
TEST_F(FeatureArrays, InstanceTransforms) {
    GEI_InstanceLayout l;
    l.axis = {0, 0, 1};
    l.centre = {0, 0, 0};
    l.stepDirection = {0, 0, 1};
    l.angleStep = 60;
    l.spacing = 2;
    auto carried = [](const GEI_InstanceLayout& layout, const Pt3D& p) {
        Pt3D out;
        Matrix3D_TransformPoint(&out, p, GEI_ArrayInstanceTransform(layout));
        return out;
    };
    // Row 0, column 0 is the identity: the feature is built where it was.
    EXPECT_EQ(carried(l, {3, 0, 0}), Pt3D(3, 0, 0));
    // One column is one angle step: (3, 0) turned by 60 degrees is (1.5, 2.598).
    l.column = 1;
    EXPECT_EQ(carried(l, {3, 0, 0}), Pt3D(1.5, 2.598076211, 0));
    // One row is one spacing along the step direction, so the point rises by 2. The column goes
    // back to 0 to leave the turn out.
    l.row = 1;
    l.column = 0;
    EXPECT_EQ(carried(l, {3, 0, 0}), Pt3D(3, 0, 2));
    // Copies that keep their orientation move where the reference point goes, unturned.
    GEI_InstanceLayout kept = l;
    // Column 3 is a turn by 180 degrees, which takes the reference (3, 0, 0) to (-3, 0, 0), a
    // shift of -6 in x. The point at y 0.5 gets the same shift and keeps its y. A copy that turned
    // would have y -0.5.
    kept.rotateCopies = false;
    kept.row = 0;
    kept.column = 3;
    kept.reference = {3, 0, 0};
    EXPECT_EQ(carried(kept, {3, 0.5, 0}), Pt3D(-3, 0.5, 0));
    // Rings: copies on ring i by arc length, an arc with a copy at each end.
    EXPECT_EQ(GEI_RingCopyCount(0, 360), 1);
    // The spacing equals the step in radius, so a full ring i has room for 2 * pi * i copies,
    // rounded down: 6.28 gives 6 and 12.57 gives 12. Ring 0 is the centre itself and holds one.
    EXPECT_EQ(GEI_RingCopyCount(1, 360), 6);
    EXPECT_EQ(GEI_RingCopyCount(2, 360), 12);
    // Half of ring 1 is 3.14 long, which gives 3 gaps. An open arc has a copy at both ends, so 3
    // gaps need 4 copies, while on a full circle the last would fall on the first.
    EXPECT_EQ(GEI_RingCopyCount(1, 180), 4);
    // Four copies over 180 degrees stand at 0, 60, 120 and 180. The last one on the ring of radius
    // 1 takes the origin to (-1, 0, 0).
    GEI_InstanceLayout arc;
    arc.axis = {0, 0, 1};
    arc.radial = {1, 0, 0};
    arc.rings = true;
    arc.sweptAngle = 180;
    arc.spacing = 1;
    arc.row = 1;
    arc.column = 3;  // the last of 4: at the arc's far end
    EXPECT_EQ(carried(arc, {0, 0, 0}), Pt3D(-1, 0, 0));
}

TEST_F(FeatureArrays, InstancesAreNamedSkippedWhenSuppressedAndKeepTheEdgesTheyAdded) {
    array_.SetSubType(GEI_INSTANCE_ARRAY_SOLID);
    // The bosses land at (3, 0), (0, 2) and (0, -2), far enough apart that the volume is a plain
    // sum.
    FakeInstance here({0, 0, 0}), left({-3, 2, 0}), right({-3, -2, 0});
    for (FakeInstance* i : {&here, &left, &right})
        link_Add(i, &array_, LINK_SOLID_FEATURE_INSTANCE, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(GEI_BuildBodyFeature(&array_), 1);
    EXPECT_NEAR(VolumeOf(&array_), 100 + 3 * kBoss, 1e-5);
    EXPECT_TRUE(Inside(&array_, {0, 2, 1.5}));
    EXPECT_TRUE(Inside(&array_, {0, -2, 1.5}));
    // Visited from the last collected: it is 1 of 3.
    EXPECT_EQ(right.name, "Instance 1 of 3");
    EXPECT_EQ(left.name, "Instance 2 of 3");
    EXPECT_EQ(here.name, "Instance 3 of 3");
    // The insert fails on an id already in the set, so the loop shows that no edge is claimed
    // twice, within one instance or between two.
    std::set<int32_t> seen;
    for (FakeInstance* i : {&here, &left, &right}) {
        EXPECT_EQ(i->IsSubType(), GEI_ARRAY_INSTANCE_SOLID);
        EXPECT_FALSE(i->edgeIds.empty());
        for (int32_t id : i->edgeIds)
            EXPECT_TRUE(seen.insert(id).second) << "edge id " << id << " named by two instances";
    }

    // A suppressed instance is skipped; its name and subtype stay; it still counts.
    FakeArray again;
    again.records = array_.records;
    again.SetSubType(GEI_INSTANCE_ARRAY_SOLID);
    link_Add(&parent_, &again, LINK_SOLID_FEATURE_ARRAY, 0, LINK_STATE_HISTORY);
    FakeInstance a({0, 0, 0}), b({-3, 2, 0});
    // The suppressed instance is collected last and so visited first. It uses up number 1 without
    // being built, and the other becomes 2 of 2.
    b.suppressed = true;
    b.name = "kept";
    for (FakeInstance* i : {&a, &b})
        link_Add(i, &again, LINK_SOLID_FEATURE_INSTANCE, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(GEI_BuildBodyFeature(&again), 1);
    EXPECT_NEAR(VolumeOf(&again), 100 + kBoss, 1e-5);
    EXPECT_EQ(b.name, "kept");
    // The subtype is given during the build, so an instance that was skipped must not carry it.
    EXPECT_NE(b.IsSubType(), GEI_ARRAY_INSTANCE_SOLID);
    EXPECT_EQ(a.name, "Instance 2 of 2");

    // One instance: the text and a blank.
    FakeArray single;
    single.records = array_.records;
    single.SetSubType(GEI_INSTANCE_ARRAY_SOLID);
    link_Add(&parent_, &single, LINK_SOLID_FEATURE_ARRAY, 0, LINK_STATE_HISTORY);
    FakeInstance only({0, 0, 0});
    link_Add(&only, &single, LINK_SOLID_FEATURE_INSTANCE, 0, LINK_STATE_NORMAL);
    ASSERT_EQ(GEI_BuildBodyFeature(&single), 1);
    EXPECT_EQ(only.name, "Instance ");
}

TEST_F(FeatureArrays, AnInstanceWithoutAPlacementFailsTheArrayWhichKeepsItsBody) {
    array_.SetSubType(GEI_INSTANCE_ARRAY_SOLID);
    // The array gets a body beforehand so that a failed build has something to lose. Comparing the
    // pointers afterwards shows that this very body is still there, not an equal one.
    GiveBody(&array_, Box({0, 0, 0}, {1, 1, 1}));
    const tvk::BodyPtr before = BodyOf(&array_);
    FakeInstance lost({0, 0, 0}, false);
    link_Add(&lost, &array_, LINK_SOLID_FEATURE_INSTANCE, 0, LINK_STATE_NORMAL);
    LogCapture log;
    EXPECT_EQ(GEI_BuildBodyFeature(&array_), 0);
    EXPECT_TRUE(log.Contains("!profile entity"));
    EXPECT_EQ(BodyOf(&array_), before);
}

// The orphan has face records and counts of 1 but no link to a parent, which leaves the missing
// parent as the reason for the refusal. The log must name the link that was looked for.
TEST_F(FeatureArrays, AMissingParentBuildsNothing) {
    for (uint8_t kind : {GEI_INSTANCE_ARRAY_SOLID, GEI_AXIAL_ARRAY_SOLID, GEI_TWO_AXIS_ARRAY_SOLID,
                         GEI_GRID_ARRAY_SOLID, GEI_RING_ARRAY_SOLID}) {
        FakeArray orphan;
        orphan.SetSubType(kind);
        orphan.records = array_.records;
        orphan.S1 = orphan.S2 = 1;
        GiveBody(&orphan, Box({0, 0, 0}, {1, 1, 1}));
        const tvk::BodyPtr before = BodyOf(&orphan);
        LogCapture log;
        EXPECT_EQ(GEI_BuildBodyFeature(&orphan), 0) << int(kind);
        EXPECT_TRUE(log.Contains("LINK_SOLID_FEATURE_ARRAY"));
        EXPECT_EQ(BodyOf(&orphan), before);
    }
}

TEST_F(FeatureArrays, ThreePointsOnOneLineAreRefusedWithTheirMessage) {
    array_.SetSubType(GEI_TWO_AXIS_ARRAY_SOLID);
    array_.S1 = array_.S2 = 2;
    // The three points are (2, 0, 0), (0, 0, 0) and (1, 0, 0), all on the x axis, so they span no
    // plane and the directions for the copies cannot be worked out.
    array_.vectors[1] = {2, 0, 0};
    array_.vectors[2] = {0, 0, 0};
    array_.vectors[3] = {1, 0, 0};
    EXPECT_EQ(GEI_BuildBodyFeature(&array_), 0);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_EQ(services_.boxes[0].title, "Error");
    EXPECT_FALSE(BodyOf(&array_));
}

// A build in which no instance succeeds must report failure, show a message and leave the array's
// earlier body in place, instead of storing the plate without its feature.
TEST_F(FeatureArrays, KindsWhoseEveryInstanceFailsBuildNothing) {
    struct Case {
        uint8_t subtype;
        std::function<void(FakeArray&)> set;
    } cases[] = {
        {GEI_AXIAL_ARRAY_SOLID,
         [](FakeArray& a) {
             a.S1 = 3;
             a.S2 = 1;
             a.D1 = 90;
             a.vectors[0] = {0, 0, 1};
         }},
        {GEI_GRID_ARRAY_SOLID,
         [](FakeArray& a) {
             a.S1 = 2;
             a.S2 = 2;
             a.D1 = a.D2 = -2;
             a.vectors[0] = {1, 0, 0};
             a.vectors[1] = {0, 1, 0};
         }},
        {GEI_RING_ARRAY_SOLID,
         [](FakeArray& a) {
             a.S1 = 3;
             a.S2 = 1;
             a.D1 = 90;
             a.vectors[0] = {0, 0, 1};
             a.vectors[1] = {1, 0, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.subtype));
        FakeArray array;
        array.records = array_.records;
        array.SetSubType(c.subtype);
        link_Add(&parent_, &array, LINK_SOLID_FEATURE_ARRAY, 0, LINK_STATE_HISTORY);
        c.set(array);
        GiveBody(&array, Box({0, 0, 0}, {1, 1, 1}));
        const tvk::BodyPtr before = BodyOf(&array);
        // Emptied for each case, or a message from the case before would satisfy the check at the
        // end.
        services_.boxes.clear();
        // The split's subtractions work; every instance's union fails.
        tvk::setBooleanFaultHook([](tvk::BooleanKind kind, const tvk::BooleanOptions&) {
            return kind == tvk::BooleanKind::unite;
        });
        EXPECT_EQ(GEI_BuildBodyFeature(&array), 0);
        // Cleared before the next case, which makes bodies of its own and needs unions to work
        // until its build.
        tvk::setBooleanFaultHook(nullptr);
        EXPECT_EQ(BodyOf(&array), before);
        EXPECT_FALSE(services_.boxes.empty());
    }
}

}  // namespace
}  // namespace torvex::test
