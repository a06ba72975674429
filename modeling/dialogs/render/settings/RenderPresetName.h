// The preset name dialog ("RenderPresetDlg", kelSaveRenderPresetDlgC): one
// field for the name under which the render settings are saved or renamed.
//
// OK is enabled only for a name that can be a section of "RenderPresets.ini":
// not empty, no blank at either end, neither "Default" nor the custom
// preset's name, no '[', ']', '=' or control characters, no leading ';', and
// at most 255 characters. The last of these reasons shows in place of the
// caption, so that the user sees why OK stays grey. OK on the name of an
// existing preset asks before it replaces it.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

inline constexpr int32_t RENPRESET_CAPTION = 101;
inline constexpr int32_t RENPRESET_NAME = 102;

// 0 for a name a section can take; else the text id that says why not (0
// too for the reasons the dialog shows by OK alone: empty, blank-ended or
// reserved, which renpreset_NameAllowed also refuses).
uint32_t renpreset_NameProblem(const std::string& name);
bool renpreset_NameAllowed(const std::string& name);
// The name without blanks at its ends, cut to 255 characters.
std::string renpreset_Trimmed(const std::string& name);

class kelSaveRenderPresetDlgC : public kelDialog {
  public:
    kelSaveRenderPresetDlgC(int32_t helpValue, uint32_t flags);
    ~kelSaveRenderPresetDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    bool IsNameValid();

    void SetProposedName(const std::string& name) { proposed_ = renpreset_Trimmed(name); }
    const std::string& TypedName() const { return typed_; }

  private:
    void Accept();
    void ShowProblem();

    std::string typed_;
    std::string proposed_;
};
