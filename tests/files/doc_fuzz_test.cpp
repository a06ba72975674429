// The document reader against arbitrary bytes. The first byte of an input
// chooses the encoding (odd: text, even: binary), the rest is the file. Every
// input must be read or refused without a crash, a leak or a read outside its
// bounds, and a refused input leaves the open document as it was. Lines,
// solids (their records and kernel blocks), pictures, hot buttons, sound entities
// (with their pictures), texts, dimensions and polygons are read as their own kinds.
//
// Built normally, this is a test that replays the small corpus kept in
// tests/fixtures/doc_fuzz and the solid seeds it makes (documents of solids
// the program's writer saves, and records the solid reader refuses, made from
// them by changing one field; with TORVEX_DOC_FUZZ_SEEDS naming a folder it
// writes them there); built with TORVEX_FUZZ (clang, libFuzzer) it is the fuzz
// target that grew that corpus.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/hotbuttons/hotbutton.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/pictures/pict.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/sounds/sound.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_services.h"
#include "tests/files/test_line.h"

#ifndef TORVEX_FUZZ
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_regen.h"
#include "modeling/files/doc_save.h"
#include "tests/files/doc_roundtrip.h"
#include "tests/files/doc_test_support.h"
#endif

namespace {

using torvex::test::TestLine;

// What a read did: whether the document was read, and for a refused read whether
// the open document kept the one line it held before.
struct ReadResult {
    bool read = false;
    bool keptOpenDocument = false;
};

// Reads one input into a document that already holds one line.
ReadResult ReadOne(const uint8_t* data, size_t size) {
    static const bool once = [] {
        DocServices quiet;
        quiet.errorBox = [](const std::string&) {};
        quiet.messageBox = [](const std::string&, const std::string&) {};
        DOC_SetServices(quiet);
        return true;
    }();
    (void)once;
    // Registered on every read: a test's fixture may have reset the kinds.
    DOC_RegisterEntityKind(ENT_LINE, {[](int) { return std::make_unique<TestLine>(); }, {}});
    DOC_RegisterEntityKind(ENT_SOLID, {&Solid_MakeForDocument, {}});
    DOC_RegisterEntityKind(ENT_PICT, {[](int) { return std::make_unique<PictClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_HOTBUTTON, {[](int) { return std::make_unique<HotButtonClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_SOUND, {[](int) { return std::make_unique<SoundClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_TEXT, {[](int) { return std::make_unique<TextClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_DIMENSION, {[](int) { return std::make_unique<DimenClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_POLY, {[](int) { return std::make_unique<PolyClass>(); }, {}});
    rendprops_Register();
    decal_Register();
    if (size == 0)
        return {};
    const std::string path =
        (std::filesystem::temp_directory_path() / ("torvex_doc_fuzz_" + std::to_string(getpid()))).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    DocModel document;
    auto* before = new TestLine();
    document.model->Append(before);
    DOC_BindDocument(&document);
    FileSpec spec;
    spec.SetPath(path);
    const short type = (data[0] & 1) != 0 ? FILETYPE_NATIVE_TEXT : FILETYPE_NATIVE;
    ReadResult result;
    result.read = DOC_ImportNative(spec, type, DOC_READ_OPEN) == 1;
    const EntListElement* head = EntListClass::GetHead(document.model.get());
    result.keptOpenDocument = head != nullptr && head->GetEntity() == before && head->Next() == nullptr;
    DOC_BindDocument(nullptr);
    std::filesystem::remove(path);
    return result;
}

}  // namespace

#ifdef TORVEX_FUZZ
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReadResult result = ReadOne(data, size);
    if (size > 0 && !result.read && !result.keptOpenDocument)
        __builtin_trap();  // a refused input changed the open document
    return 0;
}
#else
// Seeds (whole documents of several generations, and of solids) must read;
// "refused_" inputs (solid records the reader refuses) must be refused; every
// other input, found by fuzzing, is read or refused, and a refused input leaves
// the open document as it was.
TEST(DocFuzzCorpus, EveryInputIsReadOrRefusedSafely) {
    const std::filesystem::path corpus = std::filesystem::path(TORVEX_SOURCE_DIR) / "tests/fixtures/doc_fuzz";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int seeds = 0;
    int refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const ReadResult result = ReadOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const std::string name = entry.path().filename().string();
        if (name.rfind("seed_", 0) == 0) {
            EXPECT_TRUE(result.read) << entry.path();
            ++seeds;
        } else if (name.rfind("refused_", 0) == 0) {
            EXPECT_FALSE(result.read) << entry.path();
            EXPECT_TRUE(result.keptOpenDocument) << entry.path();
            ++refused;
        } else if (!result.read) {
            EXPECT_TRUE(result.keptOpenDocument) << entry.path();
            ++refused;
        }
    }
    EXPECT_GE(seeds, 3);
    EXPECT_GE(refused, 3);
    RecordProperty("inputs", seeds + refused);
}

namespace torvex::test {
namespace {

// Kernel services that keep every body in a save, so that the seeds carry
// kernel blocks.
class FullSaves : public AcisServices {
  public:
    bool CompactFile() override { return false; }
};

// The big-endian bytes of a double, as the binary form keeps it.
std::string DoubleBytes(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    std::string bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
    return bytes;
}

class SolidSeeds : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        ASSERT_TRUE(app_.Ok());
        GEI_ResetIdCounter();
        solid_Stages() = solid_DefaultStages();
    }
    void TearDown() override {
        solid_Stages() = solid_DefaultStages();
        DocFixture::TearDown();
    }
    SolidClass* Add(SolidClass* solid) {
        solid->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(solid);
        EXPECT_EQ(solid->Update(), 1);
        return solid;
    }
    // The open document saved in the encoding, as a corpus input: its first byte
    // the encoding, the file after it.
    std::string Saved(short type) {
        const std::string path = dir.file("seed");
        EXPECT_EQ(DOC_SaveNative(SpecOf(path), type, DOC_SAVE_AS), 1);
        return std::string(1, type == FILETYPE_NATIVE_TEXT ? '\x01' : '\x00') + SlurpFile(path);
    }

    AppSettingsScope app_;
    FullSaves acis_;
    AcisServicesScope acisScope_{&acis_};
};

struct DocSeed {
    std::string name;
    std::string bytes;
};

// Every seed is read; with TORVEX_DOC_FUZZ_SEEDS set each is written into that folder.
void ExpectSeedsRead(const std::vector<DocSeed>& seeds) {
    const char* out = std::getenv("TORVEX_DOC_FUZZ_SEEDS");
    for (const DocSeed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        const ReadResult result =
            ReadOne(reinterpret_cast<const uint8_t*>(seed.bytes.data()), seed.bytes.size());
        EXPECT_TRUE(result.read);
        if (out != nullptr && *out != '\0')
            SpillFile((std::filesystem::path(out) / seed.name).string(), seed.bytes);
    }
}

// A block and a pentagonal pyramid with their kernel blocks, as the writer saves
// them in either encoding, are read; a solid record the reader refuses (an
// integer parameter beyond 32 bits, a pyramid of more than 1000 sides, a point
// beyond the model's range, a length that is not a number) refuses the document
// and leaves the open one as it was. With TORVEX_DOC_FUZZ_SEEDS set they are
// written into that folder for a fuzz run.
TEST_F(SolidSeeds, SolidDocumentsAreReadAndBadRecordsRefused) {
    SolidClass* block = Add(new BlockClass(Pt3D(), 1, 2, 3));
    SolidClass* pyramid = Add(new PyramidClass(Pt3D(5, 0, 0), 1, 2, 5));
    block->data.I1 = 0x1717;  // a marker to find the field by
    std::vector<DocSeed> seeds{{"seed_solids_binary", Saved(FILETYPE_NATIVE)},
                               {"seed_solids_text", Saved(FILETYPE_NATIVE_TEXT)}};
    std::string beyond32 = seeds[0].bytes;
    const size_t at = beyond32.find(DoubleBytes(0x1717));
    ASSERT_NE(at, std::string::npos);
    beyond32.replace(at, 8, DoubleBytes(1e300));
    std::vector<DocSeed> refused{{"refused_solid_integer_beyond_32_bits", beyond32}};
    // A pyramid of too many sides, made bad, saved, and made good again.
    const int16_t sides = pyramid->data.S1;
    pyramid->data.S1 = 30000;
    refused.push_back({"refused_solid_pyramid_of_30000_sides", Saved(FILETYPE_NATIVE)});
    pyramid->data.S1 = sides;
    // The save leaves out a record holding a value beyond the model's range, so
    // such a record is made in the file: a marker value saved, then replaced.
    const struct {
        const char* name;
        double* field;
        double bad;
    } damage[] = {
        {"refused_solid_point_beyond_the_model_range", &block->data.P1.x, 1e16},
        {"refused_solid_length_not_a_number", &block->data.D1, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& d : damage) {
        const double kept = *d.field;
        *d.field = 0x1718;
        std::string bytes = Saved(FILETYPE_NATIVE);
        *d.field = kept;
        const size_t marker = bytes.find(DoubleBytes(0x1718));
        ASSERT_NE(marker, std::string::npos) << d.name;
        bytes.replace(marker, 8, DoubleBytes(d.bad));
        refused.push_back({d.name, bytes});
    }
    const char* out = std::getenv("TORVEX_DOC_FUZZ_SEEDS");
    for (bool read : {true, false}) {
        for (const DocSeed& seed : read ? seeds : refused) {
            SCOPED_TRACE(seed.name);
            const ReadResult result =
                ReadOne(reinterpret_cast<const uint8_t*>(seed.bytes.data()), seed.bytes.size());
            EXPECT_EQ(result.read, read);
            if (!read)
                EXPECT_TRUE(result.keptOpenDocument);
            if (out != nullptr && *out != '\0')
                SpillFile((std::filesystem::path(out) / seed.name).string(), seed.bytes);
        }
    }
}

// A solid dressed with a material and carrying a decal: its render records
// are read in either encoding. With TORVEX_DOC_FUZZ_SEEDS set the documents
// are written into that folder.
TEST_F(SolidSeeds, RenderRecordsAreSeeds) {
    SolidClass* block = Add(new BlockClass(Pt3D(), 1, 2, 3));
    auto* props = new kelRenderProps(new kelRenderMaterial(""), -1);
    props->Flags().layer = block->Flags().layer;
    document->model->Append(props);
    link_Add(block, props, LINK_RENDER_PROPS, 0, LINK_STATE_NORMAL);
    auto* decal = new kelRenderDecal();
    decal->Flags().layer = block->Flags().layer;
    decal->SetFace(1, 0.5, 0.5);
    decal->SetCropTile(0.1, 0.2);
    decal->SetMaskFactor(0.5);
    decal->SetLogoImage("logo.png");
    decal->PlaceAt(Pt3D(0.5, 1, 3), Pt3D(0, 0, 1), 0, 0, 0);
    document->model->Append(decal);
    link_Add(block, decal, LINK_RENDER_DECAL, 0, LINK_STATE_NORMAL);
    ExpectSeedsRead(
        {{"seed_render_binary", Saved(FILETYPE_NATIVE)}, {"seed_render_text", Saved(FILETYPE_NATIVE_TEXT)}});
}

// A document holding a picture (pixels, planes, def points) is read in either
// encoding, the picture as a picture; a picture block whose pixel size is not
// its width x height x 4 is kept as the record it was (not as a picture), and
// saves of the document read again hold the same bytes. With TORVEX_DOC_FUZZ_SEEDS set the documents are
// written into that folder.
class PictureSeeds : public SolidSeeds {};

TEST_F(PictureSeeds, PictureDocumentsAreReadAndDamagedBlocksKept) {
    DOC_RegisterEntityKind(ENT_PICT, {[](int) { return std::make_unique<PictClass>(); }, {}});
    auto* picture = new PictClass();
    ImgPixels pixels;
    pixels.width = 2;
    pixels.height = 2;
    pixels.rgba = {0x71, 0x72, 0x73, 255, 0x74, 0x75, 0x76, 255,
                   0x77, 0x78, 0x79, 255, 0x7a, 0x7b, 0x7c, 255};
    ASSERT_TRUE(picture->SetPixels(pixels));
    picture->Flags().layer = document->layers->GetCurrentIndex();
    document->model->Append(picture);
    std::vector<DocSeed> seeds{{"seed_picture_binary", Saved(FILETYPE_NATIVE)},
                               {"seed_picture_text", Saved(FILETYPE_NATIVE_TEXT)}};
    // The pixel size (16) becomes 12 in the binary save.
    std::string damaged = seeds[0].bytes;
    const std::string size16("\x00\x00\x00\x10\x00\x00\x00\x20", 8);  // pixel size, bits per pixel
    const size_t at = damaged.find(size16);
    ASSERT_NE(at, std::string::npos);
    damaged[at + 3] = '\x0c';
    seeds.push_back({"seed_picture_pixel_size_damaged", damaged});
    const char* out = std::getenv("TORVEX_DOC_FUZZ_SEEDS");
    for (const DocSeed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_TRUE(ReadOne(reinterpret_cast<const uint8_t*>(seed.bytes.data()), seed.bytes.size()).read);
        if (out != nullptr && *out != '\0')
            SpillFile((std::filesystem::path(out) / seed.name).string(), seed.bytes);
    }
    // Read into the open document: a picture, or the damaged block kept whole;
    // the damaged document saved and read again saves the same bytes.
    DOC_BindDocument(document.get());
    const auto readAndCount = [&](const std::string& bytes, short type, int* pictures, int* kept) {
        const std::string path = dir.file("again");
        SpillFile(path, bytes.substr(1));
        *pictures = *kept = 0;
        if (DOC_ImportNative(SpecOf(path), type, DOC_READ_OPEN) != 1)
            return false;
        for (EntListElement* e = EntListClass::GetHead(document->model.get()); e != nullptr; e = e->Next()) {
            if (const PictClass* p = pict_Of(e->GetEntity())) {
                EXPECT_EQ(p->PixelBuffer(), pixels.rgba);
                ++*pictures;
            }
            if (dynamic_cast<const GenericClass*>(e->GetEntity()) != nullptr)
                ++*kept;
        }
        return true;
    };
    int pictures = 0, kept = 0;
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(
            readAndCount(seeds[i].bytes, i == 1 ? FILETYPE_NATIVE_TEXT : FILETYPE_NATIVE, &pictures, &kept));
        EXPECT_EQ(pictures, 1) << seeds[i].name;
        EXPECT_EQ(kept, 0) << seeds[i].name;
    }
    ASSERT_TRUE(readAndCount(damaged, FILETYPE_NATIVE, &pictures, &kept));
    EXPECT_EQ(pictures, 0);
    EXPECT_EQ(kept, 1);
    const std::string first = Saved(FILETYPE_NATIVE);
    ASSERT_TRUE(readAndCount(first, FILETYPE_NATIVE, &pictures, &kept));
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(Saved(FILETYPE_NATIVE) == first) << "the kept block changes from one save to the next";
}

// Documents of a hot button and of sound entities with and without a picture,
// as the writer saves them in either encoding, are read; with
// TORVEX_DOC_FUZZ_SEEDS set they are written into that folder for a fuzz run.
class SmallEntitySeeds : public SolidSeeds {};

TEST_F(SmallEntitySeeds, HotButtonAndSoundDocumentsAreRead) {
    DOC_RegisterEntityKind(ENT_HOTBUTTON, {[](int) { return std::make_unique<HotButtonClass>(); }, {}});
    DOC_RegisterEntityKind(ENT_SOUND, {[](int) { return std::make_unique<SoundClass>(); }, {}});
    auto* button = new HotButtonClass(Pt3D(1, 2, 0));
    button->SetLabel("Top");
    button->SetActionFlags(HOTBUTTON_STANDARD_VIEW | HOTBUTTON_VIEW_FIT);
    button->SetViewNumber(1);
    document->model->Append(button);
    // A 2 × 1 picture of 4 bits a pixel with a two-colour table.
    std::vector<uint8_t> bmp(14 + 40 + 8 + 4, 0);
    const uint8_t head[] = {'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40,
                            0,   0,   0,  2, 0, 0, 0, 1, 0, 0, 0,  1, 0, 4, 0};
    std::copy(std::begin(head), std::end(head), bmp.begin());
    bmp[54] = 0xFF, bmp[55] = 0x80, bmp[62] = 0x10;
    auto* sound = new SoundClass();
    sound->SetPtsArray({Pt3D(3, 3, 0), Pt3D(4, 4, 0)});
    ASSERT_TRUE(sound->SetPicture(bmp));
    document->model->Append(sound);
    auto* plain = new SoundClass();
    plain->SetPtsArray({Pt3D(5, 3, 0), Pt3D(6, 4, 0)});
    document->model->Append(plain);
    const std::vector<DocSeed> seeds{{"seed_hotbutton_sound_binary", Saved(FILETYPE_NATIVE)},
                                     {"seed_hotbutton_sound_text", Saved(FILETYPE_NATIVE_TEXT)}};
    const char* out = std::getenv("TORVEX_DOC_FUZZ_SEEDS");
    for (const DocSeed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_TRUE(ReadOne(reinterpret_cast<const uint8_t*>(seed.bytes.data()), seed.bytes.size()).read);
        if (out != nullptr && *out != '\0')
            SpillFile((std::filesystem::path(out) / seed.name).string(), seed.bytes);
    }
}

// Polygons (a rectangle, a filled star, a free polygon) as the writer saves
// them in either encoding are read; a polygon record holding a value no
// polygon can hold (a side count that is not a number) is kept as a generic
// record and the document opens. With TORVEX_DOC_FUZZ_SEEDS set they are
// written into that folder.
TEST_F(SolidSeeds, PolygonDocumentsAreReadAndDamagedRecordsKept) {
    DOC_RegisterEntityKind(ENT_POLY, {[](int) { return std::make_unique<PolyClass>(); }, {}});
    auto add = [&](uint8_t subType, std::vector<Pt3D> points, double count, uint8_t fill) {
        auto* polygon = new PolyClass();
        polygon->SetSubType(subType);
        polygon->SetPtsArray(std::move(points));
        polygon->Block().countOrShape = count;
        polygon->Block().fillPattern = fill;
        polygon->Flags().layer = document->layers->GetCurrentIndex();
        polygon->Update();
        document->model->Append(polygon);
    };
    add(POLY_RECT_CORNERS, {Pt3D(0, 0, 0), Pt3D(4, 2, 0)}, 0, 0);
    add(POLY_STAR, {Pt3D(10, 0, 0), Pt3D(12, 0, 0), Pt3D(10, 1, 0)}, 1717, 3);
    add(POLY_FREE, {Pt3D(0, 5, 0), Pt3D(3, 5, 0), Pt3D(1, 8, 0), Pt3D(0, 5, 0)}, 0, 0);
    std::vector<DocSeed> seeds{{"seed_polygons_binary", Saved(FILETYPE_NATIVE)},
                               {"seed_polygons_text", Saved(FILETYPE_NATIVE_TEXT)}};
    std::string damaged = seeds[0].bytes;
    const size_t at = damaged.find(DoubleBytes(1717));
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, 8, DoubleBytes(std::numeric_limits<double>::quiet_NaN()));
    seeds.push_back({"seed_polygons_count_not_a_number", damaged});
    const char* out = std::getenv("TORVEX_DOC_FUZZ_SEEDS");
    for (const DocSeed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_TRUE(ReadOne(reinterpret_cast<const uint8_t*>(seed.bytes.data()), seed.bytes.size()).read);
        if (out != nullptr && *out != '\0')
            SpillFile((std::filesystem::path(out) / seed.name).string(), seed.bytes);
    }
    // Read into the open document: three polygons, or two and the damaged record kept.
    DOC_BindDocument(document.get());
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = dir.file("again");
        SpillFile(path, seeds[i].bytes.substr(1));
        ASSERT_EQ(
            DOC_ImportNative(SpecOf(path), i == 1 ? FILETYPE_NATIVE_TEXT : FILETYPE_NATIVE, DOC_READ_OPEN), 1)
            << seeds[i].name;
        int polygons = 0, kept = 0;
        for (EntListElement* e = EntListClass::GetHead(document->model.get()); e != nullptr; e = e->Next()) {
            polygons += poly_Of(e->GetEntity()) != nullptr;
            kept += e->GetEntity()->GenericStandsFor() == ENT_POLY;
        }
        EXPECT_EQ(polygons, i == 2 ? 2 : 3) << seeds[i].name;
        EXPECT_EQ(kept, i == 2 ? 1 : 0) << seeds[i].name;
    }
}

// Texts of each kind, a long text among them, as the writer saves them in
// either encoding, are read; so is a document whose text record claims a long
// text longer than its block (the record is kept as it is). With
// TORVEX_DOC_FUZZ_SEEDS set they are written into that folder.
TEST_F(SolidSeeds, TextDocumentsAreRead) {
    const struct {
        const char* text;
        uint8_t kind;
        float angle;
    } texts[] = {
        {"Note\\Psecond", TEXT_HORIZONTAL, 0.0f}, {"turned", TEXT_AT_ANGLE, 30.0f}, {"", TEXT_BOX, 0.0f}};
    for (const auto& t : texts) {
        auto* text = new TextClass(Pt3D(1, 2, 0));
        text->SetText(t.text);
        text->SetSubType(t.kind);
        text->Font().SetAngle(t.angle);
        if (t.kind == TEXT_BOX) {
            text->AssignPts(nullptr, 2);
            text->SetPts(1, 5, 0, 0);
            EXPECT_TRUE(text->SetLongText(std::string("A paragraph of words, wrapped in its box.")));
        }
        text->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(text);
    }
    std::vector<DocSeed> seeds{{"seed_text_binary", Saved(FILETYPE_NATIVE)},
                               {"seed_text_text", Saved(FILETYPE_NATIVE_TEXT)}};
    std::string damaged = seeds[0].bytes;
    const std::string paragraph = "A paragraph";
    const size_t at = damaged.find(paragraph);
    ASSERT_NE(at, std::string::npos);
    damaged[at - 2] = '\x7F';  // the length's high byte: far past the block
    seeds.push_back({"seed_text_long_text_past_its_block", damaged});
    ExpectSeedsRead(seeds);
}

// Dimensions of several kinds with their pieces, as the writer saves them in
// either encoding, are read; so is a document whose dimension record claims
// 56 pieces (the record is kept as it is, the rest of the document reads).
// With TORVEX_DOC_FUZZ_SEEDS set they are written into that folder.
TEST_F(SolidSeeds, DimensionDocumentsAreRead) {
    const double marker = 0.171717;  // the text height, just before the piece count
    for (uint8_t kind : {uint8_t('M'), uint8_t('Z'), uint8_t('^'), uint8_t('S')}) {
        auto* d = new DimenClass(DefaultDimStyle, kind);
        d->Style.FontHeight = marker;
        d->Style.ToleranceMode = 3;
        d->SetText(kind == 'Z' ? "A|B" : "R#");
        d->SetPiece(DIM_PIECE_UPPER, "+.01")->SetPts(0, 1, 0.2, 0);
        d->LayoutPts[4] = Pt3D(1, 2, 0);
        d->EdgeRefs[1] = std::make_unique<EdgeRef>();
        d->EdgeRefs[1]->EdgeId = 9;
        d->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(d);
    }
    std::vector<DocSeed> seeds{{"seed_dimension_binary", Saved(FILETYPE_NATIVE)},
                               {"seed_dimension_text", Saved(FILETYPE_NATIVE_TEXT)}};
    std::string damaged = seeds[0].bytes;
    const size_t at = damaged.find(DoubleBytes(marker));
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(damaged.substr(at + 8, 2), std::string("\x00\x37", 2));
    damaged[at + 9] = '\x38';
    seeds.push_back({"seed_dimension_piece_count_past_55", damaged});
    ExpectSeedsRead(seeds);
}

// A dimension whose style holds a length beyond the model's range (an
// extension gap of 1e199, a text offset that is not a number) refuses the
// document as any other value beyond the range does, leaving the open one as it
// was; with TORVEX_DOC_FUZZ_SEEDS set the documents are written into that folder.
TEST_F(SolidSeeds, DimensionStyleLengthsBeyondTheModelRangeAreRefused) {
    const double gap = 0.0313131, offset = 0.0414141;  // markers to find the fields by
    auto* d = new DimenClass(DefaultDimStyle, 'M');
    d->Style.ExtensionGap = gap;
    d->Style.TextOffset = offset;
    d->SetText("R#");
    d->Flags().layer = document->layers->GetCurrentIndex();
    document->model->Append(d);
    const std::string saved = Saved(FILETYPE_NATIVE);
    const struct {
        const char* name;
        double marker;
        double value;
    } cases[] = {
        {"refused_dimension_extension_gap_beyond_the_model_range", gap, 1e199},
        {"refused_dimension_text_offset_not_a_number", offset, std::numeric_limits<double>::quiet_NaN()},
    };
    const char* out = std::getenv("TORVEX_DOC_FUZZ_SEEDS");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = saved;
        const size_t at = bytes.find(DoubleBytes(c.marker));
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, 8, DoubleBytes(c.value));
        const ReadResult result = ReadOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_FALSE(result.read);
        EXPECT_TRUE(result.keptOpenDocument);
        if (out != nullptr && *out != '\0')
            SpillFile((std::filesystem::path(out) / c.name).string(), bytes);
    }
    EXPECT_TRUE(ReadOne(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()).read);
}

}  // namespace
}  // namespace torvex::test
#endif
