// Section views on real kernel bodies: the section of a drilled block bounds one region
// with a hole and one hatch fills it; hidden lines behind the cut only when asked for;
// one hatch per cut solid turned 45 degrees from the one before, reused by a
// regeneration and retired when fewer solids are cut; shaded modes keep the cut pieces;
// the camera frames of the styles and a reversed mark; an aligned section unfolding its
// second segment into the first one's plane; and the section of a mesh.
#include "modeling/cad_entities/views/auxview_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/base/lasterror.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/secdim.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hatches/hatch.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/cad_entities/mesh/mesh_slice.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/cad_entities/views/auxview_display.h"
#include "modeling/display/view/view.h"
#include "modeling/drafting/hatching/hatch_library.h"
#include "modeling/ports/status_port.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/curve_kinds.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

class QuietStatus : public StatusPort {
  public:
    void ui_ShowStatus(int16_t, int16_t, const char*) override {}
};

class SectionLinks : public LinkServices {
  public:
    EntData* curve_FindCounterpart(EntData& old, kelList& fresh) override {
        return auxview_FindCounterpart(old, fresh);
    }
};

// Samples of a curve, t from 0 to 1.
std::vector<Pt3D> Samples(CurveClass& c, int n = 96) {
    std::vector<Pt3D> out;
    for (int i = 0; i <= n; ++i) {
        Pt3D p;
        if (c.Evaluate(0, static_cast<double>(i) / n, &p, nullptr) == 1)
            out.push_back(p);
    }
    return out;
}

// Whether the point (y, z) lies inside the region the curves bound in a plane x = const:
// the parity of the crossings of a ray towards +y, whatever the curves' directions.
bool InsideYZ(const std::vector<std::vector<Pt3D>>& polylines, double y, double z) {
    int crossings = 0;
    for (const auto& pl : polylines)
        for (size_t i = 0; i + 1 < pl.size(); ++i) {
            const Pt3D& a = pl[i];
            const Pt3D& b = pl[i + 1];
            if ((a.z > z) == (b.z > z))
                continue;
            const double t = (z - a.z) / (b.z - a.z);
            if (a.y + t * (b.y - a.y) > y)
                ++crossings;
        }
    return crossings % 2 == 1;
}

double TotalLength(const std::vector<CurveClass*>& curves) {
    double total = 0;
    for (CurveClass* c : curves) {
        const std::vector<Pt3D> s = Samples(*c, 400);
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            const Pt3D d = s[i + 1] - s[i];
            total += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }
    }
    return total;
}

// A front view (looking along +y, up z) of the bodies, and a section view of it.
class SectionView : public ::testing::Test {
  protected:
    void SetUp() override {
        SYS_SetLastError(0);
        gCurHatchPattern = HatchDef();
        ModelList = &model_;
        status_SetPort(&status_);
        parent_.SetSubType(AUXVIEW_MODEL);
        parent_.SetCamera(Camera(Pt3D(0, -100, 0), Pt3D(0, 0, 1)));
        parent_.SetPtsArray({Pt3D(0, 10, 0), Pt3D(10, 0, 0)});
        model_.Append(&parent_);
        view_.SetSubType(AUXVIEW_SECTION);
        view_.SetCamera(Camera(Pt3D(0, -100, 0), Pt3D(0, 0, 1)));
        view_.Settings().shadeMode = 7;
        view_.Settings().hiddenLineMode = 0;
        view_.Settings().sectionOptionA = 1;
        view_.Settings().sectionOptionB = 1;
        view_.Settings().edgePens = {255, 255, 0, 0, 0};
        // A vertical cutting line through the origin: the plane x = 0.
        view_.SetPtsArray({Pt3D(50, 10, 0), Pt3D(60, 0, 0), Pt3D(0, -1.5, 0), Pt3D(0, -1.5, 1)});
        model_.Append(&view_);
        link_Add(&parent_, &view_, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
    }
    void TearDown() override {
        status_SetPort(nullptr);
        for (auto& b : bodies_)
            model_.RemoveEntity(b.get());
        model_.RemoveEntity(&view_);
        model_.RemoveEntity(&parent_);
        model_.Reset();
        ModelList = previous_;
        gCurHatchPattern = HatchDef();
        SYS_SetLastError(0);
    }
    static std::unique_ptr<ViewClass> Camera(const Pt3D& eye, const Pt3D& up) {
        auto camera = std::make_unique<ViewClass>();
        camera->SetEyeAndTarget(eye, Pt3D(0, 0, 0), up);
        return camera;
    }
    FakeBodyEntity* AddSolid(const tvk::BodyPtr& body) {
        bodies_.push_back(std::make_unique<FakeBodyEntity>(ENT_SOLID));
        FakeBodyEntity* e = bodies_.back().get();
        GEI_ReplaceBody(e, KernelObject::OfBody(body), true);
        model_.Append(e);
        link_Add(e, &parent_, LINK_AUXVIEW_PARENT, 0, LINK_STATE_NORMAL);
        return e;
    }
    // A block 4 x 2 x 3 about (0, 0, z) with a hole of radius 0.5 along x.
    FakeBodyEntity* AddDrilledBlock(double z) {
        tvk::Frame f;
        f.origin = tvk::Point3{0, 0, z};
        const tvk::OpResult block = tvk::makeBlock(f, 4, 2, 3);
        const tvk::OpResult hole = tvk::makeCylinderCone(tvk::Point3{-3, 0, z}, tvk::Point3{3, 0, z}, 0.5,
                                                         0.5, 0.5, tvk::Point3{0, 1, 0});
        EXPECT_TRUE(block.ok() && hole.ok());
        const tvk::OpResult drilled = tvk::subtract(*block.body, *hole.body);
        EXPECT_TRUE(drilled.ok());
        return AddSolid(drilled.body);
    }
    std::vector<EntData*> Children(uint8_t type) {
        kelList list;
        view_.CollectChildren(type, &list);
        std::vector<EntData*> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(static_cast<EntData*>(list.GetAt(i)));
        return out;
    }
    std::vector<CurveClass*> Curves() {
        std::vector<CurveClass*> out;
        for (EntData* e : Children(LINK_AUXVIEW_CHILD))
            if (auto* c = dynamic_cast<CurveClass*>(e))
                out.push_back(c);
        return out;
    }
    std::vector<HatchClass*> Hatches() {
        std::vector<HatchClass*> out;
        for (EntData* e : Children(LINK_AUXVIEW_VIEWDEPEND))
            if (auto* h = dynamic_cast<HatchClass*>(e); h != nullptr && e->IsSubType() == HATCH_SECTION)
                out.push_back(h);
        return out;
    }
    bool InModelList(const EntData* e) {
        for (EntListElement* at = model_.GetHead(); at != nullptr; at = EntListClass::Next(at))
            if (at->GetEntity() == e)
                return true;
        return false;
    }

    TempDir dir_;
    AppSettingsScope app_;
    CurveKindsScope kinds_;
    RecordingAcisServices acis_;
    AcisServicesScope acisScope_{&acis_};
    SectionLinks links_;
    LinkServicesScope linkScope_{&links_};
    QuietStatus status_;
    EntListClass model_;
    EntListClass* previous_ = ModelList;
    AuxViewClass parent_;
    AuxViewClass view_;
    std::vector<std::unique_ptr<FakeBodyEntity>> bodies_;
};

TEST_F(SectionView, DrilledBlockGivesOneRegionWithAHoleAndOneHatchInsideIt) {
    AddDrilledBlock(0);
    ASSERT_TRUE(view_.Regenerate(true));
    const std::vector<CurveClass*> curves = Curves();
    ASSERT_FALSE(curves.empty());
    std::vector<std::vector<Pt3D>> polylines;
    for (CurveClass* c : curves) {
        polylines.push_back(Samples(*c));
        for (const Pt3D& p : polylines.back())
            EXPECT_NEAR(p.x, 0.0, 1e-6);
        EXPECT_EQ(c->Flags().ownerViewId, view_.GetId());
        EXPECT_TRUE(InModelList(c));
    }
    // The rectangle's and the hole's perimeters, and the area between them.
    EXPECT_NEAR(TotalLength(curves), 2 * (2 + 3) + 2 * kPi * 0.5, 1e-3);
    const int n = 240;
    int inside = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            inside += InsideYZ(polylines, -1.25 + 2.5 * (i + 0.5) / n, -1.75 + 3.5 * (j + 0.5) / n) ? 1 : 0;
    EXPECT_NEAR(inside * (2.5 * 3.5) / (n * n), 6.0 - kPi * 0.25, 0.02);
    EXPECT_FALSE(InsideYZ(polylines, 0, 0));

    // One section hatch, bounded by exactly the section curves, its lines inside the region.
    const std::vector<HatchClass*> hatches = Hatches();
    ASSERT_EQ(hatches.size(), 1u);
    std::vector<EntData*> bounds;
    ASSERT_TRUE(hatches[0]->CollectBoundaries(&bounds));
    EXPECT_EQ(std::set<EntData*>(bounds.begin(), bounds.end()),
              std::set<EntData*>(curves.begin(), curves.end()));
    std::vector<EntData*> lines;
    hatches[0]->Explode(&lines);
    EXPECT_GT(lines.size(), 5u);
    for (EntData* line : lines) {
        const Pt3D mid = (*line->AccessPts(0) + *line->AccessPts(1)) * 0.5;
        EXPECT_TRUE(InsideYZ(polylines, mid.y, mid.z)) << mid.y << " " << mid.z;
        delete line;
    }
}

// What a drawing view asks of the window when it draws: only the entities it draws
// are kept.
class EntityRecorder : public AuxViewDrawPort {
  public:
    bool HasPort() const override { return true; }
    void WindowSize(int16_t* w, int16_t* h) const override {
        *w = 400;
        *h = 200;
    }
    void DrawEntity(EntData& e, int) override { drawn.insert(&e); }
    std::set<EntData*> drawn;
};

// A view whose hidden-line mode draws nothing (0, the mode new views get) still shows its
// cut: the shading pass makes the section curves and the hatch once, the hidden-line pass
// adds nothing, and the sheet's second drawing pass draws them all. Drawn straight after
// its regeneration the view is in its hidden-line mode and shows no contents, which is
// why whoever makes a section view redraws the window.
TEST_F(SectionView, HiddenLineModeZeroStillShowsTheCutCurvesAndTheHatch) {
    AddDrilledBlock(0);
    ASSERT_TRUE(view_.Regenerate(true));
    const std::vector<CurveClass*> curves = Curves();
    ASSERT_FALSE(curves.empty()) << "a section in hidden-line mode 0 made no curves";
    for (CurveClass* c : curves) {
        EXPECT_EQ(c->Flags().deleteState, ENT_LIVE);
        EXPECT_TRUE(InModelList(c));
    }
    ASSERT_EQ(Hatches().size(), 1u);
    ASSERT_TRUE(view_.Regenerate(true));
    EXPECT_EQ(Curves().size(), curves.size()) << "a regeneration doubled the section curves";
    EXPECT_EQ(Hatches().size(), 1u);

    // On a sheet seen from above, the view's frame about (55, 5).
    EntityRecorder port;
    AuxViewDrawPort* previousPort = auxview_SetDrawPort(&port);
    ViewClass window;
    window.SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    window.Data().viewMin = Pt3D(0, 0, -1000);
    window.Data().viewMax = Pt3D(200, 100, 1000);
    window.SetScreenExtents(0, 0, 400, 200);
    window.Data().xScale = window.Data().yScale = 2;
    ViewClass* savedWindow = gWindowView;
    ViewClass* savedCurrent = gCurView;
    view_SetViews(&window, &window);
    AuxViewSettings& s = view_.Settings();
    s.frameMinX = -5, s.frameMaxX = 5, s.frameMinY = -5, s.frameMaxY = 5;
    s.sheetNormal = Pt3D(0, 0, 1);
    view_.Flags().shown = 1;

    view_.Draw(1);
    EXPECT_TRUE(port.drawn.empty()) << "drawn in its hidden-line mode 0 the view showed contents";
    auxview_DrawAll(30);
    auxview_DrawAll(31);
    std::vector<EntData*> missing;
    for (CurveClass* c : Curves())
        if (port.drawn.count(c) == 0)
            missing.push_back(c);
    EXPECT_TRUE(missing.empty()) << missing.size() << " section curves not drawn";
    EXPECT_EQ(port.drawn.count(Hatches().front()), 1u) << "the hatch was not drawn";

    view_SetViews(savedWindow, savedCurrent);
    auxview_SetDrawPort(previousPort);
}

TEST_F(SectionView, HiddenLinesBehindTheCutOnlyWithOptionBClearAndNothingLeaks) {
    AddDrilledBlock(0);
    ASSERT_TRUE(view_.Regenerate(true));
    const size_t sectionOnly = Curves().size();
    view_.Settings().sectionOptionB = 0;
    view_.Settings().hiddenLineMode = 7;
    ASSERT_TRUE(view_.Regenerate(true));
    const size_t withHidden = Curves().size();
    EXPECT_GT(withHidden, sectionOnly);
    // Every generated entity of both passes is in the model list, and regenerating again
    // replaces them instead of piling them up.
    for (EntData* e : Children(LINK_AUXVIEW_CHILD))
        EXPECT_TRUE(InModelList(e));
    ASSERT_TRUE(view_.Regenerate(true));
    EXPECT_EQ(Curves().size(), withHidden);
    // The material behind the plane only: nothing is drawn at x > 0.
    for (CurveClass* c : Curves())
        for (const Pt3D& p : Samples(*c, 8))
            EXPECT_LE(p.x, 1e-6);
}

TEST_F(SectionView, EachFurtherCutSolidsHatchTurns45AndRegenerationReusesThem) {
    AddDrilledBlock(-10);
    AddDrilledBlock(0);
    FakeBodyEntity* last = AddDrilledBlock(10);
    ASSERT_TRUE(view_.Regenerate(true));
    const std::vector<HatchClass*> first = Hatches();
    ASSERT_EQ(first.size(), 3u);
    const double h = first[0]->GetRotation();
    EXPECT_DOUBLE_EQ(first[1]->GetRotation(), h + 45);
    EXPECT_DOUBLE_EQ(first[2]->GetRotation(), h + 90);
    // Every hatch has families, so that it shows: the default pattern when none is read.
    for (HatchClass* hatch : first)
        EXPECT_GE(hatch->LayerCount(), 1);

    ASSERT_TRUE(view_.Regenerate(true));
    const std::vector<HatchClass*> again = Hatches();
    ASSERT_EQ(again, first);
    EXPECT_DOUBLE_EQ(again[1]->GetRotation(), h + 45);
    EXPECT_DOUBLE_EQ(again[2]->GetRotation(), h + 90);

    link_Unlink(last, &parent_);
    ASSERT_TRUE(view_.Regenerate(true));
    const std::vector<HatchClass*> fewer = Hatches();
    ASSERT_EQ(fewer.size(), 2u);
    EXPECT_EQ(fewer[0], first[0]);
    EXPECT_EQ(fewer[1], first[1]);
    EXPECT_EQ(first[2]->Flags().deleteState, ENT_DELETED);
}

TEST_F(SectionView, ShadedModeKeepsTheCutPiecesAndComputesNoHiddenLines) {
    AddDrilledBlock(0);
    ASSERT_TRUE(view_.Regenerate(true));
    const size_t sectionOnly = Curves().size();
    view_.Settings().sectionOptionB = 0;
    view_.Settings().shadeMode = 3;
    ASSERT_TRUE(view_.Regenerate(true));
    int pieces = 0;
    for (EntData* e : Children(LINK_AUXVIEW_CHILD)) {
        if (e->Type() == ENT_SOLID) {
            EXPECT_EQ(e->IsSubType(), AUXVIEW_CUT_SOLID_KIND);
            ++pieces;
        }
    }
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(Curves().size(), sectionOnly);
}

TEST_F(SectionView, StylesFrameTheCameraAndAReversedMarkTurnsIt) {
    AddDrilledBlock(0);
    struct Case {
        int16_t style;
        Pt3D second;  // the cutting line's second point; the first is the origin
        Pt3D looking;
    };
    // The parent's screen x is world x and its screen y world z.
    const Case cases[] = {
        {0, Pt3D(0, 0, 1), Pt3D(-1, 0, 0)},
        {1, Pt3D(1, 0, 0), Pt3D(0, 0, -1)},
        {2, Pt3D(1, 0, 1), Pt3D(-1, 0, 1) * (1 / std::sqrt(2.0))},
    };
    for (const Case& c : cases) {
        view_.Settings().sectionStyle = c.style;
        view_.SetPtsArray({Pt3D(50, 10, 0), Pt3D(60, 0, 0), Pt3D(0, 0, 0), c.second});
        AuxSectionFrame frame;
        ASSERT_TRUE(auxview_SectionFrame(parent_, view_, 0, &frame));
        ASSERT_TRUE(view_.Regenerate(true));
        // The camera sees the kept material: it looks against the plane's normal.
        const Pt3D eyeToTarget = frame.eyeVector * -1.0;
        const double l = std::sqrt(eyeToTarget.x * eyeToTarget.x + eyeToTarget.y * eyeToTarget.y +
                                   eyeToTarget.z * eyeToTarget.z);
        EXPECT_NEAR(eyeToTarget.x / l, c.looking.x, 1e-9) << c.style;
        EXPECT_NEAR(eyeToTarget.z / l, c.looking.z, 1e-9) << c.style;
        EXPECT_NEAR(frame.normal.x * c.looking.x + frame.normal.z * c.looking.z, -1.0, 1e-9) << c.style;
        Pt3D eye, target;
        double nearDistance = 0, farDistance = 0;
        view_.Camera()->GetEyeAndTarget(&eye, &target, &nearDistance, &farDistance, 0);
        EXPECT_NEAR(eye.x - target.x, frame.eyeVector.x, 1e-6);
        EXPECT_NEAR(eye.z - target.z, frame.eyeVector.z, 1e-6);

        // A reversed mark turns the view round.
        DimenClass mark;
        mark.SetPtsArray({Pt3D(0, 0, 0), c.second});
        secdim_SetReversed(mark, 1);
        link_Add(&mark, &view_, LINK_AUXVIEW_DIMENSION, 0, LINK_STATE_NORMAL);
        ASSERT_EQ(auxview_ViewMark(view_), &mark);
        AuxSectionFrame turned;
        ASSERT_TRUE(auxview_SectionFrame(parent_, view_, 0, &turned));
        EXPECT_NEAR(turned.normal.x, -frame.normal.x, 1e-9) << c.style;
        EXPECT_NEAR(turned.normal.z, -frame.normal.z, 1e-9) << c.style;
        EXPECT_NEAR(turned.eyeVector.x, -frame.eyeVector.x, 1e-6) << c.style;
        EXPECT_NEAR(turned.eyeVector.z, -frame.eyeVector.z, 1e-6) << c.style;
        link_Unlink(&mark, &view_);
        ASSERT_EQ(auxview_ViewMark(view_), nullptr);
    }
}

TEST_F(SectionView, AlignedSectionUnfoldsEverySegmentIntoTheFirstPlane) {
    // A block x -2..2, y -1..1, z -3..3; the line runs down x = 0 to the origin, then
    // diagonally to (2, 0, -2).
    AddSolid(tvk::makeBlock(tvk::Frame{}, 4, 2, 6).body);
    view_.SetSubType(AUXVIEW_ALIGNED_SECTION);
    view_.Settings().sectionStyle = 0;
    view_.Settings().sectionOptionA = 0;
    view_.SetPtsArray(
        {Pt3D(50, 10, 0), Pt3D(60, 0, 0), Pt3D(0, -1.5, 2), Pt3D(0, -1.5, 0), Pt3D(2, -1.5, -2)});
    ASSERT_TRUE(view_.Regenerate(true));
    const std::vector<CurveClass*> curves = Curves();
    // Each rectangle's two sides across the joint are split there: 8 sides, 4 of them in two.
    ASSERT_EQ(curves.size(), 12u);
    for (CurveClass* c : curves) {
        const std::vector<Pt3D> samples = Samples(*c, 8);
        bool above = false, below = false;
        for (const Pt3D& p : samples) {
            EXPECT_NEAR(p.x, 0.0, 1e-6);
            above = above || p.z > 1e-6;
            below = below || p.z < -1e-6;
        }
        // The joint at the origin, seen along the parent's viewing direction: z = 0.
        EXPECT_FALSE(above && below) << "a curve runs across the joint line";
    }
    // The straight section (2 x 6) and the diagonal one (2 x 4 root 2) at their true size:
    // a section only projected into the first plane would come out 2 x 4.
    EXPECT_NEAR(TotalLength(curves), 2 * (2 + 6) + 2 * (2 + 4 * std::sqrt(2.0)), 1e-3);
    // The camera looks along the first plane's normal, never from a zero vector.
    EXPECT_NEAR(std::abs(view_.Camera()->ViewDirection().x), 1.0, 1e-9);

    // Hatched, each segment's hatch is bounded by the pieces that stand for its curves.
    view_.Settings().sectionOptionA = 1;
    ASSERT_TRUE(view_.Regenerate(true));
    const std::vector<CurveClass*> split = Curves();
    const std::set<EntData*> shown(split.begin(), split.end());
    const std::vector<HatchClass*> hatches = Hatches();
    ASSERT_EQ(hatches.size(), 2u);
    size_t bounding = 0;
    for (HatchClass* h : hatches) {
        std::vector<EntData*> bounds;
        ASSERT_TRUE(h->CollectBoundaries(&bounds));
        EXPECT_EQ(bounds.size(), 6u);
        for (EntData* b : bounds)
            EXPECT_EQ(shown.count(b), 1u) << "a hatch is bounded by a curve the view does not show";
        bounding += bounds.size();
    }
    EXPECT_EQ(bounding, split.size());
}

TEST_F(SectionView, ViewWithoutParentKeepsItsContents) {
    AddDrilledBlock(0);
    ASSERT_TRUE(view_.Regenerate(true));
    const std::vector<CurveClass*> before = Curves();
    link_Unlink(&parent_, &view_);
    view_.Settings().needsProjection = 1;
    ASSERT_TRUE(view_.Regenerate(true));
    EXPECT_EQ(Curves(), before);
    EXPECT_EQ(view_.Settings().needsProjection, 0);
}

TEST(MeshSlice, OneLinePerCrossedFacet) {
    // A square of two triangles in z = 0, (0, 0) to (2, 2), cut across by x = 1.
    const DPt3D v[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const DPt3D normal[] = {{0, 0, 1}};
    MeshFacet f[2];
    f[0].point0 = 0, f[0].point1 = 1, f[0].point2 = 2, f[0].point3 = -1;
    f[1].point0 = 0, f[1].point1 = 2, f[1].point2 = 3, f[1].point3 = -1;
    for (MeshFacet& facet : f)
        facet.normal0 = facet.normal1 = facet.normal2 = 0, facet.normal3 = -1;
    MeshClass mesh(f, 2, v, 4, normal, 1);
    struct Case {
        Pt3D point, normal;
        int32_t lines;
        double length;
    };
    const Case cases[] = {
        {Pt3D(1, 0, 0), Pt3D(1, 0, 0), 2, 2.0},
        {Pt3D(5, 0, 0), Pt3D(1, 0, 0), 0, 0.0},
        {Pt3D(1, 0, 0), Pt3D(0, 0, 0), 0, 0.0},
    };
    for (const Case& c : cases) {
        kelList out;
        EXPECT_EQ(mesh_PlanarSlice(mesh, c.point, c.normal, &out), c.lines);
        double length = 0;
        for (int32_t i = 0; i < out.GetCount(); ++i) {
            auto* e = static_cast<EntData*>(out.GetAt(i));
            const Pt3D d = *e->AccessPts(1) - *e->AccessPts(0);
            length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            EXPECT_NEAR(e->AccessPts(0)->x, 1.0, 1e-12);
            delete e;
        }
        EXPECT_NEAR(length, c.length, 1e-12);
    }
}

}  // namespace
}  // namespace torvex::test
