// The Decal dialog driven as the user drives it (Qt offscreen) over a decal
// library and a textures folder made in a temporary folder: when OK is
// enabled for each mask and logo kind, the category list and field, the rows
// each kind shows, names refused on OK with the dialog kept open, names
// compared without regard to case (in the library and as files), and the
// confirmed decal written as its file and added to the library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/folder.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/render/kelrenderdecal.h"
#include "modeling/dialogs/modeling/decal/DecalDlg.h"
#include "modeling/photorender/utils/scene_specs.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/windows/winclasses.h"
#include "platform/render/image_files.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/dialog_events.h"
#include "tests/dialogs/general_windows_fixture.h"

namespace torvex::test {
namespace {

// Fixture with a small library of two decals in one category, "Stop" of the system and "Arrow" of
// the user, and three picture files. Tests share library_ with the dialogs they open, so a decal
// added by one dialog is seen by the next within the same test.
class DecalDialog : public GeneralWindowsTest {
  protected:
    void SetUp() override {
        GeneralWindowsTest::SetUp();
        // Installed after the base class has set itself up, so that this handler is the one in
        // force while the dialog runs.
        win_SetMessageBoxHandler(&DialogAnswer);
        textures_ = FILE_GetFolderPathEx(DECALDLG_TEXTURE_FOLDER, "");
        decals_ = FILE_GetFolderPathEx(DECALDLG_DECAL_FOLDER, "");
        std::filesystem::create_directories(textures_);
        std::filesystem::create_directories(decals_);
        std::string user;
        // The user's folder is found by asking for the path of a made-up entry "x" and cutting the
        // entry off. The slash is added back because file names are appended to the string
        // directly.
        kelFolder(DECALDLG_DECAL_FOLDER, "", "", 1, 31).GetEntryPath("x", user);
        userDecals_ = std::filesystem::path(user).parent_path().string() + "/";
        std::filesystem::create_directories(userDecals_);
        ImgPixels picture;
        picture.width = picture.height = 2;
        // 2 by 2 pixels at 4 bytes each make the 16 bytes.
        picture.rgba.assign(16, 200);
        std::string message;
        for (const char* name : {"Stars.bmp", "Logo.bmp"})
            ASSERT_TRUE(img_Write(textures_ + name, IMG_BMP, picture, &message)) << message;
        ASSERT_TRUE(img_Write(textures_ + "Badge.png", IMG_PNG, picture, &message)) << message;
        WriteDecal(decals_, "Signs", "Stop", true);
        WriteDecal(userDecals_, "Signs", "Arrow", false);
        // The files were written just now, so a folder listing cached earlier would not hold them.
        // The library is built after this, when both decals can be found.
        FILE_ClearFolderListCache();
        library_ = std::make_unique<kelDecalSpecDB>(1);
        // Both folders were read, the installation's and the user's; the tests on taken names
        // depend on one decal from each.
        ASSERT_EQ(library_->GetCount(), 2);
    }
    // The library is released and the cached listings dropped while the folders are still set up,
    // so that no later test is served the names of this one.
    void TearDown() override {
        win_SetMessageBoxHandler(nullptr);
        library_.reset();
        FILE_ClearFolderListCache();
        GeneralWindowsTest::TearDown();
    }
    // A decal file: the system's in the installation, the user's in the user's folder.
    static void WriteDecal(const std::string& folder, const std::string& category, const std::string& name,
                           bool system) {
        // Category and name are joined without a separator, so "Signs" and "Arrow" give
        // SignsArrow.tsd. The stream is a temporary that closes at the end of the statement, so
        // the file is complete when the function returns.
        std::ofstream(folder + category + name + ".tsd")
            << "[Info]\nCategory=" << category << "\nName=" << name
            << "\nSysDefined=" << (system ? "TRUE" : "FALSE")
            << "\n[Decal]\nMaskMode=Stencil\nLogoMode=Color\n[Mask]\nStencil.FileName=Stars.bmp\n"
            << "[Logo]\nColor.rgb=0,0,0\n";
    }
    // The dialog's own message boxes: kept like the program's, a question
    // answered from the same queue (No when it is empty).
    static int DialogAnswer(HWND, const char* text, const char*, UINT type) {
        Said().push_back(text != nullptr ? text : "");
        // The low four bits of the type hold the set of buttons; the mask removes the icon and
        // default-button flags. A box that is no yes/no question gets OK and uses up no answer.
        if ((type & 0xF) != MB_YESNO)
            return IDOK;
        // The answer is read before it is popped, and each question takes exactly one, so tests
        // queue answers in the order the questions come.
        const bool yes = !Answers().empty() && Answers().front();
        if (!Answers().empty())
            Answers().pop_front();
        return yes ? IDYES : IDNO;
    }
    static bool Enabled(kelDialog& d, int32_t id) {
        return IsWindowEnabled(d.FindControl(id)->GetHwnd()) != 0;
    }
    static bool Shown(kelDialog& d, int32_t id) { return IsWindowVisible(d.FindControl(id)->GetHwnd()) != 0; }
    static kelDropDownControl* List(kelDialog& d, int32_t id) {
        return dynamic_cast<kelDropDownControl*>(d.FindControl(id));
    }
    // Gives -1 when no item is selected, which the category test uses to see that typed text
    // matches no item.
    static int32_t Selected(kelDialog& d, int32_t id) {
        int32_t index = -1;
        List(d, id)->GetCurSel(&index, nullptr, 0);
        return index;
    }
    // The item of that text chosen as the user chooses it.
    static void ChooseText(kelDialog& d, int32_t id, const std::string& text) {
        // Looks the item up by its text because the file lists begin with a no-file item and their
        // order is not the test's concern. The comparison is exact in letter case, and a missing
        // item fails the test without stopping it.
        kelDropDownControl* list = List(d, id);
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            char item[256] = "";
            if (list->GetItemText(i, item, sizeof item) && text == item) {
                Choose(d, id, i);
                return;
            }
        }
        ADD_FAILURE() << "no item " << text << " in " << id;
    }
    static void Fill(kelDialog& d, const char* name, const char* category) {
        Key(d, DECALDLG_NAME, name);
        Key(d, DECALDLG_CATEGORY, category);
    }

    std::string textures_, decals_, userDecals_;
    std::unique_ptr<kelDecalSpecDB> library_;
};

TEST_F(DecalDialog, OkIsEnabledOnlyWhenTheChoicesAreComplete) {
    kelDecalDlgC d(0, DLG_MODAL, library_.get());
    Start(d);
    EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << "a new dialog has no name and no category";
    EXPECT_EQ(d.opaqueness, 1.0);

    // Each step changes one choice; the OK state it must give.
    struct Step {
        const char* what;
        std::function<void(kelDialog&)> act;
        bool ok;
    };
    // The steps build on each other, so their order matters. "No stencil" disables OK while the
    // stencil mask is chosen, yet the next step enables it with no new file: the opaqueness mask
    // needs no stencil and Logo.bmp is still selected. The picture kind then ignores that logo
    // until its own list has a file.
    const std::vector<Step> steps = {
        {"name only", [](kelDialog& x) { Key(x, DECALDLG_NAME, "Moon"); }, false},
        {"category, no stencil", [](kelDialog& x) { Key(x, DECALDLG_CATEGORY, "Sky"); }, false},
        {"stencil, black logo", [](kelDialog& x) { ChooseText(x, DECALDLG_STENCIL, "Stars.bmp"); }, true},
        {"logo image kind without a file", [](kelDialog& x) { Choose(x, DECALDLG_LOGO_KIND, 1); }, false},
        {"logo image", [](kelDialog& x) { ChooseText(x, DECALDLG_LOGO, "Logo.bmp"); }, true},
        {"the no-file item empties the logo", [](kelDialog& x) { Choose(x, DECALDLG_LOGO, 0); }, false},
        {"logo again", [](kelDialog& x) { ChooseText(x, DECALDLG_LOGO, "Logo.bmp"); }, true},
        {"no stencil", [](kelDialog& x) { Choose(x, DECALDLG_STENCIL, 0); }, false},
        {"opaqueness: the logo image is taken", [](kelDialog& x) { Choose(x, DECALDLG_MASK_KIND, 1); }, true},
        {"picture kind, no picture yet", [](kelDialog& x) { Choose(x, DECALDLG_MASK_KIND, 2); }, false},
        {"a picture", [](kelDialog& x) { ChooseText(x, DECALDLG_PICTURE, "Badge.png"); }, true},
        {"name erased", [](kelDialog& x) { Erase(x, DECALDLG_NAME); }, false},
    };
    for (const Step& s : steps) {
        s.act(d);
        EXPECT_EQ(Enabled(d, KEL_ID_OK), s.ok) << s.what;
    }
    // The picture has taken the place of Logo.bmp in the one member that serves both lists, and
    // erasing the name left it alone.
    EXPECT_EQ(d.secondFile, "Badge.png");
}

TEST_F(DecalDialog, MaskKindsShowTheirRowsAndRuleTheLogoKind) {
    kelDecalDlgC d(0, DLG_MODAL, library_.get());
    Start(d);
    // Visibility expected of the controls that depend on the mask and logo kinds; label is the
    // caption shared by the logo and picture lists, so it shows when either of them does.
    struct Rows {
        bool stencil, slider, logo, picture, label;
    };
    const auto expect = [&](const Rows& r, const char* what) {
        EXPECT_EQ(Shown(d, DECALDLG_STENCIL), r.stencil) << what;
        EXPECT_EQ(Shown(d, DECALDLG_STENCIL_LABEL), r.stencil) << what;
        EXPECT_EQ(Shown(d, DECALDLG_OPAQUENESS), r.slider) << what;
        EXPECT_EQ(Shown(d, DECALDLG_LOGO), r.logo) << what;
        EXPECT_EQ(Shown(d, DECALDLG_PICTURE), r.picture) << what;
        EXPECT_EQ(Shown(d, DECALDLG_FILE_LABEL), r.label) << what;
    };
    expect({true, false, false, false, false}, "stencil, black logo");
    EXPECT_TRUE(Enabled(d, DECALDLG_LOGO_KIND));

    // A plain opaqueness needs the logo picture: the logo kind is forced and greyed.
    Choose(d, DECALDLG_MASK_KIND, DECALDLG_MASK_FACTOR);
    expect({false, true, true, false, true}, "opaqueness");
    EXPECT_EQ(d.logoKind, DECALDLG_LOGO_IMAGE);
    EXPECT_EQ(Selected(d, DECALDLG_LOGO_KIND), DECALDLG_LOGO_IMAGE);
    EXPECT_FALSE(Enabled(d, DECALDLG_LOGO_KIND));
    auto* slider = dynamic_cast<kelSliderControl*>(d.FindControl(DECALDLG_OPAQUENESS));
    ASSERT_NE(slider, nullptr);
    // Setting the value is followed by the event a moved slider sends, since the member is checked
    // for what the dialog does on that event.
    slider->SetValue(0.25);
    kelEventSlider moved(KEL_SLIDER_VALCHANGE);
    kelDialog::SendEvent(&d, DECALDLG_OPAQUENESS, &moved);
    EXPECT_NEAR(d.opaqueness, 0.25, 1e-9);
    // Chosen now so that the logo list has a file of its own to return to after the picture kind
    // has been used.
    ChooseText(d, DECALDLG_LOGO, "Logo.bmp");

    // The picture kind shows its own list in the logo list's place and takes its file.
    ChooseText(d, DECALDLG_PICTURE, "Badge.png");
    // The picture was chosen while its list was still hidden; switching the kind has to fetch the
    // file from that list, not from the one used last.
    Choose(d, DECALDLG_MASK_KIND, DECALDLG_MASK_PICTURE);
    expect({false, false, false, true, true}, "picture");
    EXPECT_EQ(d.secondFile, "Badge.png");
    EXPECT_FALSE(Enabled(d, DECALDLG_LOGO_KIND));

    // Back to the stencil: the logo list's file again, the logo kind free.
    Choose(d, DECALDLG_MASK_KIND, DECALDLG_MASK_STENCIL);
    // The logo kind stays at image after being forced, so this stencil state shows the logo list,
    // unlike the black logo the dialog started with.
    expect({true, false, true, false, true}, "stencil, logo image");
    EXPECT_EQ(d.secondFile, "Logo.bmp");
    EXPECT_TRUE(Enabled(d, DECALDLG_LOGO_KIND));
}

TEST_F(DecalDialog, CategoriesComeFromTheLibraryAndFollowTheField) {
    kelDecalDlgC d(0, DLG_MODAL, library_.get());
    Start(d);
    // Both decals are in "Signs", so the list has one item: a category appears once however many
    // decals it holds.
    ASSERT_EQ(List(d, DECALDLG_CATEGORIES)->GetCount(), 1);
    Choose(d, DECALDLG_CATEGORIES, 0);
    EXPECT_EQ(d.category, "Signs");
    char shown[64] = "";
    d.GetItemText(DECALDLG_CATEGORY, shown, sizeof shown);
    EXPECT_STREQ(shown, "Signs");
    // Text that no item has clears the selection but is still taken as the category, which is how
    // a new category is made. Typing "Signs" again finds item 0.
    Key(d, DECALDLG_CATEGORY, "Roads");
    EXPECT_EQ(Selected(d, DECALDLG_CATEGORIES), -1) << "no item of that text";
    EXPECT_EQ(d.category, "Roads");
    Key(d, DECALDLG_CATEGORY, "Signs");
    EXPECT_EQ(Selected(d, DECALDLG_CATEGORIES), 0);
    // 80 characters are more than the field takes, so the member ends at the limit and not at the
    // typed length.
    Key(d, DECALDLG_NAME, std::string(80, 'n'));
    EXPECT_EQ(d.name.size(), DECALDLG_NAME_LENGTH);
}

TEST_F(DecalDialog, OkRefusesUnsafeAndTakenNamesAndKeepsTheDialogOpen) {
    struct Case {
        const char* name;
        const char* category;
        std::vector<bool> answers;  // the questions' answers
        bool ends;
        uint32_t said;  // the text shown, 0 for none
        bool pasted;    // set as pasted text (no key types a control character)
    };
    // "STOP" in "signs" meets the system's decal and is refused with 5822 and no question. "arrow"
    // in "SIGNS" meets the user's, where 5823 asks about replacing: No keeps the dialog open, Yes
    // ends it.
    const std::vector<Case> cases = {
        {"Moon", "Sky", {}, true, 0, false},
        {"a/b", "Sky", {}, false, DECALDLG_STR_BAD_NAME, false},
        {"..", "Sky", {}, false, DECALDLG_STR_BAD_NAME, false},
        {"Moon", "..\\up", {}, false, DECALDLG_STR_BAD_NAME, false},
        {"Tab\there", "Sky", {}, false, DECALDLG_STR_BAD_NAME, true},
        {"STOP", "signs", {}, false, 5822, false},  // a system decal in another letter case
        {"arrow", "SIGNS", {false}, false, 5823, false},
        {"Arrow", "Signs", {true}, true, 5823, false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh dialog over the same library. Accepted names change nothing
        // there, as OK only ends the dialog and the decal is made by a separate call.
        kelDecalDlgC d(0, DLG_MODAL, library_.get());
        Start(d);
        Fill(d, c.name, c.category);
        if (c.pasted) {
            // Replaces what Fill typed with the text including the tab; the flush lets the dialog
            // handle the change before OK is looked at.
            d.SetItemText(DECALDLG_NAME, c.name);
            win_FlushInput();
        }
        ChooseText(d, DECALDLG_STENCIL, "Stars.bmp");
        // A bad or taken name does not grey the button; it is refused when OK is pushed, so the
        // user gets to see the reason.
        ASSERT_TRUE(Enabled(d, KEL_ID_OK)) << c.name;
        Said().clear();
        for (bool a : c.answers)
            Answers().push_back(a);
        Push(d, KEL_ID_OK);
        EXPECT_EQ(d.GetResult() == 1, c.ends) << c.name << " / " << c.category;
        if (c.said == 0)
            EXPECT_TRUE(Said().empty()) << c.name;
        else
            EXPECT_EQ(Said(), std::vector<std::string>{IString_Text(c.said)}) << c.name;
        char kept[64] = "";
        d.GetItemText(DECALDLG_NAME, kept, sizeof kept);
        EXPECT_EQ(std::string(kept), c.name) << "the typed text stays";
    }

    // A decal file the library does not list counts in any letter case.
    WriteDecal(userDecals_, "Sky", "Moon", false);
    kelDecalDlgC d(0, DLG_MODAL, library_.get());
    Start(d);
    Fill(d, "MOON", "sky");
    ChooseText(d, DECALDLG_STENCIL, "Stars.bmp");
    Said().clear();
    Answers().push_back(false);
    Push(d, KEL_ID_OK);
    EXPECT_NE(d.GetResult(), 1);
    EXPECT_EQ(Said(), std::vector<std::string>{IString_Text(5823)});
}

TEST_F(DecalDialog, TheConfirmedDecalIsWrittenAndAddedToTheLibrary) {
    // A new stencil decal with a logo picture.
    {
        kelDecalDlgC d(0, DLG_MODAL, library_.get());
        Start(d);
        Fill(d, "Moon", "Sky");
        ChooseText(d, DECALDLG_STENCIL, "Stars.bmp");
        Choose(d, DECALDLG_LOGO_KIND, 1);
        ChooseText(d, DECALDLG_LOGO, "Logo.bmp");
        Push(d, KEL_ID_OK);
        ASSERT_EQ(d.GetResult(), 1);
        // OK has checked the names and ended the dialog; this call writes the file from the
        // dialog's members and adds the item to the library.
        kelRenderSpec* made = DecalDlg_MakeDecal(d, library_.get());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(library_->FindSpec("Sky", "Moon"), made);
        EXPECT_FALSE(made->IsSysDefined());
        kelRenderDecal decal;
        EXPECT_EQ(std::string(made->GetFilePath()), userDecals_ + "SkyMoon.tsd");
        // Read back from the written file into a separate decal, so the checks are about what is
        // on disk and not what the library holds in memory.
        ASSERT_TRUE(decal.ReadSpec(made->GetFilePath()));
        // Compared by file name alone, because the folder part depends on the temporary folder of
        // the run.
        EXPECT_EQ(std::filesystem::path(decal.GetMaskStencil()).filename(), "Stars.bmp");
        EXPECT_EQ(std::filesystem::path(decal.GetLogoImage()).filename(), "Logo.bmp");
    }
    // Replacing "Arrow" typed as "ARROW": the one file is rewritten, the old item goes.
    {
        kelDecalDlgC d(0, DLG_MODAL, library_.get());
        Start(d);
        Fill(d, "ARROW", "Signs");
        Choose(d, DECALDLG_MASK_KIND, DECALDLG_MASK_FACTOR);
        ChooseText(d, DECALDLG_LOGO, "Logo.bmp");
        // The Yes to the question about replacing the user's "Arrow", which "ARROW" matches
        // without regard to case.
        Answers().push_back(true);
        Push(d, KEL_ID_OK);
        ASSERT_EQ(d.GetResult(), 1);
        // Taken after OK and before the decal is made. The library holds Stop, Arrow and Moon by
        // now, and stays at 3 because the new item comes as the old one goes.
        const int before = library_->GetCount();
        ASSERT_NE(DecalDlg_MakeDecal(d, library_.get()), nullptr);
        EXPECT_EQ(library_->GetCount(), before);
        int arrows = 0;
        for (const auto& entry : std::filesystem::directory_iterator(userDecals_))
            arrows += entry.path().filename().string().find("rrow") != std::string::npos ? 1 : 0;
        EXPECT_EQ(arrows, 1) << "no second file in another letter case";
        kelRenderDecal decal;
        // The file keeps the letter case it had, although the name was typed in capitals.
        ASSERT_TRUE(decal.ReadSpec((userDecals_ + "SignsArrow.tsd").c_str()));
        // The slider was not moved, so the factor written is the 1.0 a new dialog starts with.
        EXPECT_DOUBLE_EQ(decal.GetMaskFactor(), 1.0);
    }
    // Names that could leave the folder are never written, whoever fills the members.
    kelDecalDlgC d(0, DLG_MODAL, library_.get());
    // The members are filled directly and the dialog is not started, so the check made on OK does
    // not run and DecalDlg_MakeDecal has to refuse the name itself, which it reports with null.
    d.name = "../../x";
    d.category = "Sky";
    d.stencilFile = "Stars.bmp";
    EXPECT_EQ(DecalDlg_MakeDecal(d, library_.get()), nullptr);
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(userDecals_).parent_path().parent_path() / "x.tsd"));
}

}  // namespace
}  // namespace torvex::test
