// The dimension player driven by hand-fired ticks (Qt offscreen) over a fake
// model that notes every value the sketch is solved with: the value
// sequences of the defaults, rebound only and loop only; the transport
// buttons in each state; Stop putting the text and the model back; the
// refusals of a dimension without a value text or a sketch; a dimension gone
// while playing; the settings kept in the "DcmVcr" section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/dialogs/modeling/player/DcmVcr.h"
#include "platform/win/winwindow.h"
#include "tests/dialogs/dialog_events.h"
#include "tests/dialogs/general_windows_fixture.h"
#include "tests/support/said_messages.h"

namespace torvex::test {
namespace {

// Notes what the player asks of the model; the sketch is any entity.
class FakeModel : public DcmVcrModel {
  public:
    // Returns the address of the fake's own piece, so whatever text the player writes can be read
    // straight from the model. Clearing hasPiece stands for a dimension without a value text;
    // hasSketch does the same for the sketch below.
    TextClass* ValuePiece(EntData*) override { return hasPiece ? &piece : nullptr; }
    EntData* OwnerSketch(EntData*) override { return hasSketch ? &sketch : nullptr; }
    // Compares addresses and reads nothing through the pointer. A test can therefore declare a
    // dimension dead by storing its address in gone while the object itself still exists.
    bool IsLive(EntData* e) override { return e != nullptr && (e != gone); }
    // No state is copied here. The held flag marks an open snapshot, and either Restore or Discard
    // closes it.
    void Capture(EntData*, EntData*) override {
        ++captures;
        held = true;
    }
    // Without an open snapshot this returns false and counts nothing, so restores counts snapshots
    // really played back. The text is noted at the moment of the call, which lets a test tell
    // whether the player had put it back beforehand.
    bool Restore() override {
        if (!held)
            return false;
        held = false;
        ++restores;
        restoredText = piece.Text();
        return true;
    }
    // Counts when a snapshot was open. Restore and Discard both clear held, so one capture can end
    // up in one of the two counters but not in both.
    void Discard() override {
        if (held)
            ++discards;
        held = false;
    }
    // Notes the text as it stands when the solve is asked for, so the player must write the value
    // before solving. The test expectations are strings for the same reason.
    void SolveSketch(EntData*, EntData*) override { values.push_back(piece.Text()); }
    void Redraw() override {}
    // Keeps a balance rather than a flag: 1 while one lock is held, 0 once each lock has its
    // release. A second release would show as -1.
    void LockModel(bool on) override { locks += on ? 1 : -1; }

    TextClass piece;
    TextClass sketch;
    bool hasPiece = true, hasSketch = true, held = false;
    EntData* gone = nullptr;
    int captures = 0, restores = 0, discards = 0, locks = 0;
    std::string restoredText;
    std::vector<std::string> values;
};

// The format gives six decimals, so 1.45 becomes "1.450000". Expected values pass through the same
// rounding to text as the strings they are compared with.
std::string Shown(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%lf", v);
    return text;
}

class DimensionPlayer : public GeneralWindowsTest {
  protected:
    void SetUp() override {
        GeneralWindowsTest::SetUp();
        model_.piece.SetText("4.5");
    }
    // A player as the Animate tool opens it, shown and initialised, then
    // handed the dimension (which plays it when it can).
    std::unique_ptr<kelDcmVcrDlgC> Open(bool loop = false, bool rebound = false) {
        // The player gets a plain pointer to the fixture's model. That holds because the fixture,
        // and model_ with it, outlives the players created in a test body.
        auto p = std::make_unique<kelDcmVcrDlgC>(nullptr, 0, 0, &model_);
        p->Loop = loop;
        p->Rebound = rebound;
        p->DoModal();
        return p;
    }
    // Calls the timer's notification directly, so a tick happens exactly when a test asks for it
    // and no result depends on real time.
    static void Fire(kelDcmVcrDlgC& p) { p.GetTimer()->Notify(kelTimer::kFired); }
    // Ticks until the player stops (at most n).
    static int RunOut(kelDcmVcrDlgC& p, int n) {
        // The bound n is what ends the loop for a looping player, which does not stop by itself.
        int ticks = 0;
        while (p.GetState() == DCMVCR_PLAY && ticks < n) {
            Fire(p);
            ++ticks;
        }
        return ticks;
    }
    static bool Enabled(kelDialog& d, int32_t id) {
        return IsWindowEnabled(d.FindControl(id)->GetHwnd()) != 0;
    }
    static bool Visible(kelDialog& d, int32_t id) {
        return IsWindowVisible(d.FindControl(id)->GetHwnd()) != 0;
    }

    FakeModel model_;
    DimenClass dimension_;
};

TEST_F(DimensionPlayer, ValueSequencesOfTheDefaultsReboundAndLoop) {
    // The defaults run from 1 to 10 in 20 steps, so a step is (10 - 1) / 20 = 0.45. Both ends are
    // shown, which makes 21 values.
    std::vector<std::string> forward;
    for (int k = 0; k <= 20; ++k)
        forward.push_back(Shown(1.0 + 0.45 * k));
    struct Case {
        const char* name;
        bool loop, rebound;
        std::vector<std::string> expected;
        bool stops;
    };
    // The way back starts at step 19, since the end value is not repeated, and finishes at step 1.
    // That gives 21 + 19 = 40 values.
    std::vector<std::string> rebound = forward;
    for (int k = 19; k >= 1; --k)
        rebound.push_back(Shown(1.0 + 0.45 * k));
    // After 10 the loop jumps to the start value and carries on with step 1, which makes 23 values
    // in all.
    std::vector<std::string> loop = forward;
    loop.push_back("1.000000");
    loop.push_back("1.450000");
    for (const Case& c :
         {Case{"defaults", false, false, forward, true}, Case{"rebound", false, true, rebound, true},
          Case{"loop", true, false, loop, false}}) {
        // The three cases share one model, so the notes of the previous case are cleared before
        // the next player opens.
        model_.values.clear();
        model_.captures = model_.restores = 0;
        auto p = Open(c.loop, c.rebound);
        p->SetDimension(&dimension_, true);
        ASSERT_EQ(p->GetState(), DCMVCR_PLAY) << c.name;
        EXPECT_EQ(p->GetTimer()->GetPeriod(), 0u) << "a delay of 0 fires at every poll";
        // Play solves the start value at once, before a tick. One tick fewer than the number of
        // expected values is therefore enough.
        RunOut(*p, static_cast<int>(c.expected.size()) - 1);
        // The smaller of the two sizes keeps the range inside the vector, so a run that came out
        // short fails the comparison and does not read past the end.
        EXPECT_EQ(std::vector<std::string>(
                      model_.values.begin(),
                      model_.values.begin() + std::min(model_.values.size(), c.expected.size())),
                  c.expected)
            << c.name;
        if (c.stops) {
            // The start value is not shown again; one more tick stops and puts the model back.
            Fire(*p);
            EXPECT_EQ(model_.values.size(), c.expected.size()) << c.name;
            EXPECT_EQ(p->GetState(), DCMVCR_STOP) << c.name;
            EXPECT_EQ(model_.restores, 1) << c.name;
            EXPECT_EQ(model_.piece.Text(), "4.5") << c.name;
        } else {
            EXPECT_EQ(p->GetState(), DCMVCR_PLAY) << c.name << " goes on";
            // 22 ticks were fired: 20 reach the end value, one returns to step 0 and one moves to
            // step 1.
            EXPECT_EQ(p->GetStep(), 1) << c.name;
        }
        EXPECT_EQ(model_.captures, 1) << c.name;
    }
}

TEST_F(DimensionPlayer, TransportButtonsFollowTheState) {
    auto p = Open();
    using Row = std::vector<int32_t>;
    // Walks the ids from DCMVCR_REWIND to DCMVCR_TO_END, so the buttons between them must keep
    // consecutive ids. A button left out of the list is required to be disabled, not merely
    // ignored.
    const auto expect = [&](const char* when, const Row& on) {
        for (int32_t id = DCMVCR_REWIND; id <= DCMVCR_TO_END; ++id)
            EXPECT_EQ(Enabled(*p, id), std::find(on.begin(), on.end(), id) != on.end()) << when << ": " << id;
    };
    expect("stopped, no dimension", {});
    // With false the dimension is attached but not played, which leaves the player stopped.
    p->SetDimension(&dimension_, false);
    expect("stopped", {DCMVCR_PLAY, DCMVCR_PAUSE});
    EXPECT_TRUE(Enabled(*p, DCMVCR_STEPS));
    p->Command(DCMVCR_PLAY);
    expect("playing", {DCMVCR_PAUSE, DCMVCR_STOP});
    EXPECT_TRUE(Visible(*p, DCMVCR_PAUSE));
    EXPECT_FALSE(Visible(*p, DCMVCR_PLAY));
    EXPECT_FALSE(Enabled(*p, DCMVCR_START)) << "settings are edited only while stopped";
    EXPECT_FALSE(Enabled(*p, DCMVCR_LOOP));
    // At step 0 nothing lies before the current value, so Rewind and Back stay disabled. At the
    // last step the same holds for Forward and To end.
    p->Command(DCMVCR_PAUSE);
    expect("paused at step 0", {DCMVCR_PLAY, DCMVCR_STOP, DCMVCR_FORWARD, DCMVCR_TO_END});
    EXPECT_TRUE(Visible(*p, DCMVCR_PLAY));
    p->Command(DCMVCR_TO_END);
    EXPECT_EQ(model_.values.back(), "10.000000");
    expect("paused at the end", {DCMVCR_REWIND, DCMVCR_BACK, DCMVCR_PLAY, DCMVCR_STOP});
    // Two steps back, then play: the animation goes on forward from step 18.
    p->Command(DCMVCR_BACK);
    // From step 20 the two commands lead to step 18, whose value is 1 + 0.45 * 18 = 9.1.
    p->Command(DCMVCR_BACK);
    EXPECT_EQ(p->GetStep(), 18);
    EXPECT_EQ(model_.values.back(), Shown(1.0 + 0.45 * 18));
    p->Command(DCMVCR_PLAY);
    Fire(*p);
    EXPECT_EQ(p->GetStep(), 19);
    EXPECT_EQ(model_.values.back(), Shown(1.0 + 0.45 * 19));
    p->Command(DCMVCR_PAUSE);
    // Rewind is disabled while playing, hence the pause just before it. It goes to step 0 and
    // stays paused, so the enabled buttons equal those of a pause at the start.
    p->Command(DCMVCR_REWIND);
    EXPECT_EQ(model_.values.back(), "1.000000");
    expect("rewound", {DCMVCR_PLAY, DCMVCR_STOP, DCMVCR_FORWARD, DCMVCR_TO_END});
}

TEST_F(DimensionPlayer, StopAndCloseRestoreTheTextTheModelAndTheLock) {
    auto p = Open();
    p->SetDimension(&dimension_, true);
    EXPECT_EQ(model_.locks, 1) << "other commands are refused while it plays";
    // Five ticks leave 1 + 0.45 * 5 = 3.25 in the text. It differs from the original 4.5, so the
    // restoring below is really visible.
    for (int i = 0; i < 5; ++i)
        Fire(*p);
    EXPECT_EQ(model_.piece.Text(), Shown(1.0 + 0.45 * 5));
    p->Command(DCMVCR_STOP);
    EXPECT_EQ(p->GetState(), DCMVCR_STOP);
    EXPECT_EQ(model_.restores, 1);
    EXPECT_EQ(model_.restoredText, "4.5") << "the text is back before the snapshot is played";
    EXPECT_EQ(model_.piece.Text(), "4.5");
    EXPECT_EQ(model_.locks, 0);
    EXPECT_FALSE(p->GetTimer()->IsEnabled());
    EXPECT_TRUE(Enabled(*p, DCMVCR_START));
    // Picking a dimension again plays it afresh; the close request while
    // paused stops, puts the model back and detaches.
    p->SetDimension(&dimension_, true);
    p->Command(DCMVCR_PAUSE);
    p->Close();
    // The count covers both plays of this test: one restore from Stop and one from Close.
    EXPECT_EQ(model_.restores, 2);
    EXPECT_EQ(model_.locks, 0);
    EXPECT_EQ(p->GetDimension(), nullptr);
    EXPECT_EQ(model_.piece.Text(), "4.5");
}

TEST_F(DimensionPlayer, RefusalsAndADimensionGoneWhilePlaying) {
    struct Case {
        bool piece, sketch;
        uint32_t message;
    };
    SaidMessages said;
    for (const Case& c : {Case{false, true, DCMVCR_STR_NO_PIECE}, Case{true, false, DCMVCR_STR_NO_SKETCH}}) {
        model_.hasPiece = c.piece;
        model_.hasSketch = c.sketch;
        // Cleared for each case so that the count of one message belongs to this refusal alone.
        said.texts.clear();
        auto p = Open();
        p->SetDimension(&dimension_, true);
        EXPECT_EQ(p->GetState(), DCMVCR_STOP);
        ASSERT_EQ(said.texts.size(), 1u);
        EXPECT_EQ(said.texts[0], IString_Text(c.message));
        // The refusal comes before the snapshot and the lock are taken, so there is nothing to
        // undo afterwards.
        EXPECT_EQ(model_.captures, 0);
        EXPECT_EQ(model_.locks, 0);
    }
    model_.hasPiece = model_.hasSketch = true;
    said.texts.clear();
    auto p = Open();
    p->SetDimension(&dimension_, true);
    Fire(*p);
    // The dimension goes between two ticks, so the next tick has to ask IsLive before it touches
    // the dimension or solves.
    model_.gone = &dimension_;
    const size_t solved = model_.values.size();
    Fire(*p);
    EXPECT_EQ(p->GetState(), DCMVCR_STOP);
    EXPECT_EQ(model_.values.size(), solved) << "nothing is solved for a dimension that has gone";
    EXPECT_EQ(model_.discards, 1);
    EXPECT_EQ(model_.restores, 0) << "what was recorded may have gone with it";
    EXPECT_EQ(model_.locks, 0);
    EXPECT_EQ(p->GetDimension(), nullptr);
    ASSERT_EQ(said.texts.size(), 1u);
    EXPECT_EQ(said.texts[0], IString_Text(DCMVCR_STR_GONE));
}

TEST_F(DimensionPlayer, SettingsAreReadTypedAndWrittenInTheirSection) {
    std::string path;
    {
        // The block ends with the player still playing. Its destruction has to end the play and
        // write the settings, which are checked after the block.
        auto p = Open();
        char buffer[1024] = {};
        path = p->GetIniFileName(buffer, sizeof buffer);
        EXPECT_EQ(p->Steps, 20);
        EXPECT_EQ(p->StartVal, 1.0);
        p->SetDimension(&dimension_, false);
        // The delay is typed but has no effect to check yet. It shows in the timer period once
        // Play is pressed.
        Key(*p, DCMVCR_DELAY, "0.25");
        Key(*p, DCMVCR_START, "x");
        // The faulty text stays in the field and disables Play, while the member behind it keeps
        // its last good value.
        EXPECT_EQ(p->StartVal, 1.0) << "a text that is no number keeps the setting";
        EXPECT_FALSE(Enabled(*p, DCMVCR_PLAY));
        Key(*p, DCMVCR_START, "2");
        EXPECT_TRUE(Enabled(*p, DCMVCR_PLAY));
        Key(*p, DCMVCR_STEPS, "1");
        EXPECT_FALSE(Enabled(*p, DCMVCR_PLAY)) << "below 2 steps there is nothing to play";
        Key(*p, DCMVCR_STEPS, "4");
        ClickBox(*p, DCMVCR_REBOUND);
        EXPECT_TRUE(p->Rebound);
        p->Command(DCMVCR_PLAY);
        // 0.25 s is 2.5 tenths, of which the whole 2 count, and 2 * 6 gives 12.
        EXPECT_EQ(p->GetTimer()->GetPeriod(), 12u) << "0.25 s: two tenths of 6 ticks";
        EXPECT_EQ(model_.values.back(), "2.000000");
        Fire(*p);
        EXPECT_EQ(model_.values.back(), "4.000000") << "(10 - 2) over 4 steps";
    }
    IniFile ini(path, false);
    // The fallback arguments here differ from the expected values, so a key that was not written
    // makes the check fail.
    EXPECT_EQ(ini.GetDFLOAT("DcmVcr", "StartVal", 0), 2.0);
    EXPECT_EQ(ini.GetDFLOAT("DcmVcr", "Delay", 0), 0.25);
    EXPECT_EQ(ini.GetUShort("DcmVcr", "Steps", 0), 4);
    EXPECT_TRUE(ini.GetBool("DcmVcr", "Rebound", false));
    EXPECT_EQ(model_.locks, 0) << "destroyed while playing, it stopped first";
    {
        // The writer lives in its own block and is gone before the next player opens and reads the
        // file.
        IniFile w(path, true);
        w.WriteUShort("DcmVcr", "Steps", 1);
    }
    auto p = Open();
    // The value is taken over as read, even though it is below the 2 steps that play needs. The
    // check falls to Play, which refuses to start.
    EXPECT_EQ(p->Steps, 1);
    p->SetDimension(&dimension_, true);
    EXPECT_EQ(p->GetState(), DCMVCR_STOP) << "1 step read from the settings keeps play disabled";
    EXPECT_FALSE(Enabled(*p, DCMVCR_PLAY));
}

}  // namespace
}  // namespace torvex::test
