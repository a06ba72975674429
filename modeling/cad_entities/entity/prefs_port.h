// The preferences port: the colour preferences that lower layers read while
// they draw. The application settings answer it in the program; the stand-in
// answers the default colours (a white background).
#pragma once

struct Color8;

class PrefsPort {
  public:
    virtual ~PrefsPort() = default;

    // kelColorPrefsGroup::GetBackgroundColor: the drawing windows' background.
    virtual Color8 GetBackgroundColor() const;
    // kelColorPrefsGroup::SetBackgroundColor: printing sets a white background
    // for the page and puts the user's back afterwards.
    virtual void SetBackgroundColor(const Color8& /*color*/) {}
};

PrefsPort& prefs_Port();
void prefs_SetPort(PrefsPort* port);
bool prefs_PortInstalled();
