// kelUnreadableFilterC: a format the import lists offer although this
// platform has no reader for it; its import is refused with a message and
// changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modeling/files/filters/filefilter.h"

class kelUnreadableFilterC : public kelFileFilterC {
  public:
    // Import only; the refusal is the message shown.
    kelUnreadableFilterC(kelDialog* ownerDialog, int16_t typeCode, const char* displayText,
                         const char* defaultExtension, std::string refusal);

    // Shows the refusal and answers 0, without asking for a file.
    int16_t Import(const FileSpec* spec) override;

  private:
    std::string refusal_;
};

// The 3DM filter (type 46): no 3DM library exists on this platform.
inline constexpr int16_t FILTER_3DM_TYPE = 46;
std::unique_ptr<kelFileFilterC> filter_Make3DMFilter(kelDialog* ownerDialog, FilterList list);
