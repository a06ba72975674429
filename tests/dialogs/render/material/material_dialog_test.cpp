// The render material dialog as a user works it (Qt offscreen): its two
// faces, the page each argument gets, the colour page, the sub-shader page
// with its stacked dialog, the picture list with the import, and the preview
// with its countdown.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/flagdata.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/dialogs/render/material/image_import.h"
#include "modeling/dialogs/render/material/material_texts.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/photorender/kelrendermaterial.h"
#include "modeling/photorender/kelshader.h"
#include "tests/dialogs/render/material/material_dialog_fixture.h"

namespace torvex::test {
namespace {

constexpr uint32_t kFlags = 0x8000001;

// Keeps the caller's shader in probe_, so that a test can compare it with the dialog's
// EditedShader().
class MaterialDialog : public MaterialDialogTest {
  protected:
    // The shader face on a new probe shader, started.
    std::unique_ptr<kelRenderMaterialDlgC> OpenProbe() {
        // The dialog receives a raw pointer and probe_ stays the owner, so probe_ is filled before
        // the dialog is made.
        probe_ = std::make_unique<kelShader>(1, "probe");
        EXPECT_NE(probe_->GetShPtr(), nullptr);
        auto d = std::make_unique<kelRenderMaterialDlgC>(probe_.get(), nullptr, 0, kFlags);
        Start(*d);
        return d;
    }
    // Choosing the argument in the list is what makes the dialog change its page.
    static void Argument(kelRenderMaterialDlgC& d, const char* name) {
        ChooseText(d, MATDLG_ARGUMENTS, name);
    }
    // Gives "none" where no page is shown, so that a table of expected titles can name that case
    // as well.
    static const char* PageTitle(kelRenderMaterialDlgC& d) {
        return d.CurrentPage() ? d.CurrentPage()->GetTitle() : "none";
    }
    std::unique_ptr<kelShader> probe_;
};

// ---- The faces ----

TEST_F(MaterialDialog, ADecalOffersTwoClassesAndTheShaderFaceOneDisabledClass) {
    // Opens the dialog on a decal, on a solid and on a background shader in turn, and checks that
    // the class list, the preview shape and the object colour control follow from what it was
    // opened on.
    EntData decal;
    decal.SetType(36);
    kelRenderMaterial material("");
    {
        kelRenderMaterialDlgC d(&material, &decal, nullptr, 0, kFlags);
        Start(d);
        EXPECT_EQ(Items(d, MATDLG_CLASS), (std::vector<std::string>{"Displacement", "Reflectance"}));
        EXPECT_EQ(Selected(d, MATDLG_SHAPE), "Cone") << "a decal is no preview shape";
        EXPECT_TRUE(Enabled(d, MATDLG_CLASS));
        EXPECT_EQ(d.PreviewCount(), 1) << "the preview is rendered on opening";
    }
    {
        EntData solid;
        solid.SetType(ENT_SOLID);
        // The same material now offers five classes instead of two, so the entity alone makes the
        // difference. The preview shape also changes from the cone to the entity itself.
        kelRenderMaterialDlgC d(&material, &solid, nullptr, 0, kFlags);
        Start(d);
        EXPECT_EQ(Items(d, MATDLG_CLASS), (std::vector<std::string>{"Color", "Displacement", "Reflectance",
                                                                    "Transparency", "TextureSpace"}));
        EXPECT_EQ(Selected(d, MATDLG_SHAPE), IString_Text(mattext::kEntity));
        EXPECT_TRUE(IsWindowVisible(d.FindControl(MATDLG_OBJECT_COLOUR)->GetHwnd()));
    }
    kelShaderBackground background("plain");
    // This constructor takes a shader and no material. The class is then fixed by the shader,
    // which leaves one entry and a disabled list.
    kelRenderMaterialDlgC d(&background, nullptr, 0, kFlags);
    Start(d);
    EXPECT_EQ(Items(d, MATDLG_CLASS), (std::vector<std::string>{"Background"}));
    EXPECT_FALSE(Enabled(d, MATDLG_CLASS));
    EXPECT_FALSE(IsWindowVisible(d.FindControl(MATDLG_OBJECT_COLOUR)->GetHwnd()));
    EXPECT_TRUE(Enabled(d, MATDLG_RENDER_IN_VIEW)) << "a background can be rendered in the view";
}

// ---- The page each argument gets ----

TEST_F(MaterialDialog, EachArgumentGetsThePageOfItsTypeAndRange) {
    // One dialog goes through all the arguments, so changing from one page to another is tested
    // along with the choice of page.
    auto d = OpenProbe();
    // The page is the expected title, or "none", and beeps is the number added by choosing that
    // argument.
    struct Case {
        const char* argument;
        const char* page;
        int beeps;
    };
    // "box" and "corners" are both bounds arguments and differ by the range alone: with it there
    // is no page and one beep, without it the Point page appears.
    const Case cases[] = {
        {"count", "Int", 0},     {"flag", "Boolean", 0},   {"ranged", "Boolean", 0}, {"box", "none", 1},
        {"corners", "Point", 0}, {"names", "Enum", 0},     {"tint", "Color", 0},     {"bare", "Color", 0},
        {"sub", "Shader", 0},    {"picture", "String", 0}, {"length", "Float", 0},   {"spot", "Point", 0},
        {"aim", "Vector", 0},
    };
    for (const Case& c : cases) {
        // The counter runs on through the whole test, so each case compares the difference and not
        // the total.
        const int before = beep_.beeps;
        Argument(*d, c.argument);
        EXPECT_STREQ(PageTitle(*d), c.page) << c.argument;
        EXPECT_EQ(beep_.beeps - before, c.beeps) << c.argument;
    }
    // The bounds argument with a range gets no page and says why.
    Argument(*d, "box");
    // The table ends on "aim", so "box" had to be chosen again before its help text can be read.
    EXPECT_EQ(d->HelpText(), IString_Text(mattext::kNoPage));
}

// Follows integer arguments of four ranges through one page: an ordinary range, a very small one,
// one too wide for the slider and one without a maximum.
TEST_F(MaterialDialog, IntegerRangesSetTheSliderAndTypedValuesAreHeldToThem) {
    auto d = OpenProbe();
    Argument(*d, "count");
    auto* slider = dynamic_cast<kelSliderControl*>(d->FindControl(SHARG_INT_SLIDER));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(TextOf(*d, SHARG_INT_FIELD), "7");
    uint16_t position = 0;
    slider->GetPos(&position);
    // With a range of 0 to 100 each value has its own position, so the default 7 stands at
    // position 7.
    EXPECT_EQ(position, 7);
    // A range of 100 gives steps of 5 and 20, a twentieth and a fifth of it. For "small" below, a
    // twentieth of 3 would round down to 0 and the slider would not move, so steps of 1 and 2 are
    // expected there.
    EXPECT_EQ(slider->GetLineSize(), 5);
    EXPECT_EQ(slider->GetPageSize(), 20);
    EXPECT_NE(d->HelpText().find("0 to 100"), std::string::npos) << d->HelpText();
    EXPECT_FALSE(d->IsPreviewDirty()) << "opening a page changes nothing";

    // Typing writes the argument; the same number again writes nothing.
    Type(*d, SHARG_INT_FIELD, "42");
    int32_t value = 0;
    ASSERT_TRUE(probe_->GetArgInt32("count", &value));
    EXPECT_EQ(value, 7) << "the caller's shader waits for OK";
    // Reads as -1 if the argument cannot be fetched, so the 7 left in value by the check before
    // cannot be taken for a result.
    EXPECT_EQ(d->EditedShader()->GetArgInt32("count", &value) ? value : -1, 42);
    // A value above the range is held to it with a beep.
    const int beeps = beep_.beeps;
    Type(*d, SHARG_INT_FIELD, "500");
    d->EditedShader()->GetArgInt32("count", &value);
    EXPECT_EQ(value, 100);
    // The field is rewritten too, so the number shown and the number stored agree after the value
    // was held.
    EXPECT_EQ(TextOf(*d, SHARG_INT_FIELD), "100");
    // Asks for at least one beep and does not fix how many the correction makes.
    EXPECT_GT(beep_.beeps, beeps);

    Argument(*d, "small");
    // The slider found for "count" is used again here, so the test relies on the integer page
    // keeping its control from one argument to the next.
    EXPECT_EQ(slider->GetLineSize(), 1);
    EXPECT_EQ(slider->GetPageSize(), 2);

    // A range wider than the slider's positions maps onto them, both ends reachable.
    Argument(*d, "wide");
    uint16_t low = 0, high = 0;
    // The top position is read from the slider and not assumed, because 200001 values share at
    // most 65536 positions, so one position stands for about three values.
    slider->GetRange(&low, &high);
    EXPECT_LE(high, 65535);
    Slide(*d, SHARG_INT_SLIDER, high, KEL_SLIDER_VALDRAG);
    d->EditedShader()->GetArgInt32("wide", &value);
    // The end has to be met exactly. A scale that rounded down, or that multiplied a whole step of
    // 3 by 65535, would stop short of 100000.
    EXPECT_EQ(value, 100000);
    Slide(*d, SHARG_INT_SLIDER, 0, KEL_SLIDER_VALDRAG);
    d->EditedShader()->GetArgInt32("wide", &value);
    EXPECT_EQ(value, -100000);

    Argument(*d, "open");
    // The help text puts a plus sign and the word for unbounded where the upper number would
    // stand.
    EXPECT_NE(d->HelpText().find("+" + IString_Text(mattext::kUnbounded)), std::string::npos)
        << d->HelpText();
}

TEST_F(MaterialDialog, ALengthShowsInTheDocumentsUnitAndEnumerationTextsAreCut) {
    // The display preferences come from one provider set for the whole program, so the earlier one
    // is kept here and put back after the length part.
    const auto saved = TXT_GetDisplayPrefsProvider();
    TXT_SetDisplayPrefsProvider([] {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = UNIT_MM;
        return prefs;
    });
    auto d = OpenProbe();
    Argument(*d, "length");
    double shown = 0;
    ASSERT_EQ(d->GetItemDouble(SHARG_FLOAT_FIELD, &shown), 1);
    // The argument holds 1.0 and the field shows 25.4, so the stored unit is the inch and the
    // field converts it to millimetres.
    EXPECT_NEAR(shown, 25.4, 1e-6);
    Type(*d, SHARG_FLOAT_FIELD, "50.8");
    float stored = 0;
    ASSERT_TRUE(d->EditedShader()->GetArgFloat("length", &stored));
    // The way back divides: 50.8 mm / 25.4 = 2.0 inches. The argument is a float, hence the wider
    // tolerance than for the value shown.
    EXPECT_NEAR(stored, 2.0, 1e-5);
    TXT_SetDisplayPrefsProvider(saved);

    Argument(*d, "names");
    const std::string help = d->HelpText();
    EXPECT_NE(help.find("..."), std::string::npos) << help;
    // The twelve names alone come to 399 characters (nine of 33 and three of 34), so the text has
    // to be cut. The limit is 255 characters for the values, plus the range label and two more
    // characters.
    EXPECT_LE(help.size(), 255u + IString_Text(mattext::kRange).size() + 2);
    // Cutting concerns the help text alone; the list still offers all twelve values.
    EXPECT_EQ(Items(*d, SHARG_ENUM).size(), 12u);
    EXPECT_EQ(Selected(*d, SHARG_ENUM), "A rather long value name number 1");
}

// The point and vector rows are the dialog's input sets while their page
// shows an argument: a point set and a direction set, each taking the dialog's
// active set over and handing it back when another page is chosen; values
// put into a set reach the argument.
TEST_F(MaterialDialog, PointAndVectorRowsAreTheDialogsInputSets) {
    auto d = OpenProbe();
    // Before a point or vector argument is chosen the dialog uses its own input set. The end of
    // each case checks that it has come back to this state.
    EXPECT_EQ(d->CurrentInputSet(), d->OwnInputSet());
    // firstField is the id of the x field, and direction tells which kind of input set the page
    // has to supply.
    struct Case {
        const char* argument;
        int32_t firstField;
        bool direction;
    };
    for (const Case& c : {Case{"spot", SHARG_POINT_X, false}, Case{"aim", SHARG_VECTOR_X, true}}) {
        SCOPED_TRACE(c.argument);
        Argument(*d, c.argument);
        // Both pages are reached through their common type TripleCtlPage, so the checks on taking
        // over the input set are the same for a point and a vector.
        auto* page = dynamic_cast<TripleCtlPage*>(d->CurrentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->InputSetInUse(0));
        kelInputSetBase* set = page->InputSet(0);
        EXPECT_EQ(d->CurrentInputSet(), set);
        // The ids of the three fields lie two apart, so x, y and z are at firstField, firstField +
        // 2 and firstField + 4.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_TRUE(set->OwnsControlId(c.firstField + axis * 2));
        Pt3D shown;
        if (c.direction) {
            auto* vector = dynamic_cast<kelInputSetVector*>(set);
            ASSERT_NE(vector, nullptr);
            ASSERT_TRUE(vector->GetVector(&shown.x, &shown.y, &shown.z));
            // A direction has no unit, so it is compared as it is stored, without the conversion
            // the point needs.
            EXPECT_EQ(shown, Pt3D(0, 0, 1));
            // Turns the direction from z to y through the set itself, with no typing in the
            // fields, and expects the argument to follow.
            vector->SetVector(Pt3D(0, 1, 0), true);
            Pt3D stored;
            ASSERT_TRUE(d->EditedShader()->GetArgVector("aim", &stored));
            EXPECT_EQ(stored, Pt3D(0, 1, 0));
        } else {
            auto* point = dynamic_cast<kelInputSetXYZ*>(set);
            ASSERT_NE(point, nullptr);
            ASSERT_TRUE(point->GetXYZ(&shown.x, &shown.y, &shown.z));
            Pt3D display;
            // The set works in the document's unit, so the expected numbers are converted from the
            // default (1, 2, 3) and not written out.
            UNIT_PointToDisplay(&display, Pt3D(1, 2, 3), UNIT_DOCUMENT);
            EXPECT_NEAR(shown.x, display.x, 1e-9);
            EXPECT_NEAR(shown.z, display.z, 1e-9);
            // Swaps x and z in display units. The argument must then hold 3 for x and 1 for z,
            // which shows both that the values are converted back and that the axes are not mixed
            // up.
            point->SetXYZ(Pt3D(display.z, display.y, display.x), true);
            Pt3D stored;
            ASSERT_TRUE(d->EditedShader()->GetArgPoint("spot", &stored));
            EXPECT_NEAR(stored.x, 3, 1e-5);
            EXPECT_NEAR(stored.z, 1, 1e-5);
        }
        EXPECT_TRUE(d->IsPreviewDirty()) << "the set's values are an edit";
        // Another page takes the set out of use and gives the dialog its own.
        Argument(*d, "count");
        // The page is still read after its argument was left, so the test counts on pages staying
        // alive while another one is shown.
        EXPECT_FALSE(page->InputSetInUse(0));
        EXPECT_EQ(d->CurrentInputSet(), d->OwnInputSet());
    }
}

// ---- The colour page ----

TEST_F(MaterialDialog, TheColourPageWritesNamesOnceSlidersOnReleaseAndHoldsComponents) {
    auto d = OpenProbe();
    // A colour without a range shows its own value.
    Argument(*d, "tint");
    // "tint" was shown first and is white, so fields left over from it would read 255. The values
    // of "bare" times 255 give 51, 102 and 153.
    Argument(*d, "bare");
    EXPECT_EQ(TextOf(*d, SHARG_RED_FIELD), "51");
    EXPECT_EQ(TextOf(*d, SHARG_GREEN_FIELD), "102");
    EXPECT_EQ(TextOf(*d, SHARG_BLUE_FIELD), "153");

    // The names are sorted byte for byte.
    const std::vector<std::string> names = Items(*d, SHARG_COLOR_NAME);
    ASSERT_FALSE(names.empty());
    // Comparing std::string goes by byte value, so capital letters come before small ones here,
    // unlike the folder's picture list, which ignores letter case.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    // A name sets the fields and the sliders and writes the colour.
    d->Countdown().Stop();
    ChooseText(*d, SHARG_COLOR_NAME, names.front());
    Color8 written;
    ASSERT_TRUE(d->EditedShader()->GetArgColor("bare", &written));
    // The colour belonging to the first name is not written into the test, so the page's own
    // colour is the measure. It is copied here, before the drag, and so still tells the old red
    // afterwards.
    const Color8 page = static_cast<ColorCtlPage*>(d->CurrentPage())->PageColor();
    EXPECT_FALSE(written.NotEqual(page));
    EXPECT_EQ(TextOf(*d, SHARG_RED_FIELD), std::to_string(page.red));
    EXPECT_EQ(Selected(*d, SHARG_COLOR_NAME), names.front());
    EXPECT_TRUE(d->IsPreviewDirty());

    // A drag changes the field but writes only on release.
    Slide(*d, SHARG_RED_SLIDER, 10, KEL_SLIDER_VALDRAG);
    EXPECT_EQ(TextOf(*d, SHARG_RED_FIELD), "10");
    d->EditedShader()->GetArgColor("bare", &written);
    // The field already shows 10 while the argument keeps the red of the chosen name.
    EXPECT_EQ(written.red, page.red);
    // Sends the same position again with the code for the release. Since the position is
    // unchanged, the code alone makes the page write.
    Slide(*d, SHARG_RED_SLIDER, 10, KEL_SLIDER_PAGE_VALDROP);
    d->EditedShader()->GetArgColor("bare", &written);
    EXPECT_EQ(written.red, 10);

    // A component above 255 is held to 255.
    Type(*d, SHARG_GREEN_FIELD, "300");
    // The field is corrected as well as the argument, so the page does not go on showing 300.
    EXPECT_EQ(TextOf(*d, SHARG_GREEN_FIELD), "255");
    d->EditedShader()->GetArgColor("bare", &written);
    EXPECT_EQ(written.green, 255);
}

// ---- The sub-shader page ----

TEST_F(MaterialDialog, ASubShaderIsMadeForTheEditAndCancelTakesItBack) {
    // Opens the stacked dialog twice from the same button, first leaving it by Cancel and then by
    // OK, and looks at the argument after each.
    auto d = OpenProbe();
    Argument(*d, "sub");
    kelShader viewer;
    // The argument starts without a shader, which GetArgShader reports as false. After Cancel it
    // has to be in this same state.
    EXPECT_FALSE(d->EditedShader()->GetArgShader("sub", viewer));
    const std::string title = IString_Text(mattext::kTitleShader);
    // The steps are prepared before the button is pushed, because the push runs the nested
    // dialog's modal loop and returns when that dialog has closed.
    WhenOpen(title.c_str(), {[](kelDialog* nested) { Push(*nested, KEL_ID_CANCEL); }});
    Push(*d, SHARG_SHADER_BUTTON);
    EXPECT_FALSE(d->EditedShader()->GetArgShader("sub", viewer)) << "Cancel takes the default back";

    // Two steps on separate timer ticks: the first edits the sub-shader and leaves the dialog
    // open, the second closes it with OK.
    WhenOpen(title.c_str(), {[](kelDialog* nested) {
                                 auto* dialog = static_cast<kelRenderMaterialDlgC*>(nested);
                                 // The button has made a shader of type "plain" for the edit,
                                 // although the argument held none before.
                                 EXPECT_EQ(dialog->EditedShader()->GetTypeName(), "plain");
                                 dialog->EditedShader()->SetArgColor("colour", Color8(0, 255, 0));
                             },
                             [](kelDialog* nested) { Push(*nested, KEL_ID_OK); }});
    Push(*d, SHARG_SHADER_BUTTON);
    ASSERT_TRUE(d->EditedShader()->GetArgShader("sub", viewer));
    EXPECT_EQ(viewer.GetTypeName(), "plain");
    Color8 colour;
    ASSERT_TRUE(viewer.GetArgColor("colour", &colour));
    EXPECT_EQ(colour.green, 255) << "the argument holds the edited sub-shader";
}

// ---- Pictures ----

TEST_F(MaterialDialog, PicturesAreListedAndImportedByOneTableOfTypes) {
    // fileType is the type handed to the import along with the name. "map.png" is refused with 0
    // and 80 but taken with 66, so the extension alone does not decide.
    struct Case {
        const char* name;
        int16_t fileType;
        bool imported;
    };
    const Case cases[] = {
        {"Wood.JPG", 0, true}, {"wood.jpeg", 0, true}, {"brick.tif", 0, true}, {"image.bmp.old", 0, false},
        {"map.png", 0, false}, {"map.png", 80, false}, {"map.png", 66, true},  {"noextension", 0, false},
    };
    const std::filesystem::path outside = dir_.file("outside");
    std::filesystem::create_directories(outside);
    // File names are added to this path by plain concatenation below, so it has to end in a
    // separator.
    const std::string textures = FILE_GetFolderPathEx(12, "");
    for (const Case& c : cases) {
        WriteFileBytes((outside / c.name).string(), "picture");
        std::string name;
        const ImageImportResult r =
            imageimport_CopyIntoFolder((outside / c.name).string(), 12, c.fileType, &name);
        // The result code and the file on disk have to agree: a refused picture must not leave a
        // copy in the folder.
        EXPECT_EQ(r == ImageImportResult::copied, c.imported) << c.name << " " << c.fileType;
        EXPECT_EQ(std::filesystem::exists(textures + c.name), c.imported) << c.name;
        // Takes the copy out again, so that the check for an existing file speaks of its own case
        // alone. Where nothing was copied, remove just returns false.
        std::filesystem::remove(textures + c.name);
        // The list shows what the import takes.
        EXPECT_EQ(imageimport_HasPictureExtension(c.name, false), c.imported && c.fileType != 66) << c.name;
    }
    // Names holding folders are refused.
    std::string name;
    // The last part of this path is "..", which names a folder and not a file that could be
    // copied.
    EXPECT_EQ(imageimport_CopyIntoFolder(outside.string() + "/..", 12, 0, &name), ImageImportResult::badName);

    // A read-only picture of the same name is replaced and left writable.
    WriteFileBytes(textures + "wood.bmp", "old");
    // Leaves the old file with the owner's read permission alone, so it cannot simply be written
    // over.
    std::filesystem::permissions(textures + "wood.bmp", std::filesystem::perms::owner_read);
    WriteFileBytes((outside / "wood.bmp").string(), "new picture");
    EXPECT_EQ(imageimport_CopyIntoFolder((outside / "wood.bmp").string(), 12, 0, &name),
              ImageImportResult::copied);
    EXPECT_EQ(ReadFileBytes(textures + "wood.bmp"), "new picture");
    EXPECT_NE(
        std::filesystem::status(textures + "wood.bmp").permissions() & std::filesystem::perms::owner_write,
        std::filesystem::perms::none);
    ASSERT_FALSE(messages_.empty());
    // The import puts up a message box that names the full path of the file in the way. The
    // fixture's hook recorded it and answered 1.
    EXPECT_NE(messages_.back().find(textures + "wood.bmp"), std::string::npos) << messages_.back();
    // rfind with position 0 matches only at the start of the name, so this looks for names
    // beginning with ".import".
    for (const auto& entry : std::filesystem::directory_iterator(textures))
        EXPECT_EQ(entry.path().filename().string().rfind(".import", 0), std::string::npos)
            << "no temporary left";

    // The string page lists the folder's pictures and selects a stored
    // Windows path by its file name.
    for (const char* file : {"Wood.JPG", "wood.jpeg", "brick.tif", "image.bmp.old", "noextension"})
        WriteFileBytes(textures + file, "picture");
    // The files were just written past the folder list, so a listing kept from before would not
    // show them.
    FILE_ClearFolderListCache();
    auto d = OpenProbe();
    probe_.reset();
    // A path from another machine: its folder does not exist here, so the entry can only be found
    // by the part after the last backslash.
    d->EditedShader()->SetArgString("picture", "C:\\Program Files\\Textures\\wood.bmp");
    Argument(*d, "picture");
    const std::vector<std::string> listed = Items(*d, SHARG_STRING);
    // "image.bmp.old" and "noextension" are left out for their extensions, and the import entry
    // comes last. With case ignored "wood.jpeg" precedes "Wood.JPG", since e comes before g; by
    // byte value "Wood.JPG" would be the first of all.
    EXPECT_EQ(listed, (std::vector<std::string>{"brick.tif", "wood.bmp", "wood.jpeg", "Wood.JPG",
                                                IString_Text(mattext::kImportEntry)}))
        << "the folder's name order, letter case aside";
    EXPECT_EQ(Selected(*d, SHARG_STRING), "wood.bmp");

    // The import entry brings a picture in, lists it and writes its path.
    WriteFileBytes((outside / "slate.tga").string(), "picture");
    // Stands in for the file chooser by supplying the path and returning true. The lambda refers
    // to local variables, so it is taken out again right after its one use.
    imageimport_SetAsk([&](int16_t, std::string* path) {
        *path = (outside / "slate.tga").string();
        return true;
    });
    // Choosing the entry runs the whole import within the selection event, so the result can be
    // checked as soon as the call returns.
    ChooseText(*d, SHARG_STRING, IString_Text(mattext::kImportEntry));
    imageimport_SetAsk(nullptr);
    EXPECT_EQ(Selected(*d, SHARG_STRING), "slate.tga");
    char stored[512] = {};
    ASSERT_TRUE(d->EditedShader()->GetArgString("picture", stored, sizeof stored));
    // Compared as paths and not as strings, so a repeated separator makes no difference.
    EXPECT_EQ(std::filesystem::path(stored), std::filesystem::path(textures + "slate.tga"));
}

// ---- The preview ----

TEST_F(MaterialDialog, ThePreviewCountsDownOnceAfterChangesAndLeavesTheMaterialAlone) {
    kelRenderMaterial material("");
    ASSERT_NE(material.ColorShader(), nullptr);
    // Starts with little green, 30, so that the later change to 220 is plain to see both in the
    // rendered pixel and in the material.
    material.ColorShader()->SetArgColor("colour", Color8(200, 30, 30));
    kelRenderMaterialDlgC d(&material, nullptr, nullptr, 0, kFlags);
    Start(d);
    ASSERT_EQ(d.PreviewCount(), 1);
    // The pointer is kept and read again after the second render, so the test relies on the dialog
    // rendering into the same image object.
    const RenderImage* image = d.PreviewImage();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->HasImage());
    EXPECT_EQ(image->GetWidth(), 120);
    EXPECT_EQ(image->GetHeight(), 116);
    Color8 before;
    // The pixel in the middle of the 120 by 116 image, where the previewed shape is expected to
    // cover the background.
    ASSERT_TRUE(image->GetPixel(60, 58, &before));

    // The colour argument changed: the countdown starts at 1.0.
    ChooseText(d, MATDLG_ARGUMENTS, "colour");
    ASSERT_STREQ(d.CurrentPage()->GetTitle(), "Color");
    Type(d, SHARG_GREEN_FIELD, "220");
    EXPECT_TRUE(d.IsPreviewDirty());
    EXPECT_EQ(TextOf(d, MATDLG_UPDATE), IString_Text(mattext::kUpdate) + " 1.0");
    // Nine ticks step the caption down to 0.1; the tenth renders once.
    std::vector<std::string> captions;
    for (int tick = 0; tick < 9; ++tick) {
        // The countdown is driven by hand, a tenth per call, so the test does not wait for real
        // time. Nine ticks take 1.0 down to 0.1.
        d.Countdown().Notify(kelTimer::kFired);
        captions.push_back(TextOf(d, MATDLG_UPDATE));
    }
    EXPECT_EQ(captions.back(), IString_Text(mattext::kUpdate) + " 0.1");
    EXPECT_EQ(d.PreviewCount(), 1);
    // Changes within the countdown restart it: one render after the last.
    Type(d, SHARG_BLUE_FIELD, "10");
    // The edit came at 0.1, one tick before the render, and set the count back to 1.0. Ten more
    // ticks are therefore needed, and nineteen in all lead to a single render.
    EXPECT_EQ(TextOf(d, MATDLG_UPDATE), IString_Text(mattext::kUpdate) + " 1.0");
    for (int tick = 0; tick < 10; ++tick)
        d.Countdown().Notify(kelTimer::kFired);
    EXPECT_EQ(d.PreviewCount(), 2);
    EXPECT_EQ(TextOf(d, MATDLG_UPDATE), IString_Text(mattext::kUpdate));
    Color8 after;
    ASSERT_TRUE(image->GetPixel(60, 58, &after));
    EXPECT_TRUE(after.NotEqual(before)) << "the preview shows the new colour";

    // Nothing reached the caller's material.
    Color8 kept;
    ASSERT_TRUE(material.ColorShader()->GetArgColor("colour", &kept));
    // Still the green set at the start: two edits and a new preview have changed only the dialog's
    // copy.
    EXPECT_EQ(kept.green, 30);
    EXPECT_EQ(rend_GetModelRenderProps(false), nullptr) << "the preview gave the model no settings";

    // Render in view without a drawing window leaves the material as it was.
    d.RenderInView();
    ASSERT_TRUE(material.ColorShader()->GetArgColor("colour", &kept));
    EXPECT_EQ(kept.green, 30);

    // OK gives the material the edit and the chosen shape.
    Push(d, KEL_ID_OK);
    ASSERT_TRUE(material.ColorShader()->GetArgColor("colour", &kept));
    EXPECT_EQ(kept.green, 220);
    // The test chose no shape, so this is the one the dialog opened with for a material without an
    // entity.
    EXPECT_EQ(material.PreviewSettings().GetShape(), IString_Text(mattext::kCone));
}

// The sphere in each quality of the list: a lit sphere, its pixels running
// from the lit side to the shaded side, not one flat disc of colour.
TEST_F(MaterialDialog, ThePreviewSphereIsShadedInEveryQuality) {
    // Renders one grey sphere in several qualities and judges each picture by statistics over its
    // pixels, so no reference image is needed.
    kelRenderMaterial material("");
    material.SetUseEntityColor(0);
    ASSERT_NE(material.ColorShader(), nullptr);
    material.ColorShader()->SetArgColor("colour", Color8(200, 200, 200));
    kelRenderMaterialDlgC d(&material, nullptr, nullptr, 0, kFlags);
    Start(d);
    ChooseText(d, MATDLG_SHAPE, IString_Text(mattext::kSphere));
    // The modes count from 1 and the list rows from 0, hence mode - 1 for the index: mode 3 is row
    // 2.
    for (const int32_t mode : {1, 3, 4, 5, 6}) {
        SCOPED_TRACE(mode);
        ChooseIndex(d, MATDLG_QUALITY, mode - 1);
        // The countdown is stopped and the preview rendered directly, so the picture examined does
        // not depend on a timer.
        d.Countdown().Stop();
        d.RenderPreview();
        const RenderImage* image = d.PreviewImage();
        ASSERT_NE(image, nullptr);
        Color8 corner, p;
        // The corner is taken as the background colour, which holds because a sphere in the middle
        // does not reach it.
        ASSERT_TRUE(image->GetPixel(0, 0, &corner));
        // The limits start at the wrong ends, 765 for the darkest sum and 0 for the brightest, so
        // the first covered pixel sets both.
        int covered = 0, darkest = 3 * 255, brightest = 0;
        std::set<uint32_t> colours;
        for (int y = 0; y < image->GetHeight(); ++y)
            for (int x = 0; x < image->GetWidth(); ++x) {
                // Pixels equal to the corner count as background and stay out of the statistics,
                // so the background cannot pass for a dark or bright side.
                if (!image->GetPixel(x, y, &p) || !p.NotEqual(corner))
                    continue;
                ++covered;
                const int sum = p.red + p.green + p.blue;
                darkest = std::min(darkest, sum);
                brightest = std::max(brightest, sum);
                // Packs the three components into one number, eight bits each, so that the set
                // counts distinct colours.
                colours.insert(static_cast<uint32_t>(p.red) << 16 | static_cast<uint32_t>(p.green) << 8 |
                               p.blue);
            }
        // For an image of 120 by 116 an eighth is 1740 pixels. Without this check a tiny spot
        // could meet the two that follow.
        EXPECT_GT(covered, image->GetWidth() * image->GetHeight() / 8) << "the sphere fills the preview";
        EXPECT_GT(colours.size(), 20u) << "a shaded sphere, not one colour";
        // The sums run over three components, so a difference of more than 180 means over 60
        // levels for each on average.
        EXPECT_GT(brightest - darkest, 3 * 60) << "lit and shaded sides differ";
    }
}

}  // namespace
}  // namespace torvex::test
