// The hot-button entity (see hotbutton.h): its fields, geometry, click
// actions, drawing, copies and undo records.
#include "modeling/cad_entities/hotbuttons/hotbutton.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/appsettings_textfont.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/win2d/win2d_text.h"

namespace {

// Half the button's height in pixels, used by both Hits and Draw so that the clickable area agrees
// with the drawn one.
constexpr int32_t kHalfHeight = 10;
// MeasureLabel and Draw share this size, so the width is measured for the text size that is drawn.
constexpr int16_t kFontSize = 10;
// Standard-view codes of view numbers 1 to 4.
constexpr int16_t kViewCodes[4] = {3, 4, 5, 9};

HotButtonActions g_defaultActions;
// Points at the installed actions without owning them, and is never null.
HotButtonActions* g_actions = &g_defaultActions;

// Clears the whole field first, so no bytes of a longer earlier text stay behind, then copies at
// most 31 bytes to keep a terminator: a text of 40 characters keeps its first 31.
void Store(std::array<char, HOTBUTTON_TEXT_SIZE>* field, const std::string& text) {
    field->fill(0);
    std::memcpy(field->data(), text.data(), std::min(text.size(), field->size() - 1));
}

// The length is bounded by the field, so a field without a terminator gives 32 characters and no
// read past it.
std::string Text(const std::array<char, HOTBUTTON_TEXT_SIZE>& field) {
    return std::string(field.data(), strnlen(field.data(), field.size()));
}

// The undo history's copy of the fields goes back into a button; any other
// entity is left alone.
void RestoreFields(EntData* entity, void* block, int32_t size) {
    HotButtonClass* button = hotbutton_Of(entity);
    if (button == nullptr || block == nullptr || size != static_cast<int32_t>(sizeof(HotButtonClass::Fields)))
        return;
    // Copied into a local first, because the block is plain bytes with no promise of the alignment
    // Fields needs.
    HotButtonClass::Fields f;
    std::memcpy(&f, block, sizeof f);
    button->SetOwnFields(f);
}

// Counterpart of RestoreFields: it hands out exactly sizeof(Fields) bytes, the only size
// RestoreFields accepts. The plain byte copy works because Fields holds just numbers and character
// arrays; a string or pointer member would break it.
bool CaptureFields(EntData* entity, std::vector<unsigned char>* out) {
    HotButtonClass* button = hotbutton_Of(entity);
    if (button == nullptr || out == nullptr)
        return false;
    const HotButtonClass::Fields& f = button->OwnFields();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&f);
    out->assign(bytes, bytes + sizeof f);
    return true;
}

}  // namespace

HotButtonActions& hotbutton_Actions() {
    return *g_actions;
}

// The object passed in must stay alive until another one, or null, is installed.
void hotbutton_SetActions(HotButtonActions* actions) {
    g_actions = actions != nullptr ? actions : &g_defaultActions;
}

// The cast is checked as well as the type, so an entity that carries the type number but is of
// another class gives null.
HotButtonClass* hotbutton_Of(EntData* entity) {
    return entity != nullptr && entity->Type() == ENT_HOTBUTTON ? dynamic_cast<HotButtonClass*>(entity)
                                                                : nullptr;
}

// Sets no def point; until one is given, the button is neither drawn nor clickable and cannot be
// cloned.
HotButtonClass::HotButtonClass() {
    SetType(ENT_HOTBUTTON);
    SetLabel("HOT");
    SetLayerName("main");
}

HotButtonClass::HotButtonClass(const Pt3D& anchor) : HotButtonClass() {
    SetPtsArray({anchor});
    Update();
}

std::string HotButtonClass::Label() const {
    return Text(fields_.label);
}

void HotButtonClass::SetLabel(const std::string& text) {
    Store(&fields_.label, text);
}

std::string HotButtonClass::LayerName() const {
    return Text(fields_.layer);
}

void HotButtonClass::SetLayerName(const std::string& text) {
    Store(&fields_.layer, text);
}

int32_t HotButtonClass::MeasureLabel() const {
    const std::string label = Label();
    return win2d_TextWidthStyled(TextFontSpec(kFontSize, 0, 0, 0.0f), label.c_str(), nullptr);
}

// A width field of 45 gives 45 / 2 + 10 = 32. With the field at 0 and the label "HOT" measuring 0,
// drawing uses 30 and gives 25, while a click gives 10.
int32_t HotButtonClass::HalfWidth(int32_t labelPixels, bool drawing) const {
    int32_t w = fields_.width;
    if (w == 0) {
        w = labelPixels;
        if (drawing && w == 0)
            w = 10 * static_cast<int32_t>(Label().size());
    }
    return w / 2 + 10;
}

// With the anchor at x = 100 and a half width of 25, columns 76 to 124 hit and 75 and 125 miss.
bool HotButtonClass::Hits(int32_t x, int32_t y, int32_t half, int32_t cx, int32_t cy) {
    return cx - half < x && x < cx + half && cy - kHalfHeight < y && y < cy + kHalfHeight;
}

// Both Click and Draw get their position here, so they agree on it; on false the outputs are left
// as they were.
bool HotButtonClass::AnchorPixel(int32_t* x, int32_t* y) const {
    EntServices& s = ent_Services();
    if (!HasPoints() || !s.HasDrawWindow())
        return false;
    s.ViewToScreen(s.WorldToView(RefPts(0)), x, y);
    return true;
}

void HotButtonClass::RunActions() const {
    HotButtonActions& a = hotbutton_Actions();
    const int32_t flags = fields_.actions;
    // At most one layer action runs: flags 1 and 2 together only go to the next layer. The view
    // steps below are independent of it and of each other.
    if ((flags & HOTBUTTON_NEXT_LAYER) != 0)
        a.NextLayer();
    else if ((flags & HOTBUTTON_PREVIOUS_LAYER) != 0)
        a.PreviousLayer();
    else if ((flags & HOTBUTTON_NAMED_LAYER) != 0)
        a.NamedLayer(LayerName());
    // The range test guards the table index, as the view number can come from a document: view 4
    // reads entry 3, code 9, and view 0 or 5 does nothing.
    if ((flags & HOTBUTTON_STANDARD_VIEW) != 0 && fields_.view >= 1 && fields_.view <= 4)
        a.StandardView(kViewCodes[fields_.view - 1]);
    if ((flags & HOTBUTTON_VIEW_FIT) != 0)
        a.ViewCommand(25);
}

int HotButtonClass::Click(int16_t x, int16_t y) {
    int32_t ax = 0, ay = 0;
    if (!AnchorPixel(&ax, &ay))
        return 0;
    if (!Hits(ax, ay, HalfWidth(MeasureLabel(), false), x, y))
        return 0;
    RunActions();
    return 1;
}

// Mode 0 fills the rectangle, modes 2 and -2 draw only its frame, and other modes draw the full
// button with its label. Nothing is drawn while printing.
void HotButtonClass::Draw(int mode) {
    EntServices& s = ent_Services();
    if ((globals != nullptr && globals->Printing != 0))
        return;
    int32_t x = 0, y = 0;
    if (!AnchorPixel(&x, &y))
        return;
    s.SetDrewSomething();
    SetupPen(this, mode, nullptr);
    s.win2d_SetInterfaceFont(kFontSize, 0);
    const int32_t h = HalfWidth(MeasureLabel(), true);
    EntRect r;
    r.left = x - h;
    r.right = x + h;
    r.top = y - kHalfHeight;
    r.bottom = y + kHalfHeight;
    if (mode == 0) {
        s.win2d_FillRect(r);
    } else if (mode == 2 || mode == -2) {
        s.win2d_FrameRect(r);
    } else {
        s.win2d_DrawBevelButton(r, 0);
        SetupPen(this, mode, nullptr);
        const std::string label = Label();
        s.win2d_DrawText(static_cast<int>(x - h + 5), static_cast<int>(y + 5), label.c_str());
    }
}

// The lambda supplies the button's own part of the record: its Fields block, with the callbacks
// that put it back and capture it anew.
int16_t HotButtonClass::Undo(int action, int32_t value) {
    return undo_SaveEntityAction(this, action, value, "hotbtn", [&] {
        UndoMiscCallbacks callbacks;
        callbacks.restore = RestoreFields;
        callbacks.capture = CaptureFields;
        return undo_SaveMiscData(this, &fields_, sizeof fields_, callbacks);
    });
}

EntData* HotButtonClass::Clone(const Matrix3D& matrix) const {
    if (!HasPoints())
        return nullptr;
    Pt3D anchor = RefPts(0);
    Pt3D_TransformArray(1, &anchor, matrix);
    auto* copy = new (std::nothrow) HotButtonClass();
    if (copy == nullptr)
        return nullptr;
    copy->SetPtsArray({anchor});
    // The flags are copied whole, so the selection has to be cleared after this, not before.
    FlagData::Duplicate(&copy->Flags(), &Flags());
    copy->Flags().selected = 0;
    copy->fields_ = fields_;
    // Runs last, when the copy has its point, flags and fields.
    copy->Update();
    return copy;
}

// Call after the anchor changes: it renews the extents and the snap cache before changes are
// passed on through the links.
int HotButtonClass::Update() {
    ComputeExtents(17);
    EntServices& s = ent_Services();
    SetSnapCache(s.SCData_RebuildSnapCache(*this));
    link_Propagate(0, this);
    Flags().needsRegen = 0;
    return 1;
}
