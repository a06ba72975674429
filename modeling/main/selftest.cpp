// The self-check and its one fixture, ImportExportDwgTest: a line and a circle
// on a layer of their own written to a temporary DXF file by the DXF export
// and read back by the DXF import, with nothing but the minimal state the two
// need (the application state, a document, the dash-pattern table) and no
// window. Built as the module the program loads when the check runs; its one
// exported function hands over the runner.
#include "modeling/main/selftest.h"

#include <cppunit/CompilerOutputter.h>
#include <cppunit/TestFailure.h>
#include <cppunit/TestListener.h>
#include <cppunit/TestResult.h>
#include <cppunit/TestResultCollector.h>
#include <cppunit/TestRunner.h>
#include <cppunit/extensions/HelperMacros.h>
#include <cppunit/extensions/TestFactoryRegistry.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/dxfexport/dxf_export.h"
#include "modeling/files/dxfimport/dxf_import.h"

namespace {

// Names each test on standard error as it starts, so the progress goes
// where the failures go.
class ProgressToStandardError : public CppUnit::TestListener {
  public:
    void startTest(CppUnit::Test* test) override { std::cerr << test->getName() << std::endl; }
};

}  // namespace

class ImportExportDwgTest : public CppUnit::TestFixture {
    CPPUNIT_TEST_SUITE(ImportExportDwgTest);
    CPPUNIT_TEST(TestImportExport);
    CPPUNIT_TEST_SUITE_END();

  public:
    void setUp() override {
        state_ = std::make_unique<AppSettingsScope>();
        previousDocument_ = DOC_CurrentDocument();
        document_ = std::make_unique<DocModel>();
        DOC_BindDocument(document_.get());
        ownPatterns_ = !pattern_HasTable();
        if (ownPatterns_)
            pattern_InitTable();
        std::string folder = (std::filesystem::temp_directory_path() / "torvex-selftest-XXXXXX").string();
        if (::mkdtemp(folder.data()) != nullptr)
            folder_ = folder;
    }

    void tearDown() override {
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
        if (ownPatterns_)
            pattern_FreeTable();
        DOC_BindDocument(previousDocument_);
        document_.reset();
        state_.reset();
    }

    void TestImportExport() {
        CPPUNIT_ASSERT_MESSAGE("a temporary folder", !folder_.empty());
        CPPUNIT_ASSERT(state_->Ok());
        int32_t status = 0;
        entapi_CreateLayer(&status, "Walls", 1, 0, 255);
        const Pt3D start(1, 2, 0), end(4, 6, 0), center(-3, 0.5, 0);
        EntData* line = nullptr;
        EntData* circle = nullptr;
        entapi_CreateLine(&status, &start, &end, &line);
        entapi_CreateCircle(&status, &center, 2.5, &circle);
        CPPUNIT_ASSERT(line != nullptr && circle != nullptr);
        for (EntData* e : {line, circle}) {
            entapi_SetLayerByName(&status, e, "Walls", 0);
            document_->model->Append(e);
        }

        const FileSpec file((folder_ + "/selftest.dxf").c_str());
        DxfWriter writer;
        writer.showProgress = false;
        CPPUNIT_ASSERT_EQUAL(int16_t{1}, writer.StartExport(file, 2, true, 1, 3));
        document_->model->Clear(1);
        CPPUNIT_ASSERT(DxfReader().Import(file, 1, true, true, true, false));

        std::vector<EntData*> read;
        for (EntListElement* e = document_->model->GetHead(); e != nullptr; e = e->Next())
            read.push_back(e->GetEntity());
        CPPUNIT_ASSERT_EQUAL(size_t{2}, read.size());
        Pt3D a, b, c;
        double radius = 0;
        CPPUNIT_ASSERT_EQUAL(0, entapi_GetLineEnds(&status, &a, &b, read[0]));
        CPPUNIT_ASSERT(a == start && b == end);
        CPPUNIT_ASSERT_EQUAL(0, entapi_GetCircle(&status, &c, &radius, read[1]));
        CPPUNIT_ASSERT(c == center);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.5, radius, 1e-12);
        for (EntData* e : read) {
            char layer[256] = {};
            entapi_GetLayerName(&status, e, layer, sizeof layer);
            CPPUNIT_ASSERT_EQUAL(std::string("Walls"), std::string(layer));
        }
    }

  private:
    std::unique_ptr<AppSettingsScope> state_;
    DocModel* previousDocument_ = nullptr;
    std::unique_ptr<DocModel> document_;
    bool ownPatterns_ = false;
    std::string folder_;
};

CPPUNIT_TEST_SUITE_REGISTRATION(ImportExportDwgTest);

namespace {

int RunAll() {
    CppUnit::Test* tests = CppUnit::TestFactoryRegistry::getRegistry("All Tests").makeTest();
    // The runner, its event manager and collector by hand: the text runner
    // would write a line of its own to standard output.
    CppUnit::TestRunner runner;
    runner.addTest(tests);
    CppUnit::TestResult controller;
    CppUnit::TestResultCollector collected;
    ProgressToStandardError progress;
    controller.addListener(&collected);
    controller.addListener(&progress);
    runner.run(controller, "");
    CppUnit::CompilerOutputter(&collected, std::cerr, "%p(%l):").write();
    return collected.wasSuccessful() ? 0 : 1;
}

const SelfTestEntries kEntries{&RunAll};

}  // namespace

extern "C" __attribute__((visibility("default"))) const SelfTestEntries* torvex_SelfTestEntries() {
    return &kEntries;
}
