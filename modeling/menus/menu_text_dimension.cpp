// The Text menu and the Dimension menu with their value sub-menus, and the
// precision menus that the dimension tools rebuild.
#include "modeling/menus/menu_bars.h"
#include "modeling/menus/menu_rows.h"

using namespace menu_rows;

namespace {
// Builds the Text and Dimension menus by nesting: the two top builders add rows, separators and
// sub-menus in display order, and the smaller builders return the sub-menus they hang in. Most row
// texts are given by number, a few are written here as literals. The two precision menus are split
// into a builder and a fill function, so that their rows can be put in again without making the
// menu anew.
constexpr int16_t kTextFontMenu = 144;
constexpr int16_t kTextSizeMenu = 156;
constexpr int16_t kTextStyleMenu = 146;
constexpr int16_t kTolPrecisionMenu = 177;
constexpr int16_t kAngularMenu = 195;
constexpr int16_t kPlacementMenu = 174;
constexpr int16_t kDimFontMenu = 178;
constexpr int16_t kDimHeightMenu = 179;
constexpr int16_t kDimStyleMenu = 180;
constexpr int16_t kStandardMenu = 184;
constexpr int16_t kDimColorMenu = 175;
constexpr int16_t kDimWeightMenu = 185;
constexpr int16_t kDimOptionMenu = 186;
constexpr int16_t kWitnessMenu = 181;
// The degree sign of the Windows-1252 texts.
constexpr char kDegree = '\xB0';
}  // namespace

kelMenu* menu_BuildTextMenu() {
    const int16_t m = MENUID_TEXT;
    kelMenu* menu = NewMenu(m, 1789);
    Sub(menu, menu_BuildFontMenu(kTextFontMenu));
    Sub(menu, menu_BuildTextSizeMenu());
    Sub(menu, menu_BuildTextStyleMenu());
    Separator(menu);
    // The three sub-menus and the separator take places 1 to 4, so the numbered rows start at 5.
    Items(menu, m, 5, 7, 1790);
    Separator(menu);
    Item(menu, m, 9, 2136);
    Item(menu, m, 10, 288);
    Item(menu, m, 11, 2137);
    return menu;
}

kelMenu* menu_BuildFontMenu(int16_t menu) {
    return NewMenu(menu, 1945);
}

kelMenu* menu_BuildTextSizeMenu() {
    return SizeMenu(kTextSizeMenu, 1928, 1929);
}

kelMenu* menu_BuildTextStyleMenu() {
    return ListMenu(kTextStyleMenu, 1922, 4, 1923);
}

kelMenu* menu_BuildDimensionMenu() {
    const int16_t m = MENUID_DIMENSION;
    kelMenu* menu = NewMenu(m, 1794);
    Item(menu, m, 1, 1796);
    Separator(menu);
    Sub(menu, menu_BuildLinearPrecisionMenu());
    Sub(menu, menu_BuildTolPrecisionMenu());
    Sub(menu, menu_BuildAngularMenu());
    Separator(menu);
    Sub(menu, menu_BuildTextPlacementMenu());
    Sub(menu, menu_BuildFontMenu(kDimFontMenu));
    Sub(menu, menu_BuildDimHeightMenu());
    Sub(menu, menu_BuildDimStyleMenu());
    Sub(menu, menu_BuildStandardMenu());
    Separator(menu);
    Sub(menu, menu_BuildDimColorMenu());
    Sub(menu, menu_BuildDimWeightMenu());
    Sub(menu, menu_BuildDimOptionMenu());
    Separator(menu);
    Sub(menu, menu_BuildDimArrowMenu());
    Item(menu, m, 17, 1798);
    Sub(menu, menu_BuildWitnessMenu());
    return menu;
}

kelMenu* menu_BuildLinearPrecisionMenu() {
    kelMenu* menu = NewMenu(MENUID_PRECISION, 2023);
    menu_FillPrecisionMenu(menu, 0);
    return menu;
}

// No row is removed here, so a menu that is filled again has to be emptied first. Both forms fill
// rows 1 to 7, which lets the rows after the separator keep their numbers 9 to 16 in either form.
void menu_FillPrecisionMenu(kelMenu* menu, int16_t fractional) {
    if (!menu)
        return;
    const int16_t m = MENUID_PRECISION;
    if (fractional) {
        static const char* const kAppended[6] = {"1-2", "1-4", "1-8", "1-16", "1-32", "1-64"};
        static const char* const kShown[6] = {"1/2", "1/4", "1/8", "1/16", "1/32", "1/64"};
        Item(menu, m, 1, 3270);
        for (int16_t item = 2; item <= 7; ++item)
            Literal(menu, m, item, kAppended[item - 2]);
        // Rows go in with a hyphen and get their slash here: row 5 is added as "1-16" and then set
        // to "1/16". The bar is given the menu's number, not the pointer, and without a bar the
        // hyphens stay.
        if (gMainMenuBar) {
            gMainMenuBar->SetItemText(m, 1, menu_Services().Text(3270).c_str());
            for (int16_t item = 2; item <= 7; ++item)
                gMainMenuBar->SetItemText(m, item, kShown[item - 2]);
        }
    } else {
        Items(menu, m, 1, 6, 2024);
        Literal(menu, m, 7, ".xxxxxx");
    }
    Separator(menu);
    // Rows 9 to 11 take texts 2030 to 2032 and rows 13 to 16 take 2033 to 2036; row 12 breaks the
    // run with a text of its own.
    Items(menu, m, 9, 11, 2030);
    Item(menu, m, 12, 5260);
    Items(menu, m, 13, 16, 2033);
}

kelMenu* menu_BuildTolPrecisionMenu() {
    kelMenu* menu = NewMenu(kTolPrecisionMenu, 3161);
    menu_FillTolPrecisionMenu(menu);
    return menu;
}

void menu_FillTolPrecisionMenu(kelMenu* menu) {
    // Texts 2024 to 2029 are shared with the decimal rows of the linear precision menu, so
    // changing one of them changes both menus.
    if (menu)
        Items(menu, kTolPrecisionMenu, 1, 6, 2024);
}

kelMenu* menu_BuildAngularMenu() {
    const int16_t m = kAngularMenu;
    kelMenu* menu = NewMenu(m, 2008);
    Item(menu, m, 1, 2009);
    // Degrees and minutes, then with seconds: the third character becomes the degree sign.
    char minutes[] = "xxDxx'";
    char seconds[] = "xxDxx'xx\"";
    // The arrays are writable copies of the literals, and index 2 is the D. The degree sign is a
    // single byte in this encoding, so it fits there without moving the rest.
    minutes[2] = kDegree;
    seconds[2] = kDegree;
    Literal(menu, m, 2, minutes);
    Literal(menu, m, 3, seconds);
    Items(menu, m, 4, 6, 2012);
    return menu;
}

kelMenu* menu_BuildTextPlacementMenu() {
    return ListMenu(kPlacementMenu, 2002, 4, 2003);
}

kelMenu* menu_BuildDimHeightMenu() {
    return SizeMenu(kDimHeightMenu, 1985, 1986);
}

kelMenu* menu_BuildDimStyleMenu() {
    return ListMenu(kDimStyleMenu, 1979, 4, 1980);
}

kelMenu* menu_BuildStandardMenu() {
    kelMenu* menu = NewMenu(kStandardMenu, 2063);
    // The text numbers have gaps, so they are listed one by one; the place in the list decides the
    // row, which makes 2067 row 3 and 5101 row 9.
    Items(menu, kStandardMenu, 1, {2064, 2065, 2067, 2068, 2069, 2071, 2072, 2073, 5101});
    return menu;
}

kelMenu* menu_BuildDimColorMenu() {
    return ColorMenu(kDimColorMenu, 1968, kColorRowNames, 1977);
}

kelMenu* menu_BuildDimWeightMenu() {
    return WeightMenu(kDimWeightMenu, 1953, 1954);
}

kelMenu* menu_BuildDimOptionMenu() {
    kelMenu* menu = NewMenu(kDimOptionMenu, 5693);
    Item(menu, kDimOptionMenu, 1, 4787);
    Separator(menu);
    Item(menu, kDimOptionMenu, 3, 5694);
    CheckRow(menu, kDimOptionMenu, 1, true);
    return menu;
}

kelMenu* menu_BuildWitnessMenu() {
    return ListMenu(kWitnessMenu, 1947, 2, 1948);
}
