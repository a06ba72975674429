// The colour chooser (see colorpick.h).
#include "modeling/ui/native/colorpick.h"

#include <QColorDialog>
#include <QPointer>
#include <cstdio>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/windows/winclasses.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winmessages.h"
#include "platform/win/winwindow.h"

namespace {

// Lets the user pick a colour in a Qt dialog while the program's own event getter keeps running,
// and carries the custom colours between the preferences file and Qt's application-wide custom
// colour slots. They are loaded from the file before the dialog opens and read back from Qt after
// OK, and the file is written only if one of them differs. Load and save share the key format and
// treat white as the absence of a key.
constexpr const char* kSection = "CustomColors";
constexpr int kCustomCount = 16;

// Pads to three digits, so 7 gives "RGB007".
std::string KeyOf(long k) {
    char key[16];
    std::snprintf(key, sizeof key, "RGB%03ld", k);
    return key;
}

// Red is in the low byte: 0x02FF8000 becomes red 0, green 128, blue 255. The top byte is ignored.
QColor ToQColor(uint32_t ref) {
    return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                  static_cast<int>((ref >> 16) & 0xFF));
}

uint32_t FromQColor(const QColor& c) {
    return win2d_PaletteRGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                            static_cast<uint8_t>(c.blue()));
}

// Both faults are logged if both occur. A negative count is refused without a log entry, and the
// callers then return with the array or file untouched.
bool CheckArguments(const uint32_t* colors, int16_t count) {
    if (!colors)
        LOGGER_Error("pCustomColors", __FILE__, __LINE__);
    if (count == 0)
        LOGGER_Error("Cnt", __FILE__, __LINE__);
    return colors && count > 0;
}

// One number can mean two things, so the order matters: a value in the table's range that names a
// valid window is taken as an index, and only then is it tried as a handle. Everything else falls
// back to the frame.
QWidget* OwnerWidget(intptr_t owner) {
    if (owner >= 0 && owner < WIN_TABLE_SIZE && win_IsValidWindow(static_cast<int16_t>(owner)))
        return qwin_OuterWidget(win_TableWindow(static_cast<int16_t>(owner)));
    auto hwnd = reinterpret_cast<HWND>(owner);
    if (win_IsDialogWindow(hwnd))
        return qwin_OuterWidget(hwnd);
    return qwin_OuterWidget(win_FrameWindow());
}

}  // namespace

void win2d_LoadCustomColors(uint32_t* colors, int16_t count) {
    if (!CheckArguments(colors, count))
        return;
    IniFile ini(app_Services().PreferencesPath(), true);
    for (long k = 0; k < count; ++k) {
        uint8_t r = 0, g = 0, b = 0;
        colors[k] = ini.GetRGB8(kSection, KeyOf(k).c_str(), &r, &g, &b) ? win2d_PaletteRGB(r, g, b)
                                                                        : WIN2D_CUSTOM_WHITE;
    }
}

void win2d_SaveCustomColors(const uint32_t* colors, int16_t count) {
    if (!CheckArguments(colors, count))
        return;
    IniFile ini(app_Services().PreferencesPath(), true);
    for (long k = 0; k < count; ++k) {
        std::string key = KeyOf(k);
        // Adding the flag first makes plain white, 0x00FFFFFF, equal to WIN2D_CUSTOM_WHITE, so it
        // too deletes its key.
        uint32_t c = colors[k] | WIN2D_PALETTE_RELATIVE;
        if (c == WIN2D_CUSTOM_WHITE)
            ini.DeleteEntry(kSection, key.c_str());
        else
            ini.WriteRGB(kSection, key.c_str(), static_cast<uint8_t>(c & 0xFF),
                         static_cast<uint8_t>((c >> 8) & 0xFF), static_cast<uint8_t>((c >> 16) & 0xFF));
    }
}

int16_t win2d_ChooseColor(int16_t paletteIndex, Color8* color, intptr_t owner) {
    uint32_t custom[kCustomCount];
    win2d_LoadCustomColors(custom, kCustomCount);
    std::vector<uint32_t> kept(custom, custom + kCustomCount);
    Color8 start = color ? *color : Color8();
    // A valid palette index wins over *color; with neither, the dialog starts from a default
    // Color8.
    if (paletteIndex >= 0 && paletteIndex <= 255)
        start = win2d_Services().PaletteEntry(paletteIndex);

    // Qt's slots outlive the dialog, so all 16 are overwritten each time; this also discards edits
    // left over from a cancelled run.
    for (int k = 0; k < kCustomCount; ++k)
        QColorDialog::setCustomColor(k, ToQColor(custom[k]));
    // The pointer turns null if the dialog is destroyed along with its owner, which ends the wait
    // below and counts as Cancel.
    QPointer<QColorDialog> dialog =
        new QColorDialog(QColor(start.red, start.green, start.blue), OwnerWidget(owner));
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    bool done = false;
    // The handler writes to a local variable by reference, so this function must not return while
    // the dialog can still finish.
    QObject::connect(dialog, &QDialog::finished, [&done]() {
        done = true;
        PostMessage(nullptr, WM_NULL, 0, 0);  // wakes the getter below
    });
    dialog->show();
    while (!done && dialog)
        win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_WAIT);
    // Result and colour are copied out before the dialog is handed over for deletion.
    bool accepted = dialog && dialog->result() == QDialog::Accepted;
    QColor chosen = dialog ? dialog->selectedColor() : QColor();
    if (dialog)
        dialog->deleteLater();
    qwin_FlushDeletes();
    // Leaving before the custom colours are read back is what keeps a cancelled run from changing
    // the file.
    if (!accepted)
        return 0;
    if (color)
        *color = Color8(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                        static_cast<uint8_t>(chosen.blue()));
    bool changed = false;
    // The loop runs through all 16 even after a difference is found, because saving needs the
    // whole array filled. Both sides of the comparison are palette-relative references, so equal
    // colours compare equal.
    for (int k = 0; k < kCustomCount; ++k) {
        custom[k] = FromQColor(QColorDialog::customColor(k));
        changed = changed || custom[k] != kept[static_cast<size_t>(k)];
    }
    if (changed)
        win2d_SaveCustomColors(custom, kCustomCount);
    return 1;
}
