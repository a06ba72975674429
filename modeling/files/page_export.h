// What the page exports (EPS, Illustrator, CGM) share: the entity kinds they
// draw, the creation date of their headers and the one message that names a
// file they could not write.
#pragma once

#include <cstdint>
#include <string>

class EntData;

// The export scope that takes only the selected entities.
inline constexpr int16_t PAGE_SCOPE_SELECTION = 3;

// Whether a page export draws the entity: in the scope (selected ones only
// for PAGE_SCOPE_SELECTION), shown, not a member of a drawing view (those
// reach the page through their view), and a line, another curve, a polygon,
// a text, a hatch, a solid, a surface, a group, a dimension, a drawing view,
// or (when the export takes them) a mesh.
bool PAGE_IsDrawnKind(const EntData& entity, int16_t scope, bool meshes);
// The local time as C's ctime gives it, without its line feed.
std::string PAGE_CreationDate();
// One message box: the text, a blank and the file's path, under the title.
void PAGE_Refuse(const std::string& text, const std::string& path, const std::string& title);
