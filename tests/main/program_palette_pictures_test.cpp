// Every palette the program builds at start-up shows what a user needs of it:
// a title that is a text (not a string id in brackets), and for each item a
// shipped picture with a drawing on its face (and its pressed form where the
// palette draws one) or a text line, and a tooltip text; building them looks
// up no text the string table lacks. The palettes are built by the shell's
// start-up step with the English texts of the program's master file, and
// the pictures are looked for among the program's data (Qt offscreen).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "modeling/acis/session/session.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_main.h"
#include "modeling/shell/shell_services.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/windows/wintable.h"
#include "tests/main/program_palette_fixture.h"
#include "tests/main/shipped_pictures.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

const std::string kData = TORVEX_SOURCE_DATA_DIR;

class ProgramPalettes : public ProgramPaletteFixture {
  protected:
    void SetUp() override {
        ProgramPaletteFixture::SetUp();
        if (HasFatalFailure())
            return;
        EXPECT_FALSE(log_.Contains("no text for string id")) << log_.Text();
    }

    // What the start-up's steps log: no lookup of a text the table lacks.
    LogCapture log_;
};

// A text a user can read: not empty and not a string id in brackets.
bool Readable(const std::string& text) {
    static const std::regex id(R"(\[\d+\])");
    return !text.empty() && !std::regex_search(text, id);
}

// Whether the program ships the picture as a bitmap that fits in a cell and
// has a drawing on it.
bool Shipped(int picture, int width, int height, std::string* why) {
    *why = PictureFault(kData, picture, width, height);
    return why->empty();
}

TEST_F(ProgramPalettes, EveryItemHasAPictureOrALineAndATooltipAndEveryPaletteATitle) {
    std::set<std::string> seen;
    int items = 0;
    for (int slot = 0; slot < POPUP_TABLE_SIZE; ++slot) {
        const PopUpClass* palette = popup_Slot(slot);
        if (palette == nullptr)
            continue;
        const int kind = palette->GetKind();
        const std::string name =
            "palette " + std::to_string(palette->GetMenuId()) + " \"" + palette->GetKey() + "\"";
        seen.insert(palette->GetKey());
        // Colour and pattern pickers draw their own cells: swatches without pictures or tips.
        if (kind == POPUP_CUSTOM)
            continue;
        EXPECT_TRUE(Readable(palette->GetTitle())) << name << " title \"" << palette->GetTitle() << "\"";
        for (int16_t item = 0; item < palette->GetNumItems(); ++item) {
            ++items;
            const std::string what = name + " item " + std::to_string(item);
            EXPECT_TRUE(Readable(palette->GetTooltip(item)))
                << what << " tooltip \"" << palette->GetTooltip(item) << "\"";
            if (kind == POPUP_STRS) {
                EXPECT_TRUE(Readable(palette->GetLabel(item)))
                    << what << " line \"" << palette->GetLabel(item) << "\"";
                continue;
            }
            const int picture = palette->GetPicture(item);
            ASSERT_NE(picture, POPUP_NO_PICTURE) << what;
            std::string why;
            EXPECT_TRUE(Shipped(picture, palette->GetButtonWidth(), palette->GetButtonHeight(), &why))
                << what << ": " << why;
            // Skinned buttons and switches show their pressed form while pressed or on.
            if (kind == POPUP_SKINNED || kind == POPUP_SWITCHES) {
                EXPECT_TRUE(Shipped(picture + POPUP_PRESSED_PICTURE, palette->GetButtonWidth(),
                                    palette->GetButtonHeight(), &why))
                    << what << " pressed: " << why;
            }
        }
    }
    for (const char* key : {"Tools:", "ViewTools:", "Light:", "Show:", "XForm:"})
        EXPECT_EQ(seen.count(key), 1u) << key << " was not built";
    EXPECT_GE(items, 13 + 10 + 7 + 7 + 4 + 10)
        << "the Tools, view-tools, light, \"Show:\", point and \"XForm:\" palettes' items";
}

}  // namespace
}  // namespace torvex::test
