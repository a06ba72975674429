// The Rotate and Mirror tools on real lines, a fake solid and the real
// history: the rotation of three points (0 and 180 degrees on the start ray
// and its opposite, collinear points about the work-plane normal, coincident
// points refused), one rotation as one command, typed angles that only store
// before a rotation and replace the last rotation (or copy) after one but
// never undo the user's own commands (they turn what is there instead); the reflection matrix, the rounding
// of the remembered mode, the refused planes, and the sketch constraints handed the plane, the originals and
// the copies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/math/xform_build.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/xform/xform_mirror.h"
#include "modeling/tools/xform/xform_rotate.h"
#include "modeling/tools/xform/xform_step.h"
#include "modeling/xform/xform_services.h"
#include "tests/xform/xform_texts.h"

namespace torvex::test {
namespace {

class RotateMirror : public XFormTextsFixture {
  protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int16_t i = 0; i < history.CountUndo(); ++i)
            names.push_back(history.UndoCmdAt(i)->Name());
        return names;
    }
    void TwoLines() {
        a_ = ModelLine({1, 0, 0}, {2, 0, 0});
        b_ = ModelLine({0, 1, 0}, {0, 2, 0});
        gSelect->Select(a_, false, 1, true);
        gSelect->Select(b_, false, 1, true);
    }
    static int16_t TypeAngle(double angle, int16_t live = 0) {
        EditBarTexts texts;
        texts[0] = std::to_string(angle);
        return xform_RotateAngleCallback(texts, nullptr, 0, live);
    }
    static int16_t TypeCentreAndAngle(const Pt3D& centre, double angle) {
        EditBarTexts texts;
        texts[0] = std::to_string(centre.x);
        texts[1] = std::to_string(centre.y);
        texts[2] = std::to_string(centre.z);
        texts[3] = std::to_string(angle);
        return xform_RotateBarCallback(texts, nullptr, 0, 0);
    }
    // The live lines whose first point is near p.
    int LinesStartingAt(const Pt3D& p) const {
        int n = 0;
        for (EntListElement* e = EntListClass::GetHead(&model_); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity->Type() == ENT_LINE && entity->Flags().deleteState == ENT_LIVE &&
                (entity->RefPts(0) - p).Length() < 1e-9)
                ++n;
        }
        return n;
    }
    LineClass* a_ = nullptr;
    LineClass* b_ = nullptr;
};

TEST_F(RotateMirror, ThreePointsGiveTheAngleThatCarriesTheStartOntoTheEnd) {
    struct Case {
        Pt3D end;
        double angle;
    };
    const Pt3D centre(1, 1, 0);
    const Pt3D start(3, 1, 0);
    for (const Case& c : {Case{{5, 1, 0}, 0.0}, Case{{-4, 1, 0}, 180.0}, Case{{1, 4, 0}, 90.0},
                          Case{{1, -2, 0}, 90.0}, Case{{2, 2, 0}, 45.0}}) {
        SCOPED_TRACE(c.angle);
        double angle = -1.0;
        Pt3D axis;
        ASSERT_TRUE(xform_RotationFromPoints(centre, start, c.end, &angle, &axis));
        EXPECT_NEAR(std::fmod(angle + 360.0, 360.0), c.angle, 1e-9);
        // The rotation carries the start point onto the ray towards the end.
        Matrix3D m;
        Matrix3D_RotationAboutAxis(centre, axis, angle, &m);
        Pt3D turned;
        Matrix3D_TransformPoint(&turned, start, m);
        Pt3D want = c.end - centre;
        want.Normalize();
        ExpectNearPt(turned, centre + want * 2.0);
        if (c.angle == 0.0 || c.angle == 180.0) {
            EXPECT_NEAR(std::abs(axis.z), 1.0, 1e-12) << "collinear points turn about the work-plane normal";
        }
    }
    // Coincident points, each pair.
    double angle = 0.0;
    Pt3D axis;
    EXPECT_FALSE(xform_RotationFromPoints(centre, centre, start, &angle, &axis));
    EXPECT_FALSE(xform_RotationFromPoints(centre, start, centre + Pt3D(0, 0, 1e-7), &angle, &axis));
    EXPECT_FALSE(xform_RotationFromPoints(centre, start, start, &angle, &axis));
}

TEST_F(RotateMirror, ARotationIsOneCommandAndATypedAngleReplacesIt) {
    TwoLines();
    TypeAngle(30);
    EXPECT_EQ(gXForm.rotateAngle, 30.0) << "an angle typed before any rotation is stored";
    EXPECT_EQ(history.CountUndo(), 0);
    ExpectNearPt(a_->RefPts(0), {1, 0, 0});

    ASSERT_EQ(xform_RotateOnce({0, 0, 0}, {0, 0, 1}, 90, XFORM_TEXT_ROTATE_UNDO), 1);
    ExpectNearPt(a_->RefPts(0), {0, 1, 0});
    ExpectNearPt(b_->RefPts(1), {-2, 0, 0});
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(XFORM_TEXT_ROTATE_UNDO)}));
    EXPECT_EQ(gXForm.lastOpKind, XFORM_LAST_OP_REDOABLE);

    TypeAngle(180);
    ExpectNearPt(a_->RefPts(0), {-1, 0, 0});
    ExpectNearPt(b_->RefPts(1), {0, -2, 0});
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(XFORM_TEXT_ROTATE_UNDO)}));

    // Option 0's bar: a typed centre and angle replace it again.
    TypeCentreAndAngle({1, 0, 0}, 90);
    ExpectNearPt(a_->RefPts(0), {1, 0, 0});
    ExpectNearPt(a_->RefPts(1), {1, 1, 0});
    EXPECT_EQ(history.CountUndo(), 1);
}

TEST_F(RotateMirror, WithControlTheTypedAngleReplacesTheCopy) {
    TwoLines();
    gXForm.copyToggle = 1;
    ASSERT_EQ(xform_RotateOnce({0, 0, 0}, {0, 0, 1}, 90, XFORM_TEXT_ROTATE_UNDO), 1);
    gXForm.copyToggle = 0;
    EXPECT_EQ(LiveCount(ENT_LINE), 4);
    EXPECT_EQ(LinesStartingAt({0, 1, 0}), 2) << "line B and the copy of A";
    TypeAngle(180);
    EXPECT_EQ(LiveCount(ENT_LINE), 4) << "the copy was replaced, not added to";
    EXPECT_EQ(LinesStartingAt({0, 1, 0}), 1);
    EXPECT_EQ(LinesStartingAt({-1, 0, 0}), 1);
    // The originals stay.
    ExpectNearPt(a_->RefPts(0), {1, 0, 0});
    EXPECT_EQ(history.CountUndo(), 1);
}

// After Edit > Undo and another command, a typed angle turns the lines from
// where they are and the user's command stays.
TEST_F(RotateMirror, AfterUndoOrAnotherCommandATypedAngleUndoesNothingOfTheUsers) {
    TwoLines();
    ASSERT_EQ(xform_RotateOnce({0, 0, 0}, {0, 0, 1}, 90, XFORM_TEXT_ROTATE_UNDO), 1);
    undo_Undo(0);
    InCommand("User's line", [&] {
        LineClass* l = ModelLine({5, 5, 0}, {6, 5, 0});
        l->Undo(UNDO_REMOVE, 0);
        return 0;
    });
    TypeAngle(180);
    EXPECT_EQ(Names(), (std::vector<std::string>{"User's line", Text(XFORM_TEXT_ROTATE_UNDO)}));
    ExpectNearPt(a_->RefPts(0), {-1, 0, 0});
    EXPECT_EQ(LiveCount(ENT_LINE), 3);
}

TEST_F(RotateMirror, ARotatedSolidTurnsItsBody) {
    FakeBodySolid* solid = ModelBlock({2, 1, 0.5}, 4, 2, 1);
    // A primitive moves in place (a feature solid would be hidden behind an instance).
    solid->Flags().shown = 1;
    solid->primitive = true;
    gSelect->Select(solid, false, 1, true);
    ASSERT_EQ(xform_RotateOnce({0, 0, 0}, {0, 0, 1}, 90, XFORM_TEXT_ROTATE_UNDO), 1);
    EXPECT_NEAR(Box(solid).min.x, -2, 1e-6);
    EXPECT_NEAR(Box(solid).max.y, 4, 1e-6);
    EXPECT_NEAR(VolumeOf(solid), 8, 1e-6);
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(XFORM_TEXT_ROTATE_UNDO)}));
}

TEST_F(RotateMirror, TheReflectionMapsPointsThroughItsPlane) {
    struct Case {
        Pt3D point, normal, from, to;
    };
    const double r = 1 / std::sqrt(2.0);
    for (const Case& c :
         {Case{{0, 0, 5}, {0, 0, 1}, {1, 2, 3}, {1, 2, 7}}, Case{{2, 0, 0}, {1, 0, 0}, {0, 1, 1}, {4, 1, 1}},
          Case{{0, -1, 0}, {0, 1, 0}, {3, 1, 0}, {3, -3, 0}},
          Case{{1, 1, 0}, {r, r, 0}, {0, 0, 0}, {2, 2, 0}}}) {
        const Matrix3D m = xform_MirrorMatrix(c.point, c.normal);
        EXPECT_EQ(m.GetType(), MATRIX3D_MIRROR);
        ExpectNearPt(m.GetOriginPoint(), c.point);
        ExpectNearPt(m.GetXAxis(), c.normal);
        Pt3D mapped;
        Matrix3D_TransformPoint(&mapped, c.from, m);
        ExpectNearPt(mapped, c.to);
    }
}

TEST_F(RotateMirror, TheRememberedModeRoundsHalvesAwayFromZero) {
    const std::vector<std::pair<double, int>> cases = {{1, 1},   {2.4, 2},   {2.5, 3}, {4.49, 4},
                                                       {0.4, 0}, {-2.5, -3}, {5, 5},   {NAN, 0}};
    for (const auto& [value, mode] : cases)
        EXPECT_EQ(xform_MirrorMode(value), mode) << value;
    EXPECT_EQ(xform_MirrorPlaneNormal(2).z, 1.0);
    EXPECT_EQ(xform_MirrorPlaneNormal(3).x, 1.0);
    EXPECT_EQ(xform_MirrorPlaneNormal(4).y, 1.0);
}

TEST_F(RotateMirror, PlanesThatAreNoPlanesAreRefused) {
    Pt3D normal;
    Pt3D point;
    // A line along the work-plane normal, and two coincident points.
    EXPECT_FALSE(xform_MirrorPlaneOfLine({1, 1, 0}, {1, 1, 4}, {0, 0, 1}, &normal, &point));
    EXPECT_FALSE(xform_MirrorPlaneOfLine({1, 1, 0}, {1, 1, 0}, {0, 0, 1}, &normal, &point));
    ASSERT_TRUE(xform_MirrorPlaneOfLine({1, 1, 0}, {3, 1, 0}, {0, 0, 1}, &normal, &point));
    ExpectNearPt(point, {1, 1, 0});
    EXPECT_NEAR(std::abs(normal.y), 1.0, 1e-12);
    // Three points on one line, then three that make a plane.
    EXPECT_FALSE(xform_MirrorPlaneOfPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, &normal, &point));
    ASSERT_TRUE(xform_MirrorPlaneOfPoints({0, 0, 3}, {1, 0, 3}, {0, 1, 3}, &normal, &point));
    EXPECT_NEAR(std::abs(normal.z), 1.0, 1e-12);
    ExpectNearPt(point, {0, 0, 3});
}

// The sketch constraints as a spy.
class SymmetrySpy : public XFormServices {
  public:
    SymmetrySpy() { xform_SetServices(this); }
    ~SymmetrySpy() override { xform_SetServices(nullptr); }
    SymmetrySpy(const SymmetrySpy&) = delete;
    SymmetrySpy& operator=(const SymmetrySpy&) = delete;
    void MirrorSymmetry(const Pt3D& p, const Pt3D& n, const kelList& originals,
                        const kelList& copies) override {
        ++calls;
        point = p;
        normal = n;
        originalCount = originals.GetCount();
        copyCount = copies.GetCount();
    }
    int calls = 0;
    Pt3D point, normal;
    int32_t originalCount = -1;
    int32_t copyCount = -1;
};

TEST_F(RotateMirror, AMirroredCopyIsHandedToTheSketchConstraintsWithItsPlane) {
    TwoLines();
    SymmetrySpy spy;
    gXForm.copyToggle = 1;
    ASSERT_EQ(xform_MirrorOnce({0, 0, 5}, {0, 0, 1}), 1);
    EXPECT_EQ(spy.calls, 1);
    ExpectNearPt(spy.point, {0, 0, 5});
    ExpectNearPt(spy.normal, {0, 0, 1});
    EXPECT_EQ(spy.originalCount, 2);
    EXPECT_EQ(spy.copyCount, 2);
    EXPECT_EQ(LiveCount(ENT_LINE), 4);
    EXPECT_EQ(LinesStartingAt({1, 0, 10}), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(XFORM_TEXT_MIRROR_UNDO)}));
    // A move in the plane x = 2 hands no copies.
    gXForm.copyToggle = 0;
    gSelect->DeselectAll(false);
    gSelect->Select(a_, false, 1, true);
    ASSERT_EQ(xform_MirrorOnce({2, 0, 0}, {1, 0, 0}), 1);
    ExpectNearPt(a_->RefPts(0), {3, 0, 0});
    EXPECT_EQ(spy.calls, 2);
    EXPECT_EQ(spy.copyCount, 0);
}

TEST_F(RotateMirror, AMirroredSolidIsReflectedInOneStep) {
    FakeBodySolid* solid = ModelBlock({2, 1, 0.5}, 4, 2, 1);
    // A primitive moves in place (a feature solid would be hidden behind an instance).
    solid->Flags().shown = 1;
    solid->primitive = true;
    gSelect->Select(solid, false, 1, true);
    ASSERT_EQ(xform_MirrorOnce({0, 0, 5}, {0, 0, 1}), 1);
    EXPECT_NEAR(Box(solid).min.z, 9, 1e-6);
    EXPECT_NEAR(Box(solid).max.z, 10, 1e-6);
    EXPECT_NEAR(VolumeOf(solid), 8, 1e-6) << "the reflected body is not turned inside out";
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(XFORM_TEXT_MIRROR_UNDO)}));
}

}  // namespace
}  // namespace torvex::test
