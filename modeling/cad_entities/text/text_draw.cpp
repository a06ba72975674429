// Drawing texts (TextClass::Draw): a text box word-wrapped by the port, a text
// from its outlines through the view's polylines (TrueType outlines filled on
// the screen), any other text with the system font at its screen size,
// upright and facing the screen. System-font texts also go to the EPS writer
// while one captures the drawing (text_SetEpsWriter).
#include <cmath>

#include "modeling/appstate/appstate.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/text/text_draw.h"
#include "modeling/cad_entities/text/text_glyphs.h"
#include "modeling/cad_entities/text/text_layout.h"
#include "modeling/display/view/view.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_text.h"

namespace {

TextEpsWriter g_eps;

Pt3D Unit(const Pt3D& v) {
    Pt3D u = v;
    return u.Normalize() ? u : v;
}

bool Printing() {
    return app_State() != nullptr && app_State()->Printing != 0;
}

}  // namespace

void text_SetEpsWriter(TextEpsWriter writer) {
    g_eps = std::move(writer);
}

void text_DrawLines(int pitch, int x, int y, const std::string& text) {
    const int d = static_cast<int>(std::trunc(pitch * 1.1));
    const std::vector<std::string> lines = text_SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        win2d_DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y + static_cast<int>(i) * d),
                       lines[i].c_str());
}

void text_FaceView(TextBlock* block) {
    if (block == nullptr || gCurView == nullptr)
        return;
    if (gCurView->ViewNormal() * block->normal > 0.0) {
        block->normal = -block->normal;
        block->xAxis = -block->xAxis;
    }
}

void TextClass::Draw(int mode) {
    EntServices& s = ent_Services();
    // A selected text drawn as itself: its handle is set, not flipped, since
    // the view may have drawn the selection's handles before its texts.
    const bool selectedDraw = mode == 1 && Flags().selected != 0;
    if (selectedDraw)
        mode = 10;
    SetupPen(this, mode, nullptr);
    s.gl_SetLineWidth(1);
    Pen().SetWeight(1.0f);
    if (Kind() == TEXT_HORIZONTAL && gCurView != nullptr &&
        (gCurView->SubType() == 20 || gCurView->SubType() != block_.extentsViewKind))
        ComputeExtents(17);
    if (Kind() == TEXT_BOX)
        DrawParagraph(mode);
    else
        DrawText(mode);
    s.SetDrewSomething();
    if ((Flags().displayOptions & 1) != 0)
        DrawDefPoints(2, mode);
    if (!s.WindowHighlightsByColor() && (mode == 10 || mode == -10 || Flags().selected != 0))
        selection_Port().HighlightEntity(*this, selectedDraw ? 1 : mode);
    if (!PointMarks().empty())
        DrawPointMarks(this, mode);
}

void TextClass::DrawParagraph(int /*mode*/) {
    if (gCurView == nullptr || NumDefPts() < 1 || !block_.longText)
        return;
    const Pt3D p0 = RefPts(0);
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    gCurView->WorldToScreen(p0.x, p0.y, p0.z, &left, &top);
    if (block_.yAxis.x > 0.0 && block_.yAxis.y > 0.0) {
        Pt3D v = p0;
        gCurView->WorldToViewPoints(1, &v);
        gCurView->ViewToScreen(v.x + block_.yAxis.x, v.y - block_.yAxis.y, v.z, &right, &bottom);
    } else if (NumDefPts() >= 2) {
        const Pt3D p1 = RefPts(1);
        gCurView->WorldToScreen(p1.x, p1.y, p1.z, &right, &bottom);
    } else {
        return;
    }
    UpdateSize();
    const int16_t alignment = block_.justification == 1 ? 1 : (block_.justification == 2 ? 2 : 0);
    win2d_DrawTextBox(-1, Font(), alignment, left, top, right, bottom, block_.longText->c_str());
}

bool text_DrawsWithSystemFont(const TextClass& text) {
    if (text.Kind() == TEXT_ALONG_CURVE)
        return false;
    if (text.IsStrokeFont())
        return false;
    if (text.IsSystemFontDrawn())
        return true;
    if (text.Font().GetAngle() != 0.0f || !text.HasGlyphs() || gCurView == nullptr)
        return false;
    // A text that lies flat on the screen and reads left to right looks the
    // same in the system font, which is the fast way to draw it.
    const Pt3D viewNormal = Unit(gCurView->ViewNormal());
    const Pt3D o = gCurView->ViewToWorld(Pt3D(0, 0, 0));
    const Pt3D screenX = Unit(gCurView->ViewToWorld(Pt3D(1, 0, 0)) - o);
    return std::fabs(Unit(text.Block().normal) * viewNormal) > 0.99999 &&
           Unit(text.Block().xAxis) * screenX > 0.99999;
}

void TextClass::DrawText(int mode) {
    const bool systemFont = text_DrawsWithSystemFont(*this);
    if (!systemFont && !HasGlyphs())
        Tessellate(0, 0.0, 0.0);
    if (!systemFont && HasGlyphs()) {
        for (const WalkedContour& c : Walked())
            glyph_DrawWalked(c.points, c.hole != 0, c.kind, mode == 0 ? 1 : mode, &Pen());
        return;
    }
    if (IsStrokeFont() || gCurView == nullptr || !HasPoints())
        return;
    UpdateSize();
    const int16_t pixels = Font().GetPixelSize();
    if (pixels <= 2)
        return;
    const int16_t index = Font().GetFontId();
    if (g_eps)
        g_eps(TextEpsCall{font_Table().GetItem(index).name, pixels, Font().GetStyle(), std::string(), 0, 0,
                          nullptr});
    win2d_SetFont(index, pixels, Font().GetStyle());
    const Pt3D p = RefPts(0);
    int16_t x = 0, y = 0;
    gCurView->WorldToScreen(p.x, p.y, p.z, &x, &y);
    const std::string text = Text();
    if (text_HasLineBreak(text)) {
        int pitch = pixels;
        if (Printing())
            pitch = static_cast<int>(pitch * (app_State() != nullptr ? app_State()->PrintScale : 1.0f));
        text_DrawLines(pitch, x, y, text);
        return;
    }
    win2d_DrawText(x, y, text.c_str());
    if (g_eps) {
        Color8 color;
        GetColor(&color);
        g_eps(TextEpsCall{font_Table().GetItem(index).name, pixels, Font().GetStyle(), text, x, y, &color});
    }
}
