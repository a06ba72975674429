// Render > Sun Light on the desktop, as a user meets it: the row clicked opens
// the sun-light settings; the zone and hour typed move the sun, and the
// swatch's pixels change from the noon white to the evening's red. Add City
// clicked, a city typed and OK: the city is written to the user's cities
// file. Orientation clicked, the north typed and OK, then OK of the settings:
// every dialog closes and no window reports a fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The menu bar's Render menu and its Sun Light row, separators left out.
constexpr size_t kRenderMenu = 10;
constexpr size_t kSunLightRow = 15;

// Where the settings' controls stand in the dialog, in its pixels.
struct Spot {
    int x, y;
};
constexpr Spot kZone{160, 80};
constexpr Spot kHour{77, 244};
constexpr Spot kAddCity{267, 28};
constexpr Spot kOrientation{273, 106};
constexpr Spot kOk{393, 21};
constexpr Spot kSwatch{408, 326};
// The Add City and orientation dialogs' controls, as fractions of their size.
constexpr double kCityNameX = 0.67, kCityNameY = 0.118, kLatitudeX = 0.50, kLatitudeY = 0.318;
constexpr double kLongitudeX = 0.84, kZoneX = 0.50, kZoneY = 0.518, kAddOkX = 0.34, kAddOkY = 0.85;
constexpr double kNorthXx = 0.236, kNorthYx = 0.553, kNorthY = 0.218, kOrientOkX = 0.307, kOrientOkY = 0.85;

class SunLight : public DesktopTest {
  protected:
    void ClickAt(const WindowInfo& w, Spot s) {
        desktop_->Click(w.rect.x + s.x, w.rect.y + s.y);
        desktop_->Settle(600);
    }
    void ClickAt(const WindowInfo& w, double fx, double fy) {
        desktop_->Click(w.rect.x + static_cast<int>(fx * w.rect.w),
                        w.rect.y + static_cast<int>(fy * w.rect.h));
        desktop_->Settle(600);
    }
    // Replaces the focused field's text (no leading '-': xdotool would take it for an option).
    void Retype(const std::string& text) {
        desktop_->Key("ctrl+a");
        desktop_->Type(text);
        desktop_->Settle(800);
    }
    QRgb SwatchPixel(const WindowInfo& w) {
        const QImage screen = desktop_->Capture();
        return screen.pixel(w.rect.x + kSwatch.x, w.rect.y + kSwatch.y);
    }
    // The newest dialog that a click opened; false when none came.
};

TEST_F(SunLight, TheSwatchFollowsTheHourAndTheCityAndOrientationDialogsAnswer) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo settings;
    ASSERT_TRUE(DialogOpens(
        [&] { ASSERT_TRUE(ChooseMenuRow(kRenderMenu, kSunLightRow)) << "no enabled Render > Sun Light row"; },
        &settings))
        << "Render > Sun Light opened no dialog";
    KeepPicture(desktop_->Capture(settings.rect), "sun-light-settings.png");

    // Greenwich at noon and at six in the evening.
    ClickAt(settings, kZone);
    Retype("0");
    ClickAt(settings, kHour);
    Retype("12");
    const QRgb noon = SwatchPixel(settings);
    ClickAt(settings, kHour);
    Retype("18");
    const QRgb evening = SwatchPixel(settings);
    KeepPicture(desktop_->Capture(settings.rect), "sun-light-evening.png");
    EXPECT_GT(qBlue(noon), 200) << "the noon sun is not white";
    EXPECT_LT(qBlue(evening), qBlue(noon) - 60) << "the swatch did not follow the hour";

    WindowInfo add;
    ASSERT_TRUE(DialogOpens([&] { ClickAt(settings, kAddCity); }, &add)) << "Add... opened no dialog";
    ClickAt(add, kCityNameX, kCityNameY);
    Retype("Tromso");
    ClickAt(add, kLatitudeX, kLatitudeY);
    Retype("69.65");
    ClickAt(add, kLongitudeX, kLatitudeY);
    Retype("18.96");
    ClickAt(add, kZoneX, kZoneY);
    Retype("1");
    ClickAt(add, kAddOkX, kAddOkY);
    EXPECT_TRUE(DialogCloses(add)) << "OK did not close Add City";
    const std::string cities = program_->Folder() + "/config/torvex/Environ/cities.ini";
    std::ifstream in(cities);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[Tromso]"), std::string::npos) << "the city is not in " << cities;
    EXPECT_NE(text.find("[Berlin]"), std::string::npos) << "the shipped cities are gone";

    WindowInfo orientation;
    ASSERT_TRUE(DialogOpens([&] { ClickAt(settings, kOrientation); }, &orientation))
        << "Orientation opened no dialog";
    ClickAt(orientation, kNorthXx, kNorthY);
    Retype("0");
    ClickAt(orientation, kNorthYx, kNorthY);
    Retype("2");
    ClickAt(orientation, kOrientOkX, kOrientOkY);
    EXPECT_TRUE(DialogCloses(orientation)) << "OK did not close the orientation dialog";

    ClickAt(settings, kOk);
    EXPECT_TRUE(DialogCloses(settings)) << "OK did not close the sun-light settings";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
