// The layer table's switches: the current layer, visibility, lock, the
// selection filter, the layer colour and the layer pen, with the inheritance of
// visibility, lock and colour down the tree.
#include "modeling/appstate/appsettings.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/layers/layer.h"

namespace {

// Applies on (1 set, 0 clear, -1 toggle) to bits.
void Apply(uint32_t* flags, int16_t on, uint32_t bits) {
    // Any nonzero value other than -1 sets the bits. With flags 0x300 and bits 0x100, on = 1
    // leaves 0x300, while 0 and -1 both give 0x200; a second -1 restores 0x300.
    if (on == -1) {
        *flags ^= bits;
    } else if (on != 0) {
        *flags |= bits;
    } else {
        *flags &= ~bits;
    }
}

// Whether any ancestor strictly between the item and the root has all of bits.
bool AncestorHas(const LayerItem* item, uint32_t bits) {
    // The walk starts at the parent, so the item's own bits don't count, and it stops before the
    // root, whose flags are thus never inherited.
    for (const LayerItem* p = item->parent; p != nullptr && p->Kind() != LAYER_KIND_ROOT; p = p->parent) {
        // One ancestor must carry the whole set; two bits split over two ancestors don't match.
        if ((p->flags & bits) == bits)
            return true;
    }
    return false;
}

void SetOut(int16_t* out, bool value) {
    if (out != nullptr)
        *out = value ? 1 : 0;
}

}  // namespace

// The current bit is not among the switches: only SetCurrent moves it, so that
// exactly one item carries it and it is the item of the current index.
int16_t LayerClass::SetFlags(int16_t id, int16_t on, uint32_t mask) {
    // A mask without any bit from 256 upward is refused. A result of 1 means that the item exists
    // and the mask was accepted, not that a bit changed.
    LayerItem* item = GetItem(id);
    if (item == nullptr || mask < 256)
        return 0;
    // Kind bits are stripped as well, so switching flags can't turn an item into another kind or
    // disturb a walk that filters by kind.
    Apply(&item->flags, on, mask & ~(LAYER_KIND_MASK | LAYER_CURRENT));
    return 1;
}

// Every bit of the mask must be set. A mask of 0 therefore gives 1 for an existing item and 0 for
// an unknown id.
int16_t LayerClass::TestFlags(int16_t id, uint32_t mask) const {
    const LayerItem* item = GetItem(id);
    return item != nullptr && (item->flags & mask) == mask ? 1 : 0;
}

// With on = -1 each item is flipped by itself, so a mixed set stays mixed with its states swapped.
// No Refresh runs here, which lets callers refresh once after the whole walk.
void LayerClass::SetFlagsOnWalk(int16_t on, uint32_t mask, int kindMask, int16_t descend, int16_t root) {
    for (int16_t id = GetFirst(kindMask, descend, root); id != -1; id = GetNext(id, kindMask, descend, root))
        SetFlags(id, on, mask);
}

// The result is 1 even if the walk matched no item.
int16_t LayerClass::SetFlagsOnAll(int16_t on, uint32_t mask, int kindMask, int16_t descend, int16_t root) {
    SetFlagsOnWalk(on, mask, kindMask, descend, root);
    return 1;
}

// ---- current layer ----------------------------------------------------------------

void LayerClass::SetCurrent(int16_t id) {
    // Choosing the current layer again changes nothing, not even a cleared visible bit.
    if (id == current_)
        return;
    LayerItem* item = nullptr;
    // -1 is accepted and leaves no layer current. Refreshing is left to the callers, as
    // ChangeCurrent and the step commands do.
    if (id != -1) {
        item = GetItem(id);
        if (item == nullptr || item->Kind() == LAYER_KIND_ROOT) {
            LOGGER_Error("LayerClass::SetCurrent -- not a layer id", __FILE__, __LINE__);
            return;
        }
    }
    LayerItem* old = GetItem(current_);
    if (old != nullptr)
        old->flags &= ~LAYER_CURRENT;
    if (item != nullptr)
        item->flags |= LAYER_CURRENT | LAYER_VISIBLE;

    // A layer with its own pen hands it to the application while it is current;
    // leaving such a layer for one without gives the old layer's pen.
    if (CurrentLayerTable != nullptr && globals != nullptr && item != nullptr && old != nullptr && id > 2 &&
        current_ > 0) {
        // The new layer's pen goes first. If neither layer has penFlag set, DefaultPen keeps its
        // value.
        const LayerItem* source = item->penFlag != 0 ? item : (old->penFlag != 0 ? old : nullptr);
        if (source != nullptr) {
            globals->DefaultPen = source->pen;
            layer_Services().ShowDefaultPen(source->pen);
        }
    }
    // Assigned last, because the lookup of the old item and the pen test above still need the
    // previous index.
    current_ = id;
}

int16_t LayerClass::IsCurrentBranch(int16_t id, int16_t* own, int16_t* throughChild) const {
    const bool isOwn = GetItem(id) != nullptr && id == current_;
    const bool below = current_ != -1 && IsInSubtree(current_, id, 0) != 0;
    SetOut(own, isOwn);
    SetOut(throughChild, below);
    return isOwn || below ? 1 : 0;
}

// ---- visibility --------------------------------------------------------------------

void LayerClass::SetVisible(int16_t id, int16_t on) {
    // Clearing the bit of the current layer is allowed, but IsVisible goes on reporting that layer
    // as visible.
    if (SetFlags(id, on, LAYER_VISIBLE) == 0)
        return;
    Refresh(LAYER_REFRESH_VISIBILITY, 0);
    layer_Services().auxview_DeactivateAll();
}

int16_t LayerClass::IsVisible(int16_t id, int16_t* own, int16_t* hiddenByParent) const {
    const LayerItem* item = GetItem(id);
    if (item == nullptr) {
        SetOut(own, false);
        SetOut(hiddenByParent, false);
        return 0;
    }
    // The two outputs report the plain flags, while the result makes an exception for the current
    // layer. A current layer with its own bit set under a hidden parent gives own = 1,
    // hiddenByParent = 1 and result 1; any other layer in that place gives 0.
    const bool ownVisible = (item->flags & LAYER_VISIBLE) != 0;
    bool hidden = false;
    for (const LayerItem* p = item->parent; p != nullptr && p->Kind() != LAYER_KIND_ROOT; p = p->parent) {
        if ((p->flags & LAYER_VISIBLE) == 0)
            hidden = true;
    }
    SetOut(own, ownVisible);
    SetOut(hiddenByParent, hidden);
    return (ownVisible && !hidden) || id == current_ ? 1 : 0;
}

void LayerClass::ShowAll(int16_t on, int kindMask, int16_t descend, int16_t root) {
    // Here -1 counts as on and doesn't toggle.
    SetFlagsOnWalk(on != 0 ? 1 : 0, LAYER_VISIBLE, kindMask, descend, root);
    // The walk may have hidden the current layer too, so its bit is set again. This is why
    // ChangeCurrent calls SetCurrent before ShowAll(0, ...): the layer spared is the one current
    // at this moment.
    if (on == 0)
        SetFlags(current_, 1, LAYER_VISIBLE);
    Refresh(LAYER_REFRESH_VISIBILITY, 0);
    layer_Services().auxview_DeactivateAll();
}

// ---- lock and selection filter ----------------------------------------------------------

void LayerClass::SetLocked(int16_t id, int16_t on) {
    // Changes the bit without a Refresh, in contrast to SetLockedOnAll.
    SetFlags(id, on, LAYER_LOCKED);
}

int16_t LayerClass::IsLocked(int16_t id, int16_t* own, int16_t* throughParent) const {
    const LayerItem* item = GetItem(id);
    // Both parts are worked out even when the first already decides the result, so the outputs can
    // tell an own lock from an inherited one. Unlocking a layer has no effect on the result while
    // an ancestor is locked.
    const bool ownLocked = item != nullptr && (item->flags & LAYER_LOCKED) != 0;
    const bool parentLocked = item != nullptr && AncestorHas(item, LAYER_LOCKED);
    SetOut(own, ownLocked);
    SetOut(throughParent, parentLocked);
    return ownLocked || parentLocked ? 1 : 0;
}

void LayerClass::SetLockedOnAll(int16_t on, int kindMask, int16_t descend, int16_t root) {
    SetFlagsOnWalk(on, LAYER_LOCKED, kindMask, descend, root);
    // A toggle (-1) is reported as locked; Refresh handles both codes in the same branch.
    Refresh(on != 0 ? LAYER_REFRESH_LOCKED : LAYER_REFRESH_UNLOCKED, 0);
}

void LayerClass::SetSelectable(int16_t id, int16_t on) {
    if (SetFlags(id, on, LAYER_SELECTABLE) != 0)
        Refresh(LAYER_REFRESH_SELECTABLE, 0);
}

void LayerClass::SetSelectableOnAll(int16_t on, int kindMask, int16_t descend, int16_t root) {
    SetFlagsOnWalk(on, LAYER_SELECTABLE, kindMask, descend, root);
    Refresh(LAYER_REFRESH_SELECTABLE, 0);
}

// ---- colour ----------------------------------------------------------------------------

void LayerClass::SetUseLayerColor(int16_t id, int16_t on) {
    SetFlags(id, on, LAYER_USE_COLOR);
}

void LayerClass::SetUseLayerColorOnAll(int16_t on, int kindMask, int16_t descend, int16_t root) {
    SetFlagsOnWalk(on, LAYER_USE_COLOR, kindMask, descend, root);
}

int16_t LayerClass::HasColorOverride(int16_t id, int16_t* own, int16_t* throughParent) const {
    const LayerItem* item = GetItem(id);
    const bool ownUses = item != nullptr && (item->flags & LAYER_USE_COLOR) != 0;
    const bool parentUses = item != nullptr && AncestorHas(item, LAYER_USE_COLOR);
    SetOut(own, ownUses);
    SetOut(throughParent, parentUses);
    return ownUses || parentUses ? 1 : 0;
}

void LayerClass::SetColor(int16_t id, const Color8& color) {
    LayerItem* item = GetItem(id);
    if (item == nullptr)
        return;
    // Giving a layer a colour also switches its use on; SetUseLayerColor can turn that off and
    // keep the colour.
    item->color = color;
    item->flags |= LAYER_USE_COLOR;
}

void LayerClass::SetColorIndex(int16_t id, int index) {
    LayerItem* item = GetItem(id);
    if (item == nullptr)
        return;
    // 255 stops the use of the layer colour but leaves the stored colour in place, so GetColor can
    // still return it.
    if (index == 255) {
        item->flags &= ~LAYER_USE_COLOR;
        return;
    }
    Color8 color;
    // The range test comes first, so the service is asked only for 0 to 9. An index without a
    // colour leaves the layer as it was.
    if (index < 0 || index > 9 || !layer_Services().NamedColor(index, &color))
        return;
    SetColor(id, color);
}

int16_t LayerClass::GetColor(int16_t id, Color8* color, Color8* colorCopy, int16_t* inherited) const {
    const LayerItem* item = GetItem(id);
    if (item == nullptr) {
        SetOut(inherited, false);
        return 0;
    }
    // The item's own colour is the starting value whether or not its use bit is set;
    // HasColorOverride answers that question.
    Color8 result = item->color;
    bool fromAncestor = false;
    // Walking upward, each ancestor that uses its colour replaces the result, so the topmost one wins.
    for (const LayerItem* p = item->parent; p != nullptr && p->Kind() != LAYER_KIND_ROOT; p = p->parent) {
        // With a red layer, a blue parent and a green grandparent that both use their colours,
        // result goes red, blue, green, and inherited is 1.
        if ((p->flags & LAYER_USE_COLOR) != 0) {
            result = p->color;
            fromAncestor = true;
        }
    }
    if (color != nullptr)
        *color = result;
    if (colorCopy != nullptr)
        *colorCopy = result;
    SetOut(inherited, fromAncestor);
    return 1;
}

int16_t LayerClass::GetColorIndex(int16_t id, int* index, int16_t* inherited) const {
    Color8 color;
    if (GetColor(id, &color, nullptr, inherited) == 0) {
        if (index != nullptr)
            *index = 255;
        return 0;
    }
    // The lookup uses the resolved colour, so an ancestor's colour may decide the index. A colour
    // outside the ten named ones gives 255 with result 1, an unknown id 255 with result 0. Passing
    // that 255 to SetColorIndex would switch the layer colour off.
    const int found = layer_Services().NamedColorIndex(color);
    if (index != nullptr)
        *index = found >= 0 && found <= 9 ? found : 255;
    return 1;
}

// ---- pen ---------------------------------------------------------------------------------

void LayerClass::SetPen(int16_t id, const LineFont& pen) {
    // Only the pen is stored. penFlag, which decides whether SetCurrent hands the pen over, and
    // DefaultPen stay as they are.
    if (LayerItem* item = GetItem(id))
        item->pen = pen;
}

int16_t LayerClass::GetPen(int16_t id, LineFont* pen) const {
    const LayerItem* item = GetItem(id);
    if (item == nullptr || pen == nullptr)
        return 0;
    *pen = item->pen;
    return 1;
}

void LayerClass::SetCurrentPen(const LineFont& pen) {
    SetPen(current_, pen);
}

int16_t LayerClass::ResolveDimensionLayer() {
    // The root (0) is no layer an entity may lie on.
    if (dimensionLayer_ > 0 && GetItem(dimensionLayer_) != nullptr)
        return dimensionLayer_;
    // The outcome is remembered, including the fallback. If the stored layer 7 is gone, no
    // "Dimension" layer is found and layer 4 is current, the answer is 4, and it stays 4 after
    // another layer becomes current, as long as layer 4 exists.
    const int16_t named = FindByName("Dimension", 1, -1);
    dimensionLayer_ = named > 0 ? named : current_;
    return dimensionLayer_;
}
