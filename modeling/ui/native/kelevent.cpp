// The toolkit's event records (see kelevent.h).
#include "modeling/ui/native/kelevent.h"

#include <cstdio>

#include "modeling/ui/native/keluserobj.h"
#include "modeling/ui/native/nativectl.h"
#include "modeling/windows/winops.h"
#include "platform/win/winconst.h"

namespace {

// Read only by kelEvent::Describe, and there after the group-0 branch; the edit and slider
// overrides write their traces whatever it holds.
bool gDescribeAll = true;

// Keeps the low 32 bits so that the number fits the eight digits of the %08lX formats. Two 64-bit
// handles that differ only in their upper half print alike: 0x0000000112345678 gives 0x12345678.
unsigned long WindowNumber(HWND h) {
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(h) & 0xFFFFFFFFu);
}

// Writes "<prefix><name>" for a named code; the buffer untouched otherwise.
const char* DescribeNamed(char* buffer, std::size_t size, int16_t enabled, const char* prefix,
                          const char* name) {
    if (buffer && size > 0 && enabled && name)
        std::snprintf(buffer, size, "%s%s", prefix, name);
    // The buffer comes back even when nothing was written, so a non-null answer from the edit and
    // slider overrides is no sign of fresh text; kelEvent::Describe answers null in that case.
    return buffer;
}

}  // namespace

uint8_t kel_KeyCodeOfVirtualKey(int vk) {
    switch (vk) {
        case VK_TAB:
            return KEL_KEY_TAB;
        case VK_RETURN:
            return KEL_KEY_RETURN;
        case VK_ESCAPE:
            return KEL_KEY_ESCAPE;
        case VK_DELETE:
            return KEL_KEY_DELETE;
        case VK_LEFT:
            return KEL_KEY_LEFT;
        case VK_RIGHT:
            return KEL_KEY_RIGHT;
        case VK_UP:
            return KEL_KEY_UP;
        case VK_DOWN:
            return KEL_KEY_DOWN;
        case VK_PRIOR:
            return KEL_KEY_PAGEUP;
        case VK_NEXT:
            return KEL_KEY_PAGEDOWN;
        case 0x2F:
            return KEL_KEY_HELP;  // VK_HELP
        case VK_HOME:
            return KEL_KEY_HOME;
        case VK_END:
            return KEL_KEY_END;
        case VK_INSERT:
            return KEL_KEY_INSERT;
        // These characters share the key byte with the KEL_KEY codes and stay distinct from them:
        // they lie between 42 and 47, while the codes are 5, 7, 8, 9 and 0x80 to 0x89.
        case VK_MULTIPLY:
            return '*';
        case VK_ADD:
            return '+';
        case VK_SUBTRACT:
            return '-';
        case VK_DECIMAL:
            return '.';
        case VK_DIVIDE:
            return '/';
        default:
            return 0;
    }
}

int32_t kel_MapCommandId(int32_t win32Id) {
    // The entries stand in the order of the Win32 ids, so reordering them changes the mapping: 2
    // (IDCANCEL) reads kIds[1], which is 99, while 0 and 10 come back as they are. A mapped id
    // lies in 90 to 99 and passes through a second call unchanged.
    static const int32_t kIds[] = {KEL_ID_OK,  KEL_ID_CANCEL, KEL_ID_ABORT, KEL_ID_RETRY, KEL_ID_IGNORE,
                                   KEL_ID_YES, KEL_ID_NO,     KEL_ID_CLOSE, KEL_ID_HELP};
    return win32Id >= 1 && win32Id <= 9 ? kIds[win32Id - 1] : win32Id;
}

void kelEvent_SetDescribeAll(bool on) {
    gDescribeAll = on;
}

// Buttons, modifiers and position are sampled when the record is built, so a record built late
// shows the state of that later moment.
kelEvent::kelEvent(int16_t eventCode, int16_t eventGroup, kelUserObj* eventControl)
    : group(eventGroup), code(eventCode), flags(win_GetMouseButtons()), control(eventControl) {
    WinPoint p;
    if (win_GetMousePoint(&p, nullptr, nullptr)) {
        x = p.x;
        y = p.y;
    }
}

const char* kelEvent::Describe(char* buffer, std::size_t size, int16_t enabled) const {
    if (!buffer || size == 0 || !enabled)
        return nullptr;
    unsigned long from = WindowNumber(source);
    unsigned long ctrl = control ? WindowNumber(control->GetHwnd()) : 0;
    if (group == KEL_GROUP_RAW) {
        const char* name = nullptr;
        switch (code) {
            case KEL_RAW_NIL:
                name = "NIL";
                break;
            case KEL_RAW_MOUSEMOVE:
                name = (flags & KEL_FLAG_SETCURSOR) ? "MOUSEMOVE(SETCURSOR)" : "MOUSEMOVE";
                break;
            case KEL_RAW_MOUSEBTN:
                name = "MOUSEBTN";
                break;
            case KEL_RAW_KEYDOWN:
                name = "KEYDOWN";
                break;
            default:
                return nullptr;
        }
        std::snprintf(buffer, size, "kelEvent:%s FromSysObj=0x%08lX CtrlSysObj=0x%08lX", name, from, ctrl);
        return buffer;
    }
    if (!gDescribeAll)
        return nullptr;
    // The 16-bit casts keep a negative group or code from being sign-extended past four digits: -1
    // prints as 0xFFFF. A KEL_DLG_INIT record (group 1, code 257) starts with "Group=0x0001
    // Reason=0x0101".
    std::snprintf(buffer, size, "Group=0x%04lX Reason=0x%04lX  FromSysObj=0x%08lX CtrlSysObj=0x%08lX",
                  static_cast<unsigned long>(static_cast<uint16_t>(group)),
                  static_cast<unsigned long>(static_cast<uint16_t>(code)), from, ctrl);
    return buffer;
}

const char* kelEventEdit::Describe(char* buffer, std::size_t size, int16_t enabled) const {
    const char* name = code == KEL_EDIT_TEXTCHANGE  ? "TEXTCHANGE"
                       : code == KEL_EDIT_SETFOCUS  ? "SETFOCUS"
                       : code == KEL_EDIT_KILLFOCUS ? "KILLFOCUS"
                                                    : nullptr;
    return DescribeNamed(buffer, size, enabled, "kelEventEdit:", name);
}

const char* kelEventSlider::Describe(char* buffer, std::size_t size, int16_t enabled) const {
    static const char* const kNames[] = {"VALCHANGE",    "VALDRAG",     "STEP_LEFTUP",
                                         "STEP_RIGHTDN", "PAGE_LEFTUP", "PAGE_RIGHTDN",
                                         "PAGE_VALDROP", "VAL_MAX",     "VAL_MIN"};
    // The slider codes must stay consecutive and in the order of kNames: 2310 gives index 6,
    // PAGE_VALDROP. A code outside 2304 to 2312 gives no name.
    int i = code - KEL_SLIDER_VALCHANGE;
    return DescribeNamed(buffer, size, enabled, "kelEventSlider:", i >= 0 && i < 9 ? kNames[i] : nullptr);
}

void kelEventToolTip::SetText(const char* text) {
    hasText_ = text && *text;
    text_ = hasText_ ? text : "";
}

kelEventBaseList::kelEventBaseList(int16_t eventCode, kelUserObj* listControl)
    : kelEvent(eventCode, KEL_GROUP_LIST, listControl) {
    if (!listControl)
        return;
    HWND h = listControl->GetHwnd();
    bool drop = listControl->GetKind() == KEL_KIND_DROPDOWN;
    int32_t index = -1;
    selValid = drop ? win_ComboGetCurSel(h, &index, nullptr, 0, nullptr)
                    : win_ListGetCurSel(h, &index, nullptr, 0, nullptr);
    // Without a selection selIndex keeps its -1 and no value is asked for, since there is no entry
    // to ask about.
    if (!selValid)
        return;
    selIndex = index;
    // Values are kept only by lists that ask for them.
    uint32_t data = 0;
    if (listControl->TestFlags(KEL_OBJ_ITEM_DATA))
        dataValid = drop ? win_ComboGetData(h, index, &data) : win_ListGetData(h, index, &data);
    // A stored value of 0xFFFFFFFF becomes -1, the same as selData's initial value; only dataValid
    // tells the two apart.
    if (dataValid)
        selData = static_cast<int32_t>(data);
}
