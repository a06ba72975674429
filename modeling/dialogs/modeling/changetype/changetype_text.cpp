// Text outlines to polygons and lines (see changetype_commands.h).
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/polygons/poly.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/text/text_glyphs.h"
#include "modeling/dialogs/modeling/changetype/changetype_commands.h"
#include "modeling/undo/hook/undo_types.h"

namespace {

// Turns the glyph outlines of a text entity into polygons, lines or curves. ChangeType_TextOutline
// brings the text into a state that has contours, reduces each contour to points and hands them to
// PlacePolygon or, through ChangeType_TextContourToLines, to PlaceLine. ChangeType_TextToCurves
// leaves the geometry to the text's own ToCurves and adds what that returns. Both hold an
// OutlinedKind while they read glyphs, so a horizontal text is changed for that time and then
// changed back. Lines and polygons take their layer from ResultLayer: the current one when
// ChangeType_UseCurrentLayer is set and a layer table exists, else the text's.
int16_t ResultLayer(const EntData* text) {
    if (ChangeType_UseCurrentLayer != 0 && CurrentLayerTable != nullptr)
        return CurrentLayerTable->GetCurrentIndex();
    return text->GetLayer();
}

// A made line: selected, no arrowheads, drawn, recorded, then into the list
// or the model.
void PlaceLine(const EntData* text, LineClass* line, kelList* list) {
    line->Update();
    line->Flags().layer = ResultLayer(text);
    line->Flags().selected = 1;
    line->Pen().SetArrowEndShow(false);
    line->Pen().SetArrowStartShow(false);
    line->DrawAs(1);
    // With a list the line goes only there: it is neither appended to the model nor given an undo
    // record here.
    if (list != nullptr) {
        list->Add(line);
        return;
    }
    if (ModelList != nullptr)
        ModelList->Append(line);
    line->Undo(UNDO_REMOVE, 0);
}

void PlacePolygon(const EntData* text, const std::vector<Pt3D>& points) {
    auto* polygon = new PolyClass();
    polygon->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    polygon->SetSubType(POLY_FREE);
    polygon->Flags().layer = ResultLayer(text);
    polygon->Update();
    polygon->DrawAs(1);
    if (ModelList != nullptr)
        ModelList->Append(polygon);
    polygon->Undo(UNDO_REMOVE, 0);
}

// The text's outlines need a subtype other than horizontal; the subtype is
// given back however the conversion ends.
class OutlinedKind {
  public:
    explicit OutlinedKind(TextClass* text) : text_(text), changed_(text->Kind() == TEXT_HORIZONTAL) {
        if (changed_)
            Rebuild(TEXT_AT_ANGLE);
    }
    ~OutlinedKind() {
        if (changed_)
            Rebuild(TEXT_HORIZONTAL);
    }
    // A copy would run the destructor a second time and rebuild the text once more.
    OutlinedKind(const OutlinedKind&) = delete;
    OutlinedKind& operator=(const OutlinedKind&) = delete;

  private:
    // The glyphs belong to the subtype they were made with, so they are freed and tessellated
    // again after each change of subtype.
    void Rebuild(uint8_t kind) {
        text_->SetSubType(kind);
        text_->FreeGlyphs();
        text_->Tessellate(0, 0.0, 0.0);
    }
    TextClass* text_;
    bool changed_;
};

// Lets a text of blanks alone count as converted although it yields no contour. The unsigned char
// parameter keeps isspace defined for bytes above 127.
bool HasInk(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) == 0; });
}

}  // namespace

int16_t ChangeType_TextContourToLines(EntData* text, const std::vector<Pt3D>& points, kelList* list) {
    const TextClass* t = text_Of(text);
    if (t == nullptr || points.size() < 2)
        return 1;
    if (t->IsStrokeFont()) {
        for (std::size_t i = 0; i + 1 < points.size(); i += 2)
            PlaceLine(text, new LineClass(&points[i], &points[i + 1]), list);
    } else {
        PlaceLine(text, new LineClass(points.data(), static_cast<int>(points.size())), list);
    }
    return 1;
}

int16_t ChangeType_TextOutline(EntData* entity, int16_t lines, kelList* list) {
    TextClass* text = text_Of(entity);
    if (text == nullptr)
        return 0;
    // The subtype and the font change go on record before they change, so
    // that undo gives the text back as it was.
    text->Undo(UNDO_FLAGS, 0);
    text->Undo(UNDO_MISC_DATA, 0);
    if (!text->IsStrokeFont() && !text->IsTrueTypeFont()) {
        // The old glyphs were made with the former font; freeing them makes the stroke font's
        // glyphs be built below.
        text->SetFontId(TEXT_STROKE_FONT);
        text->FreeGlyphs();
    }
    // Declared after the font change, so that a rebuild uses the final font. Its destructor frees
    // the glyphs again, which is harmless only because the loop over them has ended by then.
    const OutlinedKind outlined(text);
    if (!text->HasGlyphs())
        text->Tessellate(0, 0.0, 0.0);
    const bool stroke = text->IsStrokeFont();
    int32_t made = 0;
    for (const GlyphSlot& slot : text->Glyphs()) {
        for (const GlyphContour& contour : slot.contours) {
            // An outline needs three points; a stroke is drawn from two.
            if (contour.count < (stroke ? 2 : 3))
                continue;
            std::vector<Pt3D> points;
            if (stroke) {
                // Each stroke segment as its pair of points.
                for (const GlyphSegment& s : glyph_WalkSegments(contour, GLYPH_OUTLINED)) {
                    points.push_back(s.start);
                    points.push_back(s.end);
                }
            } else {
                points = glyph_WalkContour(contour, GLYPH_WALK);
                // Neighbouring points that coincide are merged, then a last point equal to the
                // first is dropped: A, B, B, C, A becomes A, B, C, still enough for a polygon.
                points.erase(
                    std::unique(points.begin(), points.end(),
                                [](const Pt3D& a, const Pt3D& b) { return (a - b).Length() < 1e-9; }),
                    points.end());
                if (points.size() > 1 && (points.front() - points.back()).Length() < 1e-9)
                    points.pop_back();
            }
            if (points.empty())
                continue;
            if (lines != 0)
                ChangeType_TextContourToLines(text, points, list);
            else if (points.size() >= 3)
                PlacePolygon(text, points);
            else
                continue;
            ++made;
        }
    }
    // A text that shows something but gave no outline is not converted.
    return made > 0 || !HasInk(text->Text()) ? 1 : 0;
}

int16_t ChangeType_TextToPolygons(EntData* entity) {
    return text_Of(entity) != nullptr ? ChangeType_TextOutline(entity, 0, nullptr) : 0;
}

int32_t ChangeType_TextToCurves(EntData* entity) {
    TextClass* text = text_Of(entity);
    if (text == nullptr)
        return 0;
    kelList curves;
    kelList groups;
    {
        // The inner block ends before the results are added, so the text has its own subtype back
        // by then.
        const OutlinedKind outlined(text);
        if (!text->HasGlyphs())
            text->Tessellate(0, 0.0, 0.0);
        text->ToCurves(&curves, &groups);
    }
    // The result counts the groups, not the single curves; it is 0 when ToCurves gave no group.
    const int32_t made = groups.GetCount();
    ChangeType_AddCurves(entity, &curves);
    ChangeType_AddCurves(entity, &groups);
    return made;
}
