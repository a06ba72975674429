// The string ids of the mass properties report and the material database.
#pragma once

#include <cstdint>

// The report: the heading word of a block and its nine value labels.
inline constexpr uint32_t kMassPropTextHeading = 8400;
inline constexpr uint32_t kMassPropTextVolume = 8401;  // the labels run 8401..8409
inline constexpr uint32_t kMassPropLabelCount = 9;
// The name of the total row.
inline constexpr uint32_t kMassPropTextTotal = 8410;
// Mass units: pounds, kilograms, ounces, grams.
inline constexpr uint32_t kMassPropTextPounds = 8411;
inline constexpr uint32_t kMassPropTextKilograms = 8412;
inline constexpr uint32_t kMassPropTextOunces = 8413;
inline constexpr uint32_t kMassPropTextGrams = 8414;

// The material database's questions and messages.
inline constexpr uint32_t kMaterialTextDelete = 8415;   // "%s %s?" question and its title
inline constexpr uint32_t kMaterialTextReplace = 8416;  // a user material exists: replace it?
inline constexpr uint32_t kMaterialTextReplaceTitle = 8417;
inline constexpr uint32_t kMaterialTextInstalled = 8418;       // a shipped material cannot change
inline constexpr uint32_t kMaterialTextTitle = 8419;           // the title of the messages below
inline constexpr uint32_t kMaterialTextDamaged = 8420;         // the file could not be read whole
inline constexpr uint32_t kMaterialTextBadName = 8421;         // empty name or forbidden characters
inline constexpr uint32_t kMaterialTextDuplicate = 8422;       // the name is used in another category
inline constexpr uint32_t kMaterialTextBadDensity = 8423;      // a density not above 0
inline constexpr uint32_t kMaterialTextCategoryFull = 8424;    // 255 materials in the category
inline constexpr uint32_t kMaterialTextCategoriesFull = 8425;  // 256 categories

// The name of the undo command that writes densities and materials back.
inline constexpr uint32_t kMassPropTextCommand = 8427;
