// Kernel data in the kernel section of older documents: bodies go back to the
// entities their tags name, mismatches are reported, entities left without a body
// end deleted, and a section in a form that is not ours is stepped over. SAT
// files report that they cannot be written or read while no translator is
// installed, and with the program's own one are written whole or not at all and
// restore exactly one body; the unit table scales our own blocks.
#include "modeling/acis/documents/kernel_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "modeling/acis/documents/sat.h"
#include "modeling/acis/documents/sat_text.h"
#include "modeling/acis/queries/measure.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/services.h"
#include "modeling/base/filetypes.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/io/file_info.h"
#include "platform/kernel/io/io.h"
#include "platform/kernel/io/sat_read.h"
#include "platform/kernel/sweeps/sweeps.h"
#include "tests/acis/documents/doc_fakes.h"
#include "tests/files/doc_test_support.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

using tvk::Id;

tvk::BodyPtr Box(double x, double size = 1.0) {
    return tvk::makeBlock(tvk::Frame{{x, 0, 0}}, size, size, size).body;
}

// A solid turned from a spline profile: its side is a surface of revolution,
// which SAT text here does not hold.
tvk::BodyPtr TurnedSpline() {
    tvk::geom::BSplineRecord profile;
    profile.degree = 2;
    profile.poles = {{0.5, 0, 0}, {1.5, 0, 1}, {0.5, 0, 2}};
    profile.knots = {0, 0, 0, 1, 1, 1};
    const tvk::BodyPtr edges[] = {tvk::geom::makeBSplineEdge(profile).body,
                                  tvk::geom::makeSegment({0.5, 0, 2}, {0.5, 0, 0}).body};
    const tvk::BodyPtr wire = tvk::joinPathWire(edges).body;
    const tvk::BodyPtr face = wire ? tvk::geom::coverPlanarWire(*wire, {0, 1, 0}).body : nullptr;
    return face ? tvk::revolveFace(*face, 0, {0, 0, 0}, {0, 0, 1}, 2 * M_PI).body : nullptr;
}

double Volume(const EntData* e) {
    double v = -1;
    GEI_BodyVolume(GEI_GetBody(e), &v);
    return v;
}

class KernelSectionTest : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        kinds_ = std::make_unique<FakeCarrierKinds>();
        DOC_SetSectionHandler(DOC_SECTION_KERNEL_TRAILER, acis_KernelSectionHandler());
        DocServices s = DOC_Services();
        s.beep = [this] { ++beeps; };
        s.status = [this](const std::string& text) { statuses.push_back(text); };
        DOC_SetServices(s);
        GEI_ResetIdCounter();
    }
    void TearDown() override {
        kinds_.reset();
        FILE_SetSaveVersion(FILE_SAVE_GENERATION_CURRENT);
        DocFixture::TearDown();
    }

    FakeCarrier* Add(int32_t type, const tvk::BodyPtr& body) {
        auto* e = new FakeCarrier(type);
        // The subtypes of entities made from kernel bodies (the open repairs others).
        e->SetSubType(type == ENT_SOLID ? 16 : type == ENT_ASURF ? 225 : 0);
        e->Flags().layer = document->layers->GetCurrentIndex();
        if (body)
            GEI_ReplaceBody(e, KernelObject::OfBody(body), false);
        document->model->Append(e);
        return e;
    }
    bool SaveOld(const std::string& name, short fileType = FILETYPE_NATIVE) {
        FileSaveVersionScope generation(5);
        return DOC_SaveNative(Spec(name), fileType, DOC_SAVE_AS) == 1;
    }
    bool Open(const std::string& name, DocReadReport* report, short fileType = FILETYPE_NATIVE) {
        return DOC_ImportNative(Spec(name), fileType, DOC_READ_OPEN, report) == 1;
    }
    // Waiting carriers in the model, as an old document's records leave them.
    std::vector<FakeCarrier*> Waiting(int n) {
        std::vector<FakeCarrier*> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(Add(ENT_SOLID, nullptr));
            out.back()->expectsDocumentBody = true;
        }
        return out;
    }

    int beeps = 0;
    std::vector<std::string> statuses;
    RecordingAcisServices acis_;
    AcisServicesScope acisScope_{&acis_};

  private:
    std::unique_ptr<FakeCarrierKinds> kinds_;
};

TEST_F(KernelSectionTest, AnOldDocumentGivesEachBodyBackToItsEntity) {
    for (const short fileType : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(fileType);
        DOC_ClearModel();
        GEI_ResetIdCounter();
        Add(ENT_SOLID, Box(0, 1));
        Add(ENT_ASURF, nullptr);  // no body: its marker is 0
        FakeCarrier* compact = Add(ENT_SOLID, Box(4, 3));
        compact->needsSaving = false;  // rebuilt from its features: no body in the file
        Add(ENT_SOLID, Box(8, 2));
        Add(ENT_ACURVE, tvk::geom::makeSegment({0, 0, 0}, {0, 3, 0}).body);
        std::vector<std::vector<Id>> ids;
        for (EntData* e : Entities(document->model.get()))
            ids.push_back(GEI_GetBody(e) ? GEI_GetBody(e).body->faceIds() : std::vector<Id>{});
        ASSERT_TRUE(SaveOld("old.tx", fileType));
        DocReadReport report;
        ASSERT_TRUE(Open("old.tx", &report, fileType));
        const std::vector<EntData*> read = Entities(document->model.get());
        ASSERT_EQ(read.size(), 5u);
        EXPECT_NEAR(Volume(read[0]), 1.0, 1e-9);
        EXPECT_FALSE(GEI_GetBody(read[1]));
        EXPECT_FALSE(GEI_GetBody(read[2]));
        EXPECT_EQ(read[2]->Flags().deleteState, ENT_LIVE);
        EXPECT_NEAR(Volume(read[3]), 8.0, 1e-9);
        EXPECT_EQ(GEI_GetBody(read[4]).body->edgeCount(), 1);
        EXPECT_EQ(GEI_GetBody(read[0]).body->faceIds(), ids[0]);
        EXPECT_EQ(GEI_GetBody(read[3]).body->faceIds(), ids[3]);
        EXPECT_EQ(report.kernelBodiesUnmatched + report.kernelBodiesMissing, 0);
        EXPECT_FALSE(report.kernelDataSkipped);
        for (EntData* e : read)
            EXPECT_FALSE(dynamic_cast<FakeCarrier*>(e)->expectsDocumentBody);
    }
}

// The re-link on its own: tags decide, untagged bodies go in order to whoever still
// waits, a tag that names nobody is reported, and an entity left waiting ends
// deleted with a beep and the status text.
TEST_F(KernelSectionTest, TheRelinkMatchesByTagFirst) {
    const tvk::BodyPtr one = Box(0, 1), two = Box(0, 2), three = Box(0, 3);
    struct Case {
        const char* name;
        std::vector<tvk::BodyPtr> bodies;
        std::vector<int> tagOf;       // index of the entity the tag names; -1 untagged, 9 nobody
        std::vector<double> volumes;  // per entity; -1 for none
        int unmatched, missing;
    } cases[] = {
        {"tags in another order", {three, one, two}, {2, 0, 1}, {1, 8, 27}, 0, 0},
        {"untagged bodies in order", {one, two, three}, {-1, -1, -1}, {1, 8, 27}, 0, 0},
        {"a tag naming nobody", {one, two, three}, {0, 9, 2}, {1, -1, 27}, 1, 1},
        {"one body short", {two, three}, {1, 2}, {-1, 8, 27}, 0, 1},
        {"tagged before untagged", {one, three}, {-1, 0}, {27, 1, -1}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DOC_ClearModel();
        beeps = 0;
        statuses.clear();
        const std::vector<FakeCarrier*> waiting = Waiting(3);
        std::vector<Id> tags;
        for (int t : c.tagOf)
            tags.push_back(t < 0 ? tvk::kNoId : t == 9 ? 99999 : waiting[static_cast<size_t>(t)]->GetId());
        DocReadReport report;
        std::unordered_set<const EntData*> relinked;
        GEI_RelinkBodies(nullptr, c.bodies, tags, &relinked, &report);
        GEI_FinishRelink(nullptr, relinked, &report);
        for (size_t i = 0; i < waiting.size(); ++i) {
            EXPECT_NEAR(Volume(waiting[i]), c.volumes[i], 1e-9) << i;
            EXPECT_EQ(waiting[i]->Flags().deleteState, c.volumes[i] < 0 ? ENT_DELETED : ENT_LIVE) << i;
            EXPECT_FALSE(waiting[i]->expectsDocumentBody);
        }
        EXPECT_EQ(report.kernelBodiesUnmatched, c.unmatched);
        EXPECT_EQ(report.kernelBodiesMissing, c.missing);
        EXPECT_EQ(beeps > 0, c.unmatched + c.missing > 0);
        EXPECT_EQ(
            std::count(statuses.begin(), statuses.end(), "A body of the document's kernel data is missing."),
            c.missing);
    }
}

// A tag in the file that names no entity of the file: reported, its entity ends
// deleted, the rest of the document opens.
TEST_F(KernelSectionTest, ATagOfTheFileThatNamesNobodyIsReported) {
    FakeCarrier* a = Add(ENT_SOLID, Box(0, 1));
    Add(ENT_SOLID, Box(3, 2));
    ASSERT_TRUE(SaveOld("tag.tx"));
    std::ifstream in(dir.file("tag.tx"), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    // The first tag: after the marker text and its zero byte, the version and the count.
    const std::string marker = "Torvex kernel bodies";
    auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    const size_t tag = static_cast<size_t>(at - bytes.begin()) + marker.size() + 1 + 2 + 4;
    ASSERT_EQ(bytes[tag + 3], static_cast<uint8_t>(a->GetId()));
    bytes[tag + 2] = 0x7F;
    std::ofstream(dir.file("tag.tx"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    DocReadReport report;
    beeps = 0;
    ASSERT_TRUE(Open("tag.tx", &report));
    const std::vector<EntData*> read = Entities(document->model.get());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Flags().deleteState, ENT_DELETED);
    EXPECT_NEAR(Volume(read[1]), 8.0, 1e-9);
    EXPECT_EQ(report.kernelBodiesUnmatched, 1);
    EXPECT_EQ(report.kernelBodiesMissing, 1);
    EXPECT_GT(beeps, 0);
}

// Kernel data in a form that is not ours: stepped over by its length and
// reported; the entities that expected a body keep none.
TEST_F(KernelSectionTest, AForeignSectionIsSteppedOver) {
    Add(ENT_SOLID, Box(0, 1));
    ASSERT_TRUE(SaveOld("foreign.tx", FILETYPE_NATIVE_TEXT));
    std::ifstream in(dir.file("foreign.tx"), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    const size_t at = text.find("Torvex kernel bodies");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 20, "700 0 1 0 @7 unknown");
    std::ofstream(dir.file("foreign.tx"), std::ios::binary | std::ios::trunc) << text;

    DocReadReport report;
    ASSERT_TRUE(Open("foreign.tx", &report, FILETYPE_NATIVE_TEXT));
    const std::vector<EntData*> read = Entities(document->model.get());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(GEI_GetBody(read[0]));
    EXPECT_TRUE(report.kernelDataSkipped);
    EXPECT_EQ(report.kernelBodiesMissing, 1);
}

TEST_F(KernelSectionTest, ABodyTwoEntitiesShareIsWrittenOnceWithABeep) {
    FakeCarrier* a = Add(ENT_SOLID, Box(0, 1));
    FakeCarrier* b = Add(ENT_SOLID, nullptr);
    GEI_SetBody(b, a->object);
    const std::string path = dir.file("shared");
    FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
    EXPECT_TRUE(GEI_WriteDocumentBodies(out, FIO_MODE_BINARY, GEI_SAVE_ALL));
    FIO_Close(out, FIO_MODE_BINARY);
    EXPECT_EQ(beeps, 1);
    // Nothing to write writes nothing.
    DOC_ClearModel();
    out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, path.c_str());
    EXPECT_FALSE(GEI_WriteDocumentBodies(out, FIO_MODE_BINARY, GEI_SAVE_ALL));
    FIO_Close(out, FIO_MODE_BINARY);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

// SAT files: no translator exists, so every call says so, writes nothing and fails.
TEST_F(KernelSectionTest, SatFilesReportThatTheyCannotBeWrittenOrRead) {
    FakeCarrier* solid = Add(ENT_SOLID, Box(0, 1));
    const std::string path = dir.file("out.sat");
    FILE* file = std::fopen(path.c_str(), "w+");
    EXPECT_FALSE(GEI_WriteSat(file, GEI_SAVE_ALL, 7, 0, false, true));
    std::fclose(file);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_FALSE(GEI_WriteEntitySat(dir.file("entity.sat").c_str(), solid, 4, 0));
    EXPECT_FALSE(std::filesystem::exists(dir.file("entity.sat")));
    EXPECT_FALSE(GEI_ImportSatFile(path.c_str(), true));
    ASSERT_EQ(acis_.boxes.size(), 3u);
    EXPECT_NE(acis_.boxes[0].text.find("cannot be written"), std::string::npos);
    EXPECT_NE(acis_.boxes[2].text.find(path), std::string::npos);
    EXPECT_EQ(Entities(document->model.get()).size(), 1u);

    // The native preamble asked for: the message, and a document that still opens.
    struct Settings : RecordingAcisServices {
        bool SaveWithSATFile() override { return true; }
    } settings;
    AcisServicesScope scope(&settings);
    DOC_SetTagPreamble(GEI_WriteSatPreamble);
    const bool saved = DOC_SaveNative(Spec("pre.tx"), FILETYPE_NATIVE, DOC_SAVE_AS) == 1;
    DOC_SetTagPreamble(nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(settings.boxes.size(), 1u);
    std::ifstream in(dir.file("pre.tx"), std::ios::binary);
    char tag[8] = {};
    in.read(tag, 8);
    EXPECT_EQ(std::string(tag, 8), "Modeling");
}

// The unit table on our own blocks: a unit cube written for each document unit
// carries the unit's header units and its scaled size; read back and scaled to
// model units it is the unit cube again.
TEST_F(KernelSectionTest, TheUnitTableScalesOurBlocks) {
    KernelWriteList list;
    list.AddBody(Box(0, 1), 5);
    const struct {
        int16_t code;
        double scale, units;
    } rows[] = {{1, 1, 25.4},    {2, 1.0 / 12, 304.8}, {3, 1.0 / 12, 304.8}, {4, 25.4, 1.0},
                {5, 2.54, 10.0}, {6, 0.0254, 1000.0},  {9, 1, 25.4},         {10, 1, 25.4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        std::vector<uint8_t> block;
        ASSERT_TRUE(GEI_WriteScaledBlock(list, row.code, &block).ok());
        EXPECT_EQ(tvk::fileInfo().units, 25.4);
        std::vector<tvk::BodyPtr> bodies;
        size_t consumed = 0;
        tvk::FileInfo info;
        ASSERT_TRUE(tvk::readBlock(block.data(), block.size(), bodies, consumed, &info).ok());
        EXPECT_DOUBLE_EQ(info.units, row.units);
        double volume = 0;
        GEI_BodyVolume(KernelObject::OfBody(bodies[0]), &volume);
        EXPECT_NEAR(volume, row.scale * row.scale * row.scale, 1e-9 * volume);
        EXPECT_EQ(bodies[0]->faceIds(), list.Bodies()[0]->faceIds());
        GEI_ScaleToModelUnits(&bodies, info.units);
        GEI_BodyVolume(KernelObject::OfBody(bodies[0]), &volume);
        EXPECT_NEAR(volume, 1.0, 1e-9);
    }
    // Without units the file is taken as millimetres; within 0.0001 of 25.4 nothing moves.
    for (const auto& [units, volume] : {std::pair{-1.0, std::pow(1 / 25.4, 3)}, std::pair{25.40005, 1.0}}) {
        std::vector<tvk::BodyPtr> bodies{Box(0, 1)};
        GEI_ScaleToModelUnits(&bodies, units);
        double v = 0;
        GEI_BodyVolume(KernelObject::OfBody(bodies[0]), &v);
        EXPECT_NEAR(v, volume, 1e-12);
    }
}

// The program's translator: a preamble and SAT files hold the model's bodies in
// the document's unit, a face SAT cannot hold leaves every file as it was, and one
// body comes back from a file or its text alike.
TEST_F(KernelSectionTest, TheProgramsTranslatorWritesWholeFilesAndRestoresOneBody) {
    SatTextTranslator translator;
    GEI_SetSatTranslator(&translator);
    struct Settings : RecordingAcisServices {
        bool SaveWithSATFile() override { return true; }
        int16_t DocumentUnitCode() override { return 4; }  // millimetres
    } settings;
    AcisServicesScope scope(&settings);
    DOC_SetTagPreamble(GEI_WriteSatPreamble);
    Add(ENT_SOLID, Box(0, 2));

    // Saved with its preamble: SAT text of the block in millimetres, then the tag.
    ASSERT_EQ(DOC_SaveNative(Spec("pre.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
    const std::string saved = ReadFileBytes(dir.file("pre.tx"));
    std::vector<tvk::BodyPtr> bodies;
    std::vector<std::string> notes;
    double units = 0;
    size_t consumed = 0;
    ASSERT_TRUE(tvk::readSat(saved.data(), saved.size(), bodies, units, notes, &consumed).ok());
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(units, 1.0);
    double volume = 0;
    GEI_BodyVolume(KernelObject::OfBody(bodies[0]), &volume);
    EXPECT_NEAR(volume, std::pow(2 * 25.4, 3), 1e-6 * volume);
    EXPECT_NE(saved.find("Modeling", consumed), std::string::npos);
    EXPECT_TRUE(settings.boxes.empty());

    // A turned spline: the preamble is left out with one log line and the document
    // saved without it; a SAT file over an old one leaves the old one byte for byte.
    ASSERT_TRUE(TurnedSpline());
    Add(ENT_SOLID, TurnedSpline());
    {
        LogCapture log;
        ASSERT_EQ(DOC_SaveNative(Spec("turned.tx"), FILETYPE_NATIVE, DOC_SAVE_AS), 1);
        EXPECT_EQ(log.ErrorLines().size(), 1u);
        EXPECT_TRUE(log.Contains("face 1 of body 2 is a revolved surface")) << log.Text();
    }
    EXPECT_EQ(ReadFileBytes(dir.file("turned.tx")).substr(0, 8), "Modeling");
    DOC_SetTagPreamble(nullptr);
    const std::string old = dir.file("old.sat");
    WriteFileBytes(old, "the user's file\n");
    GEI_WriteSatFile({Box(0, 1), TurnedSpline()}, old.c_str());
    EXPECT_EQ(ReadFileBytes(old), "the user's file\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("old.sat."), std::string::npos) << entry.path();
    ASSERT_FALSE(settings.boxes.empty());
    EXPECT_NE(settings.boxes.back().text.find("which this program cannot write"), std::string::npos);

    // A folder that does not exist: the user is told, nothing is made.
    const std::string nowhere = dir.file("none/x.sat");
    GEI_WriteSatFile({Box(0, 1)}, nowhere.c_str());
    EXPECT_NE(settings.boxes.back().text.find("could not be written: " + nowhere), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none")));

    // One body back from the cube file and from its bytes; two bodies refused.
    const std::string cube = std::string(TORVEX_SOURCE_DIR) + "/tests/fixtures/sat/cube.sat";
    EntData *solid = nullptr, *surface = nullptr, *curve = nullptr;
    ASSERT_EQ(ACIS_ReadSatFile(cube.c_str(), &solid, &surface, &curve), 1);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(surface, nullptr);
    EXPECT_NEAR(Volume(solid), 1.0, 1e-9);
    delete solid;
    const std::string bytes = ReadFileBytes(cube);
    ASSERT_EQ(GEI_RestoreSatText(bytes.data(), bytes.size(), &units, &solid, &surface, &curve), 1);
    EXPECT_NEAR(Volume(solid), 1.0, 1e-9);
    EXPECT_EQ(units, 1.0);
    delete solid;
    const std::string two = dir.file("two.sat");
    GEI_WriteSatFile({Box(0, 1), Box(3, 1)}, two.c_str());
    EXPECT_EQ(ACIS_ReadSatFile(two.c_str(), &solid, &surface, &curve), 0);
    EXPECT_EQ(solid, nullptr);
    const std::string twoBytes = ReadFileBytes(two);
    EXPECT_EQ(GEI_RestoreSatText(twoBytes.data(), twoBytes.size(), nullptr, &solid, &surface, &curve), 0);
    EXPECT_EQ(ACIS_ReadSatFile(dir.file("missing.sat").c_str(), &solid, &surface, &curve), 0);

    // Imported into the model: both bodies of the file as solids, scaled to inches
    // (the file is in inches: nothing moves); damaged text adds nothing.
    const size_t before = Entities(document->model.get()).size();
    EXPECT_TRUE(GEI_ImportSatFile(two.c_str(), true));
    EXPECT_EQ(Entities(document->model.get()).size(), before + 2);
    const std::string cut = dir.file("cut.sat");
    WriteFileBytes(cut, twoBytes.substr(0, twoBytes.size() / 2));
    EXPECT_FALSE(GEI_ImportSatFile(cut.c_str(), true));
    EXPECT_NE(settings.boxes.back().text.find("cut short"), std::string::npos) << settings.boxes.back().text;
    EXPECT_EQ(Entities(document->model.get()).size(), before + 2);
    GEI_SetSatTranslator(nullptr);
}

}  // namespace
}  // namespace torvex::test
