// The Bill of Materials Attributes window: the attribute sets of the selection, one line
// per field ("Set: Name = value"), as the bill of materials reads them (values computed
// from the carrying entity). It shows them; Close ends it.
#pragma once

#include <string>
#include <vector>

#include "modeling/ui/dialog/dialog.h"

class AttributeClass;

inline constexpr int32_t BOMATTRS_LIST = 101;
// The window's title (the Window menu's row text).
inline constexpr uint32_t BOMATTRS_TEXT_TITLE = 4706;

// The lines the window lists for the sets.
std::vector<std::string> bom_AttributeLines(const std::vector<AttributeClass*>& sets);

class kelBomAttrsDlgC : public kelDialog {
  public:
    kelBomAttrsDlgC(std::vector<std::string> lines, int32_t helpValue, uint32_t flags);
    ~kelBomAttrsDlgC() override;
    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    std::vector<std::string> lines_;
};

// Runs the window on the sets (nothing for none).
void bom_ShowAttributes(const std::vector<AttributeClass*>& sets);
