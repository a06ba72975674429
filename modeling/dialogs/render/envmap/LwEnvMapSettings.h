// The model's environment-map settings dialog (kelLwEnvMapSettingsDlgC,
// "LWEnvMapSet") and the command that runs it on the model's
// environment-map record.
//
// The dialog edits a working copy of the record: the map type, the pictures
// of its faces (six for the cube types, one for the others) chosen from the
// textures folder, and for the two fixed types the centre (shown in the
// document's unit, kept in inches), the size (a length, converted the same
// way) and automatic placement. OK and Add to Library are enabled exactly
// when the pictures the type needs are chosen and, for the fixed types, the
// size reads as a number. On OK pictures larger than 4096 pixels either way
// (judged from their headers) leave the record, named once each in one
// message. OK hands the copy to the model with undo and marks the document
// changed; Cancel leaves the model, its changed mark and the history alone.
// Picture names are kept whole (up to 255 characters).
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

class EnvironmentMapRecord;

// Control ids: the type, the first picture (each next one two above), the
// centre fields, the size, Auto and Add to Library.
inline constexpr int32_t LWENV_TYPE = 103;
inline constexpr int32_t LWENV_PICTURE = 106;
inline constexpr int32_t LWENV_X = 119;
inline constexpr int32_t LWENV_Y = 121;
inline constexpr int32_t LWENV_Z = 123;
inline constexpr int32_t LWENV_SIZE = 125;
inline constexpr int32_t LWENV_AUTO = 126;
inline constexpr int32_t LWENV_ADD = 127;

// The largest picture side the environment map takes.
inline constexpr int LWENV_MAX_SIDE = 4096;

// Texts.
inline constexpr uint32_t LWENV_STR_TITLE = 12452;
inline constexpr uint32_t LWENV_STR_TYPE = 12453;
inline constexpr uint32_t LWENV_STR_TYPES = 12454;  // seven, in type order
inline constexpr uint32_t LWENV_STR_PICTURES = 12461;
inline constexpr uint32_t LWENV_STR_CENTRE = 12462;
inline constexpr uint32_t LWENV_STR_SIZE = 12463;
inline constexpr uint32_t LWENV_STR_ADD = 12464;
inline constexpr uint32_t LWENV_STR_TOO_LARGE = 12465;
inline constexpr uint32_t LWENV_STR_LEFT_OUT = 12466;
inline constexpr uint32_t LWENV_STR_TOO_LARGE_TITLE = 12467;
inline constexpr uint32_t LWENV_STR_PICTURE = 12468;

// The folder of the pictures.
inline constexpr int16_t LWENV_TEXTURE_FOLDER = 12;

class kelLwEnvMapSettingsDlgC : public kelDialog {
  public:
    kelLwEnvMapSettingsDlgC(int32_t helpValue, uint32_t flags);
    ~kelLwEnvMapSettingsDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The record edited (the creator's, not owned).
    void SetRecord(EnvironmentMapRecord* record) { record_ = record; }
    EnvironmentMapRecord* Record() const { return record_; }
    // Whether the choices are complete for the type (see the file comment).
    bool IsComplete();
    // Shows the record's centre in the fields, in the document's unit.
    void LoadCentreFields();

  private:
    void Initialise();
    void UpdateTypeControls();
    void UpdateCentreControls(bool fixed);
    void Ok();

    EnvironmentMapRecord* record_ = nullptr;
};

// The Render menu's environment-map command; also run from the render
// settings dialog. Returns 1.
int16_t envmap_EditModelEnvironment();
