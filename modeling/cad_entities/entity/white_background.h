// A plain white background for the time an object lives: both background
// colours white and the background picture switched off, the user's colours
// and picture put back however the work that needed it ends.
#pragma once

#include "modeling/appstate/pen.h"

class PrefsWhiteBackground {
  public:
    // Nothing changes while `on` is false.
    explicit PrefsWhiteBackground(bool on = true);
    ~PrefsWhiteBackground();
    PrefsWhiteBackground(const PrefsWhiteBackground&) = delete;
    PrefsWhiteBackground& operator=(const PrefsWhiteBackground&) = delete;

  private:
    bool on_;
    Color8 top_;
    Color8 bottom_;
    bool imageOn_ = false;
};
