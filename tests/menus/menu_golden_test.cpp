// Golden walk of both menu bars: every row's position, command id, text with
// its key, and its enabled and checked states when built, against the menu
// tables; the conditional rows; a second build; the accelerator table in
// build order and keys reaching their rows through it; ordinary rows reaching
// the dispatcher and direct rows their functions.
#include <QAction>
#include <QMenu>
#include <QtTest/QTest>
#include <fstream>
#include <functional>
#include <map>

#include "modeling/moviecapture/movie_writer.h"
#include "platform/win/winwindow.h"
#include "tests/menus/menu_fixture.h"

namespace torvex::test {
namespace {

using Lines = std::vector<std::string>;

// Stands for the text of a string id: S(1706) is "S1706", so a row that takes the wrong string is
// told by its number and not by its wording.
std::string S(int id) {
    return "S" + std::to_string(id);
}
// Start of a line: At(129, 4) gives "129.4 ". Positions count from 1 and separators take one too.
std::string At(int menu, int pos) {
    return std::to_string(menu) + "." + std::to_string(pos) + " ";
}
// Command ids are menu * 256 + item: 33028 is 129 * 256 + 4, item 4 of menu 129. The flags are two
// characters, E or D for enabled or greyed, then C or - for checked or not. A shortcut is part of
// the text, after a tab.
void Row(Lines* l, int menu, int pos, int cmd, const std::string& text, const char* flags = "E-") {
    l->push_back(At(menu, pos) + std::to_string(cmd) + " " + text + " " + flags);
}
// count rows at consecutive positions with consecutive command and text ids.
void Rows(Lines* l, int menu, int pos, int cmd, int text, int count) {
    for (int i = 0; i < count; ++i)
        Row(l, menu, pos + i, cmd + i, S(text + i));
}
// The commands run on by one while the text ids come from the list: RowsOf(&l, 135, 9, 34569,
// {2136, 288, 2137}) expects 34569 with S2136, 34570 with S288 and 34571 with S2137.
void RowsOf(Lines* l, int menu, int pos, int cmd, std::vector<int> texts) {
    for (size_t i = 0; i < texts.size(); ++i)
        Row(l, menu, pos + int(i), cmd + int(i), S(texts[i]));
}
// For rows that show a bitmap, the picture's id takes the place of the text, as in "191.1 48897
// bmp10060 E-".
void Pictures(Lines* l, int menu, int pos, int cmd, std::vector<int> pictures) {
    for (size_t i = 0; i < pictures.size(); ++i)
        l->push_back(At(menu, pos + int(i)) + std::to_string(cmd + int(i)) + " bmp" +
                     std::to_string(pictures[i]) + " E-");
}
// A separator has neither command nor state in its line, but the row after it must be counted one
// further.
void Sep(Lines* l, int menu, int pos) {
    l->push_back(At(menu, pos) + "-");
}
// A row that opens a submenu names the menu behind it and no command. The submenu's own lines must
// follow at once, because the walk goes down into a submenu before it returns to the parent's next
// position.
void Sub(Lines* l, int menu, int pos, int sub, int title, const char* flags = "E-") {
    l->push_back(At(menu, pos) + ">" + std::to_string(sub) + " " + S(title) + " " + flags);
}

// Shared by menus 191 and 163. 10065 stands before 10064 and the ids jump from 10067 to 10083, so
// the order has to be listed.
const std::vector<int> kArrows = {10060, 10061, 10062, 10063, 10065, 10064,
                                  10066, 10067, 10083, 10084, 10085};

// From position 12 on, p counts the rows, since the cam row moves the later ones down. Their
// command ids stay the same because they come from the item number: 33046, item 22, stands at
// position 22 without the row and at 23 with it.
Lines FileMenu(bool cam) {
    Lines l;
    Sub(&l, 1, 1, 129, 1701);
    Row(&l, 129, 1, 33025, "S1702\tCtrl+N");
    Row(&l, 129, 2, 33026, "S1703\tCtrl+O");
    Sep(&l, 129, 3);
    Row(&l, 129, 4, 33028, "S1704\tCtrl+F4");
    Row(&l, 129, 5, 33029, "S1705\tCtrl+S");
    Row(&l, 129, 6, 33030, S(1706));
    Row(&l, 129, 7, 33031, S(1707), "D-");
    Sep(&l, 129, 8);
    Row(&l, 129, 9, 33033, S(1708));
    Row(&l, 129, 10, 33034, S(1709));
    Row(&l, 129, 11, 33125, S(5348));  // item 101 between items 10 and 11
    int p = 12;
    // This is item 11. Left out, it leaves a gap in the ids, 33034 and 33125 being followed by
    // 33036, but none in the positions.
    if (cam)
        Row(&l, 129, p++, 33035, S(5317));
    Row(&l, 129, p++, 33036, S(4676));
    Sep(&l, 129, p++);
    Rows(&l, 129, p, 33038, 1710, 2);
    p += 2;
    Sep(&l, 129, p++);
    Row(&l, 129, p++, 33041, S(4995));
    Row(&l, 129, p++, 33042, S(1712));
    Row(&l, 129, p++, 33043, "S1713\tCtrl+P");
    Row(&l, 129, p++, 33044, S(1714));
    Sep(&l, 129, p++);
    Row(&l, 129, p++, 33046, "S1716\tCtrl+Q");
    return l;
}

// Position and item number agree throughout this menu, so separators use up item numbers: position
// 19 carries 130 * 256 + 19 = 33299.
Lines EditMenu() {
    Lines l;
    Sub(&l, 1, 2, 130, 1718);
    Row(&l, 130, 1, 33281, "S1618\tCtrl+Z");
    Row(&l, 130, 2, 33282, "S3984\tCtrl+Y");
    Sep(&l, 130, 3);
    Row(&l, 130, 4, 33284, "S1719\tCtrl+X");
    Row(&l, 130, 5, 33285, "S1720\tCtrl+C");
    Row(&l, 130, 6, 33286, S(1721));
    Row(&l, 130, 7, 33287, "S1722\tCtrl+V", "D-");  // nothing on the clipboard
    Sep(&l, 130, 8);
    Row(&l, 130, 9, 33289, "S1723\tCtrl+A");
    Row(&l, 130, 10, 33290, "S1725");
    // The one row of this menu that is built with its check mark on.
    Row(&l, 130, 11, 33291, S(1726), "EC");
    Sep(&l, 130, 12);
    Rows(&l, 130, 13, 33293, 1727, 4);
    Row(&l, 130, 17, 33297, S(5199));
    Sep(&l, 130, 18);
    Row(&l, 130, 19, 33299, "S1745\tCtrl+D");
    Sep(&l, 130, 20);
    Row(&l, 130, 21, 33301, S(1732), "D-");
    Sep(&l, 130, 22);
    Row(&l, 130, 23, 33303, S(1733));
    return l;
}

// Position and item part for a while after the two submenus: position 9 carries item 10 (33546),
// but past the next separator position 13 carries item 13 (33549) again.
Lines LayoutMenu() {
    Lines l;
    Sub(&l, 1, 3, 131, 1735);
    Row(&l, 131, 1, 33537, "S1739\tAlt+7");
    Row(&l, 131, 2, 33538, "S1740\tAlt+0");
    Row(&l, 131, 3, 33539, "S1741\tAlt+9");
    Row(&l, 131, 4, 33540, "S1742\tCtrl+L");
    Sep(&l, 131, 5);
    Sub(&l, 131, 6, 141, 1855);
    // Submenu rows take their ids from their own menu and not from the parent: 36097 is 141 * 256
    // + 1.
    Rows(&l, 141, 1, 36097, 1856, 4);
    Sub(&l, 131, 7, 183, 1849);
    Rows(&l, 183, 1, 46849, 1850, 4);
    Sep(&l, 131, 8);
    Row(&l, 131, 9, 33546, "S1746\tCtrl+K");
    Row(&l, 131, 10, 33547, S(1747));
    Row(&l, 131, 11, 33548, S(6367));
    Sep(&l, 131, 12);
    Row(&l, 131, 13, 33549, S(1822));
    Sep(&l, 131, 14);
    Sub(&l, 131, 15, 182, 1839);
    Rows(&l, 182, 1, 46593, 1840, 9);
    return l;
}

// Positions equal item numbers up to 35; the last row breaks the run.
Lines ViewMenu() {
    Lines l;
    Sub(&l, 1, 4, 132, 1754);
    Row(&l, 132, 1, 33793, "S1755\tCtrl+R");
    Sep(&l, 132, 2);
    Row(&l, 132, 3, 33795, "S4013\tAlt+1");
    Row(&l, 132, 4, 33796, "S1757\tAlt+2");
    Row(&l, 132, 5, 33797, "S1758\tAlt+3");
    RowsOf(&l, 132, 6, 33798, {4012, 4014, 2139, 1759, 1760});
    Sep(&l, 132, 11);
    RowsOf(&l, 132, 12, 33804, {1769, 5312, 4397, 4398});
    Sep(&l, 132, 16);
    Row(&l, 132, 17, 33809, S(1761));
    // Submenus 140 and 148 are empty and greyed when built. Being empty does not grey a submenu by
    // itself: 12, 13, 14, 144 and 178 have no rows either and are enabled.
    Sub(&l, 132, 18, 140, 1863, "D-");
    Sub(&l, 132, 19, 148, 1861, "D-");
    Row(&l, 132, 20, 33812, S(4457));
    Sep(&l, 132, 21);
    Row(&l, 132, 22, 33814, "S1762\tAlt+[");
    Row(&l, 132, 23, 33815, "S1763\tAlt+]");
    Row(&l, 132, 24, 33816, S(1764));
    Row(&l, 132, 25, 33817, "S1765\tCtrl+F");
    Row(&l, 132, 26, 33818, "S1766\tAlt+4");
    Row(&l, 132, 27, 33819, "S1767\tAlt+6");
    RowsOf(&l, 132, 28, 33820, {1768, 4403, 4452});
    Sep(&l, 132, 31);
    Row(&l, 132, 32, 33824, S(1743));
    Sep(&l, 132, 33);
    Row(&l, 132, 34, 33826, "S4404\tCtrl+T");
    Row(&l, 132, 35, 33827, S(4405));
    Row(&l, 132, 36, 33852, S(3163));  // item 60, a direct row
    return l;
}

Lines WorkPlaneMenu() {
    Lines l;
    Sub(&l, 1, 5, 133, 1771);
    Row(&l, 133, 1, 34049, S(4547));
    Rows(&l, 133, 2, 34050, 1772, 8);
    Sep(&l, 133, 10);
    Row(&l, 133, 11, 34059, S(4548));
    Sub(&l, 133, 12, 12, 4549);
    Sub(&l, 133, 13, 13, 4550);
    Sub(&l, 133, 14, 14, 4665);
    Sep(&l, 133, 15);
    Row(&l, 133, 16, 34064, S(1744));
    Row(&l, 133, 17, 34065, "S1736\tCtrl+G");
    Row(&l, 133, 18, 34066, S(1781));
    Row(&l, 133, 19, 34067, S(4705));
    Sep(&l, 133, 20);
    // These three rows show literal texts and no string id. They are items 30 to 32 at positions
    // 21 to 23.
    Row(&l, 133, 21, 34078, "Turn About X Axis");
    Row(&l, 133, 22, 34079, "Turn About Y Axis");
    Row(&l, 133, 23, 34080, "Turn About Normal");
    return l;
}

// The menu goes three levels below the bar, as 207 and 208 hang under 187, which hangs under 134.
// The lines keep that nesting: the rows of 187 come between positions 1 and 2 of menu 134.
Lines PenMenu() {
    Lines l;
    Sub(&l, 1, 6, 134, 1784);
    Sub(&l, 134, 1, 187, 5202);
    Row(&l, 187, 1, 47873, S(3594));
    Sub(&l, 187, 2, 207, 5200, "D-");
    Sub(&l, 187, 3, 208, 5201, "D-");
    Sep(&l, 187, 4);
    Rows(&l, 187, 5, 47877, 4781, 9);
    // Menu 187 ends with this separator; nothing stands below it when the bar is built.
    Sep(&l, 187, 14);
    Sub(&l, 134, 2, 188, 1911);
    // The colour rows are named after the colours they give, as in every colour menu.
    Rows(&l, 188, 1, 48129, 1969, 8);
    Sep(&l, 188, 9);
    Row(&l, 188, 10, 48138, S(1920));
    Sub(&l, 134, 3, 189, 1896);
    Rows(&l, 189, 1, 48385, 1897, 8);
    Sep(&l, 189, 9);
    Rows(&l, 189, 10, 48394, 1905, 4);
    Sep(&l, 189, 14);
    Row(&l, 189, 15, 48399, S(1909));
    Sub(&l, 134, 4, 190, 1882);
    Rows(&l, 190, 1, 48641, 1883, 11);
    Sep(&l, 190, 12);
    Row(&l, 190, 13, 48653, S(1894));
    Sep(&l, 134, 5);
    Sub(&l, 134, 6, 191, 1880);
    Pictures(&l, 191, 1, 48897, kArrows);
    // Positions 7 to 9 carry items 6 to 8.
    Rows(&l, 134, 7, 34310, 1785, 3);
    Sep(&l, 134, 10);
    Sub(&l, 134, 11, 147, 1876);
    Row(&l, 147, 1, 37633, S(1877));
    Pictures(&l, 147, 2, 37634, {10102, 10103, 10104, 10105, 10106, 10107, 10108, 10109});
    Sep(&l, 147, 10);
    Row(&l, 147, 11, 37643, S(1878));
    Sub(&l, 134, 12, 192, 1865);
    Rows(&l, 192, 1, 49153, 1969, 8);
    Sep(&l, 192, 9);
    Row(&l, 192, 10, 49162, S(1874));
    // The shift by one that starts at position 7 goes on here: item 12 stands at position 13 and
    // item 13 at position 14.
    Row(&l, 134, 13, 34316, S(3158));
    Row(&l, 134, 14, 34317, S(3159));
    return l;
}

Lines TextMenu() {
    Lines l;
    Sub(&l, 1, 7, 135, 1789);
    // Menu 144 has no rows yet, so the next line belongs to the parent again.
    Sub(&l, 135, 1, 144, 1945);
    Sub(&l, 135, 2, 156, 1928);
    Rows(&l, 156, 1, 39937, 1929, 9);
    Sep(&l, 156, 10);
    Rows(&l, 156, 11, 39947, 1938, 5);
    Sep(&l, 156, 16);
    Row(&l, 156, 17, 39953, S(1943));
    Sub(&l, 135, 3, 146, 1922);
    Rows(&l, 146, 1, 37377, 1923, 4);
    Sep(&l, 135, 4);
    Rows(&l, 135, 5, 34565, 1790, 3);
    Sep(&l, 135, 8);
    RowsOf(&l, 135, 9, 34569, {2136, 288, 2137});
    return l;
}

// The rows of menu 176 from position 8 on: the separator and the tolerance display rows.
void ToleranceRows(Lines* l) {
    // The rows above must fill positions 1 to 7. Both forms of the menu do: seven decimal rows, or
    // one text row and six fractions. That is why the separator at 8 and items 9 to 16 can be
    // shared.
    Sep(l, 176, 8);
    RowsOf(l, 176, 9, 45065, {2030, 2031, 2032, 5260, 2033, 2034, 2035, 2036});
}

// The precision test cuts menu 176 out of these lines by count: four lines before it, then sixteen
// of its own. A row added to either part changes those numbers.
Lines DimensionMenu() {
    Lines l;
    Sub(&l, 1, 8, 136, 1794);
    Row(&l, 136, 1, 34817, S(1796));
    Sep(&l, 136, 2);
    Sub(&l, 136, 3, 176, 2023);
    Rows(&l, 176, 1, 45057, 2024, 6);
    // Item 7 has a literal text, unlike the six before it. Menu 177 uses the same six string ids
    // and has no seventh row.
    Row(&l, 176, 7, 45063, ".xxxxxx");
    ToleranceRows(&l);
    Sub(&l, 136, 4, 177, 3161);
    Rows(&l, 177, 1, 45313, 2024, 6);
    Sub(&l, 136, 5, 195, 2008);
    Row(&l, 195, 1, 49921, S(2009));
    // \xB0 is the degree sign as a single byte, and the escape ends there because x is no hex
    // digit. On the Qt side the same sign has to arrive as U+00B0.
    Row(&l, 195, 2, 49922, "xx\xB0xx'");
    Row(&l, 195, 3, 49923, "xx\xB0xx'xx\"");
    Rows(&l, 195, 4, 49924, 2012, 3);
    Sep(&l, 136, 6);
    Sub(&l, 136, 7, 174, 2002);
    Rows(&l, 174, 1, 44545, 2003, 4);
    Sub(&l, 136, 8, 178, 1945);
    Sub(&l, 136, 9, 179, 1985);
    Rows(&l, 179, 1, 45825, 1986, 9);
    Sep(&l, 179, 10);
    Rows(&l, 179, 11, 45835, 1995, 5);
    Sep(&l, 179, 16);
    Row(&l, 179, 17, 45841, S(2000));
    Sub(&l, 136, 10, 180, 1979);
    Rows(&l, 180, 1, 46081, 1980, 4);
    Sub(&l, 136, 11, 184, 2063);
    // The text ids skip 2066 and 2070 and end with 5101, while the commands run on without a gap
    // from 47105 to 47113.
    RowsOf(&l, 184, 1, 47105, {2064, 2065, 2067, 2068, 2069, 2071, 2072, 2073, 5101});
    Sep(&l, 136, 12);
    Sub(&l, 136, 13, 175, 1968);
    Rows(&l, 175, 1, 44801, 1969, 8);
    Sep(&l, 175, 9);
    Row(&l, 175, 10, 44810, S(1977));
    Sub(&l, 136, 14, 185, 1953);
    Rows(&l, 185, 1, 47361, 1954, 8);
    Sep(&l, 185, 9);
    Rows(&l, 185, 10, 47370, 1962, 4);
    Sep(&l, 185, 14);
    Row(&l, 185, 15, 47375, S(1966));
    Sub(&l, 136, 15, 186, 5693);
    Row(&l, 186, 1, 47617, S(4787), "EC");
    Sep(&l, 186, 2);
    Row(&l, 186, 3, 47619, S(5694));
    Sep(&l, 136, 16);
    Sub(&l, 136, 17, 163, 1951);
    Pictures(&l, 163, 1, 41729, kArrows);
    // The offset between position and item comes from the submenus and separators before it: 34833
    // is 136 * 256 + 17.
    Row(&l, 136, 18, 34833, S(1798));  // item 17 at position 18
    Sub(&l, 136, 19, 181, 1947);
    Rows(&l, 181, 1, 46337, 1948, 2);
    return l;
}

Lines InfoMenu() {
    Lines l;
    Sub(&l, 1, 9, 137, 1800);
    Rows(&l, 137, 1, 35073, 1801, 4);
    Sep(&l, 137, 5);
    Rows(&l, 137, 6, 35078, 1805, 4);
    Row(&l, 137, 10, 35082, S(3155));
    Sep(&l, 137, 11);
    RowsOf(&l, 137, 12, 35084, {3475, 3474, 4406});
    Sep(&l, 137, 15);
    Rows(&l, 137, 16, 35088, 1811, 2);
    Sep(&l, 137, 18);
    Sub(&l, 137, 19, 204, 3150);
    // The items of menu 204 are out of order: positions 1 to 5 carry items 8, 6, 7, 5 and 1. A
    // position can't be turned into a command by adding it to 204 * 256 here.
    Row(&l, 204, 1, 52232, S(5519));
    Row(&l, 204, 2, 52230, S(4646));
    Row(&l, 204, 3, 52231, S(5720));
    Row(&l, 204, 4, 52229, S(3153));
    Row(&l, 204, 5, 52225, S(3154));
    return l;
}

// The catalogue row, item 10, moves the later rows down by one, so p counts them from position 10
// on. The commands don't move: item 18 stands at position 16 without the catalogue and at 17 with
// it.
Lines WindowMenu(bool catalogue) {
    Lines l;
    Sub(&l, 1, 10, 138, 1813);
    RowsOf(&l, 138, 1, 35329, {1814, 1577, 1815, 1816, 1610, 3162, 1821, 1823, 3156});
    int p = 10;
    if (catalogue)
        Row(&l, 138, p++, 35338, S(3157));
    Sep(&l, 138, p++);
    RowsOf(&l, 138, p, 35340, {1818, 1819, 4212, 3164});
    p += 4;
    Row(&l, 138, p++, 35344, "S1817");
    Row(&l, 138, p++, 35346, "S1731\tCtrl+I");  // item 18 before item 17
    Row(&l, 138, p++, 35345, S(1724));
    RowsOf(&l, 138, p, 35347, {1820, 4430, 5203, 4706});
    p += 4;
    Sep(&l, 138, p++);
    Row(&l, 138, p++, 35352, S(4407));
    Row(&l, 138, p++, 35451, S(5543));  // item 123
    Sep(&l, 138, p++);
    Rows(&l, 138, p, 35353, 1824, 2);
    p += 2;
    Sep(&l, 138, p++);
    Row(&l, 138, p, 35356, S(1826));
    return l;
}

// Item numbers start at 4 here, so position 1 carries 139 * 256 + 4 = 35588 and the third row is
// 35590. Position 7 carries item 26 between items 9 and 10.
Lines RenderMenu() {
    Lines l;
    Sub(&l, 1, 11, 139, 1829);
    RowsOf(&l, 139, 1, 35588, {3166, 3167, 3168, 4419, 4420, 3169});
    Row(&l, 139, 7, 35610, S(5349));
    RowsOf(&l, 139, 8, 35594, {3170, 3171, 5950});
    Sep(&l, 139, 11);
    RowsOf(&l, 139, 12, 35598, {5428, 5455, 5456});
    Sep(&l, 139, 15);
    RowsOf(&l, 139, 16, 35601, {3172, 3173, 5429, 5433, 5957, 3165});
    Sep(&l, 139, 22);
    Row(&l, 139, 23, 35611, S(5970));
    return l;
}

// The block is the same with and without the movie library. Just its position changes, starting at
// 11 or at 2, while the commands stay 51723 to 51725.
void JournalRows(Lines* l, int pos) {
    Sep(l, 202, pos);
    Row(l, 202, pos + 1, 51723, "Record Journal...");
    Row(l, 202, pos + 2, 51724, "Stop Journal", "D-");
    Row(l, 202, pos + 3, 51725, "Play Journal...");
}

// library stands for a movie writer being set while the bars are built.
Lines MovieMenu(bool library) {
    Lines l;
    Sub(&l, 1, 12, 202, 2099);
    if (library) {
        Rows(&l, 202, 1, 51713, 2100, 3);
        // Item 14 stands between items 3 and 4, so the next rows are items 4 and 5 at positions 5
        // and 6.
        Row(&l, 202, 4, 51726, S(5430));
        Rows(&l, 202, 5, 51716, 2103, 2);
        Sep(&l, 202, 7);
        Row(&l, 202, 8, 51719, S(4423));
        // Item 8 is greyed until a capture runs; starting one enables it and greys items 7 and 9,
        // and stopping turns that round.
        Row(&l, 202, 9, 51720, S(4424), "D-");
        Row(&l, 202, 10, 51721, S(4425));
        JournalRows(&l, 11);
    } else {
        // The same command as the first row of the long menu, but with another text.
        Row(&l, 202, 1, 51713, S(4426));
        JournalRows(&l, 2);
    }
    return l;
}

// Without entries from help.ini nothing stands above the separator, so it comes first. The row
// after it has the fixed item 128 (142 * 256 + 128 = 36480), well clear of the numbers that
// help.ini rows get from 1 on.
Lines HelpMenu(int barPosition) {
    Lines l;
    Sub(&l, 1, barPosition, 142, 1834);
    Sep(&l, 142, 1);
    Row(&l, 142, 2, 36480, S(1837));
    return l;
}

// The parts must be joined in bar order, as the comparison goes line by line. Each switch touches
// a single menu: cam File, catalogue Window and library Movie.
Lines MainBar(bool cam, bool catalogue, bool library) {
    Lines all;
    for (const Lines& part :
         {FileMenu(cam), EditMenu(), LayoutMenu(), ViewMenu(), WorkPlaneMenu(), PenMenu(), TextMenu(),
          DimensionMenu(), InfoMenu(), WindowMenu(catalogue), RenderMenu(), MovieMenu(library), HelpMenu(13)})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Quit stands at position 4 here but keeps item 22, so both bars send the same command for it.
Lines EmptyBar() {
    Lines l;
    Sub(&l, 1, 1, 129, 1701);
    Row(&l, 129, 1, 33025, "S1702\tCtrl+N");
    Row(&l, 129, 2, 33026, "S1703\tCtrl+O");
    Sep(&l, 129, 3);
    Row(&l, 129, 4, 33046, "S1716\tCtrl+Q");
    Lines help = HelpMenu(2);
    l.insert(l.end(), help.begin(), help.end());
    // The empty bar's root is bar 2.
    for (std::string& line : l)
        if (line.rfind("1.", 0) == 0)
            line = "2." + line.substr(2);
    // "1.1 >129" becomes "2.1 >129". Lines such as "129.1" and "142.1" don't begin with "1." and
    // stay as they are, because both bars use the same numbers for these menus.
    return l;
}

// Only the first differing line is reported: one lost row shifts all lines after it, and each of
// them would fail as well. If one list is just the beginning of the other, the size check alone
// fails.
void ExpectSame(const Lines& got, const Lines& expected) {
    EXPECT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
        if (got[i] != expected[i]) {
            ADD_FAILURE() << "first difference at row " << i << ": got \"" << got[i] << "\", expected \""
                          << expected[i] << "\"";
            return;
        }
}

// The accelerators registered for a key from entry `from` on (the list only
// grows), as their command ids in order.
std::vector<int> CommandsOfKey(size_t from, uint16_t key, uint8_t flags) {
    // Key and flags must both match exactly, so a key registered with FVIRTKEY is not found when
    // asked for without it.
    std::vector<int> commands;
    for (size_t i = from; i < win_AcceleratorCount(); ++i) {
        ACCEL a = win_AcceleratorAt(i);
        if (a.key == key && a.fVirt == flags)
            commands.push_back(a.cmd);
    }
    return commands;
}

class MenuBarsTest : public MenuTest {};

// A movie library that is there but never starts.
struct NoWriter : MovieWriter {
    // The long Movie menu needs a writer to be set, not one that can start, and these tests start
    // no capture.
    bool Start(int32_t, int32_t) override { return false; }
    int32_t FrameRate() const override { return 1; }
    void AddFrame(const QImage&, int32_t) override {}
    void Finish() override {}
};

TEST_F(MenuBarsTest, BothBarsHoldEveryRowOfTheMenuTables) {
    menu_BuildMenuBars();
    ASSERT_TRUE(gMainMenuBar && gEmptyMenuBar);
    // The bar's number is what the walk prints before the top-level positions, "1.1" against
    // "2.1".
    EXPECT_EQ(gMainMenuBar->GetNumber(), 1);
    EXPECT_EQ(gEmptyMenuBar->GetNumber(), 2);
    ExpectSame(Walk(gMainMenuBar), MainBar(false, false, false));
    ExpectSame(Walk(gEmptyMenuBar), EmptyBar());

    // A second build changes nothing, the accelerator table included.
    const size_t accelerators = win_AcceleratorCount();
    // Kept to show that the second build leaves the bar object itself in place, so pointers to it
    // stay good, and registers no key twice.
    kelMenuBar* main = gMainMenuBar;
    menu_BuildMenuBars();
    EXPECT_EQ(gMainMenuBar, main);
    EXPECT_EQ(win_AcceleratorCount(), accelerators);
    ExpectSame(Walk(gMainMenuBar), MainBar(false, false, false));
}

// The three switches must be set before the build, since that is when the rows are chosen.
TEST_F(MenuBarsTest, ConditionalRowsFollowTheCamProgramTheCatalogueAndTheMovieLibrary) {
    NoWriter writer;
    menus_.cam = true;
    menus_.catalogue = true;
    movie_SetWriter(&writer);
    menu_BuildMenuBars();
    // The writer is a local of this test and must not stay registered. The walk that follows still
    // finds the library rows, so they are decided while building and not when the menu is read.
    movie_SetWriter(nullptr);
    ExpectSame(Walk(gMainMenuBar), MainBar(true, true, true));
    // With the catalogue: Window positions 17 and 18 carry items 18 and 17, position 25 item 123.
    const HMENU window = gMainMenuBar->GetMenu()->FindSubMenu(MENUID_WINDOW)->GetHandle();
    // Here the ids are read through the window menu's handle, with the same positions from 1 on as
    // in the walk.
    EXPECT_EQ(win_GetMenuItemId(window, 17), 35346);
    EXPECT_EQ(win_GetMenuItemId(window, 18), 35345);
    EXPECT_EQ(win_GetMenuItemId(window, 25), 35451);
}

TEST_F(MenuBarsTest, TheAcceleratorTableTakesTheRowsKeysInBuildOrder) {
    // Entries of earlier builds stay in the table, so the searches below start behind them.
    const size_t before = win_AcceleratorCount();
    menu_BuildMenuBars();
    // Without new entries, the check below that expects an empty list would prove nothing.
    EXPECT_GT(win_AcceleratorCount(), before);
    // Ctrl+L is Layout item 4's alone: one shortcut per row, one row per shortcut.
    EXPECT_EQ(CommandsOfKey(before, 'L' - 64, FCONTROL), (std::vector<int>{33540}));
    // The empty bar registers its File keys again, with the same commands.
    EXPECT_EQ(CommandsOfKey(before, 'N' - 64, FCONTROL), (std::vector<int>{33025, 33025}));
    EXPECT_EQ(CommandsOfKey(before, 'O' - 64, FCONTROL), (std::vector<int>{33026, 33026}));
    EXPECT_EQ(CommandsOfKey(before, 'Q' - 64, FCONTROL), (std::vector<int>{33046, 33046}));
    // No bare character is an accelerator: it would take the character from every field.
    EXPECT_EQ(CommandsOfKey(before, '~', 0), (std::vector<int>{}));
    // F4 has no character, so this key is looked up by its virtual key code. The Alt keys below
    // are plain characters with FALT.
    EXPECT_EQ(CommandsOfKey(before, 0x73 /* VK_F4 */, FVIRTKEY | FCONTROL), (std::vector<int>{33028}));
    EXPECT_EQ(CommandsOfKey(before, '7', FALT), (std::vector<int>{33537}));
    EXPECT_EQ(CommandsOfKey(before, '[', FALT), (std::vector<int>{33814}));
}

TEST_F(MenuBarsTest, CtrlF4ReachesItsRowThroughTheAcceleratorTableAndATildeNone) {
    menu_BuildMenuBars();
    gMainMenuBar->SetActive(true);
    QWidget* surface = qwin_Widget(frame_);
    ASSERT_TRUE(surface);
    // The tilde goes first: had it reached a row, its call would stand in the list before that of
    // Ctrl+F4.
    QTest::keyClick(surface, '~');
    Drain();
    QTest::keyClick(surface, Qt::Key_F4, Qt::ControlModifier);
    // Drained before the list is read, so that a command still waiting in the queue is counted
    // too.
    Drain();
    EXPECT_EQ(menus_.calls, (std::vector<std::string>{"command 129 4"}));
}

// A row whose command the services say has nothing behind it is built
// greyed for good; so is a direct row whose function has nothing behind it.
TEST_F(MenuBarsTest, RowsWithNothingBehindThemAreBuiltGreyed) {
    // Set before the build, which decides the greying. The first two rows are named by command id;
    // the direct one, View item 60, is named by its function.
    menus_.unavailable = {kel_CommandId(MENUID_VIEW, 32), kel_CommandId(MENUID_FILE, 14)};
    menus_.unavailableDirect = {MenuDirect::AmbientLight};
    menu_BuildMenuBars();
    gMainMenuBar->SetActive(true);
    kelMenu* top = gMainMenuBar->GetMenu();
    for (int32_t id :
         {kel_CommandId(MENUID_VIEW, 32), kel_CommandId(MENUID_FILE, 14), kel_CommandId(MENUID_VIEW, 60)}) {
        kelMenuItem* row = top->FindItem(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_FALSE(row->IsEnabled()) << row->GetText();
        // Enabling the row must have no effect, or code that switches rows on later would offer a
        // command that does nothing.
        gMainMenuBar->EnableItem(kel_CommandMenu(id), kel_CommandItem(id), true);
        EXPECT_FALSE(row->IsEnabled()) << row->GetText() << " stays greyed";
    }
    // The other way round: rows with a command behind them stay enabled in both bars, so the
    // greying is not general.
    EXPECT_TRUE(top->FindItem(kel_CommandId(MENUID_VIEW, 1))->IsEnabled());
    EXPECT_TRUE(top->FindItem(kel_CommandId(MENUID_FILE, 1))->IsEnabled());
    EXPECT_TRUE(gEmptyMenuBar->GetMenu()->FindItem(kel_CommandId(MENUID_FILE, 1))->IsEnabled());
}

// Every accelerator of the main bar stands on exactly one row, and no row
// shows a key text without a modifier.
TEST_F(MenuBarsTest, EachShortcutIsShownOnOneRowAndCarriesAModifier) {
    menu_BuildMenuBars();
    // From the key text after the tab to the texts of the rows that show it; "S1703\tCtrl+O" adds
    // "S1703" under "Ctrl+O".
    std::map<std::string, std::vector<std::string>> rowsOfKey;
    // A std::function, because the walk calls itself for submenus. The main bar alone is walked:
    // the empty bar shows the same File keys again, and they would count as duplicates.
    std::function<void(const kelMenu*)> walk = [&](const kelMenu* menu) {
        for (int32_t p = 1; p <= menu->GetEntryCount(); ++p) {
            if (const kelMenu* sub = menu->SubMenuAt(p)) {
                walk(sub);
                continue;
            }
            const kelMenuItem* row = menu->ItemAt(p);
            char text[256];
            // Passes over separators, which have no item or id 0, and rows whose text can't be
            // read.
            if (row == nullptr || row->GetId() == 0 ||
                !win_GetMenuItemText(menu->GetHandle(), static_cast<int16_t>(p), text, sizeof text))
                continue;
            const std::string shown = text;
            const size_t tab = shown.find('\t');
            if (tab == std::string::npos)
                continue;
            const std::string key = shown.substr(tab + 1);
            EXPECT_TRUE(key.rfind("Ctrl+", 0) == 0 || key.rfind("Alt+", 0) == 0 ||
                        key.rfind("Shift+", 0) == 0)
                << shown;
            rowsOfKey[key].push_back(shown.substr(0, tab));
        }
    };
    walk(gMainMenuBar->GetMenu());
    // With no keys found, the loop below would pass without checking anything.
    ASSERT_FALSE(rowsOfKey.empty());
    for (const auto& [key, rows] : rowsOfKey)
        EXPECT_EQ(rows.size(), 1u) << key << " is shown on " << rows.size() << " rows";
}

// Ordinary ids are logged as menu and item: 35451 - 138 * 256 is 123. Direct rows log the function
// and its two arguments, so 35590 and 35610 reach the same function with 3 and -1. The order of
// the log is the order of the calls.
TEST_F(MenuBarsTest, OrdinaryRowsReachTheDispatcherAndDirectRowsTheirFunctions) {
    menu_BuildMenuBars();
    gMainMenuBar->Invoke(33028);   // File item 4
    gMainMenuBar->Invoke(35451);   // Window item 123
    gMainMenuBar->Invoke(35590);   // Render row 3: render view in mode 3
    gMainMenuBar->Invoke(35610);   // render view in mode -1
    gMainMenuBar->Invoke(34317);   // Pen item 13: the cross-hatch handler with (1, 0)
    gMainMenuBar->Invoke(33852);   // View item 60
    gEmptyMenuBar->Invoke(33046);  // the empty bar's Quit: the same command
    EXPECT_EQ(menus_.calls,
              (std::vector<std::string>{"command 129 4", "command 138 123",
                                        "direct " + std::to_string(int(MenuDirect::RenderView)) + " 3 0",
                                        "direct " + std::to_string(int(MenuDirect::RenderView)) + " -1 0",
                                        "direct " + std::to_string(int(MenuDirect::CrossHatch)) + " 1 0",
                                        "direct " + std::to_string(int(MenuDirect::AmbientLight)) + " 0 0",
                                        "command 129 22"}));
}

TEST_F(MenuBarsTest, TheDegreeSignIsShownAsUnicode) {
    menu_BuildMenuBars();
    gMainMenuBar->SetActive(true);
    QMenuBar* shown = qwin_OuterWidget(frame_)->findChild<QMenuBar*>();
    ASSERT_TRUE(shown);
    bool found = false;
    // The row sits in a submenu of a submenu (195 under 136), so the search has to go down through
    // the menus.
    std::function<void(QMenu*)> look = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            // The literal is decoded to U+00B0. If the byte 0xB0 were taken for UTF-8, the text
            // would hold a replacement character and not match.
            if (a->text() == QString::fromUtf8("xx\u00B0xx'xx\""))
                found = true;
            if (a->menu())
                look(a->menu());
        }
    };
    for (QAction* a : shown->actions())
        if (a->menu())
            look(a->menu());
    EXPECT_TRUE(found);
}

TEST_F(MenuBarsTest, ThePrecisionMenuIsFractionalOrDecimal) {
    // Without the main bar the fractional rows keep the texts they were appended with.
    {
        // A menu outside both bars, whose rows come out with the same commands as in the bar,
        // 45057 and up. The block ends its life before the bars are built.
        kelMenu alone("precision", MENUID_PRECISION * 256);
        menu_FillPrecisionMenu(&alone, 1);
        Lines got, expected;
        WalkMenu(&alone, &got);
        Row(&expected, 176, 1, 45057, S(3270));
        const char* appended[] = {"1-2", "1-4", "1-8", "1-16", "1-32", "1-64"};
        for (int i = 0; i < 6; ++i)
            Row(&expected, 176, 2 + i, 45058 + i, appended[i]);
        ToleranceRows(&expected);
        ExpectSame(got, expected);
    }
    // In the main bar, as the dimension tools rebuild it: the rows shown as fractions.
    menu_BuildMenuBars();
    kelMenu* precision = gMainMenuBar->GetMenu()->FindSubMenu(MENUID_PRECISION);
    ASSERT_TRUE(precision);
    // Removes the rows from position 1 on, which empties the menu but keeps the object, so the
    // pointer can be filled again.
    gMainMenuBar->TruncateMenu(MENUID_PRECISION, 1);
    EXPECT_EQ(precision->GetItemCount(), 0);
    menu_FillPrecisionMenu(precision, 1);
    Lines got, expected;
    WalkMenu(precision, &got);
    Row(&expected, 176, 1, 45057, S(3270));
    // In the bar the fractions show a slash where the menu on its own has a hyphen; commands and
    // positions are the same.
    const char* shown[] = {"1/2", "1/4", "1/8", "1/16", "1/32", "1/64"};
    for (int i = 0; i < 6; ++i)
        Row(&expected, 176, 2 + i, 45058 + i, shown[i]);
    ToleranceRows(&expected);
    ExpectSame(got, expected);
    // And back to decimal.
    gMainMenuBar->TruncateMenu(MENUID_PRECISION, 1);
    menu_FillPrecisionMenu(precision, 0);
    // WalkMenu adds to the list, so the old rows have to go first.
    got.clear();
    WalkMenu(precision, &got);
    Lines decimal = DimensionMenu();
    decimal.erase(decimal.begin(), decimal.begin() + 4);  // the Dimension rows before menu 176's
    // Keeps seven decimal rows, the separator and eight tolerance rows of menu 176, and drops the
    // rest of the Dimension lines.
    decimal.resize(16);
    ExpectSame(got, decimal);
}

// Two builds pass through both sides of the conditions: cam and catalogue without a library, then
// a library without the other two. The bars must be deleted in between, because a build with bars
// in place changes nothing.
TEST_F(MenuBarsTest, EveryTextIdOfTheMenusHasItsEnglishText) {
    menus_.cam = true;
    menus_.catalogue = true;
    menu_BuildMenuBars();
    DeleteBars();
    menus_.cam = menus_.catalogue = false;
    NoWriter writer;
    movie_SetWriter(&writer);
    menu_BuildMenuBars();
    movie_SetWriter(nullptr);
    std::set<uint32_t> ids = menus_.ids;
    // The Tutorials menu's (built only with tutorials), the fractional
    // precision row's, and the message of the Movie menu without library.
    ids.insert({5808, 5809, 5810, 5811, 3270, 4440});
    std::ifstream master(std::string(TORVEX_SOURCE_DATA_DIR) + "/Strings/win/Master_Strings_English USA.txt");
    std::vector<std::string> lines;
    // Cuts the carriage return of Windows line ends. For an empty line find_last_not_of gives
    // npos, and npos + 1 wraps to 0, so the result is empty.
    for (std::string line; std::getline(master, line);)
        lines.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
    for (uint32_t id : ids) {
        // Text n is line n, counted from 1. A file that can't be opened is caught here too, as
        // lines is then empty.
        ASSERT_LE(id, lines.size());
        const std::string& text = lines[id - 1];
        // A line that holds just its own number in brackets, such as "[1702]" for 1702, counts as
        // having no text.
        EXPECT_TRUE(!text.empty() && text != "[" + std::to_string(id) + "]")
            << "string " << id << " has no text";
    }
}

}  // namespace
}  // namespace torvex::test
