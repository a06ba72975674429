// The texts of the render material dialog and its argument pages, by string
// id, and the control ids the pages and the dialog share.
#pragma once

#include <cstdint>

namespace mattext {
inline constexpr uint32_t kTitleMaterial = 12350, kUpdate = 12351, kTitleShader = 12352;
inline constexpr uint32_t kClassLabel = 12353, kShaderFrame = 12354, kArgumentFrame = 12355;
inline constexpr uint32_t kPageFrame = 12356, kPreviewFrame = 12357;
inline constexpr uint32_t kCone = 12358, kCube = 12359, kCylinder = 12360, kSphere = 12361;
// The flat shape is the library previews' own keyword (RENDMAT_STR_FLAT_SHAPE).
inline constexpr uint32_t kFlat = 9665;
// The entity item of the preview shapes.
inline constexpr uint32_t kEntity = 2847;
inline constexpr uint32_t kAutoUpdate = 12362, kUnbounded = 12363, kNoRange = 12364, kNoArgument = 12365;
inline constexpr uint32_t kTrue = 12366, kFalse = 12367, kBoolRange = 12368;
inline constexpr uint32_t kRed = 12369, kGreen = 12370, kBlue = 12371;
inline constexpr uint32_t kX = 2546, kY = 2163, kZ = 2547;
inline constexpr uint32_t kDX = 12372, kDY = 12373, kDZ = 12374;
inline constexpr uint32_t kEditShader = 12375;
// The help texts of the shader classes 1 to 8, then the one of any other class.
inline constexpr uint32_t kClassHelpFirst = 12376, kClassHelpOther = 12384;
inline constexpr uint32_t kImageHelp = 12385, kNamedHelp = 12386, kLightFileHelp = 12387, kStringHelp = 12388;
inline constexpr uint32_t kObjectColour = 12389, kRenderInView = 12390;
// The argument name that marks an image file when the settings give no sub-type.
inline constexpr uint32_t kImageArgName = 12391;
inline constexpr uint32_t kBadPictureType = 12392, kNoPage = 12393, kBadPictureName = 12394;
// The description word of the help line.
inline constexpr uint32_t kRange = 2851;
// The render qualities of the preview, in list order.
inline constexpr uint32_t kQualities[6] = {3166, 3167, 3168, 4419, 4699, 4698};
// The import entry of the picture list and the import's messages.
inline constexpr uint32_t kImportEntry = 5332;
inline constexpr uint32_t kCopied = 5265, kNotCopied = 5266, kFrom = 5267, kTo = 5268;
inline constexpr uint32_t kOk = 128, kCancel = 129;
}  // namespace mattext

// Control ids of the dialog.
enum : int32_t {
    MATDLG_CLASS_LABEL = 103,
    MATDLG_CLASS = 104,
    MATDLG_OBJECT_COLOUR = 105,
    MATDLG_SHADER_FRAME = 106,
    MATDLG_SHADERS = 107,
    MATDLG_ARGUMENT_FRAME = 108,
    MATDLG_ARGUMENTS = 109,
    MATDLG_PAGE_FRAME = 110,
    MATDLG_PREVIEW_FRAME = 112,
    MATDLG_AUTO_UPDATE = 114,
    MATDLG_RENDER_IN_VIEW = 115,
    MATDLG_UPDATE = 116,
    MATDLG_SHAPE = 117,
    MATDLG_QUALITY = 118,
    MATDLG_HELP = 119,
};

// Control ids of the argument pages.
enum : int32_t {
    SHARG_ENUM = 120,
    SHARG_INT_FIELD = 121,
    SHARG_INT_SLIDER = 122,
    SHARG_FLOAT_FIELD = 123,
    SHARG_FLOAT_SLIDER = 124,
    SHARG_COLOR_NAME = 125,
    SHARG_RED_FIELD = 127,
    SHARG_RED_SLIDER = 128,
    SHARG_GREEN_FIELD = 130,
    SHARG_GREEN_SLIDER = 131,
    SHARG_BLUE_FIELD = 133,
    SHARG_BLUE_SLIDER = 134,
    SHARG_POINT_X = 136,
    SHARG_VECTOR_X = 142,
    SHARG_TRUE = 147,
    SHARG_FALSE = 148,
    SHARG_SHADER_BUTTON = 149,
    SHARG_STRING = 150,
    SHARG_BOUNDS_FIRST = 251,
};
