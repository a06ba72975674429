// Deform features on real solids and sheets through their GEI entries: pressure, point
// pulls, curve loads and the multi-face pass, the refinement rules, the bridge, and the
// refusals that leave the feature's body, its ids and the message count as they should.
#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "modeling/acis/features/deformable_faces.h"
#include "modeling/acis/session/internal.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/deform/face_deform.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_blend_fakes.h"

namespace torvex::test {
namespace {

// Sets leave out order and position, so two bodies compare equal when the same ids occur in both,
// wherever the faces sit in the list.
std::set<tvk::Id> FaceIdSet(const tvk::Body& b) {
    return {b.faceIds().begin(), b.faceIds().end()};
}
std::set<tvk::Id> EdgeIdSet(const tvk::Body& b) {
    return {b.edgeIds().begin(), b.edgeIds().end()};
}

// The empty list of faces puts no limit on the search. A failed query answers 1e300, which breaks
// the upper bounds in the tests instead of passing for contact.
double Nearest(const tvk::Body& b, const tvk::Point3& p) {
    tvk::ClosestPoint c;
    return tvk::closestPointOnFaces(b, p, std::span<const int>(), c).ok() ? c.distance : 1e300;
}

// A deform surface: its deform fields answered from the test's values.
class FakeDeformSurface : public FakeSurfaceEntity {
  public:
    // Answering true marks the surface as one with deform fields, and the deform step takes its
    // settings from them.
    bool SurfaceDeformFields(KernelSurfaceDeformFields* out) const override {
        *out = fields;
        return true;
    }
    // A test fills these in before it calls GEI_DeformFace.
    KernelSurfaceDeformFields fields;
};

class DeformFeatures : public FeatureBuilderTest {
  protected:
    // The base is a cube of side 10, so the volume checks compare with 1000. The tests change a
    // few fields from these values: D1 is the gain, D2 and D3 the stiffness, S1 the kind of load
    // and S4 the multi-face mode.
    void SetUp() override {
        FeatureBuilderTest::SetUp();
        GiveBody(&base_, BlockAt(0, 0, 0, 10, 10, 10));
        link_Add(&base_, &feature_, LINK_SOLID_DEFORM, 0, 0);
        feature_.SetSubType(244);
        feature_.RefFace1 = TopId();
        feature_.S2 = 1;
        feature_.S3 = 20;
        feature_.D2 = feature_.D3 = 100;
    }
    // The links go while both entities are still alive; they are members and are destroyed only
    // after TearDown.
    void TearDown() override {
        link_RemoveAll(&feature_, 0, 0);
        FeatureBuilderTest::TearDown();
    }
    // The id is looked up by a point on the base's current body at each call, so a test that gives
    // the base another body has to ask again.
    tvk::Id TopId() const {
        const tvk::BodyPtr b = BodyOf(&base_);
        return b->faceId(FaceThrough(*b, {5, 5, 10}));
    }
    // The inputs are the points or curves of a load; pressure needs none, hence the null default.
    int16_t Run(kelList* inputs = nullptr) { return GEI_DeformFace(&base_, &feature_, inputs, 1); }
    FakeBodyEntity base_{ENT_SOLID};
    FakeFeatureSolid feature_;
};

// The setting is turned into a number of spans: 0 gives 2, 100 gives 15 and 500 gives 60. A
// negative setting is treated like 0.
TEST(DeformSteps, RefinementSpansAndTheFineModelRule) {
    EXPECT_EQ(GEI_DeformSpans(0), 2);
    EXPECT_EQ(GEI_DeformSpans(100), 15);
    EXPECT_EQ(GEI_DeformSpans(500), 60);
    EXPECT_EQ(GEI_DeformSpans(-40), 2);
    const tvk::BodyPtr block = BlockAt(0, 0, 0, 10, 10, 10);
    std::unique_ptr<GEI_DeformModel> model;
    tvk::Outcome why;
    ASSERT_EQ(GEI_PrepareDeformFace(block, 0, &model, &why), 1);
    // Two spans need one split, at the middle of both directions. Splits are given as fractions of
    // the unit square, not in the face's own parameters.
    GEI_RefineDeformable(model.get(), 2, 0);
    ASSERT_EQ(model->deform.splits.size(), 1u);
    EXPECT_EQ(model->deform.splits[0], (std::array<double, 2>{0.5, 0.5}));
    // A face already split into 12 elements is left alone.
    tvk::FaceDeform twelve;
    twelve.face = 0;
    twelve.refineOnly = true;
    // Eleven splits at 1/12 to 11/12 make twelve equal spans in each direction.
    for (int k = 1; k < 12; ++k)
        twelve.splits.push_back({k / 12.0, k / 12.0});
    const tvk::FaceDeformResult fine = tvk::deformFace(*block, twelve);
    ASSERT_TRUE(fine.ok());
    // The same model pointer is used again, so the splits from the first refinement must not show
    // up in the new model.
    ASSERT_EQ(GEI_PrepareDeformFace(fine.body, 0, &model, &why), 1);
    EXPECT_EQ(model->spans[0], 12);
    GEI_RefineDeformable(model.get(), 2, 100);
    EXPECT_TRUE(model->deform.splits.empty());
    // No such face.
    EXPECT_EQ(GEI_PrepareDeformFace(block, 6, &model, &why), 0);
    EXPECT_FALSE(model);
    // The top's middle in the unit square of its spline form, and the faces across its edges.
    const int top = FaceThrough(*block, {5, 5, 10});
    // The parameters are fractions from 0 to 1, so the middle of the top gives 0.5 and 0.5. A
    // point with a NaN coordinate answers 0.
    double u = 0, v = 0;
    ASSERT_EQ(GEI_FacePointParam(block, top, Pt3D(5, 5, 10), &u, &v), 1);
    EXPECT_NEAR(u, 0.5, 1e-9);
    EXPECT_NEAR(v, 0.5, 1e-9);
    EXPECT_EQ(GEI_FacePointParam(block, top, Pt3D(5, 5, std::nan("")), &u, &v), 0);
    // The set merges repeated faces, so a size of 4 means that the top's edges lead to four
    // different neighbours. Neither the top itself nor -1 may be among them.
    std::set<int> across;
    for (int e : block->faceEdges(top))
        across.insert(GEI_OtherFaceOfEdge(*block, top, e));
    EXPECT_EQ(across.size(), 4u);
    EXPECT_EQ(across.count(top), 0u);
    EXPECT_EQ(across.count(-1), 0u);
}

// With n = 4 the face ends up with four spans in each direction and keeps its id.
TEST_F(DeformFeatures, TheSurfaceRefinementSplitsEveryFace) {
    FakeSurfaceEntity sheet;
    const tvk::BodyPtr block = BlockAt(0, 0, 0, 10, 10, 10);
    GiveBody(&sheet, tvk::sheetFromFace(*block, FaceThrough(*block, {5, 5, 10})).body);
    const std::set<tvk::Id> ids = FaceIdSet(*BodyOf(&sheet));
    EXPECT_EQ(GEI_RefineSurfaceEntity(&sheet, 4, 0, 0), 1);
    EXPECT_EQ(tvk::faceSplineSpans(*BodyOf(&sheet), 0), (std::array<int, 2>{4, 4}));
    EXPECT_EQ(FaceIdSet(*BodyOf(&sheet)), ids);
    EXPECT_TRUE(ValidBody(&sheet));
    // n = 0 with the point at the middle of the parameter box: one split there.
    FakeSurfaceEntity other;
    GiveBody(&other, tvk::sheetFromFace(*block, FaceThrough(*block, {5, 5, 10})).body);
    double u0, u1, v0, v1;
    // The point is given in the face's own parameter range, so the middle is worked out from the
    // range read here. One split in each direction turns the face into 2 x 2 spans.
    ASSERT_TRUE(tvk::faceParamRange(*BodyOf(&other), 0, u0, u1, v0, v1).ok());
    EXPECT_EQ(GEI_RefineSurfaceEntity(&other, 0, (u0 + u1) / 2, (v0 + v1) / 2), 1);
    EXPECT_EQ(tvk::faceSplineSpans(*BodyOf(&other), 0), (std::array<int, 2>{2, 2}));
    EXPECT_TRUE(services_.boxes.empty());
}

// The sign of the gain sets the direction: positive swells the solid, negative dents it. Each run
// starts from the base again, so the second case does not build on the first.
TEST_F(DeformFeatures, PressureBulgesTheTopAndKeepsTheSolidClosed) {
    struct Case {
        double gain;
        bool grows;
    } cases[] = {{5.0, true}, {-5.0, false}};
    for (const Case& c : cases) {
        feature_.D1 = c.gain;
        ASSERT_EQ(Run(), 1) << c.gain;
        const tvk::BodyPtr b = BodyOf(&feature_);
        EXPECT_TRUE(ValidBody(&feature_));
        EXPECT_TRUE(tvk::isClosed(*b));
        EXPECT_EQ(FaceIdSet(*b), FaceIdSet(*BodyOf(&base_)));
        EXPECT_EQ(EdgeIdSet(*b), EdgeIdSet(*BodyOf(&base_)));
        // The two checks leave a band of 1e-3 on either side of 1000, so a run that changes
        // nothing fails whichever way the case expects it to go.
        EXPECT_EQ(VolumeOf(&feature_) > 1000.0 + 1e-3, c.grows) << c.gain;
        EXPECT_EQ(VolumeOf(&feature_) < 1000.0 - 1e-3, !c.grows) << c.gain;
    }
    // Gain 0: only the refinement, the shape stays.
    feature_.D1 = 0;
    feature_.S2 = 0;
    ASSERT_EQ(Run(), 1);
    EXPECT_NEAR(VolumeOf(&feature_), 1000.0, 1e-6);
    // The base keeps its own shape after all three runs.
    EXPECT_NEAR(VolumeOf(&base_), 1000.0, 1e-9);
    EXPECT_TRUE(services_.boxes.empty());
}

// The target lies 2.5 above the top, while the nearest side face is about 4.7 away, so the top is
// the face to be found. The pulled surface must then pass through the target.
TEST_F(DeformFeatures, APointPullFindsTheNearestFaceWhenNoneIsNamed) {
    LineClass* handle = nullptr;
    auto line = Polyline({Pt3D(4, 6, 12.5)});
    handle = line.get();
    kelList inputs;
    // The list gets a raw pointer and the local keeps the line, so the line has to live until the
    // run is over.
    inputs.Add(handle);
    feature_.S1 = GEI_DEFORM_POINT;
    feature_.RefFace1 = -1;
    ASSERT_EQ(Run(&inputs), 1);
    EXPECT_LT(Nearest(*BodyOf(&feature_), {4, 6, 12.5}), 1e-4);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_GT(VolumeOf(&feature_), 1000.0);
    // A target at infinity is refused with a message, the body kept.
    const tvk::BodyPtr kept = BodyOf(&feature_);
    auto far = Polyline({Pt3D(4, 6, std::numeric_limits<double>::infinity())});
    kelList farInputs;
    farInputs.Add(far.get());
    EXPECT_EQ(Run(&farInputs), 0);
    EXPECT_EQ(BodyOf(&feature_), kept);
    EXPECT_EQ(services_.boxes.size(), 1u);
}

// The solid in the list is no curve; it must be passed over without stopping the run or causing a
// message.
TEST_F(DeformFeatures, CurveLoadsDrawTheTopTowardsTheCurves) {
    auto curve = Polyline({Pt3D(2, 5, 12), Pt3D(8, 5, 12)});
    FakeBodyEntity notACurve(ENT_SOLID);
    kelList inputs;
    inputs.Add(curve.get());
    inputs.Add(&notACurve);
    feature_.S1 = GEI_DEFORM_CURVES;
    feature_.D1 = 50;
    ASSERT_EQ(Run(&inputs), 1);
    EXPECT_TRUE(ValidBody(&feature_));
    double before = 0, after = 0;
    // The curve runs 2 above the top, so the seven samples add up to 14 before the run. Afterwards
    // the sum must be below 0.8 * 14 = 11.2, which asks for a clear approach but not for contact.
    for (double x = 2; x <= 8; x += 1) {
        before += Nearest(*BodyOf(&base_), {x, 5, 12});
        after += Nearest(*BodyOf(&feature_), {x, 5, 12});
    }
    EXPECT_LT(after, 0.8 * before);
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(DeformFeatures, TheMultiFacePassMovesOnlyTheFaceAndRefusesAHole) {
    // With mode 3 in S4 the top is solved in the multi-face pass while its edges are held.
    feature_.S4 = 3;
    feature_.D1 = 5;
    ASSERT_EQ(Run(), 1);
    const tvk::BodyPtr b = BodyOf(&feature_);
    EXPECT_TRUE(ValidBody(&feature_));
    EXPECT_TRUE(tvk::isClosed(*b));
    EXPECT_GT(VolumeOf(&feature_), 1000.0);
    // The neighbours are where they were: their points stay on the body.
    for (const tvk::Point3& p : {tvk::Point3{0, 5, 5}, tvk::Point3{10, 3, 7}, tvk::Point3{5, 0, 9.9}})
        EXPECT_LT(Nearest(*b, p), 1e-9);
    EXPECT_EQ(FaceIdSet(*b), FaceIdSet(*BodyOf(&base_)));

    // The top with a hole through it: refused, the body kept.
    const tvk::BodyPtr kept = BodyOf(&feature_);
    // The drill goes from z = -1 to z = 11, past both ends of the cube, so the hole passes right
    // through.
    const tvk::BodyPtr drill = tvk::makeCylinderCone({5, 5, -1}, {5, 5, 11}, 1, 1, 1, {6, 5, -1}).body;
    ASSERT_TRUE(drill);
    const tvk::BodyPtr holed =
        tvk::booleanOp(tvk::BooleanKind::subtract, *BlockAt(0, 0, 0, 10, 10, 10), {drill.get()}).body;
    ASSERT_TRUE(holed);
    GiveBody(&base_, holed);
    // The base has another body now, so the id of its top is read again.
    feature_.RefFace1 = TopId();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(BodyOf(&feature_), kept);
    ASSERT_EQ(services_.boxes.size(), 1u);
    // A position of 0 means that the message begins with the text for a hole, so the refusal is
    // for this reason and not for some other failure.
    EXPECT_EQ(services_.boxes[0].text.find(acis_Text(GEI_TEXT_DEFORM_HOLE, "")), 0u);
}

// The position of the face or edge with the id in the body, or -1.
int FaceWithId(const tvk::Body& b, tvk::Id id) {
    for (int f = 0; f < b.faceCount(); ++f)
        if (b.faceId(f) == id)
            return f;
    return -1;
}
// The -1 for a missing id cannot be used as an index, so the callers check the result first.
int EdgeWithId(const tvk::Body& b, tvk::Id id) {
    for (int e = 0; e < b.edgeCount(); ++e)
        if (b.edgeId(e) == id)
            return e;
    return -1;
}

// Modes 1 and 2 solve the top with its four neighbours: the edges they share rise with the
// top and stay shared, the neighbours' far edges and the bottom stay; mode 2 keeps the
// right angle across the shared edges, mode 1 lets it open; mode 3 holds the edges (the
// top rises from them at a slope), mode 4 holds them with the right angle.
TEST_F(DeformFeatures, MultiFaceModesMoveOrHoldTheSharedEdgesAndTheirSlopes) {
    const tvk::BodyPtr base = BodyOf(&base_);
    // Faces and edges are remembered by id, because the deformed body is a different one and its
    // positions need not match the base's.
    const tvk::Id topId = TopId();
    const tvk::Id frontId = base->faceId(FaceThrough(*base, {5, 0, 5}));
    const tvk::Id edgeId = base->edgeId(EdgeThrough(*base, {5, 0, 10}));
    struct Case {
        int16_t mode;
        bool edgeRises;
        bool rightAngle;
    } cases[] = {{1, true, false}, {2, true, true}, {3, false, false}, {4, false, true}};
    // The deform tool's stiffness.
    feature_.D2 = feature_.D3 = 2;
    for (const Case& c : cases) {
        feature_.S4 = c.mode;
        feature_.D1 = 50;
        services_.boxes.clear();
        ASSERT_EQ(Run(), 1) << c.mode;
        const tvk::BodyPtr b = BodyOf(&feature_);
        EXPECT_TRUE(ValidBody(&feature_)) << c.mode;
        EXPECT_TRUE(tvk::isClosed(*b)) << c.mode;
        EXPECT_EQ(FaceIdSet(*b), FaceIdSet(*base)) << c.mode;
        EXPECT_EQ(EdgeIdSet(*b), EdgeIdSet(*base)) << c.mode;
        EXPECT_GT(VolumeOf(&feature_), 1000.0 + 1e-3) << c.mode;
        // The bottom, the upright edges and the corners of the top are where they were.
        for (const tvk::Point3& p : {tvk::Point3{5, 5, 0}, tvk::Point3{0, 0, 5}, tvk::Point3{10, 10, 5},
                                     tvk::Point3{0, 10, 10}, tvk::Point3{5, 0, 0}})
            EXPECT_LT(Nearest(*b, p), 1e-7) << c.mode;
        // The middle of the top's front edge.
        const int edge = EdgeWithId(*b, edgeId);
        ASSERT_GE(edge, 0) << c.mode;
        tvk::Point3 mid;
        double d = 0;
        // The search starts straight above the middle of the front edge. The point found has z =
        // 10 where the edge is held and a greater z where it has risen.
        ASSERT_TRUE(tvk::nearestPoint(*b, edge, {5, 0, 20}, mid, d).ok());
        EXPECT_EQ(mid.z > 10.0 + 1e-3, c.edgeRises) << c.mode << " " << mid.z;
        // The normals of the top and the front there.
        tvk::Point3 normals[2];
        const tvk::Id ids[2] = {topId, frontId};
        for (int k = 0; k < 2; ++k) {
            const int f = FaceWithId(*b, ids[k]);
            ASSERT_GE(f, 0);
            // The search is limited to one face at a time and yields the parameters at which that
            // face's normal is evaluated, so both normals belong to the same point of the shared
            // edge.
            tvk::ClosestPoint on;
            ASSERT_TRUE(tvk::closestPointOnFaces(*b, mid, f, on).ok());
            EXPECT_LT(on.distance, 1e-6) << c.mode;
            tvk::Point3 at;
            ASSERT_TRUE(tvk::evalFace(*b, f, on.u, on.v, at, normals[k]).ok());
        }
        // At a right angle the product is 0, as between (0, 0, 1) and (0, -1, 0) on the plain
        // cube. The absolute value makes the test the same for an edge that opens or closes.
        const double cosine =
            normals[0].x * normals[1].x + normals[0].y * normals[1].y + normals[0].z * normals[1].z;
        EXPECT_EQ(std::abs(cosine) < 1e-6, c.rightAngle) << c.mode << " " << cosine;
        EXPECT_TRUE(services_.boxes.empty()) << c.mode;
    }
}

// A good run comes first, so there is a body to keep. Each case then spoils one aspect of the
// settings and must give one message.
TEST_F(DeformFeatures, BadInputFailsOnceAndKeepsTheBody) {
    feature_.D1 = 5;
    ASSERT_EQ(Run(), 1);
    const tvk::BodyPtr kept = BodyOf(&feature_);
    struct Case {
        const char* what;
        std::function<void(FakeFeatureSolid&)> set;
    } cases[] = {
        {"kind 7", [](FakeFeatureSolid& f) { f.S1 = 7; }},
        {"kind 3", [](FakeFeatureSolid& f) { f.S1 = 3; }},
        {"no face", [](FakeFeatureSolid& f) { f.RefFace1 = 99999; }},
        {"no stiffness", [](FakeFeatureSolid& f) { f.D2 = f.D3 = 0, f.S2 = 0; }},
    };
    for (const Case& c : cases) {
        // The fields are saved and put back, so each case starts from the settings that worked and
        // no fault carries over to the next.
        const int16_t s1 = feature_.S1, s2 = feature_.S2;
        const int32_t face = feature_.RefFace1;
        const double d2 = feature_.D2, d3 = feature_.D3;
        c.set(feature_);
        services_.boxes.clear();
        EXPECT_EQ(Run(), 0) << c.what;
        EXPECT_EQ(BodyOf(&feature_), kept) << c.what;
        EXPECT_EQ(services_.boxes.size(), 1u) << c.what;
        feature_.S1 = s1;
        feature_.S2 = s2;
        feature_.RefFace1 = face;
        feature_.D2 = d2;
        feature_.D3 = d3;
    }
}

// The surface brings its settings through its deform fields, not through the S and D members of a
// feature. The middle of the sheet must move, while the middle of one border stays within 1e-6.
TEST_F(DeformFeatures, ADeformSurfaceDeformsItsFirstFaceOnly) {
    FakeSurfaceEntity sheetBase;
    const tvk::BodyPtr block = BlockAt(0, 0, 0, 10, 10, 10);
    GiveBody(&sheetBase, tvk::sheetFromFace(*block, FaceThrough(*block, {5, 5, 10})).body);
    FakeDeformSurface surface;
    surface.fields.kind = GEI_DEFORM_PRESSURE;
    surface.fields.gain = 500;
    surface.fields.fixed = 1;
    surface.fields.refinement = 20;
    link_Add(&sheetBase, &surface, LINK_SOLID_DEFORM, 0, 0);
    ASSERT_EQ(GEI_DeformFace(&sheetBase, &surface, nullptr, 1), 1);
    const tvk::BodyPtr b = BodyOf(&surface);
    EXPECT_TRUE(ValidBody(&surface));
    EXPECT_EQ(FaceIdSet(*b), FaceIdSet(*BodyOf(&sheetBase)));
    EXPECT_GT(Nearest(*b, {5, 5, 10}), 1e-3);
    EXPECT_LT(Nearest(*b, {0, 5, 10}), 1e-6);
    // TearDown removes only the links of feature_, so this local surface drops its own before it
    // goes out of scope.
    link_RemoveAll(&surface, 0, 0);
}

// An entity without a body answers 0; the plain cube answers 1.
TEST_F(DeformFeatures, TheBodyCheckAnswersTheRealResult) {
    FakeBodyEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_TrimBodyFaces(&empty), 0);
    EXPECT_EQ(GEI_TrimBodyFaces(&base_), 1);
}

// With the first curve null the call answers 0 and the output pointer stays null.
TEST_F(DeformFeatures, TheBridgeNeedsAllThreeCurves) {
    auto a = Polyline({Pt3D(-2, 2, 0), Pt3D(0, 0, 0)});
    auto b = Polyline({Pt3D(9, -1, 0), Pt3D(6, 2, 0)});
    EntData* out = nullptr;
    EXPECT_EQ(GEI_DeformBridgeCurve(nullptr, b.get(), a.get(), &out), 0);
    EXPECT_EQ(out, nullptr);
}

}  // namespace
}  // namespace torvex::test
