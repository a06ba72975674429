// The STEP, SAT and older family-format filters over the real window table and
// undo history, with a recording fake behind the translators' port: the merge
// bracket, the options reaching the reader, the export scope with the
// selection put back, and refusals and failed reads leaving the drawing as it
// was.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modeling/acis/session/session.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/filters/foreign_port.h"
#include "modeling/files/filters/satfilter.h"
#include "modeling/files/filters/stepfilter.h"
#include "modeling/files/filters/trkfilter.h"
#include "modeling/undo/undolist.h"
#include "tests/display/window_fixture.h"
#include "tests/files/filter_test_support.h"

namespace torvex::test {
namespace {

std::set<int32_t> SelectedIds() {
    std::set<int32_t> ids;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
        if (EntData* entity = e->GetEntity(); entity != nullptr && entity->Flags().selected != 0)
            ids.insert(entity->GetId());
    return ids;
}

// A read appends `appendOnRead` lines and answers `readResult`; a write
// records the ids selected when it runs.
class RecordingStepPort : public ForeignFormatPort {
  public:
    int16_t STEP_Import(const FileSpec& spec, kelSTEPFilterC* f) override {
        reads.push_back(spec.name + " repair " + std::to_string(f->AutoRepair));
        for (int i = 0; i < appendOnRead; ++i)
            AddEntity();
        return readResult;
    }
    int16_t STEP_Export(const FileSpec& spec, int16_t scope, kelSTEPFilterC*) override {
        return Write(spec, scope);
    }
    int16_t Legacy_Import(const FileSpec& spec, kelTRKFilterC* f) override {
        reads.push_back(spec.name + " layers " + std::to_string(f->CreateLayers) +
                        std::to_string(f->KeepEmptyLayers) + std::to_string(f->DisplayAllLayers) + " heal " +
                        std::to_string(f->AutoHeal) + " features " + std::to_string(f->AutoFeatRec));
        for (int i = 0; i < appendOnRead; ++i)
            AddEntity();
        return readResult;
    }
    int16_t Legacy_Export(const FileSpec& spec, int16_t scope, kelTRKFilterC*) override {
        return Write(spec, scope);
    }
    int16_t Write(const FileSpec& spec, int16_t scope) {
        writes.push_back(spec.name + " scope " + std::to_string(scope));
        seen = SelectedIds();
        return 1;
    }
    int appendOnRead = 1;
    int16_t readResult = 1;
    std::vector<std::string> reads, writes;
    std::set<int32_t> seen;
};

class SolidFilters : public WindowTableTest {
  protected:
    SolidFilters() : WindowTableTest(true) {}
    void SetUp() override {
        WindowTableTest::SetUp();
        NewWindow(1);
        AddEntity();
        before_ = LiveIds();
        DocServices s = DOC_Services();
        s.messageBox = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        DOC_SetServices(s);
    }
    void TearDown() override {
        foreign_SetPort(nullptr);
        WindowTableTest::TearDown();
    }
    FileSpec Target(const std::string& name) {
        FileSpec spec;
        spec.SetPath(dir_.file(name));
        return spec;
    }
    void ExpectUntouched(const std::string& what) {
        EXPECT_EQ(LiveIds(), before_) << what;
        EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0) << what;
        EXPECT_EQ(DrawingWindowCount(), 1) << what;
    }

    // An import into the drawing (one undo command that removes exactly what
    // was read), then, after `between`, an import into a new window.
    void MergeThenNewWindow(kelFileFilterC& filter, const FileSpec& part, std::size_t appended,
                            const std::function<void()>& between) {
        filter.scopeFlag = 1;
        ASSERT_EQ(filter.Import(&part), 1);
        EXPECT_EQ(LiveIds().size(), before_.size() + appended);
        ASSERT_EQ(undo_GetCurrent()->CountUndo(), 1);
        undo_Undo(0);
        EXPECT_EQ(LiveIds(), before_) << "one undo removes exactly what was read";
        between();
        filter.scopeFlag = 0;
        ASSERT_EQ(filter.Import(&part), 1);
        EXPECT_EQ(DrawingWindowCount(), 2);
    }

    std::vector<int32_t> before_;
    std::vector<std::string> messages;
};

TEST_F(SolidFilters, AStepImportIsOneUndoOrOneNewWindowAndCarriesTheRepairOption) {
    RecordingStepPort port;
    port.appendOnRead = 2;
    foreign_SetPort(&port);
    kelSTEPFilterC step(nullptr, 0, nullptr, "*.STP, *.STEP");
    step.AutoRepair = 1;
    MergeThenNewWindow(step, Target("bracket-assembly.stp"), 2, [&] { step.AutoRepair = 0; });
    EXPECT_EQ(port.reads,
              (std::vector<std::string>{"bracket-assembly.stp repair 1", "bracket-assembly.stp repair 0"}));
}

// The two filters that read through the port, each made afresh.
std::unique_ptr<kelFileFilterC> PortFilter(bool step) {
    if (step)
        return std::make_unique<kelSTEPFilterC>(nullptr, 0, nullptr, "*.STP, *.STEP");
    return std::make_unique<kelTRKFilterC>(nullptr, 0, nullptr, "*.TRK, *.TK6");
}

TEST_F(SolidFilters, FailedAndEmptyReadsLeaveTheDrawingAsItWas) {
    RecordingStepPort port;
    foreign_SetPort(&port);
    const FileSpec part = Target("part.stp");
    struct Case {
        const char* what;
        int appended;
        int16_t result, answer;
    } cases[] = {
        {"a read that fails part-way", 2, 0, 0},
        {"a read that yields nothing", 0, 1, 1},
    };
    for (bool step : {true, false})
        for (const Case& c : cases)
            for (int16_t scope : {1, 0}) {
                if (c.answer == 1 && scope == 0)
                    continue;  // a successful read into a new window keeps its window
                port.appendOnRead = c.appended;
                port.readResult = c.result;
                auto filter = PortFilter(step);
                filter->scopeFlag = scope;
                const std::string what = std::string(step ? "STEP: " : "Halvard: ") + c.what +
                                         (scope != 0 ? " (merge)" : " (new window)");
                EXPECT_EQ(filter->Import(&part), c.answer) << what;
                ExpectUntouched(what);
            }
}

TEST_F(SolidFilters, AHalvardImportIsOneUndoOrOneNewWindowAndCarriesItsOptions) {
    RecordingStepPort port;
    port.appendOnRead = 3;
    foreign_SetPort(&port);
    kelTRKFilterC trk(nullptr, 0, nullptr, "*.TRK, *.TK6");
    trk.KeepEmptyLayers = 1;
    MergeThenNewWindow(trk, Target("Part-assembly-main.tk6"), 3, [&] { trk.AutoHeal = 0; });
    EXPECT_EQ(port.reads, (std::vector<std::string>{"Part-assembly-main.tk6 layers 111 heal 1 features 0",
                                                    "Part-assembly-main.tk6 layers 111 heal 0 features 0"}));
}

TEST_F(SolidFilters, AnExportOfTheSelectionSeesWhatItLinksToAndPutsTheSelectionBack) {
    RecordingStepPort port;
    foreign_SetPort(&port);
    // A solid made from a profile: exporting the solid takes its profile along.
    EntData* profile = AddEntity();
    EntData* solid = AddEntity(ENT_SOLID);
    EntData* other = AddEntity();
    link_Add(profile, solid, LINK_GROUP, 1, LINK_STATE_NORMAL);
    solid->Flags().selected = 1;
    const std::set<int32_t> selection = SelectedIds();
    for (bool step : {true, false}) {
        SCOPED_TRACE(step ? "STEP" : "Halvard");
        auto filter = PortFilter(step);
        filter->scopeFlag = 1;
        ASSERT_EQ(filter->Export(Target("out")), 1);
        EXPECT_TRUE(port.seen.count(solid->GetId()) == 1 && port.seen.count(profile->GetId()) == 1);
        EXPECT_EQ(port.seen.count(other->GetId()), 0u);
        EXPECT_EQ(SelectedIds(), selection);
        filter->scopeFlag = 0;
        ASSERT_EQ(filter->Export(Target("out")), 1);
        EXPECT_EQ(port.seen.size(), LiveIds().size()) << "the whole model";
        EXPECT_EQ(SelectedIds(), selection);
    }
    EXPECT_EQ(port.writes,
              (std::vector<std::string>{"out scope 3", "out scope 2", "out scope 3", "out scope 2"}));
}

TEST_F(SolidFilters, WithoutTranslatorsBothFiltersRefuseAndWriteNothing) {
    std::ofstream(dir_.file("part.sat")) << "not a SAT file\n";
    std::ofstream(dir_.file("keep.sat")) << "old";
    for (int16_t scope : {1, 0}) {
        messages.clear();
        kelSTEPFilterC step(nullptr, 0, nullptr, "*.STP, *.STEP");
        step.scopeFlag = scope;
        const FileSpec stp = Target("part.stp");
        EXPECT_EQ(step.Import(&stp), 0);
        EXPECT_EQ(step.Export(stp), 0);
        EXPECT_EQ(messages,
                  (std::vector<std::string>{"STEP is not available yet", "STEP is not available yet"}));
        kelSATFilterC sat(nullptr, nullptr, "*.SAT");
        sat.scopeFlag = scope;
        const FileSpec damaged = Target("part.sat");
        EXPECT_EQ(sat.Import(&damaged), 0);
        const FileSpec missing = Target("missing.sat");
        EXPECT_EQ(sat.Import(&missing), 0);
        EXPECT_EQ(sat.Export(Target("keep.sat")), 0);
        ExpectUntouched(scope != 0 ? "merge" : "new window");
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("part.stp")));
    std::ifstream kept(dir_.file("keep.sat"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
    std::size_t temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        temporaries += entry.path().filename().string().rfind("keep.sat.", 0) == 0 ? 1 : 0;
    EXPECT_EQ(temporaries, 0u);
}

TEST(SatVersions, TheTableMapsIndicesToVersionsAndOutsideToTheDefault) {
    struct Case {
        int32_t index, major, minor;
        const char* text;
    } cases[] = {{0, 1, 5, "1.5"}, {3, 2, 0, "2.0"},    {6, 4, 0, "4.0"},
                 {9, 7, 0, "7.0"}, {11, 10, 0, "10.0"}, {14, 16, 0, "16.0"}};
    for (const Case& c : cases) {
        int32_t major = -1, minor = -1;
        sat_VersionOfIndex(c.index, &major, &minor);
        EXPECT_EQ(major, c.major) << c.index;
        EXPECT_EQ(minor, c.minor) << c.index;
        EXPECT_STREQ(sat_VersionText(c.index), c.text);
    }
    int32_t defaultMajor = 0, defaultMinor = 0;
    GEI_GetKernelSaveVersion(&defaultMajor, &defaultMinor);
    for (int32_t outside : {15, 20, -1}) {
        int32_t major = -1, minor = -1;
        sat_VersionOfIndex(outside, &major, &minor);
        EXPECT_EQ(major, defaultMajor) << outside;
        EXPECT_EQ(minor, defaultMinor) << outside;
        EXPECT_EQ(sat_VersionText(outside), nullptr);
    }
}

}  // namespace
}  // namespace torvex::test
