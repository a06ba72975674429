// The render settings window, its presets row, the preset name dialog and the
// Shade Options (Qt offscreen), driven as a user drives them: values typed
// into the fields, boxes clicked, list rows chosen, buttons pushed.
//
// What holds: the OK rule (cut-off, clipping in parallel and perspective
// views, oversampling also while disabled, bounces typed negative); any
// change makes the custom preset current and OK writes it, OK on an untouched
// named preset writes nothing; the Render menu's command hands the confirmed
// preset's name and values to the render world and the render options, and
// nothing after Cancel; a section holding one key reads the same in the
// window and the render world; the model switches act at once and stay after
// Cancel, each change marking its Render menu item; the ambient colour from
// the list or the system chooser (Cancel keeps the choice); the preset
// buttons' enabling; names refused by the name dialog, with the reason shown; the
// overwrite question; choosing a named preset saves the custom values first;
// rename cancelled keeps the old section; delete returns to the custom
// preset with the model switches off. The Shade Options map modes and rows
// both ways, keep preset names, read the boxes and sliders on OK whatever the
// lists hold, and redraw once for a burst of slider moves; Cancel writes
// nothing back.
#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "modeling/base/filemgr_lists.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/dialogs/render/settings/RenderPresetName.h"
#include "modeling/dialogs/render/settings/RenderSettings.h"
#include "modeling/dialogs/render/settings/ShadeOptions.h"
#include "modeling/dialogs/render/settings/render_model_switches.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/display/view/view.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/render_system.h"
#include "modeling/photorender/world/render_world.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/winmessages.h"
#include "tests/support/color_dialog_user.h"
#include "tests/support/program_texts.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {
namespace {

// The Render menu's check marks as the settings set them.
class MenuMarks : public RenderSystemHooks {
  public:
    // Calls are kept in order, repeats included, so a test can compare the exact sequence of
    // marks.
    void CheckRenderMenuItem(int16_t item, bool on) override { marks.push_back({item, on}); }
    std::vector<std::pair<int16_t, bool>> marks;
};

// The view the sliders redraw: it counts the redraws.
class CountingViews : public RenderServices {
  public:
    void RedrawCurrentView(uint8_t mode) override {
        ++redraws;
        lastMode = mode;
    }
    int redraws = 0;
    uint8_t lastMode = 0;
};

// The overwrite question's answers, the next one first (No when none is left).
std::vector<int> g_answers;
std::vector<std::string> g_questions;
int AnswerQuestion(HWND, const char* text, const char*, UINT) {
    // Recorded before the answer is picked, so a question that no test prepared for still shows in
    // the count although it gets No.
    g_questions.push_back(text);
    if (g_answers.empty())
        return IDNO;
    const int answer = g_answers.front();
    g_answers.erase(g_answers.begin());
    return answer;
}

// Points the program's globals at objects this fixture owns and puts them back in TearDown.
// GoogleTest builds a new fixture object for each test, so each starts with an empty model and no
// recorded marks.
class RenderSettingsDialogs : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        // The texts are ended first so that IString_Init below loads the ones just written to the
        // test's own share folder.
        IString_Term();
        WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR);
        ASSERT_EQ(IString_Init(), 1);
        // Folder lists cached before this test must not be used for its folder. TearDown clears
        // the cache again for the next test.
        FILE_ClearFolderListCache();
        colortable_Create();
        savedModel_ = ModelList;
        ModelList = &model_;
        ren_SetHooks(&marks_);
        win_SetMessageBoxHandler(&AnswerQuestion);
        g_answers.clear();
        g_questions.clear();
        custom_ = rensettings_CustomPresetName();
    }
    void TearDown() override {
        // The handlers go before the objects behind them: marks_ is a member and dies with the
        // fixture. The services are cleared here as well because ShadeOptionsDialog sets them to
        // its own views_ and has no TearDown.
        win_SetMessageBoxHandler(nullptr);
        ren_SetHooks(nullptr);
        render_SetServices(nullptr);
        // Put back before model_ is destroyed, or the global would point to a dead list.
        ModelList = savedModel_;
        colortable_Delete();
        IniFile_FlushAll();
        FILE_ClearFolderListCache();
        DialogUserFixture::TearDown();
    }
    void PutPresets(const std::string& text) {
        // Flushed before the write so that no pending change lands on top of the new text, and
        // after it so that the next reader starts from the file. The text replaces the whole file,
        // so sections from an earlier call are gone.
        IniFile_FlushAll();
        const std::string path = renderpreset_FilePath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, text);
        IniFile_FlushAll();
    }
    static std::string Presets() {
        // Returns the raw bytes of the file, so comparing two results also catches a rewrite that
        // leaves the values alone but changes the layout.
        IniFile_FlushAll();
        return ReadFileBytes(renderpreset_FilePath());
    }
    static std::vector<std::string> Sections() {
        // The order is the one the program lists, not the file's: a file with Default, Studio and
        // the custom preset gives the custom one first, then Default and Studio.
        IniFile ini(renderpreset_FilePath(), false);
        return renderpreset_SectionNames(ini);
    }
    // Types the text as the field's own (the program's setting is not a change).
    static void Enter(kelDialog& d, int32_t id, const std::string& text) {
        d.FindControl(id)->SetText(text.c_str());
        kelEventEdit changed(KEL_EDIT_TEXTCHANGE);
        kelDialog::SendEvent(&d, id, &changed);
    }
    static void Tick(kelDialog& d, int32_t id, bool on) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(d.FindControl(id));
        // An ASSERT in a helper leaves only the helper. The event is then not sent, and the
        // calling test goes on with a failure recorded.
        ASSERT_NE(box, nullptr) << id;
        box->SetCheck(on ? 1 : 0);
        kelEventCheckBtn clicked(KEL_CHECK_CLICKED);
        kelDialog::SendEvent(&d, id, &clicked);
    }
    static void ChooseRow(kelDialog& d, int32_t id, int32_t row) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr);
        // Rows count from 0. A row the list refuses ends the helper before the event, so the
        // dialog is not told of a choice that was not made.
        ASSERT_TRUE(list->SetCurSel(row));
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, id, &chosen);
    }
    static void ChooseText(kelDialog& d, int32_t id, const std::string& text) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr);
        // Fails when the text is not listed, so a test that uses it also proves that the preset
        // has a row.
        ASSERT_TRUE(list->SelectString(text.c_str())) << text;
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, id, &chosen);
    }
    static std::string Selected(kelDialog& d, int32_t id) {
        char text[300] = {};
        int32_t row = -1;
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(id));
        // A missing control, a list without a choice and a negative row all give the same
        // "(none)", so a comparison with a preset's name fails plainly.
        if (list == nullptr || !list->GetCurSel(&row, text, sizeof text) || row < 0)
            return "(none)";
        return text;
    }
    static bool Checked(kelDialog& d, int32_t id) {
        auto* box = dynamic_cast<kelCheckBtnControl*>(d.FindControl(id));
        // False also when no such box exists, so a check for false does not prove that the box is
        // there.
        return box != nullptr && box->IsChecked();
    }
    static void Slide(kelDialog& d, int32_t id, double value) {
        auto* slider = dynamic_cast<kelSliderControl*>(d.FindControl(id));
        ASSERT_NE(slider, nullptr);
        // The value goes into both the control and the event, as after a real drag, so the two
        // agree whichever one a handler reads.
        slider->SetValue(value);
        kelEventSlider moved(KEL_SLIDER_VALDRAG);
        moved.value = value;
        kelDialog::SendEvent(&d, id, &moved);
    }
    // Takes the waiting messages and timers until none is left.
    static void Pump() {
        // Twenty rounds of 5 ms give timers at least 100 ms in all. Each round empties the message
        // queue after its wait, so a message posted by a timer in that wait is handled in the same
        // round.
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(5);
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&msg);
        }
    }
    // Acts on the named kind of dialog once its own loop runs.
    template <class Dialog>
    static void WhenOpen(std::function<void(Dialog&)> act) {
        // Call this before the call that opens the dialog: a modal dialog does not return until it
        // ends, and the timer fires inside its loop. The action is copied into the timer, but
        // whatever it captures by reference must still be alive then. It runs once, and not at all
        // if no such dialog is open at that moment.
        QTimer::singleShot(50, [act] {
            // Searched from the end of the list, so with several dialogs of one kind the one
            // listed last gets the action.
            for (int32_t i = gDialogList.GetCount() - 1; i >= 0; --i)
                if (auto* d = dynamic_cast<Dialog*>(gDialogList.GetAt(i)); d && d->IsOpen()) {
                    act(*d);
                    return;
                }
        });
    }
    void Open(kelRenSettingsDlgC& d, const std::string& preset) {
        // The name is set before the start because the window fills its fields from that preset as
        // it opens.
        d.SetPresetName(preset);
        Start(d);
    }

    EntListClass model_{EntListOwnership::Owning};
    EntListClass* savedModel_ = nullptr;
    MenuMarks marks_;
    std::string custom_;
};

TEST_F(RenderSettingsDialogs, TheOkRuleFollowsTheTypedValues) {
    // Each case makes its change to fresh default values, so one setting alone decides the
    // outcome. The two flags are the expected answers for a parallel and for a perspective view.
    struct Case {
        const char* what;
        std::function<void(RenderPresetValues&)> change;
        bool parallel, perspective;
    };
    // The limits are tested on both sides: a cut-off of 1 passes while 0 and 1.5 fail, and
    // oversampling passes at 16 but not at 17 or 0. A near distance of 0 matters only while
    // clipping is on, and 0.5 is enough for a parallel view but not for a perspective one.
    const std::vector<Case> cases = {
        {"cut-off 0", [](RenderPresetValues& v) { v.sample_cutoff = 0; }, false, false},
        {"cut-off 1.5", [](RenderPresetValues& v) { v.sample_cutoff = 1.5; }, false, false},
        {"cut-off 1", [](RenderPresetValues& v) { v.sample_cutoff = 1; }, true, true},
        {"near 0", [](RenderPresetValues& v) { v.use_clip = true, v.clip_near = 0; }, false, false},
        {"near 10 far 5", [](RenderPresetValues& v) { v.use_clip = true, v.clip_near = 10, v.clip_far = 5; },
         false, false},
        {"near 0.5", [](RenderPresetValues& v) { v.use_clip = true, v.clip_near = 0.5; }, true, false},
        {"near 0 unclipped", [](RenderPresetValues& v) { v.clip_near = 0; }, true, true},
        {"oversampling 16", [](RenderPresetValues& v) { v.oversampling_level = 16; }, true, true},
        {"oversampling 17", [](RenderPresetValues& v) { v.oversampling_level = 17; }, false, false},
        {"oversampling 0", [](RenderPresetValues& v) { v.oversampling_level = 0; }, false, false},
        {"contribution 101", [](RenderPresetValues& v) { v.max_ray_contribution = 101; }, false, false},
        {"refractions 0", [](RenderPresetValues& v) { v.max_refractions = 0; }, false, false},
    };
    for (const Case& c : cases) {
        RenderPresetValues v;
        c.change(v);
        EXPECT_EQ(rensettings_OkAllowed(v, false), c.parallel) << c.what;
        EXPECT_EQ(rensettings_OkAllowed(v, true), c.perspective) << c.what;
    }

    // The same typed into the window (oversampling while anti-aliasing is off).
    kelRenSettingsDlgC d(0, DLG_MODAL);
    Open(d, custom_);
    struct Typed {
        int32_t id;
        const char* text;
        bool ok;
    };
    // The entries build on each other in one open window, so their order matters. Each field ends
    // on a value that passes before the next is tried: the cut-off is left at 1, so the refusal of
    // oversampling 17 can only come from oversampling.
    const Typed typed[] = {
        {RENSET_CUTOFF, "0", false},       {RENSET_CUTOFF, "1.5", false},
        {RENSET_CUTOFF, "1", true},        {RENSET_OVERSAMPLING, "17", false},
        {RENSET_OVERSAMPLING, "0", false}, {RENSET_OVERSAMPLING, "16", true},
        {RENSET_BOUNCES, "-3", true},
    };
    EXPECT_FALSE(Enabled(d, RENSET_OVERSAMPLING)) << "anti-aliasing is off";
    for (const Typed& t : typed) {
        Enter(d, t.id, t.text);
        EXPECT_EQ(Enabled(d, KEL_ID_OK), t.ok) << t.id << " " << t.text;
    }
    EXPECT_EQ(d.Record().values.max_ray_bounces, 3u) << "a negative count is taken by its size";
    double slider = -1;
    dynamic_cast<kelSliderControl*>(d.FindControl(RENSET_CUTOFF_SLIDER))->GetValue(&slider);
    EXPECT_DOUBLE_EQ(slider, 1.0) << "the slider follows the typed cut-off";
    // The other direction: a drag must reach both the record and the text field. The field is
    // compared as a number, so its count of decimals does not matter.
    Slide(d, RENSET_CUTOFF_SLIDER, 0.25);
    EXPECT_DOUBLE_EQ(d.Record().values.sample_cutoff, 0.25);
    char shown[32] = {};
    d.GetItemText(RENSET_CUTOFF, shown, sizeof shown);
    EXPECT_DOUBLE_EQ(std::stod(shown), 0.25) << shown;

    Tick(d, RENSET_USE_CLIP, true);
    Enter(d, RENSET_CLIP_NEAR, "0.5");
    Enter(d, RENSET_CLIP_FAR, "100");
    EXPECT_TRUE(Enabled(d, KEL_ID_OK)) << "near 0.5 in a parallel view";
    ViewClass perspective;
    // A distance other than 0 makes this the perspective view. It stands in as the current view
    // for the next checks.
    perspective.Data().perspectiveDistance = 50.0;
    ViewClass* savedView = gCurView;
    gCurView = &perspective;
    // The same text is entered again only to make the window apply its rule anew, since swapping
    // the global view sends the window no event.
    Enter(d, RENSET_CLIP_FAR, "100");
    EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << "near 0.5 in a perspective view";
    // Push sends the event straight to the dialog and does not ask whether the button is enabled,
    // so the dialog itself has to refuse it.
    Push(d, KEL_ID_OK);
    EXPECT_FALSE(d.IsFinished()) << "a press on the greyed OK ends nothing";
    // Put back before the local view goes out of scope, or the global would point to a dead
    // object.
    gCurView = savedView;
}

TEST_F(RenderSettingsDialogs, AChangeMakesTheCustomPresetCurrentAndOkWritesIt) {
    // The file starts without a custom section, so a value of 5 found there later must have been
    // written by OK.
    PutPresets("[Default]\nmax_ray_bounces=6\n[Studio]\nmax_ray_bounces=8\n");
    {
        kelRenSettingsDlgC d(0, DLG_MODAL);
        Open(d, "Studio");
        EXPECT_EQ(d.Record().values.max_ray_bounces, 8u) << "the window shows the stored preset";
        EXPECT_EQ(d.PresetName(), "Studio") << "showing the values is no change";
        EXPECT_EQ(Selected(d, RENSET_PRESETS), "Studio");
        const std::string before = Presets();
        Push(d, KEL_ID_OK);
        EXPECT_TRUE(d.IsFinished());
        EXPECT_EQ(Presets(), before) << "OK on an untouched named preset writes nothing";
    }
    kelRenSettingsDlgC d(0, DLG_MODAL);
    Open(d, "Studio");
    // The edit moves the window from Studio to the custom preset. OK then writes 5 under the
    // custom name, and Studio keeps its 8.
    Enter(d, RENSET_BOUNCES, "5");
    EXPECT_EQ(d.PresetName(), custom_);
    Push(d, KEL_ID_OK);
    IniFile ini(renderpreset_FilePath(), false);
    EXPECT_EQ(ini.GetUINT32(custom_.c_str(), "max_ray_bounces", 0), 5u);
    EXPECT_EQ(ini.GetUINT32("Studio", "max_ray_bounces", 0), 8u);
}

// One key table gives one default a key: a section that holds a single key
// reads the same record in the window and in the render world, whether the
// world starts on the custom preset or loads the preset by name.
TEST_F(RenderSettingsDialogs, ASectionWithOneKeyReadsTheSameInTheWindowAndTheRenderWorld) {
    // Each case pairs one line of the file with the same change made to a default record, which
    // gives the expected result.
    struct Case {
        const char* line;
        std::function<void(RenderPresetValues&)> set;
    };
    // AutoClip is the inverse of use_clip: FALSE there turns clipping on.
    const Case cases[] = {
        {"sample_cutoff=0.5", [](RenderPresetValues& v) { v.sample_cutoff = 0.5; }},
        {"transparent_shadows=FALSE", [](RenderPresetValues& v) { v.transparent_shadows = false; }},
        {"use_clip=TRUE", [](RenderPresetValues& v) { v.use_clip = true; }},
        {"AutoClip=FALSE", [](RenderPresetValues& v) { v.use_clip = true; }},
        {"clip_far=50", [](RenderPresetValues& v) { v.clip_far = 50; }},
        {"use_materials_for_rendering=FALSE",
         [](RenderPresetValues& v) { v.use_materials_for_rendering = false; }},
        {"use_ambient_light=TRUE", [](RenderPresetValues& v) { v.use_ambient_light = true; }},
        {"ambient_light_intensity=0.7", [](RenderPresetValues& v) { v.ambient_light_intensity = 0.7; }},
        {"ambient_light_color=0,0,255",
         [](RenderPresetValues& v) { v.ambient_light_color[0] = v.ambient_light_color[1] = 0; }},
        {"global_max_reflections=4", [](RenderPresetValues& v) { v.global_max_reflections = 4; }},
        {"max_ray_bounces=9", [](RenderPresetValues& v) { v.max_ray_bounces = 9; }},
    };
    // The ambient colour in force before a preset is read. It remains when a section has no colour
    // key, so most cases expect 10, 20, 255. The colour case stores 0,0,255 and only needs to
    // clear the first two parts, because the third is 255 already.
    const uint8_t held[3] = {10, 20, 255};
    for (const Case& c : cases) {
        // The line is written twice because the readers differ: the window and LoadPreset read the
        // section One, while a new world starts from the custom preset.
        PutPresets(std::string("[One]\n") + c.line + "\n[" + custom_ + "]\n" + c.line + "\n");
        RenderPresetValues expected;
        std::copy(held, held + 3, expected.ambient_light_color);
        c.set(expected);
        EXPECT_FALSE(expected == RenderPresetValues()) << c.line;

        kelRenSettingsDlgC d(0, DLG_MODAL);
        // Handed over before the window opens, as the colour to keep when the section names none.
        d.SetAmbientColor(Color8(held[0], held[1], held[2]));
        Open(d, "One");
        EXPECT_TRUE(d.Record().values == expected) << "the window, " << c.line;

        // Set before the world is built, because its constructor already reads the custom preset.
        // The colour belongs to the class and not to one world.
        RenderWorld::SetAmbientLightColour(held);
        RenderWorld world;
        RenderSettingsRecord fromWorld;
        rensettings_FromWorld(world, &fromWorld);
        EXPECT_TRUE(fromWorld.values == expected) << "a new world on the custom preset, " << c.line;
        // Set again because building the world may have replaced the shared colour, as in the case
        // that stores one.
        RenderWorld::SetAmbientLightColour(held);
        ASSERT_TRUE(world.LoadPreset("One"));
        rensettings_FromWorld(world, &fromWorld);
        EXPECT_TRUE(fromWorld.values == expected) << "the world loading the preset, " << c.line;
    }
}

// The Render menu's command on the main render world: OK on the untouched
// named preset hands its name to the world and the render options and writes
// nothing; a change hands over the custom preset with the new values; Cancel
// hands over nothing.
TEST_F(RenderSettingsDialogs, TheCommandHandsTheConfirmedPresetToTheWorldAndTheRenderOptions) {
    PutPresets("[Studio]\nmax_ray_bounces=8\n");
    // The command stores the confirmed preset's name in gRenderOptions, so the options must exist
    // before it runs. They are destroyed at the end.
    render_CreateOptions();
    RenderWorld world;
    RenderWorld* savedWorld = REN2_pRenderWorld;
    REN2_pRenderWorld = &world;
    // The command opens its window on the world's current preset, so Studio has to be loaded here
    // for the first OK to count as untouched.
    ASSERT_TRUE(world.LoadPreset("Studio"));
    const std::string before = Presets();

    // Set up before RenderSettings_Run, which returns only after the dialog has ended.
    WhenOpen<kelRenSettingsDlgC>([](kelRenSettingsDlgC& d) { Push(d, KEL_ID_OK); });
    EXPECT_EQ(RenderSettings_Run(), 1);
    EXPECT_EQ(Presets(), before) << "OK on an untouched named preset writes nothing";
    EXPECT_EQ(world.PresetName(), "Studio");
    EXPECT_EQ(gRenderOptions->renderPreset, "Studio");
    EXPECT_EQ(world.Options().maxRayBounces, 8u);

    WhenOpen<kelRenSettingsDlgC>([](kelRenSettingsDlgC& d) {
        Enter(d, RENSET_BOUNCES, "5");
        Push(d, KEL_ID_CANCEL);
    });
    // The command returns 1 after Cancel as well as after OK, so the result cannot tell the two
    // apart. The world's values and the file do: the typed 5 is dropped and the world keeps 8.
    EXPECT_EQ(RenderSettings_Run(), 1);
    EXPECT_EQ(world.Options().maxRayBounces, 8u) << "Cancel hands nothing over";
    EXPECT_EQ(Presets(), before) << "Cancel writes nothing";

    // The same edit as before, now confirmed, so the difference in outcome is due to the button
    // alone.
    WhenOpen<kelRenSettingsDlgC>([](kelRenSettingsDlgC& d) {
        Enter(d, RENSET_BOUNCES, "5");
        Push(d, KEL_ID_OK);
    });
    EXPECT_EQ(RenderSettings_Run(), 1);
    EXPECT_EQ(world.Options().maxRayBounces, 5u);
    EXPECT_EQ(world.PresetName(), custom_);
    EXPECT_EQ(gRenderOptions->renderPreset, custom_);
    IniFile ini(renderpreset_FilePath(), false);
    EXPECT_EQ(ini.GetUINT32(custom_.c_str(), "max_ray_bounces", 0), 5u);
    EXPECT_EQ(ini.GetUINT32("Studio", "max_ray_bounces", 0), 8u);

    // Put back while the local world still exists, so that the global does not outlive what it
    // points to.
    REN2_pRenderWorld = savedWorld;
    render_DestroyOptions();
}

TEST_F(RenderSettingsDialogs, TheModelSwitchesActAtOnceAndStayAfterCancel) {
    kelRenSettingsDlgC d(0, DLG_MODAL);
    PutPresets("[Studio]\n");
    Open(d, "Studio");
    // Marks made while the window opened are dropped, so the list below holds just what the two
    // ticks caused.
    marks_.marks.clear();
    Tick(d, RENSET_SUN_ON, true);
    Tick(d, RENSET_WIREFRAME_ON, true);
    EXPECT_EQ(d.PresetName(), custom_) << "a model switch makes the values the custom preset's";
    Push(d, KEL_ID_CANCEL);
    // The switches belong to the model and not to the preset, so Cancel drops the preset's changes
    // but leaves these on. The environment map was not touched and stays 0.
    EXPECT_EQ(rensettings_ModelSwitch(RenderModelSwitch::sunLight), 1);
    EXPECT_EQ(rensettings_ModelSwitch(RenderModelSwitch::wireframe), 1);
    EXPECT_EQ(rensettings_ModelSwitch(RenderModelSwitch::environmentMap), 0);
    // One mark for each tick, in the order of the ticks: item 14 goes with the sun and 16 with the
    // wireframe.
    EXPECT_EQ(marks_.marks, (std::vector<std::pair<int16_t, bool>>{{14, true}, {16, true}}));
    EXPECT_EQ(Presets(), "[Studio]\n") << "Cancel writes no preset";
}

TEST_F(RenderSettingsDialogs, TheAmbientColourComesFromTheListOrTheSystemChooser) {
    kelRenSettingsDlgC d(0, DLG_MODAL);
    d.Record().values.use_ambient_light = true;
    Open(d, custom_);
    Tick(d, RENSET_USE_AMBIENT, true);
    EXPECT_TRUE(Enabled(d, RENSET_AMBIENT_COLOR));
    auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(RENSET_AMBIENT_COLOR));
    ASSERT_NE(list, nullptr);
    // The last row opens the system chooser instead of standing for a colour of its own.
    const int32_t chooser = list->GetCount() - 1;
    EXPECT_EQ(Selected(d, RENSET_AMBIENT_COLOR), "White");
    // What the user does in the chooser has to be set up before the row is chosen, because
    // choosing it opens the chooser.
    UseColorDialog([](QColorDialog* c) { c->reject(); });
    ChooseRow(d, RENSET_AMBIENT_COLOR, chooser);
    EXPECT_EQ(Selected(d, RENSET_AMBIENT_COLOR), "White") << "Cancel selects the previous colour again";
    UseColorDialog([](QColorDialog* c) {
        c->setCurrentColor(QColor(10, 20, 30));
        c->accept();
    });
    ChooseRow(d, RENSET_AMBIENT_COLOR, chooser);
    EXPECT_EQ(d.GetAmbientColor(), Color8(10, 20, 30));
    // A colour that has no named row is shown by its three numbers.
    EXPECT_EQ(Selected(d, RENSET_AMBIENT_COLOR), "10,20,30");
    // Row 2 is the list's red. Choosing it after the chooser's colour shows that a plain row
    // replaces that colour, and OK then writes 255, 0, 0 to the custom preset.
    ChooseRow(d, RENSET_AMBIENT_COLOR, 2);
    EXPECT_EQ(d.GetAmbientColor(), Color8(255, 0, 0));
    Push(d, KEL_ID_OK);
    uint8_t r = 0, g = 0, b = 0;
    EXPECT_TRUE(
        IniFile(renderpreset_FilePath(), false).GetRGB8(custom_.c_str(), "ambient_light_color", &r, &g, &b));
    EXPECT_EQ(Color8(r, g, b), Color8(255, 0, 0));
}

TEST_F(RenderSettingsDialogs, ThePresetButtonsFollowTheChosenPreset) {
    PutPresets("[Default]\n[Studio]\n[" + custom_ + "]\n");
    kelRenSettingsDlgC d(0, DLG_MODAL);
    Open(d, "Default");
    EXPECT_EQ(Sections(), (std::vector<std::string>{custom_, "Default", "Studio"}));
    // Rename and Delete share one flag because they follow the same rule. Default allows none of
    // the three buttons, the custom preset only Save, and a preset the user named allows all of
    // them.
    struct Case {
        std::string preset;
        bool save, rename;
    };
    for (const Case& c :
         {Case{"Default", false, false}, Case{custom_, true, false}, Case{"Studio", true, true}}) {
        ChooseText(d, RENSET_PRESETS, c.preset);
        EXPECT_EQ(Enabled(d, RENSET_SAVE), c.save) << c.preset;
        EXPECT_EQ(Enabled(d, RENSET_RENAME), c.rename) << c.preset;
        EXPECT_EQ(Enabled(d, RENSET_DELETE), c.rename) << c.preset;
    }
}

TEST_F(RenderSettingsDialogs, TheNameDialogRefusesNamesThatCannotBeSections) {
    // The flag ok tells whether the OK button is enabled, and reason whether the caption changes
    // to the text that explains the refusal.
    struct Case {
        std::string name;
        bool ok;
        bool reason;
    };
    // Spaces at either end, an empty name and the two reserved names are refused without an
    // explanation. Names with brackets, an equals sign, a leading semicolon or a tab are refused
    // with one. So is a name of 256 characters, while 255 still passes.
    const std::vector<Case> cases = {
        {"Studio", true, false},
        {"Studio ", false, false},
        {" Studio", false, false},
        {"", false, false},
        {"Default", false, false},
        {custom_, false, false},
        {"a[b", false, true},
        {"a]b", false, true},
        {"a=b", false, true},
        {";note", false, true},
        {"tab\there", false, true},
        {std::string(255, 'n'), true, false},
        {std::string(256, 'n'), false, true},
    };
    kelSaveRenderPresetDlgC d(0, DLG_MODAL);
    Start(d);
    EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << "an empty name";
    // One dialog takes all the names in turn, so the caption must also go back. The accepted name
    // of 255 characters follows one refused with a reason and expects the usual caption again.
    for (const Case& c : cases) {
        Enter(d, RENPRESET_NAME, c.name);
        EXPECT_EQ(Enabled(d, KEL_ID_OK), c.ok) << c.name;
        char caption[300] = {};
        d.GetItemText(RENPRESET_CAPTION, caption, sizeof caption);
        EXPECT_EQ(std::string(caption) == IString_Text(12584), c.reason) << c.name;
    }
    Enter(d, RENPRESET_NAME, "a=b");
    Push(d, KEL_ID_OK);
    EXPECT_FALSE(d.IsFinished()) << "a refused name keeps the prompt open";
    EXPECT_EQ(renpreset_Trimmed("  Studio  "), "Studio");
}

TEST_F(RenderSettingsDialogs, SavingUnderAnExistingNameAsksFirst) {
    // The different counts show whose values a section holds: Studio has 8 until it is overwritten
    // with the custom preset's 4.
    PutPresets("[Studio]\nmax_ray_bounces=8\n[" + custom_ + "]\nmax_ray_bounces=4\n");
    kelRenSettingsDlgC d(0, DLG_MODAL);
    Open(d, custom_);
    // No keeps the name dialog open with the name; Cancel then writes nothing.
    g_answers = {IDNO};
    bool stillOpen = false;
    WhenOpen<kelSaveRenderPresetDlgC>([&](kelSaveRenderPresetDlgC& prompt) {
        Enter(prompt, RENPRESET_NAME, "Studio");
        Push(prompt, KEL_ID_OK);
        // Read between the two pushes, since the Cancel that follows ends the prompt in any case.
        stillOpen = !prompt.IsFinished();
        Push(prompt, KEL_ID_CANCEL);
    });
    // Save runs the name dialog's own loop and returns once that dialog has ended, so the checks
    // below see the final state.
    Push(d, RENSET_SAVE);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(g_questions.size(), 1u);
    IniFile_FlushAll();
    EXPECT_EQ(IniFile(renderpreset_FilePath(), false).GetUINT32("Studio", "max_ray_bounces", 0), 8u);
    // Yes replaces the section and makes it current.
    g_answers = {IDYES};
    WhenOpen<kelSaveRenderPresetDlgC>([&](kelSaveRenderPresetDlgC& prompt) {
        Enter(prompt, RENPRESET_NAME, "Studio");
        Push(prompt, KEL_ID_OK);
    });
    Push(d, RENSET_SAVE);
    EXPECT_EQ(d.PresetName(), "Studio");
    EXPECT_EQ(Selected(d, RENSET_PRESETS), "Studio");
    // The 4 comes from the custom preset that was shown when Save was pushed, so the window's
    // values were written over the old 8.
    EXPECT_EQ(IniFile(renderpreset_FilePath(), false).GetUINT32("Studio", "max_ray_bounces", 0), 4u);
    // A new name is listed.
    WhenOpen<kelSaveRenderPresetDlgC>([&](kelSaveRenderPresetDlgC& prompt) {
        // No answer is waiting here, since the Yes was used up. A question about this unused name
        // would get No and the preset would not be listed, so the check below also shows that none
        // stood in the way.
        Enter(prompt, RENPRESET_NAME, "Evening");
        Push(prompt, KEL_ID_OK);
    });
    Push(d, RENSET_SAVE);
    EXPECT_EQ(Selected(d, RENSET_PRESETS), "Evening");
    EXPECT_EQ(Sections(), (std::vector<std::string>{custom_, "Evening", "Studio"}));
}

TEST_F(RenderSettingsDialogs, ChoosingRenamingAndDeletingPresets) {
    PutPresets("[Studio]\nmax_ray_bounces=8\n[" + custom_ + "]\nmax_ray_bounces=4\n");
    kelRenSettingsDlgC d(0, DLG_MODAL);
    Open(d, custom_);
    // Typed but not confirmed, so the file still says 4. Only the save that comes with the change
    // of preset can bring 9 into it.
    Enter(d, RENSET_BOUNCES, "9");
    ChooseText(d, RENSET_PRESETS, "Studio");
    EXPECT_EQ(d.Record().values.max_ray_bounces, 8u);
    EXPECT_EQ(IniFile(renderpreset_FilePath(), false).GetUINT32(custom_.c_str(), "max_ray_bounces", 0), 9u)
        << "the custom values were saved before the named preset was read";
    ChooseText(d, RENSET_PRESETS, custom_);
    EXPECT_EQ(d.Record().values.max_ray_bounces, 9u) << "the custom preset brings the changed values back";

    // Rename cancelled: the old section is back, written anew.
    ChooseText(d, RENSET_PRESETS, "Studio");
    WhenOpen<kelSaveRenderPresetDlgC>([&](kelSaveRenderPresetDlgC& prompt) {
        char proposed[64] = {};
        // The prompt opens with the current name filled in.
        prompt.GetItemText(RENPRESET_NAME, proposed, sizeof proposed);
        EXPECT_EQ(std::string(proposed), "Studio");
        Push(prompt, KEL_ID_CANCEL);
    });
    // After the cancelled prompt the section must be listed again with its own value of 8, and
    // still be the chosen one.
    Push(d, RENSET_RENAME);
    EXPECT_EQ(Sections(), (std::vector<std::string>{custom_, "Studio"}));
    EXPECT_EQ(IniFile(renderpreset_FilePath(), false).GetUINT32("Studio", "max_ray_bounces", 0), 8u);
    EXPECT_EQ(Selected(d, RENSET_PRESETS), "Studio");

    // Delete: the custom preset again, the model switches off.
    rensettings_SetModelSwitch(RenderModelSwitch::sunLight, true);
    rensettings_SetModelSwitch(RenderModelSwitch::environmentMap, true);
    // Drops the marks made by the two calls above, so that only those of the deletion are
    // compared.
    marks_.marks.clear();
    Push(d, RENSET_DELETE);
    EXPECT_EQ(Sections(), (std::vector<std::string>{custom_}));
    EXPECT_EQ(d.PresetName(), custom_);
    EXPECT_EQ(Selected(d, RENSET_PRESETS), custom_);
    EXPECT_EQ(d.Record().values.max_ray_bounces, 9u) << "the custom preset's stored values";
    for (RenderModelSwitch which :
         {RenderModelSwitch::sunLight, RenderModelSwitch::environmentMap, RenderModelSwitch::wireframe})
        EXPECT_EQ(rensettings_ModelSwitch(which), 0);
    // All three menu items are marked again, including the wireframe's, which was off already. The
    // order is sun, environment map, wireframe.
    EXPECT_EQ(marks_.marks, (std::vector<std::pair<int16_t, bool>>{{14, false}, {15, false}, {16, false}}));
    EXPECT_FALSE(Checked(d, RENSET_SUN_ON));
}

// ---- Shade Options ----

class ShadeOptionsDialog : public RenderSettingsDialogs {
  protected:
    void SetUp() override {
        RenderSettingsDialogs::SetUp();
        // Set after the base SetUp. The base TearDown clears it again, before views_ is destroyed.
        render_SetServices(&views_);
        // Written out of alphabetical order on purpose of the row checks: the list shows Alpha
        // first among the presets, at row 14, although it stands last in the file.
        PutPresets("[Studio]\n[Default]\n[Alpha]\n");
    }
    // Runs the dialog on the values with the user's steps.
    int16_t Run(RenderOptionsValues* values, std::function<void(kelRenderOptionsDlgC&)> steps) {
        // The steps are set up first because ShadeOptions_Run blocks until the dialog ends. It
        // returns 1 after OK and 0 after Cancel, and the steps must push one of the two or the
        // loop does not end.
        WhenOpen<kelRenderOptionsDlgC>(steps);
        return ShadeOptions_Run(values);
    }
    CountingViews views_;
};

TEST_F(ShadeOptionsDialog, ModesAndPresetsGoBothWays) {
    RenderOptionsValues v;
    v.nowMode = RENDER_USER_PRESET;
    v.presetName = "Studio";
    std::string shown;
    ASSERT_EQ(Run(&v,
                  [&](kelRenderOptionsDlgC& d) {
                      shown = Selected(d, SHADEOPT_NOW);
                      auto* now = dynamic_cast<kelDropDownControl*>(d.FindControl(SHADEOPT_NOW));
                      // Rows 0 to 13 are the fixed modes, so the presets begin at row 14.
                      EXPECT_EQ(now->GetCount(), 17) << "fourteen modes and the three presets";
                      Push(d, KEL_ID_OK);
                  }),
              1);
    EXPECT_EQ(shown, "Studio");
    EXPECT_EQ(v.nowMode, RENDER_USER_PRESET);
    EXPECT_EQ(v.presetName, "Studio");

    struct Case {
        int32_t row;
        uint8_t mode;
        const char* preset;
    };
    // The runs share one record, so each begins with what the last one left. Row 13 gives mode 26
    // and keeps the name Studio, row 14 gives mode 27 and takes the name Alpha, and row 0 gives
    // mode 1 and leaves Alpha in place: a fixed mode does not clear the preset's name.
    for (const Case& c : {Case{13, 26, "Studio"}, Case{14, 27, "Alpha"}, Case{0, 1, "Alpha"}}) {
        ASSERT_EQ(Run(&v,
                      [&](kelRenderOptionsDlgC& d) {
                          ChooseRow(d, SHADEOPT_NOW, c.row);
                          Push(d, KEL_ID_OK);
                      }),
                  1);
        EXPECT_EQ(v.nowMode, c.mode) << c.row;
        EXPECT_EQ(v.presetName, c.preset) << c.row;
    }
    for (uint8_t mode : {1, 2, 5, 8, 21, 24, 26})
        EXPECT_EQ(shadeopt_ModeOfRow(shadeopt_RowOfMode(mode, true), true), mode) << +mode;
    // The flag picks the list: true for the one with all the modes, false for the shorter static
    // one. Mode 23 has no row of its own there and falls on Phong's.
    EXPECT_EQ(shadeopt_RowOfMode(23, false), shadeopt_RowOfMode(RENDER_PHONG, false))
        << "a static list of eight";
    // The preset rows share mode 27, so the mode alone cannot name a row. The preset's name is
    // needed as well, hence -1.
    EXPECT_EQ(shadeopt_RowOfMode(27, true), -1);
}

TEST_F(ShadeOptionsDialog, AStoredRenderModeIsShownAsItsDrawnModeAndOkStillReadsTheBoxes) {
    RenderOptionsValues v;
    // This mode has no row in the static list. The dialog shows Phong for it, and OK then stores
    // Phong in its place.
    v.staticMode = 23;
    v.nowMode = RENDER_USER_PRESET;
    v.presetName = "Gone";
    // Removes the three presets SetUp wrote, so the name Gone matches nothing and the second list
    // has no choice to show.
    PutPresets("");
    std::string staticShown, nowShown;
    ASSERT_EQ(Run(&v,
                  [&](kelRenderOptionsDlgC& d) {
                      staticShown = Selected(d, SHADEOPT_STATIC);
                      nowShown = Selected(d, SHADEOPT_NOW);
                      // Changed while one list has no choice, to show that this does not keep OK
                      // from reading the other controls.
                      Tick(d, SHADEOPT_FACET_EDGES, true);
                      Tick(d, SHADEOPT_USE_TRANSPARENCY, true);
                      Slide(d, SHADEOPT_TRANSPARENCY, 60);
                      Push(d, KEL_ID_OK);
                  }),
              1);
    EXPECT_EQ(staticShown, "Phong");
    EXPECT_EQ(nowShown, "(none)") << "no presets: the user preset has no row";
    EXPECT_EQ(v.staticMode, RENDER_PHONG);
    EXPECT_EQ(v.nowMode, RENDER_USER_PRESET) << "a list without a choice keeps its mode";
    EXPECT_TRUE(v.facetEdges) << "the boxes are read whatever the lists hold";
    EXPECT_TRUE(v.useTransparency);
    EXPECT_FLOAT_EQ(v.transparencyIntensity, 60.0f);
}

TEST_F(ShadeOptionsDialog, SliderMovesRedrawOnceAndCancelWritesNothing) {
    RenderOptionsValues v;
    v.useClipPlanes = true;
    // Differs from each value the slider passes through, so any write-back after Cancel would
    // show.
    v.clipPlaneTransparency = 80.0f;
    int afterBurst = -1, afterPump = -1;
    ASSERT_EQ(Run(&v,
                  [&](kelRenderOptionsDlgC& d) {
                      // Redraws caused by opening the dialog are not counted.
                      views_.redraws = 0;
                      // Twenty moves with values from 16 to 35 and no message handled in between.
                      // The redraw they ask for has to wait until Pump runs the queue, so the
                      // count is still 0 right after the loop and 1 after Pump.
                      for (int i = 1; i <= 20; ++i)
                          Slide(d, SHADEOPT_CLIP_TRANSPARENCY, 15 + i);
                      afterBurst = views_.redraws;
                      Pump();
                      afterPump = views_.redraws;
                      char shown[32] = {};
                      d.GetItemText(SHADEOPT_CLIP_TEXT, shown, sizeof shown);
                      EXPECT_DOUBLE_EQ(std::stod(shown), 35.0) << "the last move is shown";
                      Push(d, KEL_ID_CANCEL);
                  }),
              0);
    EXPECT_EQ(afterBurst, 0) << "no redraw while moves wait";
    EXPECT_EQ(afterPump, 1) << "one redraw for the burst";
    EXPECT_FLOAT_EQ(v.clipPlaneTransparency, 80.0f) << "Cancel writes nothing back";
}

}  // namespace
}  // namespace torvex::test
