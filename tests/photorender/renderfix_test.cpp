// The shader settings file: a faulty entry costs that entry alone, with one
// log line; a missing file gives the built-in defaults; a comma-decimal
// locale changes nothing; the shipped file offers every built-in prototype
// and reads without a complaint.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modeling/photorender/kelshader.h"
#include "modeling/photorender/renderfix.h"
#include "platform/render/kit_shaders.h"
#include "tests/photorender/shader_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#ifndef TORVEX_SOURCE_ROOT
#error "TORVEX_SOURCE_ROOT must name the source tree"
#endif

namespace torvex::test {
namespace {

// Loads RenderFix.ini texts as RenderFixSettings and checks what the settings object, and a
// kelShader built on a test prototype, answer afterwards. Most tests register the test prototypes
// first, since an entry that names an unknown prototype is dropped with a log line. Settings come
// into force through renderfix_Use or, in the installed-file test, through the first call of
// renderfix_Settings; the last test queries the loaded object directly. What is in force is shared
// by the whole process, so a test that changes it ends by clearing it with renderfix_Use(nullptr),
// renderfix_Forget or the destructor of RenderFixFile.
int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Every entry is in force but the faulty one; the fault has one log line.
constexpr const char* kGood =
    "[Included Shaders]\r\n"
    "Color.plain=TRUE\r\n"
    "Light.distant=TRUE\r\n"
    "[Excluded Attributes]\r\n"
    "*.*.y=TRUE\r\n"
    "[Color.xa.x]\r\n"
    "ArgSubType=StrEnum\r\n"
    "1=One\r\n";

TEST(RenderFixSettingsFile, AFaultyEntryIsIgnoredAndTheRestStays) {
    RegisterTestPrototypes();
    const struct {
        const char* what;
        std::string fault;   // put in the middle of the good text
        const char* logged;  // a part of the one log line
    } cases[] = {
        {"a line without '='", "this is no entry\r\n", "line 4: not an entry"},
        {"a broken section header", "[Color.plain.colour\r\nArgSubType=ShColor\r\n",
         "line 4: a malformed section"},
        {"an unknown prototype", "[Color.nosuch.x]\r\nArgSubType=StrEnum\r\n", "names an unknown prototype"},
        {"an unknown class", "[Colour.plain.x]\r\n1=Lost\r\n", "names an unknown shader class"},
        {"sub-type code 99", "[Color.plain.colour]\r\nArgSubType=99\r\n", "unknown sub-type \"99\""},
        {"a list entry that is no boolean", "[Excluded Shaders]\r\nLight.distant=yes\r\n",
         "neither TRUE nor FALSE"},
    };
    const std::string good = kGood;
    const std::size_t middle = good.find("[Excluded Attributes]");
    for (const auto& c : cases) {
        TempDir dir;
        WriteFileBytes(dir.file("RenderFix.ini"), good.substr(0, middle) + c.fault + good.substr(middle));
        LogCapture log;
        renderfix_Use(RenderFixSettings::Load(dir.file("RenderFix.ini")));
        // Some faults are two lines long, such as a header with an unknown prototype and an entry
        // below it. The entry under a rejected header must stay silent, or the count would be 2.
        EXPECT_EQ(CountOf(log.Text(), "RenderFix.ini: "), 1) << c.what << "\n" << log.Text();
        EXPECT_TRUE(log.Contains(c.logged)) << c.what << "\n" << log.Text();

        const RenderFixSettings& settings = renderfix_Settings();
        EXPECT_TRUE(settings.IsPrototypeOffered("Color", "plain")) << c.what;
        // In the last case "Light.distant=yes" stands under [Excluded Shaders]; it is dropped, not
        // read as TRUE, so the prototype stays offered.
        EXPECT_TRUE(settings.IsPrototypeOffered("Light", "distant")) << c.what;
        // No list names Light.ambient. Once [Included Shaders] has entries, a prototype it leaves
        // out is not offered.
        EXPECT_FALSE(settings.IsPrototypeOffered("Light", "ambient")) << c.what;
        // The entry is "*.*.y": the stars match the class Color and the prototype xa.
        EXPECT_TRUE(settings.IsArgExcluded("Color", "xa", "y")) << c.what;
        kelShader shader(1, "xa");
        int32_t subType = 0;
        EXPECT_TRUE(shader.GetArgSubType("x", &subType, 0)) << c.what;
        // The name StrEnum reads as sub-type code 10. The key also takes a number, as the locale
        // test does with 13.
        EXPECT_EQ(subType, 10) << c.what;
        std::string label;
        EXPECT_TRUE(shader.GetArgValueLabel("x", 1, false, label)) << c.what;
        EXPECT_EQ(label, "One") << c.what;
        kelShader plain(1, "plain");
        // Two of the faults are aimed at Color.plain.colour, one by a header without its bracket
        // and one by code 99. Neither may leave a sub-type behind.
        EXPECT_FALSE(plain.GetArgSubType("colour", &subType, 0)) << c.what;
        // Takes this case's settings out of force before the next round loads its own.
        renderfix_Use(nullptr);
    }
}

TEST(RenderFixSettingsFile, AMissingFileGivesTheBuiltInDefaults) {
    RegisterTestPrototypes();
    TempDir dir;
    LogCapture log;
    // Nothing was written to the folder, so Load finds no file. It still returns settings that can
    // be queried, and logs one line about it.
    renderfix_Use(RenderFixSettings::Load(dir.file("RenderFix.ini")));
    EXPECT_EQ(CountOf(log.Text(), "RenderFix.ini: "), 1) << log.Text();
    const RenderFixSettings& settings = renderfix_Settings();
    EXPECT_FALSE(settings.FromFile());
    // Without a file there is no include list to be missing from, so even decal, which the shipped
    // file leaves out, is offered.
    EXPECT_TRUE(settings.IsPrototypeOffered("Reflectance", "decal"));
    EXPECT_FALSE(settings.IsArgExcluded("Color", "xa", "x"));
    EXPECT_EQ(settings.MappedArg("Color", "plain", "color"), "");
    kelShader shader(1, "xa");
    int32_t subType = 0;
    EXPECT_FALSE(shader.GetArgSubType("x", &subType, 0));
    std::string label;
    ASSERT_TRUE(shader.GetArgValueLabel("x", 4, true, label));
    // No section covers Color.xa.x here, so the made-up label carries stars, followed by the value
    // padded to three digits: 4 gives (004). With a section of its own the same argument gives
    // Color.xa.x(012) for 12.
    EXPECT_EQ(label, "*.*.*(004)");
    renderfix_Use(nullptr);
}

TEST(RenderFixSettingsFile, TheProgramReadsTheInstalledFileOnce) {
    RegisterTestPrototypes();
    TempDir base;
    std::filesystem::create_directories(base.path() / "share" / "Environ");
    // The name is in other letter case than the shipped RenderFix.ini and must still be found.
    WriteFileBytes(base.file("share/Environ/renderfix.INI"), "[Included Shaders]\r\nLight.ambient=TRUE\r\n");
    FolderRoots roots(base.path().string());
    // Settings kept from an earlier test would answer in place of this file, so they are forgotten
    // once the file and the folder roots are in place.
    renderfix_Forget();
    EXPECT_TRUE(renderfix_Settings().FromFile());
    EXPECT_TRUE(renderfix_Settings().IsPrototypeOffered("Light", "ambient"));
    EXPECT_FALSE(renderfix_Settings().IsPrototypeOffered("Light", "distant"));
    // Read once: a change on disk is seen only after the settings are forgotten.
    WriteFileBytes(base.file("share/Environ/renderfix.INI"), "[Included Shaders]\r\nLight.distant=TRUE\r\n");
    EXPECT_FALSE(renderfix_Settings().IsPrototypeOffered("Light", "distant"));
    renderfix_Forget();
    EXPECT_TRUE(renderfix_Settings().IsPrototypeOffered("Light", "distant"));
    // Keeps later tests from seeing settings read from this temporary folder.
    renderfix_Forget();
}

TEST(RenderFixSettingsFile, ACommaDecimalLocaleChangesNothing) {
    RegisterTestPrototypes();
    RenderFixFile file("[Color.xa.x]\nArgSubType=13\n2=Two\n[Included Shaders]\nColor.xa=TRUE\n");
    // Joins four answers into one string, so a single comparison covers sub-type, label, made-up
    // label and a double. The double is compared with 1.5 and not printed, because std::to_string
    // itself follows the locale's decimal sign.
    auto read = [] {
        kelShader shader(1, "xa");
        std::string text;
        int32_t subType = 0;
        shader.GetArgSubType("x", &subType, 0);
        std::string label;
        shader.GetArgValueLabel("x", 2, false, label);
        std::string fallback;
        shader.GetArgValueLabel("x", 12, true, fallback);
        shader.SetArgDouble("y", 1.5);
        double y = 0;
        shader.GetArgDouble("y", &y);
        return std::to_string(subType) + "|" + label + "|" + fallback + "|" + (y == 1.5 ? "1.5" : "?");
    };
    const std::string plain = read();
    // Checked against a fixed text as well, so that two equally wrong readings cannot pass as
    // unchanged.
    EXPECT_EQ(plain, "13|Two|Color.xa.x(012)|1.5");
    CommaLocale comma;
    if (!comma.Active()) {
        GTEST_SKIP() << "no comma-decimal locale";
    }
    // Loads the file again under the comma locale, so the parsing is tested too and not just the
    // queries.
    renderfix_Use(RenderFixSettings::Load(file.path()));
    EXPECT_EQ(read(), plain);
}

TEST(RenderFixSettingsFile, TheShippedFileOffersEveryBuiltInPrototype) {
    LogCapture log;
    const auto shipped =
        RenderFixSettings::Load(std::string(TORVEX_SOURCE_ROOT) + "/data/Environ/RenderFix.ini");
    EXPECT_TRUE(shipped->FromFile());
    EXPECT_FALSE(log.Contains("RenderFix.ini")) << log.Text();
    // Ids 1 to 8 are the named classes; the kit's codes add 0x50000, so Color is 1 here and
    // 0x50001 there. The fixture's "types" prototype is in class 9 and stays out of the loop.
    for (int32_t id = 1; id <= 8; ++id) {
        uint32_t count = 0;
        const char* const* names = nullptr;
        ASSERT_EQ(LiShaderGetPrototypes(id | 0x50000, &count, &names), LI_OK);
        for (uint32_t i = 0; i < count; ++i) {
            const std::string name = names[i];
            // The test suites' own prototypes are not shipped.
            if (name == "xa" || name == "xb" || name == "xr" || name == "ranges") {
                continue;
            }
            // Decals, the model's sun and environment, and the emitters of line
            // and area lights wire their shaders themselves.
            const bool wired = name == "decal" || name == "sun" ||
                               (id == 7 && (name == "environment" || name == "ray cube")) ||
                               (id == 8 && (name == "goniometric" || name == "area" ||
                                            name == "line goniometric" || name == "area goniometric"));
            // Checks both directions: a wired prototype such as "sun" must be absent from the
            // file's offer, and every other one present.
            EXPECT_EQ(shipped->IsPrototypeOffered(kelShader::ClassIdToName(id), names[i]), !wired)
                << kelShader::ClassIdToName(id) << "." << name;
        }
    }
    EXPECT_EQ(shipped->MappedArg("Light", "distant", "shadow"), "shadows");
    EXPECT_EQ(shipped->SectionFor("Color", "wrapped image", "file name").section->subType, 9);
}

}  // namespace
}  // namespace torvex::test
