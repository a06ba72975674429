// The option controls of the PDF, picture and W3D exports in a dialog: what
// each shows from the stored options, what the owner's OK takes from them,
// what is stored, and that hiding leaves nothing shown.
#include <cmath>
#include <cstring>

#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/files/filters/ffltrPDF.h"
#include "modeling/files/filters/ffltrW3D.h"
#include "modeling/files/filters/ffltrpicture.h"
#include "modeling/files/filters/filter_page.h"
#include "modeling/files/filters/iofilesdlg.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/slider.h"
#include "platform/win/winwindow.h"
#include "tests/files/filter_dialog_fixture.h"

namespace torvex::test {
namespace {

// Runs the export filters' option controls in a live dialog window. Each case first writes its
// stored options, then builds a filter on the dialog, shows its controls, changes them and hands
// the events straight to HandleEvent. Afterwards it compares the filter's own values with what a
// fresh read of the settings file gives. The order matters: settings must be stored before the
// filter loads them, and box changes reach the file only after an OK and then SaveOptions.
constexpr int32_t kScopeBox = 12;

class OutputPages : public FilterDialogTest<> {
  protected:
    // Calls ControlsFixture's SetUp by name, so a SetUp in FilterDialogTest itself would not run.
    // The dialog and the scope box exist before Open() is called.
    void SetUp() override {
        ControlsFixture::SetUp();
        io_ = std::make_unique<kelIOFilesDlgC>(101, "Export", kelRect(120, 120, 620, 520),
                                               DLG_NO_OWNER | DLG_VISIBLE, 0, "OutputPages");
        // A failed ASSERT here is fatal, so googletest skips the test body and no case runs with a
        // null io_.
        ASSERT_TRUE(io_->GetHwnd());
        // The owner's scope box, which the picture export disables.
        filter_MakeCheckBox(io_.get(), nullptr, {kScopeBox, 0, "Selected only", 10, 10, 100, 24});
        Open();
    }
    // A missing control reads as unchecked, so a false answer alone does not prove that the box
    // exists; the counts of visible controls cover that.
    bool Checked(int32_t id) {
        auto* box = Control<kelCheckBtnControl>(id);
        return box != nullptr && box->IsChecked();
    }
    // Dereferences the control without a test, so call it only for boxes that exist, after the
    // filter has made them.
    void Check(int32_t id, bool on) { Control<kelCheckBtnControl>(id)->SetCheck(on ? 1 : 0); }
    void PressOk(kelFileFilterC& filter) {
        kelEventPushBtn push(KEL_BTN_PRESSED);
        filter.HandleEvent(FILTER_ID_OK, &push);
    }
    // The dialog's controls now shown, apart from the scope box.
    int VisibleControls() { return FilterDialogTest::VisibleControls(kScopeBox); }
    std::string ItemText(int32_t id) {
        char text[64] = {};
        io_->GetItemText(id, text, sizeof(text));
        return text;
    }
};

TEST_F(OutputPages, PdfBoxesShowTheStoredOptionsAndOkStoresWhatTheUserSet) {
    // The first row has neither key and expects both boxes on. The other two store opposite
    // values, so a mix-up of the two keys would show.
    struct Case {
        const char* attach;  // stored values; null: absent
        const char* open;
        bool attachShown, openShown;
    } cases[] = {
        {nullptr, nullptr, true, true}, {"FALSE", "TRUE", false, true}, {"TRUE", "FALSE", true, false}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // Each pass ends by saving, so it gets a section of its own, PDF0 to PDF2; otherwise a
        // saved value could stand in for a key that a row wants absent.
        const std::string section = "PDF" + std::to_string(index++);
        if (c.attach != nullptr)
            Store(section.c_str(), "AttachItself", c.attach);
        if (c.open != nullptr)
            Store(section.c_str(), "OpenResult", c.open);
        kelPDFFilterC filter(io_.get(), 0, section.c_str());
        ASSERT_EQ(filter.ShowOptions(0), 1);
        // Also shows that the filter of the pass before left nothing visible on the shared dialog.
        EXPECT_EQ(VisibleControls(), 3);
        ASSERT_NE(Control(PDF_ID_OPTIONS), nullptr);
        EXPECT_EQ(Checked(PDF_ID_ATTACH_ITSELF), c.attachShown);
        EXPECT_EQ(Checked(PDF_ID_OPEN_RESULT), c.openShown);
        EXPECT_EQ(filter.IsAttachItself(), c.attachShown);

        Check(PDF_ID_ATTACH_ITSELF, !c.attachShown);
        Check(PDF_ID_OPEN_RESULT, !c.openShown);
        EXPECT_EQ(filter.IsOpenResult(), c.openShown) << "the boxes count from the OK on";
        PressOk(filter);
        EXPECT_EQ(filter.IsAttachItself(), !c.attachShown);
        EXPECT_EQ(filter.IsOpenResult(), !c.openShown);
        filter.SaveOptions();
        IniFile ini(file_, false);
        // The fallback is the old value, so a key that was never written fails the check. In the
        // first row the fallback is true and false is expected.
        EXPECT_EQ(ini.GetBool(section.c_str(), "AttachItself", c.attachShown), !c.attachShown);
        EXPECT_EQ(ini.GetBool(section.c_str(), "OpenResult", c.openShown), !c.openShown);
        EXPECT_EQ(filter.HideOptions(), 1);
        EXPECT_EQ(VisibleControls(), 0);
    }
    kelPDFFilterC alone(nullptr, 0, "*.PDF");
    EXPECT_EQ(alone.ShowOptions(0), 0) << "no owner, no controls";

    // File > Export has no dialog: the result is opened only when stored so.
    IniFile(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), true)
        .WriteString("Stored", "OpenResult", "TRUE");
    // "Stored" has only OpenResult and "Fresh" has neither key, so AttachItself comes from its
    // default of true in both.
    for (const char* section : {"Stored", "Fresh"}) {
        SCOPED_TRACE(section);
        kelPDFFilterC plain(nullptr, 0, section);
        plain.LoadAllOptions();
        EXPECT_TRUE(plain.IsAttachItself());
        // Without a dialog an absent OpenResult counts as false, while the first dialog case above
        // shows it as true.
        EXPECT_EQ(plain.IsOpenResult(), std::string(section) == "Stored");
    }
}

TEST_F(OutputPages, PictureListOffersTheFormatsAndTheSizeDefaultsToTheWindow) {
    Store("SaveBMP", "Width", "0");
    Store("SaveBMP", "Height", "321");
    Store("SaveBMP", "IgnoreBackground", "TRUE");
    kelPictureFilterC filter(io_.get(), 0, nullptr);
    // Set before the list is shown, so that the check further down can tell the filter's own
    // format from the list's BMP entry.
    filter.SetFormatName("png");
    ASSERT_EQ(filter.ShowOptions(0), 1);
    EXPECT_EQ(filter.Width(), 400) << "0 is the window's size, 400 without a window";
    EXPECT_EQ(filter.Height(), 321);
    EXPECT_EQ(ItemText(PICTURE_ID_WIDTH), "400");
    EXPECT_FALSE(Checked(PICTURE_ID_VIEW_AREA));
    EXPECT_TRUE(Checked(PICTURE_ID_BACKGROUND));
    EXPECT_FALSE(IsWindowEnabled(Control(kScopeBox)->GetHwnd())) << "a view capture has no selection";
    EXPECT_EQ(VisibleControls(), 8) << "the format list, its label, the two boxes and the size fields";
    kelRect sizeField;
    io_->GetItemRect(PICTURE_ID_WIDTH, &sizeField);
    EXPECT_GT(sizeField.left, 500) << "the size fields lie outside the page";

    auto* list = Control<kelDropDownControl>(PICTURE_ID_FORMAT);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 16);
    char text[32] = {};
    ASSERT_TRUE(list->GetSelText(text, sizeof(text)));
    EXPECT_STREQ(text, "BMP");
    EXPECT_EQ(filter.FormatName(), "png") << "showing the list picks no format";

    // The rows run in order on one filter and build on each other. With no selection the name
    // becomes NONE and the type -1, but the extension stays "xpm" from the row before, so moving a
    // row can change what is expected.
    struct Pick {
        int32_t index;  // -1: no selection
        const char* name;
        int16_t type;
        const char* extension;  // the files are named in the chosen format
    } picks[] = {
        {5, "JPEG", 22, "jpeg"}, {14, "LWI", 77, "jpeg"}, {13, "XPM", 72, "xpm"}, {-1, "NONE", -1, "xpm"}};
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.name);
        if (pick.index >= 0)
            list->SetCurSel(pick.index);
        else
            list->SelectString(nullptr);
        // The event is built by hand and carries the list, whose new selection was set just
        // before.
        kelEventDropDown changed(KEL_LIST_SELCHANGE, list);
        filter.HandleEvent(PICTURE_ID_FORMAT, &changed);
        EXPECT_EQ(filter.FormatName(), pick.name);
        EXPECT_EQ(filter.GetFileType(), pick.type);
        EXPECT_EQ(filter.DefaultExtension(), pick.extension);
    }

    io_->SetItemText(PICTURE_ID_WIDTH, "640");
    // Zero typed by the user is replaced by the window's size on OK: the height becomes 400, not
    // the 321 stored earlier, and 400 is also what gets saved.
    io_->SetItemText(PICTURE_ID_HEIGHT, "0");
    Check(PICTURE_ID_VIEW_AREA, true);
    Check(PICTURE_ID_BACKGROUND, false);
    PressOk(filter);
    EXPECT_EQ(filter.Width(), 640);
    EXPECT_EQ(filter.Height(), 400);
    EXPECT_TRUE(filter.ViewAreaOnly());
    EXPECT_FALSE(filter.IgnoreBackground());
    filter.SaveOptions();
    IniFile ini(file_, false);
    EXPECT_EQ(ini.GetUINT32("SaveBMP", "Width", 0), 640u);
    EXPECT_EQ(ini.GetUINT32("SaveBMP", "Height", 0), 400u);
    EXPECT_TRUE(ini.GetBool("SaveBMP", "ViewAreaOnly", false));
    EXPECT_FALSE(ini.GetBool("SaveBMP", "IgnoreBackground", true));

    EXPECT_EQ(filter.HideOptions(), 1);
    EXPECT_EQ(VisibleControls(), 0);
    EXPECT_TRUE(IsWindowEnabled(Control(kScopeBox)->GetHwnd()));
    // Shows the same filter a second time and reuses the list pointer from the first show, so the
    // control has to outlive HideOptions. The last pick left no selection, so the BMP entry must
    // come from this show.
    ASSERT_EQ(filter.ShowOptions(0), 1);
    ASSERT_TRUE(list->GetSelText(text, sizeof(text)));
    EXPECT_STREQ(text, "BMP") << "the list shows BMP again";
}

TEST_F(OutputPages, W3dSliderSetsTheQualityAndOkTheListingBox) {
    Store("*.W3D", "CreateLogFile", "TRUE");
    Store("*.W3D", "GeomQuality", "0.25");
    kelW3DFilterC filter(io_.get(), 0, nullptr);
    EXPECT_EQ(VisibleControls(), 0) << "made hidden";
    // The stored quality is there before any ShowOptions: the constructor has already loaded the
    // options and made the controls.
    EXPECT_FLOAT_EQ(filter.Quality(), 0.25f);
    auto* slider = Control<kelSliderControl>(W3D_ID_QUALITY);
    ASSERT_NE(slider, nullptr);
    double value = 0;
    ASSERT_TRUE(slider->GetValue(&value));
    EXPECT_NEAR(value, 0.25, 0.01);
    EXPECT_EQ(ItemText(W3D_ID_QUALITY_VALUE), "0.25");

    EXPECT_EQ(filter.ShowOptions(1), 0) << "nothing on the import page";
    EXPECT_EQ(VisibleControls(), 0);
    ASSERT_EQ(filter.ShowOptions(0), 1);
    EXPECT_EQ(VisibleControls(), 4);
    EXPECT_TRUE(Checked(W3D_ID_LOG));

    // The encoder values fit 100 + 900 x quality as a whole number: 0.456 gives 510.4, so 510, and
    // the ends give 100 and 1000. The label rounds to two places, while the filter keeps 0.456.
    struct Move {
        int16_t code;
        double value;
        const char* shown;
        int32_t encoder;
    } moves[] = {{KEL_SLIDER_VALDRAG, 0.456, "0.46", 510},
                 {KEL_SLIDER_PAGE_RIGHTDN, 1.0, "1.00", 1000},
                 {KEL_SLIDER_VALCHANGE, 0.0, "0.00", 100}};
    for (const Move& move : moves) {
        SCOPED_TRACE(move.shown);
        kelEventSlider event(move.code);
        event.value = move.value;
        filter.HandleEvent(W3D_ID_QUALITY, &event);
        EXPECT_NE(event.result, 0);
        EXPECT_FLOAT_EQ(filter.Quality(), static_cast<float>(move.value));
        EXPECT_EQ(ItemText(W3D_ID_QUALITY_VALUE), move.shown);
        EXPECT_EQ(filter.EncoderQuality(), move.encoder);
    }
    kelEventSlider past(KEL_SLIDER_PAGE_VALDROP);
    past.value = 0.7;
    filter.HandleEvent(W3D_ID_QUALITY, &past);
    // The quality is still 0.0 from the last move in the table; the 0.7 of this event is not
    // taken.
    EXPECT_FLOAT_EQ(filter.Quality(), 0.0f) << "codes past the page steps are not moves";

    Check(W3D_ID_LOG, false);
    // Unlike the slider, whose moves count at once, the box leaves the flag alone until OK.
    EXPECT_TRUE(filter.LogFlag());
    PressOk(filter);
    EXPECT_FALSE(filter.LogFlag());
    // Set directly, with no slider move and no OK after it, so the save must take the filter's own
    // value.
    filter.SetQuality(0.6f);
    filter.SaveOptions();
    IniFile ini(file_, false);
    EXPECT_FALSE(ini.GetBool("*.W3D", "CreateLogFile", true));
    // The small tolerance leaves room for 0.6 having no exact float value.
    EXPECT_NEAR(ini.GetFloat("*.W3D", "GeomQuality", 0), 0.6, 1e-6);
    EXPECT_EQ(filter.HideOptions(), 1);
    EXPECT_EQ(VisibleControls(), 0);

    kelW3DFilterC alone(nullptr, 0, nullptr);
    EXPECT_EQ(alone.ShowOptions(0), 0);
    EXPECT_EQ(alone.HideOptions(), 0) << "no controls to hide";
}

}  // namespace
}  // namespace torvex::test
