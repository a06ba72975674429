// The white background's save and restore (see white_background.h).
#include "modeling/cad_entities/entity/white_background.h"

#include "modeling/cad_entities/entity/prefs_port.h"

namespace {

const Color8 kWhite(255, 255, 255);

}  // namespace

PrefsWhiteBackground::PrefsWhiteBackground(bool on) : on_(on) {
    if (!on_)
        return;
    PrefsPort& prefs = prefs_Port();
    // The colours and picture state must be read before the white is set, or the destructor would
    // put white back.
    prefs.GetBackgroundColors(&top_, &bottom_);
    imageOn_ = prefs.BackgroundImageEnabled();
    prefs.SetBackgroundColors(kWhite, kWhite);
    if (imageOn_)
        prefs.SetBackgroundImageEnabled(false);
}

PrefsWhiteBackground::~PrefsWhiteBackground() {
    if (!on_)
        return;
    // Looks the port up again, so the one used by the constructor must still be installed here.
    PrefsPort& prefs = prefs_Port();
    prefs.SetBackgroundColors(top_, bottom_);
    if (imageOn_)
        prefs.SetBackgroundImageEnabled(true);
}
