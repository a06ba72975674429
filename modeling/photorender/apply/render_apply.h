// Applying a render library item to the entities the user picked.
//
// Whole entities take the item through its ApplyToEntity. A material item
// with its apply-to-faces flag set gives picked faces of solids a material of
// their own instead: one render material limited to those faces and one
// render-properties entity per solid (the root solid that carries the
// solid's render properties), linked to it; faces that older render
// properties of that solid held are taken from them, and older ones left
// without faces are deleted when the user answers the question so. With no
// picks given, the faces are picked here (solids only). Everything is
// recorded in one undo command (the caller's when one is open); owners and
// older render properties are handled in the order of their entity ids.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

class Selection;
class kelRenderSpec;
struct PickRequest;

// Text ids: the status while faces are picked, the two parts of the
// question about older render properties left without faces, its title, the
// undo command's name.
inline constexpr uint32_t RENDAPPLY_STR_PICK_FACES = 9666;
inline constexpr uint32_t RENDAPPLY_STR_NO_FACES_LEFT = 9667;
inline constexpr uint32_t RENDAPPLY_STR_KEEP_EMPTY = 9668;
inline constexpr uint32_t RENDAPPLY_STR_TITLE = 9669;
inline constexpr uint32_t RENDAPPLY_STR_COMMAND = 9670;

// The interactive steps: the face pick and the question. The default runs
// the program's pick loop on the list and its message box.
class RenderApplyPort {
  public:
    virtual ~RenderApplyPort() = default;
    // Runs one pick into the list; true when it ended with what was picked.
    virtual bool PickEntities(Selection& list, PickRequest& request);
    // The answer to a yes-or-no question: 1 yes, 0 no.
    virtual int16_t Ask(const std::string& text, const std::string& title);
};
RenderApplyPort& renderapply_Port();
void renderapply_SetPort(RenderApplyPort* port);

// Applies spec (the item itself when null) to the picks; the item gives its
// apply-to-faces flag. The number of whole entities given the item; 0 for an
// item that is not applied to picks (the model's scene items).
int ApplyToPicked(kelRenderSpec& item, Selection* pickList, kelRenderSpec* spec = nullptr);
