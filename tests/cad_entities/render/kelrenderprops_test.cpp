// Render properties: their records for each document generation in both
// encodings (ids, flags, material and name kept), the model's record with the
// engine's blocks, old and unknown versions, a damaged record kept as bytes
// while the rest of the document reads, undo of the material and name, the
// default names and the default background.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/files/doc_factory.h"
#include "modeling/files/doc_generic.h"
#include "modeling/undo/hook/undo_types.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/program_texts.h"
#include "tests/support/temp_dir.h"
#include "tests/undo/undo_fixture.h"

namespace torvex::test {
namespace {

struct Stream {
    // The mode travels with the file because each FIO and entity call has to be given the encoding
    // the file was written in. The file starts out empty and is closed with the object.
    explicit Stream(signed char m) : mode(m), file(std::tmpfile()) {}
    ~Stream() {
        if (file)
            std::fclose(file);
    }
    // Also serves as the repositioning that C requires between writing to a FILE and reading from
    // it.
    void Rewind() { std::rewind(file); }
    // The size is the current position, not the file's length, so call this right after writing,
    // while the position is still at the end. After a Rewind it would return an empty vector.
    std::vector<uint8_t> Bytes() {
        std::fflush(file);
        std::vector<uint8_t> out(static_cast<std::size_t>(std::ftell(file)));
        Rewind();
        std::fread(out.data(), 1, out.size(), file);
        return out;
    }
    // Starts a new temporary file instead of overwriting, so nothing of the old content can remain
    // behind shorter data. The new file is left at its start, ready to be read.
    void Replace(const std::vector<uint8_t>& bytes) {
        std::fclose(file);
        file = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        Rewind();
    }
    signed char mode;
    FILE* file;
};

// Builds properties whose values can be told apart from the defaults: shadow casting is off where
// a fresh object has it on, and the material is limited to faces 3 and 5. A check after reading
// therefore can't pass merely because the reader left a field alone. The caller owns the result;
// the tests hand it to a unique_ptr or to the model.
kelRenderProps* Dressed(int32_t id, const char* name) {
    auto* material = new kelRenderMaterial("");
    material->SetWholeEntity(0);
    material->Faces() = {3, 5};
    auto* props = new kelRenderProps(material, -1);
    props->Flags().entityId = id;
    props->SetFlag(RENDPROPS_SHADOW_CAST, 0);
    props->SetFlag(RENDPROPS_BACKDROP, 1);
    props->SetName(name);
    return props;
}

// Keeps the render property kinds registered for the length of each test. Without the registration
// DOC_ReadEntity yields a generic carrier, and the casts to the typed classes give null.
class RenderProps : public UndoFixture {
  protected:
    void SetUp() override {
        UndoFixture::SetUp();
        rendprops_Register();
    }
    void TearDown() override {
        rendprops_Unregister();
        UndoFixture::TearDown();
    }
};

TEST_F(RenderProps, RecordsOfEachGenerationRoundTripInBothEncodings) {
    struct Case {
        signed char mode;
        int generation;
        int16_t version;
        bool faces;
    };
    // Each row pairs a document generation with the record version expected for it. The face list
    // survives only in the version 6 rows, generations 9 and 10; for generations 7 and 8 the same
    // faces 3 and 5 are dropped and the list reads back empty.
    const std::vector<Case> cases = {
        {FIO_MODE_TEXT_DOC, 7, 2, false},   {FIO_MODE_TEXT_DOC, 8, 4, false},
        {FIO_MODE_TEXT_DOC, 10, 6, true},   {FIO_MODE_BINARY_DOC, 7, 2, false},
        {FIO_MODE_BINARY_DOC, 8, 4, false}, {FIO_MODE_BINARY_DOC, 9, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.generation));
        std::unique_ptr<kelRenderProps> props(Dressed(77, "Chrome tiles"));
        Stream s(c.mode);
        ASSERT_EQ(props->Write(s.file, s.mode, c.generation), ENT_READ_OK);
        s.Rewind();
        EntListClass read;
        ASSERT_EQ(DOC_ReadEntity(s.file, s.mode, ENT_RENDER_PROPS, 0, read), ENT_READ_OK);
        auto* back = dynamic_cast<kelRenderProps*>(read.HeadEntity());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetId(), 77);
        // Dressed never sets this field, so the 1 has to come from the class or its reader.
        EXPECT_EQ(back->Flags().hiddenState, 1);
        EXPECT_EQ(back->Flag(RENDPROPS_SHADOW_CAST), c.version > 1 ? 0 : 1);
        EXPECT_EQ(back->Flag(RENDPROPS_BACKDROP), 1);
        ASSERT_NE(back->GetMaterial(), nullptr);
        EXPECT_EQ(back->GetMaterial()->GetShaderOfClass(2)->GetTypeName(), "mirror");
        // The entity header keeps the name too; from version 4 the record repeats it.
        EXPECT_STREQ(back->Name(), "Chrome tiles");
        EXPECT_EQ(back->GetMaterial()->Faces(),
                  c.faces ? std::vector<int32_t>({3, 5}) : std::vector<int32_t>());
        read.Clear(1);
    }
}

// Documents kept these records as generic carriers before the kinds were
// registered: a record carried that way and saved again reads the same.
TEST_F(RenderProps, ARecordCarriedAsBytesReadsTheSame) {
    // The order of registration drives this test. The record is written by the typed class, read
    // while the kinds are unregistered so that it becomes a carrier, written again by that
    // carrier, and read once more after registering. The kinds must be registered again before the
    // second read, and stay so for the next pass and for TearDown.
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::unique_ptr<kelRenderProps> props(Dressed(31, "Carried"));
        Stream first(mode);
        ASSERT_EQ(props->Write(first.file, first.mode, 10), ENT_READ_OK);
        first.Rewind();
        rendprops_Unregister();
        EntListClass carried;
        ASSERT_EQ(DOC_ReadEntity(first.file, first.mode, ENT_RENDER_PROPS, 0, carried), ENT_READ_OK);
        // Proves that the carrier really was used; if the typed class had read the record here,
        // the rest would only repeat the plain round trip.
        ASSERT_NE(dynamic_cast<GenericClass*>(carried.HeadEntity()), nullptr);
        Stream second(mode);
        ASSERT_EQ(carried.HeadEntity()->Write(second.file, second.mode, 10), ENT_READ_OK);
        second.Rewind();
        rendprops_Register();
        EntListClass read;
        ASSERT_EQ(DOC_ReadEntity(second.file, second.mode, ENT_RENDER_PROPS, 0, read), ENT_READ_OK);
        auto* back = dynamic_cast<kelRenderProps*>(read.HeadEntity());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetId(), 31);
        EXPECT_STREQ(back->Name(), "Carried");
        EXPECT_EQ(back->Flag(RENDPROPS_SHADOW_CAST), 0);
        ASSERT_NE(back->GetMaterial(), nullptr);
        EXPECT_EQ(back->GetMaterial()->Faces(), std::vector<int32_t>({3, 5}));
        carried.Clear(1);
        read.Clear(1);
    }
}

TEST_F(RenderProps, TheModelRecordKeepsWhatItsVersionHolds) {
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        // Generation 8 stands for the records that lack the environment map, the environment and
        // the foreground record; generation 10 holds them all.
        for (int generation : {8, 10}) {
            SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(generation));
            kelModelRenderProps model;
            model.Flags().entityId = 5;
            model.GetBackground(true);
            model.GetForeground(true);
            // The value 250 lies above 127, so a byte that was sign-extended or cut short in
            // either encoding would show.
            model.GetEnvironmentMap()->bytes = {1, 2, 3, 250};
            // The call is made for its effect: asking for the environment is enough to make the
            // model hold one, and so to have it written.
            model.GetEnvironment();
            model.GetForegroundRecord()->on = 1;
            Stream s(mode);
            ASSERT_EQ(model.Write(s.file, s.mode, generation), ENT_READ_OK);
            // A marker directly behind the record. Reading 4711 back shows that the reader
            // consumed exactly the record, neither stopping short nor running over, even for the
            // generation with fewer blocks.
            FIO_WriteLong(s.file, s.mode, 4711);
            s.Rewind();
            EntListClass read;
            ASSERT_EQ(DOC_ReadEntity(s.file, s.mode, ENT_MODEL_RENDER_PROPS, 1, read), ENT_READ_OK);
            EXPECT_EQ(FIO_ReadLong(s.file, s.mode), 4711);
            auto* back = dynamic_cast<kelModelRenderProps*>(read.HeadEntity());
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetId(), 5);
            EXPECT_EQ(back->IsSubType(), 1);
            EXPECT_EQ(back->GetBackground(false)->GetTypeName(), "plain");
            EXPECT_EQ(back->GetForeground(false)->GetTypeName(), "none");
            // The Has checks come before the getters below, because a getter can create the part
            // it is asked for and would hide that it was missing from the file.
            EXPECT_EQ(back->HasEnvironmentMap(), generation > 8);
            EXPECT_EQ(back->HasEnvironment(), generation > 8);
            // The background record was never asked for on the model, so it must stay absent in
            // both generations.
            EXPECT_EQ(back->HasBackgroundRecord(), false);
            EXPECT_EQ(back->HasForegroundRecord(), generation > 8);
            if (generation > 8) {
                EXPECT_EQ(back->GetEnvironmentMap()->bytes, std::vector<uint8_t>({1, 2, 3, 250}));
                EXPECT_EQ(back->GetEnvironment()->GetTypeName(), "environment");
                EXPECT_EQ(back->GetForegroundRecord()->on, 1);
            }
            read.Clear(1);
        }
    }
}

TEST_F(RenderProps, OldAndUnknownVersions) {
    struct Case {
        int16_t version;
        int read;
        int16_t cast, legacy;
    };
    // Version 1 has no shadow flags, so both keep their default of 1. Version 5 stores them as 0
    // and adds the legacy byte. Versions 7 and 0 lie outside the known range and are declined,
    // leaving the defaults in place, although the bytes written for 7 hold zeros where version 5
    // has its flags.
    for (const Case& c : std::vector<Case>{{1, ENT_READ_OK, 1, 0},
                                           {5, ENT_READ_OK, 0, 1},
                                           {7, ENT_READ_DECLINED, 1, 0},
                                           {0, ENT_READ_DECLINED, 1, 0}}) {
        SCOPED_TRACE(c.version);
        Stream s(FIO_MODE_BINARY_DOC);
        // The record is laid out by hand, since Write can't be asked for an arbitrary version. The
        // returned start must be handed to FIO_EndBlock once the contents are complete.
        const long start = FIO_BeginBlock(s.file, s.mode);
        FIO_WriteShort(s.file, s.mode, c.version);
        FIO_WriteLong(s.file, s.mode, -1);
        // The fields depend on the version. Version 5, for example, gets the short 5, the long -1,
        // one zero byte, four zero flag bytes, the hex field and a final 1, which comes back as
        // LegacyFlag.
        if (c.version > 2)
            FIO_WriteChar(s.file, s.mode, 0);
        if (c.version > 1)
            for (int i = 0; i < 4; ++i)
                FIO_WriteChar(s.file, s.mode, 0);
        FIO_WriteHex(s.file, s.mode, 0);
        if (c.version == 5)
            FIO_WriteChar(s.file, s.mode, 1);
        FIO_EndBlock(s.file, s.mode, start);
        s.Rewind();
        kelRenderProps props;
        EXPECT_EQ(props.ReadData(s.file, s.mode), c.read);
        EXPECT_EQ(props.Flag(RENDPROPS_SHADOW_CAST), c.cast);
        EXPECT_EQ(props.Flag(RENDPROPS_SHADOW_RECEIVE), c.cast);
        EXPECT_EQ(props.LegacyFlag(), c.legacy);
    }
}

TEST_F(RenderProps, ADamagedMaterialIsKeptAsItsBytesAndTheNextRecordReads) {
    {
        const signed char mode = FIO_MODE_BINARY_DOC;
        std::unique_ptr<kelRenderProps> bad(Dressed(1, "Bad"));
        // 123456789 is 0x075BCD15, a byte sequence distinctive enough to be found again in the
        // written record.
        bad->GetMaterial()->Faces() = {123456789};
        std::unique_ptr<kelRenderProps> good(Dressed(2, "Good"));
        Stream s(mode);
        ASSERT_EQ(bad->Write(s.file, s.mode, 10), ENT_READ_OK);
        // The second record follows directly, so it can be read only if the reader steps over the
        // damaged one by its full length.
        ASSERT_EQ(good->Write(s.file, s.mode, 10), ENT_READ_OK);
        std::vector<uint8_t> bytes = s.Bytes();
        // The face count before the one id becomes a count the record cannot hold.
        const uint8_t pattern[] = {0, 0, 0, 1, 0x07, 0x5b, 0xcd, 0x15};
        auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
        ASSERT_NE(at, bytes.end());
        // The big-endian count 00 00 00 01 becomes 00 0F 00 01, which is 983041 faces. The number
        // stays positive, so it has to be refused for its size and not for its sign.
        at[1] = 0x0f;
        s.Replace(bytes);
        ErrorCapture log;
        EntListClass read;
        // Damage inside the record doesn't fail the read: the status is still OK and the record
        // enters the list as a GenericClass, ahead of the good one.
        ASSERT_EQ(DOC_ReadEntity(s.file, s.mode, ENT_RENDER_PROPS, 0, read), ENT_READ_OK);
        ASSERT_EQ(DOC_ReadEntity(s.file, s.mode, ENT_RENDER_PROPS, 0, read), ENT_READ_OK);
        EXPECT_NE(dynamic_cast<GenericClass*>(read.HeadEntity()), nullptr);
        auto* next = dynamic_cast<kelRenderProps*>(read.TailEntity());
        ASSERT_NE(next, nullptr);
        EXPECT_STREQ(next->Name(), "Good");
        EXPECT_TRUE(log.Contains("face count")) << log.Text();
        read.Clear(1);
    }
}

// The model's sun and wireframe records read back with the document; a sun
// whose text runs past the block is refused with a message, and the rest of
// the document opens.
TEST_F(RenderProps, TheModelsSunAndWireframeReadBackAndADamagedSunIsRefused) {
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "whole");
        kelModelRenderProps model;
        model.Flags().entityId = 4;
        model.GetBackgroundRecord()->isOn = 1;
        // 47.5, like the 2.0 below, is exact in binary floating point, so the values can be
        // compared for equality after the round trip.
        model.GetBackgroundRecord()->latitude = 47.5;
        model.GetBackgroundRecord()->presetName = "Morning";
        model.GetForegroundRecord()->edgesWeight = 2.0f;
        std::unique_ptr<kelRenderProps> good(Dressed(5, "Good"));
        Stream s(FIO_MODE_BINARY_DOC);
        ASSERT_EQ(model.Write(s.file, s.mode, 10), ENT_READ_OK);
        ASSERT_EQ(good->Write(s.file, s.mode, 10), ENT_READ_OK);
        std::vector<uint8_t> bytes = s.Bytes();
        // Both passes go through Bytes and Replace, so this single byte is all that differs
        // between them.
        if (damaged) {
            const std::string name = "Morning";
            auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
            ASSERT_NE(at, bytes.end());
            // The bytes are big-endian, so this is the second lowest byte of the count, which
            // becomes at least 0x7F00, or 32512.
            at[-2] = 0x7f;  // the name's count, far past the block
        }
        s.Replace(bytes);
        ErrorCapture log;
        EntListClass read;
        // The status is OK for the damaged record as well, which lets the document go on to the
        // next one. The refusal shows only in the missing typed object and in the logged error.
        ASSERT_EQ(DOC_ReadEntity(s.file, s.mode, ENT_MODEL_RENDER_PROPS, 1, read), ENT_READ_OK);
        ASSERT_EQ(DOC_ReadEntity(s.file, s.mode, ENT_RENDER_PROPS, 0, read), ENT_READ_OK);
        auto* next = dynamic_cast<kelRenderProps*>(read.TailEntity());
        ASSERT_NE(next, nullptr);
        EXPECT_STREQ(next->Name(), "Good");
        auto* back = dynamic_cast<kelModelRenderProps*>(read.HeadEntity());
        EXPECT_EQ(back == nullptr, damaged);
        EXPECT_EQ(log.ErrorLines().empty(), !damaged) << log.Text();
        if (back) {
            EXPECT_EQ(back->GetBackgroundRecord()->isOn, 1);
            EXPECT_EQ(back->GetBackgroundRecord()->latitude, 47.5);
            EXPECT_EQ(back->GetBackgroundRecord()->presetName, "Morning");
            EXPECT_EQ(back->GetForegroundRecord()->edgesWeight, 2.0f);
        }
        read.Clear(1);
    }
}

TEST_F(RenderProps, UndoBringsBackTheMaterialTheFlagsAndTheName) {
    kelRenderProps* props = Dressed(9, "Old");
    model_.Append(props);
    ASSERT_TRUE(history_.InitList("Change", 1));
    // Must come before the changes and between InitList and CloseList: it records the state that
    // PerformUndo brings back. Changes made ahead of it would already be part of that state.
    props->Undo(UNDO_MISC_DATA, 0);
    props->SetFlag(RENDPROPS_BACKDROP, 0);
    props->SetName("New");
    props->GetMaterial()->Faces() = {7};
    // Gives the material a class 5 shader that it lacked before, so undo has to remove a shader
    // and not just restore a number.
    props->GetMaterial()->SetScale(6.0);
    history_.CloseList();

    history_.PerformUndo(0);
    double scale = 0;
    EXPECT_STREQ(props->Name(), "Old");
    EXPECT_EQ(props->Flag(RENDPROPS_BACKDROP), 1);
    EXPECT_EQ(props->GetMaterial()->Faces(), std::vector<int32_t>({3, 5}));
    // Null shows that the shader added by SetScale is gone, not merely reset to another scale.
    EXPECT_EQ(props->GetMaterial()->GetShaderOfClass(5), nullptr);
    history_.PerformRedo();
    EXPECT_STREQ(props->Name(), "New");
    EXPECT_EQ(props->GetMaterial()->Faces(), std::vector<int32_t>({7}));
    ASSERT_NE(props->GetMaterial()->GetShaderOfClass(5), nullptr);
    EXPECT_TRUE(props->GetMaterial()->GetShaderOfClass(5)->GetArgDouble("scale", &scale));
    EXPECT_NEAR(scale, 6.0, 1e-6);
}

TEST_F(RenderProps, DefaultNamesKeepWithinSeventyEightCharacters) {
    TempDir dir;
    FolderRoots roots(dir.path().string());
    // Texts are numbered from 1, so the vector has to reach RENDPROPS_STR_NAME entries and the
    // text for that number sits at the index one below it.
    std::vector<std::string> texts(RENDPROPS_STR_NAME);
    texts[RENDPROPS_STR_NAME - 1] = "Render Properties";
    WriteEnglishTexts((dir.path() / "share").string(), NumberedLanguageFile(texts));
    // The folder roots and the text file must be in place first, because the texts are loaded from
    // there.
    ASSERT_NE(IString_Init(), 0);
    kelRenderProps plain;
    plain.Flags().entityId = 12;
    // With the last argument 1 a suffix is added; lacking a material name, it is the entity id,
    // 12. With 0 the bare text is returned. No buffer is given, yet the result is usable.
    EXPECT_STREQ(plain.DefaultName(nullptr, 0, 1), "Render Properties_12");
    EXPECT_STREQ(plain.DefaultName(nullptr, 0, 0), "Render Properties");
    const std::string path = dir.file("m.tsm");
    // "Render Properties" has 17 characters and the underscore makes 18, so a 60-letter name gives
    // exactly 78 and is kept. With 61 letters it would be 79, and the whole suffix is dropped
    // instead of being cut.
    for (const auto& [name, expected] : std::vector<std::pair<std::string, std::string>>{
             {"Chrome", "Render Properties_Chrome"},
             {std::string(60, 'n'), "Render Properties_" + std::string(60, 'n')},
             {std::string(61, 'n'), "Render Properties"}}) {
        WriteFileBytes(path, "[Material]\nCategory=Metal\nName=" + name + "\n");
        // Each pass rewrites the same path, so cached contents must be dropped or the material
        // would be read with the previous name.
        IniFile_FlushAll();
        kelRenderProps dressed(new kelRenderMaterial(path.c_str()));
        EXPECT_EQ(dressed.DefaultName(nullptr, 0, 1), expected);
        char small[8] = "";
        // Eight bytes hold seven characters and the terminator, so the text is cut after the
        // space.
        EXPECT_STREQ(dressed.DefaultName(small, sizeof small, 1), "Render ");
    }
    IString_Term();
}

TEST_F(RenderProps, TheDefaultBackgroundIsThePreferencesColour) {
    kelModelRenderProps model;
    // Passing false only looks, so a new model answers null and DefaultBackground gives 0. Passing
    // true creates the background when there is none.
    EXPECT_EQ(model.GetBackground(false), nullptr);
    EXPECT_EQ(model.DefaultBackground(), 0);
    kelShaderBackground* bg = model.GetBackground(true);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(model.DefaultBackground(), 1);
    // The expected colour is taken from the preferences port and not written out here, so the test
    // holds whatever the port supplies.
    Color8 colour, expected = prefs_Port().GetBackgroundColor();
    EXPECT_TRUE(bg->GetArgColor("colour", &colour));
    EXPECT_TRUE(colour == expected);
    // A second request must return the existing object; a new one would leave pointers such as bg
    // stale and lose changes made through them.
    EXPECT_EQ(model.GetBackground(true), bg);
}

}  // namespace
}  // namespace torvex::test
