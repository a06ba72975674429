// kel3DSFilterC: 3D Studio files (type 33, import only). The import runs the
// 3DS reader (ForeignFormatPort) into the current document as one undo
// step, or into a new window; the reader groups meshes by "GroupMesh" and
// smooths normals only when both "GroupMesh" and "SmoothNormals" are on (both
// on unless stored otherwise), which the page shows by disabling the smooth
// box while grouping is off.
#pragma once

#include <cstdint>

#include "modeling/files/filters/filefilter.h"

class kelCheckBtnControl;
class kelCtlPage;

inline constexpr int16_t TDS_FILTER_TYPE = 33;
inline constexpr int32_t TDS_FILTER_GROUP_ID = 3301;
inline constexpr int32_t TDS_FILTER_SMOOTH_ID = 3302;

class kel3DSFilterC : public kelFileFilterC {
  public:
    // The display text is "*.3DS" by pattern and "3D Studio" by program.
    kel3DSFilterC(kelDialog* ownerDialog, kelCtlPage* optionPage, const char* displayText);
    ~kel3DSFilterC() override;

    // The reader's result; 0 on cancel.
    int16_t Import(const FileSpec* spec) override;
    // 3D Studio files are never written.
    int16_t Export(const FileSpec& spec) override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;

    // The smooth-normals switch the reader applies: smoothNormals with groupMesh.
    bool SmoothsNormals() const { return groupMesh != 0 && smoothNormals != 0; }

    int16_t groupMesh = 1;
    int16_t smoothNormals = 1;

  private:
    bool ImportPage() const { return ownerDialog != nullptr && importDirection != 0; }

    kelCheckBtnControl* groupCheck_ = nullptr;
    kelCheckBtnControl* smoothCheck_ = nullptr;
    kelCtlPage* optionPage_;
};
