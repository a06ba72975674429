// The program's wiring of kernel data in documents: once installed, a document of
// the current generation keeps each body in its entity's record and one of an
// older generation in its kernel section (which the stand-in only steps over),
// and both open with every body and id. SAT files go through the kernel's own
// SAT text.
#include <gtest/gtest.h>

#include <memory>

#include "modeling/acis/documents/sat.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/filetypes.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_list.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/main/program_services.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/io/sat_read.h"
#include "tests/acis/documents/doc_fakes.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

class ProgramKernelData : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        kinds_ = std::make_unique<FakeCarrierKinds>();
        GEI_ResetIdCounter();
    }
    void TearDown() override {
        kinds_.reset();
        FILE_SetSaveVersion(FILE_SAVE_GENERATION_CURRENT);
        ProgramDocFixture::TearDown();
    }
    FakeCarrier* AddSolid(double size) {
        auto* solid = new FakeCarrier(ENT_SOLID);
        solid->SetSubType(16);
        solid->Flags().layer = document->layers->GetCurrentIndex();
        GEI_ReplaceBody(
            solid, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{{3 * size, 0, 0}}, size, size, size).body),
            false);
        EXPECT_TRUE(document->model->Append(solid));
        return solid;
    }
    // Saves the model in a generation; opens the file and answers each entity's
    // volume and face ids as read.
    void Save(short generation) {
        FileSaveVersionScope scope(generation);
        EXPECT_EQ(DOC_SaveNative(Spec("k.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    }
    std::vector<std::pair<double, std::vector<tvk::Id>>> Open(DocReadReport* report) {
        EXPECT_EQ(DOC_ImportNative(Spec("k.tx"), FILETYPE_NATIVE, DOC_READ_OPEN, report), 1)
            << (messages.empty() ? "" : messages.back());
        std::vector<std::pair<double, std::vector<tvk::Id>>> read;
        for (EntData* e : Entities(document->model.get())) {
            double volume = -1;
            GEI_BodyVolume(GEI_GetBody(e), &volume);
            read.emplace_back(volume,
                              GEI_GetBody(e) ? GEI_GetBody(e).body->faceIds() : std::vector<tvk::Id>{});
        }
        return read;
    }

    std::unique_ptr<FakeCarrierKinds> kinds_;
};

TEST_F(ProgramKernelData, DocumentsKeepTheirBodiesInEveryGeneration) {
    for (const short generation : {short{FILE_SAVE_GENERATION_CURRENT}, short{5}}) {
        SCOPED_TRACE(generation);
        DOC_ClearModel();
        std::vector<std::vector<tvk::Id>> ids;
        for (double size : {1.0, 2.0})
            ids.push_back(GEI_GetBody(AddSolid(size)).body->faceIds());
        DocReadReport report;
        Save(generation);
        const auto read = Open(&report);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_NEAR(read[0].first, 1.0, 1e-9);
        EXPECT_NEAR(read[1].first, 8.0, 1e-9);
        EXPECT_EQ(read[0].second, ids[0]);
        EXPECT_EQ(read[1].second, ids[1]);
        EXPECT_EQ(report.solidsWithoutBody, 0);
        EXPECT_FALSE(report.kernelDataSkipped);
    }
}

// The program installs its SAT translator: an entity written as SAT 7.0 reads
// back as the same block, and imports as one more solid.
TEST_F(ProgramKernelData, SatFilesAreWrittenAndReadThroughTheKernelsText) {
    FakeCarrier* solid = AddSolid(2.0);
    const std::string path = dir.file("block.sat");
    ASSERT_TRUE(GEI_WriteEntitySat(path.c_str(), solid, 7, 0));
    const std::string text = ReadFileBytes(path);
    EXPECT_EQ(text.rfind("700 ", 0), 0u);
    std::vector<tvk::BodyPtr> bodies;
    std::vector<std::string> notes;
    double units = 0;
    ASSERT_TRUE(tvk::readSat(text.data(), text.size(), bodies, units, notes).ok());
    ASSERT_EQ(bodies.size(), 1u);
    double volume = 0;
    GEI_BodyVolume(KernelObject::OfBody(bodies[0]), &volume);
    EXPECT_NEAR(volume, 8.0, 1e-9);
    EXPECT_TRUE(GEI_ImportSatFile(path.c_str(), true));
    ASSERT_EQ(Entities(document->model.get()).size(), 2u);
    GEI_BodyVolume(GEI_GetBody(Entities(document->model.get())[1]), &volume);
    EXPECT_NEAR(volume, 8.0, 1e-9);
}

}  // namespace
}  // namespace torvex::test
