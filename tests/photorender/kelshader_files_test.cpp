// Shaders in files: INI sections (value forms, sub-shader sections, texture
// file names, hidden arguments, bad entries) and stream blocks in both
// encodings (golden bytes, round trips, refused and damaged blocks), and the
// shader-class wrappers' records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modeling/appstate/pen.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/fio.h"
#include "modeling/base/iniutils.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelshader.h"
#include "modeling/photorender/kelshadercolor.h"
#include "platform/render/kit_shaders.h"
#include "tests/photorender/shader_fixture.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Holds one temporary folder and at most one open stream for each test. A test that opens several
// streams must call TearDownStream between them, because Stream overwrites the pointer without
// closing the old file.
class ShaderFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTestPrototypes();
        // Texture files are looked up through cached folder lists, so the cache is emptied on both
        // sides of a test to keep one test's files out of the next.
        FILE_ClearFolderListCache();
    }
    void TearDown() override { FILE_ClearFolderListCache(); }

    std::string IniPath(const char* name = "item.tsm") const { return dir.file(name); }
    std::string Text(const char* name = "item.tsm") const { return ReadFileBytes(IniPath(name)); }

    // Writes through the callback into a fresh stream of the mode, then
    // rewinds it for reading; the file stays open until the test ends.
    FILE* Stream(signed char mode, const std::function<void(FILE*)>& write) {
        // The file is opened in binary for both modes, so the C library does not translate line
        // ends and the golden text can be compared byte for byte. The w+ mode empties what an
        // earlier stream of the same mode left behind.
        file = std::fopen(dir.file(mode == FIO_MODE_TEXT ? "doc.txt" : "doc.bin").c_str(), "w+b");
        write(file);
        // C requires a flush or a repositioning between writing and reading on one stream; the
        // rewind also puts the reader at the first byte.
        std::fflush(file);
        std::rewind(file);
        return file;
    }
    // Returns the whole file whatever the current position, then restores that position, so a test
    // can look at the bytes and still read the block afterwards.
    std::string StreamBytes() const {
        std::fflush(file);
        const long at = std::ftell(file);
        std::fseek(file, 0, SEEK_END);
        std::string bytes(static_cast<std::size_t>(std::ftell(file)), '\0');
        std::rewind(file);
        const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
        // Keeps only what was really read, so a short read shows up as a shorter string and not as
        // trailing zeros.
        bytes.resize(got);
        std::fseek(file, at, SEEK_SET);
        return bytes;
    }
    // Does nothing when no stream is open, so calling it twice is fine. The FIO layer is told to
    // forget the stream while the pointer is still valid; a later fopen may return the same
    // address, which must not inherit a failure mark.
    void TearDownStream() {
        if (file) {
            FIO_ForgetStream(file);
            std::fclose(file);
        }
        file = nullptr;
    }
    // Closes the stream when a failed ASSERT leaves a test early. The destructor's body runs
    // before the members are destroyed, so the file is closed while dir still exists.
    ~ShaderFiles() override { TearDownStream(); }

    TempDir dir;
    // Built from dir, which therefore has to be declared first.
    FolderRoots roots{dir.file("roots")};
    FILE* file = nullptr;
};

// Starts from -1, which is no colour component, so a refused read stands out. It uses EXPECT
// because gtest's ASSERT macros cannot be used in a function that returns a value.
Pt3D Colour(const kelShader& shader, const char* name) {
    Pt3D rgb(-1, -1, -1);
    EXPECT_TRUE(shader.GetArgColorRGB(name, &rgb)) << name;
    return rgb;
}

TEST_F(ShaderFiles, ValueFormsInAnIniSection) {
    kelShaderColor image("wrapped image");
    ASSERT_TRUE(image.SetArgFloat("brightness", 0.123456789f));
    ASSERT_TRUE(image.SetArgString("file name", "/maps/wood.jpg"));
    kelShaderTxSpace uv("uv");
    ASSERT_TRUE(image.SetArgShader("texture", uv));
    ASSERT_TRUE(image.SetArgDouble("texture.u scale", 2.5));
    kelShaderColor plain("plain");
    ASSERT_TRUE(plain.SetArgColorRGB("colour", Pt3D(1.0, 0.5, 0.0)));
    {
        // The braces end the life of the IniFile before Text reads the file.
        IniFile ini(IniPath(), true);
        EXPECT_EQ(image.SaveShaderArgsIni(ini, "Color"), 1);
        EXPECT_EQ(plain.SaveShaderArgsIni(ini, "Plain"), 1);
    }
    const std::string text = Text();
    // The expected lines show the forms: floats keep six significant digits, a file name loses its
    // folder, and a sub-shader gets its own section named parent.argument. Colours become whole
    // numbers from 0 to 255 with the fraction dropped: 0.5 * 255 = 127.5 is written as 127.
    for (const char* line :
         {"[Color]", "Class=Color", "Type=wrapped image", "brightness=0.123457", "file name=wood.jpg",
          "[Color.texture]", "Class=TextureSpace", "Type=uv", "u scale=2.5", "[Plain]", "colour=255,127,0"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }

    // Read back: a texture named by its bare name is the textures folder's
    // file, found ignoring case.
    const std::string textures = FILE_GetFolderPathEx(12, "");
    std::filesystem::create_directories(textures);
    WriteFileBytes(textures + "Wood.JPG", "x");
    // The file was created after the cache was last emptied, so the folder must be listed afresh
    // for it to be found.
    FILE_ClearFolderListCache();
    IniFile ini(IniPath(), false);
    // Loading takes two steps: the constructor makes the shader from Class and Type, then
    // LoadShaderArgsIni fills in its arguments.
    kelShader back(ini, "Color");
    ASSERT_TRUE(back.GetShPtr());
    EXPECT_EQ(back.LoadShaderArgsIni(ini, "Color"), 1);
    float brightness = 0;
    ASSERT_TRUE(back.GetArgFloat("brightness", &brightness));
    EXPECT_FLOAT_EQ(brightness, 0.123457f);
    char name[512] = "";
    ASSERT_TRUE(back.GetArgString("file name", name, sizeof name));
    // The INI says wood.jpg, but the result carries the spelling on disk, Wood.JPG.
    EXPECT_EQ(std::filesystem::path(name), std::filesystem::path(textures + "Wood.JPG"));
    double uScale = 0;
    ASSERT_TRUE(back.GetArgDouble("texture.u scale", &uScale));
    EXPECT_DOUBLE_EQ(uScale, 2.5);

    kelShader colour(ini, "Plain");
    colour.LoadShaderArgsIni(ini, "Plain");
    const Pt3D rgb = Colour(colour, "colour");
    EXPECT_FLOAT_EQ(rgb.x, 1.0f);
    // The colour comes back as 127/255, about 0.498, and not as the 0.5 that was set: saving to an
    // INI file loses precision.
    EXPECT_NEAR(rgb.y, 127.0 / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(rgb.z, 0.0f);
}

TEST_F(ShaderFiles, HandWrittenAndBadEntries) {
    WriteFileBytes(IniPath(),
                   "[White]\nClass=Color\nType=plain\ncolour=1,1,1\n"
                   "[Four]\nClass=Color\nType=wrapped image\nbrightness=0.25\ncolour=1,0,0,1\n"
                   "[Nowhere]\nClass=Color\nType=no such prototype\n"
                   "[Loop]\nClass=Color\nType=wrapped image\ntexture=Loop\n");
    IniFile ini(IniPath(), false);
    kelShader white(ini, "White");
    white.LoadShaderArgsIni(ini, "White");
    const Pt3D rgb = Colour(white, "colour");
    // The entry 1,1,1 means full white. Read on the scale of 255 the sum would be about 0.012
    // instead of 3.
    EXPECT_EQ(rgb.x + rgb.y + rgb.z, 3.0);

    {
        LogCapture log;
        kelShader plain(1, "plain");
        EXPECT_EQ(plain.LoadShaderArgsIni(ini, "Four"), 1);
        EXPECT_TRUE(log.Contains("three components"));
        // The entry's green is 0, so a green of 1.0 shows that none of its four numbers was used.
        // The load still returned 1: one bad entry does not fail the section.
        EXPECT_EQ(Colour(plain, "colour").y, 1.0);  // the kit's default stays
    }
    // An unknown Type leaves the wrapper without a shader, and loading arguments into it then
    // returns 0.
    kelShader nowhere(ini, "Nowhere");
    EXPECT_EQ(nowhere.GetShPtr(), nullptr);
    EXPECT_EQ(nowhere.LoadShaderArgsIni(ini, "Nowhere"), 0);

    // A section naming itself as its sub-shader's section ends, bounded.
    const int64_t live = LiShaderLiveCount();
    {
        kelShader loop(ini, "Loop");
        EXPECT_EQ(loop.LoadShaderArgsIni(ini, "Loop"), 1);
    }
    EXPECT_EQ(LiShaderLiveCount(), live);
}

TEST_F(ShaderFiles, EverythingHiddenStillSavesClassAndType) {
    RenderFixFile fix("[Excluded Attributes]\n*.*.colour=TRUE\n");
    kelShader plain(1, "plain");
    {
        IniFile ini(IniPath(), true);
        // This key stands for an older save. Saving has to clear the section first, or the key
        // would be read back with the new shader.
        ini.WriteString("Color", "stale", "1");
        EXPECT_EQ(plain.SaveShaderArgsIni(ini, "Color"), 1);
    }
    const std::string text = Text();
    EXPECT_NE(text.find("Type=plain"), std::string::npos) << text;
    EXPECT_EQ(text.find("stale"), std::string::npos) << text;
    IniFile ini(IniPath(), false);
    kelShader back(ini, "Color");
    EXPECT_NE(back.GetShPtr(), nullptr);
}

TEST_F(ShaderFiles, BoundsStayInTheDocumentOnly) {
    kelShaderBackground image("scaled image");
    ASSERT_TRUE(image.SetArgBounds("region", Pt3D(0.1, 0.2, 0), Pt3D(0.8, 0.9, 0)));
    {
        LogCapture log;
        IniFile ini(IniPath(), true);
        image.SaveShaderArgsIni(ini);
        // The INI form has no way to write bounds, so the argument is logged and left out; the
        // stream form below does carry it.
        EXPECT_TRUE(log.Contains("region UNKNOWN 44"));
    }
    EXPECT_EQ(Text().find("region"), std::string::npos);

    for (const signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        // Here Write and Read return 101 with a shader in the record, while the block calls in the
        // next test return 100 when none comes through.
        FILE* stream = Stream(mode, [&](FILE* f) { EXPECT_EQ(image.Write(f, mode), 101); });
        kelShaderBackground back;
        EXPECT_EQ(back.Read(stream, mode), 101);
        EXPECT_FALSE(FIO_Failed(stream));
        Pt3D lo, hi;
        ASSERT_TRUE(back.GetArgBounds("region", &lo, &hi));
        EXPECT_NEAR(lo.y, 0.2, 1e-6);
        EXPECT_NEAR(hi.x, 0.8, 1e-6);
        TearDownStream();
    }
}

TEST_F(ShaderFiles, StreamBlockGoldenBytes) {
    struct Case {
        signed char mode;
        std::string noShader;  // version 1, class 0
    };
    // The text form puts each number on a line ended by CR LF. The binary form is a two-byte
    // version, high byte first, and then a four-byte class. The length 6 is given because the
    // string would otherwise end at its first zero byte.
    for (const Case& c :
         {Case{FIO_MODE_TEXT, "1\r\n0\r\n"}, Case{FIO_MODE_BINARY, std::string("\0\1\0\0\0\0", 6)}}) {
        kelShader none;
        FILE* stream = Stream(c.mode, [&](FILE* f) { EXPECT_EQ(none.WriteShader(f, c.mode), 100); });
        EXPECT_EQ(StreamBytes(), c.noShader);
        // The wrapper starts with a shader so that the test can see it go: reading a block of
        // class 0 empties the wrapper.
        kelShader held(1, "plain");
        EXPECT_EQ(held.ReadShader(stream, c.mode), 100);
        EXPECT_EQ(held.GetShPtr(), nullptr);
        TearDownStream();

        // Version 2: only the version is read.
        stream = Stream(c.mode, [&](FILE* f) {
            FIO_WriteShort(f, c.mode, 2);
            FIO_WriteLong(f, c.mode, 1);
        });
        kelShader later;
        EXPECT_EQ(later.ReadShader(stream, c.mode), 100);
        // The class number is still waiting in the stream, which proves that the reader stopped
        // right after the unsupported version.
        EXPECT_EQ(FIO_ReadLong(stream, c.mode), 1);
        TearDownStream();
    }
}

TEST_F(ShaderFiles, StreamRoundTripWithSubShader) {
    for (const signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        kelShaderColor image("wrapped image");
        image.SetObjColorArg(1, "colour", 0.5);
        // The name holds a CR LF, the same bytes that end a line in the text form, so a reader
        // that simply stopped at the line end would cut it and lose its place.
        ASSERT_TRUE(image.SetArgString("file name", "C:\\maps\\line\r\nend.jpg"));
        ASSERT_TRUE(image.SetArgFloat("brightness", 0.75f));
        kelShaderTxSpace uv("uv");
        ASSERT_TRUE(image.SetArgShader("texture", uv));
        ASSERT_TRUE(image.SetArgDouble("texture.v scale", 3.0));
        FILE* stream = Stream(mode, [&](FILE* f) {
            EXPECT_EQ(image.Write(f, mode), 101);
            FIO_WriteLong(f, mode, 77);
        });
        kelShaderColor back;
        EXPECT_EQ(back.Read(stream, mode), 101);
        EXPECT_EQ(FIO_ReadLong(stream, mode), 77) << "the stream stays in step";
        EXPECT_FALSE(FIO_Failed(stream));
        EXPECT_STREQ(back.ObjColorArg(1), "colour");
        EXPECT_EQ(back.ObjColorArgMult(1), 0.5);
        EXPECT_EQ(back.GetTypeName(), "wrapped image");
        float brightness = 0;
        double vScale = 0;
        ASSERT_TRUE(back.GetArgFloat("brightness", &brightness));
        ASSERT_TRUE(back.GetArgDouble("texture.v scale", &vScale));
        // The values 0.75, 3.0 and 0.5 are exact in binary and short in decimal, so exact
        // comparison holds for both encodings.
        EXPECT_EQ(brightness, 0.75f);
        EXPECT_EQ(vScale, 3.0);
        char name[512] = "";
        ASSERT_TRUE(back.GetArgString("file name", name, sizeof name));
        EXPECT_EQ(std::filesystem::path(name).filename(), "line\r\nend.jpg");
        TearDownStream();
    }
}

TEST_F(ShaderFiles, DamagedBlocksAreRefusedWithoutLeaks) {
    const int64_t live = LiShaderLiveCount();
    for (const signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        // A sub-shader of the wrong class: the parent refuses it and it goes.
        FILE* stream = Stream(mode, [&](FILE* f) {
            // A block written by hand: version, class and prototype name, then records of type
            // code, argument name and value, ended by a type code of 0.
            FIO_WriteShort(f, mode, 1);
            FIO_WriteLong(f, mode, 1);
            FIO_WriteString(f, mode, "wrapped image");
            // The value of a KIT_SHADER record is a complete nested block, which follows the
            // argument's name.
            FIO_WriteLong(f, mode, KIT_SHADER);
            FIO_WriteString(f, mode, "texture");
            kelShader wrong(1, "plain");
            wrong.WriteShader(f, mode);
            FIO_WriteLong(f, mode, 0);
            FIO_WriteLong(f, mode, 77);
        });
        {
            kelShader parent;
            EXPECT_EQ(parent.ReadShader(stream, mode), 101);
            // Reading 77 here shows that the refused sub-shader's bytes were consumed in full, so
            // the parent's list was still followed to its end.
            EXPECT_EQ(FIO_ReadLong(stream, mode), 77);
        }
        EXPECT_EQ(LiShaderLiveCount(), live);
        TearDownStream();

        // An unknown type code: reported once, the stream marked so that the
        // enclosing record is stepped over by its length.
        stream = Stream(mode, [&](FILE* f) {
            FIO_WriteShort(f, mode, 1);
            FIO_WriteLong(f, mode, 1);
            FIO_WriteString(f, mode, "plain");
            // The size of a value depends on its type code, so after an unknown code the reader
            // cannot tell where the next record starts and has to give up on the block.
            FIO_WriteLong(f, mode, 999);
            FIO_WriteString(f, mode, "colour");
            FIO_WriteLong(f, mode, 999);
        });
        {
            ErrorCapture errors;
            kelShader parent;
            EXPECT_EQ(parent.ReadShader(stream, mode), 101);
            EXPECT_TRUE(FIO_Failed(stream));
            EXPECT_TRUE(errors.Contains("Could Not Read Arg: Color.plain.colour"));
        }
        EXPECT_EQ(LiShaderLiveCount(), live);
        TearDownStream();

        // A prototype the kit does not have: the wrapper takes its class's
        // defaults and says so; the records are still read.
        stream = Stream(mode, [&](FILE* f) {
            // Read of a class wrapper expects a version of its own before the block's version,
            // hence two shorts where ReadShader takes one.
            FIO_WriteShort(f, mode, 1);
            FIO_WriteShort(f, mode, 1);
            FIO_WriteLong(f, mode, 5);
            FIO_WriteString(f, mode, "no such space");
            FIO_WriteLong(f, mode, KIT_DFLOAT);
            FIO_WriteString(f, mode, "scale");
            FIO_WriteDouble(f, mode, 4.0);
            FIO_WriteLong(f, mode, 0);
            FIO_WriteLong(f, mode, 77);
        });
        {
            LogCapture log;
            kelShaderTxSpace space;
            space.Read(stream, mode);
            EXPECT_EQ(FIO_ReadLong(stream, mode), 77);
            // The wrapper keeps its class, 5, although the prototype named in the block could not
            // be made.
            EXPECT_TRUE(space.IsClassId(5));
            EXPECT_TRUE(log.Contains("could not be read"));
        }
        EXPECT_EQ(LiShaderLiveCount(), live);
        TearDownStream();
    }
}

// Damaged copies of real records (every prefix, and each byte changed in
// turn) are read or refused without a fault and without a lost shader; under
// the address sanitizer this is the short fuzz run of the readers.
TEST_F(ShaderFiles, DamagedRecordsNeverFault) {
    kelShaderColor colour("wrapped image");
    kelShaderTxSpace uv("uv");
    ASSERT_TRUE(colour.SetArgShader("texture", uv));
    colour.SetObjColorArg(1, "colour", 0.5);
    kelShaderBackground image("scaled image");
    image.SetArgBounds("region", Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    kelShaderLight light("distant");
    // Counted after the seed shaders are built, since they stay alive throughout; only what the
    // readers create may change the number.
    const int64_t live = LiShaderLiveCount();
    for (const signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        Stream(mode, [&](FILE* f) {
            colour.Write(f, mode);
            image.Write(f, mode);
            light.Write(f, mode);
        });
        const std::string seed = StreamBytes();
        TearDownStream();
        std::vector<std::string> inputs;
        // The lengths go 0, 3, 6 and so on below the full size, so an empty file is among the
        // inputs.
        for (std::size_t n = 0; n < seed.size(); n += 3)
            inputs.push_back(seed.substr(0, n));
        for (std::size_t at = 0; at < seed.size(); ++at) {
            // Each position gets four replacements: a zero, the largest seven-bit value, a digit
            // that keeps text numbers well formed but changes them, and a byte with all bits set.
            // A seed of 300 bytes gives 1200 of these inputs besides its 100 prefixes.
            for (const char b : {'\x00', '\x7F', '9', '\xFF'}) {
                std::string damaged = seed;
                damaged[at] = b;
                inputs.push_back(damaged);
            }
        }
        for (const std::string& input : inputs) {
            // The bytes go in raw, past the FIO writers, so the readers meet exactly the damaged
            // input.
            FILE* stream = Stream(mode, [&](FILE* f) { std::fwrite(input.data(), 1, input.size(), f); });
            {
                kelShaderColor c;
                kelShaderBackground g;
                kelShaderLight l;
                // The three readers share the stream and all run even if an earlier one failed, so
                // the later ones may start in the middle of a record.
                c.Read(stream, mode);
                g.Read(stream, mode);
                l.Read(stream, mode);
            }
            TearDownStream();
            // Compared only after the braces have destroyed the three wrappers. The ASSERT stops
            // at the first input that loses a shader, as every later count would be off too.
            ASSERT_EQ(LiShaderLiveCount(), live) << "input of " << input.size() << " bytes";
        }
    }
}

}  // namespace
}  // namespace torvex::test
