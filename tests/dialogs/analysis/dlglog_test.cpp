// The validation log over a document's model: the groups a clean block, a
// cylinder, an open shell and a line give, the window's stepping, saving and
// line rules, and the repair's question, heal count and second run, and a
// healed body kept by the saved document.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/base/filetypes.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/dialogs/analysis/dlglog.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/selection/selection.h"
#include "modeling/windows/winclasses.h"
#include "tests/dialogs/analysis/massprop_fixture.h"
#include "tests/dialogs/properties/entedit_steps.h"
#include "tests/platform/kernel/faulty_bodies.h"

namespace torvex::test {
namespace {

// The questions and notes the log's own boxes showed, and the answer they get.
std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
}
int& Answer() {
    static int answer = IDNO;
    return answer;
}
int RecordBox(HWND, const char* text, const char*, UINT) {
    Shown().push_back(text != nullptr ? text : "");
    return Answer();
}

class ValidationLog : public DocDialogFixture {
  protected:
    void SetUp() override {
        DocDialogFixture::SetUp();
        Shown().clear();
        Answer() = IDNO;
        win_SetMessageBoxHandler(RecordBox);
        selection_Create();
    }
    void TearDown() override {
        selection_Delete();
        win_SetMessageBoxHandler(nullptr);
        DocDialogFixture::TearDown();
    }

    // A solid whose body is five faces of a unit block: a shell left open.
    SolidClass* AddOpenShell(const char* name) {
        tvk::OpResult open;
        open.body = OpenShellBody();
        return AddSolid(open, name);
    }
    LineClass* AddLine(const char* name) {
        const Pt3D a(0, 5, 0), b(4, 5, 0);
        auto* line = new LineClass(&a, &b);
        line->Flags().shown = 1;
        EXPECT_TRUE(document->model->Append(line));
        line->SetName(name);
        return line;
    }
    static std::vector<std::string> Texts(const kelValidateObjLogDlgC& log) {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < log.MsgCount(); ++i)
            texts.push_back(log.GetMsg(i)->text);
        return texts;
    }
    static std::string Line(uint32_t id) { return IString_Text(id); }
    static std::string Count(int n, uint32_t label) {
        char text[64];
        std::snprintf(text, sizeof text, "%3d  %s", n, Line(label).c_str());
        return text;
    }
};

const std::string kSeparator(33, '-');

TEST_F(ValidationLog, EachKindOfEntityGetsItsGroupAndStatus) {
    SolidClass* block = AddBlock({0, 0, 0}, 1, 1, 1, "Block");
    SolidClass* cylinder = AddSolid(tvk::makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1, 1, 1, {1, 0, 0}), "Cyl");
    SolidClass* open = AddOpenShell("Open");
    LineClass* line = AddLine("Edge");
    struct Case {
        EntData* entity;
        int16_t status;
        std::vector<std::string> lines;  // after the name line's separator
    };
    const Case cases[] = {
        {block,
         1,
         {Count(1, 5224), Count(1, 5225), Count(6, 5226), Count(6, 5227), Count(12, 5229), Count(24, 5230),
          Count(8, 5231)}},
        {cylinder, 1, {}},
        {line, 1, {""}},
    };
    for (const Case& c : cases) {
        SelectOnly({c.entity});
        kelValidateObjLogDlgC log(DLG_MODAL);
        log.ValidateSelection();
        char name[128] = {};
        c.entity->GetName(name, sizeof name);
        ASSERT_GE(log.MsgCount(), 3) << name;
        EXPECT_EQ(log.GetMsg(0)->text, kSeparator);
        EXPECT_EQ(log.GetMsg(1)->text, std::string("     ") + name);
        EXPECT_EQ(log.GetMsg(2)->text, kSeparator);
        EXPECT_EQ(log.GetMsg(1)->status, c.status) << name;
        EXPECT_EQ(log.GetMsg(1)->entityId, c.entity->GetId());
        EXPECT_EQ(log.ValidatedCount(), 1);
        if (c.entity == cylinder) {
            // Seams are not counted: three faces, the two circles as edges.
            const std::vector<std::string> texts = Texts(log);
            EXPECT_NE(std::find(texts.begin(), texts.end(), Count(3, 5227)), texts.end());
            EXPECT_NE(std::find(texts.begin(), texts.end(), Count(2, 5229)), texts.end());
            continue;
        }
        const std::vector<std::string> texts = Texts(log);
        EXPECT_EQ(std::vector<std::string>(texts.begin() + 3, texts.end()), c.lines) << name;
    }

    // The open shell fails: the mark after its name and the not-closed line.
    SelectOnly({open});
    kelValidateObjLogDlgC log(DLG_MODAL);
    log.ValidateSelection();
    ASSERT_GE(log.MsgCount(), 4);
    EXPECT_EQ(log.GetMsg(1)->text, "     Open" + Line(3685));
    EXPECT_EQ(log.GetMsg(1)->status, 0);
    EXPECT_EQ(log.GetMsg(log.MsgCount() - 1)->text, Line(3684));
}

TEST_F(ValidationLog, GroupsAreSpacedNextWrapsAndSaveKeepsTheSpacers) {
    SolidClass* a = AddBlock({0, 0, 0}, 1, 1, 1, "A");
    SolidClass* b = AddBlock({3, 0, 0}, 1, 1, 1, "B");
    LineClass* line = AddLine("L");
    SelectOnly({a, line, b});
    kelValidateObjLogDlgC log(DLG_MODAL);
    log.ValidateSelection();
    ASSERT_EQ(log.ValidatedCount(), 3);
    const std::vector<std::string> texts = Texts(log);
    // a: 3 + 7 lines; the line: spacer + 3 + its empty finding; b: spacer + 3 + 7.
    ASSERT_EQ(texts.size(), 10u + 5u + 11u);
    EXPECT_EQ(texts[10], "   ");
    EXPECT_EQ(texts[14], "");
    EXPECT_EQ(texts[15], "   ");

    log.NextEntity();
    EXPECT_EQ(log.SelectedIndex(), 1);
    log.NextEntity();
    EXPECT_EQ(log.SelectedIndex(), 12);
    log.NextEntity();
    EXPECT_EQ(log.SelectedIndex(), 17);
    log.NextEntity();
    EXPECT_EQ(log.SelectedIndex(), 1) << "Next on the last group wraps to the first name line";

    TempDir dir;
    const std::string path = dir.file("check.log");
    ASSERT_TRUE(log.WriteMessages(path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    std::string expected;
    for (const std::string& t : texts)
        if (!t.empty())
            expected += t + "\n";
    EXPECT_EQ(saved.str(), expected);
    EXPECT_FALSE(log.WriteMessages(dir.file("no/such/folder/check.log")));
}

TEST_F(ValidationLog, BadLinesAndIndexesAddOrYieldNothing) {
    SolidClass* a = AddBlock({0, 0, 0}, 1, 1, 1, "A");
    kelValidateObjLogDlgC log(DLG_MODAL);
    log.AddMsg(nullptr, a, 1);
    log.AddMsg("text", nullptr, 1);
    EXPECT_EQ(log.MsgCount(), 0);
    EXPECT_EQ(log.GetMsg(-1), nullptr);
    EXPECT_EQ(log.GetMsg(0), nullptr);
    // Nothing to check: an empty log.
    SelectOnly({});
    log.ValidateSelection();
    EXPECT_EQ(log.MsgCount(), 0);
    EXPECT_EQ(log.ValidatedCount(), 0);
    // An entity found by id only while visible.
    EXPECT_EQ(dlglog_FindEntityById(-a->GetId()), a);
    EXPECT_EQ(dlglog_FindEntityById(0), nullptr);
    a->Flags().shown = 0;
    EXPECT_EQ(dlglog_FindEntityById(a->GetId()), nullptr);
}

TEST_F(ValidationLog, ClickingALineSelectsItsEntityInTheDrawing) {
    SolidClass* a = AddBlock({0, 0, 0}, 1, 1, 1, "A");
    SolidClass* b = AddBlock({3, 0, 0}, 1, 1, 1, "B");
    SelectOnly({a, b});
    kelValidateObjLogDlgC log(DLG_MODAL);
    log.ValidateSelection();
    log.SelectLine(13);
    EXPECT_EQ(log.SelectedIndex(), 13);
    EXPECT_EQ(gSelect->Count(), 1);
    EXPECT_NE(b->Flags().IsSelected(), 0);
    EXPECT_EQ(a->Flags().IsSelected(), 0);
}

TEST_F(ValidationLog, RepairHealsOnlyWhatTheUserChoseAndRunsOverTheFirstEntities) {
    SolidClass* block = AddBlock({5, 0, 0}, 1, 1, 1, "Block");
    SolidClass* first = AddOpenShell("First");
    SolidClass* second = AddOpenShell("Second");
    SelectOnly({block, first, second});
    const KernelObject firstBody = GEI_GetBody(first);
    const KernelObject secondBody = GEI_GetBody(second);
    kelValidateObjLogDlgC log(DLG_MODAL);
    log.ValidateSelection();
    ASSERT_EQ(log.ValidatedCount(), 3);
    // The first open shell's name line: clicking a failing line selects nothing.
    int32_t name = -1;
    for (int32_t i = 0; i < log.MsgCount(); ++i)
        if (log.GetMsg(i)->text.rfind("     First", 0) == 0)
            name = i;
    ASSERT_GE(name, 0);
    // Clicking the block's line narrows the drawing's selection to the block.
    log.SelectLine(1);
    ASSERT_EQ(gSelect->Count(), 1);
    log.SelectLine(name);
    ASSERT_EQ(log.SelectedIndex(), name);
    const int32_t before = log.MsgCount();
    Answer() = IDNO;
    log.RepairSelected();
    // Two failing bodies: the question came, No heals the selected one only.
    ASSERT_FALSE(Shown().empty());
    EXPECT_NE(Shown().front().find("2 " + Line(4679)), std::string::npos) << Shown().front();
    EXPECT_EQ(first->Flags().pickMark, 2);
    EXPECT_EQ(second->Flags().pickMark, 1);
    // The second run goes over all three entities, not the narrowed selection.
    EXPECT_EQ(log.ValidatedCount(), 3);
    EXPECT_EQ(log.SelectedIndex(), -1);
    EXPECT_GE(log.MsgCount(), before - 2);
    // Repaired only when the healed body then passes its check; a failed
    // heal leaves the body as it was and nothing to undo.
    const KernelObject healed = GEI_GetBody(first);
    if (log.LastRepaired() == 1) {
        EXPECT_EQ(GEI_CheckBody(first, nullptr, nullptr), 1);
        EXPECT_NE(healed.body, firstBody.body);
        EXPECT_EQ(Shown().back(), "1 " + Line(4681));
        // One Undo gives the open shell back.
        ASSERT_EQ(history.CountUndo(), 1);
        history.PerformUndo(0);
        EXPECT_EQ(GEI_CheckBody(first, nullptr, nullptr), 0);
        EXPECT_EQ(GEI_GetBody(first).body->faceCount(), 5);
    } else {
        EXPECT_EQ(healed.body, firstBody.body);
        EXPECT_EQ(Shown().back(), Line(4682));
    }
    EXPECT_EQ(GEI_GetBody(second).body, secondBody.body) << "No heals the selected entity only";
}

// A block whose six faces were never sewn: the only failing entity, so no
// question; the heal sews it, the check then passes, one Undo gives the
// unsewn body back, and the document saved after the repair reads back the
// healed, valid body.
TEST_F(ValidationLog, AHealedBodyIsKeptByTheSavedDocument) {
    tvk::OpResult unsewn;
    unsewn.body = UnsewnBlockBody();
    SolidClass* solid = AddSolid(unsewn, "Unsewn");
    AddBlock({5, 0, 0}, 1, 1, 1, "Block");
    ASSERT_EQ(GEI_CheckBody(solid, nullptr, nullptr), 0) << "the unsewn block passes its check";
    SelectOnly({solid});
    {
        kelValidateObjLogDlgC log(DLG_MODAL);
        log.ValidateSelection();
        log.SelectLine(1);
        log.RepairSelected();
        ASSERT_EQ(Shown().size(), 1u) << "a question came for a single failing body";
        EXPECT_EQ(Shown().back(), "1 " + Line(4681));
        ASSERT_EQ(log.LastRepaired(), 1);
        EXPECT_EQ(log.GetMsg(1)->status, 1) << "the rebuilt log still finds a fault";
    }
    EXPECT_EQ(GEI_CheckBody(solid, nullptr, nullptr), 1);
    ASSERT_EQ(DOC_SaveNative(Spec("healed.tx"), FILETYPE_NATIVE, DOC_SAVE), 1);
    ASSERT_EQ(history.CountUndo(), 1);
    history.PerformUndo(0);
    EXPECT_EQ(GEI_CheckBody(solid, nullptr, nullptr), 0) << "Undo kept the healed body";

    messages.clear();
    ASSERT_EQ(DOC_ImportNative(Spec("healed.tx"), FILETYPE_NATIVE, DOC_READ_OPEN), 1)
        << (messages.empty() ? "" : messages.back());
    // A plain solid has no parents: opening reports none missing.
    EXPECT_TRUE(messages.empty()) << messages.front();
    SolidClass* opened = nullptr;
    for (EntData* e : Entities(document->model.get())) {
        char name[64] = {};
        e->GetName(name, sizeof name);
        if (e->Type() == ENT_SOLID && std::string(name) == "Unsewn")
            opened = static_cast<SolidClass*>(e);
    }
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(opened->Body());
    EXPECT_EQ(GEI_CheckBody(opened, nullptr, nullptr), 1);
    EXPECT_EQ(opened->Body()->faceCount(), 6);
    double volume = 0;
    GEI_BodyVolume(opened->data.Body, &volume);
    EXPECT_NEAR(volume, 1.0, 1e-6);
}

TEST_F(ValidationLog, APassingEntityIsNotRepaired) {
    SolidClass* block = AddBlock({0, 0, 0}, 1, 1, 1, "Block");
    SelectOnly({block});
    kelValidateObjLogDlgC log(DLG_MODAL);
    log.ValidateSelection();
    log.SelectLine(1);
    log.RepairSelected();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(log.LastRepaired(), 0);
}

}  // namespace
}  // namespace torvex::test
