// kelProgressDlgC: the progress dialog of long operations (reading and
// writing exchange files, rendering, converting): one or two text lines, one
// or two bars the dialog paints itself, and an optional Cancel button.
//
// The caller makes it, starts its modeless run (DoModal), moves the bars and
// changes the lines as the work goes on, lets the event getter serve pending
// messages, asks IsCancelled, and destroys it. A bar that grows repaints only
// the strip it gained.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

// Mode bits.
inline constexpr uint32_t PROGRESS_SECOND_BAR = 0x1;   // a second line above a second bar
inline constexpr uint32_t PROGRESS_CANCEL = 0x2;       // a Cancel button
inline constexpr uint32_t PROGRESS_SECOND_LINE = 0x4;  // a second line without a bar
// Control ids.
inline constexpr int32_t PROGRESS_ID_LINE1 = 101;
inline constexpr int32_t PROGRESS_ID_FRAME1 = 102;
inline constexpr int32_t PROGRESS_ID_LINE2 = 103;
inline constexpr int32_t PROGRESS_ID_FRAME2 = 104;
// The full client size; modes without a second line or Cancel are shorter.
inline constexpr int16_t PROGRESS_WIDTH = 281;
inline constexpr int16_t PROGRESS_HEIGHT = 152;

class kelProgressDlgC : public kelDialog {
  public:
    // The dialog (id 100, title string 4385, name "Progress"); flags 0 make
    // it modeless. It is centred over the frame.
    kelProgressDlgC(kelUserObj* parent, uint32_t mode, int32_t helpValue, uint32_t flags);
    kelProgressDlgC(uint32_t mode, int32_t helpValue, uint32_t flags);
    ~kelProgressDlgC() override;

    // Cancel sets the cancelled flag (the dialog stays open); the start
    // empties the line buffers and repaints; painting fills the bars.
    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The text (none: empty, at most 255 characters) into the line, unless it
    // is the line's text already and force is 0.
    void SetLabel1(const char* text, int16_t force);
    void SetLabel2(const char* text, int16_t force);
    // The fill of a bar, clamped to 0 .. 1 (not a number: 0). A change that
    // moves no pixel changes nothing, not even the stored fraction.
    void SetBar1(double fraction);
    void SetBar2(double fraction);
    double GetBar1() const { return bar1_; }
    double GetBar2() const { return bar2_; }
    // The width of line 1 or 2 (0 without the line).
    int16_t GetLabel1Width();
    int16_t GetLabel2Width();
    // A positive width sets the line's width and shows it; 0 or less hides it.
    void SetLabel1Width(int16_t width);
    void SetLabel2Width(int16_t width);
    bool IsCancelled() const { return cancelled_ != 0; }
    uint32_t GetMode() const { return mode_; }

    // The bar areas (client coordinates, inclusive).
    static kelRect Bar1Area();
    static kelRect Bar2Area();
    // How much shorter than PROGRESS_HEIGHT the mode makes the dialog.
    static int16_t ShrinkOf(uint32_t mode);
    // The part of a bar area to repaint when its fill goes from the stored to
    // the new fraction: the new strip when it grows, the whole area when it
    // shrinks; false when no pixel changes.
    static bool RepaintStrip(const kelRect& area, double stored, double fraction, kelRect* strip);

  private:
    void Build();
    void SetLabel(int32_t id, std::string* line, const char* text, int16_t force);
    void SetBar(const kelRect& area, double* stored, double fraction);
    void Paint();
    int16_t LabelWidth(int32_t id);
    void SetLabelWidth(int32_t id, int16_t width);

    uint32_t mode_;
    std::string line1_;
    double bar1_ = 0.0;
    std::string line2_;
    double bar2_ = 0.0;
    int16_t cancelled_ = 0;
};
