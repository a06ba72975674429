// The feature pages in the program's wiring (Qt offscreen) over features
// the kernel really builds: a value typed and applied rebuilds the feature
// from it, valid, with the volume of the new value (closed forms, 1e-9
// relative) and the face ids of the faces that stay; a value the feature's
// builder refuses fails the regeneration, which says so once and leaves
// the value, the body and the undo history as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "modeling/acis/features/move.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/dialogs/properties/entedit_dialog.h"
#include "modeling/dialogs/properties/solid/solid_feature_pages.h"
#include "modeling/dialogs/properties/solid/solid_point_pages.h"
#include "modeling/dialogs/properties/solid/solid_profile_pages.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/query.h"
#include "tests/dialogs/properties/solid_page_harness.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr uint32_t kTextRegenerationFailed = 1627;
constexpr uint32_t kTextWindowTitle = 1628;

std::set<int32_t> FaceIds(const SolidClass* s) {
    if (!s->Body())
        return {};
    return {s->Body()->faceIds().begin(), s->Body()->faceIds().end()};
}

// The id of the face whose middle lies highest with its normal up.
int32_t TopFace(const SolidClass* s) {
    const tvk::Body& body = *s->Body();
    int32_t best = -1;
    double top = -1e30;
    for (int i = 0; i < body.faceCount(); ++i) {
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        tvk::Point3 p, n;
        if (!tvk::faceParamRange(body, i, u0, u1, v0, v1).ok() ||
            !tvk::evalFace(body, i, (u0 + u1) / 2, (v0 + v1) / 2, p, n).ok())
            continue;
        if (n.z > 0.99 && p.z > top) {
            top = p.z;
            best = body.faceId(i);
        }
    }
    return best;
}

class SolidValueRebuilds : public SolidPageHarness {
  public:
    // A closed outline through the corners, in the model.
    LineClass* Outline(std::vector<Pt3D> corners) {
        auto* line = new LineClass();
        corners.push_back(corners.front());
        line->AssignPts(corners.data(), static_cast<int32_t>(corners.size()));
        line->Update();
        EXPECT_TRUE(ModelList->Append(line));
        return line;
    }
    // A feature of the subtype over its input, built by the kernel.
    template <class Solid = SolidClass>
    Solid* Feature(uint8_t sub, EntData* input, uint8_t link, const std::function<void(SolidClass&)>& set) {
        auto* s = new Solid();
        s->SetSubType(sub);
        set(*s);
        link_Add(input, s, link, 0, 1);
        s->Update();
        return Add(s);
    }

    // A thickening of the top face of a 10 x 10 x 1 plate by 1.
    SolidClass* ThickenedPlate() {
        SolidClass* plate = AddBlock(10, 10, 1);
        const int32_t top = TopFace(plate);
        return Feature(242, plate, LINK_SOLID_THICKEN, [top](SolidClass& s) {
            s.data.D1 = 1, s.data.L1 = top;
            s.RefFace1() = top;
        });
    }
    // The top face of a 2 x 3 x 4 block offset by 0.5.
    SolidClass* OffsetBlock() {
        SolidClass* block = AddBlock(2, 3, 4);
        const int32_t top = TopFace(block);
        return Feature<TaperSolidClass>(solidsub::offsetFace, block, LINK_SOLID_OFFSET_FACE,
                                        [top](SolidClass& s) {
                                            s.data.D1 = 0.5;
                                            s.RefFace1() = top;
                                            static_cast<TaperSolidClass&>(s).SetFaceRecord(top, -1, 0.5);
                                        });
    }

    // A 2 x 3 x 4 block stretched 1 along its height.
    SolidClass* StretchedBlock() {
        SolidClass* block = AddBlock(2, 3, 4);
        return Feature(52, block, LINK_SOLID_STRETCH, [](SolidClass& s) {
            const Pt3D ends[2] = {{0, 0, 0}, {0, 0, 4}};
            s.AssignPts(ends, 2);
            s.data.D2 = 1, s.data.D3 = 1;
        });
    }
    // The top face of a 2 x 3 x 4 block moved 1 up.
    SolidClass* MovedTop() {
        SolidClass* block = AddBlock(2, 3, 4);
        const int32_t top = TopFace(block);
        return Feature<TaperSolidClass>(solidsub::moveFace, block, LINK_SOLID_MOVE_FACE,
                                        [top](SolidClass& s) {
                                            const Pt3D ends[2] = {{0, 0, 4}, {0, 0, 5}};
                                            s.AssignPts(ends, 2);
                                            s.data.S4 = GEI_MOVE_FACES;
                                            s.RefFace1() = top;
                                            static_cast<TaperSolidClass&>(s).SetFaceRecord(top, -1, 0.0);
                                        });
    }

  protected:
    static void ExpectVolume(const SolidClass* s, double expected, const char* what, double relative = 1e-9) {
        EXPECT_NEAR(Volume(s), expected, relative * expected) << what;
        ASSERT_TRUE(s->Body());
        EXPECT_TRUE(tvk::isValid(*s->Body())) << what;
    }
    // Types the value into the field of the solid's page and applies it.
    static void Edit(SolidClass* s, int32_t field, const char* value) {
        SelectSolids({s});
        Type(field, value);
        Apply();
    }
};

TEST_F(SolidValueRebuilds, TypedValuesRebuildTheFeaturesWithTheirVolumesAndFaceIds) {
    struct Case {
        const char* name;
        std::function<SolidClass*(SolidValueRebuilds&)> make;
        int32_t field;
        const char* typed;
        double before, after;
        double relative = 1e-9;
    };
    const Case cases[] = {
        {"an extrusion of a 2 x 3 rectangle, 5 then 7",
         [](SolidValueRebuilds& t) {
             LineClass* profile = t.Outline({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}});
             return t.Feature(4, profile, LINK_SOLID_EXTRUDE_VEC, [](SolidClass& s) {
                 s.data.S1 = 1, s.data.S2 = 2, s.data.D1 = 5, s.data.D7 = 1;
             });
         },
         EXTRUDEPAGE_LENGTH, "7", 30, 42},
        {"a lathe of that rectangle, 360 then 180 degrees",
         [](SolidValueRebuilds& t) {
             LineClass* profile = t.Outline({{1, 0, 0}, {3, 0, 0}, {3, 0, 3}, {1, 0, 3}});
             return t.Feature(1, profile, LINK_SOLID_LATHE_AXIS, [](SolidClass& s) {
                 const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 1}};
                 s.AssignPts(axis, 2);
                 s.data.D1 = 360;
             });
         },
         LATHEPAGE_ANGLE, "180", 2 * kPi * 2 * 6, kPi * 2 * 6},
        // The slab grows on the plate it was made from.
        {"a thickened 10 x 10 face, 1 then 2", [](SolidValueRebuilds& t) { return t.ThickenedPlate(); },
         THICKENPAGE_THICKNESS, "2", 100 + 100, 100 + 200},
        {"a block's top offset by 0.5, then 1", [](SolidValueRebuilds& t) { return t.OffsetBlock(); },
         OFFSETPAGE_DISTANCE, "1", 2 * 3 * 4.5, 2 * 3 * 5},
        // A stretch of 0 is no fault: the block as it was.
        {"a block stretched 1 along its height, then 0",
         [](SolidValueRebuilds& t) { return t.StretchedBlock(); }, STRETCHPAGE_DISTANCE, "0", 2 * 3 * 5,
         2 * 3 * 4},
        {"an ellipsoid's first axis, 2 then 8",
         [](SolidValueRebuilds& t) { return t.Add(new EllipsoidClass(Pt3D(1, 2, 3), 1, 2, 3)); },
         // The kernel's ellipsoid is a stretched sphere made exact B-spline
         // surfaces, whose volume integrates to 1e-8.
         ELLIPSOIDPAGE_AXIS, "8", 4.0 / 3.0 * kPi * 6, 4.0 / 3.0 * kPi * 24, 1e-8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = c.make(*this);
        ASSERT_NE(s, nullptr);
        ExpectVolume(s, c.before, "as made", c.relative);
        const std::set<int32_t> before = FaceIds(s);
        const int16_t undo = UndoCount();
        Edit(s, c.field, c.typed);
        EXPECT_TRUE(ShownBoxes().empty()) << ShownBoxes().front().text;
        ExpectVolume(s, c.after, "as typed", c.relative);
        EXPECT_EQ(UndoCount(), undo + 1);
        const std::set<int32_t> after = FaceIds(s);
        EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()))
            << "the faces that stay keep their ids";
        // One Undo gives the value and the volume back.
        undo_Undo(0);
        ExpectVolume(s, c.before, "undone", c.relative);
    }
}

TEST_F(SolidValueRebuilds, ValuesTheBuildersRefuseLeaveTheFeatureAndTheHistoryAsTheyWere) {
    struct Case {
        const char* name;
        std::function<SolidClass*(SolidValueRebuilds&)> make;
        std::vector<std::pair<int32_t, const char*>> typed;
    };
    const Case cases[] = {
        {"a thickness of 0",
         [](SolidValueRebuilds& t) { return t.ThickenedPlate(); },
         {{THICKENPAGE_THICKNESS, "0"}}},
        {"an offset of 0",
         [](SolidValueRebuilds& t) { return t.OffsetBlock(); },
         {{OFFSETPAGE_DISTANCE, "0"}}},
        {"an offset deeper than the block",
         [](SolidValueRebuilds& t) { return t.OffsetBlock(); },
         {{OFFSETPAGE_DISTANCE, "-5"}}},
        {"a top face moved down through the block",
         [](SolidValueRebuilds& t) { return t.MovedTop(); },
         {{MOVEPAGE_DISTANCE, "6"}, {MOVEPAGE_X + 2, "-1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* s = c.make(*this);
        ASSERT_NE(s, nullptr);
        const double volume = Volume(s);
        const double own = s->data.D1;
        const Pt3D moved = s->NumDefPts() > 1 ? s->RefPts(1) : Pt3D();
        const std::set<int32_t> faces = FaceIds(s);
        const int16_t undo = UndoCount();
        ShownBoxes().clear();
        SelectSolids({s});
        for (const auto& [field, text] : c.typed)
            Type(field, text);
        Apply();
        EXPECT_EQ(BoxesSaid(kTextRegenerationFailed, kTextWindowTitle), 1);
        EXPECT_DOUBLE_EQ(s->data.D1, own);
        EXPECT_EQ(s->NumDefPts() > 1 ? s->RefPts(1) : Pt3D(), moved);
        EXPECT_NEAR(Volume(s), volume, 1e-9 * volume);
        EXPECT_EQ(FaceIds(s), faces);
        EXPECT_EQ(UndoCount(), undo);
    }
}

}  // namespace
}  // namespace torvex::test
