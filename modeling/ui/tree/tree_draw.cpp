// Drawing a tree row: the row is cut into columns from left to right (check
// column, one indent column per level, icon, label, trailing column) and each
// column is drawn by one virtual operation of the row's item, so that
// subclasses replace or extend any column. The coordinates the steps hand to
// the drawing port follow its rules (filled and inverted rectangles exclude
// their right and bottom edges, lines include both ends).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include "modeling/base/msglog.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/ui/tree/tree.h"
#include "modeling/ui/tree/tree_draw.h"
#include "modeling/win2d/win2d_bitmap.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_skin.h"
#include "modeling/win2d/win2d_skin_services.h"
#include "modeling/win2d/win2d_text.h"

namespace {

constexpr const char* kSource = "ui\\treec";
// System colours of the drawing port.
constexpr int kButtonShadow = 5;
constexpr int kButtonHighlight = 7;
constexpr int kButtonFace = 8;
constexpr int kWindowText = 3;
// Pen palette entries of the badges.
constexpr int16_t kPaletteBadgeFill = 2;
constexpr int16_t kPaletteBadgeLetter = 1;
constexpr int16_t kPaletteBoxFill = 8;
constexpr int16_t kPaletteDefault = 0;
// The label font: the first font of the table at size 10, always selected again.
constexpr int16_t kLabelFontSize = 10;
constexpr uint8_t kForceSelect = 0x80;
constexpr uint8_t kBold = 0x1;
constexpr uint8_t kItalic = 0x2;
constexpr int16_t kBadgeFontSize = 12;
// The width of the check box's area at the left of the check column.
constexpr int16_t kCheckBoxArea = 22;

void SetSystemColor(int code) {
    Color8 c;
    win2d_GetSystemColor(code, &c);
    win2d_SetColor(c);
}

// The columns of a row, in the order they are drawn.
enum class Column { Check, Lines, Icon, Label, Trailer };

int16_t CallColumn(kelTreeItem* item, Column column, bool base, int16_t phase, const kelRect& rect,
                   uint32_t lineFlags) {
    switch (column) {
        case Column::Check:
            return base ? item->kelTreeItem::DrawCheck(phase, rect) : item->DrawCheck(phase, rect);
        case Column::Lines:
            return base ? item->kelTreeItem::DrawLines(phase, rect, lineFlags)
                        : item->DrawLines(phase, rect, lineFlags);
        case Column::Icon:
            return base ? item->kelTreeItem::DrawIcon(phase, rect) : item->DrawIcon(phase, rect);
        case Column::Label:
            return base ? item->kelTreeItem::DrawLabel(phase, rect) : item->DrawLabel(phase, rect);
        case Column::Trailer:
            return base ? item->kelTreeItem::DrawTrailer(phase, rect) : item->DrawTrailer(phase, rect);
    }
    return 0;
}

// The calling protocol of one column: phase -1 on the level's item (answer 1
// runs the base step on the row's item, which must then answer non-zero),
// phase 1 likewise; true when the column was drawn and takes its room.
bool RunColumn(kelTreeItem* row, kelTreeItem* level, Column column, const kelRect& rect, uint32_t lineFlags) {
    int16_t answer = CallColumn(level, column, false, -1, rect, lineFlags);
    if (answer == 1)
        answer = CallColumn(row, column, true, -1, rect, lineFlags);
    if (answer == 0)
        return false;
    if (CallColumn(level, column, false, 1, rect, lineFlags) == 1)
        CallColumn(row, column, true, 1, rect, lineFlags);
    return true;
}

// A rectangle that is valid (right >= left and bottom >= top).
bool HasRoom(const kelRect& r) {
    return r.IsValid();
}

// The dimension layer's name of the current layer table; empty without one.
std::string DimensionLayerName() {
    if (CurrentLayerTable == nullptr)
        return {};
    const int16_t id = CurrentLayerTable->GetDimensionLayer();
    char buffer[256] = {};
    const char* name = CurrentLayerTable->GetName(id, buffer, sizeof buffer);
    return name != nullptr ? std::string(name) : std::string();
}

// The width of a label text in the label font of the style, as the sum of its
// characters' advances. Shaping a text through the font engine costs far more
// than laying out a row, and every row of a rebuilt tree is measured to size
// the scrolled canvas: a tree of thousands of rows spent nearly all its
// rebuild shaping texts. The texts are single-byte, so each style keeps the
// advance of each of the 256 characters, measured the first time it is met.
// The sum leaves kerning out, a pixel or two that the label column's margin
// takes up; the label font never changes while the program runs.
int32_t LabelTextWidth(const char* text, uint8_t style) {
    static std::array<std::array<int16_t, 256>, 4> advances = [] {
        std::array<std::array<int16_t, 256>, 4> unknown{};
        for (auto& table : unknown)
            table.fill(-1);
        return unknown;
    }();
    auto& table = advances[((style & kBold) != 0 ? 1 : 0) + ((style & kItalic) != 0 ? 2 : 0)];
    int32_t width = 0;
    for (const char* c = text; *c != 0; ++c) {
        int16_t& advance = table[static_cast<unsigned char>(*c)];
        if (advance < 0) {
            // Measured on the current port, or on a scratch image when there
            // is none (rows are laid out before anything is painted).
            static QImage scratch(1, 1, QImage::Format_ARGB32);
            static Win2dImageDC scratchDC(&scratch);
            win2d_PortGuard guard(win2d_GetCurrentDC() == nullptr ? &scratchDC : nullptr);
            win2d_SetFont(0, kLabelFontSize, style);
            const char one[2] = {*c, 0};
            advance = std::max<int16_t>(win2d_TextWidth(one, nullptr), 0);
        }
        width += advance;
    }
    return width;
}

}  // namespace

// ---- helpers ----

void TREE_EtchedHLine(int16_t x1, int16_t y, int16_t x2, bool raised) {
    SetSystemColor(raised ? kButtonHighlight : kButtonShadow);
    win2d_DrawLine(x1, y, x2, y);
    SetSystemColor(raised ? kButtonShadow : kButtonHighlight);
    win2d_DrawLine(x1, static_cast<int16_t>(y + 1), x2, static_cast<int16_t>(y + 1));
}

void TREE_EtchedVLine(int16_t x, int16_t y1, int16_t y2, bool raised) {
    SetSystemColor(raised ? kButtonHighlight : kButtonShadow);
    win2d_DrawLine(x, y1, x, y2);
    SetSystemColor(raised ? kButtonShadow : kButtonHighlight);
    win2d_DrawLine(static_cast<int16_t>(x + 1), y1, static_cast<int16_t>(x + 1), y2);
}

void TREE_DrawBevel(const kelRect& r, int16_t style) {
    if (!r.IsValid())
        return;
    const bool sunken = (style & 0x8) != 0;
    SetSystemColor(kButtonFace);
    win2d_FillRect(2, r.left, r.top, static_cast<int16_t>(r.right + 1), static_cast<int16_t>(r.bottom + 1),
                   0);
    // The top and left edges first; the bottom and right edges take the two
    // corners they share with them.
    SetSystemColor(sunken ? kButtonShadow : kButtonHighlight);
    win2d_DrawLine(r.left, r.top, r.right, r.top);
    win2d_DrawLine(r.left, r.top, r.left, r.bottom);
    SetSystemColor(sunken ? kButtonHighlight : kButtonShadow);
    win2d_DrawLine(r.left, r.bottom, r.right, r.bottom);
    win2d_DrawLine(r.right, r.top, r.right, r.bottom);
}

void TREE_DrawBadge(int16_t kind, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    win2d_SetPenStyle(1, 1, 1);
    const auto letter = [&](const char* text, int16_t palette, const Color8& ground) {
        win2d_SetFont(0, kBadgeFontSize, kBold);
        win2d_SetPaletteColor(palette);
        Color8 previous;
        win2d_SetBackColor(&previous, ground);
        win2d_DrawText(static_cast<int16_t>(left + 1), static_cast<int16_t>(bottom - 1), text);
        win2d_SetBackColor(nullptr, previous);
    };
    switch (kind) {
        case 2:
            win2d_SetPaletteColor(kPaletteBadgeFill);
            win2d_DrawEllipse(4, left, static_cast<int16_t>(top + 6), static_cast<int16_t>(right - 6), bottom,
                              1);
            letter("R", kPaletteBadgeLetter, Color8(255, 0, 0));
            break;
        case 3:
            win2d_SetPaletteColor(kPaletteBoxFill);
            win2d_FillRect(4, left, static_cast<int16_t>(top + 6), static_cast<int16_t>(right - 6), bottom,
                           1);
            letter("S", kPaletteDefault, Color8(0, 255, 255));
            break;
        case 4:
            win2d_SetPaletteColor(kPaletteBadgeFill);
            win2d_DrawEllipse(5, left, top, right, bottom, 0);
            win2d_DrawLine(left, bottom, right, top);
            win2d_SetPenStyle(1, 2, 1);
            break;
        default:
            win2d_SetPaletteColor(kPaletteDefault);
            return;
    }
    win2d_SetPaletteColor(kPaletteDefault);
    win2d_SetFont(0, kBadgeFontSize, 0);
}

// ---- the row ----

int16_t kelTreeItem::DrawRow(int16_t checkWidth, int16_t trailerWidth, const kelRect& rect) {
    if (!rect.IsValid())
        return 0;
    if (DrawRowFrame(-1, rect) != 0) {
        kelRect work = rect;
        if (checkWidth > 0 && HasRoom(work)) {
            kelRect column = work;
            column.right = static_cast<int16_t>(work.left + checkWidth - 1);
            if (RunColumn(this, this, Column::Check, column, 0))
                work.left = static_cast<int16_t>(work.left + checkWidth);
        }
        if (HasRoom(work)) {
            std::vector<kelTreeItem*> levels;
            for (kelTreeItem* level = this; level != nullptr; level = level->GetParent())
                levels.push_back(level);
            for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
                kelTreeItem* level = *it;
                const int16_t width = level->GetIndentWidth();
                uint32_t flags = level->flags_ & (KEL_TREELINE_PARENT | KEL_TREELINE_HIDE_RIGHT_EXPANDED);
                if (level == this) {
                    flags |= KEL_TREELINE_RIGHT;
                    if (GetParent() != nullptr || PrevSibling() != nullptr)
                        flags |= KEL_TREELINE_UP;
                    if (NextSibling() != nullptr)
                        flags |= KEL_TREELINE_DOWN;
                    if (GetChildren(nullptr) == nullptr)
                        flags |= KEL_TREELINE_LEAF;
                    else
                        flags |= expanded_ != 0 ? KEL_TREELINE_EXPANDED : KEL_TREELINE_COLLAPSED;
                } else {
                    flags = level->NextSibling() != nullptr ? (KEL_TREELINE_UP | KEL_TREELINE_DOWN)
                                                            : KEL_TREELINE_NOTHING;
                }
                kelRect column = work;
                column.right = static_cast<int16_t>(work.left + width - 1);
                if (RunColumn(this, level, Column::Lines, column, flags))
                    work.left = static_cast<int16_t>(work.left + width);
            }
        }
        const int16_t iconWidth = GetIconWidth();
        if (iconWidth > 0 && HasRoom(work)) {
            kelRect column = work;
            column.right = static_cast<int16_t>(work.left + iconWidth - 1);
            if (RunColumn(this, this, Column::Icon, column, 0))
                work.left = static_cast<int16_t>(work.left + iconWidth);
        }
        if (HasRoom(work)) {
            kelRect column = work;
            if (trailerWidth > 0)
                column.right = static_cast<int16_t>(column.right - trailerWidth);
            if (RunColumn(this, this, Column::Label, column, 0))
                work.left = static_cast<int16_t>(column.right + 1);
        }
        if (trailerWidth > 0 && HasRoom(work)) {
            kelRect column = work;
            column.left = static_cast<int16_t>(rect.right - trailerWidth + 1);
            RunColumn(this, this, Column::Trailer, column, 0);
        }
    }
    return DrawRowFrame(1, rect) != 0 ? 1 : 0;
}

int16_t kelTreeItem::DrawRowFrame(int16_t, const kelRect&) {
    return 1;
}

int16_t kelTreeItem::DrawCheck(int16_t, const kelRect&) {
    return 2;
}

int16_t kelTreeItem::DrawTrailer(int16_t, const kelRect&) {
    return 1;
}

int16_t kelTreeItem::DrawLines(int16_t phase, const kelRect& rect, uint32_t lineFlags) {
    if (phase == 1 || (lineFlags & KEL_TREELINE_NOTHING) != 0)
        return 2;
    const auto cx = static_cast<int16_t>(rect.left + (rect.right - rect.left + 1) / 2);
    const auto cy = static_cast<int16_t>(rect.top + (rect.bottom - rect.top + 1) / 2);
    connectorX_ = cx;
    connectorY_ = cy;
    if (lineFlags & KEL_TREELINE_UP)
        TREE_EtchedVLine(cx, rect.top, cy, true);
    if (lineFlags & KEL_TREELINE_DOWN)
        TREE_EtchedVLine(cx, cy, rect.bottom, true);
    if (lineFlags & KEL_TREELINE_LEFT)
        TREE_EtchedHLine(rect.left, cy, cx, true);
    if ((lineFlags & KEL_TREELINE_RIGHT) &&
        !((lineFlags & KEL_TREELINE_HIDE_RIGHT_EXPANDED) && expanded_ != 0))
        TREE_EtchedHLine(cx, cy, rect.right, true);
    if (lineFlags & KEL_TREELINE_PARENT) {
        kelTreeItem* parent = parentTree_ != nullptr ? parentTree_->GetParentItem() : nullptr;
        if (parentTree_ == nullptr) {
            LOGGER_Error("!_pParentTree", kSource, 760);
        } else if (parent == nullptr) {
            LOGGER_Error("!PrevRoot", kSource, 764);
        } else {
            const auto px = static_cast<int16_t>(parent->connectorX_);
            const auto py = static_cast<int16_t>(parent->connectorY_);
            TREE_EtchedHLine(static_cast<int16_t>(px + 1), cy, cx, true);
            TREE_EtchedVLine(px, cy, static_cast<int16_t>(py + (rect.bottom - rect.top + 1) / 2 - 5), true);
        }
    }
    const kelRect box(static_cast<int16_t>(cx - 5), static_cast<int16_t>(cy - 5),
                      static_cast<int16_t>(cx + 5), static_cast<int16_t>(cy + 5));
    if (lineFlags & (KEL_TREELINE_COLLAPSED | KEL_TREELINE_EXPANDED)) {
        TREE_DrawBevel(box, KEL_BEVEL_RAISED);
        SetSystemColor(kWindowText);
        win2d_DrawLine(static_cast<int16_t>(cx - 2), cy, static_cast<int16_t>(cx + 2), cy);
        if (lineFlags & KEL_TREELINE_COLLAPSED)
            win2d_DrawLine(cx, static_cast<int16_t>(cy - 2), cx, static_cast<int16_t>(cy + 2));
    } else if (lineFlags & KEL_TREELINE_LEAF) {
        kelRect leaf = box;
        leaf.Inset(2, 2, false);
        TREE_DrawBevel(leaf, KEL_BEVEL_RAISED);
    }
    return 2;
}

int16_t kelTreeItem::DrawIcon(int16_t phase, const kelRect& rect) {
    if (phase == 1)
        return 2;
    uint32_t open = GetOpenIcon(true);
    uint32_t closed = GetIcon(true);
    if (open == 0 && closed == 0)
        return 0;
    if (open == 0)
        open = closed;
    if (closed == 0)
        closed = open;
    const auto id = static_cast<int32_t>(children_ != nullptr && expanded_ != 0 ? open : closed);
    win2d_SetColor(Color8(0, 0, 0));
    bool drawn = false;
    SkinServices& skins = skin_Services();
    if (skins.IsElementSkinned(SKIN_ELEMENT_TREE)) {
        if (!HasSkinPict(id, SKIN_ELEMENT_TREE))
            skins.BuildSkinPicture(id, SKIN_ELEMENT_TREE, SKIN_ELEMENT_TREE);
        drawn =
            HasSkinPict(id, SKIN_ELEMENT_TREE) &&
            DrawSkinPict(static_cast<int16_t>(rect.left - 3), rect.top, static_cast<int16_t>(rect.right + 4),
                         static_cast<int16_t>(rect.bottom + 1), id, SKIN_ELEMENT_TREE, 0);
    }
    if (!drawn)
        win2d_DrawBitmap(18, rect.left, rect.top, rect.right, rect.bottom, -id, 0);
    TREE_DrawBadge(badge_, rect.left, rect.top, rect.right, rect.bottom);
    return 2;
}

int16_t kelTreeItem::DrawLabel(int16_t phase, const kelRect& rect) {
    if (phase == 1)
        return 2;
    DrawLabelText(rect.left, rect.top, rect.right, rect.bottom, nullptr);
    return 2;
}

void kelTreeItem::DrawLabelText(int16_t left, int16_t top, int16_t right, int16_t bottom, const char* text) {
    const char* source = text != nullptr ? text : GetText(nullptr, 0);
    std::string shown = source != nullptr ? source : "";
    if ((hasPrefix_ || hasSuffix_) && !shown.empty())
        shown = prefix_ + shown + suffix_;
    left = static_cast<int16_t>(left + 1);
    uint8_t style = kForceSelect;
    if (TestFlags(KEL_TREEITEM_BOLD, false))
        style |= kBold;
    if (TestFlags(KEL_TREEITEM_ITALIC, false))
        style |= kItalic;
    win2d_SetFont(0, kLabelFontSize, style);
    const int16_t width = win2d_TextWidth(shown.c_str(), nullptr);
    Color8 colour;
    const std::string dimensionLayer = DimensionLayerName();
    if (!dimensionLayer.empty() && shown == dimensionLayer)
        colour = Color8(0, 0, 255);
    else
        win2d_GetSystemColor(kWindowText, &colour);
    textColor_ = colour;
    win2d_SetColor(colour);
    win2d_DrawText(static_cast<int16_t>(left + 2), static_cast<int16_t>(bottom - 6), shown.c_str());
    if (selected_ != 0) {
        const int16_t highlightRight =
            TestFlags(KEL_TREEITEM_WIDE_HIGHLIGHT, false) ? right : static_cast<int16_t>(left + width + 6);
        win2d_FillRect(3, static_cast<int16_t>(left + 1), static_cast<int16_t>(top + 3), highlightRight,
                       static_cast<int16_t>(bottom - 2), 0);
    }
}

int16_t kelTreeItem::GetLabelWidth() {
    return MeasureLabel(GetText(nullptr, 0));
}

int16_t kelTreeItem::MeasureLabel(const char* text) const {
    if (text == nullptr || text[0] == 0)
        return 0;
    const uint32_t flags = EffectiveFlags();
    uint8_t style = kForceSelect;
    if ((flags & KEL_TREEITEM_BOLD) != 0)
        style |= kBold;
    if ((flags & KEL_TREEITEM_ITALIC) != 0)
        style |= kItalic;
    return static_cast<int16_t>(std::min<int32_t>(LabelTextWidth(text, style) + 11, INT16_MAX));
}

// ---- the check box ----

int16_t kelTreeItemChecked::DrawCheck(int16_t, const kelRect& rect) {
    TREE_DrawBevel(rect, KEL_BEVEL_RAISED);
    kelRect box(rect.left, rect.top, static_cast<int16_t>(rect.left + kCheckBoxArea - 1), rect.bottom);
    box.Inset(6, 5, false);
    box.right = static_cast<int16_t>(box.right + 1);
    const int16_t l = box.left;
    const int16_t t = box.top;
    const auto r = static_cast<int16_t>(box.right + 1);
    const auto b = static_cast<int16_t>(box.bottom + 1);
    const auto cx = static_cast<int16_t>((l + r) / 2);
    const auto cy = static_cast<int16_t>((t + b) / 2);
    const bool mixed = HasMixedDescendants(true);
    const bool greyed = HasUncheckedAncestor();
    if (IsChecked() || mixed) {
        win2d_SetColor(greyed ? Color8(128, 128, 128) : Color8(0, 0, 0));
        if (mixed) {
            const int16_t leftX[] = {l, cx, l};
            const int16_t leftY[] = {t, cy, b};
            const int16_t rightX[] = {r, cx, r};
            const int16_t rightY[] = {t, cy, b};
            win2d_FillPolygon(1, 3, leftX, leftY, 1);
            win2d_FillPolygon(1, 3, rightX, rightY, 1);
        } else {
            const int16_t xs[] = {l, r, r, l};
            const int16_t ys[] = {t, t, b, b};
            win2d_FillPolygon(1, 4, xs, ys, 1);
        }
    } else {
        TREE_DrawBevel(box, KEL_BEVEL_SUNKEN);
    }
    return 1;
}
