// The environment-map record: its INI form for each map type, the document
// form's versions and bytes, refused records and the picture size limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/iniutils.h"
#include "modeling/photorender/world/envmap_record.h"
#include "modeling/photorender/world/render_system.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Checks the environment-map record in the three places it is stored: an INI section, the
// versioned document record, and the model's render settings that carry that record inside a
// document. Sample fills a record with distinct values. Stream holds a temporary file that a test
// writes, rewinds and reads back in the same FIO mode. Where a record is followed by 4711, that
// marker must read back intact, which proves the reader consumed exactly the record's length, even
// when it refused the contents. The render settings test installs a record port and hooks globally
// and has to clear them again before it ends.
struct Stream {
    Stream() : file(std::tmpfile()) {}
    ~Stream() { std::fclose(file); }
    // The flush comes before the switch from writing to reading, which C requires on one stream.
    // The second rewind leaves the position at the start, so a reader can still take the record
    // after its bytes were compared.
    std::string Bytes() {
        std::fflush(file);
        std::rewind(file);
        std::string bytes;
        for (int c; (c = std::fgetc(file)) != EOF;)
            bytes.push_back(static_cast<char>(c));
        std::rewind(file);
        return bytes;
    }
    FILE* file;
};

// Image names differ by slot, so images[0] is "side1.jpg" and images[5] is "side6.jpg", and a
// shifted index shows up. autoFit is 0 because a fresh record writes 1, so a round trip that lost
// the field would be noticed.
EnvironmentMapRecord Sample(int16_t type) {
    EnvironmentMapRecord r;
    r.use = 1;
    r.mapType = type;
    for (int i = 0; i < EnvironmentMapRecord::kImageCount; ++i)
        r.images[i] = "side" + std::to_string(i + 1) + ".jpg";
    r.centre = Pt3D(1.5, -2, 3);
    r.size = 7.5;
    r.autoFit = 0;
    return r;
}

TEST(EnvironmentMapRecordTest, EachTypeRoundTripsThroughTheIniForm) {
    TempDir dir;
    for (int16_t type = 0; type <= 6; ++type) {
        const std::string path = dir.file("map" + std::to_string(type) + ".ini");
        const EnvironmentMapRecord written = Sample(type);
        {
            IniFile ini(path, true);
            ASSERT_TRUE(written.WriteIni(ini));
        }
        // The writing IniFile ends with the block above, and the flush comes before the second
        // IniFile opens the same path, so the read starts from what was written.
        IniFile_FlushAll();
        IniFile ini(path, false);
        EnvironmentMapRecord read;
        ASSERT_TRUE(read.ReadIni(ini)) << type;
        EXPECT_EQ(read.mapType, type);
        // The map type decides which fields the INI form carries. Types 0 and 1 keep all the
        // images, the others just the first; types 1 and 3 keep centre and size. Type 3 therefore
        // reads back one image with centre.x 1.5 and size 7.5, while type 2 reads one image and
        // zeros.
        const bool cube = type <= 1, fixed = type == 1 || type == 3;
        for (int i = 0; i < EnvironmentMapRecord::kImageCount; ++i)
            EXPECT_EQ(read.images[i], cube || i == 0 ? written.images[i] : "") << type << " image " << i;
        EXPECT_EQ(read.centre.x, fixed ? 1.5 : 0.0) << type;
        EXPECT_EQ(read.size, fixed ? 7.5 : 0.0) << type;
        EXPECT_EQ(read.use, 0) << "use is not part of the INI form";
    }
}

TEST(EnvironmentMapRecordTest, IniSectionsWithoutAKnownTypeOrWithoutASection) {
    TempDir dir;
    struct Case {
        const char* what;
        const char* text;
        // The map type the record holds before the read. An unknown keyword leaves it standing,
        // and it then decides how many images are read: 4 takes image1 alone, 0 takes image2 as
        // well. A missing type entry is different and sets 2.
        int16_t before;
        bool read;
        int16_t type;
        const char* image1;
        const char* image2;
    };
    const std::vector<Case> cases = {
        {"unknown keyword keeps the type", "[EnvironmentMap]\ntype=hexagon\nimage1=a.jpg\nimage2=b.jpg\n", 4,
         true, 4, "a.jpg", ""},
        {"unknown keyword on a cube reads six",
         "[EnvironmentMap]\ntype=hexagon\nimage1=a.jpg\nimage2=b.jpg\n", 0, true, 0, "a.jpg", "b.jpg"},
        {"no type gives a cross", "[EnvironmentMap]\nimage1=a.jpg\n", 0, true, 2, "a.jpg", ""},
        {"keyword in another case", "[EnvironmentMap]\ntype=LatLong\nimage1=a.jpg\n", 0, true, 6, "a.jpg",
         ""},
        {"no section", "[Other]\ntype=cube\n", 5, false, 5, "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = dir.file("case" + std::to_string(n++) + ".ini");
        WriteFileBytes(path, c.text);
        IniFile ini(path, false);
        EnvironmentMapRecord r;
        r.mapType = c.before;
        EXPECT_EQ(r.ReadIni(ini), c.read) << c.what;
        EXPECT_EQ(r.mapType, c.type) << c.what;
        EXPECT_EQ(r.images[0], c.image1) << c.what;
        EXPECT_EQ(r.images[1], c.image2) << c.what;
    }
}

TEST(EnvironmentMapRecordTest, TheVersion2DocumentFormHasTheseBytes) {
    Stream s;
    EnvironmentMapRecord r;
    r.use = 1;
    r.mapType = 3;
    r.images[0] = "sky.jpg";
    r.centre = Pt3D(1, 0, 0);
    r.size = 2;
    r.Write(s.file, FIO_MODE_BINARY);
    // Shorts are stored high byte first: version 2, then one byte for use, then map type 3. The
    // length is passed explicitly because the literal begins with a zero byte, which would
    // otherwise end the string at once.
    std::string expected("\x00\x02\x01\x00\x03", 5);
    expected += std::string("\x00\x07sky.jpg\x00", 10);  // count, text, zero byte
    for (int i = 1; i < EnvironmentMapRecord::kImageCount; ++i)
        expected += std::string("\x00\x00", 2);  // an empty text is its count alone
    // The centre's x of 1.0 as a big-endian IEEE double, followed by sixteen zero bytes for y and
    // z, then the size 2.0.
    expected += std::string("\x3f\xf0\x00\x00\x00\x00\x00\x00", 8);
    expected += std::string(16, '\0');
    expected += std::string("\x40\x00\x00\x00\x00\x00\x00\x00", 8);
    // The auto-fit byte closes a version 2 record. The test never sets autoFit, so this 1 is the
    // record's default.
    expected += std::string("\x01", 1);
    EXPECT_EQ(s.Bytes(), expected);
}

TEST(EnvironmentMapRecordTest, DocumentRecordsReadByVersionAndRefuseWhatIsDamaged) {
    for (signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        // Version 1 has no auto-fit byte: the record keeps its own.
        Stream v1;
        FIO_WriteShort(v1.file, mode, 1);
        // Any non-zero use byte counts as on: the 5 written here must read back as 1.
        FIO_WriteChar(v1.file, mode, 5);
        FIO_WriteShort(v1.file, mode, 6);
        for (int i = 0; i < EnvironmentMapRecord::kImageCount; ++i)
            FIO_WriteString(v1.file, mode, i == 0 ? "C:\\maps\\pano.hdr" : "");
        for (int i = 0; i < 4; ++i)
            FIO_WriteDouble(v1.file, mode, 1.0);
        FIO_WriteShort(v1.file, mode, 4711);
        std::rewind(v1.file);
        EnvironmentMapRecord r;
        // Set to 0, unlike the default 1, so the check below can tell a value that was kept from
        // one the reader filled in.
        r.autoFit = 0;
        ASSERT_TRUE(r.Read(v1.file, mode));
        EXPECT_EQ(r.use, 1);
        EXPECT_EQ(r.mapType, 6);
        EXPECT_EQ(r.autoFit, 0);
        EXPECT_EQ(r.images[0], "pano.hdr") << "a stored folder part is dropped";
        EXPECT_EQ(FIO_ReadShort(v1.file, mode), 4711);

        // A map type outside 0 to 6: refused, said, the record as it was,
        // and what follows still reads.
        Stream bad;
        EnvironmentMapRecord damaged = Sample(0);
        // Write does not check the map type, so it can produce the record that Read has to refuse.
        damaged.mapType = 9;
        damaged.Write(bad.file, mode);
        FIO_WriteShort(bad.file, mode, 4711);
        std::rewind(bad.file);
        EnvironmentMapRecord kept = Sample(4);
        LogCapture log;
        EXPECT_FALSE(kept.Read(bad.file, mode));
        EXPECT_TRUE(log.Contains("map type 9")) << log.Text();
        EXPECT_EQ(kept.mapType, 4);
        EXPECT_EQ(FIO_ReadShort(bad.file, mode), 4711);

        // A version the reader does not know fails the stream.
        Stream unknown;
        FIO_WriteShort(unknown.file, mode, 3);
        std::rewind(unknown.file);
        EXPECT_FALSE(kept.Read(unknown.file, mode));
        // This goes further than the refused map type, where the stream stays usable and the
        // marker still reads: here the stream itself is marked as failed.
        EXPECT_TRUE(FIO_Failed(unknown.file));

        // A version-2 round trip keeps every field.
        Stream v2;
        Sample(1).Write(v2.file, mode);
        std::rewind(v2.file);
        EnvironmentMapRecord back;
        ASSERT_TRUE(back.Read(v2.file, mode));
        EXPECT_EQ(back.images[5], "side6.jpg");
        EXPECT_EQ(back.centre.y, -2.0);
        EXPECT_EQ(back.autoFit, 0);
    }
}

// The model's render settings in a document with the environment map in its
// own document form: kept whole, and a damaged map refused while the rest of
// the settings and what follows still read.
// Writes the map it is given as it is, even one no reader takes.
class RawMapWriter : public EnvironmentMapRecordPort {
  public:
    bool WriteRecord(int kind, FILE* stream, signed char mode, const RenderEngineRecord& record) override {
        // Other record kinds go to the normal port, so the map is the one part of the settings
        // that differs. The record passed in is ignored for the map.
        if (kind != REND_RECORD_ENVIRONMENT_MAP)
            return EnvironmentMapRecordPort::WriteRecord(kind, stream, mode, record);
        map.Write(stream, mode);
        return true;
    }
    EnvironmentMapRecord map;
};

// The Render menu's check marks as the program would set them.
class MenuChecks : public RenderSystemHooks {
  public:
    // Calls are kept in order with their state, so a test can demand exactly one call and not
    // merely a final state.
    void CheckRenderMenuItem(int16_t item, bool on) override { checks.push_back({item, on}); }
    std::vector<std::pair<int16_t, bool>> checks;
};

TEST(EnvironmentMapRecordTest, TheModelsRenderSettingsCarryTheMapInTheDocument) {
    MenuChecks menu;
    ren_SetHooks(&menu);
    EnvironmentMapRecordPort port;
    RawMapWriter raw;
    raw.map = Sample(0);
    raw.map.mapType = 9;
    struct Case {
        const char* what;
        RenderRecordPort* writer;
        bool kept;
    };
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        for (const Case& c : std::vector<Case>{{"a fixed cube", &port, true}, {"map type 9", &raw, false}}) {
            SCOPED_TRACE(std::to_string(mode) + " " + c.what);
            kelModelRenderProps model;
            // Background and environment are asked for so that the settings hold more than the
            // map. Both must come back after the read, also when the map is refused.
            model.GetBackground(true);
            Sample(1).ToBlock(model.GetEnvironmentMap());
            model.GetEnvironment();
            Stream s;
            rendprops_SetRecordPort(c.writer);
            ASSERT_EQ(model.WriteData(s.file, mode, 10), ENT_READ_OK);
            FIO_WriteLong(s.file, mode, 4711);
            std::rewind(s.file);
            // Only the writer varies between the cases. Reading goes through the normal port, so
            // the refusal comes from the real reader.
            rendprops_SetRecordPort(&port);
            kelModelRenderProps back;
            LogCapture log;
            // Cleared just before the read, so the single entry expected for item 15 can come from
            // nothing else.
            menu.checks.clear();
            ASSERT_EQ(back.ReadData(s.file, mode), ENT_READ_OK);
            EXPECT_EQ(menu.checks, (std::vector<std::pair<int16_t, bool>>{{15, c.kept}}))
                << "the environment-map item shows the map read";
            EXPECT_EQ(FIO_ReadLong(s.file, mode), 4711);
            ASSERT_NE(back.GetBackground(false), nullptr);
            EXPECT_EQ(back.GetBackground(false)->GetTypeName(), "plain");
            EXPECT_TRUE(back.HasEnvironment());
            EnvironmentMapRecord read;
            // A block is there in both cases; after a refusal it holds a fresh map with type 0 and
            // use 0.
            EXPECT_TRUE(read.FromBlock(*back.GetEnvironmentMap()));
            if (c.kept) {
                EXPECT_EQ(read.mapType, 1);
                EXPECT_EQ(read.use, 1);
                EXPECT_EQ(read.images[5], "side6.jpg");
                EXPECT_EQ(read.centre.z, 3.0);
                EXPECT_EQ(read.size, 7.5);
            } else {
                EXPECT_TRUE(log.Contains("map type 9")) << log.Text();
                EXPECT_EQ(read.mapType, 0) << "a new map stands for the refused one";
                EXPECT_EQ(read.use, 0);
            }
        }
    }
    // The port and the hooks are locals of this test, so the global pointers to them are cleared
    // before they go out of scope.
    rendprops_SetRecordPort(nullptr);
    ren_SetHooks(nullptr);
}

// The limit holds for each side separately and includes 4096: 4097 by 2048 fails on width, 16 by
// 4097 on height although it has few pixels. A zero handle is refused too.
TEST(EnvironmentMapRecordTest, PicturesPast4096PixelsAreTooLarge) {
    struct Case {
        int32_t width, height;
        bool ok;
    };
    for (const Case& c : {Case{4096, 2048, true}, Case{4097, 2048, false}, Case{16, 4097, false}}) {
        const LiHandle image = LiImageCreate(c.width, c.height);
        ASSERT_EQ(LiImageAllocateData(image), LI_OK);
        EXPECT_EQ(ren_EnvImageSizeOk(image), c.ok) << c.width << "x" << c.height;
        LiImageDestroy(image);
    }
    EXPECT_FALSE(ren_EnvImageSizeOk(0));
}

}  // namespace
}  // namespace torvex::test
