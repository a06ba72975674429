// How the tree control answers the mouse, the keyboard, the wheel and tooltip
// queries (see treectl.h). Every event arrives through the owner-drawn
// control's dispatch with the pointer in screen coordinates; the item under
// the pointer gets the flags word with one zone bit and adds request bits,
// which the control carries out afterwards.
#include <string>

#include "modeling/ui/controls/control_services.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/ui/treectl/treectl.h"
#include "modeling/windows/winevents.h"

namespace {

// The tooltip text is cut at this many characters.
constexpr std::size_t kHelpTextLimit = 127;

// All four edges count as inside, so a rectangle from 0 to 15 holds 16 pixels, and one whose right
// is less than its left (10 to 9, say) holds no point. Two zones that share an edge both match a
// point on it, which leaves the choice to the order in which the caller tries them.
bool Inside(const kelPoint& p, const kelRect& r) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Cuts after each append, so the limit holds at every step: 120 characters plus 20 more end as
// 127, and anything appended after that is dropped.
void Append(std::string* text, const std::string& more) {
    text->append(more);
    if (text->size() > kHelpTextLimit)
        text->resize(kHelpTextLimit);
}

}  // namespace

// There are three outcomes. With no row under the point, item is null and the result false; when
// the point cannot be converted, the result is false but item stays set, which GetHelpTextAt
// relies on to tell the two apart; otherwise the result is true and every field is filled.
bool kelTreeControl::HitZones(kelPoint screen, Hit* hit, bool tooltip) {
    hit->item = ItemAt(screen, &hit->row, true);
    if (hit->item == nullptr)
        return false;
    hit->client = screen;
    if (!PointFromScreen(&hit->client))
        return false;
    GetZoneRects(hit->item, hit->row, hit->zones);
    // The zones in the order they are tried; the label takes a press that
    // lies in none of them, a tooltip query gets no zone.
    static constexpr struct {
        // The index picks the rectangle that GetZoneRects filled, the bit is what the item's
        // handlers see. The order differs from kelTreeZone: trailer and icon come before the
        // label, so where one of them overlaps it, the label loses.
        int index;
        uint32_t bit;
    } order[] = {{KEL_TREE_ZONE_INDEX_CHECK, KEL_TREE_ZONE_CHECK},
                 {KEL_TREE_ZONE_INDEX_INDENT, KEL_TREE_ZONE_INDENT},
                 {KEL_TREE_ZONE_INDEX_EXPANDER, KEL_TREE_ZONE_EXPANDER},
                 {KEL_TREE_ZONE_INDEX_TRAILER, KEL_TREE_ZONE_TRAILER},
                 {KEL_TREE_ZONE_INDEX_ICON, KEL_TREE_ZONE_ICON},
                 {KEL_TREE_ZONE_INDEX_LABEL, KEL_TREE_ZONE_LABEL}};
    hit->zone = 0;
    hit->zoneRect = kelRect();
    for (const auto& z : order) {
        if (Inside(hit->client, hit->zones[z.index])) {
            hit->zone = z.bit;
            hit->zoneRect = hit->zones[z.index];
            return true;
        }
    }
    if (!tooltip) {
        hit->zone = KEL_TREE_ZONE_LABEL;
        hit->zoneRect = hit->zones[KEL_TREE_ZONE_INDEX_LABEL];
    }
    return true;
}

// Answers only events that ask for the cursor; for other moves, or when the point cannot be
// converted, the result is left as it came.
void kelTreeControl::OnMouseMove(kelDialog*, kelEvent* event) {
    if ((event->flags & KEL_FLAG_SETCURSOR) == 0)
        return;
    kelPoint p{event->x, event->y};
    if (!PointFromScreen(&p))
        return;
    win_ApplyCursor(0);
    event->result = 1;
}

void kelTreeControl::OnMouseButton(kelDialog*, kelEvent* event) {
    const uint32_t buttons = event->flags;
    // Done before the hit test, so a press that misses every row still closes an open label edit,
    // and the row found below is measured after the edit has ended.
    if (buttons & (KEL_FLAG_PRIMARY_DOWN | KEL_FLAG_SECONDARY_DOWN))
        EndInPlaceEdit(true);
    Hit hit;
    if (!HitZones(kelPoint{event->x, event->y}, &hit, false))
        return;
    kelTreeItem* item = hit.item;
    uint32_t flags = hit.zone;
    const bool shift = (buttons & KEL_FLAG_SHIFT) != 0;
    const bool control = (buttons & KEL_FLAG_CONTROL) != 0;

    // Double clicks are dealt with first and always return, so such an event never reaches the
    // toggle or selection code for single presses.
    if (buttons & KEL_FLAG_PRIMARY_DBL) {
        if (item->DoubleClick(&flags, hit.client, hit.zoneRect) != 0) {
            ApplyRequests(item, flags, hit.row);
            return;
        }
        if (hit.zone != KEL_TREE_ZONE_EXPANDER)
            return;
        // GetChildren does two jobs here: a null answer means there is no branch to work on, and
        // expanded receives the item's own state. If the first click opened a closed branch,
        // expanded is now 1 and every branch below is opened as well.
        int16_t expanded = 0;
        if (item->GetChildren(&expanded) != nullptr) {
            // The single click before already toggled the branch: the double
            // click carries that state through the whole subtree.
            bool changed = false;
            item->SetExpanded(expanded, true, &changed);
            if (changed) {
                flags |= KEL_TREE_REQ_LAYOUT;
                ApplyRequests(item, flags, hit.row);
                Redraw(true);
            }
        }
        event->result = 1;
        return;
    }
    if (buttons & KEL_FLAG_SECONDARY_DBL)
        return;
    // A press with both buttons down does nothing beyond ending the edit above.
    if ((buttons & KEL_FLAG_PRIMARY_DOWN) && (buttons & KEL_FLAG_SECONDARY_DOWN))
        return;

    if (buttons & KEL_FLAG_PRIMARY_DOWN) {
        item->OnLeftButtonDown(&flags, hit.client, shift, control, hit.zoneRect);
        // All three conditions must hold to turn the expander off: a top-level item, no children,
        // and the flag set. An item with children can be toggled even if it carries the flag.
        const bool noExpander = item->GetDepth() == 0 && item->GetChildren(nullptr) == nullptr &&
                                item->TestFlags(KEL_TREEITEM_NO_EXPANDER, false);
        if (!noExpander && Inside(hit.client, hit.zones[KEL_TREE_ZONE_INDEX_EXPANDER])) {
            // SetExpanded answers the state before the call, so the first call is used to learn it
            // and the second sets the opposite. An open branch answers 1 and is then closed; a
            // closed one answers 0 and stays open.
            const int16_t previous = item->SetExpanded(1, false, nullptr);
            item->SetExpanded(previous != 0 ? 0 : 1, false, nullptr);
            Redraw(true);
            flags |= KEL_TREE_REQ_LAYOUT;
            event->result = 1;
        }
        // A layout request, whether from the toggle above or from the item's own handler, rules
        // out selecting, so a click on the expander leaves the selection alone. DoSelect refuses
        // an item that is already selected, and that refusal is what lets a second click on a
        // label start editing.
        if ((flags & KEL_TREE_REQ_LAYOUT) == 0 && item->CanSelectAt(&flags, hit.client, hit.zoneRect) != 0) {
            if (DoSelect(item, true, hit.row, true))
                event->result = 1;
            else if (item->CanEditLabel(hit.zoneRect) != 0)
                BeginInPlaceEdit(true);
        }
        // This has to be the last use of item: a request can delete it and clear the reference.
        ApplyRequests(item, flags, hit.row);
        return;
    }

    if (buttons & KEL_FLAG_SECONDARY_DOWN) {
        item->OnRightButtonDown(&flags, hit.client, shift, control, hit.zoneRect);
        // The expander menu acts on the row under the pointer without selecting it. A row without
        // children shows no menu, but the press still counts as handled.
        if (hit.zone == KEL_TREE_ZONE_EXPANDER) {
            if (item->GetChildren(nullptr) != nullptr) {
                const int32_t choice = BuildExpandMenu(item, event->x, event->y);
                if (RunExpandChoice(item, choice)) {
                    flags |= KEL_TREE_REQ_LAYOUT;
                    Redraw(true);
                }
            }
            event->result = 1;
        } else if (item->HitTest(&flags, hit.client, hit.zoneRect) != 0) {
            // The result is ignored on purpose of flow: an item that was already selected must
            // still get its context menu.
            DoSelect(item, true, hit.row, true);
            item->OnContextMenu(&flags, event->x, event->y);
            event->result = 1;
        }
        ApplyRequests(item, flags, hit.row);
    }
}

int32_t kelTreeControl::BuildExpandMenu(kelTreeItem* item, int16_t screenX, int16_t screenY) {
    PopupMenu menu(KEL_TREE_EXPAND_MENU);
    const auto text = [](uint32_t id, const char* suffix) { return ctl_Text(id) + suffix; };
    // The numbers given here are the cases RunExpandChoice switches on, so the two must change
    // together; 5 is not used.
    menu.AddItem(1, text(KEL_TREE_TEXT_MENU_EXPAND, "\t+").c_str());
    menu.AddItem(2, text(KEL_TREE_TEXT_MENU_COLLAPSE, "\t-").c_str());
    menu.AddItem(3, text(KEL_TREE_TEXT_MENU_EXPAND_ALL_BELOW, "\tCtrl<+>").c_str());
    menu.AddItem(4, text(KEL_TREE_TEXT_MENU_COLLAPSE_ALL_BELOW, "\tCtrl<->").c_str());
    menu.AddSeparator();
    menu.AddItem(6, ctl_Text(KEL_TREE_TEXT_MENU_EXPAND_TREE).c_str());
    menu.AddItem(7, ctl_Text(KEL_TREE_TEXT_MENU_COLLAPSE_TREE).c_str());
    // Only the first two choices depend on the item's state, so exactly one of them is enabled; a
    // null item counts as collapsed.
    const bool expanded = item != nullptr && item->IsExpanded() != 0;
    menu.EnableItem(1, !expanded);
    menu.EnableItem(2, expanded);
    int32_t menuNumber = 0;
    return menu.TrackAt(this, screenX, screenY, 0, &menuNumber);
}

// Choices 1 to 4 use item without a check, so it must not be null for them; 6 and 7 work on the
// root list. Choice 0 (nothing picked) falls to the default and reports no change.
bool kelTreeControl::RunExpandChoice(kelTreeItem* item, int32_t choice) {
    bool changed = false;
    // A choice that reaches below the item or over the whole tree reaches
    // the rows still to be made too.
    if (choice >= 3)
        MakeAllRows();
    switch (choice) {
        case 1:
            item->SetExpanded(1, false, &changed);
            break;
        case 2:
            item->SetExpanded(0, false, &changed);
            break;
        case 3:
            item->SetExpanded(1, true, &changed);
            break;
        case 4:
            item->SetExpanded(0, true, &changed);
            break;
        case 6:
            changed = data_.SetExpandedAll(1, true);
            break;
        case 7:
            changed = data_.SetExpandedAll(0, true);
            break;
        default:
            break;
    }
    return changed;
}

// Does nothing for a null selection or an item without children, so OnKey can pass the selection
// unchecked. The scroll bars are updated before the redraw because opening or closing changes the
// height of the rows.
bool kelTreeControl::ExpandByKey(kelTreeItem* item, int16_t state, bool recursive) {
    if (item == nullptr || item->GetChildren(nullptr) == nullptr)
        return false;
    bool changed = false;
    if (recursive)
        MakeAllRows();
    item->SetExpanded(state, recursive, &changed);
    if (changed) {
        UpdateScrollBars(true);
        Redraw(true);
    }
    return changed;
}

void kelTreeControl::OnKey(kelDialog*, kelEvent* event) {
    const uint8_t key = event->key;
    const bool control = (event->flags & KEL_FLAG_CONTROL) != 0;
    const bool shift = (event->flags & KEL_FLAG_SHIFT) != 0;
    // A typed character is never a navigation key, whatever its code.
    const bool typed = (event->flags & KEL_FLAG_CHARACTER) != 0;
    kelTreeItem* selection = GetSelection();

    // Tested before the typed check, so both signs work as typed characters too. Control extends
    // the action to the whole subtree, and the key counts as handled even when nothing changed.
    if (key == '+' || key == '-') {
        ExpandByKey(selection, key == '+' ? 1 : 0, control);
        event->result = 1;
        return;
    }
    if (typed)
        return;
    // Control with up or down is swallowed without moving the selection; other control
    // combinations, and all shifted keys below, are left unhandled.
    if (control) {
        if (key == KEL_KEY_UP || key == KEL_KEY_DOWN)
            event->result = 1;
        return;
    }
    if (shift)
        return;
    switch (key) {
        case KEL_KEY_UP:
        case KEL_KEY_DOWN: {
            const bool up = key == KEL_KEY_UP;
            kelTreeItem* next = up ? GetPrevItem(selection) : GetNextItem(selection);
            if (next != nullptr) {
                SelectItem(next, true);
                // Scrolls only when the row is not wholly in view, and to the edge the selection
                // is moving towards.
                if (!IsItemVisible(next, false)) {
                    if (up)
                        ScrollItemToTop(next);
                    else
                        ScrollItemToBottom(next);
                }
            }
            break;
        }
        case KEL_KEY_LEFT:
            if (selection != nullptr) {
                // An open branch closes first; only a closed one, or a leaf, moves the selection
                // to the parent. At the top level there is no parent and the selection stays.
                if (selection->IsExpanded() != 0 && selection->GetChildren(nullptr) != nullptr)
                    ExpandByKey(selection, 0, false);
                else if (kelTreeItem* parent = selection->GetParent())
                    SelectItem(parent, true);
            }
            break;
        case KEL_KEY_RIGHT:
            if (selection != nullptr && selection->GetChildren(nullptr) != nullptr) {
                if (selection->IsExpanded() == 0)
                    ExpandByKey(selection, 1, false);
                else if (kelTreeItem* next = GetNextItem(selection))
                    SelectItem(next, true);
            }
            break;
        case KEL_KEY_PAGEUP:
            if (selection != nullptr) {
                // With ten equal rows in view, 20 to 29, and row 25 selected, row 25 becomes the
                // bottom row, the view shows 16 to 25 and row 16 is selected. If the selection is
                // already the bottom row, nothing scrolls and the selection jumps to the top of
                // the same view.
                if (selection != GetBottomItem(false))
                    ScrollItemToBottom(selection);
                SelectItem(GetTopItem(false), true);
            }
            break;
        case KEL_KEY_PAGEDOWN:
            if (selection != nullptr) {
                // The mirror of page up: from 20 to 29 with row 25 selected, the view moves to 25
                // to 34 and row 34 is selected.
                if (selection != GetTopItem(false))
                    ScrollItemToTop(selection);
                SelectItem(GetBottomItem(false), true);
            }
            break;
        case KEL_KEY_HOME:
        case KEL_KEY_END: {
            const bool home = key == KEL_KEY_HOME;
            // Position -1 asks for the last row, which also has the rows still to be made created.
            // In an empty tree SelectItem refuses the null item, so the visibility test is not
            // reached.
            kelTreeItem* end = GetNthItem(home ? 0 : -1, nullptr);
            if (SelectItem(end, true) && !IsItemVisible(end, false)) {
                if (home)
                    ScrollItemToTop(end);
                else
                    ScrollItemToBottom(end);
            }
            break;
        }
        default:
            return;
    }
    event->result = 1;
}

void kelTreeControl::OnWheel(kelDialog*, kelEvent* event) {
    if (event->flags & KEL_FLAG_WHEEL_AWAY) {
        // Moves one row per event: with rows 20 to 29 in view, row 28 is brought to the bottom and
        // the view shows 19 to 28. The selection does not change.
        if (kelTreeItem* before = GetPrevItem(GetBottomItem(false)))
            ScrollItemToBottom(before);
        event->result = 1;
    } else if (event->flags & KEL_FLAG_WHEEL_TOWARD) {
        if (kelTreeItem* after = GetNextItem(GetTopItem(false)))
            ScrollItemToTop(after);
        event->result = 1;
    }
}

const char* kelTreeControl::GetHelpTextAt(int16_t x, int16_t y) {
    Hit hit;
    const bool found = HitZones(kelPoint{x, y}, &hit, true);
    if (hit.item == nullptr) {
        SetHelpText(nullptr, 0);
        return nullptr;
    }
    // The help value names the row under the pointer (from 1), so that the
    // tip is shown again when the pointer reaches another row.
    const int32_t value = GetItemIndex(hit.item) + 1;
    SetHelpValue(value);
    if (!found)
        return "!ScreenToClient(ClientPt)";
    // A local copy of the zone bit: requests an item adds while answering a tooltip query are
    // dropped, since ApplyRequests is not called here. The zone is 0 when the point lies in none
    // of them.
    uint32_t flags = hit.zone;
    if (const char* own = hit.item->GetToolTip(&flags, hit.zoneRect, hit.client))
        return own;
    std::string text;
    const bool children = hit.item->GetChildren(nullptr) != nullptr;
    if (hit.zone == KEL_TREE_ZONE_EXPANDER && children) {
        Append(&text, ctl_Text(hit.item->IsExpanded() != 0 ? KEL_TREE_TEXT_COLLAPSE : KEL_TREE_TEXT_EXPAND));
        Append(&text, " / ");
        Append(&text, ctl_Text(KEL_TREE_TEXT_MENU));
    } else if (hit.zone == KEL_TREE_ZONE_LABEL) {
        if (hit.item->IsSelected() != 0)
            Append(&text, ctl_Text(KEL_TREE_TEXT_SELECT));
        if (!text.empty())
            Append(&text, " / ");
        Append(&text, ctl_Text(KEL_TREE_TEXT_MENU));
    } else if (hit.zone == KEL_TREE_ZONE_EXPANDER) {
        return nullptr;
    } else {
        SetHelpText(nullptr, 0);
        return nullptr;
    }
    // The text is handed to the control and read back from it, because the local string is gone
    // once this method returns.
    SetHelpText(text.c_str(), value);
    return GetHelpText();
}
