// The Save Last Image dialog (kelSaveLastImageDlgC, window name
// "SaveLastImage"): the picture format the last window render is saved in,
// one list of 26 formats shown by their extensions in capitals.
//
// A format that cannot be written here stays in the list, marked with a note;
// choosing it keeps OK disabled and the status text says why, so the save
// never fails after the user has chosen the file.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t SAVELAST_FORMAT = 101;
inline constexpr int32_t SAVELAST_STATUS = 102;

// The formats in list order.
inline constexpr int SAVELAST_FORMAT_COUNT = 26;
inline constexpr uint16_t SAVELAST_FORMATS[SAVELAST_FORMAT_COUNT] = {
    19, 87, 81, 82, 83, 88, 89, 90, 68, 22, 91, 92, 75, 93, 94, 76, 69, 70, 95, 96, 97, 20, 21, 84, 71, 72};

// Texts.
inline constexpr uint32_t SAVELAST_STR_TITLE = 12529;

class kelSaveLastImageDlgC : public kelDialog {
  public:
    kelSaveLastImageDlgC(int32_t helpValue, uint32_t flags);
    ~kelSaveLastImageDlgC() override;

    // The chosen format's file-type code (19 until a choice).
    uint16_t GetFileType() const { return fileType_; }
    // Whether the chosen format can be written (OK follows it).
    bool Writable() const;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    void ShowState();

    uint16_t fileType_ = 19;
};
