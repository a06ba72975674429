// The title-block templates of the drawing sheets, written by the program's own
// entities and document writer: a border, a title block with the texts "Company Name"
// and "Drawing Title", and drawing views whose cameras look from standard directions.
// The program ships the one made by TitleBlockTemplate(); tests make others from it.
//
// Regenerate the shipped file with
//   TORVEX_WRITE_SHEET_TEMPLATE=1 build/tests/main/test_program_drawingsheet
// (the case that compares the shipped file with this one writes it over).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/cad_entities/views/auxview.h"
#include "modeling/display/view/view.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_save.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {

struct TemplateView {
    const char* name;
    Pt3D eye, up;
    Pt3D topLeft, bottomRight;  // the frame's corners on the sheet
};

struct SheetTemplate {
    std::vector<TemplateView> views;
    bool titleTexts = true;
    // Every length of the sheet times this (2: a sheet of 220 x 160 with its title block
    // and views in the same places).
    double size = 1;
};

// The shipped template: a 110 x 80 sheet, a front view at the top left, a top view at
// the top right, the title block at the bottom right.
inline SheetTemplate TitleBlockTemplate() {
    SheetTemplate t;
    t.views = {
        {"Front", Pt3D(0, -500, 0), Pt3D(0, 0, 1), Pt3D(5, 75, 0), Pt3D(50, 40, 0)},
        {"Top", Pt3D(0, 0, 500), Pt3D(0, 1, 0), Pt3D(60, 75, 0), Pt3D(105, 40, 0)},
    };
    return t;
}

namespace sheet_template_detail {

template <class T>
T* Put(T* e) {
    e->Flags().layer = CurrentLayerTable != nullptr ? CurrentLayerTable->GetCurrentIndex() : 0;
    e->Flags().shown = 1;
    e->Update();
    if (!ModelList->Append(e)) {
        delete e;
        return nullptr;
    }
    return e;
}

inline void Line(double x0, double y0, double x1, double y1, double k) {
    const Pt3D a(x0 * k, y0 * k, 0), b(x1 * k, y1 * k, 0);
    Put(new LineClass(&a, &b));
}

inline void Box(double x0, double y0, double x1, double y1, double k) {
    Line(x0, y0, x1, y0, k);
    Line(x1, y0, x1, y1, k);
    Line(x1, y1, x0, y1, k);
    Line(x0, y1, x0, y0, k);
}

inline void Text(double x, double y, const char* text, double k) {
    auto* t = new TextClass(Pt3D(x * k, y * k, 0), text);
    t->Block().font.SetHeight(static_cast<float>(3.0 * k), 1.0f);
    Put(t);
}

}  // namespace sheet_template_detail

// Appends the template's entities to the current model.
inline void sheet_FillTemplate(const SheetTemplate& t) {
    using namespace sheet_template_detail;
    const double k = t.size;
    Box(0, 0, 110, 80, k);
    Box(60, 5, 105, 25, k);
    Line(60, 15, 105, 15, k);
    if (t.titleTexts) {
        Text(62, 18, "Company Name", k);
        Text(62, 8, "Drawing Title", k);
    }
    for (const TemplateView& v : t.views) {
        auto* view = new AuxViewClass();
        view->SetSubType(AUXVIEW_MODEL);
        auto camera = std::make_unique<ViewClass>();
        camera->SetEyeAndTarget(v.eye, Pt3D(0, 0, 0), v.up);
        camera->SetViewName(v.name);
        view->SetCamera(std::move(camera));
        view->SetPtsArray({v.topLeft * k, v.bottomRight * k});
        AuxViewSettings& s = view->Settings();
        const double w = (v.bottomRight.x - v.topLeft.x) * k / 2, h = (v.topLeft.y - v.bottomRight.y) * k / 2;
        s.frameMinX = -w, s.frameMaxX = w, s.frameMinY = -h, s.frameMaxY = h;
        s.showFrame = 1;
        s.edgePens = {255, 255, 0, 0, 0};
        view->SetName(v.name);
        Put(view);
    }
}

// Writes the template as a text document at the path, in a document of its own; the
// caller's document is bound again afterwards. False when it could not be saved.
inline bool sheet_WriteTemplate(const SheetTemplate& t, const std::string& path) {
    DocModel* caller = DOC_CurrentDocument();
    auto own = std::make_unique<DocModel>();
    DOC_BindDocument(own.get());
    const int32_t nextId = ent_GetNextEntityId();
    ent_SetNextEntityId(1);
    sheet_FillTemplate(t);
    const bool saved = DOC_SaveNative(SpecOf(path), FILETYPE_NATIVE_TEXT, DOC_SAVE_AS) == 1;
    DOC_BindDocument(caller);
    ent_SetNextEntityId(nextId);
    return saved;
}

}  // namespace torvex::test
