// The language texts the view module shows or names views by, and the one
// helper that fetches a text and releases it again.
#pragma once

#include <cstdint>
#include <string>

// Names of the standard views in the view list, by subtype 1 to 8.
inline constexpr uint32_t VIEW_STR_RIGHT = 4013;
inline constexpr uint32_t VIEW_STR_FRONT = 566;
inline constexpr uint32_t VIEW_STR_TOP = 565;
inline constexpr uint32_t VIEW_STR_LEFT = 4012;
inline constexpr uint32_t VIEW_STR_BACK = 4014;
inline constexpr uint32_t VIEW_STR_BOTTOM = 2139;
inline constexpr uint32_t VIEW_STR_ISOMETRIC = 567;
inline constexpr uint32_t VIEW_STR_OBLIQUE = 568;
// The view that looks along the work plane, the rotatable user view and the
// name of a camera that is no standard view.
inline constexpr uint32_t VIEW_STR_WORK_PLANE_VIEW = 576;
inline constexpr uint32_t VIEW_STR_USER_VIEW = 586;
inline constexpr uint32_t VIEW_STR_UNCLASSIFIED = 745;
// Prompts of the zoom commands and the refusal to delete the shown view.
inline constexpr uint32_t VIEW_STR_ZOOM_FACTOR_STATUS = 569;
inline constexpr uint32_t VIEW_STR_ZOOM_FACTOR_PROMPT = 570;
inline constexpr uint32_t VIEW_STR_ZOOM_SCALE_STATUS = 571;
inline constexpr uint32_t VIEW_STR_ZOOM_SCALE_PROMPT = 572;
inline constexpr uint32_t VIEW_STR_ZOOM_RECTANGLE = 573;
inline constexpr uint32_t VIEW_STR_SHOWN_VIEW_KEPT = 574;
inline constexpr uint32_t VIEW_STR_DELETE_VIEW_TITLE = 575;

// The text of a language string; empty when the table lacks it.
std::string view_Text(uint32_t id);
