// The set-up of the render material dialog's tests (Qt offscreen): the
// program's texts, a "RenderFix.ini" naming the test shader's sub-types and
// value names, a textures folder, a counted beep, answered message boxes,
// and "probe", a colour shader with one argument of each kind the pages
// edit:
//   count   INT32 0..100 (7)       small   INT32 0..3 (1)
//   wide    INT32 -100000..100000  open    INT32 0.. without a maximum
//   length  SFLOAT 0..100 (1.0), a length
//   flag    BOOLEAN                ranged  BOOLEAN with a list
//   box     BOUNDS with a range    corners BOUNDS without one
//   spot    POINT -100..100 (1, 2, 3)  aim VECTOR -1..1 (0, 0, 1)
//   names   ENUM 1..12 with long value names
//   tint    COLOR 0..1             bare    COLOR without a range (0.2, 0.4, 0.6)
//   sub     SHADER of class 1      picture STRING, an image file
#pragma once

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "modeling/dialogs/render/material/rendermaterialdlg.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ui/controls/baselist.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/listctl.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "tests/photorender/shader_fixture.h"
#include "tests/tools/auxview/dialog_user.h"

namespace torvex::test {

class CountingBeep : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

// Registers "probe" with the kit once.
void RegisterProbeShader();
// The settings file of the probe's sub-types and value names.
std::string ProbeRenderFix();

class MaterialDialogTest : public DialogUserFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Chooses the list item with that text and tells the dialog.
    static void ChooseText(kelDialog& d, int32_t id, const std::string& text);
    static void ChooseIndex(kelDialog& d, int32_t id, int32_t index);
    static std::vector<std::string> Items(kelDialog& d, int32_t id);
    static std::string Selected(kelDialog& d, int32_t id);
    // Moves the slider to the position with the event code (a drag step, or
    // 2310 for the release).
    static void Slide(kelDialog& d, int32_t id, uint16_t position, int16_t code);
    static std::string TextOf(kelDialog& d, int32_t id);
    // The newest open dialog with the title runs the steps, one per timer tick,
    // while the caller's modal loop goes on.
    void WhenOpen(const char* title, std::vector<std::function<void(kelDialog*)>> steps);

    CountingBeep beep_;
    std::vector<std::string> messages_;

  private:
    void Tick();
    std::string title_;
    std::vector<std::function<void(kelDialog*)>> steps_;
    std::size_t step_ = 0;
    QObject timerOwner_;
    std::unique_ptr<RenderFixFile> renderFix_;
};

}  // namespace torvex::test
