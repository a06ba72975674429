// Font objects over QFont (see winfont.h).
#include "platform/win/winfont.h"

#include <QFont>
#include <set>

#include "platform/win/win_internal.h"

namespace {
// Allocated once and never freed, so the set still works while other static objects are destroyed
// at exit. It holds bare addresses, letting an arbitrary pointer be looked up without being
// dereferenced.
std::set<const void*>& LiveFonts() {
    static std::set<const void*>* s = new std::set<const void*>;
    return *s;
}
}  // namespace

HFONT CreateFontIndirect(const LOGFONT* request) {
    if (!request)
        return nullptr;
    auto* f = new HFONT__;
    // The bound lets a name that fills all 32 bytes without a terminator be read.
    QString face = QString::fromLatin1(
        request->lfFaceName, static_cast<int>(strnlen(request->lfFaceName, sizeof(request->lfFaceName))));
    if (!face.isEmpty())
        f->font.setFamily(face);
    else if ((request->lfPitchAndFamily & 0xF0) == 0x30)
        f->font.setStyleHint(QFont::Monospace);
    else
        f->font.setStyleHint(QFont::SansSerif);
    // The sign is dropped for Qt: -12 and 12 both give 12 pixels, and 0 keeps Qt's default size.
    int h = request->lfHeight < 0 ? -request->lfHeight : request->lfHeight;
    if (h > 0)
        f->font.setPixelSize(h);
    if (request->lfWeight >= FW_BOLD)
        f->font.setBold(true);
    f->font.setItalic(request->lfItalic != 0);
    f->font.setUnderline(request->lfUnderline != 0);
    f->height = request->lfHeight;
    LiveFonts().insert(f);
    return f;
}

// Erasing comes first and decides the answer, so a second call with the same dead handle returns
// false without touching freed memory.
bool DeleteFont(HFONT font) {
    if (!font || !LiveFonts().erase(font))
        return false;
    delete font;
    return true;
}

bool qwin_IsFont(const void* object) {
    return object && LiveFonts().count(object) > 0;
}

QFont qwin_FontOf(HFONT font) {
    if (!qwin_IsFont(font))
        return QFont();
    return font->font;
}
