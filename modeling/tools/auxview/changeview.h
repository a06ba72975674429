// The Change View dialog's list: sixteen standard orientations (a separator among them)
// followed by the user's named views, and its conversions between list indices and view
// codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

class ViewClass;

inline constexpr int CHANGEVIEW_STANDARD_COUNT = 16;
inline constexpr int16_t CHANGEVIEW_SEPARATOR_CODE = 90;
// The first named view's code; codes and indices past the table differ by this less 16.
inline constexpr int16_t CHANGEVIEW_FIRST_NAMED_CODE = 100;

struct ChangeViewEntry {
    uint32_t textId;  // 0 for the separator
    int16_t code;
};
const ChangeViewEntry* ChangeView_Table();

int16_t ChangeView_IndexToCode(int16_t index);
// The list index of a view code; codes without an entry (7, 8, 38) give an index that is
// no entry (below 0 or past the list).
int16_t ChangeView_CodeToIndex(int16_t code);
// The texts of the list: the standard entries ("~" for the separator), then the names of
// the live, shown named views (subtype 20) of the view list.
std::vector<std::string> ChangeView_ListTexts();
// The named view at a list index (from 16 on): eye, target, up and name. False when none.
bool ChangeView_GetNamedView(int16_t index, Pt3D* eye, Pt3D* target, Pt3D* up, std::string* name);
// Turns a camera to the orientation of a list index and gives the name it takes; false
// (camera unchanged) for the separator or an index without a view.
bool ChangeView_Apply(ViewClass& camera, int16_t index, std::string* name);
