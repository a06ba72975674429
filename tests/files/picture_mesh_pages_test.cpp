// The option pages of the quad mesh, 3D Studio, Illustrator and raster
// filters in a dialog: what they show from the stored keys (or without
// any), how the boxes enable each other, what OK takes into the options, and
// the raster format list behind the type code.
#include "modeling/base/iniutils.h"
#include "modeling/files/filters/FFltrBMP.h"
#include "modeling/files/filters/aifilter.h"
#include "modeling/files/filters/meshfilter.h"
#include "modeling/files/filters/tdsfilter.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "tests/support/log_capture.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// Gives the tests one dialog and its ini file to share with the filter. Tests store keys before
// they make the filter, press OK to take the boxes into its options, and call SaveOptions before
// reading the keys back.
class PictureMeshPages : public ControlsFixture {
  protected:
    template <class Control>
    Control* Find(int32_t id) {
        // The cast gives null for a control of another type, so the tests check the result before
        // using it.
        return dynamic_cast<Control*>(dialog_->FindControl(id));
    }
    void Store(const char* section, const char* key, const char* value) {
        IniFile ini(dialog_->GetIniFileName(nullptr, 0), true);
        ini.WriteString(section, key, value);
    }
    std::string Stored(const char* section, const char* key) {
        IniFile ini(dialog_->GetIniFileName(nullptr, 0), false);
        // The fallback text keeps a missing key apart from a stored TRUE or FALSE.
        return ini.GetText(section, key, "(none)");
    }
    static bool Enabled(kelControl* control) { return IsWindowEnabled(control->GetHwnd()) != 0; }
    void Ok(kelFileFilterC& filter) {
        // Pressing OK only moves the page into the filter's options; writing them to the ini file
        // is left to SaveOptions.
        kelEventPushBtn push(KEL_BTN_PRESSED);
        filter.HandleEvent(FILTER_ID_OK, &push);
    }
};

TEST_F(PictureMeshPages, GroupingOffDisablesSmoothNormals) {
    Store("*.3DS", "GroupMesh", "FALSE");
    kel3DSFilterC filter(dialog_.get(), nullptr, "*.3DS");
    // The argument picks the page, 0 for export and 1 for import, and a result of 0 means there is
    // none.
    EXPECT_EQ(filter.ShowOptions(0), 0) << "no export page";
    ASSERT_EQ(filter.ShowOptions(1), 1);
    auto* group = Find<kelCheckBtnControl>(TDS_FILTER_GROUP_ID);
    auto* smooth = Find<kelCheckBtnControl>(TDS_FILTER_SMOOTH_ID);
    ASSERT_TRUE(group != nullptr && smooth != nullptr);
    EXPECT_TRUE(group->IsUnchecked());
    EXPECT_TRUE(smooth->IsChecked()) << "the stored default";
    EXPECT_FALSE(Enabled(smooth));
    // The smooth option counts only together with grouping: its box is checked, yet the answer is
    // false while grouping is off.
    EXPECT_FALSE(filter.SmoothsNormals());

    // Checking the group box enables the smooth box at once, and back.
    kelEventCheckBtn click(KEL_CHECK_CLICKED);
    group->SetCheck(1);
    // The same event object is sent for both states, so the filter has to read the state from the
    // box. That is why SetCheck comes before the event.
    filter.HandleEvent(TDS_FILTER_GROUP_ID, &click);
    EXPECT_TRUE(Enabled(smooth));
    group->SetCheck(0);
    filter.HandleEvent(TDS_FILTER_GROUP_ID, &click);
    EXPECT_FALSE(Enabled(smooth));
    group->SetCheck(1);
    // Grouping is now on and the smooth box was never unchecked, so after OK both keys are saved
    // as TRUE and SmoothsNormals turns true.
    Ok(filter);
    filter.SaveOptions();
    EXPECT_EQ(Stored("*.3DS", "GroupMesh"), "TRUE");
    EXPECT_EQ(Stored("*.3DS", "SmoothNormals"), "TRUE");
    EXPECT_TRUE(filter.SmoothsNormals());
}

TEST_F(PictureMeshPages, IllustratorShowsItsOptionsOnImportOnly) {
    Store("*.AI", "KeepBezier", "FALSE");
    kelAIFilterC filter(dialog_.get(), 0, nullptr, "*.AI");
    EXPECT_EQ(filter.ShowOptions(0), 0);
    ASSERT_EQ(filter.ShowOptions(1), 1);
    auto* bezier = Find<kelCheckBtnControl>(AI_FILTER_BEZIER_ID);
    auto* fills = Find<kelCheckBtnControl>(AI_FILTER_FILLS_ID);
    ASSERT_TRUE(bezier != nullptr && fills != nullptr);
    EXPECT_TRUE(bezier->IsUnchecked());
    EXPECT_TRUE(fills->IsChecked()) << "missing keys are on";
    // Changes a box that started on for lack of a key, so the 0 found after OK can only come from
    // the page.
    fills->SetCheck(0);
    Ok(filter);
    EXPECT_EQ(filter.createPolyFromFills, 0);
    EXPECT_EQ(filter.groupCurveSegs, 1);
    filter.SaveOptions();
    EXPECT_EQ(Stored("*.AI", "CreatePolyFromFills"), "FALSE");
}

TEST_F(PictureMeshPages, AStoredThirdLayoutChecksTheDisabledRadio) {
    struct Case {
        const char* stored;  // null: no key
        int32_t checked;
        bool headerEnabled;
    } cases[] = {
        {nullptr, MESH_FILTER_QUAD_ID, false},
        {"2", MESH_FILTER_PANEL_ID, true},
        {"3", MESH_FILTER_OTHER_ID, false},
    };
    for (const Case& c : cases) {
        // Each case starts without keys, so the one with a null value really shows the default and
        // no earlier layout.
        IniFile(dialog_->GetIniFileName(nullptr, 0), true).DeleteSection("*.QM");
        if (c.stored != nullptr)
            Store("*.QM", "QuadFormat", c.stored);
        // A dialog of its own for each case: the page is built once per filter.
        LogDialog host(DLG_NO_OWNER | DLG_VISIBLE, kelRect(100, 100, 600, 500));
        host.DoModal();
        Drain();
        kelMeshFilterC filter(&host, 0, nullptr);
        ASSERT_EQ(filter.ShowOptions(0), 1);
        EXPECT_EQ(filter.ShowOptions(1), 0) << "no import page";
        // Asking again after the refused import page must still succeed with the page that is
        // already there.
        ASSERT_EQ(filter.ShowOptions(0), 1);
        // Every id from the first to the last is taken to be a radio button and used without a
        // null check, so these ids must stay consecutive with no other control among them.
        for (int32_t id = MESH_FILTER_QUAD_ID; id <= MESH_FILTER_OTHER_ID; ++id)
            EXPECT_EQ(dynamic_cast<kelRadioBtnControl*>(host.FindControl(id))->IsChecked(), id == c.checked)
                << c.stored << " " << id;
        // This radio stays disabled in all cases: a stored 3 is shown as checked, but the user
        // cannot choose it.
        EXPECT_FALSE(Enabled(host.FindControl(MESH_FILTER_OTHER_ID)));
        EXPECT_EQ(Enabled(host.FindControl(MESH_FILTER_HEADER_ID)), c.headerEnabled);
        // Choosing the panel code enables the header box at once.
        kelEventRadioBtn click(KEL_RADIO_CLICKED);
        // The test sets the whole group by hand, so exactly one radio is checked when the filter
        // handles the click.
        dynamic_cast<kelRadioBtnControl*>(host.FindControl(MESH_FILTER_PANEL_ID))->SetCheck(true);
        for (int32_t id = MESH_FILTER_QUAD_ID; id <= MESH_FILTER_OTHER_ID; ++id)
            if (id != MESH_FILTER_PANEL_ID)
                dynamic_cast<kelRadioBtnControl*>(host.FindControl(id))->SetCheck(false);
        filter.HandleEvent(MESH_FILTER_PANEL_ID, &click);
        EXPECT_TRUE(Enabled(host.FindControl(MESH_FILTER_HEADER_ID)));
        Ok(filter);
        // Whatever layout was stored, choosing the panel radio ends in 2, the same number that
        // selects it from the ini file.
        EXPECT_EQ(filter.quadFormat, 2);
    }
}

TEST_F(PictureMeshPages, RasterBoxesAreCheckedWithoutStoredKeysAndFollowThePageOnOk) {
    kelBMPFilterC filter(dialog_.get(), nullptr);
    EXPECT_EQ(filter.ShowOptions(0), 0) << "import only";
    ASSERT_EQ(filter.ShowOptions(1), 1);
    std::vector<kelCheckBtnControl*> boxes;
    // The boxes are found by walking the dialog, not by id, so their order matters: the first is
    // ImageCenter and the second WorkPlaneStartPoint.
    for (kelControl* c = dialog_->NextControl(nullptr); c != nullptr; c = dialog_->NextControl(c))
        if (auto* box = dynamic_cast<kelCheckBtnControl*>(c))
            boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0]->IsChecked());
    EXPECT_TRUE(boxes[1]->IsChecked());
    // Only one box is cleared, so options swapped between the two boxes would be noticed.
    boxes[0]->SetCheck(0);
    Ok(filter);
    EXPECT_EQ(filter.imageCenter, 0);
    EXPECT_EQ(filter.workPlaneStartPoint, 1);
    filter.SaveOptions();
    EXPECT_EQ(Stored(filter.SectionName().c_str(), "ImageCenter"), "FALSE");
    EXPECT_EQ(Stored(filter.SectionName().c_str(), "WorkPlaneStartPoint"), "TRUE");
}

TEST_F(PictureMeshPages, TheChosenRasterFormatGivesTheTypeCode) {
    kelBMPFilterC filter(dialog_.get(), nullptr);
    EXPECT_EQ(filter.GetType(), 19) << "a new filter";
    ASSERT_EQ(filter.ShowOptions(1), 1);
    auto* list = Find<kelDropDownControl>(BMP_FILTER_LIST_ID);
    ASSERT_NE(list, nullptr);
    // The cases below use fixed positions in this list, so its length is checked first.
    ASSERT_EQ(list->GetCount(), BMP_FILTER_FORMATS);
    kelEvent changed(KEL_LIST_SELCHANGE, KEL_GROUP_LIST);
    struct Case {
        // A null entry means that only the type code is checked, as for index 27. The last case
        // goes back to index 0, so 19 has to be worked out again after 66 and is not just the
        // starting value.
        int index;
        const char* entry;
        int16_t type;
    } cases[] = {
        {9, "JPEG", 22}, {8, "JPG", 68}, {26, "LWI", 77}, {27, nullptr, 66}, {0, "BMP (w/Alpha)", 19}};
    for (const Case& c : cases) {
        list->SetCurSel(c.index);
        // The event carries no index, so the filter reads the selection from the list, which must
        // be set before the event is sent.
        filter.HandleEvent(BMP_FILTER_LIST_ID, &changed);
        if (c.entry != nullptr) {
            EXPECT_EQ(filter.ChosenFormat(), c.entry);
        }
        EXPECT_EQ(filter.GetType(), c.type) << c.index;
    }
    // A list without a selection gives "NONE": the first format's code, and a log line.
    LogCapture log;
    // The log capture already exists at this point, so it catches the line written while the
    // missing selection is handled.
    list->SetCurSel(-1);
    filter.HandleEvent(BMP_FILTER_LIST_ID, &changed);
    EXPECT_EQ(filter.ChosenFormat(), "NONE");
    EXPECT_EQ(filter.GetType(), 19);
    EXPECT_NE(log.Text().find("Unsupported format specified"), std::string::npos);
}

}  // namespace
}  // namespace torvex::test
