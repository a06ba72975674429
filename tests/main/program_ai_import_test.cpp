// Illustrator files read under the program's wiring: the paths, fills,
// groups, colours, layers and texts a file's body makes, with the filter's
// three options; damaged files refused whole with one message naming them;
// an import that is one undo step; and an export read back entity by entity.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/ai/ai_export.h"
#include "modeling/files/ai/ai_import.h"
#include "modeling/files/ai/ai_texts.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_save.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"
#include "tests/display/fixed_view.h"
#include "tests/main/program_doc_fixture.h"

namespace torvex::test {
namespace {

// The type number FILE_Import gets in the undo-step test; the other tests call AI_ParseBuffer and
// AI_BuildEntities directly.
constexpr short kAiType = 32;

std::string Body(const std::string& lines) {
    return "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 144 144\r\n%%EndSetup\r\n" + lines;
}

// The square (0, 0)-(1, 1) as a move and three line-to lines.
constexpr const char* kSquare = "0 0 m\n72 0 L\n72 72 L\n0 72 L\n";

// Follows the entity's links to the first group link and gives its other end; null for an entity
// in no group.
EntData* GroupOf(const EntData* e) {
    for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next)
        if (r->type == LINK_GROUP)
            return r->other;
    return nullptr;
}

// The entities in order: L line, B B-spline, T text, P<subtype>:<def points>
// (f filled, o outlined) for polygons, G<members> for groups; a member of an
// "AI Group" is marked with "*".
std::string Describe(const std::vector<EntData*>& placed) {
    // Turns a whole import into one string, so a single comparison checks kinds, order, fills and
    // grouping. A group named "AI Group" is written A and not G: "P5:4f* L A1" is a filled free
    // polygon in the AI Group, a line outside it, and the group with its one member.
    std::string out;
    for (EntData* e : placed) {
        if (!out.empty())
            out += ' ';
        switch (e->Type()) {
            case ENT_LINE:
                out += 'L';
                break;
            case ENT_BSPL:
                out += 'B';
                break;
            case ENT_TEXT:
                out += 'T';
                break;
            case ENT_POLY: {
                const PolyBlock& b = static_cast<PolyClass*>(e)->Block();
                out += "P" + std::to_string(e->IsSubType());
                // The point count is given for free polygons alone, so the curved fill reads "P6f"
                // with no number.
                if (e->IsSubType() == POLY_FREE)
                    out += ":" + std::to_string(e->NumDefPts());
                out += b.fillPattern != 0 ? "f" : "";
                out += b.outline != 0 ? "o" : "";
                break;
            }
            case ENT_GROUP: {
                // Members are counted among the placed entities, not from the group's own links,
                // so a member left out of the returned list lowers the number.
                int members = 0;
                for (EntData* m : placed)
                    members += GroupOf(m) == e;
                char name[128] = {};
                entapi_GetName(nullptr, e, name, sizeof name);
                out += (std::string(name) == "AI Group" ? "A" : "G") + std::to_string(members);
                break;
            }
            default:
                out += '?';
        }
        // Only the "AI Group" marks its members; for a G group the count is the sole sign of who
        // belongs to it.
        if (GroupOf(e) != nullptr) {
            char name[128] = {};
            entapi_GetName(nullptr, GroupOf(e), name, sizeof name);
            if (std::string(name) == "AI Group")
                out += '*';
        }
    }
    return out;
}

class ProgramAiImport : public ProgramDocFixture {
  protected:
    // Parses and builds without touching the model list. Everything built goes into kept_, so the
    // returned pointers stay good until TearDown. The check is an EXPECT because an ASSERT cannot
    // be used in a function that returns a value.
    std::vector<EntData*> Build(const std::string& file, const AiImportOptions& options = {}) {
        const AiParsed parsed = AI_ParseBuffer(file.data(), file.size());
        EXPECT_FALSE(parsed.damaged) << parsed.fault << " line " << parsed.faultLine;
        std::vector<EntData*> placed = AI_BuildEntities(parsed, options);
        for (EntData* e : placed)
            kept_.Append(e);
        return placed;
    }
    void TearDown() override {
        // The built entities are dropped before the base fixture they were made under is torn
        // down.
        kept_.Clear(1);
        ProgramDocFixture::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir.file(name);
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is handed to an import. Binary mode keeps the \r\n line ends as they
        // are.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Counts by delete state and not by list length, so an entity that is still listed but no
    // longer live after an undo does not count.
    int Live() const {
        int n = 0;
        for (EntData* e : Entities(ModelList))
            n += e->Flags().deleteState == ENT_LIVE;
        return n;
    }

    EntListClass kept_{EntListOwnership::Owning};
};

TEST_F(ProgramAiImport, PathsFillsAndGroupsFollowThePaintAndTheOptions) {
    const AiImportOptions all;
    // noPolygons keeps the joining of pieces on, noPolygonsNoJoin turns it off as well. On
    // `split`, whose bottom side is drawn as 0 to 36 and 36 to 72, the first gives four lines and
    // the second five.
    AiImportOptions noGroups, noPolygons, noPolygonsNoJoin;
    noGroups.groupPieces = 0;
    noPolygons.polygonsFromFills = 0;
    noPolygonsNoJoin.polygonsFromFills = 0;
    noPolygonsNoJoin.joinFilledPieces = 0;
    const std::string square = kSquare;
    // Its first side in two pieces of one direction.
    const std::string split = "0 0 m\n36 0 L\n72 0 L\n72 72 L\n0 72 L\n";
    // The square's four points give three lines when stroked open with "S". Closing with "s" adds
    // the side back to the start, and a fill repeats the first point, hence 4 + 1 = 5 def points.
    // A path that makes a single line gets no group, and an empty text string makes no entity.
    const struct {
        const char* what;
        std::string file;
        AiImportOptions options;
        const char* expected;
    } cases[] = {
        {"no end of setup", std::string(kSquare) + "f\n", all, ""},
        // Every fill closes its outline: four sides, five def points.
        {"f", Body(square + "f\n"), all, "P5:5f"},
        {"F", Body(square + "F\n"), all, "P5:5f"},
        {"b outlined", Body(square + "b\n"), all, "P5:5fo"},
        {"S open, grouped", Body(square + "S\n"), all, "L L L G3"},
        {"S without grouping", Body(square + "S\n"), noGroups, "L L L"},
        {"s closes", Body(square + "s\n"), all, "L L L L G4"},
        {"fill joined without polygons", Body(split + "f\n"), noPolygons, "L L L L G4"},
        {"fill not joined", Body(split + "f\n"), noPolygonsNoJoin, "L L L L L G5"},
        {"curved fill", Body("0 0 m\n36 72 108 72 144 0 c\nf\n"), all, "B L P6f"},
        {"v curve", Body("0 0 m\n36 72 144 0 v\nS\n"), all, "B"},
        {"y collinear is a line", Body("0 0 m\n36 0 72 0 y\nS\n"), all, "L"},
        {"unpainted path", Body("0 0 m\n72 0 L\nN\n"), all, ""},
        {"unknown operators and procedures",
         Body("/proc { 0 0 m } def\n0 0 m\n1 2 3 qq\n72 0 L\n%comment\nS\n"), all, "L"},
        // A fill goes into the open group, a stroke does not.
        {"AI Group", Body("*u\n0 0 m\n72 0 L\n72 72 L\nf\n0 0 m\n72 72 L\nS\n*U\n"), all, "P5:4f* L A1"},
        {"group left open", Body("*u\n0 0 m\n72 0 L\n72 72 L\nF\n"), all, "P5:4f* A1"},
        {"unmatched group end", Body("*U\n0 0 m\n72 0 L\nS\n"), all, "L"},
        {"text", Body("0 To\n1 0 0 1 72 72 0 Tp\n(Hi) Tx\nTO\n(\\)) Tx\n() Tx\n"), all, "T T"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(Build(c.file, c.options)), c.expected) << c.what;
}

TEST_F(ProgramAiImport, CurvesColoursLayersAndTexts) {
    const std::vector<EntData*> placed = Build(
        Body("(Front \\(A\\)) Ln\n0 0 0 1 k\n0.5 G\n0 0 m\n36 72 144 0 v\n0 72 144 72 y\nS\n"
             "0 1 1 0 K\n/_Helvetica 24 Tf\n0 To\n0 1 -1 0 72 144 0 Tp\n(a\\(b\\)) Tx\n"
             "1 0 0 0 (Blue) 0.5 X\n0 To\n(plain) Tx\n0 0 m\n72 0 L\n72 72 L\n0 0 0 0.5 (Grey) 0.5 x\nf\n"));
    // An ASSERT, since the indices and static casts below hold only for exactly this sequence. The
    // filled triangle counts four points because its first one is repeated.
    ASSERT_EQ(Describe(placed), "B B G2 T T P5:4f");
    // "v" shares its first control point with the start, "y" its second with the end.
    EntData* v = placed[0];
    // 72 points make one unit, so the control point 36 72 becomes (0.5, 1) and the end 144 0
    // becomes (2, 0).
    EXPECT_EQ(v->RefPts(0), Pt3D(0, 0, 0));
    EXPECT_EQ(v->RefPts(1), Pt3D(0, 0, 0));
    EXPECT_EQ(v->RefPts(2), Pt3D(0.5, 1, 0));
    EXPECT_EQ(v->RefPts(3), Pt3D(2, 0, 0));
    EntData* y = placed[1];
    EXPECT_EQ(y->RefPts(1), Pt3D(0, 1, 0));
    EXPECT_EQ(y->RefPts(2), Pt3D(2, 1, 0));
    EXPECT_EQ(y->RefPts(3), Pt3D(2, 1, 0));
    Color8 c;
    entapi_GetColor(nullptr, placed[0], &c);
    // The stroke grey 0.5 applies here, not the black set for fills: 0.5 x 255 = 127.5, expected
    // as 127.
    EXPECT_TRUE(c.Equal(Color8(127, 127, 127)));
    // The layer's parentheses plain, created and shown.
    char layer[128] = {};
    entapi_GetLayerName(nullptr, placed[0], layer, sizeof layer);
    EXPECT_STREQ(layer, "Front (A)");
    // A negative id means that no such layer exists, so the test stops here before using it as an
    // index.
    const int16_t id = entapi_FindLayer("Front (A)");
    ASSERT_GE(id, 0);
    EXPECT_NE(CurrentLayerTable->IsVisible(id), 0);

    auto* turned = static_cast<TextClass*>(placed[3]);
    EXPECT_EQ(turned->Text(), "a(b)");
    float height = 0, angle = 0;
    entapi_GetTextHeight(nullptr, &height, turned);
    entapi_GetTextAngle(nullptr, &angle, turned);
    // The matrix 0 1 -1 0 72 144 points the baseline along (0, 1), which is 90 degrees, and places
    // the text at 72/72 = 1 and 144/72 = 2. The 24 point font is a third of a unit high.
    EXPECT_NEAR(height, 24.0 / 72.0, 1e-6);
    EXPECT_NEAR(angle, 90.0, 1e-4);
    EXPECT_EQ(turned->RefPts(0), Pt3D(1, 2, 0));
    // The file names Helvetica, and the text is expected in Arial.
    EXPECT_EQ(turned->Font().GetFontId(), font_Find("Arial"));
    // The red comes from "K", the stroke colour; the fill colour at this point is still the black
    // set by "k". Texts therefore follow the stroke.
    entapi_GetColor(nullptr, turned, &c);
    EXPECT_TRUE(c.Equal(Color8(255, 0, 0)));
    // A custom colour at half tint; "To" puts the text back at the origin.
    auto* plain = static_cast<TextClass*>(placed[4]);
    entapi_GetColor(nullptr, plain, &c);
    EXPECT_TRUE(c.Equal(Color8(128, 255, 255)));
    EXPECT_EQ(plain->RefPts(0), Pt3D(0, 0, 0));
    // Half of a half black.
    EXPECT_TRUE(static_cast<PolyClass*>(placed[5])->Block().fillColor.Equal(Color8(192, 192, 192)));
}

TEST_F(ProgramAiImport, TextsBeforeAnyFontAreTwelvePointsHigh) {
    const std::vector<EntData*> placed = Build(Body("0 To\n(x) Tx\n"));
    ASSERT_EQ(placed.size(), 1u);
    float height = 0;
    entapi_GetTextHeight(nullptr, &height, placed[0]);
    EXPECT_NEAR(height, 12.0 / 72.0, 1e-6);
}

TEST_F(ProgramAiImport, DamagedFilesAreRefusedWhole) {
    // Lines count from 1, the header included. The cut path has three whole lines after the header
    // and breaks off on the fourth, 3 + 4 = 7. "inf" has its own row because the C library's
    // number readers accept it as a value.
    const struct {
        const char* what;
        std::string file;
        uint32_t reason;
        long line;
    } cases[] = {
        {"cut inside a path", Body("0 0 m\n72 0 L\n72 72 L\n36 0 1"), AI_TEXT_CUT_PATH, 7},
        {"a number that is not one", Body("0 0 m\n72 x L\nS\n"), AI_TEXT_BAD_NUMBER, 5},
        {"a missing number", Body("0 0 m\n36 72 144 c\nS\n"), AI_TEXT_BAD_NUMBER, 5},
        {"an endless number", Body("0 0 m\ninf 0 L\nS\n"), AI_TEXT_BAD_NUMBER, 5},
        {"a colour without its tint", Body("0 0 0 1 (Spot) x\n"), AI_TEXT_BAD_NUMBER, 4},
        {"three numbers of a box", "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 144\n%%EndSetup\n", AI_TEXT_BAD_BOX,
         2},
    };
    // Good lines ahead of the fault must not survive either: the parse result holds no items, and
    // building from it yields nothing.
    for (const auto& c : cases) {
        const AiParsed parsed = AI_ParseBuffer(c.file.data(), c.file.size());
        EXPECT_TRUE(parsed.damaged) << c.what;
        EXPECT_EQ(parsed.faultText, c.reason) << c.what;
        EXPECT_EQ(parsed.faultLine, c.line) << c.what;
        EXPECT_TRUE(parsed.items.empty()) << c.what;
        EXPECT_TRUE(AI_BuildEntities(parsed, {}).empty()) << c.what;
    }
    // A box given at the end is no fault; a layer name of 10,000 bytes is cut.
    const std::string name(10000, 'n');
    const std::vector<EntData*> placed =
        Build("%%BoundingBox: (atend)\n%%EndSetup\n(" + name + ") Ln\n0 0 m\n72 0 L\nS\n");
    ASSERT_EQ(placed.size(), 1u);
    // The buffer has to be longer than AI_LAYER_NAME_CHARS, or reading the name back would cut it
    // and hide what the import kept.
    char layer[256] = {};
    entapi_GetLayerName(nullptr, placed[0], layer, sizeof layer);
    EXPECT_EQ(std::string(layer), name.substr(0, AI_LAYER_NAME_CHARS));
}

TEST_F(ProgramAiImport, AnImportIsOneUndoStepAndADamagedFileChangesNothing) {
    UndoList history;
    undo_SetCurrent(&history);
    // One entity from before the imports gives Live() a base of 1. It adds no undo step, as the
    // count of 0 after the refused import shows.
    AddLine(100);
    const int32_t layers = CurrentLayerTable->SlotCount();
    // A valid layer and a valid stroked line come before the cut path, so the checks below would
    // catch an import that placed what it had read up to the fault.
    const std::string damaged =
        Write("cut.ai", Body("(Damaged) Ln\n0 0 m\n72 0 L\nS\n0 0 m\n72 0 L\n72 72 L\n36 0 1"));
    EXPECT_EQ(FILE_Import(SpecOf(damaged), kAiType, DOC_READ_MERGE), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(damaged), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("ends inside a path"), std::string::npos) << messages[0];
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(CurrentLayerTable->SlotCount(), layers) << "no layer of a refused file is made";
    EXPECT_LT(entapi_FindLayer("Damaged"), 0);
    EXPECT_EQ(history.CountUndo(), 0);

    // Cleared before each import, so that the expected count of one message belongs to that import
    // alone.
    messages.clear();
    const std::string missing = dir.file("missing.ai");
    EXPECT_EQ(FILE_Import(SpecOf(missing), kAiType, DOC_READ_MERGE), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(missing), std::string::npos) << messages[0];

    messages.clear();
    const std::string good =
        Write("logo.ai", Body("(Logo) Ln\n" + std::string(kSquare) + "b\n0 To\n(Logo) Tx\n"));
    ASSERT_EQ(FILE_Import(SpecOf(good), kAiType, DOC_READ_MERGE), 1) << (messages.empty() ? "" : messages[0]);
    EXPECT_TRUE(messages.empty());
    // The earlier line, the outlined polygon and the text.
    EXPECT_EQ(Live(), 3);
    EXPECT_EQ(history.CountUndo(), 1);
    undo_Undo(0);
    EXPECT_EQ(Live(), 1) << "one Undo takes the whole import away";
    // `history` is a local, so it must stop being the current list before it goes out of scope.
    undo_SetCurrent(nullptr);
}

// Lines, an arc, a filled polygon and a text written by the export at 72
// points to a unit come back in place.
TEST_F(ProgramAiImport, AnExportReadsBackEntityByEntity) {
    // 100 units over 200 pixels are 2 pixels to a unit. At 2 pixels per inch that is one inch, or
    // 72 points, which the import reads back as one unit. Changing the view or the resolution
    // alone would bring everything back at another scale.
    FixedView view = FixedView::Plan(0, 0, 100, 100, 200, 200);
    DrawViewScope scope(&view);
    AI_SetDpiSource([] { return 2.0f; });  // one unit: 2 pixels of 36 points
    int32_t status = 0;
    EntData *line = nullptr, *arc = nullptr, *text = nullptr, *polygon = nullptr;
    const Pt3D a(1, 2, 0), b(4, 6, 0), centre(10, 10, 0), start(12, 10, 0), end(10, 12, 0), up(0, 0, 1);
    entapi_CreateLine(&status, &a, &b, &line);
    entapi_CreateArc(&status, 9, &centre, &start, &end, &up, 0.0, &arc);
    const Pt3D corners[4] = {{20, 0, 0}, {24, 0, 0}, {24, 3, 0}, {20, 3, 0}};
    entapi_CreatePolygon(&status, corners, 4, &polygon);
    const Pt3D at(30, 5, 0);
    entapi_CreateText(&status, &at, &text);
    ASSERT_TRUE(line && arc && polygon && text);
    auto* poly = static_cast<PolyClass*>(polygon);
    // A free polygon with a fill and no outline, so that the export has to carry the fill by
    // itself. Update follows once all fields are set.
    poly->SetSubType(POLY_FREE);
    poly->Block().fillPattern = 1;
    poly->Block().outline = 0;
    poly->Block().fillColor = Color8(255, 0, 0);
    poly->Update();
    ENT_SetText255(&status, "Torvex (1)", text);
    entapi_SetTextHeightD(&status, 0.5, text);
    text->Update();
    // The entities go straight into the model list, so their shown flag and layer are set by hand.
    // The order here is the order in which the checks below expect them back.
    for (EntData* e : {line, arc, polygon, text}) {
        e->Flags().shown = 1;
        e->Flags().layer = CurrentLayerTable->GetCurrentIndex();
        ModelList->Append(e);
    }
    const std::string file = AI_ExportText(2, 0, 0, 100, 100);
    // The resolution source is global, so it is reset before the checks below, whose ASSERTs leave
    // the test at once.
    AI_SetDpiSource({});

    const std::vector<EntData*> placed = Build(file);
    const std::string kinds = Describe(placed);
    // The line, the arc as a group of its chords, the polygon closed, the text.
    ASSERT_EQ(kinds.substr(0, 2), "L ") << kinds;
    ASSERT_GE(placed.size(), 6u);
    EXPECT_EQ(placed[0]->RefPts(0), a);
    EXPECT_EQ(placed[0]->RefPts(1), b);
    // The number of chords is not fixed, so the loop takes lines until the first other entity.
    // Both ends of each must lie on the arc's circle, 2 units from its centre. `i` then stands at
    // the group, with the polygon and the text after it.
    std::size_t i = 1;
    for (; i < placed.size() && placed[i]->Type() == ENT_LINE; ++i) {
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR((placed[i]->RefPts(k) - centre).Length(), 2.0, 1e-5);
    }
    // Guards the reads of placed[i + 1] and placed[i + 2], also when the loop ran to the end of
    // the list.
    ASSERT_LT(i + 2, placed.size());
    EXPECT_EQ(placed[i]->Type(), ENT_GROUP);
    EntData* back = placed[i + 1];
    ASSERT_EQ(back->Type(), ENT_POLY) << kinds;
    ASSERT_EQ(back->NumDefPts(), 5);
    // The fifth point repeats the first, so k = 4 is compared with corners[4 % 4], which is
    // corners[0].
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(back->RefPts(k), corners[k % 4]) << k;
    const PolyBlock& block = static_cast<PolyClass*>(back)->Block();
    EXPECT_TRUE(block.fillColor.Equal(Color8(255, 0, 0)));
    EXPECT_NE(block.fillPattern, 0);
    EXPECT_EQ(block.outline, 0);
    // A dynamic cast, so that another kind of entity ends in a failed check and not in a wrong
    // read. The parentheses in the text also test that they survive being written inside a
    // parenthesised string.
    auto* read = dynamic_cast<TextClass*>(placed[i + 2]);
    ASSERT_NE(read, nullptr) << kinds;
    EXPECT_EQ(read->Text(), "Torvex (1)");
    EXPECT_EQ(read->RefPts(0), at);
    float height = 0;
    entapi_GetTextHeight(nullptr, &height, read);
    EXPECT_NEAR(height, 0.5, 1e-5);
}

// The fuzz target's corpus: every file parses and builds without a fault.
TEST_F(ProgramAiImport, TheFuzzCorpusReadsCleanly) {
    const std::filesystem::path corpus = std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/ai_fuzz";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Nothing is expected of the parse result itself; the test is that both calls come back
        // for each file in the folder. What they build is kept for release in TearDown.
        const AiParsed parsed = AI_ParseBuffer(bytes.data(), bytes.size());
        for (EntData* e : AI_BuildEntities(parsed, {}))
            kept_.Append(e);
        ++files;
    }
    // Without a minimum, an empty folder would pass with nothing read.
    EXPECT_GE(files, 3);
}

}  // namespace
}  // namespace torvex::test
