// The surface primitive tools in the running program, driven as a user
// drives them: "SurfPrim:" as start-up builds it under the Surfaces palette,
// each primitive placed by two clicks in a fixed top view (its curves,
// surfaces, instances and group, their links and fields, compared again in
// the document Save As wrote), typed values on the data-entry bar with their
// refusals and the rebuild in place of the last primitive, the first-use
// sizes of metric documents, cancelled input, and builds that cannot finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"
#include "modeling/editbar/editbar.h"
#include "modeling/palettes/popup.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/tools/surfprim/surfprim.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kClick = 0.05;  // a click lands within this of its world point

class CountingBeep : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

class StatusSpy : public StatusPort {
  public:
    void ui_ShowStatus(int16_t kind, int16_t level, const char* text) override {
        if (kind == 4 && text != nullptr)
            warnings.emplace_back(text);
        next->ui_ShowStatus(kind, level, text);
    }
    void ui_SpinBusy(const std::string& t, int32_t total, int32_t at) override {
        next->ui_SpinBusy(t, total, at);
    }
    void ui_EndProgress() override { next->ui_EndProgress(); }
    bool Said(uint32_t id) const {
        return std::find(warnings.begin(), warnings.end(), app_Text(id)) != warnings.end();
    }
    StatusPort* next = nullptr;
    std::vector<std::string> warnings;
};

std::vector<EntData*> LiveOf(int32_t type, int subType = -1) {
    std::vector<EntData*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity();
            Live(entity) && entity->Type() == type && (subType < 0 || entity->IsSubType() == subType))
            out.push_back(entity);
    return out;
}
size_t LiveCount() {
    size_t n = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        n += Live(e->GetEntity()) ? 1 : 0;
    return n;
}
std::vector<EntData*> Parents(const EntData* child, uint8_t type) {
    std::vector<EntData*> out;
    EntData* p = nullptr;
    for (int n = 1; link_FindParent(child->LinkHead(), type, n, &p); ++n)
        out.push_back(p);
    return out;
}
double Area(const EntData* e) {
    double area = 0.0;
    return GEI_BodyArea(e, &area) != 0 ? area : -1.0;
}
LineClass* Line(const Pt3D& a, const Pt3D& b) {
    return Add(new LineClass(&a, &b));
}
bool Near(const Pt3D& a, const Pt3D& b, double tol) {
    return Pt3D_Distance(a, b) < tol;
}
Pt3D At(EntData* curve, double t) {
    Pt3D p;
    static_cast<CurveClass*>(curve)->Evaluate(1, t, &p, nullptr);
    return p;
}

// What one primitive added: its group, the group's members, the surfaces by
// kind and the curve copies.
struct Primitive {
    GroupClass* group = nullptr;
    std::vector<EntData*> members, covers, skins, revolved, curves;
};
Primitive Made() {
    Primitive p;
    const std::vector<EntData*> groups = LiveOf(ENT_GROUP);
    if (groups.size() == 1)
        p.group = static_cast<GroupClass*>(groups[0]);
    if (p.group != nullptr)
        p.members = p.group->LiveMembers();
    p.covers = LiveOf(ENT_ASURF, SURFPRIM_COVER);
    p.skins = LiveOf(ENT_ASURF, SURFPRIM_SKIN);
    p.revolved = LiveOf(ENT_ASURF, SURFPRIM_REVOLVED);
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity(); Live(entity) && entity->Category() == 1)
            p.curves.push_back(entity);
    return p;
}

// Every member is an instance of one of the surfaces, in the order given.
void ExpectInstancesOf(const Primitive& p, const std::vector<EntData*>& surfaces) {
    ASSERT_EQ(p.members.size(), surfaces.size());
    for (size_t i = 0; i < surfaces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.members[i]->Type(), ENT_ASURF);
        EXPECT_EQ(p.members[i]->IsSubType(), ASURF_INSTANCE);
        EXPECT_EQ(Parents(p.members[i], LINK_COPY), std::vector<EntData*>{surfaces[i]});
        EXPECT_EQ(surfaces[i]->Flags().hiddenState, 1) << "the instance stands in for its surface";
    }
}

void ExpectSkinFields(const EntData* e) {
    const ASurfFields& f = static_cast<const ASurfClass*>(e)->fields;
    EXPECT_EQ(f.Param[0], 1.0);
    EXPECT_EQ(f.Param[1], 1.0);
    EXPECT_EQ(f.Param[2], 1.0);
    EXPECT_EQ(f.Param[3], 0.0);
    EXPECT_EQ(f.ShortParam2, 0);
}

void ExpectValid(const std::vector<EntData*>& surfaces) {
    for (const EntData* s : surfaces) {
        EXPECT_EQ(GEI_IsBodyValid(s), 1) << "surface kind " << static_cast<int>(s->IsSubType());
        EXPECT_GT(Area(s), 0);
    }
}

class SurfPrimTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(surfprim_Palette(), nullptr);
        surfprim_ResetSizes();
        previousBeep_ = &beep_Port();
        beep_SetPort(&beep_);
        status_.next = &status_Port();
        status_SetPort(&status_);
    }
    void TearDown() override {
        status_SetPort(status_.next);
        beep_SetPort(previousBeep_);
        if (unitSet_)
            TXT_SetDisplayPrefsProvider(prefs_);
        DrawingSessionTest::TearDown();
    }
    void SetUnit(int16_t unit) {
        if (!unitSet_)
            prefs_ = TXT_GetDisplayPrefsProvider();
        unitSet_ = true;
        TXT_DisplayPrefs p = TXT_GetDisplayPrefs();
        p.UnitType = unit;
        TXT_SetDisplayPrefsProvider([p] { return p; });
    }
    // Surfaces > "Surface Prims", then the item of "SurfPrim:".
    static DrawingSession& Choose(DrawingSession& s, int16_t item) {
        return s.Palette(SURFTOOL_GROUP_ID, SURFGROUP_PRIMS)
            .Move({-40, -30, 0})
            .Palette(SURFPRIM_PALETTE_ID, item)
            .Move({-40, -30, 0});
    }
    static DrawingSession& Two(DrawingSession& s, const Pt3D& a, const Pt3D& b) {
        return s.Wait(500).Click(a).Wait(500).Click(b).Wait(300);
    }
    // The document Save As wrote: the group's label and its instances, the
    // skins' construction fields and sections, the covers and how many of
    // them are reversed.
    void ExpectSavedGroup(const std::string& label, size_t members, size_t covers = 0, int reversed = 0) {
        int found = 0;
        size_t coversRead = 0;
        int reversedRead = 0;
        ASSERT_TRUE(ForEachSavedEntity(savedPath_, [&](EntData* e, const SavedIndex&) {
            if (e->Type() == ENT_ASURF && e->IsSubType() == SURFPRIM_SKIN) {
                ExpectSkinFields(e);
                EXPECT_EQ(Parents(e, LINK_SURFACE_SKIN).size(), 2u);
            }
            if (e->Type() == ENT_ASURF && e->IsSubType() == SURFPRIM_COVER) {
                ++coversRead;
                reversedRead += static_cast<ASurfClass*>(e)->fields.Reversed;
                EXPECT_FALSE(Parents(e, LINK_COONS_SURF).empty());
            }
            auto* group = dynamic_cast<GroupClass*>(e);
            if (group == nullptr)
                return;
            ++found;
            EXPECT_EQ(group->Text(), label);
            const std::vector<EntData*> live = group->LiveMembers();
            EXPECT_EQ(live.size(), members);
            for (const EntData* m : live)
                EXPECT_EQ(m->IsSubType(), ASURF_INSTANCE);
        }));
        EXPECT_EQ(found, 1);
        if (covers > 0) {
            EXPECT_EQ(coversRead, covers);
            EXPECT_EQ(reversedRead, reversed);
        }
    }
    double Field(int i) const { return editbar_Get() != nullptr ? editbar_Get()->StoredValue(i) : -1; }
    uint8_t Kind(int16_t i) const {
        uint8_t k = 0;
        EditBar_GetFieldKind(i, &k);
        return k;
    }

    CountingBeep beep_;
    BeepPort* previousBeep_ = nullptr;
    StatusSpy status_;
    bool unitSet_ = false;
    TXT_DisplayPrefsProvider prefs_;
};

// ---- the palette ----

TEST_F(SurfPrimTools, ThePaletteHangsUnderTheFirstSurfacesItemInOneColumn) {
    PopUpClass* palette = surfprim_Palette();
    PopUpClass* group = surftool_Palette(SURFTOOL_GROUP_ID);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(palette->GetKey(), "SurfPrim:");
    EXPECT_EQ(palette->GetTitle(), app_Text(SURFPRIM_TEXT_TITLE));
    EXPECT_EQ(palette->GetParentId(), SURFTOOL_GROUP_ID);
    EXPECT_EQ(group->GetFlyout(SURFGROUP_PRIMS), SURFPRIM_PALETTE_ID);
    ASSERT_EQ(palette->GetNumItems(), SURFPRIM_COUNT);
    EXPECT_EQ(palette->GetNumCols(), 1);
    EXPECT_EQ(palette->GetNumRows(), SURFPRIM_COUNT);
    EXPECT_EQ(palette->GetWidth() >= 30, true);
    EXPECT_EQ(palette->GetSelection(), 0);
    const char* keys[] = {"Plane", "Surf Sphere", "Surf Block", "Surf Cylinder", "Surf Pyramid"};
    const uint32_t tips[] = {1538, 3718, 3720, 3722, 3724};
    for (int16_t i = 0; i < SURFPRIM_COUNT; ++i) {
        EXPECT_EQ(palette->GetCommandKey(i), keys[i]);
        EXPECT_EQ(palette->GetTooltip(i).rfind(app_Text(tips[i]), 0), 0u) << "item " << i;
        EXPECT_FALSE(app_Text(tips[i]).empty());
    }
}

// ---- the primitives by clicks ----

// Cylinder: two end circles copied, a cover on each, a skin between them,
// an instance of each in the group "SurfCyl"; one Undo takes all of it, Redo
// gives it back; the saved document holds the same entities and links.
TEST_F(SurfPrimTools, ACylinderByTwoClicksIsTwoCoversASkinAndTheirGroup) {
    const std::vector<std::string> before = UndoNames();
    std::vector<std::string> built;
    DrawingSession s = Session();
    Choose(s, SURFPRIM_CYLINDER);
    Two(s, {0, 0, 0}, {0, 5, 0}).Do([&] {
        const Primitive p = Made();
        ASSERT_NE(p.group, nullptr);
        EXPECT_EQ(p.group->Text(), SURFPRIM_CYLINDER_LABEL);
        char name[100] = {};
        EXPECT_EQ(std::string(p.group->GetName(name, sizeof name)), app_Text(SURFPRIM_TEXT_CYLINDER_NAME));
        ASSERT_EQ(p.curves.size(), 2u);
        ASSERT_EQ(p.covers.size(), 2u);
        ASSERT_EQ(p.skins.size(), 1u);
        EXPECT_TRUE(p.revolved.empty());
        // The first copy is the base circle, the second the top one.
        EXPECT_LT(std::fabs(At(p.curves[0], 0.3).y), kClick);
        EXPECT_LT(std::fabs(At(p.curves[1], 0.3).y - 5), kClick);
        EXPECT_EQ(Parents(p.covers[0], LINK_COONS_SURF), std::vector<EntData*>{p.curves[0]});
        EXPECT_EQ(Parents(p.covers[1], LINK_COONS_SURF), std::vector<EntData*>{p.curves[1]});
        EXPECT_EQ(Parents(p.skins[0], LINK_SURFACE_SKIN), (std::vector<EntData*>{p.curves[0], p.curves[1]}));
        ExpectSkinFields(p.skins[0]);
        ExpectInstancesOf(p, {p.covers[0], p.covers[1], p.skins[0]});
        ExpectValid({p.covers[0], p.covers[1], p.skins[0]});
        EXPECT_NEAR(Area(p.skins[0]), 2 * kPi * 1.0 * 5.0, 0.05);
        EXPECT_NEAR(Area(p.covers[0]), kPi, 0.01);
        built = UndoNames();
        EXPECT_EQ(built.size(), before.size() + 1);
        EXPECT_EQ(built.back(), app_Text(SURFPRIM_TEXT_CYLINDER_UNDO));
        // The bar shows the base, the axis as a vector and the diameter.
        EXPECT_EQ(Kind(3), 8);
        EXPECT_EQ(Kind(5), 10);
        EXPECT_NEAR(Field(4), 5.0, kClick);
        EXPECT_NEAR(Field(6), 2.0, 1e-9);
        EXPECT_EQ(EditBar_GetEntity(true), p.group);
    });
    s.SaveAs().Escape().Wait(200).Undo().Wait(300).Do([&] {
        const Primitive p = Made();
        EXPECT_EQ(p.group, nullptr);
        EXPECT_TRUE(p.curves.empty());
        EXPECT_TRUE(LiveOf(ENT_ASURF).empty());
        EXPECT_EQ(UndoNames(), before);
    });
    s.Redo().Wait(300).Do([&] {
        const Primitive p = Made();
        ASSERT_NE(p.group, nullptr);
        EXPECT_EQ(p.members.size(), 3u);
        EXPECT_EQ(LiveOf(ENT_ASURF).size(), 6u);
        EXPECT_EQ(UndoNames(), built);
    });
    ASSERT_TRUE(Run(s));
    // The saved document: circle, circle, cover, cover, skin, three instances, the group.
    const std::vector<EntityRow> rows = Saved();
    std::vector<std::pair<int32_t, int>> kinds;
    for (const EntityRow& r : rows)
        kinds.emplace_back(r.type, r.type == ENT_ASURF || r.type == ENT_GROUP ? r.subType : -1);
    const std::vector<std::pair<int32_t, int>> expected = {
        {rows.at(0).type, -1}, {rows.at(1).type, -1}, {ENT_ASURF, 14}, {ENT_ASURF, 14}, {ENT_ASURF, 13},
        {ENT_ASURF, 22},       {ENT_ASURF, 22},       {ENT_ASURF, 22}, {ENT_GROUP, 1}};
    EXPECT_EQ(kinds, expected);
    // The skin's links in order: its two sections, then its instance.
    EXPECT_EQ(rows.at(4).links.at(0).substr(0, 3), std::to_string(LINK_SURFACE_SKIN) + " ");
    bool grouped = false;
    for (const std::string& l : rows.at(8).links)
        grouped = grouped || l.rfind(std::to_string(LINK_GROUP) + " ", 0) == 0;
    EXPECT_TRUE(grouped);
    ExpectSavedGroup("SurfCyl", 3, 2, 0);
}

// Block: the two end loops copied (the lateral edges leave no trace), two
// covers (the top one reversed) and four skins, each between an edge of the
// base and the edge above it.
TEST_F(SurfPrimTools, ABlockIsSixSurfacesOverEightCopiesInItsGroup) {
    DrawingSession s = Session();
    Choose(s, SURFPRIM_BLOCK);
    Two(s, {0, 0, 0}, {0, 4, 0}).Do([&] {
        const Primitive p = Made();
        ASSERT_NE(p.group, nullptr);
        EXPECT_EQ(p.group->Text(), SURFPRIM_BLOCK_LABEL);
        ASSERT_EQ(p.curves.size(), 8u);
        ASSERT_EQ(p.covers.size(), 2u);
        ASSERT_EQ(p.skins.size(), 4u);
        const std::vector<EntData*>& c = p.curves;
        EXPECT_EQ(Parents(p.covers[0], LINK_COONS_SURF), (std::vector<EntData*>{c[0], c[1], c[2], c[3]}));
        EXPECT_EQ(Parents(p.covers[1], LINK_COONS_SURF), (std::vector<EntData*>{c[4], c[5], c[6], c[7]}));
        EXPECT_EQ(static_cast<ASurfClass*>(p.covers[0])->fields.Reversed, 0);
        EXPECT_EQ(static_cast<ASurfClass*>(p.covers[1])->fields.Reversed, 1);
        // Skin pairs (C5, C1), (C8, C2), (C7, C3), (C6, C4): each top edge over its base edge.
        const int pairs[4][2] = {{4, 0}, {7, 1}, {6, 2}, {5, 3}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const auto& [top, low] = pairs[i];
            EXPECT_EQ(Parents(p.skins[static_cast<size_t>(i)], LINK_SURFACE_SKIN),
                      (std::vector<EntData*>{c[static_cast<size_t>(top)], c[static_cast<size_t>(low)]}));
            const Pt3D a = At(c[static_cast<size_t>(top)], 0.5), b = At(c[static_cast<size_t>(low)], 0.5);
            EXPECT_NEAR(a.y - b.y, 4.0, kClick);
            EXPECT_NEAR(std::hypot(a.x - b.x, a.z - b.z), 0.0, 1e-6);
            ExpectSkinFields(p.skins[static_cast<size_t>(i)]);
            EXPECT_NEAR(Area(p.skins[static_cast<size_t>(i)]), 4.0, 0.05);
        }
        // The base loop runs end to end.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(At(c[i], 1.0), At(c[(i + 1) % 4], 0.0), 1e-6)) << i;
        ExpectInstancesOf(p, {p.covers[0], p.covers[1], p.skins[0], p.skins[1], p.skins[2], p.skins[3]});
        ExpectValid(p.covers);
        ExpectValid(p.skins);
        // The bar shows the axis as three lengths.
        for (int16_t i = 3; i < 8; ++i)
            EXPECT_EQ(Kind(i), 11) << i;
        EXPECT_NEAR(surfprim_Sizes().Height, 4.0, kClick);
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    ExpectSavedGroup("SurfBlk", 6, 2, 1);
}

// Pyramid of three sides: a base cover and three side skins over six copies.
TEST_F(SurfPrimTools, APyramidOfThreeSidesIsABaseAndThreeSides) {
    DrawingSession s = Session();
    s.Do([] { surfprim_Sizes().PyramidSides = 3; });
    Choose(s, SURFPRIM_PYRAMID);
    Two(s, {0, 0, 0}, {0, 3, 0}).Do([&] {
        const Primitive p = Made();
        ASSERT_NE(p.group, nullptr);
        EXPECT_EQ(p.group->Text(), SURFPRIM_PYRAMID_LABEL);
        ASSERT_EQ(p.curves.size(), 6u);
        ASSERT_EQ(p.covers.size(), 1u);
        ASSERT_EQ(p.skins.size(), 3u);
        const std::vector<EntData*>& L = p.curves;
        EXPECT_EQ(Parents(p.covers[0], LINK_COONS_SURF), (std::vector<EntData*>{L[0], L[1], L[2]}));
        const size_t next[3][2] = {{4, 3}, {5, 4}, {3, 5}};
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Parents(p.skins[i], LINK_SURFACE_SKIN),
                      (std::vector<EntData*>{L[next[i][0]], L[next[i][1]]}));
            // Both lateral edges of a side end at the apex.
            EXPECT_TRUE(Near(At(L[next[i][0]], 1.0), At(L[next[i][1]], 1.0), 1e-6));
        }
        ExpectInstancesOf(p, {p.covers[0], p.skins[0], p.skins[1], p.skins[2]});
        ExpectValid(p.covers);
        ExpectValid(p.skins);
        EXPECT_EQ(Kind(7), 2);
        EXPECT_EQ(Field(7), 3.0);
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    ExpectSavedGroup("SurfPyr", 4, 1, 0);
}

// Sphere: a half circle revolved a full turn, no group.
TEST_F(SurfPrimTools, ASphereIsAHalfCircleRevolvedAboutItsDiameter) {
    DrawingSession s = Session();
    Choose(s, SURFPRIM_SPHERE);
    Two(s, {1, 1, 0}, {1, 4, 0}).Do([&] {
        const Primitive p = Made();
        EXPECT_EQ(p.group, nullptr);
        ASSERT_EQ(p.revolved.size(), 1u);
        ASSERT_EQ(p.curves.size(), 1u);
        EXPECT_EQ(Parents(p.revolved[0], LINK_SOR_SURF), std::vector<EntData*>{p.curves[0]});
        EXPECT_EQ(static_cast<ASurfClass*>(p.revolved[0])->fields.Param[0], 360.0);
        EXPECT_EQ(p.curves[0]->IsSubType(), CIRCLE_ARC_THREE_POINTS_2);
        EXPECT_NEAR(static_cast<CircleClass*>(p.curves[0])->GetSweepAngle(), 180.0, 1e-6);
        ExpectValid(p.revolved);
        EXPECT_NEAR(Area(p.revolved[0]), 4 * kPi * 9, 0.5);
        EXPECT_EQ(EditBar_GetEntity(true), p.revolved[0]);
        EXPECT_EQ(UndoNames().back(), app_Text(SURFPRIM_TEXT_SPHERE_UNDO));
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    // Read back: the revolution with its angle and axis, linked to its arc.
    int read = 0;
    ASSERT_TRUE(ForEachSavedEntity(savedPath_, [&](EntData* e, const SavedIndex&) {
        if (e->Type() != ENT_ASURF)
            return;
        ++read;
        auto* sphere = static_cast<ASurfClass*>(e);
        EXPECT_EQ(sphere->IsSubType(), SURFPRIM_REVOLVED);
        EXPECT_EQ(sphere->fields.Param[0], 360.0);
        EXPECT_EQ(sphere->NumDefPts(), 2);
        ASSERT_EQ(Parents(sphere, LINK_SOR_SURF).size(), 1u);
        EXPECT_EQ(Parents(sphere, LINK_SOR_SURF)[0]->IsSubType(), CIRCLE_ARC_THREE_POINTS_2);
    }));
    EXPECT_EQ(read, 1);
}

// ---- typed values ----

// A typed diameter rebuilds the cylinder in place: one undo step, the user's
// earlier command untouched; a zero diameter changes nothing.
TEST_F(SurfPrimTools, ATypedDiameterRebuildsTheLastCylinderInOneUndoStep) {
    std::vector<std::string> built;
    DrawingSession s = Session();
    s.Do([] { InScene([] { Line({10, 10, 0}, {12, 10, 0}); }); });
    Choose(s, SURFPRIM_CYLINDER);
    Two(s, {0, 0, 0}, {0, 5, 0}).Do([&] { built = UndoNames(); });
    s.Type(6, "3").Wait(300).Do([&] {
        const Primitive p = Made();
        ASSERT_NE(p.group, nullptr);
        EXPECT_EQ(p.members.size(), 3u);
        ASSERT_EQ(p.skins.size(), 1u);
        EXPECT_NEAR(Area(p.skins[0]), 2 * kPi * 1.5 * 5.0, 0.05);
        EXPECT_EQ(LiveOf(ENT_GROUP).size(), 1u);
        EXPECT_EQ(UndoNames(), built) << "the rebuild took the place of the build";
        EXPECT_EQ(surfprim_Sizes().Radius, 1.5);
        EXPECT_EQ(undo_GetCurrent()->CountRedo(), 0);
    });
    s.Type(6, "0").Wait(300).Do([&] {
        EXPECT_TRUE(status_.Said(SURFPRIM_TEXT_ZERO_DIAMETER));
        EXPECT_GE(beep_.beeps, 1);
        EXPECT_EQ(surfprim_Sizes().Radius, 1.5);
        ASSERT_EQ(Made().skins.size(), 1u);
        EXPECT_NEAR(Area(Made().skins[0]), 2 * kPi * 1.5 * 5.0, 0.05);
        EXPECT_EQ(UndoNames(), built);
    });
    s.Undo().Wait(300).Do([&] {
        EXPECT_EQ(Made().group, nullptr);
        EXPECT_EQ(LiveOf(ENT_LINE).size(), 1u) << "the user's line stays";
    });
    ASSERT_TRUE(Run(s));
}

// A command between the build and the typed value: the old primitive goes
// inside the new one's command, and the command between is never undone.
TEST_F(SurfPrimTools, ARebuildAfterAnotherCommandUndoesOnlyItsOwn) {
    std::vector<std::string> between;
    DrawingSession s = Session();
    Choose(s, SURFPRIM_CYLINDER);
    Two(s, {0, 0, 0}, {0, 5, 0}).Do([&] {
        InScene([] { Line({10, 10, 0}, {12, 10, 0}); });
        between = UndoNames();
    });
    s.Type(6, "4").Wait(300).Do([&] {
        EXPECT_EQ(LiveOf(ENT_LINE).size(), 1u);
        EXPECT_EQ(LiveOf(ENT_GROUP).size(), 1u);
        ASSERT_EQ(Made().skins.size(), 1u);
        EXPECT_NEAR(Area(Made().skins[0]), 2 * kPi * 2.0 * 5.0, 0.05);
        std::vector<std::string> now = between;
        now.push_back(app_Text(SURFPRIM_TEXT_CYLINDER_UNDO));
        EXPECT_EQ(UndoNames(), now);
    });
    s.Undo().Wait(300).Do([&] {
        // The first cylinder is back, the line still there.
        EXPECT_EQ(LiveOf(ENT_LINE).size(), 1u);
        EXPECT_EQ(LiveOf(ENT_GROUP).size(), 1u);
        ASSERT_EQ(Made().skins.size(), 1u);
        EXPECT_NEAR(Area(Made().skins[0]), 2 * kPi * 1.0 * 5.0, 0.05);
        EXPECT_EQ(UndoNames(), between);
    });
    ASSERT_TRUE(Run(s));
}

// Typed values of each tool: the refusals (each says why and changes
// neither the model nor the history), what is remembered, and what is built.
struct TypedCase {
    const char* name;
    int16_t item;
    std::vector<std::pair<int16_t, std::string>> fields;
    uint32_t refusal;         // 0: accepted
    size_t groups, surfaces;  // live after the typed values
    double radius;            // Radius afterwards (-1: not checked)
    int16_t sides;            // PyramidSides afterwards (-1: not checked)
};
const TypedCase kTyped[] = {
    {"PyramidSides29", SURFPRIM_PYRAMID, {{6, "2"}, {7, "2.9"}}, SURFPRIM_TEXT_FEW_SIDES, 0, 0, 1.0, 6},
    {"PyramidSides37",
     SURFPRIM_PYRAMID,
     {{3, "0"}, {4, "0"}, {5, "2"}, {6, "2"}, {7, "3.7"}},
     0,
     1,
     8,
     1.0,
     3},
    {"PyramidZeroAxis", SURFPRIM_PYRAMID, {{6, "4"}, {7, "5"}}, SURFPRIM_TEXT_ZERO_AXIS, 0, 0, 2.0, 5},
    {"BlockZeroAxis", SURFPRIM_BLOCK, {{6, "2"}, {7, "3"}}, SURFPRIM_TEXT_ZERO_AXIS, 0, 0, -1, -1},
    {"BlockZeroWidth", SURFPRIM_BLOCK, {{5, "2"}, {6, "0"}}, SURFPRIM_TEXT_ZERO_SIZE, 0, 0, -1, -1},
    {"BlockTyped", SURFPRIM_BLOCK, {{5, "2"}, {6, "3"}, {7, "1"}}, 0, 1, 12, -1, -1},
    {"CylinderTyped", SURFPRIM_CYLINDER, {{6, "3"}}, 0, 1, 6, 1.5, -1},
    {"CylinderZeroAxis", SURFPRIM_CYLINDER, {{5, "0"}, {6, "3"}}, SURFPRIM_TEXT_ZERO_AXIS, 0, 0, 1.0, -1},
    {"SphereZeroVector", SURFPRIM_SPHERE, {{3, "0"}}, SURFPRIM_TEXT_ZERO_VECTOR, 0, 0, -1, -1},
    // Taken, but too small a sphere for the kernel: said, and nothing kept.
    {"SphereTinyVector", SURFPRIM_SPHERE, {{3, "0.000001"}}, SURFPRIM_TEXT_NOT_BUILT, 0, 0, -1, -1},
    {"SphereVector", SURFPRIM_SPHERE, {{3, "0.5"}}, 0, 0, 1, -1, -1},
};

class SurfPrimTyped : public SurfPrimTools, public testing::WithParamInterface<TypedCase> {};

TEST_P(SurfPrimTyped, RefusesOrBuildsWithNoPrimitiveAttached) {
    const TypedCase& c = GetParam();
    std::vector<std::string> before;
    DrawingSession s = Session();
    Choose(s, c.item);
    s.Wait(300).Do([&] { before = UndoNames(); });
    s.TypeAll(c.fields).Wait(500).Do([&] {
        EXPECT_EQ(LiveOf(ENT_GROUP).size(), c.groups);
        EXPECT_EQ(LiveOf(ENT_ASURF).size(), c.surfaces);
        if (c.refusal != 0) {
            EXPECT_TRUE(status_.Said(c.refusal)) << app_Text(c.refusal);
            EXPECT_GE(beep_.beeps, 1);
            EXPECT_EQ(UndoNames(), before);
        } else {
            EXPECT_TRUE(status_.warnings.empty());
            EXPECT_EQ(UndoNames().size(), before.size() + (c.surfaces > 0 ? 1 : 0));
        }
        if (c.radius >= 0)
            EXPECT_EQ(surfprim_Sizes().Radius, c.radius);
        if (c.sides >= 0)
            EXPECT_EQ(surfprim_Sizes().PyramidSides, c.sides);
    });
    ASSERT_TRUE(Run(s));
}

INSTANTIATE_TEST_SUITE_P(Values, SurfPrimTyped, testing::ValuesIn(kTyped),
                         [](const testing::TestParamInfo<TypedCase>& row) { return row.param.name; });

// Values taken over without confirming change only the remembered sizes.
TEST_F(SurfPrimTools, ValuesTakenOverWithoutConfirmingOnlyChangeTheSizes) {
    EditBarTexts texts{};
    const char* values[] = {"0", "0", "0", "0", "0", "2", "5", "4"};
    for (size_t i = 0; i < 8; ++i)
        texts[i] = values[i];
    const uint8_t kinds[8] = {5, 6, 7, 8, 9, 10, 11, 2};
    const size_t live = LiveCount();
    surfprim_CylinderEdited(texts, kinds, 7, 1);
    EXPECT_EQ(surfprim_Sizes().Radius, 2.5);
    EXPECT_EQ(surfprim_Sizes().Height, 2.0);
    surfprim_PyramidEdited(texts, kinds, 8, 1);
    EXPECT_EQ(surfprim_Sizes().PyramidSides, 4);
    texts[6] = "7";
    texts[7] = "8";
    surfprim_BlockEdited(texts, kinds, 8, 1);
    EXPECT_EQ(surfprim_Sizes().BlockWidth, 7.0);
    EXPECT_EQ(surfprim_Sizes().BlockDepth, 8.0);
    surfprim_SphereEdited(texts, kinds, 6, 1);
    EXPECT_EQ(LiveCount(), live);
}

TEST(SurfPrimSides, TypedSideCountsAreTruncatedAndBounded) {
    const struct {
        double typed;
        bool taken;
        int16_t sides;
    } kCases[] = {{2.9, false, 0},     {-5, false, 0},      {3.0, true, 3},
                  {3.7, true, 3},      {999.9, true, 999},  {1000, true, 1000},
                  {32768, true, 1000}, {1e300, true, 1000}, {std::nan(""), false, 0}};
    for (const auto& c : kCases) {
        int16_t sides = 0;
        EXPECT_EQ(surfprim_SideCount(c.typed, &sides), c.taken) << c.typed;
        if (c.taken)
            EXPECT_EQ(sides, c.sides) << c.typed;
    }
}

// ---- first use ----

// First start in a metric document: 10 mm or 1 cm; inches keep 1 inch; the
// pyramid's first start after a typed 30 mm cylinder starts at 10 mm.
TEST_F(SurfPrimTools, TheFirstStartInAMetricDocumentTakesTenMillimetres) {
    const struct {
        int16_t unit;
        double size;
        double shown;  // the diameter field in the document's unit
    } kUnits[] = {{4, 10 / 25.4, 20}, {5, 1 / 2.54, 2}, {1, 1.0, 2}};
    for (const auto& c : kUnits) {
        SCOPED_TRACE(c.unit);
        surfprim_ResetSizes();
        SetUnit(c.unit);
        double diameter = -1;
        DrawingSession s = Session();
        Choose(s, SURFPRIM_CYLINDER);
        s.Wait(300).Do([&] { diameter = Field(6); }).Escape().Wait(300);
        ASSERT_TRUE(Run(s));
        EXPECT_NEAR(surfprim_Sizes().Radius, c.size, 1e-9);
        EXPECT_NEAR(surfprim_Sizes().Height, c.size, 1e-9);
        EXPECT_NEAR(diameter, c.shown, 1e-9);
    }
    surfprim_ResetSizes();
    SetUnit(4);
    surfprim_CylinderFirstUse();
    surfprim_Sizes().Radius = 15 / 25.4;
    surfprim_PyramidFirstUse();
    EXPECT_NEAR(surfprim_Sizes().Radius, 10 / 25.4, 1e-9);
    surfprim_Sizes().Radius = 15 / 25.4;
    surfprim_PyramidFirstUse();
    EXPECT_NEAR(surfprim_Sizes().Radius, 15 / 25.4, 1e-9) << "only the first start";
    surfprim_BlockFirstUse();
    EXPECT_NEAR(surfprim_Sizes().BlockWidth, 10 / 25.4, 1e-9);
    EXPECT_NEAR(surfprim_Sizes().BlockDepth, 10 / 25.4, 1e-9);
}

// ---- input that makes nothing ----

// Cancelled at once: nothing built, the history as it was. One point and
// Enter: the point input is refused (two points are needed); the same Enter
// confirms the bar's values, which build from the bar as typed values do.
TEST_F(SurfPrimTools, CancelledOrOnePointInputBuildsNothingFromThePoints) {
    std::vector<std::string> before;
    DrawingSession s = Session();
    s.Do([&] { before = UndoNames(); });
    Choose(s, SURFPRIM_CYLINDER);
    s.Wait(300).Escape().Wait(300).Do([&] {
        EXPECT_TRUE(LiveOf(ENT_ASURF).empty());
        EXPECT_EQ(UndoNames(), before);
        EXPECT_TRUE(status_.warnings.empty());
    });
    Choose(s, SURFPRIM_CYLINDER);
    s.Wait(300).Click({4, 4, 0}).Wait(300).Enter().Wait(300).Do([&] {
        EXPECT_TRUE(status_.Said(SURFPRIM_TEXT_TWO_POINTS));
        // Nothing starts at the single point.
        for (EntData* e : LiveOf(ENT_ASURF))
            for (EntData* c : Parents(e, LINK_COONS_SURF))
                EXPECT_GT(Pt3D_Distance(At(c, 0.0), Pt3D(4, 4, 0)), 0.5);
    });
    ASSERT_TRUE(Run(s));
}

int16_t FailingSkin(kelList*, kelList*, ASurfClass&) {
    return 0;
}

// A temporary solid without a body, a coincident sphere and a skin the
// kernel refuses half-way: nothing added, the history as it was.
TEST_F(SurfPrimTools, BuildsThatCannotFinishLeaveNothing) {
    DrawingSession s = Session();
    s.Do([&] {
        const std::vector<std::string> before = UndoNames();
        const size_t live = LiveCount();
        EXPECT_EQ(surfprim_MakeCylinder({0, 0, 0}, {0, 0, 3}, 0.0), nullptr);
        EXPECT_EQ(surfprim_MakeBlock({0, 0, 0}, {0, 0, 0}, 1, 1), nullptr);
        EXPECT_EQ(surfprim_MakeSphere({1, 1, 1}, {1, 1, 1}), nullptr);
        SurfBuildKernel kernel = surfgeom_Kernel();
        kernel.skin = FailingSkin;
        const SurfBuildKernel previous = surfgeom_SetKernel(kernel);
        EXPECT_EQ(surfprim_MakeCylinder({0, 0, 0}, {0, 0, 3}, 1.0), nullptr);
        EXPECT_EQ(surfprim_MakeBlock({0, 0, 0}, {0, 0, 3}, 1, 1), nullptr);
        surfgeom_SetKernel(previous);
        EXPECT_EQ(LiveCount(), live);
        EXPECT_EQ(UndoNames(), before);
        EXPECT_EQ(undo_GetCurrent()->IsOpen(), false);
        // And with the kernel back, the same call builds.
        EXPECT_NE(surfprim_MakeCylinder({0, 0, 0}, {0, 0, 3}, 1.0), nullptr);
        EXPECT_EQ(UndoNames().size(), before.size() + 1);
    });
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
