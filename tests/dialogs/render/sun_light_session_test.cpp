// Render > Sun Light in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter: the city Berlin
// chosen, 21 June 12:00 typed, OK; the record takes the values, the sun is
// switched on for the renders, the document is marked changed, and File >
// Save As writes a document whose record, read back, is the dialog's. A
// second journal changes the values and cancels: the record, the changed
// mark and the undo history are as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "modeling/dialogs/render/SunLightSettings.h"
#include "modeling/dialogs/render/sun_cities.h"
#include "modeling/display/window/window_table.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/dialog_sends.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr int16_t kRenderMenu = 139;
constexpr int16_t kSunLight = 19;

// The -1 for "no undo list" differs from every real count, so a list that appears or vanishes
// between two readings shows up as a difference.
int16_t UndoCount() {
    return undo_GetCurrent() != nullptr ? undo_GetCurrent()->CountUndo() : -1;
}

class SunLightSession : public DrawingSessionTest {};

TEST_F(SunLightSession, BerlinAtNoonOnMidsummerIsKeptAndSavedWithTheDocument) {
    bool opened = false;
    int16_t result = -1;
    int changed = -1;
    // The first step fills this and the step after the dialog reads it. With no current window it
    // stays null, changed stays -1, and the check on the changed mark fails.
    TableWindowRecord* record = nullptr;
    SunSkyRecord chosen;
    DrawingSession s = Session();
    s.Do([&] {
         // The cities must be in the list before the menu command opens the dialog, because a
         // later step picks Berlin by its text.
         suncity_AddOrUpdate("Berlin", {52.52, 13.405, 1});
         suncity_AddOrUpdate("Athens", {37.98, 23.73, 2});
         // The mark is cleared just before the dialog opens, so that a 1 read afterwards comes
         // from what the journal did and not from the start-up.
         if (win_GetCurrentWindow(&record))
             record->changed = 0;
     })
        .Menu(kRenderMenu, kSunLight)
        .Wait(200)
        .Do(session_InOpenDialog<kelSunLightSettingsDlgC>(&opened,
                                                          [&](kelSunLightSettingsDlgC* d) {
                                                              // No latitude or longitude is typed in this journal.
                                                              // The 52.52 and 13.405 checked below can therefore
                                                              // come only from the choice of the city.
                                                              session_ChooseText(*d, SUNLIGHT_CITY, "Berlin");
                                                              session_Enter(*d, SUNLIGHT_YEAR, "2024");
                                                              // The month list counts from 0, so item 5 is June
                                                              // and gives the 6 in the expected SunDateTime.
                                                              session_ChooseItem(*d, SUNLIGHT_MONTH, 5);
                                                              session_Enter(*d, SUNLIGHT_DAY, "21");
                                                              session_Enter(*d, SUNLIGHT_HOUR, "12");
                                                              session_Enter(*d, SUNLIGHT_MINUTE, "0");
                                                              session_Enter(*d, SUNLIGHT_SECOND, "0");
                                                              session_Push(*d, KEL_ID_OK);
                                                              // The result is copied out here because the dialog
                                                              // pointer is used only within this step.
                                                              result = d->GetResult();
                                                          }))
        .Move({0, 0, 0})
        .Wait(200)
        .Do([&] {
            // The record is copied by value, since the checks run after the journal has ended and
            // a second document has been read. A null record is passed over here and left to those
            // checks to report.
            if (SunSkyRecord* r = rend_GetModelSunSky(false))
                chosen = *r;
            changed = record != nullptr ? record->changed : -1;
        })
        .SaveAs()
        .Wait(200);
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened) << "Render > Sun Light opened no dialog";
    EXPECT_EQ(result, 1);
    EXPECT_EQ(changed, 1) << "OK left the document unchanged";
    // The city is kept as its place in the list, after "Custom".
    const std::vector<std::string> cities = suncity_List();
    const auto berlin = std::find(cities.begin(), cities.end(), "Berlin");
    ASSERT_NE(berlin, cities.end());
    // Place 0 belongs to "Custom", so a city at position 1 of suncity_List() is kept as 2. The
    // position is searched for rather than assumed, because the list may hold other cities.
    const int32_t berlinIndex = static_cast<int32_t>(berlin - cities.begin()) + 1;
    EXPECT_EQ(chosen.city, berlinIndex);
    EXPECT_DOUBLE_EQ(chosen.latitude, 52.52);
    EXPECT_DOUBLE_EQ(chosen.longitude, 13.405);
    EXPECT_EQ(chosen.Start(), (SunDateTime{2024, 6, 21, 12, 0, 0}));
    EXPECT_EQ(chosen.isOn, 1) << "OK left the sun out of the renders";
    ASSERT_FALSE(savedPath_.empty()) << "File > Save As wrote no document";

    SunSkyRecord reread;
    bool found = false;
    // The visitor ignores the entities it is handed and asks for the sun record while the document
    // is being visited. The found flag tells a missing record from one that holds wrong values.
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>&) {
        if (SunSkyRecord* r = rend_GetModelSunSky(false)) {
            reread = *r;
            found = true;
        }
    }));
    ASSERT_TRUE(found) << "the document read back has no sun record";
    EXPECT_EQ(reread.city, berlinIndex);
    EXPECT_DOUBLE_EQ(reread.latitude, 52.52);
    EXPECT_EQ(reread.Start(), chosen.Start());
    // The time zone is compared with the record the dialog left, not with a constant: this line
    // checks only that saving and reading keep it.
    EXPECT_EQ(reread.timeZone, chosen.timeZone);
    EXPECT_EQ(reread.isOn, 1);
}

TEST_F(SunLightSession, CancelLeavesTheRecordTheChangedMarkAndTheHistory) {
    bool opened = false;
    int16_t result = -1;
    TableWindowRecord* record = nullptr;
    SunSkyRecord before, after;
    int16_t undoBefore = -1;
    DrawingSession s = Session();
    s.Do([&] {
         // This copy is taken before the menu command, so nothing the dialog does to the record
         // can reach it.
         if (SunSkyRecord* r = rend_GetModelSunSky(true))
             before = *r;
         if (win_GetCurrentWindow(&record))
             record->changed = 0;
         // The count is read last in this step, so whatever requesting the record does to the
         // history already belongs to the starting value.
         undoBefore = UndoCount();
     })
        .Menu(kRenderMenu, kSunLight)
        .Wait(200)
        .Do(session_InOpenDialog<kelSunLightSettingsDlgC>(&opened,
                                                          [&](kelSunLightSettingsDlgC* d) {
                                                              session_Enter(*d, SUNLIGHT_LATITUDE, "33");
                                                              session_Enter(*d, SUNLIGHT_HOUR, "7");
                                                              // Both fields hold new values when Cancel is pushed,
                                                              // so a dialog that wrote its fields while they were
                                                              // edited would be caught by the comparisons below.
                                                              session_Push(*d, KEL_ID_CANCEL);
                                                              result = d->GetResult();
                                                          }))
        .Move({0, 0, 0})
        .Wait(200)
        .Do([&] {
            if (SunSkyRecord* r = rend_GetModelSunSky(false))
                after = *r;
        });
    ASSERT_TRUE(Run(s));
    ASSERT_TRUE(opened);
    EXPECT_EQ(result, 0);
    // The comparison is exact because an untouched number has no rounding to allow for.
    EXPECT_EQ(after.latitude, before.latitude);
    EXPECT_EQ(after.isOn, before.isOn) << "Cancel switched the sun";
    EXPECT_EQ(after.Start(), before.Start()) << "Cancel kept the date the dialog took from the clock";
    // This guards the dereference below and also proves that the mark was really cleared in the
    // first step.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->changed, 0);
    EXPECT_EQ(UndoCount(), undoBefore);
}

}  // namespace
}  // namespace torvex::test
