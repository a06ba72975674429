// Tree rows drawn into an image and probed pixel by pixel: the tree lines of
// each indent column, the expander boxes and leaf marks, the label's colour
// and selection highlight, the icons from their bitmaps, the badges, the
// check box in its four looks, and the calling protocol of the column steps.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/ui/tree/tree.h"
#include "modeling/ui/tree/tree_draw.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_skin.h"
#include "modeling/win2d/win2d_skin_services.h"
#include "modeling/win2d/win2d_text.h"
#include "tests/win2d/win2d_fixture.h"

namespace torvex::test {
namespace {

// A background no system colour has, so that every line shows.
constexpr uint32_t kGround = 0xFF4080C0u;

uint32_t System(int code) {
    Color8 c;
    win2d_GetSystemColor(code, &c);
    return 0xFF000000u | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
}

// The pen palette entries the badges use, each a colour of its own.
class PaletteServices : public Win2dServices {
  public:
    Color8 PaletteEntry(int n) const override { return Color8(static_cast<uint8_t>(10 * n), 200, 30); }
};

// Logs the column steps it is asked for and answers as the test says.
class ProtocolItem : public kelTreeItem {
  public:
    ProtocolItem() : kelTreeItem("p", 0, 0, 0) {}
    int16_t DrawIcon(int16_t phase, const kelRect& rect) override {
        log.push_back("icon " + std::to_string(phase) + " " + std::to_string(rect.left));
        return iconAnswer;
    }
    int16_t DrawLabel(int16_t phase, const kelRect& rect) override {
        log.push_back("label " + std::to_string(phase) + " " + std::to_string(rect.left) + ".." +
                      std::to_string(rect.right));
        return 2;
    }
    int16_t DrawTrailer(int16_t phase, const kelRect& rect) override {
        log.push_back("trailer " + std::to_string(phase) + " " + std::to_string(rect.left));
        return kelTreeItem::DrawTrailer(phase, rect);
    }
    int16_t DrawRowFrame(int16_t phase, const kelRect& rect) override {
        log.push_back("frame " + std::to_string(phase));
        return kelTreeItem::DrawRowFrame(phase, rect);
    }
    int16_t iconAnswer = 2;
    std::vector<std::string> log;
};

// Skins the tree element; its pictures are the bitmaps as they are.
class SkinnedTree : public SkinServices {
  public:
    bool IsElementSkinned(int element) const override { return element == SKIN_ELEMENT_TREE; }
    bool BuildSkinPicture(int32_t id, int32_t variant, int element) override {
        if (!builds || element != SKIN_ELEMENT_TREE)
            return false;
        built.push_back(id);
        return StoreSkinPict(id, variant, 5);
    }
    bool builds = true;
    std::vector<int32_t> built;
};

class TreeDrawTest : public Win2dTest {
  protected:
    void SetUp() override {
        Win2dTest::SetUp();
        font_SetFamilySource([] { return std::vector<FontFamilyInfo>{{"Liberation Sans", true}}; });
        font_LoadFonts();
        win2d_SetServices(&palette_);
        NewImage(200, 23, kGround);
    }
    void TearDown() override {
        CurrentLayerTable = nullptr;
        font_SetFamilySource(nullptr);
        Win2dTest::TearDown();
    }
    // Draws the item's row over the whole image, cleared first.
    void DrawRow(kelTreeItem* item, int16_t check = 0, int16_t trailer = 0) {
        image_.fill(kGround);
        item->DrawRow(check, trailer, kelRect(0, 0, 199, 22));
    }
    PaletteServices palette_;
};

TEST_F(TreeDrawTest, LinesOfEachIndentColumn) {
    kelTree tree(0, 0);
    kelTreeItem* a = tree.AddItem(new kelTreeItem("a", 0, 0, 0), true);
    tree.AddItem(new kelTreeItem("b", 0, 0, 0), true);
    kelTreeItem* a1 = a->AddChild(new kelTreeItem("a1", 0, 0, 0), true);
    kelTreeItem* leaf = a1->AddChild(new kelTreeItem("leaf", 0, 0, 0), true);
    a->SetExpanded(1, false, nullptr);
    a1->SetExpanded(1, false, nullptr);
    const uint32_t light = System(7), dark = System(5), face = System(8);

    // The row of the leaf: columns 0..21 (a), 22..43 (a1), 44..65 (its own).
    DrawRow(leaf);
    EXPECT_EQ(Pixel(11, 0), light) << "a has a next sibling: its line passes through";
    EXPECT_EQ(Pixel(12, 22), dark);
    EXPECT_EQ(Pixel(33, 3), kGround) << "a1 has none: nothing in its column";
    EXPECT_EQ(Pixel(33, 20), kGround);
    EXPECT_EQ(Pixel(55, 0), light) << "up to the centre: the item has a parent";
    EXPECT_EQ(Pixel(55, 20), kGround) << "no line down without a next sibling";
    EXPECT_EQ(Pixel(62, 11), light) << "the right-hand connector";
    EXPECT_EQ(Pixel(62, 12), dark);
    EXPECT_EQ(Pixel(52, 8), light) << "the leaf mark: a raised 7 x 7 square";
    EXPECT_EQ(Pixel(58, 14), dark);
    EXPECT_EQ(Pixel(55, 11), face);
    EXPECT_EQ(Pixel(51, 11), kGround);
    EXPECT_EQ(leaf->ConnectorX(), 55);
    EXPECT_EQ(leaf->ConnectorY(), 11);

    // A first top-level item alone: the right connector and the leaf mark only.
    kelTree lone(0, 0);
    kelTreeItem* only = lone.AddItem(new kelTreeItem("only", 0, 0, 0), true);
    DrawRow(only);
    EXPECT_EQ(Pixel(11, 2), kGround);
    EXPECT_EQ(Pixel(11, 20), kGround);
    EXPECT_EQ(Pixel(17, 11), light);
    EXPECT_EQ(Pixel(8, 8), light);

    // An expander: a raised 11 x 11 box with a minus, and a plus when collapsed.
    const uint32_t text = System(3);
    for (int16_t expanded : {0, 1}) {
        a->SetExpanded(expanded, false, nullptr);
        DrawRow(a);
        EXPECT_EQ(Pixel(6, 6), light);
        EXPECT_EQ(Pixel(16, 16), dark);
        EXPECT_EQ(Pixel(9, 11), text) << "the minus";
        EXPECT_EQ(Pixel(11, 9), expanded ? face : text) << "the bar of the plus";
        EXPECT_EQ(Pixel(11, 20), light) << "b follows";
        EXPECT_EQ(Pixel(11, 2), kGround) << "a first top-level item has no line up";
    }

    // Item flag 0x8000: no right-hand connector while expanded.
    a->SetItemFlags(KEL_TREEITEM_HIDE_RIGHT_EXPANDED);
    for (int16_t expanded : {0, 1}) {
        a->SetExpanded(expanded, false, nullptr);
        DrawRow(a);
        EXPECT_EQ(Pixel(19, 11), expanded ? kGround : light);
    }
}

// Icons come from their bitmaps, centred in the icon column without their
// 2-pixel border and with the key colour left out: the open icon while the
// branch is expanded, the closed one otherwise, and an item without icons
// shows its parent's.
TEST_F(TreeDrawTest, IconsOpenClosedAndInherited) {
    const std::string folder = FILE_GetProgramDataFolder() + "Bitmaps/";
    FILE_CreateFolder(folder);
    constexpr uint32_t kClosed = 0xFFC00000u, kOpen = 0xFF00A000u;
    for (const auto& [id, colour] : {std::pair<int, uint32_t>{9101, kClosed}, {9102, kOpen}}) {
        QImage icon(16, 16, QImage::Format_RGB32);
        icon.fill(colour);
        icon.setPixel(5, 5, qRgb(217, 217, 243));  // the key colour, inside the 2-pixel border
        ASSERT_TRUE(icon.convertToFormat(QImage::Format_RGB888)
                        .save(QString::fromStdString(folder + std::to_string(id) + ".bmp"), "BMP"));
    }
    kelTree tree(0, 0);
    kelTreeItem* branch = tree.AddItem(new kelTreeItem("branch", 0, 9102, 9101), true);
    kelTreeItem* leaf = branch->AddChild(new kelTreeItem("leaf", 0, 0, 0), true);
    // The pixels of a colour inside a column, and where the first one lies.
    const auto count = [this](int left, uint32_t colour, QPoint* first) {
        int n = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = left; x < left + 22; ++x)
                if (Pixel(x, y) == colour && n++ == 0)
                    *first = QPoint(x, y);
        return n;
    };
    QPoint at;
    DrawRow(branch);
    EXPECT_EQ(count(22, kClosed, &at), 143)
        << "collapsed: the closed icon, 12 x 12 less its key-coloured pixel";
    EXPECT_EQ(at.y(), 5) << "centred: (23 - 16) / 2 rows down, then the border";
    EXPECT_GE(at.x(), 25);
    EXPECT_LE(at.x() + 11, 43) << "inside the column";
    EXPECT_EQ(Pixel(at.x() + 3, at.y() + 3), kGround) << "the key colour is transparent";
    branch->SetExpanded(1, false, nullptr);
    DrawRow(branch);
    EXPECT_EQ(count(22, kOpen, &at), 143) << "expanded: the open icon";
    EXPECT_EQ(count(22, kClosed, &at), 0);
    DrawRow(leaf);
    EXPECT_EQ(count(44, kClosed, &at), 143) << "the leaf shows its parent's icon one column in";

    // With the tree element skinned, the skinned picture (built on first use)
    // is stretched from three pixels left of the column to four right of it;
    // when none can be built the plain bitmap is drawn.
    SkinnedTree skins;
    skin_SetServices(&skins);
    DrawRow(branch);
    EXPECT_EQ(skins.built, std::vector<int32_t>{9102});
    EXPECT_EQ(Pixel(20, 11), kOpen) << "left of the column";
    EXPECT_EQ(Pixel(46, 11), kOpen) << "right of it";
    EXPECT_EQ(Pixel(48, 2), kGround);
    DrawRow(branch);
    EXPECT_EQ(skins.built.size(), 1u) << "kept in the cache";
    skins.builds = false;
    DrawRow(leaf);
    EXPECT_EQ(count(44, kClosed, &at), 143) << "no skinned picture: the bitmap";
    skin_SetServices(nullptr);
    ClearSkinPicts();
}

TEST_F(TreeDrawTest, ConnectorFromTheParentsExpander) {
    kelTree tree(0, 0);
    kelTreeItem* parent = tree.AddItem(new kelTreeItem("parent", 0, 0, 0), true);
    kelTreeItem* child = parent->AddChild(new kelTreeItem("child", 0, 0, 0), true);
    parent->SetExpanded(1, false, nullptr);
    child->SetItemFlags(KEL_TREEITEM_PARENT_CONNECTOR);
    // The parent's row first (as painting does), then the child's row one row lower.
    NewImage(200, 46, kGround);
    parent->DrawRow(0, 0, kelRect(0, 0, 199, 22));
    child->DrawRow(0, 0, kelRect(0, 23, 199, 45));
    const uint32_t light = System(7);
    // The child's own column centre is (33, 34); the parent's (11, 11).
    EXPECT_EQ(Pixel(20, 34), light) << "across from the parent's column";
    EXPECT_EQ(Pixel(11, 30), light) << "down from below the parent's box";
    EXPECT_EQ(Pixel(11, 17), light) << "the line starts 6 pixels below the parent's centre";

    // Without a parent item the connector is logged and skipped.
    kelTree lone(0, 0);
    kelTreeItem* top = lone.AddItem(new kelTreeItem("top", 0, 0, 0), true);
    top->SetItemFlags(KEL_TREEITEM_PARENT_CONNECTOR);
    DrawRow(top);
    EXPECT_EQ(Pixel(17, 11), light) << "the rest of the column is drawn";
}

TEST_F(TreeDrawTest, LabelColourAndHighlight) {
    auto layers = std::make_unique<LayerClass>(1, 0);
    CurrentLayerTable = layers.get();
    const std::string dimension = layers->GetName(layers->GetDimensionLayer());
    ASSERT_FALSE(dimension.empty());
    kelTree tree(0, 0);
    kelTreeItem* item = tree.AddItem(new kelTreeItem(dimension.c_str(), 0, 0, 0), true);
    DrawRow(item);
    EXPECT_EQ(item->GetTextColor(), Color8(0, 0, 255)) << "the exact name of the dimension layer";
    std::string other = dimension;
    for (char& c : other)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    item->SetText(other.c_str());
    DrawRow(item);
    Color8 windowText;
    win2d_GetSystemColor(3, &windowText);
    EXPECT_EQ(item->GetTextColor(), windowText) << "in other case it is an ordinary label";

    // The label column starts at 44 (indent 22, no icon); the highlight
    // inverts from two pixels in to six past the text, or to the column's edge.
    item->SetText("abc");
    item->SetSelected(1);
    win2d_SetFont(0, 10, 0x80);
    const int16_t w = win2d_TextWidth("abc", nullptr);
    DrawRow(item);
    const int highlightEnd = 22 + 1 + w + 6;  // exclusive
    EXPECT_EQ(Pixel(24, 10), ~kGround | 0xFF000000u) << "inverted from the column's left + 2";
    EXPECT_EQ(Pixel(23, 10), kGround);
    EXPECT_EQ(Pixel(highlightEnd - 1, 4), ~kGround | 0xFF000000u);
    EXPECT_EQ(Pixel(highlightEnd, 4), kGround);
    EXPECT_EQ(Pixel(40, 2), kGround) << "rows 3 to bottom - 3 only";
    EXPECT_EQ(Pixel(highlightEnd - 1, 20), kGround);
    item->SetItemFlags(KEL_TREEITEM_OWN_FLAGS | KEL_TREEITEM_WIDE_HIGHLIGHT);
    DrawRow(item);
    EXPECT_EQ(Pixel(198, 10), ~kGround | 0xFF000000u) << "to the column's right edge";
    EXPECT_EQ(Pixel(199, 10), kGround);
}

TEST_F(TreeDrawTest, CheckBoxLooks) {
    kelTree tree(0, 0);
    auto* parent = static_cast<kelTreeItemChecked*>(tree.AddItem(new kelTreeItemChecked("p", 0), true));
    auto* child = static_cast<kelTreeItemChecked*>(parent->AddChild(new kelTreeItemChecked("c", 0), true));
    parent->AddChild(new kelTreeItemChecked("d", 0), true);
    const uint32_t face = System(8), light = System(7), dark = System(5);
    // The box of a 22-pixel check column: corners (6, 5) and (17, 18), centre (11, 11).
    struct Case {
        const char* name;
        kelTreeItemChecked* item;
        bool parentChecked, childChecked, expanded;
        uint32_t centreTop;  // (11, 7): inside the square, outside the bow tie
        uint32_t leftWing;   // (7, 11)
    } cases[] = {
        {"checked", parent, true, true, false, kBlack, kBlack},
        {"mixed and collapsed: the bow tie", parent, true, false, false, face, kBlack},
        {"mixed and expanded: the square", parent, true, false, true, kBlack, kBlack},
        {"checked under an unchecked parent: grey", child, false, true, true, 0xFF808080u, 0xFF808080u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parent->SetChecked(c.parentChecked, false);
        child->SetChecked(c.childChecked, false);
        parent->SetExpanded(c.expanded ? 1 : 0, false, nullptr);
        DrawRow(c.item, 22);
        EXPECT_EQ(Pixel(11, 7), c.centreTop);
        EXPECT_EQ(Pixel(7, 11), c.leftWing);
        EXPECT_EQ(Pixel(0, 0), light) << "the raised check column";
        EXPECT_EQ(Pixel(21, 22), dark);
    }
    // Unchecked: an empty sunken box.
    parent->SetChecked(false, false);
    DrawRow(parent, 22);
    EXPECT_EQ(Pixel(6, 5), dark);
    EXPECT_EQ(Pixel(16, 17), light);
    EXPECT_EQ(Pixel(11, 11), face);
    EXPECT_EQ(Pixel(30, 8), face) << "the expander follows the check column";
}

TEST_F(TreeDrawTest, ColumnProtocolAndBadges) {
    kelTree tree(0, 0);
    auto* item = static_cast<ProtocolItem*>(tree.AddItem(new ProtocolItem(), true));
    DrawRow(item, 0, 30);
    EXPECT_EQ(item->log,
              (std::vector<std::string>{"frame -1", "icon -1 22", "icon 1 22", "label -1 44..169",
                                        "label 1 44..169", "trailer -1 170", "trailer 1 170", "frame 1"}));
    item->log.clear();
    item->iconAnswer = 0;
    DrawRow(item);
    EXPECT_EQ(item->log, (std::vector<std::string>{"frame -1", "icon -1 22", "label -1 22..199",
                                                   "label 1 22..199", "frame 1"}))
        << "a skipped column takes no room";
    EXPECT_EQ(item->DrawRow(0, 0, kelRect()), 0) << "an empty row draws nothing";

    // Badges over a 22 x 23 icon column at the image's corner.
    const Color8 fill = palette_.PaletteEntry(2);
    const uint32_t fillPixel = 0xFF000000u | uint32_t{fill.red} << 16 | uint32_t{fill.green} << 8 | fill.blue;
    image_.fill(kGround);
    TREE_DrawBadge(3, 0, 0, 21, 22);
    const Color8 box = palette_.PaletteEntry(8);
    EXPECT_EQ(Pixel(14, 7), 0xFF000000u | uint32_t{box.red} << 16 | uint32_t{box.green} << 8 | box.blue);
    EXPECT_EQ(Pixel(15, 7), kGround) << "the box ends 6 pixels before the right edge";
    EXPECT_EQ(Pixel(5, 5), kGround) << "and starts 6 pixels below the top";
    image_.fill(kGround);
    TREE_DrawBadge(4, 0, 0, 21, 22);
    EXPECT_EQ(Pixel(0, 22), fillPixel) << "the bar of the barred circle";
    EXPECT_EQ(Pixel(21, 0), fillPixel);
    EXPECT_EQ(win2d_GetPenWidth(), 2) << "the pen is left two pixels wide";
    image_.fill(kGround);
    TREE_DrawBadge(7, 0, 0, 21, 22);
    EXPECT_EQ(CountNot(kGround), 0);
}

}  // namespace
}  // namespace torvex::test
