// A filter's option controls in an export dialog of their own (Qt offscreen):
// the dialog opened modeless, its settings file, values stored there before a
// filter reads them, and the controls found and counted.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/files/filters/iofilesdlg.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {

template <typename Dialog = kelIOFilesDlgC>
class FilterDialogTest : public ControlsFixture {
  protected:
    void TearDown() override {
        io_.reset();
        ControlsFixture::TearDown();
    }
    // Opens the dialog made in io_ and takes its settings file.
    void Open() {
        ASSERT_TRUE(io_ != nullptr && io_->GetHwnd());
        io_->DoModal();
        Drain();
        file_ = io_->GetIniFileName(nullptr, 0);
    }
    void Store(const char* section, const char* key, const char* value) {
        IniFile ini(file_, true);
        ini.WriteString(section, key, value);
    }
    template <typename T = kelControl>
    T* Control(int32_t id) {
        return dynamic_cast<T*>(io_->FindControl(id));
    }
    // The dialog's controls now shown, but for the one of id `except`.
    int VisibleControls(int32_t except = std::numeric_limits<int32_t>::min()) {
        int shown = 0;
        for (kelControl* c = io_->NextControl(nullptr); c != nullptr; c = io_->NextControl(c))
            shown += c->IsVisible() && c->GetId() != except ? 1 : 0;
        return shown;
    }

    std::unique_ptr<Dialog> io_;
    std::string file_;
};

}  // namespace torvex::test
