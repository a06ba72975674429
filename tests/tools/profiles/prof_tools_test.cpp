// The profile solid tools in the running program, driven as a user drives
// them: the Solids palette's Profiles item and a "SolProf:" button pressed,
// profiles picked by clicks and boxes in a fixed top view (or selected
// before the tool starts), vectors dragged, questions answered, values typed
// in the edit bar, Control pressed, Undo and Save As; the saved document
// read back and its solids and surfaces compared with closed forms.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/text/text_glyphs.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/shell/shell_services.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/profiles/profile_frame.h"
#include "modeling/tools/solids/solid_input.h"
#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/xform/xform_palette.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winpaint.h"
#include "platform/win/winwindow.h"
#include "tests/support/harness/answered_messages.h"
#include "tests/support/harness/drawing_session.h"
#include "tests/support/harness/solid_scene.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTight = 1e-6;
// Edit > Regenerate.
constexpr int16_t kRegenerateItem = 21;

// ---- the program's answers ----

int Shown(uint32_t id) {
    return static_cast<int>(std::count_if(g_messages.begin(), g_messages.end(),
                                          [&](const Message& m) { return m.text == app_Text(id); }));
}

// ---- the scene ----

LineClass* Line(const Pt3D& a, const Pt3D& b) {
    return Add(new LineClass(&a, &b));
}

// An arc about the centre in the XY plane from `start` to `end` degrees.
CircleClass* Arc(const Pt3D& centre, double radius, double start, double end) {
    CircleArcRecord arc;
    arc.center = centre;
    arc.radius = radius;
    arc.startAngle = start;
    arc.endAngle = end;
    return Add(new CircleClass(arc));
}

CircleClass* Circle(const Pt3D& centre, double radius, const Pt3D& normal = {0, 0, 1}) {
    return Add(new CircleClass(centre, radius, normal));
}

// A square of four lines about the centre, at the centre's height.
std::vector<LineClass*> Square(const Pt3D& c, double half) {
    const Pt3D p[4] = {c + Pt3D(-half, -half, 0), c + Pt3D(half, -half, 0), c + Pt3D(half, half, 0),
                       c + Pt3D(-half, half, 0)};
    return {Line(p[0], p[1]), Line(p[1], p[2]), Line(p[2], p[3]), Line(p[3], p[0])};
}

void Select(EntData* e) {
    gSelect->Select(e, false, 1, true);
}

std::vector<EntData*> LiveOf(int32_t type, int subType = -1) {
    std::vector<EntData*> out;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity();
            Live(entity) && entity->Type() == type && (subType < 0 || entity->IsSubType() == subType))
            out.push_back(entity);
    return out;
}

// The last solid of the model other than a history's holder.
SolidClass* LastSolid() {
    std::vector<EntData*> solids = LiveOf(ENT_SOLID);
    while (!solids.empty() && solids.back()->IsSubType() == solidsub::historyHolder)
        solids.pop_back();
    return solids.empty() ? nullptr : static_cast<SolidClass*>(solids.back());
}

bool FieldEnabled(int field) {
    EditBar* bar = editbar_Get();
    return bar != nullptr && IsWindowEnabled(bar->EditWindow(field));
}

// ---- the saved document ----

struct Row {
    int32_t type = 0;
    int subType = 0;
    bool hidden = false;
    double volume = -1;
    std::vector<int32_t> faceIds;
    // Parents by link type, as row indexes.
    std::map<int, std::vector<size_t>> parents;
    double d1 = 0;
    int l1 = 0;
    int s1 = 0, s2 = 0;
};

// The live solids, surfaces and curves of a native document, as the reader
// gives them back; solids saved without a body are rebuilt first.
std::vector<Row> ReadBack(const std::string& path) {
    std::vector<Row> rows;
    ForEachSavedEntity(path, [&](EntData* entity, const SavedIndex& index) {
        Row row;
        row.type = entity->Type();
        row.subType = entity->IsSubType();
        row.hidden = entity->Flags().hiddenState != 0;
        if (SolidClass* solid = solid_Of(entity)) {
            if (!solid->Body())
                solid->Update();
            row.volume = BodyVolume(solid);
            Solid_CollectOwnFaceIds(solid, &row.faceIds);
            std::sort(row.faceIds.begin(), row.faceIds.end());
            row.d1 = solid->data.D1;
            row.l1 = solid->data.L1;
            row.s1 = solid->data.S1;
            row.s2 = solid->data.S2;
        }
        for (int type : {LINK_PROFILE, LINK_COPY, LINK_SOLID_EXTRUDE_VEC, LINK_SOLID_LATHE_AXIS,
                         LINK_SOLID_ADDON, LINK_SOLID_CUTOUT, LINK_SOLID_THIN})
            for (EntData* p : Parents(entity, static_cast<uint8_t>(type)))
                row.parents[type].push_back(SavedRowOf(index, p));
        rows.push_back(std::move(row));
    });
    return rows;
}

class ProfTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        shell_Services().DataEntryBarCreate();
        ASSERT_NE(gDataEntryBar, nullptr);
        ASSERT_NE(soltool_GroupPalette(SOLIDS_ITEM_PROFILES), nullptr);
        g_messages.clear();
        g_answerYes = true;  // questions are answered yes
        globals->Quiet = 0;
        app_SetMessageBoxHandler(Answer);
        proftool_ResetValues();
        LastExtrudeSelect = 1;
        gProtrudeType = 1;
    }
    void TearDown() override {
        app_SetMessageBoxHandler(nullptr);
        DrawingSessionTest::TearDown();
        ui_DestroyDataEntryBar();
    }
    // The tool's button of "SolProf:" (the pointer then passing over the drawing).
    static DrawingSession& Tool(DrawingSession& s, int16_t item) {
        return s.Palette(SOLPROF_PALETTE_ID, item).Move({-40, -30, 0});
    }
    static DrawingSession& Extrude(DrawingSession& s, uint8_t method) {
        s.Do([method] { LastExtrudeSelect = method; });
        return Tool(s, SOLPROF_EXTRUDE);
    }
    // A box drawn from a to b (a box pick of what lies wholly inside).
    static DrawingSession& Box(DrawingSession& s, const Pt3D& a, const Pt3D& b) {
        return s.Drag(a, b, 60, 6);
    }
};

// Profiles: a preselected open arc is let go quietly; a triangle with a gap
// asks, then marks its two open ends red and selected in one command; a line
// and an arc closing a loop give a hidden region that each curve bounds; a
// face of a block gives a hidden face copy linked to the block alone. Saved
// and read back, regions and copies come back with their links.
TEST_F(ProfTools, ProfilesAreCheckedTakenAndSaved) {
    LineClass* loopLine = nullptr;
    CircleClass *arc = nullptr, *loopArc = nullptr;
    SolidClass* block = nullptr;
    std::vector<EntData*> markers;
    bool markersSelected = true;
    size_t messagesAfterArc = 99, surfacesAfterArc = 99, selectedAfterArc = 99;
    DrawingSession s = Session();
    s.Do([&] {
        proftool_Values().length = 2;
        proftool_Values().vector = Pt3D(0, 0, 2);
        InScene([&] {
            arc = Arc({-30, 20, 0}, 2, 0, 180);
            Line({-32, -22, 0}, {-28, -22, 0});
            Line({-28, -22, 0}, {-30, -18, 0});
            Line({-30, -18, 0}, {-32, -22.001, 0});
            loopArc = Arc({0, 20, 0}, 3, 0, 180);
            loopLine = Line({-3, 20, 0}, {3, 20, 0});
            block = Add(new BlockClass(Pt3D(20, -20, 0), 6, 6, 2));
        });
        Select(arc);
    });
    Extrude(s, 1).Wait(100).Do([&] {
        messagesAfterArc = g_messages.size();
        surfacesAfterArc = LiveOf(ENT_ASURF).size();
        selectedAfterArc = static_cast<size_t>(gSelect->Count());
    });
    Box(s, {-34, -25, 0}, {-26, -16, 0}).Wait(100).Do([&] {
        markers = LiveOf(ENT_POINT);
        for (EntData* m : markers)
            markersSelected = markersSelected && m->Flags().IsSelected() != 0;
    });
    Box(s, {-5, 15, 0}, {5, 25, 0});
    s.Wait(100).Click({20, -20, 0}).Wait(100).Escape().SaveAs();
    ASSERT_TRUE(Run(s));

    EXPECT_EQ(messagesAfterArc, 0u) << "the open arc is let go without a message";
    EXPECT_EQ(surfacesAfterArc, 0u);
    EXPECT_EQ(selectedAfterArc, 0u);
    EXPECT_EQ(Shown(PROFILE_TEXT_OPEN_QUESTION), 1);
    ASSERT_EQ(markers.size(), 2u);
    for (EntData* m : markers)
        EXPECT_EQ(m->Pen().GetColor(), Color8(255, 0, 0));
    EXPECT_TRUE(markersSelected);
    EXPECT_EQ(UndoNames(),
              (std::vector<std::string>{kSceneUndo, app_Text(PROFILE_TEXT_MARKERS_UNDO),
                                        app_Text(EXTRUDE_TEXT_UNDO), app_Text(EXTRUDE_TEXT_UNDO)}));

    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto regions = RowsOf(rows, ENT_ASURF, ASURF_PLANAR_REGION);
    const auto copies = RowsOf(rows, ENT_ASURF, ASURF_FACE_COPY);
    const auto extrusions = RowsOf(rows, ENT_SOLID, PROFTOOL_EXTRUDE_SUBTYPE);
    ASSERT_EQ(regions.size(), 1u);
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_EQ(extrusions.size(), 2u);
    EXPECT_TRUE(regions[0]->hidden);
    EXPECT_TRUE(copies[0]->hidden);
    // The region's LINK_PROFILE parents are the loop's arc and line.
    ASSERT_EQ(regions[0]->parents.at(LINK_PROFILE).size(), 2u);
    for (size_t i : regions[0]->parents.at(LINK_PROFILE))
        EXPECT_EQ(rows[i].type == ENT_CIRCLE || rows[i].type == ENT_LINE, true);
    ASSERT_EQ(copies[0]->parents.count(LINK_COPY), 1u);
    EXPECT_EQ(rows[copies[0]->parents.at(LINK_COPY)[0]].type, ENT_SOLID);
    EXPECT_EQ(copies[0]->parents.count(LINK_PROFILE), 0u);
    // The half disc of radius 3 and the 6 by 6 face, each pushed 2 along its normal.
    EXPECT_NEAR(extrusions[0]->volume, 9 * kPi, 1e-6);
    EXPECT_NEAR(extrusions[1]->volume, 72.0, 1e-6);
    for (const Row* e : extrusions) {
        EXPECT_EQ(e->s1, 1);
        EXPECT_EQ(e->s2, 1);
        EXPECT_NEAR(e->d1, 2.0, kTight);
    }
}

// An at-angle text (drawn and outlined from its glyphs) in the font at a point.
TextClass* MakeText(const char* s, int16_t font, const Pt3D& at, double height) {
    auto* text = new TextClass(at);
    text->SetText(s);
    text->Font().SetFontId(font);
    text->Font().SetAngle(0.0f);
    text->Font().SetHeight(static_cast<float>(height), 1.0f);
    text->Block().xAxis = Pt3D(1, 0, 0);
    text->Block().yAxis = Pt3D(0, 1, 0);
    text->Block().normal = Pt3D(0, 0, 1);
    text->SetSubType(TEXT_AT_ANGLE);
    return Add(text);
}

// The area inside a text's outlines: outer contours count, holes take away.
double OutlineArea(const TextClass& text) {
    double area = 0;
    for (const GlyphSlot& slot : text.Glyphs())
        for (const GlyphContour& c : slot.contours) {
            const std::vector<Pt3D> p = glyph_WalkContour(c, GLYPH_WALK);
            double a = 0;
            for (size_t i = 0; i < p.size(); ++i)
                a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
            area += (c.hole != 0 ? -1 : 1) * std::fabs(a) / 2;
        }
    return area;
}

// A text profile: a text in a TrueType font (Liberation Sans through
// fontconfig) is extruded by its outlines, its letter's counter left open; a
// text in the stroke font is refused with message 5023 and makes nothing.
struct TextProfileCase {
    const char* name;
    bool trueType;
};

class TextProfiles : public ProfTools, public ::testing::WithParamInterface<TextProfileCase> {};

TEST_P(TextProfiles, TrueTypeTextsAreExtrudedAndStrokeFontTextsRefused) {
    const bool trueType = GetParam().trueType;
    TextClass* text = nullptr;
    double area = 0;
    DrawingSession s = Session();
    s.Do([&] {
        proftool_Values().length = 2;
        proftool_Values().vector = Pt3D(0, 0, 2);
        const int16_t font = trueType ? font_IndexByName("Liberation Sans") : TEXT_STROKE_FONT;
        ASSERT_NE(font, 0);
        InScene([&] { text = MakeText(trueType ? "O" : "A", font, {-20, 0, 0}, 10); });
        ASSERT_EQ(text->IsTrueTypeFont(), trueType);
        area = OutlineArea(*text);
        Select(text);
    });
    Extrude(s, 1).Wait(100).Escape().Wait(50).SaveAs();
    ASSERT_TRUE(Run(s));

    EXPECT_EQ(Shown(PROFILE_TEXT_NOT_TRUETYPE), trueType ? 0 : 1);
    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto extrusions = RowsOf(rows, ENT_SOLID, PROFTOOL_EXTRUDE_SUBTYPE);
    ASSERT_EQ(extrusions.size(), trueType ? 1u : 0u);
    if (!trueType)
        return;
    // The letter's counter stays open: the volume is the ring's.
    EXPECT_GT(area, 10.0);
    EXPECT_NEAR(extrusions[0]->volume, 2 * area, 0.03 * 2 * area);
    ASSERT_EQ(extrusions[0]->parents.count(LINK_SOLID_EXTRUDE_VEC), 1u);
    EXPECT_EQ(rows[extrusions[0]->parents.at(LINK_SOLID_EXTRUDE_VEC)[0]].type, ENT_TEXT);
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextProfiles,
                         ::testing::Values(TextProfileCase{"TrueType", true},
                                           TextProfileCase{"Stroke", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Extrude: method 1 on a circle (vector fields locked); a typed length (one
// snapshot command); typed right-angle drafts refused and 180 taken; method 2
// with a vector of no length and with a vector in the profile's plane refused (the
// region made for it deleted again), then made; method 3 with the target pick
// ended without a target; values typed with curves selected and nothing
// attached make a new extrusion that typed values then change; a draft on a
// cylindrical face refused.
TEST_F(ProfTools, ExtrudeMethodsAndTypedValues) {
    // Both clicks of the no-length drag snap onto this one point.
    CurveSnap snap;
    PointClass samePoint(Pt3D(25, 5, 0));
    CircleClass *flat = nullptr, *upright = nullptr, *third = nullptr;
    SolidClass* first = nullptr;
    bool lockedVector = false, lengthOpen = false;
    double volumeAfterMethod1 = 0, volumeAfterLength = 0;
    Pt3D directionBefore, directionAfter;
    std::vector<std::string> namesAfterLength;
    int rightAngleMessages = -1, messagesAfter180 = -1;
    double draftAfter180 = -1, solidDraftAfter180 = -1;
    std::vector<std::string> namesAfter180, namesAfterSameLength;
    size_t surfacesBeforeRefusals = 0, surfacesAfterRefusals = 99;
    SolidClass *dragged = nullptr, *targetless = nullptr, *typed = nullptr;
    double typedVolume = 0, retypedLength = 0;
    DrawingSession s = Session();
    s.Do([&] {
        proftool_Values().length = 2;
        proftool_Values().vector = Pt3D(0, 0, 2);
        InScene([&] {
            flat = Circle({0, 0, 0}, 1);
            upright = Circle({20, 0, 0}, 1, {0, 1, 0});
            third = Circle({-20, 0, 0}, 1);
            Add(new CylinderClass(Pt3D(40, -5, 0), Pt3D(40, 5, 0), 2, 2));
        });
        Select(flat);
    });
    Extrude(s, 1).Wait(100).Do([&] {
        first = LastSolid();
        if (first != nullptr) {
            volumeAfterMethod1 = BodyVolume(first);
            directionBefore = Pt3D(first->data.D5, first->data.D6, first->data.D7);
        }
        lockedVector = !FieldEnabled(0) && !FieldEnabled(1) && !FieldEnabled(2);
        lengthOpen = FieldEnabled(3);
    });
    s.Type(3, "5").Wait(100).Do([&] {
        if (first != nullptr) {
            volumeAfterLength = BodyVolume(first);
            directionAfter = Pt3D(first->data.D5, first->data.D6, first->data.D7);
        }
        namesAfterLength = UndoNames();
    });
    s.Type(3, "5").Wait(100).Do([&] { namesAfterSameLength = UndoNames(); });
    s.Type(4, "90").Type(4, "-90").Type(4, "270").Wait(100).Do(
        [&] { rightAngleMessages = Shown(PROFTOOL_TEXT_BAD_DIRECTION); });
    s.Type(4, "180").Wait(100).Do([&] {
        messagesAfter180 = Shown(PROFTOOL_TEXT_BAD_DIRECTION);
        draftAfter180 = proftool_Values().draftAngle;
        solidDraftAfter180 = first != nullptr ? first->data.D2 : -1;
        namesAfter180 = UndoNames();
        proftool_Values().draftAngle = 0;
        surfacesBeforeRefusals = LiveOf(ENT_ASURF).size();
    });
    // Method 2: a vector of no length (both clicks snap onto one point), then a
    // vector in the upright circle's plane.
    Extrude(s, 2);
    Box(s, {18, -1, 0}, {22, 1, 0})
        .Do([&] { snap.Add(&samePoint); })
        .Click({25, 5, 0})
        .Wait(800)
        .Click({25.6, 5, 0});
    Box(s, {18, -1, 0}, {22, 1, 0}).Click({27, 9, 0}).Wait(800).Click({32, 9, 0}).Wait(100).Do([&] {
        surfacesAfterRefusals = LiveOf(ENT_ASURF).size();
    });
    Box(s, {18, -1, 0}, {22, 1, 0}).Click({27, 9, 0}).Wait(800).Click({27, 12, 0}).Wait(100).Do([&] {
        dragged = LastSolid();
    });
    // Method 3, the target pick ended by a click on nothing.
    Extrude(s, 3);
    Box(s, {18, -1, 0}, {22, 1, 0})
        .Click({27, 9, 0})
        .Wait(800)
        .Click({27, 7, 0})
        .Wait(800)
        .Click({-45, 45, 0})
        .Wait(100)
        .Do([&] { targetless = LastSolid(); });
    // Nothing attached: the circle selected while the tool waits, then a length typed.
    Extrude(s, 1).Wait(100).Do([&] { Select(third); });
    s.Type(3, "4").Wait(100).Do([&] {
        typed = LastSolid();
        if (typed != nullptr)
            typedVolume = BodyVolume(typed);
    });
    s.Type(3, "6").Wait(100).Do([&] { retypedLength = typed != nullptr ? typed->data.D1 : 0; });
    // A draft of 5 degrees and the cylinder's curved face.
    s.Do([] { proftool_Values().draftAngle = 5; });
    Extrude(s, 1).Click({40, 0, 0}).Wait(100).Escape().SaveAs();
    ASSERT_TRUE(Run(s));

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->IsSubType(), PROFTOOL_EXTRUDE_SUBTYPE);
    EXPECT_EQ(first->data.S1, 1);
    EXPECT_EQ(first->data.S2, 1);
    EXPECT_NEAR(volumeAfterMethod1, 2 * kPi, 1e-6);
    EXPECT_TRUE(lockedVector);
    EXPECT_TRUE(lengthOpen);
    EXPECT_NEAR(volumeAfterLength, 5 * kPi, 1e-6);
    EXPECT_LT(Pt3D_Distance(directionBefore, directionAfter), kTight)
        << "the typed length keeps the direction";
    ASSERT_FALSE(namesAfterLength.empty());
    EXPECT_EQ(namesAfterLength.back(), app_Text(EXTRUDE_TEXT_CHANGE));
    EXPECT_EQ(namesAfterLength.size(), 3u) << "scene, extrusion, one change";
    EXPECT_EQ(namesAfterSameLength, namesAfterLength) << "the length in force typed again records nothing";
    EXPECT_EQ(rightAngleMessages, 3);
    EXPECT_EQ(messagesAfter180, 3) << "180 is no odd multiple of 90";
    // The kernel refuses a draft of 180 on the extrusion: it keeps its draft,
    // nothing is recorded, and the draft in force stays for the next extrusion.
    EXPECT_DOUBLE_EQ(solidDraftAfter180, 0.0);
    EXPECT_EQ(namesAfter180, namesAfterLength);
    EXPECT_DOUBLE_EQ(draftAfter180, 0.0) << "the refused draft is not kept";
    // Two refusals of method 2 (message 4125 each) left no region behind.
    EXPECT_EQ(Shown(PROFTOOL_TEXT_BAD_DIRECTION), 5);
    EXPECT_EQ(surfacesAfterRefusals, surfacesBeforeRefusals);
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->data.S2, 2);
    EXPECT_NEAR(BodyVolume(dragged), 3 * kPi, 1e-6);
    ASSERT_NE(targetless, nullptr);
    EXPECT_NE(targetless, dragged);
    EXPECT_EQ(targetless->data.S2, 3);
    EXPECT_EQ(Parents(targetless, LINK_SOLID_EXTRUDE_VEC).size(), 1u) << "no target link";
    EXPECT_NEAR(BodyVolume(targetless), 2 * kPi, 1e-6);
    ASSERT_NE(typed, nullptr);
    EXPECT_NE(typed, targetless);
    EXPECT_NEAR(typedVolume, 4 * kPi, 1e-6);
    EXPECT_NEAR(retypedLength, 6.0, kTight) << "the new extrusion became the current one";
    EXPECT_EQ(Shown(PROFTOOL_TEXT_DRAFT_FACE), 1);
}

// Method 3 up to a block: the upright circle swept along +y ends on the block's
// near face (y = 6), so the extrusion is 6 long; it links the block as its target,
// and one Undo takes it away again.
TEST_F(ProfTools, ExtrudeUpToABlockEndsOnItsNearFace) {
    CircleClass* upright = nullptr;
    SolidClass *block = nullptr, *upTo = nullptr;
    double volume = 0;
    size_t targets = 0;
    bool goneAfterUndo = false;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            upright = Circle({20, 0, 0}, 1, {0, 1, 0});
            block = Add(new BlockClass(Pt3D(20, 8, -3), 4, 4, 6));
        });
    });
    Extrude(s, 3);
    Box(s, {18, -1, 0}, {22, 1, 0})
        .Click({27, 7, 0})
        .Wait(800)
        .Click({27, 9, 0})
        .Wait(800)
        .Click({20, 8, 0})
        .Wait(300)
        .Do([&] {
            upTo = LastSolid();
            if (upTo != nullptr) {
                volume = BodyVolume(upTo);
                targets = Parents(upTo, LINK_SOLID_EXTRUDE_VEC).size();
            }
        });
    s.Escape().Wait(100);
    s.Undo().Wait(100).Do([&] { goneAfterUndo = upTo != nullptr && !Live(upTo); });
    ASSERT_TRUE(Run(s));

    ASSERT_NE(upTo, nullptr);
    EXPECT_EQ(upTo->data.S2, 3);
    EXPECT_EQ(targets, 2u) << "the profile and the block";
    EXPECT_NEAR(volume, 6 * kPi, 1e-6) << "from the circle to the block's near face";
    EXPECT_TRUE(goneAfterUndo);
    EXPECT_TRUE(Live(block));
}

// "By Dragging" in the view the user is in: with a circle of the work plane
// selected, a press, a drag and a release make the extrusion along the
// circle's normal, and the rubber-band arrow shows while the drag goes on.
// From the top, where no depth shows, the length is the drag across the
// screen, up the screen towards the viewer, down it away from the viewer;
// seen at an angle the vector ends where the cursor shows it on the normal.
// Two clicks give what the drag gives.
struct DragCase {
    const char* name;
    Pt3D eye, up;
    Pt3D press, release;
    bool drag;
    Pt3D vector;
    double tolerance;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

// The picture of the drawing window, overlay and all.
QImage Picture() {
    QImage* shown = qwin_WindowImage(win_TableWindow(globals->CurDrawWindow));
    return shown != nullptr ? shown->copy() : QImage();
}

// Whether the picture differs from the earlier one within a pixel of a world point.
bool ChangedAt(const QImage& now, const QImage& before, const Pt3D& at) {
    int x = 0, y = 0;
    DrawingSession::Pixel(at, &x, &y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (now.valid(x + dx, y + dy) && now.pixel(x + dx, y + dy) != before.pixel(x + dx, y + dy))
                return true;
    return false;
}

// The point of the work plane z = 0 shown where a point shows (on the line
// of sight through it), whose pixel the session's clicks name exactly.
Pt3D OnWorkPlaneUnder(const Pt3D& p) {
    Pt3D look = gCurView->Data().reference - gCurView->Data().eye;
    look.Normalize();
    return p - look * (p.z / look.z);
}

class ExtrudeDrag : public ProfTools, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ExtrudeDrag, TheVectorFollowsTheCursorOutOfThePlane) {
    const DragCase& c = GetParam();
    session_LookFrom(c.eye, c.up);
    CircleClass* circle = nullptr;
    SolidClass* made = nullptr;
    QImage before;
    bool bandShown = false;
    const Pt3D press = OnWorkPlaneUnder(c.press), release = OnWorkPlaneUnder(c.release);
    const Pt3D middle = (press + release) * 0.5;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] { circle = Circle({0, 0, 0}, 1); });
        Select(circle);
    });
    Extrude(s, 2).Wait(100).Do([&] { before = Picture(); });
    if (c.drag) {
        s.Press(press)
            .Wait(300)
            .HeldMove(middle)
            .Wait(100)
            .HeldMove(release)
            .Wait(100)
            .Do([&] { bandShown = ChangedAt(Picture(), before, (press + middle) * 0.5); })
            .Release(release);
    } else {
        s.Click(press).Wait(800).Move(middle).Wait(100).Move(release).Wait(100).Do(
            [&] { bandShown = ChangedAt(Picture(), before, (press + middle) * 0.5); });
        s.Click(release);
    }
    s.Wait(100).Do([&] { made = LastSolid(); }).Escape();
    ASSERT_TRUE(Run(s));

    EXPECT_TRUE(bandShown) << "no rubber band between the first point and the cursor";
    EXPECT_EQ(Shown(PROFTOOL_TEXT_BAD_DIRECTION), 0);
    ASSERT_NE(made, nullptr) << "the drag made no extrusion";
    EXPECT_EQ(made->IsSubType(), PROFTOOL_EXTRUDE_SUBTYPE);
    EXPECT_EQ(made->data.S2, 2);
    const Pt3D vector = Pt3D(made->data.D5, made->data.D6, made->data.D7) * made->data.D1;
    EXPECT_LT(Pt3D_Distance(vector, c.vector), c.tolerance) << vector.x << " " << vector.y << " " << vector.z;
    EXPECT_NEAR(BodyVolume(made), kPi * c.vector.Length(), kPi * c.tolerance * 1.01);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ExtrudeDrag,
    ::testing::Values(
        DragCase{"TopUpTheScreen", {0, 0, 100}, {0, 1, 0}, {0, 0, 0}, {0, 3, 0}, true, {0, 0, 3}, kTight},
        DragCase{
            "TopDownTheScreen", {0, 0, 100}, {0, 1, 0}, {0.5, 0, 0}, {0.5, -2, 0}, true, {0, 0, -2}, kTight},
        DragCase{"TopAcrossTheScreen", {0, 0, 100}, {0, 1, 0}, {0, 0, 0}, {4, 3, 0}, true, {0, 0, 5}, kTight},
        DragCase{"TopTwoClicks", {0, 0, 100}, {0, 1, 0}, {0, 0, 0}, {0, 3, 0}, false, {0, 0, 3}, kTight},
        // A pixel is an eighth of a unit.
        DragCase{
            "IsometricUpTheNormal", {100, -100, 100}, {0, 0, 1}, {0, 0, 0}, {0, 0, 2}, true, {0, 0, 2}, 0.1},
        DragCase{"IsometricDownTheNormal",
                 {100, -100, 100},
                 {0, 0, 1},
                 {0, 0, 0},
                 {0, 0, -1.5},
                 true,
                 {0, 0, -1.5},
                 0.1}),
    [](const ::testing::TestParamInfo<DragCase>& p) { return std::string(p.param.name); });

// The beeps and the status-line notes the program gives while installed.
class Heard : public BeepPort, public StatusPort {
  public:
    Heard() : beeps_(beep_PortInstalled() ? &beep_Port() : nullptr), status_(&status_Port()) {
        beep_SetPort(this);
        status_SetPort(this);
    }
    ~Heard() override {
        beep_SetPort(beeps_);
        status_SetPort(status_);
    }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    void win_Beep() override { ++beeps; }
    void ui_ShowStatus(int16_t kind, int16_t level, const char* text) override {
        if (kind == 4 && text != nullptr)
            notes.emplace_back(text);
        status_->ui_ShowStatus(kind, level, text);
    }
    void ui_SpinBusy(const std::string& text, int32_t total, int32_t position) override {
        status_->ui_SpinBusy(text, total, position);
    }
    void ui_EndProgress() override { status_->ui_EndProgress(); }

    int beeps = 0;
    std::vector<std::string> notes;

  private:
    BeepPort* beeps_;
    StatusPort* status_;
};

// The edit bar's five field texts.
std::vector<std::string> FieldTexts() {
    std::vector<std::string> texts;
    if (EditBar* bar = editbar_Get())
        for (int16_t i = 0; i < 5; ++i)
            texts.push_back(bar->FieldText(i));
    return texts;
}

// Typed lengths of 0 and below: a 0 typed into the length field beeps, says
// why, changes nothing (neither the extrusion, nor the remembered length, nor
// the undo history) and the field shows the length again; a negative length
// turns the extrusion round (a positive length along the reversed
// direction, which the vector fields show, no "-0.0" in any of them) and the
// status line says so; the same with nothing attached makes a new extrusion
// against the vector the fields show.
TEST_F(ProfTools, TypedLengthsOfZeroAndBelow) {
    Heard heard;
    CircleClass *circle = nullptr, *second = nullptr;
    SolidClass *solid = nullptr, *typed = nullptr;
    std::vector<std::string> namesBefore, namesAfterZero, textsAfterZero, textsAfterNegative;
    double lengthAfterZero = 0, rememberedAfterZero = 0, lengthAfterNegative = 0, volumeAfterNegative = 0;
    Pt3D directionAfterNegative, low, high, typedDirection;
    int beepsAfterZero = 0;
    size_t messagesAfterZero = 0, notesAfterNegative = 0;
    DrawingSession s = Session();
    s.Do([&] {
        proftool_Values().length = 2;
        proftool_Values().vector = Pt3D(0, 0, 2);
        InScene([&] {
            circle = Circle({0, 0, 0}, 1);
            second = Circle({10, 0, 0}, 1);
        });
        Select(circle);
    });
    Extrude(s, 1).Wait(100).Do([&] {
        solid = LastSolid();
        namesBefore = UndoNames();
    });
    s.Type(3, "0").Wait(100).Do([&] {
        lengthAfterZero = solid != nullptr ? solid->data.D1 : -1;
        rememberedAfterZero = proftool_Values().length;
        beepsAfterZero = heard.beeps;
        messagesAfterZero = static_cast<size_t>(Shown(EXTRUDE_TEXT_NO_LENGTH));
        namesAfterZero = UndoNames();
        textsAfterZero = FieldTexts();
    });
    s.Type(3, "-3").Wait(100).Do([&] {
        if (solid != nullptr) {
            lengthAfterNegative = solid->data.D1;
            directionAfterNegative = Pt3D(solid->data.D5, solid->data.D6, solid->data.D7);
            volumeAfterNegative = BodyVolume(solid);
            GEI_BodyBox(solid, &low, &high);
        }
        textsAfterNegative = FieldTexts();
        notesAfterNegative = static_cast<size_t>(
            std::count(heard.notes.begin(), heard.notes.end(), app_Text(EXTRUDE_TEXT_TURNED)));
    });
    // Nothing attached: the second circle selected while the tool waits, then a negative length.
    s.Escape().Wait(100);
    Extrude(s, 1).Wait(100).Do([&] { Select(second); });
    s.Type(3, "-4").Wait(100).Do([&] {
        typed = LastSolid();
        if (typed != nullptr)
            typedDirection = Pt3D(typed->data.D5, typed->data.D6, typed->data.D7);
    });
    s.Escape();
    ASSERT_TRUE(Run(s));

    ASSERT_NE(solid, nullptr);
    EXPECT_GE(beepsAfterZero, 1);
    EXPECT_EQ(messagesAfterZero, 1u) << "a typed 0 says why it is not taken";
    EXPECT_DOUBLE_EQ(lengthAfterZero, 2.0);
    EXPECT_DOUBLE_EQ(rememberedAfterZero, 2.0);
    EXPECT_EQ(namesAfterZero, namesBefore) << "nothing is recorded";
    ASSERT_EQ(textsAfterZero.size(), 5u);
    EXPECT_EQ(textsAfterZero[3], "2.0") << "the field shows the length the extrusion kept";

    EXPECT_DOUBLE_EQ(lengthAfterNegative, 3.0);
    EXPECT_LT(Pt3D_Distance(directionAfterNegative, Pt3D(0, 0, -1)), kTight);
    EXPECT_NEAR(volumeAfterNegative, 3 * kPi, 1e-6);
    EXPECT_NEAR(low.z, -3, 1e-6);
    EXPECT_NEAR(high.z, 0, 1e-6);
    EXPECT_EQ(textsAfterNegative, (std::vector<std::string>{"0.0", "0.0", "-3.0", "3.0", "0\xB0"}));
    EXPECT_EQ(notesAfterNegative, 1u) << "the status line tells of the turn";

    ASSERT_NE(typed, nullptr);
    EXPECT_NE(typed, solid);
    EXPECT_DOUBLE_EQ(typed->data.D1, 4.0);
    EXPECT_LT(Pt3D_Distance(typedDirection, Pt3D(0, 0, 1)), kTight) << "against the vector shown, (0, 0, -3)";
    EXPECT_EQ(std::count(heard.notes.begin(), heard.notes.end(), app_Text(EXTRUDE_TEXT_TURNED)), 2);
}

// The thin extrusion: two lines and a dragged vector make one wall of side
// mode 2; Control steps the side 2 -> 3 -> 1 -> 2, each step one command.
TEST_F(ProfTools, ControlStepsTheThinWallsSide) {
    SolidClass* wall = nullptr;
    std::vector<int> sides;
    double volume = 0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            Line({50, 0, 0}, {55, 0, 0});
            Line({55, 0, 0}, {55, 0, 3});
        });
    });
    Extrude(s, 5);
    Box(s, {49, -1, 0}, {56, 1, 0}).Click({50, 0, 0}).Wait(800).Click({50, 2, 0}).Wait(100).Do([&] {
        wall = LastSolid();
        if (wall != nullptr) {
            sides.push_back(wall->data.S1);
            volume = BodyVolume(wall);
        }
    });
    for (int i = 0; i < 3; ++i)
        s.ControlDown().Wait(100).ControlUp().Wait(100).Wait(100).Do(
            [&] { sides.push_back(wall != nullptr ? wall->data.S1 : -1); });
    s.Escape();
    ASSERT_TRUE(Run(s));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->IsSubType(), PROFTOOL_THIN_SUBTYPE);
    EXPECT_EQ(Parents(wall, LINK_SOLID_THIN).size(), 2u);
    EXPECT_EQ(sides, (std::vector<int>{2, 3, 1, 2}));
    // Eight of path, two along the vector, 0.1 thick (the corner adds or loses a little).
    EXPECT_NEAR(volume, 1.6, 0.05);
    const std::string side = app_Text(THIN_TEXT_SIDE);
    EXPECT_EQ(UndoNames(),
              (std::vector<std::string>{kSceneUndo, app_Text(THIN_TEXT_UNDO), side, side, side}));
}

// Add-on and cutout: an add-on onto a block up to its top face (a face of
// another solid refused and asked again), a cutout through a block (its tool
// runs from the profile back against the dragged vector); the
// cutout changed through the add-on's handler once put back into the bar.
TEST_F(ProfTools, AddOnUpToAFaceAndACutoutThroughABlock) {
    CurveSnap snap;
    const Pt3D addGuide[2] = {{0, -40, -4}, {1, -40, -4}};
    const Pt3D cutGuide[2] = {{0, -70, 20}, {1, -70, 20}};
    LineClass addDepth(addGuide, 2), cutDepth(cutGuide, 2);
    SolidClass *target = nullptr, *cutTarget = nullptr, *addOn = nullptr, *cutout = nullptr;
    double addVolume = 0, cutVolume = 0;
    int32_t topFace = 0;
    std::vector<std::string> namesAfterChange;
    double changedLength = 0;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            target = Add(new BlockClass(Pt3D(0, -40, 0), 10, 10, 4));
            Add(new BlockClass(Pt3D(30, -40, 0), 4, 4, 4));
            Square({0, -40, 8}, 2);
            cutTarget = Add(new BlockClass(Pt3D(0, -70, 0), 10, 10, 4));
            Square({0, -70, 8}, 2);
        });
        gProtrudeType = 2;
    });
    Tool(s, SOLPROF_ADD).Click({3, -43, 0});
    Box(s, {-2.5, -42.5, 0}, {2.5, -37.5, 0});
    s.Wait(100).Click({30, -40, 0}).Wait(800).Click({3, -43, 0});
    s.Wait(800)
        .Click({0, -40, 0})
        .Wait(100)
        .Do([&] { snap.Add(&addDepth); })
        .Wait(800)
        .Click({0, -40, 0})
        .Wait(100)
        .Do([&] {
            addOn = LastSolid();
            if (addOn != nullptr)
                addVolume = BodyVolume(addOn);
            Pt3D closest;
            double u = 0, v = 0;
            int32_t face = -1;
            if (GEI_ClosestPoint(target, Pt3D(3, -43, 4), &closest, &u, &v, &face) != 0)
                topFace = face;
        });
    Tool(s, SOLPROF_CUTOUT).Click({3, -73, 0});
    Box(s, {-2.5, -72.5, 0}, {2.5, -67.5, 0});
    s.Wait(100)
        .Click({0, -70, 0})
        .Wait(100)
        .Do([&] { snap.Add(&cutDepth); })
        .Wait(800)
        .Click({0, -70, 0})
        .Wait(100)
        .Do([&] {
            cutout = LastSolid();
            if (cutout != nullptr)
                cutVolume = BodyVolume(cutout);
        });
    s.Escape().Wait(100).Wait(100).Do([&] {
        if (cutout != nullptr)
            proftool_EditSolid(cutout);
    });
    s.Type(3, "30").Wait(100).Do([&] {
        namesAfterChange = UndoNames();
        changedLength = cutout != nullptr ? cutout->data.D1 : 0;
    });
    ASSERT_TRUE(Run(s));

    ASSERT_NE(addOn, nullptr);
    EXPECT_EQ(addOn->IsSubType(), PROFTOOL_ADDON_SUBTYPE);
    EXPECT_EQ(Shown(SOLTOOL_TEXT_OTHER_SOLID), 1) << "a face of the other block is refused once";
    EXPECT_GT(topFace, 0);
    EXPECT_EQ(addOn->data.L1, topFace);
    EXPECT_NEAR(addVolume, 400 + 16 * 4, 1e-6) << "the square from 8 down to the top face at 4";
    EXPECT_NE(target->Flags().hiddenState, 0) << "the add-on stands for the block";
    ASSERT_NE(cutout, nullptr);
    EXPECT_EQ(cutout->IsSubType(), PROFTOOL_CUTOUT_SUBTYPE);
    EXPECT_EQ(cutout->data.L1, -1);
    EXPECT_NEAR(cutVolume, 400 - 16 * 4, 1e-6);
    EXPECT_NE(cutTarget->Flags().hiddenState, 0);
    ASSERT_FALSE(namesAfterChange.empty());
    EXPECT_EQ(namesAfterChange.back(), app_Text(ADDON_TEXT_CHANGE)) << "a cutout changes through the add-on";
    EXPECT_NEAR(changedLength, 30.0, kTight);
}

// The lathe: a rectangle about an axis line, a full turn (the tube's volume);
// a draft typed at exactly 360 degrees warns, at 359.9999 not; a turn of 0
// becomes 1 degree on the pick; undoing the lathe takes its region too; an
// axis pick left releases the region made for it.
TEST_F(ProfTools, LatheTurnsAProfileAboutAnAxisLine) {
    SolidClass *tube = nullptr, *sliver = nullptr;
    double tubeVolume = 0;
    int warningsAtFull = -1, warningsAfterAlmost = -1;
    EntData* sliverRegion = nullptr;
    bool sliverGone = false, regionGone = false;
    size_t regionsBeforeLeave = 0, regionsAfterLeave = 99;
    DrawingSession s = Session();
    s.Do([&] {
        InScene([&] {
            for (double x : {60.0, 70.0, 80.0}) {
                Line({x + 1, 0, 0}, {x + 3, 0, 0});
                Line({x + 3, 0, 0}, {x + 3, 4, 0});
                Line({x + 3, 4, 0}, {x + 1, 4, 0});
                Line({x + 1, 4, 0}, {x + 1, 0, 0});
                Line({x, -1, 0}, {x, 5, 0});
            }
        });
    });
    Tool(s, SOLPROF_LATHE);
    Box(s, {60.5, -0.5, 0}, {63.5, 4.5, 0}).Wait(100).Click({60, 2, 0}).Wait(100).Do([&] {
        tube = LastSolid();
        if (tube != nullptr)
            tubeVolume = BodyVolume(tube);
    });
    s.Type(1, "5").Wait(100).Do([&] { warningsAtFull = Shown(LATHE_TEXT_FULL_TURN); });
    s.TypeAll({{0, "359.9999"}, {1, "5"}}).Wait(100).Do([&] {
        warningsAfterAlmost = Shown(LATHE_TEXT_FULL_TURN);
        proftool_Values().latheAngle = 0;
        proftool_Values().latheDraft = 0;
    });
    Box(s, {70.5, -0.5, 0}, {73.5, 4.5, 0}).Wait(100).Click({70, 2, 0}).Wait(100).Do([&] {
        sliver = LastSolid();
        if (sliver != nullptr) {
            const std::vector<EntData*> profiles = Parents(sliver, LINK_SOLID_LATHE_AXIS);
            sliverRegion = profiles.empty() ? nullptr : profiles.front();
        }
    });
    s.Undo().Wait(100).Do([&] {
        sliverGone = !Live(sliver);
        regionGone = !Live(sliverRegion);
        regionsBeforeLeave = LiveOf(ENT_ASURF).size();
    });
    Box(s, {80.5, -0.5, 0}, {83.5, 4.5, 0}).Wait(100).Escape().Wait(100).Do([&] {
        regionsAfterLeave = LiveOf(ENT_ASURF).size();
    });
    ASSERT_TRUE(Run(s));

    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(tube->IsSubType(), PROFTOOL_LATHE_SUBTYPE);
    EXPECT_NEAR(tubeVolume, kPi * (9 - 1) * 4, 1e-6);
    EXPECT_EQ(warningsAtFull, 1);
    EXPECT_EQ(warningsAfterAlmost, 1) << "359.9999 is no full turn";
    ASSERT_NE(sliver, nullptr);
    EXPECT_NE(sliver, tube);
    EXPECT_DOUBLE_EQ(sliver->data.D1, 1.0);
    ASSERT_NE(sliverRegion, nullptr);
    EXPECT_EQ(sliverRegion->Type(), ENT_ASURF);
    EXPECT_TRUE(sliverGone);
    EXPECT_TRUE(regionGone) << "the region made for the lathe goes with it";
    EXPECT_EQ(regionsAfterLeave, regionsBeforeLeave) << "the region of a lathe without an axis is released";
}

// Re-edit and regeneration: an extrusion of method 4 put back into the bar
// shows its vector fields locked and takes a typed length; moving its profile
// circle by Translate rebuilds region and extrusion (Edit > Regenerate, as the
// preference that rebuilds at once is not part of the program yet), Undo
// restores both; saved compact and reopened, it is rebuilt from region and
// curve with the face ids it had.
TEST_F(ProfTools, ProfileSolidsFollowTheirCurvesAndComeBackRebuilt) {
    CircleClass* circle = nullptr;
    SolidClass* solid = nullptr;
    bool locked = false;
    double volumeAfterEdit = 0, movedX = -1, restoredX = -1;
    std::vector<int32_t> faceIds;
    auto centreX = [&] {
        Pt3D lo, hi;
        return solid != nullptr && GEI_BodyBox(solid, &lo, &hi) != 0 ? (lo.x + hi.x) / 2 : -99.0;
    };
    DrawingSession s = Session();
    s.Do([&] {
        proftool_Values().length = 2;
        proftool_Values().vector = Pt3D(0, 0, 2);
        InScene([&] { circle = Circle({0, -20, 0}, 1); });
        Select(circle);
    });
    Extrude(s, 4).Escape().Wait(100).Do([&] {
        solid = LastSolid();
        if (solid != nullptr)
            proftool_EditSolid(solid);
        locked = !FieldEnabled(0) && !FieldEnabled(1) && !FieldEnabled(2) && FieldEnabled(3);
    });
    s.Type(3, "3").Wait(100).Do([&] { volumeAfterEdit = solid != nullptr ? BodyVolume(solid) : 0; });
    // The Translate tool of "XForm:" on the circle, selected with the
    // selection tool: two clicks move it from its centre 5 along X.
    s.Palette(POPUP_ID_MAIN_TOOLS, 0).Do([&] { Select(circle); });
    s.Palette(XFORM_PALETTE_ID, 0).Click({0, -20, 0}).Click({5, -20, 0}).Wait(100);
    s.Menu(MENU_EDIT, kRegenerateItem).Wait(100).Do([&] { movedX = centreX(); });
    s.Undo().Wait(100).Do([&] {
        restoredX = centreX();
        if (solid != nullptr) {
            Solid_CollectOwnFaceIds(solid, &faceIds);
            std::sort(faceIds.begin(), faceIds.end());
        }
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));

    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->data.S2, 4);
    EXPECT_TRUE(locked);
    EXPECT_NEAR(volumeAfterEdit, 3 * kPi, 1e-6);
    EXPECT_NEAR(movedX, 5, 1e-6) << "region and extrusion follow the moved circle";
    EXPECT_NEAR(restoredX, 0, 1e-6) << "Undo puts both back";
    const std::vector<Row> rows = ReadBack(savedPath_);
    const auto extrusions = RowsOf(rows, ENT_SOLID, PROFTOOL_EXTRUDE_SUBTYPE);
    ASSERT_EQ(extrusions.size(), 1u);
    EXPECT_NEAR(extrusions[0]->volume, 3 * kPi, 1e-6);
    EXPECT_FALSE(faceIds.empty());
    EXPECT_EQ(extrusions[0]->faceIds, faceIds);
}

// An edited profile leaves the solid made from it waiting for Edit >
// Regenerate, as the program's edits do while nothing regenerates at once,
// and says so: the Regenerate row is enabled, the drawing window's title
// carries the mark and the status line a note. Edit > Regenerate rebuilds
// the solid and takes the mark away; the next edit (the circle's diameter
// typed into its editor) marks it again, and Undo, which regenerates,
// takes it away again.
TEST_F(ProfTools, AnEditedProfileSaysItsSolidIsOutOfDate) {
    Heard heard;
    CircleClass* circle = nullptr;
    SolidClass* solid = nullptr;
    struct Seen {
        bool marked = false, enabled = false, titled = false;
        size_t notes = 0;
        double centreX = -99, volume = -1;
    };
    Seen made, moved, regenerated, resized, undone;
    const std::string mark = app_Text(WIN_STR_OUT_OF_DATE);
    auto look = [&](Seen* seen) {
        TableWindowRecord* record = nullptr;
        kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(MENU_EDIT, kRegenerateItem));
        seen->marked = solid != nullptr && solid->Flags().NeedsRegen() != 0;
        seen->enabled = row != nullptr && row->IsEnabled();
        seen->titled =
            win_GetCurrentWindow(&record) && win_WindowTitle(*record).find(mark) != std::string::npos;
        seen->notes = static_cast<size_t>(
            std::count(heard.notes.begin(), heard.notes.end(), app_Text(WIN_STR_OUT_OF_DATE_NOTE)));
        Pt3D lo, hi;
        if (solid != nullptr && GEI_BodyBox(solid, &lo, &hi) != 0)
            seen->centreX = (lo.x + hi.x) / 2;
        seen->volume = solid != nullptr ? BodyVolume(solid) : -1;
    };
    DrawingSession s = Session();
    s.Do([&] {
        proftool_Values().length = 2;
        proftool_Values().vector = Pt3D(0, 0, 2);
        InScene([&] { circle = Circle({0, -20, 0}, 1); });
        Select(circle);
    });
    Extrude(s, 1).Escape().Wait(100).Do([&] {
        solid = LastSolid();
        look(&made);
    });
    // The circle moved by values typed into the selection tool's bar.
    s.Palette(POPUP_ID_MAIN_TOOLS, 0).Move({-40, -30, 0}).Wait(100).Do([&] { Select(circle); });
    s.TypeAll({{0, "5"}, {1, "0"}, {2, "0"}}).Wait(100).Do([&] { look(&moved); });
    s.Menu(MENU_EDIT, kRegenerateItem).Wait(100).Do([&] { look(&regenerated); });
    s.Escape().Escape().Wait(100).Do([&] {
        Select(circle);
        EditBar_AttachSelected(circle);
    });
    s.Type(3, "4").Wait(100).Do([&] { look(&resized); });
    s.Undo().Wait(100).Do([&] { look(&undone); });
    s.Escape();
    ASSERT_TRUE(Run(s));

    ASSERT_NE(solid, nullptr);
    EXPECT_FALSE(made.marked || made.enabled || made.titled);
    EXPECT_TRUE(moved.marked) << "the extrusion waits for its moved circle";
    EXPECT_NEAR(moved.centreX, 0, 1e-6) << "nothing regenerated at once";
    EXPECT_TRUE(moved.enabled) << "Edit > Regenerate";
    EXPECT_TRUE(moved.titled) << "the window says its drawing is out of date";
    EXPECT_EQ(moved.notes, 1u) << "the status line says what to do";
    EXPECT_FALSE(regenerated.marked || regenerated.enabled || regenerated.titled);
    EXPECT_NEAR(regenerated.centreX, 5, 1e-6);
    EXPECT_TRUE(resized.marked && resized.enabled && resized.titled);
    EXPECT_EQ(resized.notes, 2u);
    EXPECT_NEAR(resized.volume, 2 * kPi, 1e-6) << "the radius 2 waits for Regenerate too";
    EXPECT_FALSE(undone.marked || undone.titled);
    EXPECT_NEAR(undone.volume, 2 * kPi, 1e-6);
}

// The remembered lengths become 10 mm in millimetre and centimetre documents;
// an inch document keeps what was typed; the lathe's angle is never touched.
TEST(ProfToolValuesTest, MetricDefaultsFollowTheDocumentUnit) {
    static TXT_DisplayPrefs prefs;
    TXT_SetDisplayPrefsProvider([] { return prefs; });
    struct Case {
        int16_t unit;
        double length;
    } cases[] = {{4, 10 / 25.4}, {5, 10 / 25.4}, {1, 3.0}};
    for (const Case& c : cases) {
        proftool_ResetValues();
        ProfToolValues& v = proftool_Values();
        v.length = 3.0;
        v.vector.z = 3.0;
        v.thickness1 = 3.0;
        v.thickness2 = 3.0;
        v.thinThickness = 3.0;
        v.pipeRadius = 3.0;
        prefs.UnitType = c.unit;
        proftool_SetMetricDefaults();
        for (double value : {v.length, v.vector.z, v.thickness1, v.thickness2, v.thinThickness, v.pipeRadius})
            EXPECT_NEAR(value, c.length, 1e-9) << "unit " << c.unit;
        EXPECT_EQ(v.latheAngle, 360.0);
        EXPECT_EQ(v.vector.x, 0.0);
    }
    TXT_SetDisplayPrefsProvider(nullptr);
    proftool_ResetValues();
}

// Out-of-range remembered choices fall back to their defaults.
TEST(ProfToolValuesTest, RememberedChoicesOutOfRangeFallBack) {
    for (uint8_t m : {0, 6, 200})
        EXPECT_EQ(extrudetool_ClampMethod(m), 2);
    for (uint8_t m = 1; m <= 5; ++m)
        EXPECT_EQ(extrudetool_ClampMethod(m), m);
    for (uint8_t e : {0, 3, 255})
        EXPECT_EQ(addtool_ClampExtent(e), 1);
    EXPECT_EQ(addtool_ClampExtent(2), 2);
}

}  // namespace
}  // namespace torvex::test
