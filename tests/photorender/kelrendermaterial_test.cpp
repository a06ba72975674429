// Render materials: reading material files (and refusing those that are not,
// or whose shaders are all damaged, with a message naming them), the file a
// material writes and reads back as the same material, its document record in
// both encodings, the five simple-edit properties and the preview defaults.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/fio.h"
#include "modeling/base/iniutils.h"
#include "modeling/math/pt3d.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/ports/message_port.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Follows a render material through each form it takes: a material file read into shaders and edit
// descriptions, the file written from them, the document record, the simple edits and the preview
// defaults chosen by category. The fixture works in temporary folders; Put places a material file
// there and Types reduces the shaders held to one string that the tests compare. Folder lists and
// INI files are cached globally, so a test clears the folder cache after adding a file and calls
// IniFile_FlushAll before it looks at a written one. The preview tests need neither folders nor
// fixture.
class RenderMaterials : public ::testing::Test {
  protected:
    // The folder cache is cleared before the paths are asked for, so a list left by an earlier
    // test cannot answer for this one. The roots member is already constructed when SetUp runs.
    void SetUp() override {
        FILE_ClearFolderListCache();
        folder = FILE_GetFolderPathEx(RENDMAT_FOLDER, "");
        textures = FILE_GetFolderPathEx(RENDMAT_TEXTURE_FOLDER, "");
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(textures);
    }
    // Runs before the members are destroyed, so pending INI writes are flushed while the temporary
    // directory still exists.
    void TearDown() override {
        FILE_ClearFolderListCache();
        IniFile_FlushAll();
    }

    // The name is appended directly, so folder has to end in a separator. The cache is cleared
    // after the write, since a list made earlier would not contain the new file.
    std::string Put(const std::string& name, const std::string& text) {
        const std::string path = folder + name;
        WriteFileBytes(path, text);
        FILE_ClearFolderListCache();
        return path;
    }
    static std::string Type(const kelShader* s) { return s ? s->GetTypeName() : "(none)"; }
    // Class ids are taken in the order 2, 3, 4, 1, 5: reflectance, transparency, displacement,
    // colour, texture space. Each name is followed by a bar, the last included, so the defaults
    // read "mirror|plain|rough|plain|(none)|".
    static std::string Types(const kelRenderMaterial& m) {
        std::string out;
        for (ShaderClassId id : {2, 3, 4, 1, 5})
            out += Type(m.GetShaderOfClass(id)) + "|";
        return out;
    }

    // Must stay declared before roots, whose initialiser uses it. Members are destroyed in reverse
    // order, so the directory also outlives the roots.
    TempDir dir;
    FolderRoots roots{dir.file("roots")};
    std::string folder;
    std::string textures;
};

// The smallest accepted material file. Category and Name are both needed: the "bad header" case
// below leaves out Name and is refused. Without shader sections the material gets its default
// shaders.
constexpr const char* kHeader = "[Material]\nCategory=Metal\nName=Chrome\n";

// A null path gives a material with no shaders, while an empty path or a bare header gives four
// defaults and no texture space. A section in the file replaces its own slot only. An unknown
// prototype falls back to that slot's default and is logged, whereas an unreadable header leaves
// no material at all.
TEST_F(RenderMaterials, MaterialFilesAndWhatTheMaterialHoldsAfterwards) {
    struct Case {
        const char* what;
        const char* text;  // null: no path at all; "": an empty path
        bool kit;
        const char* types;  // reflectance, transparency, displacement, colour, texture space
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"no path", nullptr, true, "(none)|(none)|(none)|(none)|(none)|", nullptr},
        {"empty path", "", true, "mirror|plain|rough|plain|(none)|", nullptr},
        {"no Type anywhere", kHeader, true, "mirror|plain|rough|plain|(none)|", nullptr},
        {"own shaders",
         "[Material]\nCategory=Metal\nName=Chrome\n[Reflectance]\nType=environment\n"
         "[TextureSpace]\nType=auto axis\nscale=2\n",
         true, "environment|plain|rough|plain|auto axis|", nullptr},
        {"bad header", "[Material]\nCategory=Metal\n", false, "(none)|(none)|(none)|(none)|(none)|",
         "kelRenderMaterialInit.ReadSpecFile() failed"},
        {"unknown prototype", "[Material]\nCategory=Metal\nName=Chrome\n[Reflectance]\nType=no such\n", true,
         "mirror|plain|rough|plain|(none)|", "Refl.Create (Metal.Chrome) failed"},
        {"not INI", "\x01\x02 this is [no INI\n\x7f\x00 binary", false, "(none)|(none)|(none)|(none)|(none)|",
         "kelRenderMaterialInit.ReadSpecFile() failed"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorCapture log;
        const std::string path = c.text && *c.text ? Put("m" + std::to_string(n++) + ".tsm", c.text) : "";
        // Null and "" are different inputs to the constructor, so the null case must not be passed
        // on as the empty path.
        kelRenderMaterial m(c.text ? path.c_str() : nullptr);
        EXPECT_EQ(m.HasKitMaterial(), c.kit);
        EXPECT_EQ(Types(m), c.types);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
            // Counts the error lines that mention kelrendermaterial, because other modules may log
            // about the same file. The material's own report has to appear exactly once.
            int own = 0;
            for (const std::string& line : log.ErrorLines())
                own += line.find("kelrendermaterial") != std::string::npos ? 1 : 0;
            EXPECT_EQ(own, 1) << log.Text();
        }
    }
}

TEST_F(RenderMaterials, TheWrittenFileHoldsItsSectionsInOrderAndReadsBack) {
    const std::string source = Put("chrome.tsm", kHeader);
    kelRenderMaterial m(source.c_str());
    // Setting the scale creates the texture space that the bare header lacks, which is why a
    // TextureSpace section is expected in the file.
    ASSERT_EQ(m.SetScale(2.0), 1);
    // A disabled description must be written, otherwise the next read would take it as enabled.
    // Hence EditRoughness appears below while EditScale, enabled and without argument, does not.
    m.EditDesc(REND_EDIT_ROUGHNESS).Enable = 0;
    const std::string target = folder + "out.tsm";
    ASSERT_EQ(m.WriteSpecFile(target.c_str(), "Metal", "Chrome"), 1);
    IniFile_FlushAll();
    std::list<std::string> sections;
    IniFile(target, false).GetSectionNames(sections);
    const std::vector<std::string> got(sections.begin(), sections.end());
    // The preview sections a held shader writes go after the category's
    // entries; enabled descriptions without argument leave no section.
    const std::vector<std::string> expected = {"Material",
                                               "Reflectance",
                                               "Color",
                                               "Transparency",
                                               "Displacement",
                                               "TextureSpace",
                                               "Preview",
                                               "FloorColor",
                                               "PreviewBackground",
                                               "PreviewLights",
                                               "Prev01",
                                               "Prev02",
                                               "PreviewReflectance",
                                               "PreviewColor",
                                               "PreviewTransparency",
                                               "PreviewDisplacement",
                                               "PreviewTextureSpace",
                                               "EditRoughness"};
    EXPECT_EQ(got, expected);
    IniFile ini(target, false);
    EXPECT_EQ(ini.GetText("EditRoughness", "Enable"), "FALSE");
    // The EditScale section is absent from the file, and a missing entry reads as empty text.
    EXPECT_EQ(ini.GetText("EditScale", "ArgName"), "");
    EXPECT_EQ(ini.GetText("TextureSpace", "Type"), "auto axis");
    // This eye point comes from the preview defaults for the category Metal, not from anything in
    // the source file.
    EXPECT_EQ(ini.GetText("Preview", "CameraEyePt"), "10.0,10.0,2.9");
    EXPECT_EQ(ini.GetText("PreviewReflectance", "Type"), "mirror");

    kelRenderMaterial back(target.c_str());
    EXPECT_EQ(Types(back), "mirror|plain|rough|plain|auto axis|");
    double scale = 0;
    EXPECT_EQ(back.GetScale(&scale), 1);
    EXPECT_DOUBLE_EQ(scale, 2.0);
    EXPECT_EQ(back.EditDesc(REND_EDIT_ROUGHNESS).Enable, 0);
}

// A message port that keeps the texts it is shown.
class KeptMessages : public MessagePort {
  public:
    // Installs itself as the global message port and remembers the one before, asking for it only
    // if there is one. The destructor puts it back, so these objects have to be nested, the last
    // one made going first.
    KeptMessages() : previous_(message_PortInstalled() ? &message_Port() : nullptr) { message_SetPort(this); }
    ~KeptMessages() override { message_SetPort(previous_); }
    // Answers 1 at once, so no dialog holds up the test.
    int MessageBox(int, const std::string& text, const std::string&) override {
        texts.push_back(text);
        return 1;
    }
    std::vector<std::string> texts;

  private:
    MessagePort* previous_;
};

// A material file that is not INI text, has no header, or whose shader
// sections are all damaged is refused with one message naming it, the first
// time it is read; the material then holds nothing and writes nothing, so
// the file is never replaced by another material.
TEST_F(RenderMaterials, AFileWhoseShadersAreAllDamagedIsRefusedNamedAndNeverWrittenBack) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"every shader section damaged", std::string(kHeader) +
                                             "[Reflectance]\nType=no such\n[Color]\nType=nor this\n"
                                             "[Transparency]\nType=\x01\x02\n[Displacement]\nType=gone\n"},
        {"the colour damaged, no other section", std::string(kHeader) + "[Color]\nType=no such\n"},
        {"bad header", "[Material]\nCategory=Metal\n[Color]\nType=plain\n"},
        {"not INI", "\x01\x02 this is [no INI\n\x7f binary"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeptMessages shown;
        ErrorCapture log;
        // Each case needs a file name of its own: the message appears only on the first read of a
        // file, so a reused name could leave the later cases without one.
        const std::string path = Put("damaged" + std::to_string(n++) + ".tsm", c.text);
        kelRenderMaterial m(path.c_str());
        EXPECT_FALSE(m.HasKitMaterial());
        EXPECT_EQ(Types(m), "(none)|(none)|(none)|(none)|(none)|");
        ASSERT_EQ(shown.texts.size(), 1u);
        EXPECT_NE(shown.texts[0].find(path), std::string::npos) << shown.texts[0];
        const std::string target = folder + "written.tsm";
        EXPECT_EQ(m.WriteSpecFile(target.c_str(), "Metal", "Chrome"), 0);
        // Flushed before looking at the disk, so a write still pending in the INI cache would be
        // caught and not missed.
        IniFile_FlushAll();
        EXPECT_FALSE(std::filesystem::exists(target)) << "a refused material was written";
        // Null for path, category and name is refused as well. The byte comparison that follows
        // checks that the source file kept its damaged text.
        EXPECT_EQ(m.WriteSpecFile(nullptr, nullptr, nullptr), 0);
        IniFile_FlushAll();
        EXPECT_EQ(ReadFileBytes(path), c.text) << "the damaged file was written over";
        // Read again (a preview, the item applied): refused the same, not told again.
        kelRenderMaterial again(path.c_str());
        EXPECT_FALSE(again.HasKitMaterial());
        // Still one message after two reads of the same path.
        EXPECT_EQ(shown.texts.size(), 1u);
    }
}

// What a material file reads as, written and read again, is the same material:
// its shaders and arguments, its edit descriptions, and the file written from
// it byte for byte, also when the first read filled a damaged section with the
// default (the defaults come in once, on the first read).
TEST_F(RenderMaterials, AMaterialWrittenAndReadAgainIsTheSameMaterial) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"no shader section", kHeader},
        {"own shaders", std::string(kHeader) +
                            "[Reflectance]\nType=environment\n[TextureSpace]\nType=auto axis\nscale=2\n"
                            "[EditScale]\nArgName=scale\nArgShClass=TextureSpace\nLabel=Size\n"},
        {"one section damaged", std::string(kHeader) + "[Reflectance]\nType=no such\n[Color]\nType=plain\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeptMessages shown;
        const std::string source = Put("round" + std::to_string(n) + ".tsm", c.text);
        std::string previous;
        std::string types;
        for (int round = 0; round < 3; ++round) {
            // Each round reads what the round before wrote. For the second case, n is 1: round 0
            // reads round1.tsm and writes round1-0.tsm, round 1 reads that and writes
            // round1-1.tsm, and so on.
            const std::string from =
                round == 0 ? source
                           : folder + "round" + std::to_string(n) + "-" + std::to_string(round - 1) + ".tsm";
            kelRenderMaterial m(from.c_str());
            ASSERT_TRUE(m.HasKitMaterial());
            // The shaders of the first read are the reference for the later rounds, including a
            // default that replaced a damaged section.
            if (round == 0)
                types = Types(m);
            EXPECT_EQ(Types(m), types) << "round " << round;
            const std::string to =
                folder + "round" + std::to_string(n) + "-" + std::to_string(round) + ".tsm";
            ASSERT_EQ(m.WriteSpecFile(to.c_str(), "Metal", "Chrome"), 1);
            IniFile_FlushAll();
            const std::string bytes = ReadFileBytes(to);
            // Round 0 has no written file to compare with, and the source is not expected to
            // match, since the first write adds the defaults and the preview sections. From round
            // 1 on, the bytes must not change.
            if (round > 0)
                EXPECT_EQ(bytes, previous) << "the file written changes at round " << round;
            previous = bytes;
        }
        // One damaged section among good ones is no reason to refuse the file, so no message may
        // appear. The text after the check is evaluated only when it fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(shown.texts.empty()) << shown.texts.front();
        ++n;
    }
}

// Whether the material takes the entity's colour is written with it, both
// ways, and read back as written.
TEST_F(RenderMaterials, TheEntityColourFlagIsWrittenAndReadBack) {
    for (const int own : {0, 1}) {
        kelRenderMaterial m(Put("flag.tsm", kHeader).c_str());
        m.SetUseEntityColor(own ? 0 : 1);
        const std::string target = folder + "flag-out.tsm";
        // Both passes use the same target. Removing it keeps the second pass from reading the flag
        // the first one wrote.
        std::filesystem::remove(target);
        ASSERT_EQ(m.WriteSpecFile(target.c_str(), "Metal", "Flag"), 1);
        IniFile_FlushAll();
        kelRenderMaterial back(target.c_str());
        EXPECT_EQ(back.GetUseEntityColor(), own ? 0 : 1) << (own ? "its own colour" : "the entity's colour");
    }
}

// ---- The document record ----

struct Stream {
    explicit Stream(signed char m) : mode(m), file(std::tmpfile()) {}
    ~Stream() {
        // tmpfile may return null, and fclose must not be given a null stream.
        if (file)
            std::fclose(file);
    }
    // Also serves as the repositioning C requires between writing to a stream and reading from it.
    void Rewind() { std::rewind(file); }
    signed char mode;
    FILE* file;
};

TEST_F(RenderMaterials, RecordsRoundTripInBothEncodings) {
    struct Case {
        signed char mode;
        // The document version passed to Write selects the record version: 8 gives record version
        // 2, while 9 and 10 give 5. Version 2 has no room for the faces and the whole-entity flag.
        int documentVersion;
        int16_t version;
        bool faces;  // the faces and the whole-entity flag come back
    };
    const std::vector<Case> cases = {
        {FIO_MODE_TEXT, 8, 2, false},
        {FIO_MODE_TEXT, 9, 5, true},
        {FIO_MODE_BINARY, 8, 2, false},
        {FIO_MODE_BINARY, 10, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.documentVersion));
        kelRenderMaterial m(Put("r.tsm", kHeader).c_str());
        ASSERT_EQ(m.SetReflectivity(0.4), 1);
        ASSERT_EQ(m.SetScale(3.0), 1);
        // The flag and the faces differ from what a new material holds, so the version 2 cases can
        // show the defaults coming back: no faces, and the whole entity set to 1.
        m.SetWholeEntity(0);
        m.Faces() = {3, 5};
        Stream s(c.mode);
        ASSERT_EQ(m.Write(s.file, s.mode, c.documentVersion), 101);
        FIO_WriteLong(s.file, s.mode, 4711);  // what follows the record
        s.Rewind();
        // The record version is the first short of the record. It is read on its own, then the
        // stream is rewound so that Read gets the record from its start.
        EXPECT_EQ(FIO_ReadShort(s.file, s.mode), c.version);
        s.Rewind();
        kelRenderMaterial back(nullptr);
        ASSERT_EQ(back.Read(s.file, s.mode), 101);
        // The marker reads correctly only if Read stopped exactly at the end of the record, for
        // both record versions.
        EXPECT_EQ(FIO_ReadLong(s.file, s.mode), 4711);
        EXPECT_EQ(Types(back), "mirror|plain|rough|plain|auto axis|");
        double v = 0;
        EXPECT_EQ(back.GetReflectivity(&v), 1);
        EXPECT_NEAR(v, 0.4, 1e-6);
        EXPECT_STREQ(back.EditDesc(REND_EDIT_REFLECTIVITY).ArgName, "mirror factor");
        EXPECT_EQ(back.Faces(), c.faces ? std::vector<int32_t>({3, 5}) : std::vector<int32_t>());
        EXPECT_EQ(back.IsWholeEntity(), c.faces ? 0 : 1);
    }
}

TEST_F(RenderMaterials, AShaderlessRecordReadsInStepAndADamagedOneIsRefused) {
    for (signed char mode : {FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        kelRenderMaterial none(nullptr);
        // With no shaders, the edit descriptions are what the record has to carry. Read reports
        // such a record with 102, where one with shaders gives 101.
        none.EditDesc(REND_EDIT_SCALE).Enable = 1;
        std::strcpy(none.EditDesc(REND_EDIT_SCALE).Label, "Size");
        Stream s(mode);
        ASSERT_EQ(none.Write(s.file, s.mode, 9), 101);
        FIO_WriteLong(s.file, s.mode, 4711);
        s.Rewind();
        kelRenderMaterial back(nullptr);
        EXPECT_EQ(back.Read(s.file, s.mode), 102);
        EXPECT_STREQ(back.EditDesc(REND_EDIT_SCALE).Label, "Size");
        EXPECT_EQ(FIO_ReadLong(s.file, s.mode), 4711);
    }
    // A face count larger than what the record holds.
    Stream s(FIO_MODE_BINARY);
    // An empty path gives the default shaders, so this record is complete and only its face count
    // gets damaged.
    kelRenderMaterial m("");
    m.Faces() = {1};
    ASSERT_EQ(m.Write(s.file, s.mode, 9), 101);
    // The record starts at 0, so this position is also its length. Read receives it below as the
    // limit for the face count.
    const long end = std::ftell(s.file);
    // The record ends with the face count and the one face id, four bytes each, so the count
    // starts eight bytes before the end. A million faces would need four million bytes where four
    // remain.
    std::fseek(s.file, end - 8, SEEK_SET);
    FIO_WriteLong(s.file, s.mode, 1000000);
    s.Rewind();
    ErrorCapture log;
    kelRenderMaterial back(nullptr);
    EXPECT_EQ(back.Read(s.file, s.mode, end), 0);
    EXPECT_TRUE(back.Faces().empty());
    EXPECT_TRUE(log.Contains("face count")) << log.Text();
}

// ---- Simple edits ----

TEST_F(RenderMaterials, SimpleEditsGoThroughTheirDescriptionsOrTheFallbacks) {
    kelRenderMaterial m(Put("plain.tsm", kHeader).c_str());
    // A new material has all its edits enabled, even though the file says nothing about them.
    for (int i = 0; i < REND_EDIT_COUNT; ++i)
        EXPECT_EQ(m.EditDesc(i).Enable, 1) << i;
    double v = -1;
    EXPECT_EQ(m.GetReflectivity(&v), 1);
    EXPECT_DOUBLE_EQ(v, 0.0);
    EXPECT_EQ(m.GetScale(&v), 1);  // no texture space
    EXPECT_DOUBLE_EQ(v, 1.0);
    EXPECT_EQ(m.GetTransparency(&v), 1);
    EXPECT_DOUBLE_EQ(v, 0.0);

    struct Case {
        double set;
        // The shader stores the opposite of the transparency, after limiting it to 0 to 1. So 0.25
        // is held as colour 0.75, 1.7 is limited to 1 and held as 0, and -3 is limited to 0 and
        // held as 1.
        double colour;  // of the transparency shader
        double read;
    };
    for (const Case& c : std::vector<Case>{{0.25, 0.75, 0.25}, {1.7, 0.0, 1.0}, {-3, 1.0, 0.0}}) {
        ASSERT_EQ(m.SetTransparency(c.set), 1);
        Pt3D rgb;
        ASSERT_TRUE(m.GetShaderOfClass(3)->GetArgColorRGB("colour", &rgb));
        EXPECT_NEAR(rgb.x, c.colour, 1e-6) << c.set;
        EXPECT_EQ(m.GetTransparency(&v), 1);
        EXPECT_NEAR(v, c.read, 1e-6) << c.set;
    }

    // Reflectivity rewrites its description and sets the factors on the held reflectance.
    kelShader* refl = m.GetShaderOfClass(2);
    // Given a value other than 1 first, so the check below proves that SetReflectivity sets the
    // diffuse factor as well as the mirror factor.
    refl->SetArgDouble("diffuse factor", 0.2);
    ASSERT_EQ(m.SetReflectivity(0.4), 1);
    // The same pointer is expected: the shader is changed in place, so its other arguments are not
    // lost to a new one.
    EXPECT_EQ(m.GetShaderOfClass(2), refl);
    EXPECT_EQ(m.EditDesc(REND_EDIT_REFLECTIVITY).ArgShClass, 2);
    EXPECT_STREQ(m.EditDesc(REND_EDIT_REFLECTIVITY).ArgShType, "mirror");
    EXPECT_STREQ(m.EditDesc(REND_EDIT_REFLECTIVITY).ArgName, "mirror factor");
    double f = 0;
    EXPECT_TRUE(refl->GetArgDouble("diffuse factor", &f));
    EXPECT_NEAR(f, 1.0, 1e-6);
    EXPECT_TRUE(refl->GetArgDouble("mirror factor", &f));
    EXPECT_NEAR(f, 0.4, 1e-6);

    // Scale makes an "auto axis" texture space.
    ASSERT_EQ(m.SetScale(2.5), 1);
    EXPECT_EQ(Type(m.GetShaderOfClass(5)), "auto axis");

    // The texture file: MasonryCobble.tga when no name is given, on a
    // material whose colour takes a picture.
    WriteFileBytes(textures + "MasonryCobble.tga", "TGA");
    // This file was written without Put, so the folder cache has to be cleared here for the
    // texture to be found.
    FILE_ClearFolderListCache();
    kelRenderMaterial pictured(
        Put("pic.tsm", std::string(kHeader) + "[Color]\nType=wrapped image\n").c_str());
    {
        ErrorCapture log;
        ASSERT_EQ(pictured.SetTextureFile(nullptr), 1);
        // No error may be logged, which shows the default picture was found in the texture folder
        // and not just stored by name.
        EXPECT_EQ(log.Text(), "");
    }
    char name[64] = "";
    EXPECT_EQ(pictured.GetTextureFile(name, sizeof name), 1);
    EXPECT_STREQ(name, "MasonryCobble.tga");
    {
        ErrorCapture log;
        // A name that is not in the folder is logged and clears the texture: the name read
        // afterwards is empty, not the MasonryCobble.tga set before.
        pictured.SetTextureFile("Missing.tga");
        EXPECT_TRUE(log.Contains("kelRenderMaterial::folder.GetFullName(Txt, s)"));
        EXPECT_EQ(pictured.GetTextureFile(name, sizeof name), 1);
        EXPECT_STREQ(name, "");
    }

    // A material made without a file offers nothing but can still be set.
    kelRenderMaterial bare(nullptr);
    // A value no getter would give, so the check after the call shows that a failed GetScale
    // leaves the output untouched.
    v = -5;
    EXPECT_EQ(bare.GetScale(&v), 0);
    EXPECT_EQ(v, -5);
    EXPECT_EQ(bare.SetScale(4.0), 1);  // the texture space is never bound
    EXPECT_EQ(bare.SetRoughness(0.5), 1);
}

TEST_F(RenderMaterials, EditSectionsAndLabels) {
    struct Case {
        const char* section;  // the text of "[EditScale]"
        // What ReadEditDesc returns: 0 for a disabled or an empty section, 1 once an argument is
        // named. It does not tell whether the edit is usable: the unknown class Light gives 1 but
        // leaves the description disabled and without its argument.
        int read;
        int16_t enable;
        const char* argName;
        int32_t cls;
        const char* written;  // the section as WriteEditDesc gives it
    };
    const std::vector<Case> cases = {
        {"Enable=FALSE\nArgName=scale\n", 0, 0, "", 0, "Enable=FALSE"},
        {"ArgName=  size\nArgShClass=TextureSpace\nArgShType=auto axis\nLabel=Size\n", 1, 1, "size", 5,
         "ArgName=size|ArgShClass=TextureSpace|ArgShType=auto axis|Label=Size"},
        {"ArgName=size\n", 1, 1, "size", 0, "ArgName=size"},
        {"ArgName=size\nArgShClass=Light\n", 1, 0, "", 0, "Enable=FALSE"},
        {"", 0, 1, "", 0, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const std::string path =
            Put("e" + std::to_string(n++) + ".ini", std::string("[EditScale]\n") + c.section);
        kelRenderMaterial m(nullptr);
        EditArgDesc d;
        {
            // Opened for writing because the description goes back into the section it was read
            // from.
            IniFile ini(path, true);
            EXPECT_EQ(m.ReadEditDesc(ini, "EditScale", d), c.read);
            EXPECT_EQ(d.Enable, c.enable);
            EXPECT_STREQ(d.ArgName, c.argName);
            EXPECT_EQ(d.ArgShClass, c.cls);
            // Entries the description no longer holds must leave the section. The first case
            // starts with Enable=FALSE and ArgName=scale and ends with Enable=FALSE alone.
            m.WriteEditDesc(ini, "EditScale", d);
            std::list<std::string> entries;
            ini.GetEntryNames("EditScale", entries);
            // Joins the entries in file order with bars between them, so the comparison covers
            // their order as well as their values.
            std::string written;
            for (const std::string& e : entries)
                written += (written.empty() ? "" : "|") + e + "=" + ini.GetText("EditScale", e.c_str());
            EXPECT_EQ(written, c.written);
        }
    }
    // A label of the material's own replaces the default text.
    kelRenderMaterial m("");
    std::strcpy(m.EditDesc(REND_EDIT_SCALE).Label, "Tiles");
    EXPECT_EQ(m.GetScaleLabel(), "Tiles");
}

// ---- Preview defaults ----

std::string Entries(const CParametersSet& set) {
    std::string out, section, entry, value;
    // Get returns false past the last entry, which ends the loop. The entries come out in the
    // order they are held, as section/entry=value; pieces.
    for (int32_t i = 0; set.Get(i, &section, &entry, &value); ++i)
        out += section + "/" + entry + "=" + value + ";";
    return out;
}

TEST(PreviewDefaults, EachKeyAddsItsRowAfterTheCamera) {
    // Without a language table the empty shape name is the flat shape's.
    const std::string camera =
        "Preview/Shape=;Preview/CameraEyePt=0.5,0.5,4.0;Preview/CameraRefPt=0.5,0.5,0.0;"
        "Preview/CameraUpPt=0.0,0.0,1.0;Preview/CameraFOV=1.0;";
    struct Case {
        // The first three letters choose the row, whatever their case, so "mEtAl polished" gets
        // the metal row. A shorter text or an unknown key such as "Xyz" adds nothing to the shape
        // and camera.
        const char* category;
        int added;             // entries after the five of the shape and camera
        const char* contains;  // one entry of the row
    };
    const std::vector<Case> cases = {
        {"", 0, ""},
        {"M", 0, ""},
        {"Me", 0, ""},  // the third letter is the terminator: no key
        {"Flooring", 5, "PreviewTextureSpace/scale=;"},
        {"glass", 14, "Preview/DoubleSided=TRUE;"},
        {"Masonry", 13, "Prev02/location=9.0,4.5,9.0;"},
        {"mEtAl polished", 24, "PreviewBackground/top colour=222/1.5,222/1.5,222/1.5;"},
        {"Misc", 1, "Preview/RenderRaytrace=TRUE;"},
        {"Natural", 5, "PreviewTextureSpace/=;"},
        {"Patterns", 6, "Preview/=;"},
        {"Plastic", 8, "FloorColor/grid colour=0,0,255;"},
        {"Roofing", 7, "Preview/RenderFeatFollow=TRUE;"},
        {"Stone", 5, "Amb01/Type=ambient;"},
        {"Tile", 4, "Prev01/intensity=1.0;"},
        {"Wallpaper", 5, "PreviewTextureSpace/scale=2.0;"},
        {"Wood", 4, "Prev01/colour=1.0,1.0,1.0;"},
        {"Woven", 4, "PreviewLights/Prev01=Preview Light 1;"},
        {"Xyz", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        CPreviewSectionInfo set;
        kelRenderMaterial::FillPreviewDefaults(set, c.category);
        // Shape and camera make five entries, so glass must end with 19 and metal with 29. A
        // camera value that was added again instead of replaced would raise the count.
        EXPECT_EQ(set.GetCount(), 5 + c.added);
        // An empty text is found in any string, so the rows that add nothing are judged by their
        // count and camera alone.
        EXPECT_NE(Entries(set).find(c.contains), std::string::npos) << Entries(set);
        // rfind with position 0 tests for a prefix and minds case, so these two match the exact
        // spellings in the table. Glass and metal are left out because their rows change the
        // camera.
        if (std::string(c.category).rfind("gla", 0) != 0 && std::string(c.category).rfind("mEt", 0) != 0)
            EXPECT_EQ(Entries(set).substr(0, camera.size()), camera);
    }
    // Another shape has the other camera; glass and metal replace it rather than adding to it.
    CPreviewSectionInfo sphere;
    // The shape has to be set before the defaults are filled in, since it decides which camera
    // they use.
    sphere.SetShape("Sphere");
    kelRenderMaterial::FillPreviewDefaults(sphere, "");
    EXPECT_EQ(Entries(sphere),
              "Preview/Shape=Sphere;Preview/CameraEyePt=10.0,10.0,7.0;"
              "Preview/CameraRefPt=0.0,0.0,0.15;Preview/CameraUpPt=0.0,0.0,10.0;Preview/CameraFOV=;");
    CPreviewSectionInfo metal;
    kelRenderMaterial::FillPreviewDefaults(metal, "Metal");
    std::string eye;
    // Find returns the entry's index. The eye point is still at 1, right after the shape, so the
    // metal row changed the value where it stood and did not append a second one.
    EXPECT_EQ(metal.Find("Preview", "CameraEyePt", &eye), 1);
    EXPECT_EQ(eye, "10.0,10.0,2.9");
}

TEST(PreviewDefaults, SetReplacesOrKeepsTheFirstValue) {
    CParametersSet set;
    // Set returns the index of the entry it wrote, so the first two calls give 0 and 1. The last
    // argument says whether an existing value may be replaced; if not, the call returns -1 and the
    // first value stays.
    EXPECT_EQ(set.Set("A", "x", "1", false), 0);
    EXPECT_EQ(set.Set("A", "y", "2", false), 1);
    EXPECT_EQ(set.Set("A", "x", "3", false), -1);
    std::string v;
    EXPECT_EQ(set.Find("A", "x", &v), 0);
    EXPECT_EQ(v, "1");
    // Replacing keeps the entry's place: x stays at index 0, ahead of y.
    EXPECT_EQ(set.Set("A", "x", "4", true), 0);
    EXPECT_EQ(set.Find("A", "x", &v), 0);
    EXPECT_EQ(v, "4");
    EXPECT_EQ(set.Find("a", "x"), -1);  // case matters
    set.Clear();
    EXPECT_EQ(set.GetCount(), 0);
    // Get may be called with null outputs when just its result is wanted; on an empty set even
    // index 0 gives false.
    EXPECT_FALSE(set.Get(0, nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace torvex::test
