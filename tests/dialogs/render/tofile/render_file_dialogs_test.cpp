// The Render to File and Save Last Image dialogs as a user works them (Qt
// offscreen): the size fields with the aspect lock and its bound, the panel
// and the OK rule of each format, the render mode kept by item data, the
// formats that cannot be written, the open-image setting written on OK only,
// the sun box taken back by Cancel, and the engine's questions with a fake
// save request.
#include <QTimer>
#include <QtTest/QTest>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/render/kelrenderprops.h"
#include "modeling/dialogs/render/tofile/RenderToFile.h"
#include "modeling/dialogs/render/tofile/SaveLastImage.h"
#include "modeling/dialogs/render/tofile/render_file_commands.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/ports/render_dialog_port.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/cut_texts.h"
#include "tests/dialogs/dialog_events.h"
#include "tests/support/program_texts.h"
#include "tests/tools/auxview/dialog_user.h"

namespace {

using torvex::test::ClickBox;
using torvex::test::DialogUserFixture;
using torvex::test::Erase;

// SetUp installs this answer, so the tests don't depend on which formats the engine itself can
// write. A test that needs refusals installs another function after SetUp.
bool AllWritable(uint16_t) {
    return true;
}
// TGA and the panoramas cannot be written; everything else can.
bool SomeWritable(uint16_t type) {
    return type != 20 && type != 28 && type != 91;
}

// Each test gets its own entity list as the model, the program's texts and a fixed answer on which
// formats are writable. The model pointer and the hooks are global, so whatever a test installs
// must be undone in TearDown, or the next test would inherit it.
class RenderFileDialogs : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        // The program's own texts, so that the status texts read as users see them.
        IString_Term();
        // The order matters: the text files have to be in the test's folder before IString_Init
        // reads them.
        torvex::test::WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR);
        ASSERT_EQ(IString_Init(), 1);
        renfile_SetWritable(&AllWritable);
        // The old pointer is saved before the switch. model_ is a member of the fixture, so
        // ModelList would dangle after the test if it were not put back.
        savedModel_ = ModelList;
        ModelList = &model_;
    }
    void TearDown() override {
        // The render properties are forgotten and the entities cleared while ModelList still
        // points to model_; only then does the earlier list return.
        rendprops_Forget(nullptr);
        model_.Clear(1);
        ModelList = savedModel_;
        // Null removes the test's function and gives the question back to the engine.
        renfile_SetWritable(nullptr);
        renfile_SetChooser(nullptr);
        DialogUserFixture::TearDown();
    }
    static std::string TextOf(kelDialog& d, int32_t id) {
        char text[256] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }
    // A missing control, or one that is not a check box, reads as unchecked. A false result alone
    // therefore doesn't prove that the box exists.
    static bool Checked(kelDialog& d, int32_t id) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(d.FindControl(id));
        return box != nullptr && box->IsChecked();
    }
    // Works as a user's pick in two steps: the selection is set, then the change event is sent by
    // hand so that the dialog's handler runs. A failed ASSERT returns only from this helper, so
    // the calling test records the failure and goes on.
    static void Choose(kelDialog& d, int32_t id, int32_t index) {
        auto* list = dynamic_cast<kelBaseListControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SetCurSel(index));
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, id, &chosen);
    }
    // The id must name a control of the dialog, because the pointer found is used at once.
    static bool Shown(kelDialog& d, int32_t id) { return IsWindowVisible(d.FindControl(id)->GetHwnd()); }
    // A missing control, or one of another kind, gives an empty list, so callers should check the
    // size before they index into it.
    static std::vector<std::string> Items(kelDialog& d, int32_t id) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        std::vector<std::string> items;
        for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i) {
            char text[160] = {};
            list->GetItemText(i, text, sizeof text);
            items.push_back(text);
        }
        return items;
    }
    static std::string Title(kelDialog& d) {
        char text[128] = {};
        GetWindowText(d.GetHwnd(), text, sizeof text);
        return text;
    }
    static kelSize SizeOf(kelDialog& d) {
        kelRect r;
        d.GetRect(&r, 0);
        return kelSize{static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top)};
    }
    // A dialog of a movie type whose camera and ranges start valid.
    static void ValidMovie(kelRenFileDlgC& d) {
        d.width = 320;
        d.height = 200;
        // A ratio of 0 means there is no lock, so typing one side doesn't move the other.
        d.aspect = 0.0;
        // The eye stands 10 units from the target on x. Tests make the camera invalid by moving
        // one of the points onto the other.
        d.SetEyePoint(Pt3D(10, 0, 0));
        d.SetRefPoint(Pt3D(0, 0, 0));
    }
    // Path of the settings file that holds "OpenResultedImage". The bound on the image side is
    // kept in another file, the one with index 7.
    std::string DialogSettings() const { return FILE_GetFilePath(FOLDERID_ENVIRON, 1); }

    EntListClass model_;
    EntListClass* savedModel_ = nullptr;
};

// ---- Size and the aspect lock ----

TEST_F(RenderFileDialogs, TheLockKeepsTheViewsProportionsAndClearingAFieldDisablesOk) {
    kelRenFileDlgC d(0, DLG_MODAL);
    d.aspect = 1.25;
    d.width = 1000;
    // A height of 10 doesn't fit the ratio, so the 800 shown after opening (1000 / 1.25) must have
    // been computed from the width.
    d.height = 10;
    Start(d);
    // Opening with the lock on shows the height of the width.
    EXPECT_EQ(TextOf(d, RENFILE_WIDTH), "1000");
    EXPECT_EQ(TextOf(d, RENFILE_HEIGHT), "800");
    EXPECT_TRUE(Checked(d, RENFILE_LOCK));
    EXPECT_TRUE(Enabled(d, RENFILE_LOCK));
    struct Step {
        int32_t field;
        const char* typed;  // "" erases
        const char* width;
        const char* height;
        uint32_t w, h;
        bool ok;
    };
    // The steps run in order on one dialog, each starting from the state the last one left. A
    // typed height gives the width: 400 * 1.25 = 500. "-640" keeps its sign in the field but
    // counts as 640, so the height becomes 640 / 1.25 = 512. An erased or unreadable side empties
    // the other field and sets both numbers to 0, and the next valid entry recovers from that.
    const Step steps[] = {
        {RENFILE_WIDTH, "800", "800", "640", 800, 640, true},
        {RENFILE_HEIGHT, "400", "500", "400", 500, 400, true},
        {RENFILE_WIDTH, "-640", "-640", "512", 640, 512, true},
        {RENFILE_WIDTH, "", "", "", 0, 0, false},
        {RENFILE_HEIGHT, "8", "10", "8", 10, 8, true},
        {RENFILE_WIDTH, "abc", "abc", "", 0, 0, false},
    };
    for (const Step& s : steps) {
        if (*s.typed == 0)
            Erase(d, s.field);
        else
            Type(d, s.field, s.typed);
        EXPECT_EQ(TextOf(d, RENFILE_WIDTH), s.width) << s.typed;
        EXPECT_EQ(TextOf(d, RENFILE_HEIGHT), s.height) << s.typed;
        EXPECT_EQ(d.width, s.w) << s.typed;
        EXPECT_EQ(d.height, s.h) << s.typed;
        EXPECT_EQ(Enabled(d, KEL_ID_OK), s.ok) << s.typed;
        if (!s.ok) {
            // Both sides are 0 in the failing steps, yet the fault names the width: it is reported
            // ahead of the height.
            EXPECT_EQ(d.Fault(), RENFILE_STR_BAD_WIDTH) << s.typed;
        }
    }
}

// The sign of aspect carries the lock. A positive value is a locked ratio, a negative one is the
// same ratio remembered while unlocked, and 0 means there is no ratio, which leaves the box
// unchecked and disabled.
TEST_F(RenderFileDialogs, UnlockingFreesTheSidesAndRelockingUsesTheSameRatio) {
    {
        kelRenFileDlgC d(0, DLG_MODAL);
        d.aspect = 0.0;
        d.width = 300;
        d.height = 300;
        Start(d);
        EXPECT_FALSE(Checked(d, RENFILE_LOCK));
        EXPECT_FALSE(Enabled(d, RENFILE_LOCK));
        Type(d, RENFILE_WIDTH, "640");
        EXPECT_EQ(TextOf(d, RENFILE_HEIGHT), "300");
        EXPECT_EQ(d.aspect, 0.0);
    }
    kelRenFileDlgC d(0, DLG_MODAL);
    d.aspect = 2.0;
    d.width = 400;
    d.height = 200;
    Start(d);
    ClickBox(d, RENFILE_LOCK);
    EXPECT_FALSE(Checked(d, RENFILE_LOCK));
    EXPECT_EQ(d.aspect, -2.0);
    // While unlocked, the new width leaves the height at 200. Locking again recomputes the height
    // from the width, 1000 / 2.0 = 500, and not the width from the height.
    Type(d, RENFILE_WIDTH, "1000");
    EXPECT_EQ(TextOf(d, RENFILE_HEIGHT), "200");
    ClickBox(d, RENFILE_LOCK);
    EXPECT_EQ(d.aspect, 2.0);
    EXPECT_EQ(TextOf(d, RENFILE_HEIGHT), "500");
    EXPECT_EQ(d.height, 500u);
}

// Locked to a window's proportions, the window's own width gives its own
// height, whatever rounding the ratio carries.
TEST_F(RenderFileDialogs, TheLockGivesAWindowsOwnHeightForItsOwnWidth) {
    struct Window {
        uint32_t width, height;
    };
    // A ratio such as 700 / 310 has no exact binary form, so dividing 700 by it may land a hair
    // below 310. Cutting off the fraction would then give 309, which is why the result has to be
    // rounded.
    for (const Window w : {Window{700, 310}, Window{700, 316}, Window{1023, 767}, Window{800, 432}}) {
        const double aspect = static_cast<double>(w.width) / w.height;
        EXPECT_EQ(renfile_HeightFromWidth(w.width, aspect), w.height) << w.width << " x " << w.height;
        EXPECT_EQ(renfile_WidthFromHeight(w.height, aspect), w.width) << w.width << " x " << w.height;
    }
}

// Each side is bounded by the setting (16,384 unless "Render.ini" says
// otherwise) and the side the lock computes never wraps past 32 bits.
TEST_F(RenderFileDialogs, SizesPastTheBoundDisableOkAndNeverWrap) {
    // 4,000,000,000 / 0.001 is 4e12, far above the 4,294,967,295 that 32 bits can hold. The result
    // stops at that maximum, and so does the product with 1e3 on the next line.
    EXPECT_EQ(renfile_HeightFromWidth(4000000000u, 1e-3), UINT32_MAX);
    EXPECT_EQ(renfile_WidthFromHeight(4000000000u, 1e3), UINT32_MAX);
    EXPECT_EQ(renfile_HeightFromWidth(800, 1.25), 640u);
    EXPECT_EQ(renfile_MaxSide(), RENFILE_DEFAULT_MAX_SIDE);
    {
        kelRenFileDlgC d(0, DLG_MODAL);
        // With this ratio a small width gives a huge height: 17 / 0.001 = 17000, past the default
        // bound of 16384. OK is thus refused for a side the user never typed.
        d.aspect = 0.001;
        d.width = 17;
        d.height = 16;
        Start(d);
        EXPECT_EQ(TextOf(d, RENFILE_HEIGHT), "17000");
        EXPECT_FALSE(Enabled(d, KEL_ID_OK));
        EXPECT_EQ(d.Fault(), RENFILE_STR_TOO_LARGE);
        Type(d, RENFILE_WIDTH, "16");
        // The bound itself is allowed. The width follows as 16384 * 0.001 = 16.384, rounded to 16,
        // while one pixel more in height is refused.
        Type(d, RENFILE_HEIGHT, "16384");
        EXPECT_EQ(d.width, 16u);
        EXPECT_TRUE(Enabled(d, KEL_ID_OK));
        Type(d, RENFILE_HEIGHT, "16385");
        EXPECT_FALSE(Enabled(d, KEL_ID_OK));
        // The exponent form is read as a number and held at the 32-bit maximum, so it is refused
        // as too large instead of wrapping to a small size that would pass.
        Type(d, RENFILE_HEIGHT, "1e12");
        EXPECT_EQ(d.height, UINT32_MAX);
        EXPECT_FALSE(Enabled(d, KEL_ID_OK));
        EXPECT_EQ(d.Fault(), RENFILE_STR_TOO_LARGE);
    }
    {
        IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, 7), true);
        // renfile_MaxSide() has already been asked once in this test, so the 2048 expected next
        // shows that the setting is read again and not remembered from the first call.
        ini.WriteUINT32("ToFile", "MaxImageSide", 2048);
    }
    EXPECT_EQ(renfile_MaxSide(), 2048u);
    kelRenFileDlgC d(0, DLG_MODAL);
    d.aspect = 0.0;
    d.width = 2048;
    // The width sits exactly on the new bound and the height one past it: a single side over the
    // bound is enough to disable OK.
    d.height = 2049;
    Start(d);
    EXPECT_FALSE(Enabled(d, KEL_ID_OK));
    Type(d, RENFILE_HEIGHT, "2048");
    EXPECT_TRUE(Enabled(d, KEL_ID_OK));
}

// ---- Formats and their panels ----

TEST_F(RenderFileDialogs, AFixedMovieTypeListsAllFormatsDisabledUnderItsName) {
    kelRenFileDlgC d(29, DLG_MODAL);
    ValidMovie(d);
    Start(d);
    EXPECT_EQ(Items(d, RENFILE_FORMAT).size(), 12u);
    EXPECT_FALSE(Enabled(d, RENFILE_FORMAT));
    EXPECT_EQ(Title(d), "QTVR Object Movie");
    EXPECT_EQ(d.fileType, 29);
    // Row 7 stands for type 29. The test on the dialog's size relies on this when it picks row 7
    // to come back to the object movie.
    EXPECT_EQ(Items(d, RENFILE_FORMAT)[7], "mov (QTVR Object Movie)");
    EXPECT_EQ(Items(d, RENFILE_FORMAT)[0], "bmp (Windows Bitmap)");
    EXPECT_TRUE(Enabled(d, KEL_ID_OK)) << d.Fault();
    // The panel of a free dialog offers the seven picture formats and none of
    // the movie panel.
    kelRenFileDlgC free(0, DLG_MODAL);
    Start(free);
    EXPECT_EQ(Items(free, RENFILE_FORMAT).size(), 7u);
    EXPECT_TRUE(Enabled(free, RENFILE_FORMAT));
    EXPECT_FALSE(Shown(free, RENFILE_TEXT1));
    EXPECT_FALSE(Shown(free, RENFILE_MOVIE_GROUP));
}

TEST_F(RenderFileDialogs, ObjectMovieLimits) {
    kelRenFileDlgC d(29, DLG_MODAL);
    ValidMovie(d);
    Start(d);
    ASSERT_TRUE(Enabled(d, KEL_ID_OK)) << d.Fault();
    // The limits that the cases probe: tilt from -90 to 90 and pan up to 360, ends included; at
    // most 99 for both counts, where a tilt count of 0 passes but a pan count of 0 doesn't; a
    // field of view of neither 0 nor 180. The value 65537 would become a valid 1 if it were cut to
    // 16 bits before the check. An eye x of 0 puts the eye on the target at the origin.
    struct Case {
        int32_t field;
        const char* typed;
        bool ok;
        uint32_t fault;
    };
    // Each case starts again from the valid values typed back.
    const Case cases[] = {
        {RENFILE_TILT_END, "90", true, 0},
        {RENFILE_TILT_END, "90.5", false, RENFILE_STR_BAD_TILT},
        {RENFILE_TILT_START, "-90.5", false, RENFILE_STR_BAD_TILT},
        {RENFILE_TILT_INITIAL, "95", false, RENFILE_STR_BAD_TILT},
        {RENFILE_TILT_START, "x", false, RENFILE_STR_BAD_TILT},
        {RENFILE_TILT_COUNT, "0", true, 0},
        {RENFILE_TILT_COUNT, "100", false, RENFILE_STR_BAD_TILT_COUNT},
        {RENFILE_TILT_COUNT, "70000", false, RENFILE_STR_BAD_TILT_COUNT},
        {RENFILE_PAN_COUNT, "0", false, RENFILE_STR_BAD_PAN_COUNT},
        {RENFILE_PAN_COUNT, "99", true, 0},
        {RENFILE_PAN_COUNT, "65537", false, RENFILE_STR_BAD_PAN_COUNT},
        {RENFILE_PAN_START, "0", true, 0},
        {RENFILE_PAN_END, "360", true, 0},
        {RENFILE_PAN_END, "360.5", false, RENFILE_STR_BAD_PAN},
        {RENFILE_PAN_INITIAL, "361", false, RENFILE_STR_BAD_PAN},
        {RENFILE_PAN_INITIAL, "abc", false, RENFILE_STR_BAD_PAN},
        {RENFILE_FIELD_OF_VIEW, "0", false, RENFILE_STR_BAD_FIELD_OF_VIEW},
        {RENFILE_FIELD_OF_VIEW, "180", false, RENFILE_STR_BAD_FIELD_OF_VIEW},
        {RENFILE_EYE_X, "0", false, RENFILE_STR_EYE_AT_TARGET},
        {RENFILE_REF_Y, "?", false, RENFILE_STR_BAD_POINT},
    };
    // Types back each field that some case changes. A new case on another field needs a line here
    // too, or its value would leak into the cases after it.
    const auto reset = [&] {
        Type(d, RENFILE_TILT_START, "-90");
        Type(d, RENFILE_TILT_END, "90");
        Type(d, RENFILE_TILT_INITIAL, "0");
        Type(d, RENFILE_TILT_COUNT, "19");
        Type(d, RENFILE_PAN_COUNT, "32");
        Type(d, RENFILE_PAN_START, "0");
        Type(d, RENFILE_PAN_END, "360");
        Type(d, RENFILE_PAN_INITIAL, "0");
        Type(d, RENFILE_FIELD_OF_VIEW, "55");
        Type(d, RENFILE_EYE_X, "10");
        Type(d, RENFILE_REF_Y, "0");
    };
    for (const Case& c : cases) {
        reset();
        // Confirms that the last case has been undone, so that a refusal below belongs to the one
        // value typed next.
        ASSERT_TRUE(Enabled(d, KEL_ID_OK)) << c.typed << " " << d.Fault();
        Type(d, c.field, c.typed);
        EXPECT_EQ(Enabled(d, KEL_ID_OK), c.ok) << c.field << " " << c.typed;
        EXPECT_EQ(d.Fault(), c.fault) << c.field << " " << c.typed;
        // The status text must be empty exactly when OK is enabled, so a refusal is never silent
        // and an accepted value leaves no old message behind.
        EXPECT_EQ(TextOf(d, RENFILE_STATUS).empty(), c.ok) << c.typed;
    }
}

TEST_F(RenderFileDialogs, EachMovieTypeShowsItsSectionsAndChecksItsValues) {
    {
        kelRenFileDlgC d(28, DLG_MODAL);
        ValidMovie(d);
        Start(d);
        EXPECT_TRUE(Shown(d, RENFILE_PAN_COUNT));
        for (int32_t id : {RENFILE_PAN_START, RENFILE_PAN_END, RENFILE_PAN_INITIAL, RENFILE_TILT_COUNT,
                           RENFILE_TILT_START, RENFILE_OBJECT_MOVIE, RENFILE_FRAMES})
            EXPECT_FALSE(Shown(d, id)) << id;
        EXPECT_TRUE(Shown(d, RENFILE_EYE_X));
        EXPECT_TRUE(Enabled(d, KEL_ID_OK)) << d.Fault();
        // The eye's input set is active from the start in a dialog that shows the camera fields.
        // The types in the loop below hide those fields and must not make it active.
        EXPECT_EQ(d.GetActiveInputSet(), static_cast<kelInputSet*>(d.EyeSet()));
        // ValidMovie puts the eye at (10, 0, 0), so this x moves the target onto it.
        Type(d, RENFILE_REF_X, "10");
        EXPECT_FALSE(Enabled(d, KEL_ID_OK));
        EXPECT_EQ(d.Fault(), RENFILE_STR_EYE_AT_TARGET);
        // The target is moved back first, so that the field of view is the only wrong value left
        // when OK is checked again.
        Type(d, RENFILE_REF_X, "0");
        Type(d, RENFILE_FIELD_OF_VIEW, "180");
        EXPECT_FALSE(Enabled(d, KEL_ID_OK));
    }
    for (uint16_t type : {39, 40, 41}) {
        kelRenFileDlgC d(type, DLG_MODAL);
        ValidMovie(d);
        Start(d);
        EXPECT_FALSE(Shown(d, RENFILE_EYE_X)) << type;
        EXPECT_FALSE(Shown(d, RENFILE_PAN_COUNT)) << type;
        EXPECT_TRUE(Shown(d, RENFILE_FRAMES)) << type;
        EXPECT_TRUE(Shown(d, RENFILE_SUN)) << type;
        EXPECT_NE(d.GetActiveInputSet(), static_cast<kelInputSet*>(d.EyeSet()));
        // Two frames are the least these movies accept. A word in place of a number is refused as
        // well, even after a valid 2.
        Type(d, RENFILE_FRAMES, "1");
        EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << type;
        EXPECT_EQ(d.Fault(), RENFILE_STR_BAD_FRAMES);
        Type(d, RENFILE_FRAMES, "2");
        EXPECT_TRUE(Enabled(d, KEL_ID_OK)) << type << " " << d.Fault();
        EXPECT_EQ(d.frameCount, 2);
        Type(d, RENFILE_FRAMES, "two");
        EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << type;
    }
    // The static movie checks only the size: a camera the panoramas refuse
    // passes.
    kelRenFileDlgC d(65, DLG_MODAL);
    ValidMovie(d);
    // This has to follow ValidMovie, which would otherwise move the target back to the origin. Eye
    // and target now coincide.
    d.SetRefPoint(Pt3D(10, 0, 0));
    d.fieldOfView = 0.0;
    Start(d);
    EXPECT_TRUE(Shown(d, RENFILE_EYE_X));
    EXPECT_TRUE(Shown(d, RENFILE_FRAMES));
    EXPECT_TRUE(Enabled(d, KEL_ID_OK)) << d.Fault();
    Erase(d, RENFILE_HEIGHT);
    EXPECT_FALSE(Enabled(d, KEL_ID_OK));
}

TEST_F(RenderFileDialogs, SwitchingFormatsNeverAccumulatesTheDialogsSize) {
    kelRenFileDlgC d(29, DLG_MODAL);
    ValidMovie(d);
    Start(d);
    // The size at opening is the reference. The dialog goes through a picture and a smaller movie
    // panel and must return to exactly this size, which fails if a panel's height is added to the
    // current height instead of the built one.
    const kelSize object = SizeOf(d);
    EXPECT_GT(object.height, d.BuiltHeight());
    // The list is disabled for a fixed type, but Choose works on the control directly, so the
    // switch still reaches the dialog.
    Choose(d, RENFILE_FORMAT, 0);
    EXPECT_EQ(d.fileType, 19);
    EXPECT_EQ(SizeOf(d).height, d.BuiltHeight());
    EXPECT_FALSE(Shown(d, RENFILE_TEXT1));
    Choose(d, RENFILE_FORMAT, 8);
    EXPECT_LT(SizeOf(d).height, object.height);
    Choose(d, RENFILE_FORMAT, 7);
    EXPECT_EQ(SizeOf(d).width, object.width);
    EXPECT_EQ(SizeOf(d).height, object.height);
}

// A format that cannot be written is marked in the list and keeps OK
// disabled with a text naming it.
TEST_F(RenderFileDialogs, FormatsThatCannotBeWrittenAreMarkedAndRefused) {
    renfile_SetWritable(&SomeWritable);
    kelRenFileDlgC d(0, DLG_MODAL);
    d.aspect = 0.0;
    d.width = d.height = 64;
    Start(d);
    const std::vector<std::string> items = Items(d, RENFILE_FORMAT);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0], "bmp (Windows Bitmap)");
    EXPECT_NE(items[1], "tga (Targa)");
    // rfind with position 0 tests for a prefix: the format keeps its usual name, and the mark
    // follows after a space.
    EXPECT_EQ(items[1].rfind("tga (Targa) ", 0), 0u);
    EXPECT_TRUE(Enabled(d, KEL_ID_OK));
    Choose(d, RENFILE_FORMAT, 1);
    EXPECT_FALSE(Enabled(d, KEL_ID_OK));
    EXPECT_EQ(d.Fault(), RENFILE_STR_CANNOT_WRITE);
    // Pushing OK anyway must not end the dialog, so the refusal doesn't rest only on how the
    // button looks.
    Push(d, KEL_ID_OK);
    EXPECT_FALSE(d.IsFinished());
    Choose(d, RENFILE_FORMAT, 2);
    EXPECT_TRUE(Enabled(d, KEL_ID_OK));
}

// The render mode is the selected item's data: with every name empty (as
// before the texts are read) each item still gives its own mode.
TEST_F(RenderFileDialogs, TheRenderModeIsKeptAsItemData) {
    kelRenFileDlgC d(0, DLG_MODAL);
    // The mode is stored by its number, not by its row. The rows hold 1 to 6, then 11 and 12, so
    // mode 11 must select row 6.
    d.renderKind = 11;
    Start(d);
    auto* kinds = dynamic_cast<kelDropDownControl*>(d.FindControl(RENFILE_KIND));
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->GetCount(), 8);
    int32_t index = -1;
    ASSERT_TRUE(kinds->GetCurSel(&index, nullptr, 0));
    EXPECT_EQ(index, 6);
    const int32_t modes[8] = {1, 2, 3, 4, 5, 6, 11, 12};
    for (int32_t i = 0; i < 8; ++i) {
        Choose(d, RENFILE_KIND, i);
        EXPECT_EQ(d.renderKind, modes[i]) << i;
    }
}

// ---- Settings and the model's sun ----

TEST_F(RenderFileDialogs, OpenResultedImageIsWrittenOnOkOnly) {
    {
        IniFile ini(DialogSettings(), true);
        // An unrelated value is written first so that the file exists with some content. Without
        // it the comparison after Cancel could be between two empty strings.
        ini.WriteBool("Render to File", "Other", true);
    }
    const std::string settingsBefore = torvex::test::ReadFileBytes(DialogSettings());
    ASSERT_FALSE(settingsBefore.empty());
    {
        kelRenFileDlgC d(0, DLG_MODAL);
        d.aspect = 0.0;
        Start(d);
        EXPECT_FALSE(Checked(d, RENFILE_OPEN_IMAGE));
        ClickBox(d, RENFILE_OPEN_IMAGE);
        // The click changes the dialog's own field at once; the file is expected to follow only
        // after OK.
        EXPECT_EQ(d.openResultedImage, 1);
        Push(d, KEL_ID_CANCEL);
        EXPECT_TRUE(d.IsFinished());
        EXPECT_EQ(d.GetResult(), 0);
    }
    // Cancel wrote nothing at all, not even the dialog's placement.
    EXPECT_EQ(torvex::test::ReadFileBytes(DialogSettings()), settingsBefore);
    {
        IniFile ini(DialogSettings(), false);
        bool isDefault = false;
        // The returned false could also be a stored false. The isDefault flag tells the two apart
        // and shows that the key is absent.
        EXPECT_FALSE(ini.GetBool("Render to File", "OpenResultedImage", false, &isDefault));
        EXPECT_TRUE(isDefault);
    }
    {
        kelRenFileDlgC d(0, DLG_MODAL);
        d.aspect = 0.0;
        Start(d);
        ClickBox(d, RENFILE_OPEN_IMAGE);
        Push(d, KEL_ID_OK);
        EXPECT_TRUE(d.IsFinished());
        EXPECT_EQ(d.GetResult(), 1);
    }
    IniFile ini(DialogSettings(), false);
    EXPECT_TRUE(ini.GetBool("Render to File", "OpenResultedImage", false));
    // A new dialog must take the box from the file, since nothing carries over from the dialog
    // before it.
    kelRenFileDlgC again(0, DLG_MODAL);
    Start(again);
    EXPECT_TRUE(Checked(again, RENFILE_OPEN_IMAGE));
    EXPECT_EQ(again.openResultedImage, 1);
}

TEST_F(RenderFileDialogs, TheSunBoxWritesTheModelsRecordAndCancelTakesItBack) {
    SunSkyRecord* sun = rend_GetModelSunSky(true);
    ASSERT_NE(sun, nullptr);
    sun->isOn = 0;
    sun->latitude = 12.5;
    {
        kelRenFileDlgC d(39, DLG_MODAL);
        ValidMovie(d);
        Start(d);
        ClickBox(d, RENFILE_SUN);
        EXPECT_EQ(rend_GetModelSunSky(false)->isOn, 1);
        // The click goes straight to the model's record, while the dialog's own sunFlag stays 0.
        EXPECT_EQ(d.sunFlag, 0);
        // The latitude is changed past the dialog while it is open. Cancel must therefore put back
        // the whole record as it was at opening, not just flip the switch again.
        rend_GetModelSunSky(false)->latitude = 40.0;
        Push(d, KEL_ID_CANCEL);
    }
    EXPECT_EQ(rend_GetModelSunSky(false)->isOn, 0);
    EXPECT_EQ(rend_GetModelSunSky(false)->latitude, 12.5);
    {
        kelRenFileDlgC d(39, DLG_MODAL);
        ValidMovie(d);
        Start(d);
        ClickBox(d, RENFILE_SUN);
        // After OK the value that the click wrote has to stay, so the restoring must be tied to
        // Cancel and not to the closing of the dialog.
        Push(d, KEL_ID_OK);
        EXPECT_EQ(d.GetResult(), 1);
    }
    EXPECT_EQ(rend_GetModelSunSky(false)->isOn, 1);
}

// ---- Save Last Image ----

TEST_F(RenderFileDialogs, SaveLastImageListsTwentySixFormatsAndGivesTheirCodes) {
    kelSaveLastImageDlgC d(0, DLG_MODAL);
    Start(d);
    const std::vector<std::string> items = Items(d, SAVELAST_FORMAT);
    const std::vector<std::string> expected = {
        "BMP", "G3",  "GIF", "HDR", "ICO", "IFF", "LBM", "JNG", "JPG", "JPEG", "KOA",  "MNG", "PBM",
        "PCD", "PCX", "PGM", "PNG", "PPM", "PSD", "RAS", "SGI", "TGA", "TIF",  "WBMP", "XBM", "XPM"};
    EXPECT_EQ(items, expected);
    EXPECT_EQ(d.GetFileType(), 19);
    EXPECT_TRUE(Enabled(d, KEL_ID_OK));
    // The codes don't follow the order of the list, so the rows are sampled out of order: row 21
    // (TGA) gives 20 and row 22 (TIF) gives 21. JPG and JPEG are separate rows with codes of their
    // own, 68 and 22.
    const struct {
        int32_t index;
        uint16_t code;
    } picks[] = {{8, 68}, {9, 22}, {21, 20}, {22, 21}, {16, 69}, {0, 19}};
    for (const auto& p : picks) {
        Choose(d, SAVELAST_FORMAT, p.index);
        EXPECT_EQ(d.GetFileType(), p.code) << p.index;
    }
    Push(d, KEL_ID_OK);
    EXPECT_EQ(d.GetResult(), 1);
    kelSaveLastImageDlgC cancelled(0, DLG_MODAL);
    Start(cancelled);
    Push(cancelled, KEL_ID_CANCEL);
    EXPECT_TRUE(cancelled.IsFinished());
    EXPECT_EQ(cancelled.GetResult(), 0);
}

TEST_F(RenderFileDialogs, SaveLastImageMarksFormatsThatCannotBeWritten) {
    renfile_SetWritable(nullptr);  // the engine's own answer
    kelSaveLastImageDlgC d(0, DLG_MODAL);
    Start(d);
    const std::vector<std::string> items = Items(d, SAVELAST_FORMAT);
    ASSERT_EQ(items.size(), 26u);
    // The plain names contain no space, so a space in a row shows that it carries the mark. These
    // ten rows and the sixteen in the loop below cover all 26, so a format that changes sides
    // fails one of the loops.
    for (int32_t i : {1, 5, 6, 10, 11, 13, 14, 19, 20, 24}) {
        EXPECT_NE(items[static_cast<std::size_t>(i)].find(' '), std::string::npos) << i;
        Choose(d, SAVELAST_FORMAT, i);
        EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << i;
        EXPECT_FALSE(TextOf(d, SAVELAST_STATUS).empty());
        Push(d, KEL_ID_OK);
        EXPECT_FALSE(d.IsFinished()) << i;
    }
    for (int32_t i : {0, 2, 3, 4, 7, 8, 9, 12, 15, 16, 17, 18, 21, 22, 23, 25}) {
        EXPECT_EQ(items[static_cast<std::size_t>(i)].find(' '), std::string::npos) << i;
        Choose(d, SAVELAST_FORMAT, i);
        // Each writable row is picked after refused ones, so this also shows that the refusal is
        // lifted by the next choice.
        EXPECT_TRUE(Enabled(d, KEL_ID_OK)) << i;
    }
}

// ---- The engine's questions ----

// Run modally as the engine runs it: a stored format that cannot be written
// keeps OK from ending the dialog, Cancel then leaves the choice as it was
// and asks for no file; a writable one comes back with the chosen file.
TEST_F(RenderFileDialogs, TheEnginesQuestionGivesBackTheChoiceOnlyAfterOk) {
    renfile_SetWritable(&SomeWritable);
    int asked = 0;
    // Stands in for the save dialog. It counts the requests and returns a path without an
    // extension, so the ".tif" expected at the end must be added by the code that called it.
    renfile_SetChooser([&](int16_t type, FileSpec* spec) {
        ++asked;
        spec->SetPath(dir_.file("out"));
        EXPECT_EQ(type, 21);
        return true;
    });
    QObject owner;
    // RenderToFile_Run does not return until its dialog closes, so the step has to be queued
    // before the call and runs from the dialog's own event loop. The step is captured by value
    // because it outlives this call. The list is searched from the end to find the dialog opened
    // last.
    const auto whenOpen = [&](std::function<void(kelRenFileDlgC*)> step) {
        QTimer::singleShot(20, &owner, [step] {
            for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i)
                if (auto* d = dynamic_cast<kelRenFileDlgC*>(gDialogList.GetAt(i)); d && d->IsOpen()) {
                    step(d);
                    return;
                }
        });
    };
    RenderToFileChoice choice;
    choice.imageType = 20;
    choice.width = 300;
    choice.height = 200;
    choice.aspect = 1.5;
    choice.path = "kept";
    bool okEnabled = true;
    whenOpen([&](kelRenFileDlgC* d) {
        okEnabled = Enabled(*d, KEL_ID_OK);
        // OK is pushed although it is disabled. If that ended the dialog, RenderToFile_Run would
        // return true and the Cancel would come too late.
        Push(*d, KEL_ID_OK);
        Push(*d, KEL_ID_CANCEL);
    });
    EXPECT_FALSE(RenderToFile_Run(&choice));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(choice.path, "kept");
    EXPECT_EQ(choice.imageType, 20);
    EXPECT_EQ(asked, 0);

    choice.imageType = 21;
    whenOpen([&](kelRenFileDlgC* d) {
        // Only the width is typed; the height of 400 checked below comes from the lock, 600 / 1.5.
        Type(*d, RENFILE_WIDTH, "600");
        Push(*d, KEL_ID_OK);
    });
    ASSERT_TRUE(RenderToFile_Run(&choice));
    // The count covers both runs, so 1 means that the cancelled run asked for no file.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(choice.width, 600u);
    EXPECT_EQ(choice.height, 400u);
    EXPECT_EQ(choice.imageType, 21);
    EXPECT_EQ(choice.path, dir_.file("out") + ".tif");

    // A walk-through movie: its frames and camera come back, and no file is
    // asked (the movie writer asks for its own).
    RenderToFileChoice movie;
    // Only the kind is set here. The dialog opens fixed to that movie type, and the choice comes
    // back with 39 as its image type.
    movie.kind = 39;
    movie.width = 320;
    movie.height = 240;
    movie.aspect = 0.0;
    whenOpen([&](kelRenFileDlgC* d) {
        Type(*d, RENFILE_FRAMES, "48");
        Type(*d, RENFILE_FIELD_OF_VIEW, "40");
        Push(*d, KEL_ID_OK);
    });
    ASSERT_TRUE(RenderToFile_Run(&movie));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(movie.imageType, 39);
    EXPECT_EQ(movie.frames, 48);
    EXPECT_DOUBLE_EQ(movie.fieldOfView, 40.0);
    EXPECT_TRUE(movie.path.empty());
}

// In the program's own words, Render to File (a picture and an object
// movie) and Save Last Image show every text whole.
TEST_F(RenderFileDialogs, NoTextIsCutByItsControl) {
    // Each cut text is reported as a failure of its own, so one run lists them all. The ASSERT
    // leaves only this lambda, and the test goes on with the next dialog.
    const auto report = [](kelDialog& d, const char* name) {
        QWidget* top = qwin_Widget(d.GetHwnd());
        ASSERT_NE(top, nullptr) << name;
        for (const std::string& text : torvex::test::CutTexts(top))
            ADD_FAILURE() << name << ": " << text << " is cut";
    };
    for (const uint16_t fixedType : {uint16_t{0}, uint16_t{29}}) {
        kelRenFileDlgC d(fixedType, DLG_MODAL);
        // The ratio fits the size, 800 / 1.6 = 500, so opening with the lock on doesn't change the
        // height.
        d.aspect = 1.6;
        d.width = 800;
        d.height = 500;
        Start(d);
        report(d, fixedType == 0 ? "Render to File" : "Render to File, object movie");
    }
    kelSaveLastImageDlgC last(0, DLG_MODAL);
    Start(last);
    report(last, "Save Last Image");
}

TEST_F(RenderFileDialogs, PathsTakeTheChosenTypesExtension) {
    // The type's extension is added unless the path already ends in it, whatever its case. Another
    // extension is kept and the new one follows it, so "pic.png" as type 21 becomes "pic.png.tif".
    // A dot in a folder's name, as in "/a.b/pic", doesn't count as an extension.
    EXPECT_EQ(renfile_PathForType("/a/pic", 19), "/a/pic.bmp");
    EXPECT_EQ(renfile_PathForType("/a/pic.BMP", 19), "/a/pic.BMP");
    EXPECT_EQ(renfile_PathForType("/a/pic.jpg", 22), "/a/pic.jpg");
    EXPECT_EQ(renfile_PathForType("/a/pic.png", 21), "/a/pic.png.tif");
    EXPECT_EQ(renfile_PathForType("/a.b/pic", 39), "/a.b/pic.mov");
}

}  // namespace
