// kelTorvexFilterC: the filter of the program's own documents (type 1). It
// reads and writes through the generic entries like a plain filter; on export
// it can write the document in the form of one of five earlier releases,
// chosen on its one-list option page and kept as "FlavorExport".
#pragma once

#include <cstdint>

#include "modeling/files/filters/filefilter.h"

class kelBoxControl;
class kelCtlPage;
class kelDropDownControl;
class kelTextControl;

// The export versions the page offers, current release first.
inline constexpr int32_t NATIVE_FILTER_VERSIONS = 6;
// The id of the version list on the page.
inline constexpr int32_t NATIVE_FILTER_LIST_ID = 101;

class kelTorvexFilterC : public kelFileFilterC {
  public:
    // The display text is "*.TX" in a list by pattern and "Torvex" in a list by
    // program; each keeps its own options. With lowerOptions the controls sit
    // 250 dialog units lower.
    kelTorvexFilterC(kelDialog* ownerDialog, int32_t lowerOptions, kelCtlPage* optionPage,
                     const char* displayText);
    ~kelTorvexFilterC() override;

    // Writes in the generation of the chosen version; the current generation is
    // back in force afterwards, whatever the export's result.
    int16_t Export(const FileSpec& spec) override;
    int16_t ShowOptions(int16_t forImport) override;
    int16_t HideOptions() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void SaveOptions() override;
    void LoadOptions() override;

    int32_t ExportVersion() const { return exportVersion_; }
    void SetExportVersion(int32_t version) { exportVersion_ = version; }

  private:
    bool HasOptions() const { return ownerDialog != nullptr && importDirection == 0; }

    kelBoxControl* versionFrame_ = nullptr;
    kelTextControl* versionTitle_ = nullptr;
    kelDropDownControl* versionList_ = nullptr;
    kelCtlPage* optionPage_;
    int32_t exportVersion_ = 0;
    int32_t lowerOptions_;
};
