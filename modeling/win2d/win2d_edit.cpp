// In-place text entry over a window, with its own loop on the event getter.
#include "modeling/win2d/win2d_edit.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cstring>
#include <string>

#include "modeling/win2d/win2d_codepage_qt.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/windows/winevents.h"
#include "modeling/windows/wintable.h"
#include "platform/win/winconst.h"
#include "platform/win/wincontrols.h"
#include "platform/win/winwindow.h"

namespace {

constexpr uint32_t kWantReturn = 0x1000;  // ES_WANTRETURN
constexpr UINT kFirstButtonMessage = 0x201;
constexpr UINT kLastButtonMessage = 0x20A;

// Keeps the field's text within the limit as it is typed or set.
void LimitText(QPlainTextEdit* edit, int limit) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit]() {
        const QString text = edit->toPlainText();
        if (text.size() <= limit)
            return;
        const QSignalBlocker block(edit);
        edit->setPlainText(text.left(limit));
        edit->moveCursor(QTextCursor::End);
    });
}

}  // namespace

int16_t win2d_EditTextInPlace(int16_t n, TextFontSpec font, int16_t alignment, int16_t left, int16_t top,
                              int16_t right, int16_t bottom, char* buffer, int16_t size,
                              int16_t stopOnReturn) {
    if (buffer == nullptr || size <= 1 || !win2d_Services().IsValidWindow(n))
        return 0;
    const HWND parent = win_TableWindow(n);
    win2d_SetCurrentDC(win2d_Services().WindowDC(n));
    win2d_SetFont(font.GetFontId(), font.GetPixelSize(), font.GetStyle());

    const uint32_t align = alignment == 1 ? 1u : alignment == 2 ? 2u : 0u;  // ES_CENTER, ES_RIGHT
    qwin_RegisterStandardControls();
    const HWND field = CreateWindowEx(
        0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | kWantReturn | align, left - 4,
        top - 6, right - left + 8, bottom - top + 12, parent, WIN2D_EDIT_FIELD_ID, nullptr);
    // Guarded: the field goes with its window should that close while the loop runs.
    QPointer<QPlainTextEdit> edit =
        field != nullptr ? qobject_cast<QPlainTextEdit*>(qwin_Widget(field)) : nullptr;
    if (edit.isNull()) {
        if (field != nullptr)
            DestroyWindow(field);
        return 0;
    }
    // The field's font: the text's, at its pixel height and style.
    edit->setFont(win2d_MakeFont(font.GetFontId(), font.GetPixelSize(), font.GetStyle()));
    LimitText(edit, size - 1);
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft);
    edit->document()->setDefaultTextOption(option);
    edit->setPlainText(win2d_FromWindows1252(buffer));
    edit->moveCursor(QTextCursor::End);
    SetFocus(field);

    for (;;) {
        int16_t x = 0, y = 0, buttons = 0, window = -1;
        uint8_t key = 0;
        win_GetNextEvent(&x, &y, &key, &buttons, &window, WIN_WAIT);
        if (!IsWindow(field) || edit.isNull())
            break;
        const MSG& msg = win_EventState().LastMessage;
        if (msg.message >= kFirstButtonMessage && msg.message <= kLastButtonMessage && msg.hwnd != field)
            break;
        if (stopOnReturn != 0 && msg.message == WM_CHAR && msg.wParam == 13)
            break;
        // Escape gives up the edit: the buffer keeps what it held.
        if (msg.message == WM_CHAR && msg.wParam == 27) {
            if (IsWindow(field))
                DestroyWindow(field);
            return 0;
        }
    }

    if (edit.isNull())
        return 1;  // the field is gone with its text: the buffer keeps what it held
    // Line breaks come back as CR LF, within the buffer's size.
    const std::string text = win2d_ToWindows1252(edit->toPlainText());
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    if (out.size() > static_cast<std::size_t>(size - 1))
        out.resize(static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    if (IsWindow(field))
        DestroyWindow(field);
    return 1;
}
