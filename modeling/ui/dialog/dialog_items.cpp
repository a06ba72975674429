// The dialog's item accessors and its title, centring and message box (see
// dialog.h). Each accessor finds the control by id and forwards to it.
#include "modeling/ui/dialog/dialog.h"
#include "modeling/windows/winops.h"

int16_t kelDialog::SetItemText(int32_t id, const char* text, char* oldText, int16_t size) {
    kelControl* c = FindControl(id);
    return c ? c->SetText(text, oldText, size) : 0;
}

int16_t kelDialog::SetItemDouble(int32_t id, double value, int16_t decimals, int16_t width) {
    kelControl* c = FindControl(id);
    return c ? c->SetDouble(value, decimals, width) : 0;
}

int16_t kelDialog::SetItemFloat(int32_t id, float value, int16_t decimals, int16_t width) {
    kelControl* c = FindControl(id);
    return c ? c->SetFloat(value, decimals, width) : 0;
}

int16_t kelDialog::SetItemULong(int32_t id, uint32_t value) {
    kelControl* c = FindControl(id);
    return c ? c->SetULong(value) : 0;
}

int16_t kelDialog::SetItemLong(int32_t id, int32_t value) {
    kelControl* c = FindControl(id);
    return c ? c->SetLong(value) : 0;
}

int16_t kelDialog::SetItemByte(int32_t id, uint32_t value) {
    kelControl* c = FindControl(id);
    return c ? c->SetUChar(value) : 0;
}

int16_t kelDialog::SetItemShort(int32_t id, int16_t value) {
    kelControl* c = FindControl(id);
    return c ? c->SetShort(value) : 0;
}

int16_t kelDialog::SetItemUShort(int32_t id, uint16_t value) {
    kelControl* c = FindControl(id);
    return c ? c->SetUShort(value) : 0;
}

int16_t kelDialog::SetItemAngle(int32_t id, double value, uint32_t format) {
    kelControl* c = FindControl(id);
    return c ? c->SetLength(value, format) : 0;
}

int16_t kelDialog::SetItemFloatAngle(int32_t id, float value, uint32_t format) {
    kelControl* c = FindControl(id);
    return c ? c->SetFloatLength(value, format) : 0;
}

int16_t kelDialog::GetItemText(int32_t id, char* buffer, int16_t size) {
    kelControl* c = FindControl(id);
    return c ? c->GetText(buffer, size) : 0;
}

int16_t kelDialog::GetItemDouble(int32_t id, double* out) {
    kelControl* c = FindControl(id);
    return c ? c->GetDouble(out) : 0;
}

int16_t kelDialog::GetItemFloat(int32_t id, float* out) {
    kelControl* c = FindControl(id);
    return c ? c->GetFloat(out) : 0;
}

int16_t kelDialog::GetItemULong(int32_t id, uint32_t* out) {
    kelControl* c = FindControl(id);
    return c ? c->GetULong(out, 1, nullptr) : 0;
}

int16_t kelDialog::GetItemLong(int32_t id, int32_t* out) {
    kelControl* c = FindControl(id);
    return c ? c->GetLong(out) : 0;
}

int16_t kelDialog::GetItemShort(int32_t id, int16_t* out) {
    int32_t value = 0;
    if (!GetItemLong(id, &value))
        return 0;
    if (out)
        *out = static_cast<int16_t>(value);
    return 1;
}

int16_t kelDialog::GetItemByte(int32_t id, uint8_t* out) {
    uint32_t value = 0;
    if (!GetItemULong(id, &value))
        return 0;
    if (out)
        *out = static_cast<uint8_t>(value);
    return 1;
}

int16_t kelDialog::GetItemAngle(int32_t id, double* out, double* degrees, double* minutes, double* seconds) {
    kelControl* c = FindControl(id);
    return c ? c->GetValueWithUnits(out, degrees, minutes, seconds) : 0;
}

int16_t kelDialog::GetItemFloatAngle(int32_t id, float* out, double* degrees, double* minutes,
                                     double* seconds) {
    kelControl* c = FindControl(id);
    return c ? c->GetFloatWithUnits(out, degrees, minutes, seconds) : 0;
}

int16_t kelDialog::ShowItem(int32_t id, bool show) {
    kelControl* c = FindControl(id);
    return c ? c->Show(show ? 1 : 0) : 0;
}

int16_t kelDialog::EnableItem(int32_t id, bool enable) {
    kelControl* c = FindControl(id);
    return c ? c->Enable(enable ? 1 : 0) : 0;
}

int16_t kelDialog::SetItemRect(int32_t id, const kelRect& rect) {
    kelControl* c = FindControl(id);
    return c ? c->SetRect(rect, 0, 0) : 0;
}

int16_t kelDialog::GetItemRect(int32_t id, kelRect* out) {
    kelControl* c = FindControl(id);
    kelRect r;
    if (!c || !c->GetRect(&r, 1))
        return 0;
    // The window layer reports the edges one past the last pixel.
    r.right = static_cast<int16_t>(r.right - 1);
    r.bottom = static_cast<int16_t>(r.bottom - 1);
    if (out)
        *out = r;
    return 1;
}

int16_t kelDialog::SwapItemRects(int32_t id1, int32_t id2) {
    kelRect a;
    kelRect b;
    if (!GetItemRect(id1, &a) || !GetItemRect(id2, &b))
        return 0;
    SetItemRect(id1, b);
    SetItemRect(id2, a);
    return 1;
}

void kelDialog::SetTitle(const char* text) {
    win_SetText(GetHwnd(), text ? text : "");
}

void kelDialog::CenterOn(HWND window) {
    win_CenterWindow(window, GetHwnd());
}

int16_t kelDialog::MessageBox(int16_t kind, const char* text, const char* caption) {
    return win_DialogMessageBox(GetHwnd(), kind, text, caption);
}
