// The DXF, DWG and IGES filters over the real window table and undo history,
// with recording fakes behind the drawing exchange's and the translators'
// ports: what each filter hands on, the DWG target offered as DXF, the scan
// for kernel bodies, and the refusing defaults leaving the drawing as it was.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dwg/dwg_port.h"
#include "modeling/files/dwg/dxfout_scan.h"
#include "modeling/files/filters/ffltrAutocad.h"
#include "modeling/files/filters/ffltrIGS.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/undo/undolist.h"
#include "tests/display/window_fixture.h"
#include "tests/files/filter_test_support.h"

namespace torvex::test {
namespace {

// Records every call; a read appends `appendOnRead` lines, then answers `readResult`.
class RecordingDwgPort : public DwgExchangePort {
  public:
    // One flag answers for both directions and starts out false, so a test that wants DWG read or
    // written has to switch the codec on.
    bool ReadsDwg() const override { return dwgCodec; }
    bool WritesDwg() const override { return dwgCodec; }
    bool Import(const FileSpec& spec, int16_t units, int16_t create, int16_t keep, int16_t all,
                bool isDwg) override {
        // The three layer flags are run together as digits in the order create, keep, all: "layers
        // 001" means the first two are off and the last is on.
        reads.push_back(spec.name + " units " + std::to_string(units) + " layers " + std::to_string(create) +
                        std::to_string(keep) + std::to_string(all) + (isDwg ? " dwg" : " dxf"));
        // The entities are added before the answer is given, so with readResult false the filter
        // is left with a half-read drawing that it has to take back.
        for (int i = 0; i < appendOnRead; ++i)
            AddEntity();
        return readResult;
    }
    int16_t StartExport(const FileSpec& spec, int16_t scope, bool writeDxf, int16_t units,
                        int16_t version) override {
        // Records the request and reports success without making a file. Cases that export to the
        // same name one after another therefore do not find a file left by the case before.
        writes.push_back(spec.name + " scope " + std::to_string(scope) + (writeDxf ? " dxf" : " dwg") +
                         " units " + std::to_string(units) + " version " + std::to_string(version));
        return 1;
    }
    bool dwgCodec = false;
    int appendOnRead = 0;
    bool readResult = true;
    std::vector<std::string> reads, writes;
};

class RecordingForeignPort : public ForeignFormatPort {
  public:
    int16_t IGES_Import(const FileSpec& spec, kelIGSFilterC* f) override {
        reads.push_back(spec.name + " flavour " + std::to_string(f->FlavorImport) + " heal " +
                        std::to_string(f->AutoHeal) + " trim " + std::to_string(f->TrimCrvOpt));
        // One entity is added so that the import has something to record as an undo step.
        AddEntity();
        return 1;
    }
    int16_t IGES_Export(const FileSpec& spec, int16_t scope, kelIGSFilterC* f) override {
        writes.push_back(spec.name + " scope " + std::to_string(scope) + " units " +
                         std::to_string(f->Units));
        return 1;
    }
    std::vector<std::string> reads, writes;
};

class ExchangeFilters : public WindowTableTest {
  protected:
    ExchangeFilters() : WindowTableTest(true) {}
    void SetUp() override {
        WindowTableTest::SetUp();
        NewWindow(1);
        AddEntity();
        // Taken after the window and its one entity exist, so the baseline holds that entity and
        // ExpectUntouched can ask for a count of 1.
        before_ = LiveIds();
        // A copy of the current services with two callbacks replaced. Both work through this
        // object, so a test can change answer later and the next question already gets the new
        // value.
        DocServices s = DOC_Services();
        s.messageBox = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        s.askYesNo = [this](const std::string& text, const std::string&) {
            questions.push_back(text);
            return answer;
        };
        DOC_SetServices(s);
    }
    // The ports are locals of the test bodies and are gone by now, so the registered pointers are
    // cleared before the base tears down the windows.
    void TearDown() override {
        dwg_SetPort(nullptr);
        foreign_SetPort(nullptr);
        WindowTableTest::TearDown();
    }
    // Only builds the file record; no file is created, so a target exists only if the test writes
    // it.
    FileSpec Target(const std::string& name) {
        FileSpec spec;
        spec.SetPath(dir_.file(name));
        return spec;
    }
    // The drawing is as the fixture made it: no entity, command or window added.
    void ExpectUntouched(const char* what) {
        // The four checks catch different leftovers: live ids, entries in the model list, a
        // recorded undo step, and a window that a failed import opened and did not close.
        EXPECT_EQ(LiveIds(), before_) << what;
        EXPECT_EQ(ModelList->Count(), 1) << what;
        EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0) << what;
        EXPECT_EQ(DrawingWindowCount(), 1) << what;
    }

    std::vector<int32_t> before_;
    std::vector<std::string> messages, questions;
    bool answer = true;
};

TEST_F(ExchangeFilters, TheDrawingReaderReceivesTheUnitsCodeTheLayerFlagsAndTheFormat) {
    RecordingDwgPort port;
    port.dwgCodec = true;
    port.appendOnRead = 2;
    dwg_SetPort(&port);
    // Units go through a code table, for example 2 to 4 and 4 to 6. Values without a code, such as
    // 5 and -1, give -1.
    struct Case {
        int16_t units;
        const char* expected;
    } cases[] = {{2, "units 4"}, {0, "units 1"}, {4, "units 6"}, {5, "units -1"}, {-1, "units -1"}};
    for (const Case& c : cases) {
        // Skips the six characters of "units " and compares the number that follows.
        EXPECT_EQ(dxf_UnitsCode(c.units), std::stoi(std::string(c.expected).substr(6))) << c.units;
    }
    kelDXFFilterC dxf(nullptr, 0, nullptr, "*.DXF");
    dxf.Units = 2;
    dxf.CreateLayers = 0;
    dxf.scopeFlag = 1;
    const FileSpec plan = Target("plan.dxf");
    ASSERT_EQ(dxf.Import(&plan), 1);
    kelDWGFilterC dwg(nullptr, 0, nullptr, "*.DWG");
    // 7 has no units code, so the port must see -1. The same plan.dxf is passed on purpose: the
    // expected record ends in "dwg", so this filter sets the format by its own kind and not by the
    // file's extension.
    dwg.Units = 7;
    dwg.scopeFlag = 1;
    ASSERT_EQ(dwg.Import(&plan), 1);
    kelAutocadFilterC autocad(nullptr, 0, nullptr);
    autocad.scopeFlag = 1;
    ASSERT_EQ(autocad.Import(&plan), 1);
    EXPECT_EQ(port.reads,
              (std::vector<std::string>{"plan.dxf units 4 layers 001 dxf", "plan.dxf units -1 layers 101 dwg",
                                        "plan.dxf units 1 layers 101 dxf"}));
    // One entity from the fixture and two from each of three reads make 7, while each import
    // counts as a single undo step however many entities it brought.
    EXPECT_EQ(LiveIds().size(), 7u);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 3);
}

TEST_F(ExchangeFilters, ADwgTargetIsOfferedAsDxfWhenItCannotBeWrittenAsDwg) {
    RecordingDwgPort port;
    dwg_SetPort(&port);
    // The solid gives the scan a kernel body to find; without it the early-version cases would
    // have no reason to ask.
    AddEntity(ENT_SOLID);
    struct Case {
        const char* what;
        bool codec;
        int32_t version;
        bool answer;
        const char* target;
        std::size_t questions;
        const char* written;  // null: nothing written
    } cases[] = {
        {"bodies in an early version, yes", true, 3, true, "part.dwg", 1,
         "part.dxf scope 2 dxf units 1 version 3"},
        {"a name without a point", true, 3, true, "part", 1, "part.dxf scope 2 dxf units 1 version 3"},
        {"bodies, no: written as DWG", true, 3, false, "part.dwg", 1,
         "part.dwg scope 2 dwg units 1 version 3"},
        {"the first version never asks", true, 0, true, "part.dwg", 0,
         "part.dwg scope 2 dwg units 1 version 0"},
        {"no codec, the DXF offer taken", false, 0, true, "part.dwg", 1,
         "part.dxf scope 2 dxf units 1 version 0"},
        {"no codec, declined", false, 0, false, "part.dwg", 1, nullptr},
    };
    for (const Case& c : cases) {
        // The port and the question list are shared by the cases and must be cleared, while the
        // filter is built anew so that no option carries over.
        port.dwgCodec = c.codec;
        port.writes.clear();
        questions.clear();
        answer = c.answer;
        kelDWGFilterC dwg(nullptr, 0, nullptr, "*.DWG");
        dwg.ExportVersion = c.version;
        EXPECT_EQ(dwg.Export(Target(c.target)), c.written != nullptr ? 1 : 0) << c.what;
        EXPECT_EQ(questions.size(), c.questions) << c.what;
        EXPECT_EQ(port.writes,
                  c.written != nullptr ? std::vector<std::string>{c.written} : std::vector<std::string>{})
            << c.what;
    }
}

TEST_F(ExchangeFilters, AnExistingDxfIsAskedAboutBeforeTheRedirectReplacesIt) {
    RecordingDwgPort port;
    dwg_SetPort(&port);
    // The redirect turns part.dwg into part.dxf, so it is this file, and not the name that was
    // asked for, that would be overwritten.
    std::ofstream(dir_.file("part.dxf")) << "0\nEOF\n";
    for (bool replace : {false, true}) {
        port.writes.clear();
        questions.clear();
        answer = true;
        kelDWGFilterC dwg(nullptr, 0, nullptr, "*.DWG");
        // The first question offers DXF, the second asks to replace.
        DocServices s = DOC_Services();
        int asked = 0;
        s.askYesNo = [&](const std::string& text, const std::string&) {
            questions.push_back(text);
            // The first question is answered yes in both rounds, which accepts DXF; the second
            // gets the value under test. With replace false the export must return 0 and the port
            // must not be called.
            return ++asked == 1 || replace;
        };
        DOC_SetServices(s);
        EXPECT_EQ(dwg.Export(Target("part.dwg")), replace ? 1 : 0);
        ASSERT_EQ(questions.size(), 2u);
        EXPECT_NE(questions[1].find(dir_.file("part.dxf")), std::string::npos) << questions[1];
        EXPECT_EQ(port.writes.size(), replace ? 1u : 0u);
    }
    // The program-name filter writes DXF under a DXF name without a DWG codec.
    port.writes.clear();
    questions.clear();
    answer = true;
    kelAutocadFilterC autocad(nullptr, 0, nullptr);
    EXPECT_EQ(autocad.Export(Target("plan.dwg")), 1);
    EXPECT_EQ(port.writes, (std::vector<std::string>{"plan.dxf scope 2 dxf units 1 version 0"}));
    EXPECT_TRUE(questions.empty());
}

TEST_F(ExchangeFilters, TheScanFindsKernelBodiesInScopeOnly) {
    // Scope 2 looks at the whole model and scope 3 at the selection. The fixture's own entity is
    // no kernel body, so both start at 0.
    EXPECT_EQ(DXFOUT_ScanForBodies(2), 0) << "a model of curves";
    EXPECT_EQ(DXFOUT_ScanForBodies(3), 0);
    struct Case {
        const char* what;
        int32_t type;
        bool selected, hidden, inGroup;
        int16_t whole, selection;
    } cases[] = {
        {"a solid", ENT_SOLID, false, false, false, 1, 0},
        {"a selected kernel surface", ENT_ASURF, true, false, false, 1, 1},
        {"a hidden kernel curve", ENT_ACURVE, true, true, false, 0, 0},
        {"a solid in a selected group", ENT_SOLID, false, false, true, 1, 1},
    };
    for (const Case& c : cases) {
        EntData* body = AddEntity(c.type);
        // The entity that carries the selection and hiding flags: the body itself, or its group
        // when there is one. The grouped solid is not selected itself and counts in the selection
        // through its group.
        EntData* holder = body;
        if (c.inGroup) {
            holder = AddEntity(ENT_GROUP);
            link_Add(body, holder, LINK_GROUP, 1, LINK_STATE_NORMAL);
            body->Flags().hiddenState = 2;  // drawn through its group
        }
        holder->Flags().selected = c.selected || c.inGroup ? 1 : 0;
        if (c.hidden)
            holder->Flags().hiddenState = 1;
        EXPECT_EQ(DXFOUT_ScanForBodies(2), c.whole) << c.what;
        EXPECT_EQ(DXFOUT_ScanForBodies(3), c.selection) << c.what;
        // Entities are marked deleted, not removed, so the scan has to skip them. This also clears
        // the way for the next case, which expects to be judged on its own body alone.
        body->Flags().deleteState = ENT_DELETED;
        if (holder != body)
            holder->Flags().deleteState = ENT_DELETED;
        EXPECT_EQ(DXFOUT_ScanForBodies(2), 0) << c.what << " deleted";
    }
}

TEST_F(ExchangeFilters, TheIgesFilterHandsItsOptionsToTheTranslator) {
    RecordingForeignPort port;
    foreign_SetPort(&port);
    kelIGSFilterC iges(nullptr, 0, nullptr);
    iges.FlavorImport = 2;
    iges.AutoHeal = 0;
    iges.TrimCrvOpt = 3;
    // The value arrives at the translator as it is; the drawing filters would have turned the same
    // 4 into 6.
    iges.Units = 4;
    const FileSpec part = Target("part.igs");
    iges.scopeFlag = 1;
    ASSERT_EQ(iges.Import(&part), 1);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 1);
    // The flag picks the export scope: 0 gives scope 2, the whole model, and 1 gives scope 3, the
    // selection. For an import the same flag means merging when 1 and a new window when 0.
    iges.scopeFlag = 0;
    ASSERT_EQ(iges.Export(part), 1);
    iges.scopeFlag = 1;
    ASSERT_EQ(iges.Export(part), 1);
    EXPECT_EQ(port.reads, (std::vector<std::string>{"part.igs flavour 2 heal 0 trim 3"}));
    EXPECT_EQ(port.writes,
              (std::vector<std::string>{"part.igs scope 2 units 4", "part.igs scope 3 units 4"}));
}

TEST_F(ExchangeFilters, RefusalsAndFailedReadsLeaveTheDrawingAsItWas) {
    const FileSpec plan = Target("plan.dxf");
    const FileSpec part = Target("part.igs");
    // No port is set at this point, so the defaults answer. Each of the four calls returns 0 and
    // adds exactly one message, in call order, whether the import would merge or open a window.
    for (int16_t scope : {1, 0}) {
        messages.clear();
        kelDXFFilterC dxf(nullptr, 0, nullptr, "*.DXF");
        dxf.scopeFlag = scope;
        EXPECT_EQ(dxf.Import(&plan), 0);
        kelDWGFilterC dwg(nullptr, 0, nullptr, "*.DWG");
        dwg.scopeFlag = scope;
        EXPECT_EQ(dwg.Import(&plan), 0);
        kelIGSFilterC iges(nullptr, 0, nullptr);
        iges.scopeFlag = scope;
        EXPECT_EQ(iges.Import(&part), 0);
        EXPECT_EQ(iges.Export(part), 0);
        EXPECT_EQ(messages,
                  (std::vector<std::string>{"DXF is not available yet",
                                            "DWG drawings cannot be read; save the drawing as DXF",
                                            "IGES is not available yet", "IGES is not available yet"}));
        ExpectUntouched(scope != 0 ? "merge" : "new window");
    }
    // A reader failing part-way: what it appended goes again.
    RecordingDwgPort port;
    // Two entities are appended and then the read reports failure, so the filter has to remove
    // them from the model and leave no undo step. The second round also depends on the first
    // having left nothing behind.
    port.appendOnRead = 2;
    port.readResult = false;
    dwg_SetPort(&port);
    for (int16_t scope : {1, 0}) {
        kelDXFFilterC dxf(nullptr, 0, nullptr, "*.DXF");
        dxf.scopeFlag = scope;
        EXPECT_EQ(dxf.Import(&plan), 0);
        ExpectUntouched("failing part-way");
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("plan.dxf")));
}

}  // namespace
}  // namespace torvex::test
