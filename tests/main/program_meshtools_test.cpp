// The mesh tools as a user meets them, in the program as the start-up leaves
// it (under xvfb-run): the Window menu shows the "Mesh:" palette, its items
// are pressed and the drawing window is clicked, boxed and typed into through
// the real getter while main-loop passes run tool 110; each journal ends in
// File > Save As, and the saved document is read back.
//   - 3 Nodes: three clicks make a triangle in one command; 4 Nodes with
//     Enter after the third click makes a triangle, the next pass a
//     quadrilateral.
//   - Extrude: two lines boxed and a two-click vector make two subtype-4
//     meshes in one command, both selected; one Undo removes both. A count
//     typed into the bar's count box (key records for the box, Enter there)
//     rebuilds the meshes of the last extrusion in one command, once; a count
//     of 1 or 0 is not taken and shows again.
//   - From Curves: three curves at 25 points make 75 vertices and 48 facets;
//     a count typed into the bar rebuilds in one command; curves clicked one after
//     the other are linked in pick order.
//   - The first Extrude bar of a millimetre document shows X = 10 mm, of an
//     inch document 1 in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/editbar/editbar.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_services.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/mesh/meshtools.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winevents.h"
#include "platform/win/wingeometry.h"
#include "tests/main/program_session_fixture.h"
#include "tests/support/comma_locale.h"

namespace torvex::test {
namespace {

class ProgramMeshTools : public ProgramSessionFixture {
  protected:
    void SetUp() override {
        ProgramSessionFixture::SetUp();
        if (HasFatalFailure())
            return;
        meshtool_Settings() = MeshToolSettings{};
        ASSERT_NE(gCurView, nullptr);
        gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        gCurView->SetViewWindow(-50, -50, -100, 50, 50, 100);
        win_RedrawAllWindows(1);
        DocServices doc = DOC_Services();
        doc.saveDialog = [this](const std::string&, short, FileSpec* chosen) {
            chosen->SetPath(dir_.file("meshes.tx"));
            saved_ = chosen->FullPath();
            return true;
        };
        DOC_SetServices(doc);
    }
    void TearDown() override {
        TXT_SetDisplayPrefsProvider({});
        ProgramSessionFixture::TearDown();
    }

    // The drawing window's pixel of a model point.
    static void Pixel(const Pt3D& p, int* h, int* v) {
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(p, &x, &y);
        *h = x;
        *v = y;
    }
    LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        EXPECT_TRUE(ModelList->Append(line));
        return line;
    }

    // The journal: the Window menu shows the palette, its item is pressed,
    // then what the test adds in the drawing window.
    JournalBuilder Start(int16_t item) {
        PopUpClass* palette = meshtool_Palette();
        EXPECT_NE(palette, nullptr);
        JournalBuilder j(window_);
        if (palette == nullptr)
            return j;
        if (!globals->IsPaletteShown(MESH_PALETTE_SLOT))
            j.At(clock_ += 1000).MenuCommand(MENUID_WINDOW, MESH_PALETTE_SLOT).Empty();
        popup_ManageWindows(MESH_PALETTE_ID, -1, -1, POPUP_OP_SHOW);
        int x = 0, y = 0;
        EXPECT_TRUE(ItemPoint(palette, item, &x, &y));
        j.Window(palette->GetWindowId()).At(clock_ += 1000).Press(x, y).Release(x, y).Empty();
        j.Window(window_).Wait(300);
        return j;
    }
    JournalBuilder& ClickAt(JournalBuilder& j, const Pt3D& p) {
        int h = 0, v = 0;
        Pixel(p, &h, &v);
        return j.Click(h, v).Wait(300);
    }
    // Ends with File > Save As and plays it.
    void PlayAndSave(JournalBuilder& j) {
        j.Wait(300).MenuCommand(MENUID_FILE, 6).Empty();
        clock_ += 100000;
        ASSERT_TRUE(Play(j)) << "the main loop's passes did not read the journal";
    }

    std::vector<MeshClass*> LiveMeshes() const {
        std::vector<MeshClass*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (auto* m = dynamic_cast<MeshClass*>(e->GetEntity());
                m != nullptr && m->Flags().deleteState == 0)
                out.push_back(m);
        return out;
    }
    std::vector<std::string> UndoNames() const {
        std::vector<std::string> names;
        if (UndoList* history = undo_GetCurrent())
            for (int16_t i = 0; i < history->CountUndo(); ++i)
                names.push_back(history->UndoCmdAt(i)->Name());
        return names;
    }
    // The saved document read into a document of its own; its meshes.
    std::vector<MeshClass*> ReadBack(DocModel* document) {
        std::vector<MeshClass*> out;
        EXPECT_FALSE(saved_.empty());
        EntListClass* model = ModelList;
        EntListClass* views = ViewList;
        DOC_BindDocument(document);
        FileSpec spec;
        spec.SetPath(saved_);
        EXPECT_EQ(DOC_ImportNative(spec, FILETYPE_NATIVE, DOC_READ_OPEN), 1);
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (auto* m = dynamic_cast<MeshClass*>(e->GetEntity());
                m != nullptr && m->Flags().deleteState == 0)
                out.push_back(m);
        read_ = Entities(ModelList);
        DOC_BindDocument(nullptr);
        ModelList = model;
        ViewList = views;
        return out;
    }
    static std::vector<EntData*> Entities(EntListClass* list) {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetHead(list); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr)
                out.push_back(e->GetEntity());
        return out;
    }
    static EditBar* Bar() { return static_cast<EditBar*>(win_EditBar()); }

    // A value typed into a field of the edit bar as recording writes it: a
    // click on the field's label (its box takes the keyboard with the text
    // selected), the characters typed into the box, and Enter in the box,
    // which the box hands to the drawing window as the bar's commit.
    JournalBuilder& TypeIntoField(JournalBuilder& j, int16_t field, const std::string& text) {
        EditBar* bar = Bar();
        EXPECT_NE(bar, nullptr);
        if (bar == nullptr)
            return j;
        RECT label{}, strip{};
        GetWindowRect(bar->LabelWindow(field), &label);
        GetWindowRect(win_TableWindow(gEditBarWindow), &strip);
        const int x = label.left - strip.left + 3;
        const int y = label.top - strip.top + 3;
        j.Window(journal_ControlWindow(gEditBarWindow, EDITBAR_LABEL_ID + field)).Click(x, y).Wait(100);
        j.Window(journal_ControlWindow(gEditBarWindow, EDITBAR_EDIT_ID + field));
        for (char c : text)
            j.Key(c).Wait(50);
        j.KeyDown(VK_RETURN).KeyUp(VK_RETURN);
        JournalEvent commit;
        commit.window = window_;
        commit.message = WM_COMMAND;
        commit.wParam = static_cast<int32_t>(WIN_CMD_FIELD_ACCEPT);
        commit.time = j.Events().back().time + 1;
        j.Record(commit).Empty();
        return j.Window(window_).Wait(300);
    }

    int32_t clock_ = 1000;
    std::string saved_;
    std::vector<EntData*> read_;
};

TEST_F(ProgramMeshTools, ThePaletteSitsInItsSlotAndTheWindowMenuShowsIt) {
    PopUpClass* palette = meshtool_Palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetKey(), "Mesh:");
    ASSERT_EQ(palette->GetNumItems(), MESH_ITEM_COUNT);
    EXPECT_EQ(palette->GetCommandKey(MESH_ITEM_FROM_CURVES), "From Curves");
    EXPECT_EQ(globals->GetPaletteId(MESH_PALETTE_SLOT), palette->GetWindowId());
    EXPECT_TRUE(static_cast<bool>(tool_FindEntry(TOOL_MESH, 0)));
    JournalBuilder j(window_);
    j.At(1000).MenuCommand(MENUID_WINDOW, MESH_PALETTE_SLOT).Empty();
    ASSERT_TRUE(Play(j));
    EXPECT_TRUE(globals->IsPaletteShown(MESH_PALETTE_SLOT));
    EXPECT_TRUE(palette->IsShown());
}

TEST_F(ProgramMeshTools, NodesMakeATriangleAndEnterEndsFourNodesAfterThree) {
    JournalBuilder j = Start(MESH_ITEM_THREE_NODES);
    ClickAt(j, Pt3D(-30, -30, 0));
    ClickAt(j, Pt3D(-10, -30, 0));
    ClickAt(j, Pt3D(-20, -10, 0));
    PlayAndSave(j);
    std::vector<MeshClass*> meshes = LiveMeshes();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->FacetCount(), 1);
    EXPECT_EQ(mesh_CornerCount(meshes[0]->Facets()[0]), 3);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{app_Text(MESHTOOL_UNDO_NODES)}));

    JournalBuilder four = Start(MESH_ITEM_FOUR_NODES);
    ClickAt(four, Pt3D(10, 10, 0));
    ClickAt(four, Pt3D(30, 10, 0));
    ClickAt(four, Pt3D(30, 30, 0));
    four.Enter().Wait(300);
    ClickAt(four, Pt3D(10, -40, 0));
    ClickAt(four, Pt3D(30, -40, 0));
    ClickAt(four, Pt3D(30, -20, 0));
    ClickAt(four, Pt3D(10, -20, 0));
    PlayAndSave(four);
    meshes = LiveMeshes();
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_EQ(mesh_CornerCount(meshes[1]->Facets()[0]), 3) << "Enter after the third point";
    EXPECT_EQ(mesh_CornerCount(meshes[2]->Facets()[0]), 4) << "the next pass takes four";
    EXPECT_EQ(UndoNames().size(), 3u);

    DocModel document;
    const std::vector<MeshClass*> read = ReadBack(&document);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(mesh_CornerCount(read[0]->Facets()[0]), 3);
    EXPECT_EQ(mesh_CornerCount(read[1]->Facets()[0]), 3);
    EXPECT_EQ(mesh_CornerCount(read[2]->Facets()[0]), 4);
    EXPECT_EQ(read[2]->VertexCount(), 4);
}

TEST_F(ProgramMeshTools, ExtrudeMakesOneCommandForTwoLinesAndTheBarRebuildsThemOnce) {
    LineClass* a = AddLine(Pt3D(-20, -10, 0), Pt3D(-20, 10, 0));
    LineClass* b = AddLine(Pt3D(20, -10, 0), Pt3D(20, 10, 0));
    auto extrude = [&](JournalBuilder& j) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Pixel(Pt3D(-30, 20, 0), &x0, &y0);
        Pixel(Pt3D(30, -20, 0), &x1, &y1);
        j.Drag(x0, y0, x1, y1, 400, 6).Wait(300);
        ClickAt(j, Pt3D(-40, -40, 0));
        ClickAt(j, Pt3D(-40, -30, 0));
    };
    JournalBuilder j = Start(MESH_ITEM_EXTRUDE);
    extrude(j);
    // One Undo takes both meshes back.
    j.MenuCommand(MENUID_EDIT, 1).Wait(300);
    PlayAndSave(j);
    EXPECT_TRUE(LiveMeshes().empty()) << "one Undo removed both";
    EXPECT_TRUE(UndoNames().empty());

    // Again, and the bar's count: 10 rebuilds the meshes once; 1 is not taken.
    JournalBuilder again = Start(MESH_ITEM_EXTRUDE);
    extrude(again);
    // The count is typed into the count field's box, committed with Enter there.
    const size_t typedAt = again.Events().size();
    TypeIntoField(again, 3, "10");
    const size_t secondAt = again.Events().size();
    TypeIntoField(again, 3, "12");
    const size_t oneAt = again.Events().size();
    TypeIntoField(again, 3, "1");
    const size_t oneDone = again.Events().size();
    again.Move(5, 5).Wait(300);
    std::vector<MeshClass*> before;
    std::vector<std::vector<std::string>> namesAt;
    std::string shownAfterOne;
    size_t read = 0;
    script_.observe = [&] {
        const size_t at = again.Events().size() - script_.Left();
        if (at == read)
            return;
        read = at;
        if (Bar() == nullptr)
            return;
        if (at == typedAt + 1) {
            before = LiveMeshes();
            namesAt.push_back(UndoNames());
        } else if (at == secondAt + 1 || at == oneAt + 1) {
            namesAt.push_back(UndoNames());
        } else if (at == oneDone + 1) {
            shownAfterOne = Bar()->FieldText(3);
        }
    };
    PlayAndSave(again);
    script_.observe = nullptr;
    ASSERT_EQ(before.size(), 2u);
    for (MeshClass* m : before) {
        EXPECT_EQ(m->IsSubType(), MESH_EXTRUDED);
    }
    ASSERT_EQ(namesAt.size(), 3u);
    EXPECT_EQ(namesAt[0], (std::vector<std::string>{app_Text(MESHTOOL_UNDO_EXTRUDE)}));
    EXPECT_EQ(namesAt[1], (std::vector<std::string>{app_Text(MESHTOOL_UNDO_EXTRUDE),
                                                    app_Text(MESHTOOL_UNDO_EXTRUDE_CHANGE)}))
        << "10 rebuilt both meshes in one command";
    EXPECT_EQ(UndoNames(), namesAt[1]) << "typing again changed nothing more";
    EXPECT_EQ(meshtool_Settings().pointCount, 12) << "1 is not a count; 12 was";
    EXPECT_EQ(shownAfterOne, "12");
    const std::vector<MeshClass*> meshes = LiveMeshes();
    ASSERT_EQ(meshes.size(), 2u);
    for (MeshClass* m : meshes) {
        EXPECT_EQ(m->VertexCount(), 20) << "10 points along each row";
        EXPECT_DOUBLE_EQ(m->Fields().pointsPerCurve, 10.0);
    }

    DocModel document;
    const std::vector<MeshClass*> saved = ReadBack(&document);
    ASSERT_EQ(saved.size(), 2u);
    for (MeshClass* m : saved) {
        EXPECT_EQ(m->IsSubType(), MESH_EXTRUDED);
        EXPECT_EQ(m->VertexCount(), 20);
        EntData* parent = nullptr;
        EXPECT_TRUE(link_FindParent(m->LinkHead(), LINK_EXTRUDE_MESH, 1, &parent));
        EXPECT_NE(parent, nullptr);
    }
    (void)a;
    (void)b;
}

TEST_F(ProgramMeshTools, ASelectedPairIsKeptSelectedAfterExtrude) {
    AddLine(Pt3D(-20, -10, 0), Pt3D(-20, 10, 0));
    AddLine(Pt3D(20, -10, 0), Pt3D(20, 10, 0));
    JournalBuilder j = Start(MESH_ITEM_EXTRUDE);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Pixel(Pt3D(-30, 20, 0), &x0, &y0);
    Pixel(Pt3D(30, -20, 0), &x1, &y1);
    j.Drag(x0, y0, x1, y1, 400, 6).Wait(300);
    ClickAt(j, Pt3D(-40, -40, 0));
    ClickAt(j, Pt3D(-40, -30, 0));
    std::vector<uint8_t> selected;
    const size_t end = j.Events().size();
    j.Wait(300).Move(5, 5).Empty();
    script_.observe = [&] {
        if (j.Events().size() - script_.Left() == end + 1 && selected.empty())
            for (MeshClass* m : LiveMeshes())
                selected.push_back(m->Flags().selected);
    };
    PlayAndSave(j);
    script_.observe = nullptr;
    EXPECT_EQ(selected, (std::vector<uint8_t>{1, 1})) << "both new meshes are selected";
}

TEST_F(ProgramMeshTools, FromCurvesSkinsThreeCurvesAndLinksThemInPickOrder) {
    LineClass* first = AddLine(Pt3D(-30, -20, 0), Pt3D(30, -20, 0));
    LineClass* second = AddLine(Pt3D(-30, 0, 5), Pt3D(30, 0, 5));
    LineClass* third = AddLine(Pt3D(-30, 20, 0), Pt3D(30, 20, 0));
    // Three curves boxed at once; then the bar's count.
    JournalBuilder j = Start(MESH_ITEM_FROM_CURVES);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Pixel(Pt3D(-40, 30, 0), &x0, &y0);
    Pixel(Pt3D(40, -30, 0), &x1, &y1);
    j.Drag(x0, y0, x1, y1, 400, 6).Wait(300);
    const size_t typedAt = j.Events().size();
    TypeIntoField(j, 0, "10");
    // Two curves clicked, the last one first.
    ClickAt(j, Pt3D(0, 20, 0));
    ClickAt(j, Pt3D(5, -20, 0));
    std::vector<size_t> counts;
    size_t read = 0;
    script_.observe = [&] {
        const size_t at = j.Events().size() - script_.Left();
        if (at == read)
            return;
        read = at;
        if (at == typedAt + 1 && Bar() != nullptr) {
            const std::vector<MeshClass*> meshes = LiveMeshes();
            counts.push_back(meshes.size() == 1 ? static_cast<size_t>(meshes[0]->VertexCount()) : 0);
            counts.push_back(meshes.size() == 1 ? static_cast<size_t>(meshes[0]->FacetCount()) : 0);
        }
    };
    PlayAndSave(j);
    script_.observe = nullptr;
    EXPECT_EQ(counts, (std::vector<size_t>{75, 48})) << "three curves at 25 points";
    const std::vector<MeshClass*> meshes = LiveMeshes();
    ASSERT_EQ(meshes.size(), 2u);
    auto parents = [](MeshClass* mesh) {
        std::vector<EntData*> out;
        for (int n = 1;; ++n) {
            EntData* p = nullptr;
            if (!link_FindParent(mesh->LinkHead(), LINK_CMESH, n, &p))
                return out;
            out.push_back(p);
        }
    };
    EXPECT_EQ(meshes[0]->IsSubType(), MESH_FROM_CURVES);
    EXPECT_EQ(meshes[0]->VertexCount(), 30) << "10 points per curve from the bar";
    EXPECT_EQ(meshes[0]->FacetCount(), 18);
    EXPECT_EQ(parents(meshes[0]), (std::vector<EntData*>{first, second, third}));
    EXPECT_EQ(parents(meshes[1]), (std::vector<EntData*>{third, first})) << "linked in pick order";
    EXPECT_EQ(meshes[1]->VertexCount(), 20);
    EXPECT_EQ(UndoNames(),
              (std::vector<std::string>{app_Text(MESHTOOL_UNDO_CURVES), app_Text(MESHTOOL_UNDO_CURVES_CHANGE),
                                        app_Text(MESHTOOL_UNDO_CURVES)}));

    DocModel document;
    const std::vector<MeshClass*> saved = ReadBack(&document);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]->VertexCount(), 30);
    EXPECT_EQ(saved[0]->FacetCount(), 18);
    const std::vector<EntData*> savedParents = parents(saved[1]);
    ASSERT_EQ(savedParents.size(), 2u);
    EXPECT_EQ(savedParents[0], read_[2]) << "the third line first, also read back";
    EXPECT_EQ(savedParents[1], read_[0]);
}

TEST_F(ProgramMeshTools, TheFirstExtrudeBarShowsTenMillimetresOrOneInch) {
    struct Case {
        int16_t unit;
        const char* shown;
    };
    // The bar shows lengths in the document's unit.
    for (const Case& c : {Case{UNIT_MM, "10.0"}, Case{UNIT_INCH, "1.0"}}) {
        SCOPED_TRACE(c.shown);
        meshtool_Settings() = MeshToolSettings{};
        TXT_DisplayPrefs prefs;
        prefs.UnitType = c.unit;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
        JournalBuilder j = Start(MESH_ITEM_EXTRUDE);
        std::string shown;
        j.Move(5, 5).Wait(100).Move(6, 6).Empty();
        script_.observe = [&] {
            if (shown.empty() && Bar() != nullptr && Bar()->Count() == 4)
                shown = Bar()->FieldText(0);
        };
        PlayAndSave(j);
        script_.observe = nullptr;
        EXPECT_NEAR(UNIT_FromDisplay(c.unit == UNIT_MM ? 10.0 : 1.0, c.unit),
                    meshtool_Settings().extrusion[0], 1e-12);
        EXPECT_EQ(shown, c.shown);
        TXT_SetDisplayPrefsProvider({});
    }
}

// Extrude ended after one point has no vector: it makes nothing and asks
// again; the next pass's two points make the meshes.
TEST_F(ProgramMeshTools, ExtrudeEndedAfterOnePointMakesNothingAndAsksAgain) {
    AddLine(Pt3D(-20, -10, 0), Pt3D(-20, 10, 0));
    JournalBuilder j = Start(MESH_ITEM_EXTRUDE);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Pixel(Pt3D(-30, 20, 0), &x0, &y0);
    Pixel(Pt3D(-10, -20, 0), &x1, &y1);
    j.Drag(x0, y0, x1, y1, 400, 6).Wait(300);
    ClickAt(j, Pt3D(-40, -40, 0));
    j.Enter().Wait(300);
    const size_t afterOne = j.Events().size();
    j.Drag(x0, y0, x1, y1, 400, 6).Wait(300);
    ClickAt(j, Pt3D(-40, -40, 0));
    ClickAt(j, Pt3D(-40, -30, 0));
    size_t madeAfterOne = 99;
    script_.observe = [&] {
        if (j.Events().size() - script_.Left() == afterOne + 1 && madeAfterOne == 99)
            madeAfterOne = LiveMeshes().size();
    };
    PlayAndSave(j);
    script_.observe = nullptr;
    EXPECT_EQ(madeAfterOne, 0u) << "one point makes no extrusion";
    ASSERT_EQ(LiveMeshes().size(), 1u);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{app_Text(MESHTOOL_UNDO_EXTRUDE)}));
}

// A mesh that cannot be allocated ends the tool, and every way out takes the
// bar's callback down (From Curves also closes the data-entry bar).
TEST_F(ProgramMeshTools, AFailedMeshAllocationEndsTheToolWithItsBarsTakenDown) {
    AddLine(Pt3D(-20, -10, 0), Pt3D(-20, 10, 0));
    AddLine(Pt3D(20, -10, 0), Pt3D(20, 10, 0));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Pixel(Pt3D(-30, 20, 0), &x0, &y0);
    Pixel(Pt3D(30, -20, 0), &x1, &y1);
    meshtool_FailAllocationsForTest(true);
    for (int16_t item : {MESH_ITEM_EXTRUDE, MESH_ITEM_FROM_CURVES}) {
        SCOPED_TRACE(item);
        JournalBuilder j(window_);
        j.At(clock_ += 100000).Drag(x0, y0, x1, y1, 400, 6).Wait(300);
        if (item == MESH_ITEM_EXTRUDE) {
            ClickAt(j, Pt3D(-40, -40, 0));
            ClickAt(j, Pt3D(-40, -30, 0));
        }
        j.Move(5, 5).Empty();
        script_.Start(j.Events());
        gLeaveTool = 0;
        // The tool itself, as tool 110 runs it: it returns when it ends.
        if (item == MESH_ITEM_EXTRUDE)
            meshtool_Extrude();
        else
            meshtool_FromCurves();
        EXPECT_FALSE(script_.RanOut()) << "the tool ended at the failed allocation, not at the journal's end";
        EXPECT_FALSE(Bar()->IsActive()) << "the bar's callback is taken down";
        if (gDataEntryBar != nullptr) {
            EXPECT_EQ(gDataEntryBar->fieldInUse[0], 0) << "the data-entry bar is closed";
        }
        script_.Stop();
        gLeaveTool = 0;
    }
    meshtool_FailAllocationsForTest(false);
    EXPECT_TRUE(LiveMeshes().empty());
    EXPECT_TRUE(UndoNames().empty()) << "nothing half-made is recorded";
}

// A From Curves mesh that cannot be rebuilt after a count from the bar is
// taken back through the command the change opened; the user's earlier
// command stays where it was.
TEST_F(ProgramMeshTools, AFailedRebuildAfterABarChangeTakesBackOnlyItsOwnCommand) {
    LineClass* a = AddLine(Pt3D(-20, -10, 0), Pt3D(-20, 10, 0));
    LineClass* b = AddLine(Pt3D(20, -10, 0), Pt3D(20, 10, 0));
    auto* mesh = new MeshClass();
    mesh->SetSubType(MESH_FROM_CURVES);
    meshtool_LinkCurves({a, b}, mesh);
    mesh->Fields().curveCount = 2;
    mesh->Fields().pointsPerCurve = 25;
    mesh->Update();
    ASSERT_TRUE(ModelList->Append(mesh));
    ASSERT_EQ(mesh->VertexCount(), 50);
    UndoList* history = undo_GetCurrent();
    ASSERT_NE(history, nullptr);
    history->InitList("The User's Command", 1);
    mesh->Undo(UNDO_REMOVE, 0);
    history->CloseList();
    // The second curve's link goes: the mesh can no longer be rebuilt.
    link_RemoveAll(b, 0, 0);
    EditBar_SetEntity(mesh);
    EditBar_SetValues(1, {"Points"}, nullptr, nullptr);
    EditBarTexts texts;
    texts[0] = "10";
    const uint8_t kinds[1] = {EDITBAR_WHOLE};
    meshtool_FromCurvesBarChanged(texts, kinds, 0, 0);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"The User's Command"}));
    EXPECT_DOUBLE_EQ(mesh->Fields().pointsPerCurve, 25.0) << "the change was taken back";
    EXPECT_EQ(mesh->Flags().deleteState, ENT_LIVE) << "the user's command was not undone";
    EXPECT_EQ(meshtool_Settings().pointCount, 10);
    EXPECT_EQ(Bar()->FieldText(0), "10") << "the bar shows the count again";
}

// The bars' texts are numbers with a decimal point whatever the user's locale.
TEST_F(ProgramMeshTools, BarTextsAreReadInTheCLocale) {
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale";
    EditBarTexts texts;
    texts[0] = "0.5";
    texts[1] = "-2.25";
    texts[2] = "x";
    texts[3] = "7.9";
    const uint8_t kinds[4] = {8, 9, 10, 2};
    meshtool_ExtrudeBarChanged(texts, kinds, 0, 1);
    EXPECT_DOUBLE_EQ(meshtool_Settings().extrusion[0], 0.5);
    EXPECT_DOUBLE_EQ(meshtool_Settings().extrusion[1], -2.25);
    EXPECT_DOUBLE_EQ(meshtool_Settings().extrusion[2], 0.0) << "unreadable text counts 0";
    EXPECT_EQ(meshtool_Settings().pointCount, 7);
}

}  // namespace
}  // namespace torvex::test
