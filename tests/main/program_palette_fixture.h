// The program's wiring over the real frame (Qt offscreen) with the start-up's
// steps up to the palettes: the program's own texts, the status bars, the
// selection, the colour table, the pen styles, the edit bar and one drawing
// window, then the palettes (after the data-entry bar where the test asks
// for one).
#pragma once

#include <gtest/gtest.h>

#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/shell/shell_services.h"
#include "tests/main/program_windows_fixture.h"
#include "tests/support/program_texts.h"

namespace torvex::test {

class ProgramPaletteFixture : public ProgramWindowsFixture {
  protected:
    // With entryBar the data-entry bar is made before the palettes, and the
    // status window is deleted again at the end.
    explicit ProgramPaletteFixture(bool entryBar = false) : entryBar_(entryBar) {}

    void WriteTexts() override { WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR); }

    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        if (HasFatalFailure())
            return;
        ShellServices& s = shell_Services();
        s.StatusBarCreateUpper();
        s.StatusBarCreateLower();
        selection_Port().Create();
        s.ColourTableCreate();
        s.PenStylesCreate();
        s.EditBarCreate();
        ASSERT_GE(s.CreateDrawingWindow(1), 0);
        if (entryBar_)
            s.DataEntryBarCreate();
        s.PaletteBuild();
    }
    void TearDown() override {
        ShellServices& s = shell_Services();
        s.PopupDeleteAll();
        if (entryBar_)
            s.StatusWindowDelete();
        s.EditBarDelete();
        ProgramWindowsFixture::TearDown();
    }

  private:
    bool entryBar_;
};

}  // namespace torvex::test
