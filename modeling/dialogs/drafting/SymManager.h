// The "Symbol Manager" dialog (kelSymManagerDlgC): the document's symbol
// definitions as rows "name (instances)", the current one previewed at the
// right; a definition renamed, deleted, or a new one defined or the current
// one edited (New and Edit close the manager and leave the program in the
// select tool).
//
// The list is filled when the dialog opens and again after each change it
// makes, not on every paint. A name is refused with a message when it is
// empty or another definition has it, and is cut to what a definition holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/ui/dialog/dialog.h"

// Control ids.
inline constexpr int32_t SYMMGR_OK = 101;
inline constexpr int32_t SYMMGR_NEW = 102;
inline constexpr int32_t SYMMGR_EDIT = 103;
inline constexpr int32_t SYMMGR_DELETE = 104;
inline constexpr int32_t SYMMGR_LIST = 105;
inline constexpr int32_t SYMMGR_RENAME = 106;
inline constexpr int32_t SYMMGR_NAME = 107;
inline constexpr int32_t SYMMGR_HEADING = 108;
inline constexpr int32_t SYMMGR_PREVIEW_CAPTION = 110;

// The longest definition name kept.
inline constexpr std::size_t SYMMGR_NAME_CHARS = 79;

// The row of a definition: "name (count)".
std::string symmgr_Row(const std::string& name, int32_t instances);
// The rows of every live definition of the model list, in model-list order.
std::vector<std::string> symmgr_Rows();

// Why a new name is refused (None when it is taken).
enum class SymbolNameRefusal { None, Empty, Duplicate };
// The name as a definition would hold it (cut to 79 characters), checked
// against the other definitions than the current one.
SymbolNameRefusal symmgr_CheckName(const std::string& name, std::string* kept);

class kelSymManagerDlgC : public kelDialog {
  public:
    kelSymManagerDlgC(int32_t helpValue, uint32_t flags);
    ~kelSymManagerDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

    // The list refilled from the definitions, the current one selected.
    void FillList();
    // How many times the list was filled (the repaint must not refill it).
    int32_t FillCount() const { return fills_; }
    // Renames the current definition to the name field's text: false, with a
    // message, when it is refused.
    bool Rename();

  private:
    void DrawPreview();
    void Repaint();

    int32_t fills_ = 0;
};

// Runs the manager modally.
void SymManager_Run();
