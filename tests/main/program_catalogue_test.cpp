// The parts catalogue under the program's wiring: the plug-in loader against
// a stand-in plug-in, the palette's command codes, part files read into one
// solid, and the callbacks through which the catalogue inserts, changes and
// queries parts, each one undo step and a failed one leaving nothing behind.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/queries/measure.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/calculations/calculation.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/cad_entities/solids/solid_primitives.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/drafting/patterns/pattern_table.h"
#include "modeling/files/catalogue/c3d_insert.h"
#include "modeling/files/catalogue/c3d_reader.h"
#include "modeling/files/catalogue/catalogue_callbacks.h"
#include "modeling/files/catalogue/catalogue_library.h"
#include "modeling/files/catalogue/catalogue_link.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/catalogue/catalogue_palette.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_fonts.h"
#include "tests/main/program_doc_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

namespace fs = std::filesystem;

// ---- the loader ----

// The stand-in's call log while it is loaded; empty when it is not.
std::string FakeLog(const std::string& path) {
    // RTLD_NOLOAD hands back a handle just when the library is already resident, so asking for the
    // log can never load it. A null handle therefore means that the library is not loaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return "";
    auto log = reinterpret_cast<const char* (*)()>(dlsym(handle, "fake_Log"));
    // The text is copied into a string before the handle is closed, because the pointer from the
    // library need not outlive it.
    std::string text = log != nullptr ? log() : "";
    // A successful dlopen adds a reference even with RTLD_NOLOAD. Without this dlclose the library
    // would stay resident after cadis_Shutdown, and the later check that it is freed would fail.
    dlclose(handle);
    return text;
}

// Each case prepares one folder and expects the same refusal: the start answers 0 and leaves no
// library object. The cases differ in the count of error lines: a missing folder is an ordinary
// state and logs nothing, while a file that is there but unfit logs one.
TEST(CatalogueLink, FindsLoadsLogsInAndRefusesWhatItMustNot) {
    enum Setup { None, NotALibrary, WorldWritable, OutsideLink, WithoutLogout };
    const struct {
        const char* name;
        Setup setup;
        size_t errors;
    } cases[] = {
        {"no catalogue folder", None, 0},
        {"a file that is not a shared library", NotALibrary, 1},
        {"a library others can write", WorldWritable, 1},
        {"a link to a library outside the folder", OutsideLink, 1},
        {"a library without LogoutCad", WithoutLogout, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps the library file of one from being found by the next.
        TempDir dir;
        const fs::path folder = dir.path() / "CAdis";
        const fs::path target = folder / "InterJet.so";
        if (c.setup != None)
            fs::create_directories(folder);
        if (c.setup == NotALibrary)
            std::ofstream(target) << "not a library\n";
        if (c.setup == WorldWritable) {
            fs::copy_file(TORVEX_FAKE_INTERJET, target);
            // The mode is set explicitly because a copied file takes over the permissions of its
            // source. chmod is not narrowed by the umask, so the write bit for others is certain
            // to be set.
            chmod(target.c_str(), 0777);
        }
        if (c.setup == OutsideLink) {
            fs::copy_file(TORVEX_FAKE_INTERJET, dir.path() / "elsewhere.so");
            // The link carries the expected name inside the folder, but it resolves to a file one
            // level above it. The target is a copy of the same library, so its place is the one
            // thing that differs from a good setup.
            fs::create_symlink(dir.path() / "elsewhere.so", target);
        }
        if (c.setup == WithoutLogout)
            fs::copy_file(TORVEX_FAKE_INTERJET_NOLOGOUT, target);
        // The capture starts after the setup, so the count covers what the start itself logs.
        ErrorCapture errors;
        EXPECT_EQ(cadis_InitFrom(folder.string(), "torvex.exe"), 0);
        EXPECT_EQ(cadis_Library(), nullptr);
        EXPECT_EQ(errors.lines().size(), c.errors) << errors.Text();
        if (c.setup == WithoutLogout)
            EXPECT_TRUE(errors.Contains("LogoutCad"));
        // Shutdown is called after a failed start too, so each case begins from the same unloaded
        // state.
        cadis_Shutdown();
    }
    // This machine's settings configure no catalogue: the start answers 0.
    EXPECT_EQ(cadis_Init("torvex.exe"), 0);
    EXPECT_EQ(cadis_Library(), nullptr);
}

TEST(CatalogueLink, TheLoginTheStartCallsTheCommandsAndTheEnd) {
    TempDir dir;
    // The settings name the shared files folder; the catalogue is its "CAdis".
    const std::string ini = dir.file("dialogs.ini");
    {
        // The inner block ends the life of the IniFile before cadis_Folder reads the same path.
        IniFile file(ini, true);
        file.WriteString(CADIS_SETTINGS_SECTION, CADIS_SETTINGS_ENTRY, (dir.path().string() + "/").c_str());
    }
    // The entry ends in a slash, yet the expected folder has a single separator: "/tmp/x/" gives
    // "/tmp/x/CAdis".
    const std::string folder = cadis_Folder(ini);
    EXPECT_EQ(folder, (dir.path() / "CAdis").string());
    fs::create_directories(folder);
    const std::string path = folder + "/InterJet.so";
    fs::copy_file(TORVEX_FAKE_INTERJET, path);

    ErrorCapture errors;
    // This and the next check are assertions that end the test, because the lines below call
    // through the library pointer.
    ASSERT_EQ(cadis_InitFrom(folder, "torvex.exe"), 1);
    ASSERT_NE(cadis_Library(), nullptr);
    EXPECT_EQ(FakeLog(path),
              "LoginCad(torvex.exe,33,7,TS,3,3,MSPTS,75,33);Set2dFileType(2);ReadConfiguration;"
              "SetOptions(0,0,mspts,0,0);");
    // Each palette item hands its code over; the last opens the options.
    const int codes[CATALOGUE_ITEM_COUNT] = {0, 5, 4, 1, 2, 3, 3, 6, 7, 8, 10, -1};
    std::string expected = FakeLog(path);
    for (int16_t item = 0; item < CATALOGUE_ITEM_COUNT; ++item) {
        EXPECT_EQ(catalogue_ItemCode(item), codes[item]) << item;
        // The last item has the code -1, which is not a function number and is never passed to the
        // library. Two neighbouring items share the code 3, so that call is expected twice.
        if (codes[item] >= 0) {
            cadis_Library()->CallUTFunction(codes[item]);
            expected += "CallUTFunction(" + std::to_string(codes[item]) + ");";
        }
    }
    cadis_Library()->ShowOptionsDialog();
    // The whole log is compared, so a missing, repeated or misplaced call anywhere since the login
    // shows up here.
    EXPECT_EQ(FakeLog(path), expected + "ShowOptionsDialog;");
    EXPECT_TRUE(errors.lines().empty()) << errors.Text();

    cadis_Shutdown();
    EXPECT_EQ(cadis_Library(), nullptr);
    EXPECT_EQ(FakeLog(path), "") << "the library is freed";
    cadis_Shutdown();  // a second end is harmless

    // Without a loaded library a wrapper answers 0 with its log line.
    CInterJetLibrary idle;
    // An object that has loaded nothing must answer without calling through an unset function
    // pointer. The log line names the condition that failed.
    EXPECT_EQ(idle.CallUTFunction(1), 0);
    EXPECT_TRUE(errors.Contains("mhInst != NULL"));
}

// ---- the part file text ----

TEST(CatalogueScript, LinesFieldsAndKeywords) {
    // In each row, clean is both the parser's answer and the absence of diagnostics, and commands
    // counts the lines that were kept. A faulty line is dropped: "box,1,10,,30" ends its fields at
    // the empty one, which leaves two of the four a box needs. The range check follows truncation,
    // so 2147483647.9 becomes 2147483647 and still passes.
    const struct {
        const char* name;
        const char* text;
        bool clean;
        size_t commands;
    } cases[] = {
        {"keyword case ignored", "BOX,1,10,20,30\nbox,1,10,20,30\n", true, 2},
        {"a primitive numbered -1000 skipped", "box,-1000,1,1,1\n", true, 0},
        {"a Boolean numbered -1000 kept", "subtract,-1000,2\n", true, 1},
        {"an empty field ends the fields", "box,1,10,,30\n", false, 0},
        {"a trailing comma ends them too", "sphere,1,\n", false, 0},
        {"an unknown keyword", "frobnicate,1,2\n", false, 0},
        {"a leading comma is not a separator", ",box,1,2,3,4\n", false, 0},
        {"CR LF, CR alone and no last line end", "box,1,1,1,1\r\nsphere,2,3\rcone,3,1,2,0", true, 3},
        {"profile curves", "#circle,0,0,0,0\n#line,0,0,0,1,0,0\n#arc,0,0,0,1,0,1\n", true, 3},
        {"profiles and sweeps",
         "#circle,0,0,0,2\nextrude,1,5,0\n#line,0,0,0,1,0,0\nrevolve,2,0,0,0,0,1,0,1\n", true, 4},
        {"a sweep short of fields", "revolve,2,0,0,0,0,1,0\n", false, 0},
        {"a number beyond reach", "sphere,1,1e400\nbox,2,1,1e13,1\n", false, 0},
        // Solid numbers are integers: one that is none once truncated is refused.
        {"a primitive's number beyond an int", "sphere, 77777777777, 5\n", false, 0},
        {"a move's number below an int", "move,-2147483649,0,0,0,1,1,1\n", false, 0},
        {"a Boolean's second number beyond an int", "union,1,2147483648\n", false, 0},
        {"the largest ints", "union,2147483647.9,-2147483648.9\n", true, 1},
        {"blank lines", "\n  \n\n", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        C3DScript script;
        std::vector<std::string> diagnostics;
        // The length is passed beside the text and leaves out the terminating null, so the parser
        // has to work from the length.
        EXPECT_EQ(cadis_ParseC3D(c.text, std::strlen(c.text), &script, &diagnostics), c.clean);
        EXPECT_EQ(script.commands.size(), c.commands);
        EXPECT_EQ(diagnostics.empty(), c.clean);
    }
    // The refusal names the line and its command.
    std::vector<std::string> refused;
    const char* far = "box,1,1,1,1\nsphere, 77777777777, 5\n";
    // The script pointer may be null when just the verdict and the diagnostics are wanted. The
    // calls below leave out the diagnostics in the same way.
    EXPECT_FALSE(cadis_ParseC3D(far, std::strlen(far), nullptr, &refused));
    ASSERT_EQ(refused.size(), 1u);
    // rfind with position 0 tests for a prefix. Lines count from 1, so the sphere in the second
    // line is reported as "2: ".
    EXPECT_EQ(refused[0].rfind("2: ", 0), 0u) << refused[0];
    EXPECT_NE(refused[0].find("sphere"), std::string::npos) << refused[0];
    C3DScript script;
    const char* box = "BOX,7,10,20,30";
    ASSERT_TRUE(cadis_ParseC3D(box, std::strlen(box), &script, nullptr));
    EXPECT_EQ(script.commands[0].keyword, C3DKeyword::Box);
    // The keyword is not among the fields. The solid's number comes first, as a double like the
    // sizes after it.
    EXPECT_EQ(script.commands[0].fields, (std::vector<double>{7, 10, 20, 30}));
    // A line keeps its first 1022 characters: the last field beyond them is lost.
    const std::string longLine = "box,1,1,1" + std::string(1100, ' ') + ",1";
    // The text before the blanks has 9 characters, so the last comma comes after 1109 characters,
    // beyond the 1022 that are kept. The box is left with three fields and is refused.
    EXPECT_FALSE(cadis_ParseC3D(longLine.data(), longLine.size(), nullptr, nullptr));
    const std::string shortLine = "box,1,1,1" + std::string(900, ' ') + ",1";
    // With 900 blanks the whole line is 911 characters long, so the fourth field survives and the
    // box is complete.
    EXPECT_TRUE(cadis_ParseC3D(shortLine.data(), shortLine.size(), nullptr, nullptr));
}

// ---- the callbacks on a model ----

std::vector<std::string> g_boxes;

// Stands in for the message box: it records the text, a null one as empty, and answers 0 at once,
// so no test waits for a user. The tests read g_boxes to learn whether a failure was told, and how
// often.
int16_t RecordBox(const char* text, const char*, uint16_t) {
    g_boxes.emplace_back(text != nullptr ? text : "");
    return 0;
}

// Cubic millimetres in a cubic inch, about 16387.064. Scripts give sizes in millimetres and the
// model holds inches, so each expected volume is divided by this: a cube of 10 mm is 1000 /
// 16387.064, about 0.061.
constexpr double kInch3 = 25.4 * 25.4 * 25.4;

// Adds to the document fixture what the callbacks work on: an undo list, a selection and a
// recorder in place of message boxes. Each test inserts through the callbacks and then looks at
// the model list, the undo count and the recorded texts.
class CatalogueParts : public ProgramDocFixture {
  protected:
    void SetUp() override {
        ProgramDocFixture::SetUp();
        g_boxes.clear();
        msgbox_SetAnswerHook(RecordBox);
        undo_SetCurrent(&history);
        // A selection may already exist. The fixture creates one just when there is none, and
        // remembers that, so that TearDown deletes nothing it did not make.
        ownSelection_ = gSelect == nullptr;
        if (ownSelection_)
            selection_Create();
        // The walk behind GetPart keeps its place between calls, so it is reset here to keep one
        // test from starting where another stopped.
        cadis_ResetCursor();
    }
    void TearDown() override {
        if (ownSelection_)
            selection_Delete();
        // The undo list is a member of the fixture and dies after TearDown. It is taken out of use
        // here so that no global pointer to it is left behind.
        undo_SetCurrent(nullptr);
        msgbox_SetAnswerHook(nullptr);
        ProgramDocFixture::TearDown();
    }

    std::string Script(const std::string& name, const std::string& text) {
        // Binary mode writes the line ends exactly as given. The stream is a temporary, so the
        // file is flushed and closed before the path is returned. An existing file of that name is
        // overwritten, which lets the tests reuse one name.
        std::ofstream(dir.file(name), std::ios::binary) << text;
        return dir.file(name);
    }
    // An entity that was deleted or undone can stay in the model list with its state changed, so
    // being in the list is not enough. The cast gives null for entities of other types, which are
    // skipped.
    std::vector<SolidClass*> LiveSolids() const {
        std::vector<SolidClass*> solids;
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
            if (auto* s = dynamic_cast<SolidClass*>(e->GetEntity());
                s != nullptr && s->Flags().DeleteState() == ENT_LIVE)
                solids.push_back(s);
        return solids;
    }
    // Counts every element of the list, whatever its type or state. That makes it stricter than
    // LiveSolids: an operand that was merely marked as deleted would still be counted.
    size_t ModelSize() const {
        size_t n = 0;
        for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
            ++n;
        return n;
    }
    static double Volume(SolidClass* s) {
        // The start value of -1 is no possible volume, so a measurement that writes nothing cannot
        // pass for an empty body.
        double v = -1;
        GEI_BodyVolume(s->data.Body, &v);
        return v;
    }
    // Writes the script to part.c3d and inserts it, with 1 as the answer for success. The key is
    // what cadis_FindPart looks for afterwards, so tests that insert several parts give each its
    // own.
    int Insert(const std::string& text, const char* key, const char* protocol = "P") {
        return InsertPart(Script("part.c3d", text).c_str(), key, protocol, 0, 0, "Part", 0, 0);
    }

    UndoList history;
    bool ownSelection_ = false;
};

TEST_F(CatalogueParts, BoxMinusCylinderIsOneSolidOneUndoStepAndTheFileGoes) {
    // The block's centre decides where the cylinder must stand to pass through it.
    BlockClass probe(Pt3D(0, 0, 0), 10, 10, 10);
    SolidSizes3 sizes;
    Pt3D centre;
    // The probe is a local block that is never added to the model. It is there to tell where a
    // block's centre lies, and it does not disturb the counts below.
    Solid_GetBlockParams(probe, &sizes, &centre);
    // The cylinder is 200 long and its foot goes 100 below the block's centre. It then reaches 100
    // above it as well, well past the 10 mm block at both ends, so the hole goes right through.
    const std::string move = "move,2,0,0,0," + std::to_string(centre.x) + "," + std::to_string(centre.y) +
                             "," + std::to_string(centre.z - 100) + "\n";
    const std::string path =
        Script("part.c3d", "box,1,10,10,10\ncylinder,2,3,200\n" + move + "subtract,1,2\n");
    ASSERT_EQ(InsertPart(path.c_str(), "KEY", "PROTO", 0, 0, "Bolt", 0, 0), 1)
        << (g_boxes.empty() ? "" : g_boxes[0]);
    EXPECT_FALSE(fs::exists(path)) << "the part file is deleted";
    ASSERT_EQ(LiveSolids().size(), 1u);
    // LiveSolids would also give 1 if the box and the cylinder had stayed in the list marked as
    // deleted. This count shows that they are gone from it.
    EXPECT_EQ(ModelSize(), 1u) << "the operands left the model";
    SolidClass* part = LiveSolids()[0];
    EXPECT_EQ(*part->data.PartKey, "KEY");
    EXPECT_EQ(*part->data.PartText, "PROTO");
    EXPECT_STREQ(part->Name(), "Bolt");
    EXPECT_EQ(part->IsSubType(), CADIS_PART_SUBTYPE);
    // A hole of radius 3 through 10 mm removes about 282.74 of the 1000 cubic millimetres, which
    // leaves 717.26, or about 0.0438 cubic inches.
    EXPECT_NEAR(Volume(part), (1000.0 - std::numbers::pi * 9.0 * 10.0) / kInch3, 1e-9);
    EXPECT_EQ(cadis_FindPart("KEY"), part);
    EXPECT_EQ(history.CountUndo(), 1);
    // One call must take back the whole insertion, although the script made two solids, moved one
    // and subtracted it.
    history.PerformUndo(0);
    EXPECT_TRUE(LiveSolids().empty()) << "Undo removes exactly the part";
}

TEST_F(CatalogueParts, ARotationAndThePrimitivesSizes) {
    // The box is turned by half a circle, which must leave its 10 x 20 x 30 volume at 6000. The
    // cone of height 6 with radii 2 and 1 is a frustum: pi * 6 / 3 * (4 + 2 + 1) = 14 pi, about
    // 43.98 cubic millimetres.
    const struct {
        const char* script;
        double volume;
    } cases[] = {
        {"box,1,10,20,30\nrotatez,1,0,0,0,3.141592653589793\n", 6000.0},
        {"sphere,4,2\n", 4.0 / 3.0 * std::numbers::pi * 8.0},
        {"cone,3,6,2,1\n", std::numbers::pi * 6.0 / 3.0 * (4.0 + 2.0 + 1.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The script text doubles as the part's key. The earlier parts stay in the model, so the
        // key is what picks out the one just made.
        ASSERT_EQ(Insert(c.script, c.script), 1) << (g_boxes.empty() ? "" : g_boxes.back());
        EXPECT_NEAR(Volume(cadis_FindPart(c.script)), c.volume / kInch3, 1e-9);
    }
}

TEST_F(CatalogueParts, ProfilesSweptIntoSolids) {
    // The radius at the top of the drafted cylinder: 2 + 10 * tan(0.1), about 3.003.
    const double kTop = 2.0 + 10.0 * std::tan(0.1);
    // Four lines form a closed outline from x = 1 to 2 and y = 0 to 3, an area of 3. Extruded by 5
    // it gives 15; turned once about the Y axis it gives a ring of pi * (4 - 1) * 3 = 9 pi.
    const std::string square = "#line,1,0,0,2,0,0\n#line,2,0,0,2,3,0\n#line,2,3,0,1,3,0\n#line,1,3,0,1,0,0\n";
    const struct {
        const char* name;
        std::string script;
        double volume;
    } cases[] = {
        {"a circle extruded", "#circle,0,0,0,2\nextrude,1,10,0\n", std::numbers::pi * 4.0 * 10.0},
        {"a rectangle extruded", square + "extrude,1,5,0\n", 15.0},
        {"a rectangle turned about Y", square + "revolve,1,0,0,0,0,1,0,6.283185307179586\n",
         std::numbers::pi * 3.0 * 3.0},
        // The draft widens the circle of radius 2 to 2 + 10 tan 0.1 at the top.
        {"a circle extruded with a draft", "#circle,0,0,0,2\nextrude,1,10,0.1\n",
         std::numbers::pi * 10.0 / 3.0 * (4.0 + 2.0 * kTop + kTop * kTop)},
        {"an extrusion in a Boolean", "#circle,0,0,0,1\nextrude,1,10,0\nbox,2,100,100,100\nsubtract,2,1\n",
         0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes are cleared for each case so that a failure prints its own message and not one
        // from an earlier case.
        g_boxes.clear();
        ASSERT_EQ(Insert(c.script, c.name), 1) << (g_boxes.empty() ? "" : g_boxes.back());
        SolidClass* part = cadis_FindPart(c.name);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->IsSubType(), CADIS_PART_SUBTYPE);
        // A volume of 0 in the table means that no exact value is given, as for the Boolean; there
        // it is enough that the solid has some volume.
        if (c.volume > 0)
            EXPECT_NEAR(Volume(part), c.volume / kInch3, 1e-9);
        else
            EXPECT_GT(Volume(part), 0.0);
    }
    // Each case must add exactly one entity, so the list is as long as the table. A leftover
    // curve, region or axis would make it longer.
    EXPECT_EQ(ModelSize(), std::size(cases)) << "no profile curve, region or axis stays in the model";
}

TEST_F(CatalogueParts, DamagedScriptsAndBadCallsLeaveNothingBehind) {
    // One good part is in the model first, so the checks also show that a failed insertion does
    // not touch what was already there.
    Insert("box,1,1,1,1\n", "KEPT");
    const size_t before = ModelSize();
    const int undos = history.CountUndo();
    // The last column tells two kinds of failure apart. A line that cannot be read or carried out
    // shows one message box; a script that runs to its end but does not leave exactly one solid
    // answers 0 without a box.
    const struct {
        const char* name;
        std::string script;
        size_t messages;
    } scripts[] = {
        {"an unknown keyword", "box,1,1,1,1\nfrobnicate,1\n", 1},
        {"a missing field", "box,1,1,1,1\nbox,2,1,,1\n", 1},
        {"a solid never made", "box,1,1,1,1\nmove,9,0,0,0,1,1,1\n", 1},
        {"a solid number beyond an int", "box,1,1,1,1\nsphere,77777777777,5\n", 1},
        {"two solids left", "box,1,1,1,1\nbox,2,1,1,1\n", 0},
        {"an extrusion without a profile", "extrude,1,5,0\n", 0},
        {"a draft the kernel cannot make", "#circle,0,0,0,2\nextrude,1,10,1.5707963267948966\n", 1},
    };
    for (const auto& c : scripts) {
        SCOPED_TRACE(c.name);
        g_boxes.clear();
        EXPECT_EQ(Insert(c.script, "NEW"), 0);
        EXPECT_EQ(ModelSize(), before);
        EXPECT_EQ(history.CountUndo(), undos);
        EXPECT_EQ(g_boxes.size(), c.messages);
    }
    // The characters within the limit hold no terminating null, which is how a caller's
    // unterminated buffer looks. The string is 16 longer than the limit and ends in a null of its
    // own, so a slightly longer read stays inside its memory.
    std::string unterminated(CADIS_TEXT_LIMIT + 16, 'a');
    // The script itself is good, so in the case of the unterminated name it is the name that is
    // refused.
    const std::string path = Script("ok.c3d", "box,1,1,1,1\n");
    const struct {
        const char* name;
        std::function<int()> call;
    } calls[] = {
        {"no path", [] { return InsertPart(nullptr, "K", "P", 0, 0, "N", 0, 0); }},
        {"a part file that does not exist",
         [&] { return InsertPart(dir.file("none.c3d").c_str(), "K", "P", 0, 0, "N", 0, 0); }},
        {"an unterminated name",
         [&] { return InsertPart(path.c_str(), "K", "P", 0, 0, unterminated.data(), 0, 0); }},
        {"a change of an unknown key",
         [&] { return ChangePart(path.c_str(), "NOPE", "P", 0, 0, "N", 0, 0); }},
        {"a negative size",
         [] {
             // Both buffers are real, which leaves the negative size as the one bad argument.
             char k[8], p[8];
             int size = -1;
             return GetPart(k, p, &size);
         }},
        {"a protocol of an unknown key",
         [] {
             char b[8];
             int size = 8;
             return GetProtocol("NOPE", b, &size);
         }},
        {"a null key", [] { return ConnectProtocol(nullptr, "P"); }},
        {"a shaft change", [] { return ChangeShaft(0, 0, 0, 0, 0, 0, 0); }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        ErrorCapture errors;
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(ModelSize(), before);
        EXPECT_EQ(history.CountUndo(), undos);
        // Each refusal logs exactly one line. The shaft change is left out of this check; for it,
        // just the answer 0 and the unchanged model and history are tested.
        if (std::string(c.name) != "a shaft change")
            EXPECT_EQ(errors.lines().size(), 1u) << errors.Text();
    }
}

// File > Insert Catalogue Part on a chosen file: one solid named after the
// file, kept as the file built it, in millimetres scaled to inches, one undo
// step; the file stays. A file that leaves no single solid, or none at all,
// says so and leaves the model and the history as they were.
TEST_F(CatalogueParts, TheFileMenusInsertionNamesThePartAfterItsFile) {
    // The ending is matched without regard to case and is removed as often as it occurs, so
    // "twice.c3d.c3d" becomes "twice". A name without the ending stays whole.
    const struct {
        const char* file;
        const char* name;
    } names[] = {
        {"Bracket.c3d", "Bracket"}, {"Bracket.C3D", "Bracket"},       {"twice.c3d.c3d", "twice"},
        {"mixed.C3d.c3D", "mixed"}, {"no extension", "no extension"},
    };
    for (const auto& n : names)
        EXPECT_EQ(doc_CatalogPartName(n.file), n.name) << n.file;

    const std::string path = Script("Bracket.c3d", "box,1,100,80,60\n");
    FileSpec spec;
    spec.SetFolderAndName(dir.path().string() + "/", "Bracket.c3d");
    // Unlike InsertPart, which deletes the script it was given, this path reads a file that
    // belongs to the user and must leave it in place.
    ASSERT_EQ(doc_InsertCatalogPartFile(spec), 1) << (g_boxes.empty() ? "" : g_boxes[0]);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_TRUE(fs::exists(path)) << "the user's part file is deleted";
    ASSERT_EQ(LiveSolids().size(), 1u);
    SolidClass* part = LiveSolids()[0];
    EXPECT_STREQ(part->Name(), "Bracket");
    EXPECT_NE(part->IsSubType(), CADIS_PART_SUBTYPE) << "a part from a file is marked as the catalogue's";
    EXPECT_NEAR(Volume(part), 100.0 * 80.0 * 60.0 / kInch3, 1e-9);
    EXPECT_EQ(history.CountUndo(), 1);
    history.PerformUndo(0);
    EXPECT_TRUE(LiveSolids().empty()) << "Undo removes exactly the part";

    // The baseline is taken after the undo, so whatever the undone part leaves in the list is
    // already counted.
    const size_t before = ModelSize();
    const int undos = history.CountUndo();
    // The three scripts end with two solids, with none, and with a line that cannot be read.
    // InsertPart stays silent for the first two, but here the user chose the file, so each failure
    // must show exactly one box that names it.
    for (const char* script : {"box,1,1,1,1\nbox,2,1,1,1\n", "extrude,1,5,0\n", "frobnicate,1\n"}) {
        SCOPED_TRACE(script);
        g_boxes.clear();
        Script("Bad.c3d", script);
        spec.SetFolderAndName(dir.path().string() + "/", "Bad.c3d");
        EXPECT_EQ(doc_InsertCatalogPartFile(spec), 0);
        EXPECT_EQ(ModelSize(), before);
        EXPECT_EQ(history.CountUndo(), undos);
        ASSERT_EQ(g_boxes.size(), 1u) << "the failure is not told, or told twice";
        EXPECT_NE(g_boxes[0].find("Bad.c3d"), std::string::npos) << g_boxes[0];
    }
    g_boxes.clear();
    spec.SetFolderAndName(dir.path().string() + "/", "Missing.c3d");
    EXPECT_EQ(doc_InsertCatalogPartFile(spec), 0);
    EXPECT_EQ(g_boxes.size(), 1u) << "a missing file is not told";
}

TEST_F(CatalogueParts, ChangeReplacesThePartKeepingItsLayerAndUndoBringsItBack) {
    ASSERT_EQ(Insert("box,1,10,10,10\n", "K", "OLD"), 1);
    SolidClass* old = cadis_FindPart("K");
    // The layer is set after the insertion, as if the user had moved the part. The new solid can
    // have layer 3 only if the change takes it over from the old one.
    old->Flags().layer = 3;
    ASSERT_EQ(ChangePart(Script("new.c3d", "sphere,1,5\n").c_str(), "K", "NEW", 0, 0, "N", 0, 0), 1);
    SolidClass* made = cadis_FindPart("K");
    ASSERT_NE(made, old);
    EXPECT_EQ(old->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(made->Flags().layer, 3);
    EXPECT_EQ(*made->data.PartText, "NEW");
    EXPECT_EQ(LiveSolids().size(), 1u);
    // The insertion is one step and the change is another, although the change both deletes a
    // solid and adds one.
    EXPECT_EQ(history.CountUndo(), 2);
    history.PerformUndo(0);
    // The pointers are compared: Undo revives the very solid that was marked as deleted, not a
    // copy of it.
    EXPECT_EQ(cadis_FindPart("K"), old);
    EXPECT_EQ(LiveSolids().size(), 1u);
}

TEST_F(CatalogueParts, GetPartWalksTheSelectionAndProtocolsHaveTheirOrder) {
    ASSERT_EQ(Insert("box,1,1,1,1\n", "SCREW", "M6x20"), 1);
    SolidClass* part = cadis_FindPart("SCREW");
    // This block has no catalogue key. It is selected before the screw, so the walk has to pass
    // over it to reach the part.
    auto* plain = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
    ModelList->Append(plain);
    gSelect->Select(plain, false, 1, false);
    gSelect->Select(part, false, 1, false);

    char key[16], protocol[16];
    // The size counts the terminating null: "M6x20" has 5 characters and needs 6. The refused call
    // writes 6 into size and does not move on, so the same call repeated then delivers the part.
    int size = 5;  // exactly the protocol's length: too small
    EXPECT_EQ(GetPart(key, protocol, &size), 0);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(GetPart(key, protocol, &size), 1);
    EXPECT_STREQ(key, "SCREW");
    EXPECT_STREQ(protocol, "M6x20");
    // Both the end of the walk and a buffer that is too small answer 0. The size tells them apart:
    // 0 at the end, the needed length otherwise.
    EXPECT_EQ(GetPart(key, protocol, &size), 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(gSelect->Count(), 0) << "the walk's end clears the selection";

    // A group ahead of the solid with the same key: the solid's protocol wins.
    auto* group = new GroupClass();
    // Text 0 of a group is its key and text 1 its protocol, so this group answers to the same key
    // as the solid.
    group->SetCatalogueText(0, std::string("SCREW"));
    group->SetCatalogueText(1, std::string("group"));
    ModelList->Append(group);
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
        if (e->GetEntity() == group) {
            // Moving an element relinks the list being walked, so the loop stops here and does not
            // follow Next from the element's new place.
            ModelList->MoveToHead(e);
            break;
        }
    char buffer[16];
    size = sizeof buffer;
    EXPECT_EQ(GetProtocol("SCREW", buffer, &size), 1);
    EXPECT_STREQ(buffer, "M6x20");
    // Even when the buffer is too small the solid is the one found: the size reported is 6, for
    // "M6x20" and its null.
    size = 3;
    EXPECT_EQ(GetProtocol("SCREW", buffer, &size), 0);
    EXPECT_EQ(size, 6);

    // A calculation's protocol is its expression.
    ASSERT_EQ(InsertCalculation("CALC", "a=1", "Calc"), 1);
    EXPECT_EQ(ConnectProtocol("CALC", "a=2"), 1);
    EXPECT_EQ(*cadis_FindCalculation("CALC")->Expression(), "a=2");
    EXPECT_EQ(InsertShaft("SHAFT", Script("s.c3d", "box,1,1,1,1\n").c_str(), 0, "P", 0, "S", 0, 0), 1);
    EXPECT_NE(cadis_FindPart("SHAFT"), nullptr);
}

// ---- 2D parts ----

// A DXF drawing of a line and a circle on layer "0".
const char* const kLineAndCircle =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n1\n31\n0\n"
    "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n30\n0\n40\n1\n"
    "0\nENDSEC\n0\nEOF\n";

// The counterpart of LiveSolids for groups, with the same check of the state, so a group that was
// undone or replaced is not counted.
std::vector<GroupClass*> LiveGroups() {
    std::vector<GroupClass*> groups;
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
        if (auto* g = dynamic_cast<GroupClass*>(e->GetEntity());
            g != nullptr && g->Flags().DeleteState() == ENT_LIVE)
            groups.push_back(g);
    return groups;
}

TEST_F(CatalogueParts, A2dPartIsOneGroupWithItsKeyAndUndoTakesItAway) {
    const char* names[6] = {nullptr, "A", nullptr, "B", nullptr, "C"};
    // The three texts become the group's name, but not in the order given: A, B, C is expected as
    // "A C B".
    const char* texts[3] = {names[1], names[3], names[5]};
    const std::string path = Script("part.dxf", kLineAndCircle);
    ASSERT_EQ(Insert2dPart(path.c_str(), "K2", "P2", 0, texts, 3, 0, 0, 0, 0, 5.9), 1)
        << (g_boxes.empty() ? "" : g_boxes[0]);
    EXPECT_FALSE(fs::exists(path)) << "the DXF file is deleted";
    ASSERT_EQ(LiveGroups().size(), 1u);
    GroupClass* group = LiveGroups()[0];
    EXPECT_EQ(cadis_FindGroup("K2"), group);
    EXPECT_EQ(*group->CatalogueText(1), "P2");
    EXPECT_EQ(group->OrderNumber(), 5) << "the level is truncated";
    ASSERT_NE(group->Name(), nullptr);
    EXPECT_STREQ(group->Name(), "A C B");
    EXPECT_EQ(group->LiveMembers().size(), 2u) << "the line and the circle";
    // The members are elements of the model list in their own right: one group, one line and one
    // circle make 3.
    EXPECT_EQ(ModelSize(), 3u);
    EXPECT_EQ(history.CountUndo(), 1);
    history.PerformUndo(0);
    EXPECT_TRUE(LiveGroups().empty());
    EXPECT_EQ(cadis_FindGroup("K2"), nullptr);
    size_t live = 0;
    // The states are counted here and not the list's length, since undone entities may still be
    // listed.
    for (EntListElement* e = ModelList->GetHead(); e != nullptr; e = e->Next())
        live += e->GetEntity()->Flags().DeleteState() == ENT_LIVE ? 1 : 0;
    EXPECT_EQ(live, 0u) << "Undo removes the group and what it holds";
}

TEST_F(CatalogueParts, TheDrawingsNumberedLayersJoinTheNamedOnes) {
    ASSERT_NE(CurrentLayerTable, nullptr);
    // The document's first layer is named "1": it takes another name first.
    for (int16_t id = CurrentLayerTable->FindByName("1", 1, -1); id >= 0;
         id = CurrentLayerTable->FindByName("1", 1, -1))
        CurrentLayerTable->Rename(id, "Work");
    const int16_t screw = CurrentLayerTable->AddLayer("SCREW", 0, 0);
    ASSERT_GE(screw, 0);
    // The layer table lists "1" and "40", and the drawing has one line on each. SCREW already
    // exists and HYDRAULICS does not, so both ways are covered: joining an existing layer and
    // renaming the one that came with the drawing.
    const std::string drawing =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
        "0\nLAYER\n2\n1\n62\n8\n0\nLAYER\n2\n40\n62\n7\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\n1\n10\n0\n20\n0\n30\n0\n11\n2\n21\n1\n31\n0\n"
        "0\nLINE\n8\n40\n10\n0\n20\n0\n30\n0\n11\n2\n21\n1\n31\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(Insert2dPart(Script("part.dxf", drawing).c_str(), "K", "P", 0, nullptr, 0, 0, 0, 0, 0, 0.0), 1);
    const std::vector<EntData*> members = LiveGroups().at(0)->LiveMembers();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->Flags().layer, screw) << "layer 1 is the existing SCREW layer";
    EXPECT_EQ(CurrentLayerTable->GetName(members[1]->Flags().layer), cadis_LayerName(40));
    EXPECT_STREQ(cadis_LayerName(40), "HYDRAULICS");
    // A number left as a layer name would mean that a second layer had stayed beside the named
    // one.
    for (const char* number : {"1", "40"})
        EXPECT_LT(CurrentLayerTable->FindByName(number, 1, -1), 0) << number << " is renamed";
    EXPECT_EQ(CurrentLayerTable->FindByName("SCREW", 1, -1), screw);
}

TEST_F(CatalogueParts, TextsComeAQuarterTallerInTheDefaultFont) {
    const std::string drawing =
        "0\nSECTION\n2\nENTITIES\n"
        "0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2.0\n1\nM8\n"
        "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(Insert2dPart(Script("part.dxf", drawing).c_str(), "T", "P", 0, nullptr, 0, 0, 0, 0, 0, 0.0), 1);
    const std::vector<EntData*> members = LiveGroups().at(0)->LiveMembers();
    ASSERT_EQ(members.size(), 1u);
    auto* text = dynamic_cast<TextClass*>(members[0]);
    ASSERT_NE(text, nullptr);
    // The drawing gives a height of 2.0, and a quarter more makes 2.5.
    EXPECT_NEAR(text->Height(), 2.5, 1e-6);
    EXPECT_EQ(text->Font().GetFontId(), font_IdOfIndex(font_DefaultIndex()));
}

// A DXF drawing of one line on each of the given layers, which its layer table lists.
std::string LinesOn(std::initializer_list<const char*> layers) {
    std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    for (const char* layer : layers)
        text += std::string("0\nLAYER\n2\n") + layer + "\n62\n7\n";
    text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    // The lines are written in the order of the arguments, and the callers rely on it: member i of
    // the group lies on layer i of the list. All lines have the same ends, since their layer is
    // what matters.
    for (const char* layer : layers)
        text += std::string("0\nLINE\n8\n") + layer + "\n10\n0\n20\n0\n30\n0\n11\n2\n21\n1\n31\n0\n";
    return text + "0\nENDSEC\n0\nEOF\n";
}

TEST_F(CatalogueParts, CatalogueLayersTakeNamesColoursAndPatternsUserLayersStay) {
    ASSERT_NE(CurrentLayerTable, nullptr);
    for (int16_t id = CurrentLayerTable->FindByName("1", 1, -1); id >= 0;
         id = CurrentLayerTable->FindByName("1", 1, -1))
        CurrentLayerTable->Rename(id, "Work");
    // The table of line patterns is loaded just when none is there yet, because the check further
    // down looks patterns up by name.
    if (!pattern_HasTable())
        pattern_InitTableFrom(TORVEX_SOURCE_DATA_DIR "/Environ/voda.lin");
    // This is noted before the table is created, since afterwards the pointer no longer tells. The
    // test deletes the colour table at its end only if there was none before.
    const bool ownColours = gColorTable == nullptr;
    colortable_Create();
    // The user's own layer "3" is there before the drawing brings a layer of the same number. The
    // drawing's line must join it, and the layer keeps its name and is not turned into a catalogue
    // layer.
    const int16_t userThree = CurrentLayerTable->AddLayer("3", 0, 0);
    const int16_t axis = CurrentLayerTable->AddLayer("AXIS", 0, 0);
    const Color8 background = prefs_Port().GetBackgroundColor();
    prefs_Port().SetBackgroundColor(Color8(0, 0, 0));
    // The colour is read back because two of the expected rows depend on whether the background
    // really became black. The table then picks 1 or 0 to match, and a later check reports
    // separately if the setting was not taken.
    const bool black = prefs_Port().GetBackgroundColor().Equal(Color8(0, 0, 0));
    ASSERT_EQ(Insert2dPart(Script("part.dxf", LinesOn({"1", "3", "4", "7", "0"})).c_str(), "K", "P", 0,
                           nullptr, 0, 0, 0, 0, 0, 0.0),
              1);
    prefs_Port().SetBackgroundColor(background);
    EXPECT_EQ(CurrentLayerTable->GetName(userThree), "3") << "the user's layer keeps its number name";
    EXPECT_LT(CurrentLayerTable->FindByName("HELP", 1, -1), 0);
    EXPECT_EQ(CurrentLayerTable->GetName(axis), "AXIS");
    const struct {
        const char* layer;
        int color;  // -1: the layer's colour is not the catalogue's business
        const char* pattern;
    } expected[] = {
        {"SCREW", 6, "HIDDEN"},
        {"3", -1, nullptr},
        {"AXIS", -1, "BORDER"},
        {"INVISIBLE", black ? 1 : 0, "HIDDEN"},
        {"OUTLINE", black ? 1 : 0, nullptr},
    };
    const std::vector<EntData*> members = LiveGroups().at(0)->LiveMembers();
    // The loop indexes the table by member, so the counts must agree before it starts.
    ASSERT_EQ(members.size(), std::size(expected));
    for (size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(expected[i].layer);
        const int16_t id = members[i]->Flags().layer;
        EXPECT_EQ(CurrentLayerTable->GetName(id), expected[i].layer);
        if (expected[i].color >= 0) {
            int index = -1;
            CurrentLayerTable->GetColorIndex(id, &index);
            EXPECT_EQ(index, expected[i].color);
        }
        // A row without a pattern expects the pattern number 0.
        const int16_t pattern = expected[i].pattern != nullptr ? pattern_FindByName(expected[i].pattern) : 0;
        EXPECT_EQ(members[i]->Pen().GetPattern(), pattern);
    }
    EXPECT_TRUE(black) << "the preferences take a black background";

    // A second part's outline joins the first one's layer.
    ASSERT_EQ(
        Insert2dPart(Script("again.dxf", LinesOn({"0"})).c_str(), "K2", "P", 0, nullptr, 0, 0, 0, 0, 0, 0.0),
        1);
    // Member 4 is the first part's line on "0", the layer that became OUTLINE. The second part
    // must find that layer by its name and not add another.
    EXPECT_EQ(cadis_FindGroup("K2")->LiveMembers().at(0)->Flags().layer, members[4]->Flags().layer);
    EXPECT_LT(CurrentLayerTable->FindByName("0", 1, -1), 0);
    if (ownColours)
        colortable_Delete();

    // A drawing that does not read gives every layer its name back.
    const auto names = [] {
        std::vector<std::string> all;
        for (int16_t id : CurrentLayerTable->CollectIds(LAYER_ALL_KINDS, 1, -1))
            all.push_back(CurrentLayerTable->GetName(id));
        return all;
    };
    const std::vector<std::string> before = names();
    // The drawing breaks off inside a LINE, with neither coordinates nor an end of section. Layers
    // renamed to make way for the drawing must have their names back after the failure, and none
    // may be added.
    EXPECT_EQ(Insert2dPart(Script("bad.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n").c_str(), "B", "P", 0,
                           nullptr, 0, 0, 0, 0, 0, 0.0),
              0);
    EXPECT_EQ(names(), before);
}

TEST_F(CatalogueParts, A2dPartLiesInTheWorkPlanePolygonsFirstInTheBackground) {
    ASSERT_NE(ActivePlane, nullptr);
    // The front plane: the drawing's Y becomes the world's Z.
    ActivePlane->XAxis() = Pt3D(1, 0, 0);
    ActivePlane->YAxis() = Pt3D(0, 0, 1);
    // The normal is the cross product of the two axes: (1,0,0) x (0,0,1) = (0,-1,0). The three
    // vectors must agree for the plane to be a valid frame.
    ActivePlane->Normal() = Pt3D(0, -1, 0);
    // The line stands before the SOLID in the drawing, so the polygon can lead the group only if
    // the insertion reorders the members.
    const std::string drawing =
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n1\n31\n0\n"
        "0\nSOLID\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(Insert2dPart(Script("part.dxf", drawing).c_str(), "W", "P", 0, nullptr, 0, 0, 0, 0, 0, 0.0), 1);
    EXPECT_EQ(ActivePlane->Normal().y, -1.0) << "the work plane is given back";
    EXPECT_EQ(ActivePlane->YAxis().z, 1.0);
    const std::vector<EntData*> members = LiveGroups().at(0)->LiveMembers();
    ASSERT_EQ(members.size(), 2u);
    auto* polygon = dynamic_cast<PolyClass*>(members[0]);
    ASSERT_NE(polygon, nullptr) << "the polygon leads the group";
    EXPECT_TRUE(polygon->Block().fillColor.Equal(prefs_Port().GetBackgroundColor()));
    Pt3D min, max;
    // The line runs from (0,0) to (2,1) in the drawing. In the front plane that makes 2 along X, 1
    // along Z and nothing along Y.
    members[1]->GetExtents(0, &min, &max);
    EXPECT_NEAR(max.y - min.y, 0.0, 1e-9) << "the line lies in the front plane";
    EXPECT_NEAR(max.x - min.x, 2.0, 1e-9);
    EXPECT_NEAR(max.z - min.z, 1.0, 1e-9);
}

TEST_F(CatalogueParts, LevelledGroupsLeadTheModelLowestFirst) {
    // The parts go in with levels out of order: a symbol, a part with level 0, a part with level 5
    // and a format. The result must therefore come from sorting and not from the order of
    // insertion.
    ASSERT_EQ(InsertSymbol(Script("part.dxf", kLineAndCircle).c_str(), "S1", "P", 0), 1);
    for (const auto& [key, level] : {std::pair{"FREE", 0.0}, {"PART", 5.0}})
        ASSERT_EQ(Insert2dPart(Script("part.dxf", kLineAndCircle).c_str(), key, "P", 0, nullptr, 0, 0, 0, 0,
                               0, level),
                  1)
            << key;
    ASSERT_EQ(InsertFormat(Script("part.dxf", kLineAndCircle).c_str(), "S2", "P", 1), 1);
    std::vector<int32_t> levels;
    // The first three elements are enough: the groups with a level lead the list, and the part
    // with level 0 is not among them. A -1 stands for an entity that is not a group, so a loose
    // line among the three would spoil the comparison.
    for (EntListElement* e = ModelList->GetHead(); e != nullptr && levels.size() < 3; e = e->Next())
        if (auto* g = dynamic_cast<GroupClass*>(e->GetEntity()))
            levels.push_back(g->OrderNumber());
        else
            levels.push_back(-1);
    EXPECT_EQ(levels, (std::vector<int32_t>{5, 10, 10}));
    // PART was inserted after the symbol, yet its level 5 puts it ahead of the two groups with
    // level 10.
    EXPECT_EQ(dynamic_cast<GroupClass*>(ModelList->GetHead()->GetEntity()), cadis_FindGroup("PART"));
}

TEST_F(CatalogueParts, Refused2dPartsChangeNothing) {
    ASSERT_EQ(
        Insert2dPart(Script("part.dxf", kLineAndCircle).c_str(), "K2", "P2", 0, nullptr, 0, 0, 0, 0, 0, 0.0),
        1);
    const size_t before = ModelSize();
    const int undos = history.CountUndo();
    struct Case {
        const char* what;
        std::function<int()> call;
        bool fileGoes;
    };
    const std::string missing = dir.file("missing.dxf");
    // The case with the huge level stands last and makes no claim about its file. If its part.dxf
    // stayed behind, it would upset the file check of a case that came after it.
    const std::vector<Case> cases = {
        {"unknown key",
         [&] {
             return Change2dPart(Script("part.dxf", kLineAndCircle).c_str(), "NONE", "P", 0, nullptr, 0, 0, 0,
                                 0, 0, 0.0);
         },
         true},
        {"missing file",
         [&] { return Insert2dPart(missing.c_str(), "K3", "P", 0, nullptr, 0, 0, 0, 0, 0, 0.0); }, true},
        {"missing file on change",
         [&] { return Change2dPart(missing.c_str(), "K2", "P", 0, nullptr, 0, 0, 0, 0, 0, 0.0); }, true},
        {"no path", [&] { return Insert2dPart(nullptr, "K3", "P", 0, nullptr, 0, 0, 0, 0, 0, 0.0); }, true},
        {"level beyond 32 bits",
         [&] {
             return Insert2dPart(Script("part.dxf", kLineAndCircle).c_str(), "K3", "P", 0, nullptr, 0, 0, 0,
                                 0, 0, 1e12);
         },
         false},
    };
    for (const Case& c : cases) {
        // A new capture for each case makes sure that the refusal logged is that case's own.
        ErrorCapture log;
        EXPECT_EQ(c.call(), 0) << c.what;
        EXPECT_FALSE(log.ErrorLines().empty()) << c.what << ": the refusal is logged";
        EXPECT_EQ(ModelSize(), before) << c.what;
        EXPECT_EQ(history.CountUndo(), undos) << c.what;
        if (c.fileGoes)
            EXPECT_FALSE(fs::exists(dir.file("part.dxf"))) << c.what;
    }
    EXPECT_EQ(LiveGroups().size(), 1u);
}

TEST_F(CatalogueParts, Change2dPartKeepsThePlacement) {
    ASSERT_EQ(
        Insert2dPart(Script("part.dxf", kLineAndCircle).c_str(), "K2", "P2", 0, nullptr, 0, 0, 0, 0, 0, 0.0),
        1);
    GroupClass* old = LiveGroups()[0];
    Matrix3D move;
    // The old group is moved away from where the drawing would put it, so a replacement that
    // ignored the placement would land somewhere else.
    move.Translate(10, 20, 0);
    old->Transform(2, move);
    Pt3D oldMin, oldMax;
    old->GetExtents(0, &oldMin, &oldMax);
    // The same drawing is used again, so equal extents mean that the new group took over the old
    // one's place.
    ASSERT_EQ(
        Change2dPart(Script("part.dxf", kLineAndCircle).c_str(), "K2", "P3", 0, nullptr, 0, 0, 0, 0, 0, 0.0),
        1);
    ASSERT_EQ(LiveGroups().size(), 1u);
    GroupClass* group = LiveGroups()[0];
    EXPECT_NE(group, old);
    // The old group is marked as deleted but still exists, which is why its pointer can be used
    // here and compared again after the undo.
    EXPECT_EQ(old->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(cadis_FindGroup("K2"), group);
    EXPECT_EQ(*group->CatalogueText(1), "P3");
    Pt3D min, max;
    group->GetExtents(0, &min, &max);
    EXPECT_NEAR(min.x, oldMin.x, 1e-9);
    EXPECT_NEAR(min.y, oldMin.y, 1e-9);
    EXPECT_NEAR(max.x, oldMax.x, 1e-9);
    EXPECT_NEAR(max.y, oldMax.y, 1e-9);
    // This checks against a fixed number: if the move had had no effect, the old and new extents
    // would agree just as well, at 0.
    EXPECT_NEAR(min.x, 10, 1e-9) << "the line starts at the origin, moved by 10";
    history.PerformUndo(0);
    EXPECT_EQ(cadis_FindGroup("K2"), old) << "Undo brings the old group back";
}

}  // namespace
}  // namespace torvex::test
