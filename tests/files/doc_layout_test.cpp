// The native document body: round trips in both encodings with identical
// bytes on re-save, records kept by length, live-only writing, merge
// renumbering, older generations and the version refusal.
#include <cmath>
#include <cstring>
#include <sstream>

#include "modeling/base/filetypes.h"
#include "modeling/base/lasterror.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/math/matrix3d.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

// A kind the reading program does not know: its own fields are one block.
class ForeignSpline : public EntData {
  public:
    ForeignSpline() {
        SetType(ENT_SPLINE);
        SetSubType(3);
    }
    int WriteData(FILE* s, signed char mode, int) override {
        const long start = FIO_BeginBlock(s, mode);
        FIO_WriteShort(s, mode, 7);
        FIO_WriteDouble(s, mode, 0.125);
        FIO_WriteLong(s, mode, 99);
        FIO_EndBlock(s, mode, start);
        return ENT_READ_OK;
    }
};

std::string Describe(const EntListClass* list) {
    std::ostringstream out;
    for (EntData* e : Entities(list)) {
        out << "type " << e->Type() << "/" << int(e->IsSubType()) << " id " << e->GetId() << " layer "
            << e->GetLayer() << " (" << CurrentLayerTable->GetPath(e->GetLayer()) << ") name "
            << (e->Name() ? e->Name() : "-") << " pts";
        for (int32_t i = 0; i < e->NumDefPts(); ++i) {
            const Pt3D p = e->RefPts(i);
            out << " " << p.x << "," << p.y << "," << p.z;
        }
        if (auto* line = dynamic_cast<TestLine*>(e))
            out << " weight " << line->weight;
        if (auto* generic = dynamic_cast<GenericClass*>(e))
            out << " generic " << generic->RememberedType() << " bytes " << generic->Bytes().size();
        for (const LinkRecord* r = e->LinkHead(); r != nullptr; r = r->next) {
            out << " [link " << int(r->type) << " role " << int(r->role) << " state " << int(r->state)
                << " id " << r->id << " to " << (r->other ? r->other->GetId() : -1) << " extra "
                << r->extra.size();
            for (unsigned char b : r->extra)
                out << ":" << int(b);
            out << "]";
        }
        out << "\n";
    }
    return out.str();
}

class DocLayoutTest : public DocFixture, public ::testing::WithParamInterface<short> {};

// A model with names, layers, links (with a matrix extra), an unknown kind
// and a deleted entity: saved, opened, identical; saved again, the same bytes.
TEST_P(DocLayoutTest, RoundTripKeepsEverythingAndResavesTheSameBytes) {
    const short type = GetParam();
    TestLine* a = AddLine(1.5, 0.25);
    TestLine* b = AddLine(-2.0);
    TestLine* c = AddLine(1e-7, 3.0);
    a->SetName("first line");
    b->Flags().layer = 2;
    // Nested layers: a group with a layer inside, under the current one.
    const int16_t group = document->layers->AddLayer("Group A", 3, 0);
    const int16_t inner = document->layers->AddLayer("inner", group, 0);
    ASSERT_GT(inner, 0);
    c->Flags().layer = inner;
    auto* foreign = new ForeignSpline();
    foreign->SetName("spline");
    foreign->Flags().layer = 3;
    document->model->Append(foreign);
    AddLink(a, b, 5, 1, 1);
    AddLink(a, c, 7, 2, 3, {1, 2, 3, 250});
    std::vector<unsigned char> matrix(224);
    if (sizeof(Matrix3D) == 224) {
        Matrix3D m;
        std::memcpy(matrix.data(), static_cast<const void*>(&m), 224);
    }
    AddLink(b, c, 4, 1, 4, matrix);
    // A deleted entity kept for undo, linked to a: neither it nor the link is written.
    TestLine* gone = AddLine(9.0);
    AddLink(a, gone, 5, 3, 1);
    gone->Flags().SetDeleteState(ENT_DELETED);
    const std::string ext = type == FILETYPE_NATIVE_TEXT ? "asc" : "tx";
    const std::string first = dir.file("model." + ext);
    ASSERT_EQ(DOC_SaveNative(SpecOf(first), type, DOC_SAVE), 1);

    // What the file must give back: the live entities, without the link to the deleted one.
    gone->Flags().SetDeleteState(ENT_LIVE);
    document->model->RemoveEntity(gone);
    LinkRecord* toGone = a->LinkHead()->next->next;
    a->LinkHead()->next->next = nullptr;
    delete toGone;
    delete gone;
    // The unknown kind comes back as a generic entity standing for type 12.
    const std::string expected = Describe(document->model.get());
    DOC_ResetEntityKinds();
    RegisterTestKinds();

    DocReadReport report;
    ASSERT_EQ(DOC_ImportNative(SpecOf(first), type, DOC_READ_OPEN, &report), 1)
        << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(report.entitiesRead, 4);
    EXPECT_EQ(report.genericEntities, 1);
    const std::string actual = Describe(ModelList);
    // The unknown kind is a generic entity in memory (type 18) standing for 12.
    EXPECT_NE(actual.find("type 18/3 id 4 layer 3 ("), std::string::npos) << actual;
    EXPECT_NE(actual.find("name spline pts generic 12 bytes"), std::string::npos) << actual;
    EXPECT_NE(actual.find("(1\\Group A\\inner)"), std::string::npos) << actual;
    auto strip = [](const std::string& text, const char* marker) {
        const std::size_t p = text.find(marker);
        return text.substr(0, p) + text.substr(text.find('\n', p) + 1);
    };
    EXPECT_EQ(strip(actual, "type 18/3"), strip(expected, "type 12/3"));
    EXPECT_EQ(ent_GetNextEntityId(), 5);
    EXPECT_EQ(document->spec.FullPath(), first);

    const std::string second = dir.file("again." + ext);
    ASSERT_EQ(DOC_SaveNative(SpecOf(second), type, DOC_SAVE_AS), 1);
    EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second));
}

INSTANTIATE_TEST_SUITE_P(Encodings, DocLayoutTest, ::testing::Values(FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT));

TEST_F(DocFixture, HeaderAndMasterVersionsFollowTheGeneration) {
    const struct {
        int generation;
        double header;
        int master;
    } table[] = {{0, 84.1, 0}, {1, 84.1, 0}, {2, 84.1, 1}, {3, 30.7, 1}, {4, 33.1, 1},  {5, 37.7, 1},
                 {6, 43.6, 2}, {7, 43.6, 2}, {8, 61.5, 2}, {9, 84.0, 5}, {10, 84.1, 5}, {42, 84.1, 5}};
    for (const auto& row : table) {
        EXPECT_DOUBLE_EQ(DOC_HeaderVersion(row.generation), row.header) << row.generation;
        EXPECT_EQ(DOC_MasterVersion(row.generation), row.master) << row.generation;
    }
    EXPECT_EQ(DOC_SplitTypeCode(9).type, 9);
    EXPECT_EQ(DOC_SplitTypeCode(9).subType, -1);
    EXPECT_EQ(DOC_SplitTypeCode(9 * 256 + 7).type, 9);
    EXPECT_EQ(DOC_SplitTypeCode(9 * 256 + 7).subType, 7);
    EXPECT_EQ(DOC_MakeTypeCode(9, 7, 4), 9);
    EXPECT_EQ(DOC_MakeTypeCode(9, 7, 5), 9 * 256 + 7);
}

// A generic record of type 18 and one of type 6 survive a re-save.
TEST_F(DocFixture, GenericRecordsAreWrittenBackUnchanged) {
    auto* own = new GenericClass();
    own->SetStandsFor(ENT_GENERIC, {1, 2, 3});
    own->Flags().layer = 1;
    document->model->Append(own);
    auto* oldDimension = new GenericClass();
    oldDimension->SetStandsFor(ENT_OLD_DIMENSION, {9, 8});
    oldDimension->Flags().layer = 2;
    document->model->Append(oldDimension);
    const std::string first = dir.file("generic.tx");
    ASSERT_EQ(DOC_SaveNative(SpecOf(first), FILETYPE_NATIVE, DOC_SAVE), 1);
    ASSERT_EQ(DOC_ImportNative(SpecOf(first), FILETYPE_NATIVE, DOC_READ_OPEN), 1);
    const auto read = Entities(ModelList);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(static_cast<GenericClass*>(read[0])->RememberedType(), ENT_GENERIC);
    EXPECT_EQ(static_cast<GenericClass*>(read[0])->Bytes(), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(static_cast<GenericClass*>(read[1])->RememberedType(), ENT_OLD_DIMENSION);
    const std::string second = dir.file("generic2.tx");
    ASSERT_EQ(DOC_SaveNative(SpecOf(second), FILETYPE_NATIVE, DOC_SAVE), 1);
    EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second));
}

// Merging renumbers the file's entities past the open ones and resolves their
// links among themselves, never to an open entity with the same small id.
TEST_F(DocFixture, MergeRenumbersAndResolvesAmongMergedEntities) {
    TestLine* a = AddLine(1);
    TestLine* b = AddLine(2);
    AddLink(a, b, 5, 1, 1);
    const std::string path = dir.file("part.tx");
    ASSERT_EQ(DOC_SaveNative(SpecOf(path), FILETYPE_NATIVE, DOC_SAVE), 1);

    document->model->Clear(1);
    document->spec = FileSpec();
    ent_SetNextEntityId(1);
    for (int i = 0; i < 50; ++i)
        AddLine(100 + i);
    ASSERT_EQ(ent_GetNextEntityId(), 51);
    const int16_t layersBefore = static_cast<int16_t>(document->layers->Count(LAYER_ALL_KINDS, 1, -1));
    ASSERT_EQ(DOC_ImportNative(SpecOf(path), FILETYPE_NATIVE, DOC_READ_MERGE), 1);
    const auto all = Entities(ModelList);
    ASSERT_EQ(all.size(), 52u);
    EntData* ma = all[50];
    EntData* mb = all[51];
    EXPECT_EQ(ma->GetId(), 52);
    EXPECT_EQ(mb->GetId(), 53);
    ASSERT_NE(ma->LinkHead(), nullptr);
    EXPECT_EQ(ma->LinkHead()->other, mb);
    EXPECT_EQ(ma->LinkHead()->otherId, 53);
    EXPECT_EQ(mb->LinkHead()->other, ma);
    EXPECT_EQ(ent_GetNextEntityId(), 54);
    EXPECT_GE(document->layers->Count(LAYER_ALL_KINDS, 1, -1), layersBefore);
    // A merge into a non-empty model keeps the document's own file.
    EXPECT_NE(document->spec.FullPath(), path);
}

// Older generations written by the save path read back with their header
// versions and master-version sections (generation 5 has the kernel trailer).
TEST_F(DocFixture, OlderGenerationsReadBack) {
    for (short generation : {10, 9, 8, 6, 5, 4}) {
        document->model->Clear(1);
        TestLine* a = AddLine(1);
        TestLine* b = AddLine(2);
        AddLink(a, b, 5, 1, 1, {4, 5});
        const std::string path = dir.file("gen" + std::to_string(generation) + ".tx");
        const int16_t layer = a->GetLayer();
        {
            FileSaveVersionScope scope(generation);
            ASSERT_EQ(DOC_SaveNative(SpecOf(path), FILETYPE_NATIVE, DOC_SAVE), 1) << generation;
        }
        // Old generations store slot numbers: only the file holds them.
        EXPECT_EQ(a->GetLayer(), layer) << generation;
        double version = 0;
        FILE* f = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, path.c_str(), &version);
        ASSERT_NE(f, nullptr);
        FIO_Close(f, FIO_MODE_BINARY_DOC);
        EXPECT_NEAR(version, DOC_HeaderVersion(generation) / 10.0, 1e-9) << generation;
        const std::string before = Describe(document->model.get());
        ASSERT_EQ(DOC_ImportNative(SpecOf(path), FILETYPE_NATIVE, DOC_READ_OPEN), 1) << generation;
        EXPECT_EQ(Describe(ModelList), before) << generation;
    }
}

// A file of the oldest generation written field by field: master version 0,
// no window settings, link extras as chars, the old layer table and the
// kernel trailer marker -2000.
TEST_F(DocFixture, HandWrittenOldestGenerationReads) {
    const std::string path = dir.file("oldest.tx");
    FILE_SetSaveVersion(1);
    FIO_SetHeaderVersion(84.1);
    FILE* s = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(s, nullptr);
    const signed char m = FIO_MODE_BINARY_DOC;
    for (int i = 0; i < 4; ++i)
        FIO_WriteChar(s, m, 0);
    FIO_WriteChar(s, m, 0);
    for (int v : {0, 0, 0, 0, 0, 0 /* master */, 0, 0})
        FIO_WriteShort(s, m, static_cast<int16_t>(v));
    TestLine a;
    TestLine b;
    a.Flags().entityId = 7;
    b.Flags().entityId = 8;
    a.Flags().currentPoint = 1;
    b.Flags().currentPoint = 1;
    FIO_WriteShort(s, m, ENT_LINE);  // below generation 5 the code is the type alone
    ASSERT_EQ(a.Write(s, m, 1), ENT_READ_OK);
    FIO_WriteShort(s, m, ENT_LINE);
    ASSERT_EQ(b.Write(s, m, 1), ENT_READ_OK);
    FIO_WriteShort(s, m, -1);
    auto link = [&](uint8_t role, int32_t other) {
        FIO_WriteChar(s, m, 5);
        FIO_WriteChar(s, m, role);
        FIO_WriteChar(s, m, 1);
        FIO_WriteShort(s, m, 1);
        FIO_WriteHex(s, m, 0x12345678);  // an old pointer value: meaningless
        FIO_WriteLong(s, m, other);
        FIO_WriteShort(s, m, 2);
        FIO_WriteHex(s, m, 0xDEADBEEF);
        FIO_WriteHex(s, m, 0);
        FIO_WriteChar(s, m, 0xAB);
        FIO_WriteChar(s, m, 0xCD);
    };
    link(1, 8);
    link(2, 7);
    FIO_WriteShort(s, m, 0);  // no views
    FIO_WriteChar(s, m, 0);   // old layer table
    FIO_WriteChar(s, m, 0);
    for (int i = 0; i < 3; ++i)
        FIO_WriteShort(s, m, 0);
    for (int i = 0; i < 256 * 2; ++i)
        FIO_WriteChar(s, m, 0);
    for (int i = 0; i < 256; ++i)
        FIO_WriteHex(s, m, 0);
    for (int i = 0; i < 256 * 2; ++i)
        FIO_WriteChar(s, m, 0);
    for (int i = 0; i < 256; ++i)
        FIO_WriteShort(s, m, 0);
    FIO_WriteShort(s, m, 0);   // line patterns
    FIO_WriteShort(s, m, 24);  // work plane
    EntData workPlane;
    workPlane.SetType(ENT_CP);
    ASSERT_EQ(WriteBinaryHeader(s, m, &workPlane, 1), 1);
    const long start = FIO_BeginBlock(s, m);
    FIO_WriteShort(s, m, 0);
    FIO_EndBlock(s, m, start);
    FIO_WriteShort(s, m, -2000);
    ASSERT_TRUE(FIO_Close(s, m));
    FILE_SetSaveVersion(FILE_SAVE_GENERATION_CURRENT);

    ASSERT_EQ(DOC_ImportNative(SpecOf(path), FILETYPE_NATIVE, DOC_READ_OPEN), 1)
        << (messages.empty() ? "" : messages[0]);
    const auto read = Entities(ModelList);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->LinkHead()->other, read[1]);
    EXPECT_EQ(read[0]->LinkHead()->extra, (std::vector<unsigned char>{0xAB, 0xCD}));
    EXPECT_EQ(read[1]->LinkHead()->other, read[0]);
    EXPECT_EQ(ent_GetNextEntityId(), 9);
}

// A record the file leaves without its counterpart (here of a role that
// pairs with nothing) is removed by the repair after reading: pointing at the
// other entity, it would dangle once that entity is deleted.
TEST_F(DocFixture, OneSidedLinksAreRemoved) {
    TestLine* a = AddLine(1);
    TestLine* b = AddLine(2);
    auto* odd = new LinkRecord();
    odd->type = 5;
    odd->role = 7;
    odd->other = b;
    odd->otherId = b->GetId();
    a->LinkHead() = odd;
    const std::string path = dir.file("onesided.tx");
    ASSERT_EQ(DOC_SaveNative(SpecOf(path), FILETYPE_NATIVE, DOC_SAVE), 1);
    a->LinkHead() = nullptr;
    delete odd;
    DocReadReport report;
    ASSERT_EQ(DOC_ImportNative(SpecOf(path), FILETYPE_NATIVE, DOC_READ_OPEN, &report), 1);
    const auto read = Entities(ModelList);
    ASSERT_EQ(read.size(), 2u);
    for (const EntData* e : read)
        EXPECT_EQ(e->LinkHead(), nullptr);
    document->model->Clear(1);  // deleting both must not touch freed memory
}

// A plain solid whose kernel body this program cannot give is kept, marked
// for regeneration and reported, never dropped.
TEST_F(DocFixture, SolidsWithoutABodyAreKeptAndReported) {
    auto makeSolid = [](int) {
        auto solid = std::make_unique<TestLine>();
        solid->SetType(ENT_SOLID);
        return std::unique_ptr<EntData>(std::move(solid));
    };
    DOC_RegisterEntityKind(ENT_SOLID, {makeSolid, {}});
    TestLine* solid = AddLine(1);
    solid->SetType(ENT_SOLID);
    solid->SetSubType(16);
    AddLine(2);
    const std::string path = dir.file("solid.tx");
    ASSERT_EQ(DOC_SaveNative(SpecOf(path), FILETYPE_NATIVE, DOC_SAVE), 1);
    DocReadReport report;
    ASSERT_EQ(DOC_ImportNative(SpecOf(path), FILETYPE_NATIVE, DOC_READ_OPEN, &report), 1);
    const auto read = Entities(ModelList);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Type(), ENT_SOLID);
    EXPECT_EQ(read[0]->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(read[0]->Flags().NeedsRegen(), 1);
    EXPECT_EQ(report.solidsWithoutBody, 1);
    EXPECT_EQ(report.solidIdsWithoutBody, std::vector<int32_t>{read[0]->GetId()});

    // The reader asks the one kernel-body question of the link services: a
    // solid they say has a body is neither flagged nor reported.
    struct WithBodies : LinkServices {
        bool HasKernelBody(const EntData&) override { return true; }
    } bodies;
    LinkServicesScope scope(&bodies);
    DocReadReport again;
    ASSERT_EQ(DOC_ImportNative(SpecOf(path), FILETYPE_NATIVE, DOC_READ_OPEN, &again), 1);
    ASSERT_EQ(Entities(ModelList).size(), 2u);
    EXPECT_EQ(Entities(ModelList)[0]->Flags().NeedsRegen(), 0);
    EXPECT_EQ(again.solidsWithoutBody, 0);
}

// A header of a newer version is refused with its message; 8.41 and a hair
// above it are accepted.
TEST_F(DocFixture, NewerVersionIsRefused) {
    AddLine(1);
    const std::string path = dir.file("new.tx");
    ASSERT_EQ(DOC_SaveNative(SpecOf(path), FILETYPE_NATIVE, DOC_SAVE), 1);
    for (double version : {84.1, 84.100099}) {
        FIO_SetHeaderVersion(version);
        FILE* s = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, dir.file("probe.tx").c_str());
        FIO_Close(s, FIO_MODE_BINARY_DOC);
        double read = 0;
        FILE* f = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, dir.file("probe.tx").c_str(), &read);
        FIO_Close(f, FIO_MODE_BINARY_DOC);
        EXPECT_LE(read, DOC_NEWEST_VERSION + 0.00001) << version;
    }
    // Rewrite the saved file's header with 84.2.
    std::string bytes = ReadFileBytes(path);
    FIO_SetHeaderVersion(84.2);
    FILE* s = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_WRITE, dir.file("h.tx").c_str());
    const long headerEnd = std::ftell(s);
    FIO_Close(s, FIO_MODE_BINARY_DOC);
    std::string header = ReadFileBytes(dir.file("h.tx"));
    ASSERT_EQ(static_cast<long>(header.size()), headerEnd);
    bytes.replace(0, header.size(), header);
    WriteFileBytes(path, bytes);

    document->model->Clear(1);
    TestLine* keep = AddLine(5);
    messages.clear();
    EXPECT_EQ(DOC_ImportNative(SpecOf(path), FILETYPE_NATIVE, DOC_READ_OPEN), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("(842 / 841)"), std::string::npos) << messages[0];
    EXPECT_EQ(Entities(ModelList), std::vector<EntData*>{keep});
}

// A header version that no generation writes marks a damaged file: it is refused
// with the damaged-document message (never converted for the newer-version one)
// and the open document stays as it was.
TEST_F(DocFixture, ImpossibleVersionIsRefusedAsDamaged) {
    AddLine(1);
    const std::string path = dir.file("v.tx");
    ASSERT_EQ(DOC_SaveNative(SpecOf(path), FILETYPE_NATIVE, DOC_SAVE), 1);
    const std::string saved = ReadFileBytes(path);
    const std::size_t slot = saved.find("8.41");
    ASSERT_NE(slot, std::string::npos);
    const struct {
        const char* text;
        bool newer;  // refused as a document of a newer program instead
    } cases[] = {
        {"8.e41", false}, {"nan", false}, {"-1e9", false}, {"1e300", false},
        {"2.99", false},  {"0", false},   {"8.42", true},  {"12.5", true},
    };
    for (const auto& c : cases) {
        std::string bytes = saved;
        std::string text(c.text);
        text.resize(8, '\0');
        bytes.replace(slot, 8, text);
        WriteFileBytes(path, bytes);
        document->model->Clear(1);
        TestLine* keep = AddLine(5);
        messages.clear();
        EXPECT_EQ(DOC_ImportNative(SpecOf(path), FILETYPE_NATIVE, DOC_READ_OPEN), 0) << c.text;
        ASSERT_EQ(messages.size(), 1u) << c.text;
        EXPECT_EQ(messages[0].find("could not be read") != std::string::npos, !c.newer) << messages[0];
        EXPECT_EQ(messages[0].find("newer version") != std::string::npos, c.newer) << messages[0];
        EXPECT_EQ(Entities(ModelList), std::vector<EntData*>{keep}) << c.text;
    }
    // The oldest generation's version still opens.
    std::string bytes = saved;
    bytes.replace(slot, 4, "3.07");
    WriteFileBytes(path, bytes);
    EXPECT_EQ(DOC_ImportNative(SpecOf(path), FILETYPE_NATIVE, DOC_READ_OPEN), 1);
}

}  // namespace
}  // namespace torvex::test
