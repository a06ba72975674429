// A filter's option page on the controls fixture's dialog: the dialog's
// settings file, values stored there before a filter reads them and read
// back after it writes, the page's controls by id, and OK pressed.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/base/iniutils.h"
#include "modeling/files/filters/filefilter.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/native/kelevent.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {

class FilterPageTest : public ControlsFixture {
  protected:
    std::string File() { return dialog_->GetIniFileName(nullptr, 0); }
    void Store(const char* section, const char* key, int32_t value) {
        IniFile ini(File(), true);
        ini.WriteINT32(section, key, value);
    }
    // The stored text of a key, "(none)" when it is not there.
    std::string Stored(const char* section, const char* key) {
        IniFile ini(File(), false);
        return ini.GetText(section, key, "(none)");
    }
    template <class T>
    T* Control(int32_t id) {
        return dynamic_cast<T*>(dialog_->FindControl(id));
    }
    // The owner's OK as the filter sees it.
    void Push(kelFileFilterC& filter) {
        kelEventPushBtn push(KEL_BTN_PRESSED);
        filter.HandleEvent(FILTER_ID_OK, &push);
    }
};

}  // namespace torvex::test
