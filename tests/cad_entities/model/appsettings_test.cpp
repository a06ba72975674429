// The application state object: its start values, a clean failure when its
// buffers cannot be had, the palette slots and their menu items, the colour
// palettes, the default text font in the preferences file, the hooks, the
// shared last-error code and the support-ticket template.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/default_text.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/lasterror.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "tests/cad_entities/entity/entity_fakes.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

// Records menu checks and palette calls; the named colour table holds pure red
// as entry 4; the preferences file lives in a temporary folder.
class ScriptedAppServices : public AppSettingsServices {
  public:
    // One recorded CheckMenuItem call, appended in call order, so a test can check both how many
    // calls arrived and what the latest one said.
    struct Check {
        int16_t menu, item;
        bool checked;
    };
    std::vector<Check> checks;
    // One switch answers for every palette id, since PaletteIsShown ignores its argument. Setting
    // it to false hides all palettes at once.
    bool paletteShown = true;
    int currentItem = 0;
    std::vector<int> itemsSet;
    int redraws = 0;
    std::string prefs;
    // Zero makes CurrentViewWidth return false, so by default the tests run as if no view width
    // were available. Any positive value turns the answer on.
    double viewWidth = 0;

    void CheckMenuItem(int16_t menu, int16_t item, bool checked) override {
        checks.push_back({menu, item, checked});
    }
    bool PaletteIsShown(int16_t) const override { return paletteShown; }
    int PaletteCurrentItem(int16_t) const override { return currentItem; }
    void PaletteSetCurrentItem(int16_t, int item) override { itemsSet.push_back(item); }
    void PaletteRedraw(int16_t) override { ++redraws; }
    // The match is exact: only (255, 0, 0) gives 4, and every other colour gives -1, the answer
    // for a colour that has no entry.
    int ColorTable_FindRGB(const Color8& c) const override { return c == Color8(255, 0, 0) ? 4 : -1; }
    // This must stay the inverse of font_Find: 3 pairs with "Courier New" and 0 with "Arial". The
    // preferences tests go from id to name and back, so a one-sided change would break their round
    // trip.
    std::string font_GetName(int16_t id) const override { return id == 3 ? "Courier New" : "Arial"; }
    int16_t font_Find(const std::string& name) const override { return name == "Courier New" ? 3 : 0; }
    int16_t font_DefaultIndex() const override { return 0; }
    bool CurrentViewWidth(double* width) const override {
        *width = viewWidth;
        return viewWidth > 0;
    }
    std::string PreferencesPath() const override { return prefs; }
};

class AppSettingsTest : public ::testing::Test {
  protected:
    // A failed assertion here makes GoogleTest skip the test body, so no test dereferences globals
    // without a usable state object. The preferences path is filled in before the services are
    // installed, so whoever asks for it through them gets the temporary file.
    void SetUp() override {
        ASSERT_TRUE(state_.Ok());
        services_.prefs = dir_.file("txPrefs.ini");
        app_SetServices(&services_);
    }
    // Runs before the fixture's members are destroyed, so the registered pointer to services_ is
    // dropped while that object still exists. The unit provider is shared by the whole process and
    // would otherwise carry one test's unit into the next.
    void TearDown() override {
        TXT_SetDisplayPrefsProvider(nullptr);
        app_SetServices(nullptr);
    }
    AppSettings& G() { return *globals; }
    // The document's unit from now on.
    static void UseUnit(int16_t unit) {
        // The unit is captured by value because the provider is called long after UseUnit has
        // returned. It stays in force until another call replaces it or TearDown removes it.
        TXT_SetDisplayPrefsProvider([unit] {
            TXT_DisplayPrefs prefs;
            prefs.UnitType = unit;
            return prefs;
        });
    }
    // Opens the file afresh on each call, so it sees what has been written to disk rather than
    // what the state object holds. The fallback "<missing>" tells an absent key from one with an
    // empty value.
    std::string PrefsValue(const char* key) {
        IniFile ini(services_.prefs, false);
        return ini.GetText(APP_DEFAULT_TEXT_SECTION, key, "<missing>");
    }

    TempDir dir_;
    AppSettingsScope state_;
    // Declared last and therefore destroyed first, before state_ and dir_. TearDown has already
    // detached it by then, so the state object shuts down without services.
    ScriptedAppServices services_;
};

TEST_F(AppSettingsTest, FreshObjectHasTheStartValues) {
    EXPECT_EQ(G().CurDrawWindow, -1);
    EXPECT_EQ(G().CurrentTool, 100);
    EXPECT_EQ(G().CurrentSubTool, 3);
    EXPECT_EQ(G().WindowRequest, 0);
    EXPECT_EQ(G().PointBufferSize, 4000);
    // All three buffers must hold PointBufferSize entries; checking each one catches a buffer that
    // was left at another size.
    EXPECT_EQ(G().PointBuffer.size(), 4000u);
    EXPECT_EQ(G().ScreenXBuffer.size(), 4000u);
    EXPECT_EQ(G().ScreenYBuffer.size(), 4000u);
    // Slots count from 1, so the loop includes APP_PALETTE_SLOTS itself. An id of -1 stands for a
    // slot that has had no palette assigned.
    for (int slot = 1; slot <= APP_PALETTE_SLOTS; ++slot) {
        EXPECT_EQ(G().GetPaletteId(slot), -1);
        EXPECT_FALSE(G().IsPaletteShown(slot));
    }
    EXPECT_EQ(G().RenderOption, 1);
    EXPECT_EQ(G().PasteScreenX, -1);
    EXPECT_EQ(G().PasteScreenY, -1);
    EXPECT_DOUBLE_EQ(G().PerspectiveDistance, 0.8);
    EXPECT_DOUBLE_EQ(G().CurvatureSamples, 40.0);
    EXPECT_EQ(G().DefaultTextFont.GetPixelSize(), 12);
    EXPECT_FLOAT_EQ(G().DefaultTextFont.GetHeight(), 5.0f);
    EXPECT_EQ(G().TextToolFont.GetPixelSize(), 10);
    EXPECT_EQ(G().FillColor, G().DefaultPen.GetColor());
    EXPECT_EQ(G().ModelBoxValid, 0);
    ASSERT_NE(G().ClipboardList, nullptr);
    EXPECT_TRUE(G().ClipboardList->IsOwning());
    EXPECT_NE(G().ErrorLog, nullptr) << "VODAErr.log is created in the temp folder";
}

// No allocation can satisfy a count of the largest size_t, so creation has to take its failure
// path. The pointer and the error code are both cleared first, so the values checked afterwards
// can only come from this call, and the previous object is put back at the end.
TEST(AppSettingsStartUp, BuffersThatCannotBeHadFailStartUpCleanly) {
    AppSettings* before = globals;
    globals = nullptr;
    SYS_SetLastError(0);
    EXPECT_FALSE(AppSettings::CreateGlobals(std::numeric_limits<std::size_t>::max()));
    EXPECT_EQ(globals, nullptr) << "no half-built object for anyone to use";
    EXPECT_EQ(SYS_GetLastError(), SYS_ERR_OUT_OF_MEMORY);
    globals = before;
}

// The inner block exists to end the state object's life before the last two checks. The list owns
// what is appended, so the test never deletes the entities itself: live goes from 2 to 0 and
// destroyed from 0 to 2.
TEST(AppSettingsStartUp, TheClipboardDeletesItsCopiesAtShutDown) {
    CountedEntity::ResetCounts();
    {
        AppSettingsScope scope;
        ASSERT_TRUE(scope.Ok());
        globals->ClipboardList->Append(new CountedEntity());
        globals->ClipboardList->Append(new CountedEntity());
        EXPECT_EQ(CountedEntity::live, 2);
    }
    EXPECT_EQ(CountedEntity::live, 0);
    EXPECT_EQ(CountedEntity::destroyed, 2);
}

// The list is freed and counted by the port that made it: removing the port
// (the program's wiring taken down) before the state object goes neither
// leaks the clipboard's copies nor loses its count.
TEST(AppSettingsStartUp, TheClipboardOutlivesTheRemovalOfItsPort) {
    CountedEntity::ResetCounts();
    const ClipboardListPort installed = app_ClipboardListPort();
    // Without an installed port the list would be null, and the Append below would dereference it.
    ASSERT_NE(installed.make, nullptr);
    {
        AppSettingsScope scope;
        ASSERT_TRUE(scope.Ok());
        globals->ClipboardList->Append(new CountedEntity());
        // An empty port replaces the installed one while the list still holds one entity. The
        // saved port returns only after the block has ended, so the list is also freed with no
        // port in place.
        app_SetClipboardListPort(ClipboardListPort());
        EXPECT_EQ(globals->ClipboardCount(), 1);
    }
    app_SetClipboardListPort(installed);
    EXPECT_EQ(CountedEntity::live, 0);
    EXPECT_EQ(CountedEntity::destroyed, 1);
}

// Without the port the state object has no list, and the clipboard counts none.
TEST(AppSettingsStartUp, WithoutTheClipboardPortThereIsNoList) {
    const ClipboardListPort installed = app_ClipboardListPort();
    // The port has to go before the scope is constructed, because the list is made together with
    // the state object.
    app_SetClipboardListPort(ClipboardListPort());
    {
        AppSettingsScope scope;
        ASSERT_TRUE(scope.Ok());
        EXPECT_EQ(globals->ClipboardList, nullptr);
        EXPECT_EQ(globals->ClipboardCount(), 0);
    }
    app_SetClipboardListPort(installed);
}

// Slot 11 is a valid slot and is accepted, while 0 and 25 fall outside the range and are refused.
// Of the four calls only slot 5 reaches the menu, as item 5 of menu 138.
TEST_F(AppSettingsTest, PaletteSlotsMirrorTheirMenuItems) {
    EXPECT_TRUE(G().SetPaletteShown(5, true));
    EXPECT_TRUE(G().SetPaletteShown(11, true));
    EXPECT_FALSE(G().SetPaletteShown(25, true));
    EXPECT_FALSE(G().SetPaletteShown(0, true));
    ASSERT_EQ(services_.checks.size(), 1u) << "slot 11 has no menu item";
    EXPECT_EQ(services_.checks[0].menu, 138);
    EXPECT_EQ(services_.checks[0].item, 5);
    EXPECT_TRUE(services_.checks[0].checked);
    // The array counts from 0 while slots count from 1, so slot 11 is kept at index 10.
    EXPECT_EQ(G().PaletteShown[10], 1);
    for (int slot : {11, 23, 24})
        EXPECT_EQ(AppSettings::PaletteMenuItem(slot), 0);

    // Two slots share the id 77 to show that the search returns the lowest one, 3. An id that no
    // slot holds gives 0, which is never a valid slot number.
    G().SetPaletteId(3, 77);
    G().SetPaletteId(7, 77);
    EXPECT_EQ(G().FindPaletteSlot(77), 3);
    EXPECT_EQ(G().FindPaletteSlot(78), 0);
    EXPECT_EQ(G().GetPaletteId(25), -1);

    // Slot 5 was marked as shown above, yet an id of 0 overrides that mark. Clearing the slot
    // still unchecks its menu item, even though no palette is attached any more.
    G().SetPaletteId(5, 0);
    EXPECT_FALSE(G().IsPaletteShown(5)) << "a slot without a palette is not shown";
    G().ClearPaletteShown(5);
    EXPECT_FALSE(services_.checks.back().checked);
}

TEST_F(AppSettingsTest, PenAndFillColoursUpdateTheShownPalette) {
    // The setters return whether the colour changed, so passing the current colour back gives
    // false.
    EXPECT_FALSE(G().SetPenColor(G().GetPenColor()));
    EXPECT_EQ(services_.redraws, 0) << "an unchanged colour redraws nothing";

    EXPECT_TRUE(G().SetPenColor(Color8(1, 2, 3)));
    EXPECT_EQ(G().GetPenColor(), Color8(1, 2, 3));
    EXPECT_EQ(services_.redraws, 1);
    EXPECT_TRUE(services_.itemsSet.empty()) << "a colour outside the named table keeps the current item";

    // Pure red is entry 4 of the fake table, so this time the palette's current item moves as well
    // as being redrawn, taking the redraw count from 1 to 2.
    EXPECT_TRUE(G().SetFillColor(Color8(255, 0, 0)));
    EXPECT_EQ(services_.itemsSet, (std::vector<int>{4}));
    EXPECT_EQ(services_.redraws, 2);
    EXPECT_FALSE(G().SetFillColor(Color8(255, 0, 0)));

    services_.paletteShown = false;
    // The return value reports the colour change, not the palette update, so it is true even with
    // the palette hidden.
    EXPECT_TRUE(G().SetPenColor(Color8(9, 9, 9)));
    EXPECT_EQ(services_.redraws, 2) << "a hidden palette is left alone";

    EXPECT_TRUE(G().SetDimensionPenColor(Color8(7, 7, 7)));
    EXPECT_EQ(G().GetDimensionPenColor(), Color8(7, 7, 7));
    EXPECT_EQ(services_.redraws, 2);
}

TEST_F(AppSettingsTest, DefaultTextFontLivesInThePreferencesFile) {
    // The height is stored as its absolute value divided by the scale: |-6| / 2 = 3. Reading
    // multiplies by the scale again, so 3 comes back as 6 at scale 2.
    EXPECT_TRUE(G().SetDefaultTextHeight(-6.0f, 2.0f));
    EXPECT_FLOAT_EQ(G().GetDefaultTextHeight(1.0f), 3.0f);
    EXPECT_FLOAT_EQ(G().GetDefaultTextHeight(2.0f), 6.0f);
    EXPECT_EQ(PrefsValue(APP_TEXT_FONT_HEIGHT), "3.00000000");
    // The double overload writes more decimals than the float one above, so the argument type
    // decides the text in the file.
    EXPECT_TRUE(G().SetDefaultTextHeight(2.5, 1.0));
    EXPECT_EQ(PrefsValue(APP_TEXT_FONT_HEIGHT), "2.5000000000000000");
    EXPECT_FALSE(G().SetDefaultTextHeight(4.0f, 0.0f)) << "a zero scale is refused";
    // The refused call must leave the earlier 2.5 untouched.
    EXPECT_FLOAT_EQ(G().GetDefaultTextHeight(1.0f), 2.5f);

    EXPECT_TRUE(G().SetDefaultTextStyle(2));
    EXPECT_EQ(PrefsValue(APP_TEXT_FONT_STYLE), "2");
    // The font is saved by name, not by id: 3 is written as "Courier New" and turned back into 3
    // by font_Find when the second object loads it.
    EXPECT_TRUE(G().SetDefaultTextFontId(3));
    EXPECT_EQ(PrefsValue(APP_TEXT_FONT_TYPE), "Courier New");

    // A second object reads them back.
    AppSettings other;
    other.LoadDefaultTextFont();
    EXPECT_EQ(other.GetDefaultTextFontId(), 3);
    EXPECT_EQ(other.GetDefaultTextStyle(), 2);
    EXPECT_FLOAT_EQ(other.GetDefaultTextHeight(1.0f), 2.5f);
}

// Without a chosen height a new text starts at the document unit's drafting
// size, whatever the view shows: a quarter inch, or 5 mm in a metric document.
TEST_F(AppSettingsTest, MissingTextFontKeysTakeTheDefaults) {
    // The temporary folder is new for each test, so none of the text font keys exist yet.
    G().LoadDefaultTextFont();
    EXPECT_EQ(G().GetDefaultTextFontId(), 0);
    EXPECT_EQ(G().GetDefaultTextStyle(), 0);
    EXPECT_FLOAT_EQ(G().GetDefaultTextHeight(1.0f), 0.25f) << "an inch document";
    // A positive width makes CurrentViewWidth succeed, so a height derived from the view would now
    // show up as something other than 0.25.
    services_.viewWidth = 100.0;
    G().LoadDefaultTextFont();
    EXPECT_FLOAT_EQ(G().GetDefaultTextHeight(1.0f), 0.25f) << "the view's width is no text size";
    UseUnit(UNIT_MM);
    G().LoadDefaultTextFont();
    // Heights are in inches, so 5 mm is 5 / 25.4, about 0.197.
    EXPECT_NEAR(G().GetDefaultTextHeight(1.0f), 5.0 / 25.4, 1e-6) << "a metric document: 5 mm";
    UseUnit(UNIT_INCH);
    // Loading a default does not count as choosing a height, whichever unit was in force.
    EXPECT_FALSE(app_DefaultTextHeightChosen(G()));
}

// The default height follows the document's unit until the user chooses
// one; a chosen height (written to the preferences) stays through a change
// of unit and through a restart.
TEST_F(AppSettingsTest, TheDefaultTextHeightFollowsTheUnitUntilOneIsChosen) {
    G().LoadDefaultTextFont();
    UseUnit(UNIT_CM);
    // True means the height changed, here from 0.25 to about 0.197. A second call under the same
    // unit finds the height already right and returns false.
    EXPECT_TRUE(app_FollowDocumentTextHeight(G()));
    EXPECT_NEAR(G().GetDefaultTextHeight(1.0f), 5.0 / 25.4, 1e-6);
    EXPECT_FALSE(app_FollowDocumentTextHeight(G())) << "nothing left to change";
    EXPECT_EQ(PrefsValue(APP_TEXT_FONT_HEIGHT), "<missing>") << "the unit's height is not written";
    // Feet belong with inches rather than with the metric units, so the height goes back to 0.25.
    UseUnit(UNIT_FOOT);
    EXPECT_TRUE(app_FollowDocumentTextHeight(G()));
    EXPECT_FLOAT_EQ(G().GetDefaultTextHeight(1.0f), 0.25f);

    // Setting a height is what marks it as chosen. From here on the switch to millimetres no
    // longer moves it, and the second object reads 0.5 from the file.
    ASSERT_TRUE(G().SetDefaultTextHeight(0.5f, 1.0f));
    EXPECT_TRUE(app_DefaultTextHeightChosen(G()));
    UseUnit(UNIT_MM);
    EXPECT_FALSE(app_FollowDocumentTextHeight(G()));
    EXPECT_FLOAT_EQ(G().GetDefaultTextHeight(1.0f), 0.5f) << "the chosen height was lost";
    AppSettings other;
    other.LoadDefaultTextFont();
    EXPECT_FLOAT_EQ(other.GetDefaultTextHeight(1.0f), 0.5f);
    UseUnit(UNIT_INCH);
}

// Kept at namespace scope because the hook is a plain function pointer and cannot carry state of
// its own.
int16_t gHookArg = 0;
// Returns 42 so that an answer from the hook cannot be confused with the 0 given when no hook is
// set.
int16_t RecordHook(int16_t v) {
    gHookArg = v;
    return 42;
}

TEST_F(AppSettingsTest, HookCallersAnswerZeroWithoutAHook) {
    EXPECT_EQ(G().CallShiftKeyHook(1), 0);
    EXPECT_EQ(G().CallControlKeyHook(1), 0);
    EXPECT_EQ(G().CallControlShiftKeyHook(1), 0);
    EXPECT_EQ(G().CallMenuCommandHook(1, 2, 3), 0);
    EXPECT_EQ(G().CallRedrawDoneHook(1), 0);
    EXPECT_EQ(G().CallWindowEventHook(1), 0);
    EXPECT_EQ(G().CallKeyEventHook(1), 0);
    G().SetRedrawDoneHook(&RecordHook);
    EXPECT_EQ(G().GetRedrawDoneHook(), &RecordHook);
    EXPECT_EQ(G().CallRedrawDoneHook(7), 42);
    EXPECT_EQ(gHookArg, 7);
    // Setting a null pointer removes the hook, and the caller goes back to answering 0 instead of
    // calling through it.
    G().SetRedrawDoneHook(nullptr);
    EXPECT_EQ(G().CallRedrawDoneHook(7), 0);
}

TEST_F(AppSettingsTest, LastErrorIsTheApplicationWideCode) {
    // Checked in both directions, since the object's accessors and the SYS functions must work on
    // one shared value. The code is reset at the end so that 333 does not reach later tests.
    G().SetLastError(-34);
    EXPECT_EQ(SYS_GetLastError(), -34);
    SYS_SetLastError(333);
    EXPECT_EQ(G().GetLastError(), 333);
    SYS_SetLastError(0);
}

TEST_F(AppSettingsTest, SupportTicketTemplateStopsAtTheFirstMissingOrEmptyLine) {
    const std::string path = dir_.file("ticket.ini");
    // Section A skips str3, so reading stops after str2 and str4 is never picked up. Section B has
    // an empty str2, which ends the body in the same way and leaves str3 unread.
    WriteFileBytes(
        path,
        "[A]\nEMailAddress=help@example.com\nTicketSubject=Problem\nstr1=one\nstr2=two\nstr4=four\n"
        "[B]\nstr1=one\nstr2=\nstr3=three\n");
    IniFile ini(path, false);
    SupportTicket a = TICKET_ReadTemplate(ini, "A");
    EXPECT_EQ(a.strings[0], "help@example.com");
    EXPECT_EQ(a.strings[1], "Problem");
    // Each body line, the last one included, is followed by "%0A", the URL-encoded line feed.
    EXPECT_EQ(a.strings[2], "one%0Atwo%0A");
    SupportTicket b = TICKET_ReadTemplate(ini, "B");
    EXPECT_EQ(b.strings[2], "one%0A");
    // Section B has no address key, which yields an empty string rather than an error.
    EXPECT_EQ(b.strings[0], "");
    for (int i = 3; i < 15; ++i)
        EXPECT_TRUE(a.strings[static_cast<std::size_t>(i)].empty());
}

}  // namespace
}  // namespace torvex::test
