// The primitive tools' shared frame (see prim_frame.h).
#include "modeling/tools/primitives/prim_frame.h"

#include <cstdio>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/input/input_track.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/primitives/prim_box.h"

void primtool_FirstUse(bool* firstUse, std::initializer_list<double*> lengths) {
    if (firstUse == nullptr || !*firstUse)
        return;
    *firstUse = false;
    for (double* length : lengths)
        *length = drawtool_MetricStart(*length);
}

uint8_t primtool_ClampMethod(uint8_t* method, uint8_t fallback) {
    if (*method > 2)
        *method = fallback;
    return *method;
}

void primtool_MethodLoop(uint8_t* method, uint8_t fallback, const PrimMethodButton (&buttons)[3],
                         const std::function<void(uint8_t)>& run) {
    primtool_ClampMethod(method, fallback);
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        for (uint8_t i = 0; i < 3; ++i) {
            const std::string help = drawtool_Text(buttons[i].help);
            bar->SetField(ENTRYBAR_PICTURE, i, 1, buttons[i].bitmap, 0, "", help.c_str());
        }
        bar->clickedField = *method;
        bar->ClearFocus();
        bar->Draw();
    }
    do {
        run(*method);
        if (bar != nullptr && bar->clickedField <= 2)
            *method = bar->clickedField;
        primtool_ClampMethod(method, fallback);
        input_CheckCancel();
    } while (gLeaveTool == 0);
    if (bar != nullptr)
        bar->Close();
}

Pt3D primtool_PlaneOrigin() {
    return ActivePlane != nullptr ? ActivePlane->GetOrigin() : Pt3D(0, 0, 0);
}
Pt3D primtool_PlaneX() {
    return ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
}
Pt3D primtool_PlaneY() {
    return ActivePlane != nullptr ? ActivePlane->GetYAxis() : Pt3D(0, 1, 0);
}
Pt3D primtool_PlaneNormal() {
    return ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
}

void primtool_StartRun(PrimRun& run, uint32_t title) {
    run = PrimRun();
    run.title = title;
    for (int i = 0; i < 3; ++i) {
        run.labels[static_cast<size_t>(i)] = drawtool_Text(PRIM_TEXT_X + static_cast<uint32_t>(i));
        run.labels[static_cast<size_t>(i + 3)] = drawtool_Text(PRIM_TEXT_DX + static_cast<uint32_t>(i));
    }
    for (int i = 0; i < 7; ++i)
        run.kinds[static_cast<size_t>(i)] = static_cast<uint8_t>(PRIM_KIND_X + i);
    primtool_SetPoint(run, 0, primtool_PlaneOrigin());
}

void primtool_Field(PrimRun& run, int field, uint32_t label, uint8_t kind, double value) {
    const auto i = static_cast<size_t>(field);
    run.labels[i] = drawtool_Text(label);
    run.kinds[i] = kind;
    run.values[i] = value;
}

void primtool_SetPoint(PrimRun& run, int first, const Pt3D& p) {
    run.values[static_cast<size_t>(first)] = p.x;
    run.values[static_cast<size_t>(first + 1)] = p.y;
    run.values[static_cast<size_t>(first + 2)] = p.z;
}

Pt3D primtool_Point(const std::array<double, PRIM_FIELDS>& values, int first) {
    return {values[static_cast<size_t>(first)], values[static_cast<size_t>(first + 1)],
            values[static_cast<size_t>(first + 2)]};
}

void primtool_ShowRun(const PrimRun& run, EditBarCallback handler) {
    EditBar_SetActiveField(run.active);
    EditBar_SetValues(run.count, run.labels, run.values.data(), run.kinds.data());
    EditBar_Setup(std::move(handler), true);
}

void primtool_ShowValues(const PrimRun& run, const double* values, const uint8_t* kinds) {
    EditBar_SetValues(run.count, run.labels, values, kinds != nullptr ? kinds : run.kinds.data());
}

void primtool_EndRun() {
    EditBar_Setup(nullptr, true);
}

void primtool_Prompt(uint32_t text) {
    drawtool_Status(1, text);
}

int primtool_PickPoints(PrimRun& run) {
    std::vector<Pt3D> points(run.picked, run.picked + 3);
    int32_t count = run.wanted;
    int16_t button = 0;
    input_PickPoints(&count, points, 1, &button, 0, nullptr);
    // A window request (the program quits, another document) ends the tool
    // also where a missing point only asks again.
    if (count <= 0 && gLeaveTool == 0 && globals != nullptr && globals->WindowRequest > 0)
        gLeaveTool = 1;
    if (gLeaveTool != 0)
        return 0;
    for (int32_t i = 0; i < count && i < 3; ++i)
        run.picked[i] = points[static_cast<size_t>(i)];
    return count;
}

int primtool_PickStep(PrimRun& run, uint8_t method, uint32_t boxPrompt, double* height, double flat,
                      bool enterEnds) {
    int picked = 0;
    if (method == 2) {
        double placed = *height;
        if (soltool_PlaceBox(drawtool_Text(boxPrompt), run.picked, &placed, run.frame) != 0) {
            picked = 3;
            *height = placed < PRIM_TINY ? flat : placed;
        }
    } else {
        picked = primtool_PickPoints(run);
    }
    if (gLeaveTool != 0)
        return 0;
    // Enter before the first point.
    if (picked == 0 && enterEnds)
        gLeaveTool = 1;
    return picked;
}

bool primtool_SnapPlane(Pt3D frame[3]) {
    return gSCData != nullptr && gSCData->GetSnapKind() == SNAP_ON_FACE &&
           gSCData->GetSnapPlaneFrame(frame) != 0;
}

bool primtool_Accept(SolidClass* solid, uint32_t undoText) {
    if (solid == nullptr)
        return false;
    if (!solid->Body()) {
        delete solid;
        return false;
    }
    DrawCommand command(undoText);
    if (!command.Append(solid)) {
        delete solid;
        return false;
    }
    solid->DrawAs(1);
    command.Keep();
    EditBar_AttachSelected(solid);
    return true;
}

std::array<double, PRIM_FIELDS> primtool_Read(const EditBarTexts& texts) {
    std::array<double, PRIM_FIELDS> out{};
    for (size_t i = 0; i < out.size() && i < texts.size(); ++i) {
        double v = 0.0;
        if (std::sscanf(texts[i].c_str(), "%lf", &v) == 1)
            out[i] = v;
    }
    return out;
}

SolidClass* primtool_Target() {
    EntData* entity = EditBar_GetEntity(true);
    if (entity == nullptr || entity->Type() != ENT_SOLID || entity->Flags().DeleteState() != ENT_LIVE)
        return nullptr;
    return dynamic_cast<SolidClass*>(entity);
}

void primtool_Message(uint32_t text, uint32_t title) {
    constexpr uint32_t kProgramName = 752;
    app_MessageBox(1, drawtool_Text(text), drawtool_Text(title != 0 ? title : kProgramName));
}

bool primtool_Refused(const PrimRun& run, const std::array<double, PRIM_FIELDS>& values, const uint8_t* kinds,
                      std::initializer_list<PrimCheck> checks) {
    for (const PrimCheck& check : checks) {
        if (!check.failed)
            continue;
        EditBar_SetActiveField(check.field);
        primtool_ShowValues(run, values.data(), kinds);
        primtool_Message(check.refusalText, run.title);
        return true;
    }
    return false;
}

PrimTypedSet::PrimTypedSet(uint32_t changeText, uint32_t createText, SolidClass* target,
                           const std::function<SolidClass*()>& make) {
    if (target != nullptr) {
        solid_ = target;
        text_ = changeText;
        command_ = std::make_unique<DrawCommand>(changeText);
        target->DrawAs(4);
        command_->RecordPoints(target);
        return;
    }
    text_ = createText;
    created_ = true;
    solid_ = make ? make() : nullptr;
}

PrimTypedSet::~PrimTypedSet() {
    if (!done_ && created_)
        delete solid_;
}

bool PrimTypedSet::Finish() {
    if (done_ || solid_ == nullptr)
        return false;
    done_ = true;
    const bool built = solid_->Update() == 1 && solid_->Body();
    if (!created_) {
        if (!built) {
            // The refused change is taken back with the command that recorded it.
            command_->Abort();
            solid_->Update();
            solid_->DrawAs(1);
            return false;
        }
        command_->Keep();
        solid_->DrawAs(1);
        return true;
    }
    if (!built) {
        delete solid_;
        solid_ = nullptr;
        return false;
    }
    DrawCommand command(text_);
    if (!command.Append(solid_)) {
        delete solid_;
        solid_ = nullptr;
        return false;
    }
    command.Keep();
    solid_->DrawAs(1);
    EditBar_AttachSelected(solid_);
    return true;
}

PrimTypedBox primtool_TypedBox(const std::array<double, PRIM_FIELDS>& v) {
    PrimTypedBox box;
    box.corner1 = primtool_Point(v, 0);
    box.corner2 = box.corner1 + primtool_Point(v, 3);
    const Pt3D n = primtool_PlaneNormal(), o = primtool_PlaneOrigin();
    box.baseCorner = box.corner2 - n * ((box.corner2 - o) * n);
    const Pt3D centre = (box.corner1 + box.baseCorner) * 0.5;
    auto distanceToLine = [](const Pt3D& p, const Pt3D& on, const Pt3D& along) {
        const Pt3D d = p - on;
        return (d - along * (d * along)).Length();
    };
    box.a = distanceToLine(centre, box.corner1, primtool_PlaneY());
    box.b = distanceToLine(centre, box.corner1, primtool_PlaneX());
    box.h = (box.corner2 - box.baseCorner).Length();
    if (box.a < PRIM_TINY) {
        box.message = 3356;
        box.field = 3;
    } else if (box.b < PRIM_TINY) {
        box.message = 3357;
        box.field = 4;
    } else if (box.h < PRIM_TINY) {
        box.message = 3358;
        box.field = 5;
    }
    return box;
}

void primtool_OnTypedBox(const PrimRun& run, const EditBarTexts& texts, const uint8_t* kinds, int16_t flag,
                         const PrimBoxSizes& sizes, uint32_t changeText, uint32_t createText,
                         const std::function<SolidClass*()>& make,
                         const std::function<void(SolidClass&, const PrimTypedBox&)>& shape) {
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const PrimTypedBox box = primtool_TypedBox(v);
    if (box.message != 0) {
        EditBar_SetActiveField(box.field);
        primtool_ShowValues(run, v.data(), kinds);
        primtool_Message(box.message, run.title);
        return;
    }
    *sizes.a = box.a;
    *sizes.b = box.b;
    *sizes.h = box.h;
    if (flag == 0) {
        PrimTypedSet set(changeText, createText, primtool_Target(), make);
        if (SolidClass* solid = set.Solid()) {
            if (set.IsNew()) {
                const Pt3D x = primtool_PlaneX(), y = primtool_PlaneY();
                solid->SetFrameAxes(&x, &y);
            }
            const Pt3D points[3] = {box.corner1, box.baseCorner, box.corner2};
            solid->AssignPts(points, 3);
            if (shape)
                shape(*solid, box);
            set.Finish();
        }
    }
    primtool_ShowValues(run, v.data(), kinds);
}
