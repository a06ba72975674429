// The "SurfFeature:" palette's Blend, Draft, Fillet and Tangent Cover tools in
// the running program, driven as a user drives them: the tool chosen on the
// palette, edges and faces clicked, values typed in the edit bar, Control
// held, Undo and Save As. Each surface's fields and parents are checked
// against what the tool is meant to store, its body against the kernel's
// check, and the saved document read back and rebuilt from its parents. The
// refusals are checked to change nothing: a surface the kernel cannot build
// leaves no entity in the model list, no link on its sources and no undo
// command; a typed value the kernel refuses leaves the old value and body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"
#include "modeling/editbar/editbar.h"
#include "modeling/ports/beep_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/surfaces/surftool_features.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/undo/undolist.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

std::vector<std::string> g_messages;

bool Answer(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

class CountingBeeps : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

// A flat sheet ruled between two lines that stay hidden (so that a click on
// the sheet's edge picks the sheet, not the line under it).
ASurfClass* Sheet(const Pt3D& a0, const Pt3D& a1, const Pt3D& b0, const Pt3D& b1) {
    LineClass* a = Add(new LineClass(&a0, &a1));
    LineClass* b = Add(new LineClass(&b0, &b1));
    a->Flags().hiddenState = b->Flags().hiddenState = 1;
    auto* sheet = new ASurfClass();
    sheet->SetSubType(SURF_RULED);
    for (int i = 0; i < 4; ++i)
        sheet->fields.Param[i] = 1;
    link_Add(a, sheet, LINK_RULED_SURF, 0, LINK_STATE_NORMAL);
    link_Add(b, sheet, LINK_RULED_SURF, 0, LINK_STATE_NORMAL);
    return Add(sheet);
}

// The id of the sheet's straight edge through the point (its middle), or -1.
int32_t EdgeThrough(const ASurfClass& sheet, const Pt3D& middle) {
    const tvk::Body& body = *sheet.body.body;
    for (int i = 0; i < body.edgeCount(); ++i) {
        const tvk::Box3 box = tvk::boundingBox(*tvk::geom::edgeWire(body, i).body);
        const Pt3D m((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, (box.min.z + box.max.z) / 2);
        if (Pt3D_Distance(m, middle) < 1e-6)
            return static_cast<int32_t>(body.edgeIds()[static_cast<size_t>(i)]);
    }
    return -1;
}

std::vector<ASurfClass*> Surfaces(int subType) {
    std::vector<ASurfClass*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity();
            Live(entity) && entity->Type() == ENT_ASURF && entity->IsSubType() == subType)
            out.push_back(static_cast<ASurfClass*>(entity));
    return out;
}

// Every entity of the model list, deleted ones too.
size_t ModelCount() {
    size_t n = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        ++n;
    return n;
}

int LinkCount(const EntData* e) {
    int n = 0;
    for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
        ++n;
    return n;
}

EntData* Parent(const EntData* child, uint8_t type, int n) {
    EntData* out = nullptr;
    return link_FindParent(child->LinkHead(), type, n, &out) ? out : nullptr;
}

double Area(const EntData* e) {
    double area = 0.0;
    return GEI_BodyArea(e, &area) != 0 ? area : -1.0;
}

// Whether the status line shows the prompt (with or without the pick's Shift hint).
bool Prompts(uint32_t id) {
    const std::string prompt = ui_StatusLineText(app_Text(id).c_str());
    return gDataEntryBar != nullptr && gDataEntryBar->statusText.rfind(prompt, 0) == 0;
}

// What a saved surface is compared by: kind, fields and parents in link order
// (each by its place among the entities read back).
struct FeatureRow {
    int subType = 0;
    int32_t int1 = 0, int2 = 0;
    int16_t option1 = 0, option2 = 0;
    std::vector<double> params;
    std::vector<Pt3D> points;
    std::vector<std::string> links;
    bool operator==(const FeatureRow&) const = default;
};

template <typename Index>
FeatureRow RowOf(const ASurfClass& s, const Index& placeOf) {
    FeatureRow row;
    row.subType = s.IsSubType();
    row.int1 = s.fields.IntParam1;
    row.int2 = s.fields.IntParam2;
    row.option1 = s.fields.ShortParam1;
    row.option2 = s.fields.ShortParam2;
    row.params.assign(std::begin(s.fields.Param), std::end(s.fields.Param) - 1);
    for (int32_t i = 0; i < s.NumDefPts(); ++i)
        row.points.push_back(s.RefPts(i));
    for (const LinkRecord* r = s.LinkHead(); r != nullptr; r = r->next)
        row.links.push_back(std::to_string(r->type) + " " + std::to_string(r->role) + " " +
                            std::to_string(placeOf(r->other)));
    return row;
}

size_t LivePlace(const EntData* entity) {
    size_t i = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* x = e->GetEntity();
        if (!Live(x) || x->IsSubType() == solidsub::historyHolder)
            continue;
        if (x == entity)
            return i;
        ++i;
    }
    return 999;
}

// The saved document read back: exactly one surface of the kind, as saved,
// leaving its body out of the compact file and rebuilt from its parents into
// a valid body of the area; no entity of the document is a deleted one.
void ExpectReopened(const std::string& path, const FeatureRow& saved, double area) {
    int reopened = 0;
    ASSERT_TRUE(ForEachSavedEntity(path, [&](EntData* entity, const SavedIndex& index) {
        if (entity->Type() != ENT_ASURF || entity->IsSubType() != saved.subType)
            return;
        ++reopened;
        auto* s = static_cast<ASurfClass*>(entity);
        EXPECT_EQ(RowOf(*s, [&](const EntData* e) { return SavedRowOf(index, e); }), saved);
        if (!s->body)
            s->Update();
        ASSERT_TRUE(s->body);
        EXPECT_EQ(GEI_IsBodyValid(s), 1);
        EXPECT_NEAR(Area(s), area, 1e-2 * area);
    }));
    EXPECT_EQ(reopened, 1);
}

class SurfaceFeatures : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        ASSERT_NE(surftool_Palette(SURFTOOL_FEATURE_ID), nullptr);
        g_messages.clear();
        globals->Quiet = 0;
        app_SetMessageBoxHandler(Answer);
        previousBeep_ = &beep_Port();
        beep_SetPort(&beeps_);
        gBlendValue = SURFFEAT_BLEND_START;
        gDraftAngle = 0.0;
        gDraftControlOption = 0;
        surftool_Defaults().draftLength = 2.0;
        surftool_Defaults().filletRadius = 0.5;
    }
    void TearDown() override {
        beep_SetPort(previousBeep_);
        app_SetMessageBoxHandler(nullptr);
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    static DrawingSession& Choose(DrawingSession& s, int16_t item) {
        return s.Palette(SURFTOOL_GROUP_ID, SURFGROUP_FEATURES)
            .Move({-40, -30, 0})
            .Palette(SURFTOOL_FEATURE_ID, item)
            .Move({-40, -30, 0});
    }
    static DrawingSession& Pick(DrawingSession& s, const Pt3D& at) { return s.Wait(400).Click(at); }
    static DrawingSession& PickAll(DrawingSession& s, const std::vector<Pt3D>& at) {
        s.Wait(400).ShiftDown();
        for (const Pt3D& p : at)
            s.Wait(400).Click(p);
        return s.ShiftUp().Wait(400).Click({-30, -20, 0});
    }
    CountingBeeps beeps_;
    BeepPort* previousBeep_ = nullptr;
    SurfBuildKernel landed_;
    tvk::BodyPtr body_;
};

TEST_F(SurfaceFeatures, ThePaletteRunsTheFeatureTools) {
    EXPECT_EQ(surftool_Tool(SURFGROUP_FEATURES, SURF_FEATURE_BLEND), surftool_Blend);
    EXPECT_EQ(surftool_Tool(SURFGROUP_FEATURES, SURF_FEATURE_DRAFT), surftool_Draft);
    EXPECT_EQ(surftool_Tool(SURFGROUP_FEATURES, SURF_FEATURE_FILLET), surftool_Fillet);
    EXPECT_EQ(surftool_Tool(SURFGROUP_FEATURES, SURF_FEATURE_TANGENT_COVER), surftool_TangentCover);
}

// ---- Blend ----

// Two edges of two sheets, the low one in z = 0 (y 0 .. 1), the high one in
// z = 2 (y 3 .. 4): the blend's fields, two parents, one undo command; a typed
// value rebuilds it in one more; Save As and the compact file rebuild it.
TEST_F(SurfaceFeatures, ABlendBetweenTwoSheetEdgesAndItsTypedValue) {
    ASurfClass *low = nullptr, *high = nullptr;
    FeatureRow saved;
    double area = 0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            low = Sheet({0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0});
            high = Sheet({0, 3, 2}, {4, 3, 2}, {0, 4, 2}, {4, 4, 2});
        });
        ASSERT_TRUE(low && high);
    });
    Choose(s, SURF_FEATURE_BLEND);
    s.Wait(300).Do([&] { EXPECT_TRUE(Prompts(SURFFEAT_TEXT_BLEND_PROMPT)); });
    Pick(s, {2, 1, 0});
    Pick(s, {2, 3, 2});
    s.Wait(300).Do([&] {
        const auto blends = Surfaces(SURF_BLEND);
        ASSERT_EQ(blends.size(), 1u);
        const ASurfFields& f = blends[0]->fields;
        EXPECT_EQ(f.Param[0], 1.0);
        EXPECT_EQ(f.Param[1], 1.0);
        EXPECT_EQ(f.ShortParam1, 1);
        EXPECT_EQ(f.ShortParam2, 0);
        EXPECT_EQ(f.Param[2], EdgeThrough(*low, {2, 1, 0}));
        EXPECT_EQ(f.Param[3], EdgeThrough(*high, {2, 3, 2}));
        EXPECT_EQ(f.Param[4], 0.0);
        EXPECT_EQ(f.Param[5], 0.0);
        EXPECT_EQ(f.IntParam1, 1);
        EXPECT_EQ(f.IntParam2, 0);
        EXPECT_EQ(Parent(blends[0], LINK_BLEND_SURF, 1), low);
        EXPECT_EQ(Parent(blends[0], LINK_BLEND_SURF, 2), high);
        EXPECT_EQ(GEI_IsBodyValid(blends[0]), 1);
        EXPECT_GT(Area(blends[0]), 4 * std::sqrt(8.0));
        EXPECT_EQ(UndoNames().back(), app_Text(SURFFEAT_TEXT_BLEND_UNDO));
        EXPECT_EQ(EditBar_GetFieldValue(0), 1.0);
    });
    // A value the kernel refuses (a kernel that refuses every blend): the
    // blend keeps its value and body, the history and the bar as they were.
    s.Do([&] {
        SurfBuildKernel refusing = surfgeom_Kernel();
        refusing.blendCurves = [](kelList*, ASurfClass&) -> int16_t { return 0; };
        landed_ = surfgeom_SetKernel(refusing);
        body_ = Surfaces(SURF_BLEND).front()->body.body;
    });
    s.Wait(300).Type(0, "5").Wait(300).Do([&] {
        surfgeom_SetKernel(landed_);
        const auto blends = Surfaces(SURF_BLEND);
        ASSERT_EQ(blends.size(), 1u);
        EXPECT_EQ(blends[0]->fields.Param[0], 1.0);
        EXPECT_EQ(blends[0]->body.body, body_) << "the old body is kept";
        EXPECT_EQ(gBlendValue, 1.0);
        EXPECT_EQ(EditBar_GetFieldValue(0), 1.0);
        EXPECT_EQ(UndoNames().size(), 2u);
        EditBar_SetEntity(blends[0]);
    });
    s.Wait(300).Type(0, "2").Wait(300).Do([&] {
        const auto blends = Surfaces(SURF_BLEND);
        ASSERT_EQ(blends.size(), 1u);
        EXPECT_EQ(blends[0]->fields.Param[0], 2.0);
        EXPECT_EQ(blends[0]->fields.Param[1], 2.0);
        EXPECT_EQ(gBlendValue, 2.0);
        EXPECT_EQ(UndoNames().back(), app_Text(SURFFEAT_TEXT_BLEND_CHANGE));
        EXPECT_EQ(UndoNames().size(), 3u);
        EXPECT_EQ(GEI_IsBodyValid(blends[0]), 1);
        saved = RowOf(*blends[0], LivePlace);
        area = Area(blends[0]);
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    ExpectReopened(savedPath_, saved, area);
}

// ---- Draft ----

// The edge y = 0 of a 4 x 4 sheet in z = 0: one pick, the edge id in Param5,
// one parent; straight up the sheet's normal a 4 x 2 wall. A length of 0,
// which the kernel refuses, leaves the old length, body and history; typed
// angle 90 and length 3 (on the draft the tool's next pass attaches) turn it
// into the sheet's plane in one undo command.
TEST_F(SurfaceFeatures, ADraftFromASheetEdgeAndItsTypedAngleAndLength) {
    ASurfClass* sheet = nullptr;
    FeatureRow saved;
    DrawingSession s = Session();
    s.Do([&] { InScene([&] { sheet = Sheet({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}); }); });
    Choose(s, SURF_FEATURE_DRAFT);
    Pick(s, {2, 0, 0});
    s.Wait(300).Do([&] {
        const auto drafts = Surfaces(SURF_DRAFT);
        ASSERT_EQ(drafts.size(), 1u);
        const ASurfFields& f = drafts[0]->fields;
        EXPECT_EQ(f.Param[0], 2.0);
        EXPECT_EQ(f.Param[1], 0.005);
        EXPECT_EQ(f.Param[2], 0.0);
        EXPECT_EQ(f.Param[3], 0.0);
        EXPECT_EQ(f.Param[4], EdgeThrough(*sheet, {2, 0, 0}));
        EXPECT_EQ(f.Param[5], 0.0);
        EXPECT_EQ(Parent(drafts[0], LINK_TANGENT_SURF, 1), sheet);
        EXPECT_EQ(Parent(drafts[0], LINK_TANGENT_SURF, 2), nullptr);
        EXPECT_NEAR(Area(drafts[0]), 8.0, 1e-3);
        EXPECT_EQ(GEI_IsBodyValid(drafts[0]), 1);
        EXPECT_EQ(UndoNames().back(), app_Text(SURFFEAT_TEXT_DRAFT_UNDO));
        EXPECT_EQ(EditBar_GetEntity(true), drafts[0]);
    });
    s.Wait(300).Type(1, "0").Wait(300).Do([&] {
        const auto drafts = Surfaces(SURF_DRAFT);
        ASSERT_EQ(drafts.size(), 1u);
        EXPECT_EQ(drafts[0]->fields.Param[0], 2.0) << "the refused length is not kept";
        EXPECT_EQ(beeps_.beeps, 1);
        EXPECT_EQ(surftool_Defaults().draftLength, 2.0);
        EXPECT_NEAR(Area(drafts[0]), 8.0, 1e-3);
        EXPECT_EQ(UndoNames().size(), 2u);
        UndoList* history = undo_GetCurrent();
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(history->CountRedo(), 0);
        EditBar_SetEntity(drafts[0]);
    });
    s.Wait(300).TypeAll({{0, "90"}, {1, "3"}}).Wait(300).Do([&] {
        const auto drafts = Surfaces(SURF_DRAFT);
        ASSERT_EQ(drafts.size(), 1u);
        EXPECT_EQ(drafts[0]->fields.Param[0], 3.0);
        EXPECT_EQ(drafts[0]->fields.Param[2], 90.0);
        EXPECT_NEAR(Area(drafts[0]), 12.0, 1e-3);
        const tvk::Box3 box = tvk::boundingBox(*drafts[0]->body.body);
        EXPECT_NEAR(box.max.z - box.min.z, 0.0, 1e-3);
        EXPECT_EQ(UndoNames().size(), 3u);
        EXPECT_EQ(UndoNames().back(), app_Text(SURFFEAT_TEXT_DRAFT_CHANGE));
        saved = RowOf(*drafts[0], LivePlace);
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    ExpectReopened(savedPath_, saved, 12.0);
}

// A line lying on the sheet, then the sheet's face: two picks, the face id in
// Param6, the sheet the first parent and the line the second. With Control
// held during the picks the draft keeps option 1 in Param4.
TEST_F(SurfaceFeatures, ADraftFromACurveOnASheetFace) {
    for (const bool control : {false, true}) {
        SCOPED_TRACE(control);
        ASurfClass* sheet = nullptr;
        LineClass* line = nullptr;
        DrawingSession s = Session();
        s.Do([&] {
            InScene([&] {
                sheet = Sheet({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0});
                const Pt3D a(1, 2, 0), b(3, 2, 0);
                line = Add(new LineClass(&a, &b));
            });
        });
        Choose(s, SURF_FEATURE_DRAFT);
        Pick(s, {2, 2, 0});
        s.Wait(300).Do([&] { EXPECT_TRUE(Prompts(SURFFEAT_TEXT_DRAFT_CARRIER)); });
        if (control)
            s.Wait(200).ControlDown();
        Pick(s, {2, 3, 0});
        if (control)
            s.Wait(200).ControlUp();
        s.Wait(300).Do([&] {
            const auto drafts = Surfaces(SURF_DRAFT);
            ASSERT_EQ(drafts.size(), 1u);
            const ASurfFields& f = drafts[0]->fields;
            EXPECT_EQ(f.Param[3], control ? 1.0 : 0.0);
            EXPECT_EQ(f.Param[4], 0.0);
            EXPECT_EQ(f.Param[5], sheet->body.body->faceId(0));
            EXPECT_EQ(Parent(drafts[0], LINK_TANGENT_SURF, 1), sheet);
            EXPECT_EQ(Parent(drafts[0], LINK_TANGENT_SURF, 2), line);
            EXPECT_EQ(GEI_IsBodyValid(drafts[0]), 1);
            EXPECT_EQ(gDraftControlOption, 0) << "letting Control go ends the option";
        });
        // Each case leaves the model as it found it.
        s.Escape().Wait(200).Undo().Undo().Wait(300).Do([&] { EXPECT_TRUE(Surfaces(SURF_DRAFT).empty()); });
        ASSERT_TRUE(Run(s));
    }
}

// ---- Fillet ----

// Points of the two sheets below whose line of sight crosses no other sheet.
const Pt3D kOnA(1, 0, -1.5), kOnB(0, 1, -1.5);

// Two sheets of side 4 crossing along the z axis, seen from (1, 1, 1).
class SurfaceFillets : public SurfaceFeatures {
  protected:
    void SetUp() override {
        SurfaceFeatures::SetUp();
        session_LookFrom({100, 100, 100}, {0, 0, 1});
    }
    void Scene(DrawingSession& s) {
        s.Do([&] {
            InScene([&] {
                a_ = Sheet({-2, 0, -2}, {2, 0, -2}, {-2, 0, 2}, {2, 0, 2});
                b_ = Sheet({0, -2, -2}, {0, 2, -2}, {0, -2, 2}, {0, 2, 2});
            });
        });
    }
    // Faces clicked in the quarter of positive x and y.
    static DrawingSession& PickBoth(DrawingSession& s) {
        Pick(s, kOnA);
        return Pick(s, kOnB);
    }
    ASurfClass* a_ = nullptr;
    ASurfClass* b_ = nullptr;
};

// The fillet of the remembered radius: a quarter cylinder 4 long, its parents
// in pick order with their face ids, the pick points kept. A radius too large
// for the sheets is refused (the old radius, body and history kept); a radius
// of 0.25 then sets Param1 and Param2 in one undo command.
TEST_F(SurfaceFillets, AFilletBetweenTwoCrossingSheetsAndItsTypedRadius) {
    FeatureRow saved;
    DrawingSession s = Session();
    Scene(s);
    Choose(s, SURF_FEATURE_FILLET);
    PickBoth(s).Wait(300).Do([&] {
        const auto fillets = Surfaces(SURF_FILLET);
        ASSERT_EQ(fillets.size(), 1u);
        const ASurfFields& f = fillets[0]->fields;
        EXPECT_EQ(f.Param[0], 0.5);
        EXPECT_EQ(f.Param[1], 0.0) << "never edited";
        EXPECT_EQ(f.Param[2], a_->body.body->faceId(0));
        EXPECT_EQ(f.Param[3], b_->body.body->faceId(0));
        EXPECT_EQ(f.ShortParam1, 0);
        EXPECT_EQ(Parent(fillets[0], LINK_FILLET_SURF, 1), a_);
        EXPECT_EQ(Parent(fillets[0], LINK_FILLET_SURF, 2), b_);
        ASSERT_EQ(fillets[0]->NumDefPts(), 2);
        // The pick points, within the pixel the click was on.
        EXPECT_LT(Pt3D_Distance(fillets[0]->RefPts(0), kOnA), 0.5);
        EXPECT_LT(Pt3D_Distance(fillets[0]->RefPts(1), kOnB), 0.5);
        EXPECT_NEAR(Area(fillets[0]), kPi / 2 * 0.5 * 4, 1e-2);
        EXPECT_EQ(GEI_IsBodyValid(fillets[0]), 1);
        EXPECT_EQ(a_->Flags().hiddenState, 0);
        EXPECT_EQ(UndoNames().back(), app_Text(SURFFEAT_TEXT_FILLET_UNDO));
    });
    s.Wait(300).Type(0, "100").Wait(300).Do([&] {
        const auto fillets = Surfaces(SURF_FILLET);
        ASSERT_EQ(fillets.size(), 1u);
        EXPECT_EQ(fillets[0]->fields.Param[0], 0.5);
        EXPECT_EQ(surftool_Defaults().filletRadius, 0.5);
        EXPECT_NEAR(Area(fillets[0]), kPi / 2 * 0.5 * 4, 1e-2);
        EXPECT_EQ(UndoNames().size(), 2u);
        EditBar_SetEntity(fillets[0]);
    });
    s.Wait(300).Type(0, "0.25").Wait(300).Do([&] {
        const auto fillets = Surfaces(SURF_FILLET);
        ASSERT_EQ(fillets.size(), 1u);
        EXPECT_EQ(fillets[0]->fields.Param[0], 0.25);
        EXPECT_EQ(fillets[0]->fields.Param[1], 0.25);
        EXPECT_NEAR(Area(fillets[0]), kPi / 2 * 0.25 * 4, 1e-2);
        EXPECT_EQ(UndoNames().back(), app_Text(SURFFEAT_TEXT_FILLET_CHANGE));
        EXPECT_EQ(UndoNames().size(), 3u);
        saved = RowOf(*fillets[0], LivePlace);
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    ExpectReopened(savedPath_, saved, kPi / 2 * 0.25 * 4);
}

// With Control held while picking, both sheets are hidden in the fillet's own
// command (Option1 1); its one Undo removes the fillet and shows them again.
TEST_F(SurfaceFillets, ControlHeldHidesTheSourcesInTheFilletsCommand) {
    DrawingSession s = Session();
    Scene(s);
    Choose(s, SURF_FEATURE_FILLET);
    s.Wait(200).ControlDown();
    PickBoth(s).Wait(200).ControlUp().Wait(300).Do([&] {
        const auto fillets = Surfaces(SURF_FILLET);
        ASSERT_EQ(fillets.size(), 1u);
        EXPECT_EQ(fillets[0]->fields.ShortParam1, 1);
        EXPECT_EQ(a_->Flags().hiddenState, 1);
        EXPECT_EQ(b_->Flags().hiddenState, 1);
        EXPECT_EQ(UndoNames().size(), 2u);
        EXPECT_EQ(gFilletControlOption, 0) << "letting Control go ends the option";
    });
    s.Escape().Wait(200).Undo().Wait(300).Do([&] {
        EXPECT_TRUE(Surfaces(SURF_FILLET).empty());
        EXPECT_EQ(a_->Flags().hiddenState, 0);
        EXPECT_EQ(b_->Flags().hiddenState, 0);
    });
    ASSERT_TRUE(Run(s));
}

// ---- Tangent cover ----

// Four strips around the square hole 0 .. 4: their inner edges picked give a
// cover of four parents, the edge ids in Param1 .. Param4, Param5 0 and
// Param6 10, filling the hole.
TEST_F(SurfaceFeatures, ATangentCoverOverAHoleBetweenFourStrips) {
    ASurfClass* strips[4] = {};
    const Pt3D inner[4] = {{2, 0, 0}, {4, 2, 0}, {2, 4, 0}, {0, 2, 0}};
    FeatureRow saved;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            strips[0] = Sheet({0, -1, 0}, {4, -1, 0}, {0, 0, 0}, {4, 0, 0});
            strips[1] = Sheet({4, 0, 0}, {4, 4, 0}, {5, 0, 0}, {5, 4, 0});
            strips[2] = Sheet({0, 4, 0}, {4, 4, 0}, {0, 5, 0}, {4, 5, 0});
            strips[3] = Sheet({-1, 0, 0}, {-1, 4, 0}, {0, 0, 0}, {0, 4, 0});
        });
    });
    Choose(s, SURF_FEATURE_TANGENT_COVER);
    PickAll(s, {inner[0], inner[1], inner[2], inner[3]});
    s.Wait(500).Do([&] {
        const auto covers = Surfaces(SURF_TANGENT_COVER);
        ASSERT_EQ(covers.size(), 1u);
        const ASurfFields& f = covers[0]->fields;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(f.Param[i], EdgeThrough(*strips[i], inner[i])) << i;
            EXPECT_EQ(Parent(covers[0], LINK_COONS_SURF, i + 1), strips[i]) << i;
        }
        EXPECT_EQ(f.Param[4], 0.0);
        EXPECT_EQ(f.Param[5], 10.0);
        EXPECT_EQ(GEI_IsBodyValid(covers[0]), 1);
        EXPECT_NEAR(Area(covers[0]), 16.0, 0.1);
        EXPECT_EQ(UndoNames().back(), app_Text(SURFFEAT_TEXT_COVER_UNDO));
        saved = RowOf(*covers[0], LivePlace);
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    ExpectReopened(savedPath_, saved, 16.0);
}

// ---- refusals ----

// Picks of the wrong kind and inputs the kernel cannot build make nothing: a
// beep or a message, no entity left in the model list (deleted or not), no
// link left on the sources, the selection empty and the history as it was.
TEST_F(SurfaceFeatures, RefusedInputsLeaveTheModelTheLinksAndTheHistoryAsTheyWere) {
    ASurfClass *sheet = nullptr, *other = nullptr;
    size_t entities = 0;
    int sheetLinks = 0, otherLinks = 0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            sheet = Sheet({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0});
            other = Sheet({10, 0, 0}, {14, 0, 0}, {10, 4, 0}, {14, 4, 0});
            for (double x : {20.0, 24.0}) {
                const Pt3D a(x, 0, 0), b(x, 4, 0);
                Add(new LineClass(&a, &b));
            }
        });
        entities = ModelCount();
        sheetLinks = LinkCount(sheet);
        otherLinks = LinkCount(other);
        // A draft of length 0 cannot be built.
        surftool_Defaults().draftLength = 0.0;
    });
    auto unchanged = [&](const char* what) {
        s.Wait(300).Do([&, what] {
            SCOPED_TRACE(what);
            EXPECT_EQ(ModelCount(), entities);
            EXPECT_EQ(LinkCount(sheet), sheetLinks);
            EXPECT_EQ(LinkCount(other), otherLinks);
            EXPECT_EQ(UndoNames().size(), 1u);
            EXPECT_EQ(gSelect->Count(), 0);
        });
    };
    Choose(s, SURF_FEATURE_DRAFT);
    Pick(s, {2, 0, 0});
    unchanged("a draft the kernel refuses");
    // A tangent cover of curves alone.
    Choose(s, SURF_FEATURE_TANGENT_COVER);
    PickAll(s, {{20, 2, 0}, {24, 2, 0}});
    s.Wait(300).Do([&] { EXPECT_EQ(beeps_.beeps, 1); });
    unchanged("a cover of curves");
    // A tangent cover of one straight edge: the kernel cannot make it.
    Pick(s, {2, 4, 0});
    s.Wait(300).Do([&] {
        EXPECT_NE(std::find(g_messages.begin(), g_messages.end(), app_Text(SURFFEAT_TEXT_COVER_FAILED)),
                  g_messages.end());
    });
    unchanged("a cover the kernel refuses");
    // A fillet between two sheets side by side that never meet.
    Choose(s, SURF_FEATURE_FILLET);
    Pick(s, {2, 2, 0});
    Pick(s, {12, 2, 0});
    s.Wait(300).Do([&] { EXPECT_EQ(beeps_.beeps, 2); });
    unchanged("a fillet of sheets that do not meet");
    // A blend with the value 0.
    s.Do([&] { gBlendValue = 0.0; });
    Choose(s, SURF_FEATURE_BLEND);
    Pick(s, {2, 4, 0});
    Pick(s, {12, 0, 0});
    s.Wait(300).Do([&] { EXPECT_EQ(beeps_.beeps, 3); });
    unchanged("a blend of value 0");
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    // Nothing the tools refused reached the document.
    const auto rows = Saved();
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const EntityRow& r) { return r.type == ENT_ASURF; }),
              2);
}

// Choosing another item of the palette while a tool waits for a pick ends
// that tool at once: the next one prompts for its own picks.
TEST_F(SurfaceFeatures, ChoosingAnotherToolEndsTheWaitingOne) {
    struct Step {
        int16_t item;
        uint32_t prompt;
    };
    const Step steps[] = {{SURF_FEATURE_BLEND, SURFFEAT_TEXT_BLEND_PROMPT},
                          {SURF_FEATURE_DRAFT, SURFFEAT_TEXT_DRAFT_PROMPT},
                          {SURF_FEATURE_FILLET, SURFFEAT_TEXT_FILLET_PROMPT},
                          {SURF_FEATURE_TANGENT_COVER, SURFFEAT_TEXT_COVER_PROMPT},
                          {SURF_FEATURE_BLEND, SURFFEAT_TEXT_BLEND_PROMPT}};
    DrawingSession s = Session();
    for (const Step& step : steps) {
        Choose(s, step.item);
        s.Wait(300).Do([&, step] {
            EXPECT_TRUE(Prompts(step.prompt)) << step.item << ": " << gDataEntryBar->statusText;
            // Every tool but the one running has let the Control key go.
            const AppState::KeyHook hook = globals->GetControlKeyHook();
            EXPECT_EQ(hook == surftool_DraftControlKey, step.item == SURF_FEATURE_DRAFT);
            EXPECT_EQ(hook == surftool_FilletControlKey, step.item == SURF_FEATURE_FILLET);
        });
    }
    ASSERT_TRUE(Run(s));
}

}  // namespace
}  // namespace torvex::test
