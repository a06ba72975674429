// The dimension player (kelDcmVcrDlgC), a modeless dialog that animates one
// driving dimension of a constrained sketch: it steps the dimension's value
// from "StartVal" to "EndVal" in "Steps" equal steps, one step each time its
// one-shot timer fires, writing the value into the dimension's text,
// re-solving the sketch and regenerating what is built on it. Transport
// buttons rewind, step back, play, pause, stop, step forward and go to the
// end; the animation can loop and rebound.
//
// Stop puts the model back as it was before play: the player keeps its own
// snapshot of the sketch (its members, the dimension and the other sketches
// the dimension drives) outside the document's undo history and restores it
// directly, so the history is left exactly as it was and no other command can
// be taken back. While a snapshot is held (playing or paused) the model is
// locked: other commands that could change it are refused. Every tick first
// checks that the dimension and its sketch still exist.
//
// The six settings are kept in section "DcmVcr" of the dialogs' settings
// file, read by the constructor and written by the destructor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/dialog/timer.h"

class EntData;
class TextClass;
class kelDcmVcrDlgC;

// Control ids.
inline constexpr int32_t DCMVCR_START = 103;
inline constexpr int32_t DCMVCR_END = 105;
inline constexpr int32_t DCMVCR_STEPS = 107;
inline constexpr int32_t DCMVCR_DELAY = 109;
inline constexpr int32_t DCMVCR_LOOP = 110;
inline constexpr int32_t DCMVCR_REBOUND = 111;
inline constexpr int32_t DCMVCR_REWIND = 112;
inline constexpr int32_t DCMVCR_BACK = 113;
inline constexpr int32_t DCMVCR_PLAY = 114;
inline constexpr int32_t DCMVCR_PAUSE = 115;
inline constexpr int32_t DCMVCR_STOP = 116;
inline constexpr int32_t DCMVCR_FORWARD = 117;
inline constexpr int32_t DCMVCR_TO_END = 118;
// The state after construction, before the first command.
inline constexpr int32_t DCMVCR_NEW = 119;
// The step index of the tick between the end value and a loop's restart.
inline constexpr uint16_t DCMVCR_WRAP = 0xFFFF;

// Texts of the player's messages.
inline constexpr uint32_t DCMVCR_STR_NO_PIECE = 11874;
inline constexpr uint32_t DCMVCR_STR_CAPTION = 11875;
inline constexpr uint32_t DCMVCR_STR_NO_SKETCH = 11876;
inline constexpr uint32_t DCMVCR_STR_GONE = 11878;

// What the player does to the model. The program's answer works on real
// sketches (dcmvcr_SketchModel); tests give their own.
class DcmVcrModel {
  public:
    virtual ~DcmVcrModel() = default;
    // The dimension's value-text piece, or null.
    virtual TextClass* ValuePiece(EntData* dimension) = 0;
    // The sketch solid that owns the dimension, or null.
    virtual EntData* OwnerSketch(EntData* dimension) = 0;
    // Whether the entity is still in the model and not deleted.
    virtual bool IsLive(EntData* entity) = 0;
    // Takes the snapshot that Restore puts back (any earlier one is dropped).
    virtual void Capture(EntData* dimension, EntData* sketch) = 0;
    // Puts the snapshot back and regenerates what depends on it; false
    // without a snapshot. The snapshot is gone afterwards.
    virtual bool Restore() = 0;
    // Drops the snapshot without playing it.
    virtual void Discard() = 0;
    // The dimension's new value (its text already changed) re-solves the
    // sketch and regenerates what depends on it.
    virtual void SolveSketch(EntData* dimension, EntData* sketch) = 0;
    // Redraws the current view.
    virtual void Redraw() = 0;
    // Raises (true) or lowers the lock that refuses commands changing the model.
    virtual void LockModel(bool on) = 0;
};

// The model of the program: real sketches, the private snapshot, the model lock.
DcmVcrModel& dcmvcr_SketchModel();

// The player's one-shot timer: fired, it hands the tick to its player, which
// arms it again when the animation goes on.
class kelTimerDcmVcr : public kelTimer {
  public:
    explicit kelTimerDcmVcr(kelDcmVcrDlgC* player);
    int32_t Notify(int32_t mode) override;

  private:
    kelDcmVcrDlgC* player_;
};

class kelDcmVcrDlgC : public kelDialog {
  public:
    // The player stopped with the dimension attached (null: none); the model
    // defaults to the program's.
    kelDcmVcrDlgC(EntData* dimension, int32_t helpValue, uint32_t flags, DcmVcrModel* model = nullptr);
    // Stops a running animation (the model put back), then writes the settings.
    ~kelDcmVcrDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // Stops (the model put back) and attaches the dimension (null detaches);
    // with autoplay, a dimension and CanPlay, plays it. The dimension before.
    EntData* SetDimension(EntData* dimension, bool autoplay);
    // A transport command (112..118) taken in the current state; the state after.
    int32_t Command(int32_t command);
    // One animation step; the timer's.
    void Tick();
    // Whether play may start: a timer, a dimension, at least 2 steps, a delay
    // of 0 or more and the four fields reading as numbers.
    bool CanPlay();

    // ---- the settings ----
    double StartVal = 1.0;
    double EndVal = 10.0;
    uint16_t Steps = 20;
    double Delay = 0.0;
    bool Loop = false;
    bool Rebound = false;

    // ---- the play state ----
    int32_t GetState() const { return state_; }
    uint16_t GetStep() const { return step_; }
    int16_t GetDirection() const { return direction_; }
    double GetValue() const { return value_; }
    EntData* GetDimension() const { return dimension_; }
    kelTimerDcmVcr* GetTimer() const { return timer_.get(); }

  private:
    void OnDialogEvent(kelEvent* event);
    void OnFieldChanged(int32_t id);
    void Start();
    void Stop();
    void ApplyValue();
    void UpdateButtons();
    void EnableTransport(bool on);
    void Rearm();
    // False (the player stopped and the user told) when the dimension or its
    // sketch has gone since the animation started.
    bool StillAttached();
    void ReadSettings();
    void WriteSettings();
    std::string SettingsFile();

    DcmVcrModel* model_;
    int32_t state_ = DCMVCR_NEW;
    uint16_t step_ = 0;
    int16_t direction_ = 1;
    double increment_ = 0.0;
    double value_ = 0.0;
    EntData* dimension_ = nullptr;
    TextClass* piece_ = nullptr;
    EntData* sketch_ = nullptr;
    // The piece's text when the animation started.
    std::string savedText_;
    bool locked_ = false;
    std::unique_ptr<kelTimerDcmVcr> timer_;
};
