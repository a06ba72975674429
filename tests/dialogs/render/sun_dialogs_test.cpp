// The sun-light dialogs as a user works them (Qt offscreen): the orientation
// dialog's vectors and OK rule, the Add City dialog's fields, the settings
// dialog's cities, dates, colours and sky with a fixed clock, and the
// commands' copies between the model's record and the dialog.
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/dialogs/render/AddCity.h"
#include "modeling/dialogs/render/SunLightCommands.h"
#include "modeling/dialogs/render/SunLightSettings.h"
#include "modeling/dialogs/render/SunOrientation.h"
#include "modeling/dialogs/render/sun_cities.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/slider.h"
#include "platform/render/sun/sun_model.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/cut_texts.h"
#include "tests/support/program_texts.h"
#include "tests/tools/auxview/dialog_user.h"

namespace {

using torvex::test::DialogUserFixture;

// 21 June 2024, 09:30:15 local time, two hours east of Greenwich.
class FixedClock : public SunClock {
  public:
    SunClockReading Now() override {
        SunClockReading r;
        // struct tm counts years from 1900 and months from 0, so 124 is 2024 and 5 is June. The
        // dialog's own dates hold the plain numbers, 2024 and 6.
        r.local.tm_year = 124;
        r.local.tm_mon = 5;
        r.local.tm_mday = 21;
        r.local.tm_hour = 9;
        r.local.tm_min = 30;
        r.local.tm_sec = 15;
        r.offsetSeconds = offset;
        return r;
    }
    long offset = 2 * 3600;
};

// Tests set a control, tell the dialog, then look at its fields, its OK button or its texts. The
// clock and the timer steps are members, so they live as long as one test.
class SunDialogs : public DialogUserFixture {
  protected:
    void SetUp() override {
        DialogUserFixture::SetUp();
        // The clock set here is a member of this fixture, so TearDown has to take the pointer back
        // before the fixture is destroyed.
        sun_SetClock(&clock_);
    }
    void TearDown() override {
        sun_SetClock(nullptr);
        DialogUserFixture::TearDown();
    }
    // Picks the item by its position from 0, then sends the selection event, in that order so that
    // a handler finds the new item in the control. A failed ASSERT leaves this helper only; the
    // calling test goes on.
    static void Choose(kelDialog& d, int32_t id, int32_t item) {
        auto* list = dynamic_cast<kelBaseListControl*>(d.FindControl(id));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SetCurSel(item));
        kelEventBaseList chosen(KEL_LIST_SELCHANGE, list);
        kelDialog::SendEvent(&d, id, &chosen);
    }
    static void Slide(kelDialog& d, int32_t id, uint16_t position) {
        auto* slider = dynamic_cast<kelSliderControl*>(d.FindControl(id));
        ASSERT_NE(slider, nullptr);
        slider->SetPos(position);
        kelEventSlider moved(KEL_SLIDER_VALCHANGE);
        kelDialog::SendEvent(&d, id, &moved);
    }
    // Types the text over the field's, or empties the field for "".
    static void Enter(kelDialog& d, int32_t id, const std::string& text) {
        Type(d, id, text);
        if (text.empty()) {
            QTest::keyClick(qwin_Widget(d.FindControl(id)->GetHwnd()), Qt::Key_Backspace);
            win_FlushInput();
        }
    }
    static std::string TextOf(kelDialog& d, int32_t id) {
        char text[256] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }
    static std::vector<std::string> Cities(kelDialog& d) {
        auto* list = dynamic_cast<kelDropDownControl*>(d.FindControl(SUNLIGHT_CITY));
        std::vector<std::string> names;
        for (int32_t i = 0; list && i < list->GetCount(); ++i) {
            char text[256] = {};
            list->GetItemText(i, text, sizeof text);
            names.push_back(text);
        }
        return names;
    }
    // Runs the steps, one per timer tick, on the newest open dialog titled
    // title, then lets the caller's modal loop go on.
    void WhenOpen(const char* title, std::vector<std::function<void(kelDialog*)>> steps) {
        // Returns at once with only a timer started. Call it before the push that opens the modal
        // dialog, because that push does not return until the dialog has closed.
        title_ = title;
        steps_ = std::move(steps);
        step_ = 0;
        Tick();
    }
    void Tick() {
        // One shot at a time, armed again from inside the callback, so the steps also run in the
        // event loop of a modal dialog. timerOwner_ is the context object and is declared last: it
        // is destroyed first, which drops a pending shot before steps_ and title_ are gone.
        QTimer::singleShot(5, &timerOwner_, [this] {
            kelDialog* open = nullptr;
            for (int32_t i = gDialogList.GetCount() - 1; i >= 0 && !open; --i) {
                kelDialog* d = gDialogList.GetAt(i);
                char text[128] = {};
                if (d && d->IsOpen() && !d->IsFinished() &&
                    GetWindowText(d->GetHwnd(), text, sizeof text) >= 0 && title_ == text)
                    open = d;
            }
            // With no matching dialog yet the step is kept, and the next tick looks again 5 ms
            // later. After the last step no timer is armed.
            if (open && step_ < steps_.size())
                steps_[step_++](open);
            if (step_ < steps_.size())
                Tick();
        });
    }
    // Opens a plain settings dialog on fields that name a custom place.
    void Open(kelSunLightSettingsDlgC& d) {
        Start(d);
        ASSERT_TRUE(Enabled(d, KEL_ID_OK)) << "fault text " << d.Fault();
    }

    FixedClock clock_;
    std::string title_;
    std::vector<std::function<void(kelDialog*)>> steps_;
    std::size_t step_ = 0;
    QObject timerOwner_;
};

// ---- Orientation ----

TEST_F(SunDialogs, OrientationDerivesUpFromEastAndNorth) {
    {
        // East is found from the other two as north cross up: (0, 1, 0) cross (0, 0, 1) is (1, 0,
        // 0), so only north and up need to be set.
        kelOrientationSunLightDlgC d(0, DLG_MODAL);
        d.SetNorth(Pt3D(0, 1, 0));
        d.SetUp(Pt3D(0, 0, 1));
        Start(d);
        EXPECT_TRUE(Enabled(d, KEL_ID_OK));
        EXPECT_EQ(d.GetEast(), Pt3D(1, 0, 0));
        EXPECT_EQ(d.GetUp(), Pt3D(0, 0, 1));
    }
    struct Case {
        Pt3D north, east;
        bool ok;
        Pt3D up;
    };
    // Up is east cross north, not scaled to unit length: east (3, 0, 0) and north (0, 2, 0) give
    // (0, 0, 6). OK needs two perpendicular vectors that are not zero. In the third row the dot
    // product is 1, so OK is off though up is still worked out. In the last row it is 0.05 + 0.1 -
    // 0.15, which rounding can leave just off zero and which must still pass.
    const Case cases[] = {
        {{1, 0, 0}, {0, -1, 0}, true, {0, 0, 1}},
        {{0, 2, 0}, {3, 0, 0}, true, {0, 0, 6}},
        {{1, 1, 0}, {1, 0, 0}, false, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 0}, false, {0, 0, 0}},
        {{0.1, 0.2, 0.3}, {0.5, 0.5, -0.5}, true, {0.25, -0.2, 0.05}},
    };
    const int32_t ids[6] = {SUNORIENT_NORTH_X, SUNORIENT_NORTH_Y, SUNORIENT_NORTH_Z,
                            SUNORIENT_EAST_X,  SUNORIENT_EAST_Y,  SUNORIENT_EAST_Z};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.north.x) + "," + std::to_string(c.north.y) + "," +
                     std::to_string(c.north.z));
        kelOrientationSunLightDlgC d(0, DLG_MODAL);
        Start(d);
        // Written with 17 significant digits, a double survives the trip through text unchanged,
        // so GetNorth can be compared exactly; up is computed from products and gets a tolerance.
        const double values[6] = {c.north.x, c.north.y, c.north.z, c.east.x, c.east.y, c.east.z};
        for (int i = 0; i < 6; ++i)
            Type(d, ids[i], QString::number(values[i], 'g', 17).toStdString());
        EXPECT_EQ(Enabled(d, KEL_ID_OK), c.ok);
        EXPECT_EQ(d.GetNorth(), c.north);
        const Pt3D up = d.GetUp();
        EXPECT_NEAR(up.x, c.up.x, 1e-12);
        EXPECT_NEAR(up.y, c.up.y, 1e-12);
        EXPECT_NEAR(up.z, c.up.z, 1e-12);
    }
    // A record whose up is not perpendicular to north opens with no east; a
    // word typed into a field keeps OK disabled.
    kelOrientationSunLightDlgC d(0, DLG_MODAL);
    d.SetNorth(Pt3D(0, 1, 0));
    // The dot product of (0, 1, 0) and (0, 1, 1) is 1, so no east is derived. Typing 1 for the x
    // of east then gives a vector perpendicular to north, which is enough to enable OK.
    d.SetUp(Pt3D(0, 1, 1));
    Start(d);
    EXPECT_FALSE(Enabled(d, KEL_ID_OK));
    Type(d, SUNORIENT_EAST_X, "1");
    EXPECT_TRUE(Enabled(d, KEL_ID_OK));
    Type(d, SUNORIENT_NORTH_Z, "north");
    EXPECT_FALSE(Enabled(d, KEL_ID_OK));
}

// ---- Add City ----

TEST_F(SunDialogs, AddCityAcceptsOnlyACompleteValidCity) {
    kelAddCitySunLightSettingsDlgC d(0, DLG_MODAL);
    Start(d);
    struct Step {
        int32_t id;
        const char* text;
        bool ok;
    };
    // The steps build on each other in one dialog, so OK depends on the fields entered earlier too
    // and stays off until the fourth is filled. The name with blanks around it is accepted then,
    // although suncity_NameOk refuses a leading blank, so the dialog trims it first. Time zone 14
    // is the highest; 15 and -14 are refused.
    const Step steps[] = {
        {ADDCITY_NAME, "  Bern ", false}, {ADDCITY_LATITUDE, "45", false},
        {ADDCITY_LONGITUDE, "-7", false}, {ADDCITY_TIMEZONE, "1", true},
        {ADDCITY_TIMEZONE, "13", true},   {ADDCITY_TIMEZONE, "14", true},
        {ADDCITY_TIMEZONE, "15", false},  {ADDCITY_TIMEZONE, "-14", false},
        {ADDCITY_TIMEZONE, "5.7", true},  {ADDCITY_LATITUDE, "90.5", false},
        {ADDCITY_LATITUDE, "", false},    {ADDCITY_LATITUDE, "46.95", true},
        {ADDCITY_NAME, "Be[rn", false},   {ADDCITY_NAME, ";Bern", false},
        {ADDCITY_NAME, "Bern", true},
    };
    for (const Step& s : steps) {
        Enter(d, s.id, s.text);
        EXPECT_EQ(Enabled(d, KEL_ID_OK), s.ok) << s.id << " " << s.text;
    }
    EXPECT_EQ(d.name, "Bern");
    // The last time zone typed was 5.7, and its fraction is cut off, not rounded. The members are
    // read without pressing OK, so they follow the typing.
    EXPECT_EQ(d.timeZone, 5);
    EXPECT_DOUBLE_EQ(d.latitude, 46.95);
}

// ---- The settings dialog ----

TEST_F(SunDialogs, AnUnsetYearOpensAtTheClocksNow) {
    // The zone is the offset in whole hours, rounded: 19800 seconds are 5.5 hours and become 6,
    // while 14 and -11 hours pass unchanged.
    const struct {
        long offset;
        int32_t zone;
    } zones[] = {{2 * 3600, 2}, {19800, 6}, {14 * 3600, 14}, {-11 * 3600, -11}};
    for (const auto& z : zones) {
        clock_.offset = z.offset;
        kelSunLightSettingsDlgC d(0, DLG_MODAL, false);
        d.fields.start.year = 0;
        Open(d);
        // The local time is taken as it stands. The offset affects only the time zone, so the same
        // start is expected for all four zones.
        EXPECT_EQ(d.fields.start, (SunDateTime{2024, 6, 21, 9, 30, 15}));
        EXPECT_EQ(d.fields.timeZone, z.zone);
        EXPECT_EQ(TextOf(d, SUNLIGHT_HOUR), "9");
    }
}

TEST_F(SunDialogs, CitiesAreChosenAddedAndDeleted) {
    ASSERT_TRUE(suncity_AddOrUpdate("Berlin", {52.52, 13.405, 1}));
    ASSERT_TRUE(suncity_AddOrUpdate("Madrid", {40.4168, -3.7038, 1}));
    ASSERT_TRUE(suncity_AddOrUpdate("Zurich", {47.3769, 8.5417, 1}));
    kelSunLightSettingsDlgC d(0, DLG_MODAL, false);
    d.fields.start = {2024, 6, 21, 12, 0, 0};
    d.fields.latitude = 10;
    d.fields.longitude = 20;
    d.fields.timeZone = 3;
    Open(d);
    // Position 0 is Custom, so a city's position in this list is one more than its index in
    // suncity_List.
    EXPECT_EQ(Cities(d), (std::vector<std::string>{"Custom", "Berlin", "Madrid", "Zurich"}));
    EXPECT_TRUE(Enabled(d, SUNLIGHT_LATITUDE));
    Choose(d, SUNLIGHT_CITY, 2);
    EXPECT_EQ(d.fields.city, 2);
    EXPECT_DOUBLE_EQ(d.fields.latitude, 40.4168);
    EXPECT_FALSE(Enabled(d, SUNLIGHT_LATITUDE));
    // Delete the city at position 2: the one above (Berlin) becomes current.
    Push(d, SUNLIGHT_DELETE_CITY);
    EXPECT_EQ(Cities(d), (std::vector<std::string>{"Custom", "Berlin", "Zurich"}));
    EXPECT_EQ(d.fields.city, 1);
    EXPECT_DOUBLE_EQ(d.fields.latitude, 52.52);
    // Deleting the first city leaves "Custom" with that city's place.
    Push(d, SUNLIGHT_DELETE_CITY);
    EXPECT_EQ(d.fields.city, 0);
    EXPECT_DOUBLE_EQ(d.fields.latitude, 52.52);
    EXPECT_DOUBLE_EQ(d.fields.longitude, 13.405);
    EXPECT_TRUE(Enabled(d, SUNLIGHT_LATITUDE));
    Push(d, SUNLIGHT_DELETE_CITY);  // nothing while "Custom" is chosen
    EXPECT_EQ(Cities(d), (std::vector<std::string>{"Custom", "Zurich"}));
    // Add a city through its dialog: it is listed sorted and chosen.
    WhenOpen("Add City", {[](kelDialog* a) { Type(*a, ADDCITY_NAME, "Athens"); },
                          [](kelDialog* a) { Type(*a, ADDCITY_LATITUDE, "37.98"); },
                          [](kelDialog* a) { Type(*a, ADDCITY_LONGITUDE, "23.73"); },
                          [](kelDialog* a) { Type(*a, ADDCITY_TIMEZONE, "2"); },
                          [](kelDialog* a) { Push(*a, KEL_ID_OK); }});
    // Does not return until the last step above has pressed OK in the Add City dialog, so the
    // lines below see the new city. Athens sorts before Zurich and lands at position 1.
    Push(d, SUNLIGHT_ADD_CITY);
    EXPECT_EQ(Cities(d), (std::vector<std::string>{"Custom", "Athens", "Zurich"}));
    EXPECT_EQ(d.fields.city, 1);
    EXPECT_DOUBLE_EQ(d.fields.latitude, 37.98);
    EXPECT_EQ(d.fields.timeZone, 2);
}

TEST_F(SunDialogs, AStoredCityPastTheListIsCustomWithTheRecordsPlace) {
    ASSERT_TRUE(suncity_AddOrUpdate("Berlin", {52.52, 13.405, 1}));
    kelSunLightSettingsDlgC d(0, DLG_MODAL, false);
    d.fields.start = {2024, 6, 21, 12, 0, 0};
    // The list holds Custom and Berlin, positions 0 and 1, so 7 points past its end. The choice
    // falls back to 0, and the place comes from the record, not from Berlin.
    d.fields.city = 7;
    d.fields.latitude = -33.9;
    d.fields.longitude = 18.4;
    d.fields.timeZone = 2;
    Open(d);
    EXPECT_EQ(d.fields.city, 0);
    EXPECT_DOUBLE_EQ(d.fields.latitude, -33.9);
    EXPECT_EQ(TextOf(d, SUNLIGHT_TIMEZONE), "2");
}

TEST_F(SunDialogs, InvalidValuesDisableOkWithAStatus) {
    struct Case {
        int32_t id;
        const char* text;
        bool ok;
    };
    // The bounds differ in kind: a sky value of exactly 1 is refused and 0.999 passes, while hour
    // 23 and time zone 14 are themselves allowed. Day 31 passes because the date is in January.
    const Case cases[] = {
        {SUNLIGHT_HOUR, "25", false},        {SUNLIGHT_HOUR, "23", true},
        {SUNLIGHT_DAY, "0", false},          {SUNLIGHT_DAY, "31", true},
        {SUNLIGHT_MINUTE, "60", false},      {SUNLIGHT_TIMEZONE, "14", true},
        {SUNLIGHT_TIMEZONE, "-14", false},   {SUNLIGHT_LATITUDE, "91", false},
        {SUNLIGHT_LATITUDE, "x", false},     {SUNLIGHT_SKY_VALUE, "1", false},
        {SUNLIGHT_SKY_VALUE, "0.999", true}, {SUNLIGHT_INTENSITY, "-1", false},
    };
    for (const Case& c : cases) {
        kelSunLightSettingsDlgC d(0, DLG_MODAL, false);
        d.fields.start = {2024, 1, 15, 12, 0, 0};
        d.fields.sky = true;  // the sky and intensity fields take typing
        d.fields.autoIntensity = false;
        Open(d);
        Type(d, c.id, c.text);
        EXPECT_EQ(Enabled(d, KEL_ID_OK), c.ok) << c.id << " " << c.text;
        EXPECT_EQ(d.Fault() == 0, c.ok) << c.id << " " << c.text;
    }
    // 31 February, in the start and in the end of the time line.
    for (int32_t month : {SUNLIGHT_MONTH, SUNLIGHT_END_MONTH}) {
        kelSunLightSettingsDlgC d(0, DLG_MODAL, true);
        d.fields.start = {2024, 1, 31, 12, 0, 0};
        d.fields.end = {2024, 1, 31, 12, 0, 0};
        Open(d);
        // List positions start at 0: item 1 is February, which has no day 31, and item 2 is March,
        // which has. OK comes back without the day being typed again.
        Choose(d, month, 1);
        EXPECT_FALSE(Enabled(d, KEL_ID_OK)) << month;
        Choose(d, month, 2);
        EXPECT_TRUE(Enabled(d, KEL_ID_OK)) << month;
    }
}

TEST_F(SunDialogs, PresetsSliderAndSwatch) {
    kelSunLightSettingsDlgC d(0, DLG_MODAL, false);
    d.fields.start = {2024, 6, 21, 12, 0, 0};
    d.fields.latitude = 47.37;
    d.fields.longitude = 8.54;
    d.fields.timeZone = 1;
    d.fields.presetName = "no such preset";
    Open(d);
    EXPECT_EQ(TextOf(d, SUNLIGHT_TEMPERATURE_TEXT), "1700K");
    Choose(d, SUNLIGHT_PRESET, 3);
    EXPECT_EQ(d.fields.temperature, 2800);
    // A preset changes the temperature field but not the slider's text, so 2800 and 1700K stand
    // side by side. Moving the slider sets both and puts the preset list back to position 0.
    EXPECT_EQ(TextOf(d, SUNLIGHT_TEMPERATURE_TEXT), "1700K");
    Slide(d, SUNLIGHT_TEMPERATURE_SLIDER, 4100);
    EXPECT_EQ(d.fields.temperature, 4100);
    EXPECT_EQ(TextOf(d, SUNLIGHT_TEMPERATURE_TEXT), "4100K");
    int32_t preset = -1;
    dynamic_cast<kelBaseListControl*>(d.FindControl(SUNLIGHT_PRESET))->GetCurSel(&preset, nullptr, 0);
    EXPECT_EQ(preset, 0);
    // Computed colour: the hour changes it (noon white, dawn red).
    const Color8 noon = d.GetColour();
    Type(d, SUNLIGHT_HOUR, "6");
    const Color8 dawn = d.GetColour();
    EXPECT_FALSE(noon.Equal(dawn));
    EXPECT_GT(noon.blue, dawn.blue);
    // Chosen colour keeps the last computed one and ignores the hour.
    Choose(d, SUNLIGHT_COLOUR_MODE, 1);
    // Back at noon a computed colour would be the noon one again; getting the dawn colour shows
    // that the hour no longer counts.
    Type(d, SUNLIGHT_HOUR, "12");
    EXPECT_TRUE(d.GetColour().Equal(dawn));
}

// ---- The commands' copies ----

// In the program's own words, every text of the plain and the time-line
// dialog shows whole, with each sky parameter chosen in turn.
TEST_F(SunDialogs, NoTextIsCutByItsControl) {
    torvex::test::WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR);
    // The program's texts have to be written before IString_Init loads them, and IString_Term
    // comes first so that they are loaded anew.
    IString_Term();
    ASSERT_EQ(IString_Init(), 1);
    ASSERT_EQ(IString_Text(5635), "Computed from the sun's position");
    for (const bool timeLine : {false, true}) {
        kelSunLightSettingsDlgC d(0, DLG_MODAL, timeLine);
        d.fields.start = {2024, 1, 15, 12, 0, 0};
        d.fields.end = {2024, 1, 15, 14, 0, 0};
        d.fields.sky = true;
        Open(d);
        QWidget* top = qwin_Widget(d.GetHwnd());
        ASSERT_NE(top, nullptr);
        std::vector<std::string> cut;
        for (int32_t parameter = 0; parameter < 4; ++parameter) {
            Choose(d, SUNLIGHT_SKY_LIST, parameter);
            const std::vector<std::string> more = torvex::test::CutTexts(top);
            cut.insert(cut.end(), more.begin(), more.end());
        }
        // A text cut under more than one sky parameter is collected once per pass. unique removes
        // only equal neighbours, so the texts are sorted first.
        std::sort(cut.begin(), cut.end());
        cut.erase(std::unique(cut.begin(), cut.end()), cut.end());
        for (const std::string& text : cut)
            ADD_FAILURE() << (timeLine ? "time line: " : "plain: ") << text << " is cut";
    }
}

TEST(SunLightCopies, PlainAndTimeLineCarryTheirFields) {
    SunSkyRecord record;
    record.city = 3;
    record.latitude = 12.5;
    record.drawCompass = 1;
    record.useSceneLights = 1;
    record.SetStart({2024, 6, 21, 12, 0, 0});
    record.useTimeLine = 1;
    record.end = {2024, 6, 22, 18, 0, 0};
    record.temperature = 3350;
    record.SetCustomColour(Color8{10, 20, 30});
    record.SetNorth(Pt3D(0, 2, 0));
    struct Case {
        bool timeLine;
        bool endCopied;
    };
    // The two rounds differ only in the timeLine argument. The record has its time line on in
    // both, but the plain copy leaves f.timeLine false.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.timeLine);
        SunLightFields f;
        sunlight_CopyIn(record, &f, c.timeLine);
        EXPECT_EQ(f.city, 3);
        EXPECT_EQ(f.timeLine, c.timeLine);
        EXPECT_EQ(f.temperature, 3350);
        EXPECT_TRUE(f.colour.Equal(Color8{10, 20, 30}));
        // The values set here differ from the record's, so a field that sunlight_CopyOut passes
        // over can be told from one it writes.
        f.compass = false;
        f.sceneLights = false;
        f.timeLine = false;
        f.end = {2030, 1, 1, 0, 0, 0};
        f.start.hour = 7;
        f.colour = Color8{1, 2, 3};
        SunSkyRecord out = record;
        sunlight_CopyOut(f, &out, c.timeLine);
        EXPECT_EQ(out.hour, 7);
        EXPECT_EQ(out.drawCompass, 0);
        EXPECT_EQ(out.useSceneLights, 0);
        // out began as a copy of the record. The plain copy leaves the time line and its end
        // alone, so useTimeLine stays 1; the time-line copy writes both, the end even when the
        // time line is switched off.
        EXPECT_EQ(out.useTimeLine, c.endCopied ? 0 : 1);
        EXPECT_EQ(out.end, c.endCopied ? f.end : record.end);
        EXPECT_TRUE(out.GetCustomColour().Equal(Color8{1, 2, 3}));
        EXPECT_EQ(out.GetNorth(), Pt3D(0, 2, 0));
    }
}

}  // namespace
