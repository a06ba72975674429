// The primitive tools' shared frame (see prim_frame.h).
#include "modeling/tools/primitives/prim_frame.h"

#include <cmath>
#include <cstdio>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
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
#include "modeling/tools/primitives/prim_tools.h"

// Runs the interactive loop behind the solid-creation tools and handles the values typed while
// they are active. Control goes from primtool_RunTool through the button loop to
// primtool_RunMethod, where each pass picks points, has the tool make a solid, accepts it and
// shows its values. Typed values take a second path: a handler reads the texts, checks them,
// stores the remembered sizes and changes the attached solid or creates one through PrimTypedSet.
// Both paths share the tool's PrimRun, the remembered sizes, the edit bar and gLeaveTool, which
// ends the loops once it is nonzero. A run must be started before it is shown, and a typed set
// must be constructed before its solid is written.
void primtool_FirstUse(bool* firstUse, const std::vector<double*>& lengths) {
    // The flag is cleared before the lengths are touched, so a second start leaves sizes the user
    // has since changed alone. A null flag means there is nothing to initialise.
    if (firstUse == nullptr || !*firstUse)
        return;
    *firstUse = false;
    for (double* length : lengths)
        *length = drawtool_MetricStart(*length);
}

// The correction is written back through the pointer as well as returned, so the remembered
// setting is repaired too: a stored 7 with fallback 1 becomes 1. The type is unsigned, so the
// upper bound is the only test needed.
uint8_t primtool_ClampMethod(uint8_t* method, uint8_t fallback) {
    if (*method > 2)
        *method = fallback;
    return *method;
}

void primtool_MethodLoop(uint8_t* method, uint8_t fallback, std::span<const PrimMethodButton, 3> buttons,
                         const std::function<void(uint8_t)>& run) {
    // The method is clamped first because it selects the highlighted button below and then indexes
    // the method table.
    primtool_ClampMethod(method, fallback);
    // Without an entry bar the loop still works: the remembered method runs and there is no button
    // to change it.
    DataEntryBar* bar = gDataEntryBar;
    if (bar != nullptr) {
        bar->Reset();
        for (uint8_t i = 0; i < 3; ++i) {
            const std::string help = IString_Text(buttons[i].help);
            bar->SetField(ENTRYBAR_PICTURE, i, 1, buttons[i].bitmap, 0, "", help.c_str());
        }
        // Presetting the clicked field to the current method means that a run ending without a
        // button click reads the same method back.
        bar->clickedField = *method;
        bar->ClearFocus();
        bar->Draw();
    }
    do {
        run(*method);
        // A clicked field above 2 is not one of the three buttons, so the method then stays as it
        // was.
        if (bar != nullptr && bar->clickedField <= 2)
            *method = bar->clickedField;
        primtool_ClampMethod(method, fallback);
        // primtool_RunMethod returns with gLeaveTool set, so another method starts only if the
        // flag is back at 0 when the loop condition reads it.
        input_CheckCancel();
    } while (gLeaveTool == 0);
    if (bar != nullptr)
        bar->Close();
}

// These four read ActivePlane at the time of the call, so a caller that needs a consistent frame
// must not let the plane change between them. The fallbacks together form the world frame at the
// origin.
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
Pt3D primtool_VectorToPlane(const Pt3D& v) {
    return ActivePlane != nullptr ? ActivePlane->VectorToLocal(v) : v;
}
Pt3D primtool_VectorToWorld(const Pt3D& v) {
    return ActivePlane != nullptr ? ActivePlane->LocalVectorToWorld(v) : v;
}

void primtool_RunTool(const PrimToolSteps& tool) {
    // A tool's own start replaces the first-use step entirely; with neither given, the remembered
    // sizes are used as they stand.
    if (tool.start != nullptr) {
        tool.start();
    } else if (tool.firstUse != nullptr) {
        // size() returns references, so these pointers lead to the remembered sizes themselves and
        // the conversion changes them in place.
        std::vector<double*> lengths;
        for (int which = 0; which < tool.lengths; ++which)
            lengths.push_back(&tool.size(which));
        primtool_FirstUse(&(primtool_Sizes().*tool.firstUse), lengths);
    }
    primtool_MethodLoop(tool.method, tool.fallback, tool.buttons,
                        [&tool](uint8_t method) { primtool_RunMethod(tool, method); });
}

namespace {

// The start of a method run: the common fields, then the method's own.
void StartMethod(const PrimToolSteps& tool, PrimRun& run, uint8_t method) {
    // The index is not checked here; primtool_RunMethod has already turned away methods above 2.
    const PrimMethod& m = tool.methods[method];
    // This resets the whole run, so it has to come before the prompt, fields and counts are
    // written.
    primtool_StartRun(run, tool.title);
    run.prompt = m.prompt;
    for (const PrimField& f : m.fields) {
        // The scale turns a stored size into the one displayed: a remembered radius of 5 with
        // scale 2 starts the field at 10.
        const double value = f.size == PRIM_NO_SIZE ? 0.0 : f.scale * tool.size(f.size);
        if (f.labelId == 0)
            run.values[static_cast<size_t>(f.field)] = value;
        else
            primtool_Field(run, f.field, f.labelId, f.kind, value);
    }
    run.count = m.count;
    run.active = m.active;
    run.wanted = m.wanted;
}

}  // namespace

void primtool_RunMethod(const PrimToolSteps& tool, uint8_t method) {
    if (method > 2)
        return;
    const PrimMethod& m = tool.methods[method];
    // The solid a pass made stays attached after Enter: every further typed
    // set changes it, until the method run ends.
    const SolBarKeepsEntity keep;
    // This is a reference to the run the tool's value handlers also use, so what is set here is
    // what they see when the user types.
    PrimRun& run = tool.run();
    StartMethod(tool, run, method);
    primtool_ShowRun(run, m.handler);
    while (gLeaveTool == 0) {
        primtool_Prompt(run.prompt);
        if (tool.beforePick != nullptr)
            tool.beforePick();
        // The pointer leads to the remembered size itself, so a successfully placed box updates
        // the size for later passes as well.
        double* height = tool.boxHeight != PRIM_NO_SIZE ? &tool.size(tool.boxHeight) : nullptr;
        // The substitute height is captured before the pick, because primtool_PickStep overwrites
        // the remembered height. For kPlaced it stays empty, which tells the pick step to keep
        // even a height of 0.
        std::optional<double> flat;
        if (tool.flatBox == PrimFlatBox::kRemembered)
            flat = *height;
        else if (tool.flatBox == PrimFlatBox::kShown)
            flat = run.values[5];
        else if (tool.flatBox == PrimFlatBox::kZero)
            flat = 0.0;
        // No points (or the tool left) ends the tool or asks again, as the
        // tool's Enter rule has it.
        if (primtool_PickStep(run, m.boxPrompt != 0, m.boxPrompt, height, flat, tool.enterEnds) == 0)
            continue;
        // The new solid belongs to this pass until primtool_Accept takes it over.
        SolidClass* solid = tool.make(run, method);
        // The face's plane is applied before acceptance, so the body test and the recorded command
        // see the solid in its final frame.
        if (m.facePlane)
            primtool_TakeSnapPlane(*solid);
        // After a false result the solid is gone and must not be touched; the bar is emptied and
        // the next pass begins.
        if (!primtool_Accept(solid, tool.undoPicked)) {
            EditBar_SetValues(0, {}, nullptr, nullptr);
            continue;
        }
        // The first point is written before the tool's own step, which can therefore rely on
        // fields 0..2 or replace them.
        primtool_SetPoint(run, 0, solid->RefPts(0));
        tool.made(run, method, *solid);
        primtool_ShowValues(run, run.values.data(), nullptr);
    }
    primtool_EndRun();
}

void primtool_StartRun(PrimRun& run, uint32_t title) {
    // Assigning a fresh run also drops the picked points, the box frame and the labels of the
    // previous method.
    run = PrimRun();
    run.title = title;
    // The label texts are consecutive: fields 0..2 take 134, 135 and 136, and fields 3..5 take
    // 150, 151 and 152.
    for (int i = 0; i < 3; ++i) {
        run.labels[static_cast<size_t>(i)] = IString_Text(PRIM_TEXT_X + static_cast<uint32_t>(i));
        run.labels[static_cast<size_t>(i + 3)] = IString_Text(PRIM_TEXT_DX + static_cast<uint32_t>(i));
    }
    for (int i = 0; i < 7; ++i)
        run.kinds[static_cast<size_t>(i)] = static_cast<uint8_t>(PRIM_KIND_X + i);
    primtool_SetPoint(run, 0, primtool_PlaneOrigin());
}

void primtool_Field(PrimRun& run, int field, uint32_t label, uint8_t kind, double value) {
    const auto i = static_cast<size_t>(field);
    run.labels[i] = IString_Text(label);
    run.kinds[i] = kind;
    run.values[i] = value;
}

// Writes three consecutive fields, so first may be at most 7 with the ten fields of a run.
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
    // The active field, the values and then the handler are set from the same run, so a handler
    // call finds the fields it belongs to.
    EditBar_SetActiveField(run.active);
    EditBar_SetValues(run.count, run.labels, run.values.data(), run.kinds.data());
    EditBar_Setup(std::move(handler), true);
}

void primtool_ShowValues(const PrimRun& run, const double* values, const uint8_t* kinds) {
    // Null kinds mean the run's own. Handlers pass the kinds they were given, so the fields keep
    // the kinds they had while the user typed.
    EditBar_SetValues(run.count, run.labels, values, kinds != nullptr ? kinds : run.kinds.data());
}

void primtool_EndRun() {
    EditBar_Setup(nullptr, true);
}

void primtool_Prompt(uint32_t text) {
    drawtool_Status(1, text);
}

int primtool_PickPoints(PrimRun& run) {
    // The pick works on a copy seeded with the earlier points. If the tool is left, run.picked
    // keeps its old contents.
    std::vector<Pt3D> points(run.picked, run.picked + 3);
    // The count goes in as the number wanted and comes back as the number picked.
    int32_t count = run.wanted;
    int16_t button = 0;
    input_PickPoints(&count, points, 1, &button, 0, nullptr);
    // A window request (the program quits, another document) ends the tool
    // also where a missing point only asks again.
    if (count <= 0 && gLeaveTool == 0 && globals != nullptr && globals->WindowRequest > 0)
        gLeaveTool = 1;
    if (gLeaveTool != 0)
        return 0;
    // Only the points picked in this pass are copied, and the bound of 3 protects the fixed array;
    // later entries keep their previous values.
    for (int32_t i = 0; i < count && i < 3; ++i)
        run.picked[i] = points[static_cast<size_t>(i)];
    return count;
}

int primtool_PickStep(PrimRun& run, bool placeBox, uint32_t boxPrompt, double* height,
                      std::optional<double> flat, bool enterEnds) {
    int picked = 0;
    if (placeBox) {
        // The box is placed with a local height, so a cancelled placement leaves the remembered
        // one unchanged.
        double placed = *height;
        if (soltool_PlaceBox(IString_Text(boxPrompt), run.picked, &placed, run.frame) != 0) {
            // A placed box counts as three points. With a substitute of 10, a placed height of 0
            // becomes 10 while 25 stays 25; without a substitute the 0 is kept.
            picked = 3;
            *height = placed < PRIM_TINY && flat.has_value() ? *flat : placed;
        }
    } else {
        picked = primtool_PickPoints(run);
    }
    // Leaving the tool overrides a successful pick, so the caller makes no solid from it.
    if (gLeaveTool != 0)
        return 0;
    // Enter before the first point.
    if (picked == 0 && enterEnds)
        gLeaveTool = 1;
    // With enterEnds false, a 0 goes back while gLeaveTool is still 0, and the caller's loop asks
    // again.
    return picked;
}

bool primtool_SnapPlane(Pt3D frame[3]) {
    // The frame may be used only when the result is true; the kind of snap is tested before the
    // frame is requested.
    return gSCData != nullptr && gSCData->GetSnapKind() == SNAP_ON_FACE &&
           gSCData->GetSnapPlaneFrame(frame) != 0;
}

void primtool_TakeSnapPlane(SolidClass& solid) {
    Pt3D plane[3];
    if (primtool_SnapPlane(plane)) {
        // Only the X and Y axes are handed over; the third entry, the normal, is not needed here.
        // The rebuild follows because the body was made with the earlier frame.
        solid.SetFrameAxes(&plane[0], &plane[1]);
        solid.Update();
    }
}

// Takes ownership: on false the solid has been deleted or was null, and on true it has been
// appended and the caller may go on reading it.
bool primtool_Accept(SolidClass* solid, uint32_t undoText) {
    if (solid == nullptr)
        return false;
    // The body is tested before a command is opened, so a solid the kernel could not build leaves
    // no undo entry.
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
    // Attaching the solid lets the next typed values change it instead of creating another, since
    // primtool_Target finds it there.
    EditBar_AttachSelected(solid);
    return true;
}

std::array<double, PRIM_FIELDS> primtool_Read(const EditBarTexts& texts) {
    std::array<double, PRIM_FIELDS> out{};
    // Stops at the shorter of the two lists, and fields without a text stay 0. Parsing takes a
    // leading number, so "12.5 mm" reads as 12.5 and an empty text as 0.
    for (size_t i = 0; i < out.size() && i < texts.size(); ++i) {
        double v = 0.0;
        if (std::sscanf(texts[i].c_str(), "%lf", &v) == 1)
            out[i] = v;
    }
    return out;
}

SolidClass* primtool_Target() {
    EntData* entity = EditBar_GetEntity(true);
    // A deleted solid may not be changed by typing, so anything but a live solid counts as no
    // target, and the typed set then creates a new one.
    if (entity == nullptr || entity->Type() != ENT_SOLID || entity->Flags().DeleteState() != ENT_LIVE)
        return nullptr;
    return dynamic_cast<SolidClass*>(entity);
}

void primtool_Message(uint32_t text, uint32_t title) {
    constexpr uint32_t kProgramName = 752;
    app_MessageBox(1, IString_Text(text), IString_Text(title != 0 ? title : kProgramName));
}

void primtool_Refuse(const PrimRun& run, const double* values, const uint8_t* kinds, int16_t field,
                     uint32_t text) {
    // The values passed in are the typed ones, so the refused entry stays visible in its active
    // field for correction.
    EditBar_SetActiveField(field);
    primtool_ShowValues(run, values, kinds);
    primtool_Message(text, run.title);
}

bool primtool_Refused(const PrimRun& run, const std::array<double, PRIM_FIELDS>& values, const uint8_t* kinds,
                      std::initializer_list<PrimCheck> checks) {
    // The first failed check wins, so the order of the list decides which message the user sees
    // when several values are bad.
    for (const PrimCheck& check : checks) {
        if (check.failed) {
            primtool_Refuse(run, values.data(), kinds, check.field, check.refusalText);
            return true;
        }
    }
    return false;
}

PrimTypedSet::PrimTypedSet(uint32_t changeText, uint32_t createText, SolidClass* target,
                           const std::function<SolidClass*()>& make) {
    // The snapshot of the attached solid is taken here, which is why the set must exist before the
    // caller writes any new value.
    if (target != nullptr) {
        solid_ = target;
        text_ = changeText;
        before_ = std::make_unique<SolTypedValues>(*target);
        return;
    }
    text_ = createText;
    // The set counts as new even when no maker is given. Solid() is then null and Finish returns
    // false.
    created_ = true;
    if (!make)
        return;
    // The new solid is built once, by Finish, from the values the caller
    // writes: a body its constructor built from the default sizes would only
    // be thrown away.
    const uint8_t updates = globals != nullptr ? globals->KernelUpdateEnabled : 1;
    // The switch is global, so it is turned off just around the make call and then put back to its
    // earlier value, which may itself have been 0.
    if (globals != nullptr)
        globals->KernelUpdateEnabled = 0;
    solid_ = make();
    if (globals != nullptr)
        globals->KernelUpdateEnabled = updates;
}

PrimTypedSet::~PrimTypedSet() {
    // A new solid that was never finished is still owned here and is deleted; an attached solid
    // belongs elsewhere and is left alone.
    if (!done_ && created_)
        delete solid_;
}

bool PrimTypedSet::Finish() {
    // Finish works once: a second call returns false and leaves the first outcome in place.
    if (done_ || solid_ == nullptr)
        return false;
    done_ = true;
    if (!created_) {
        outcome_ = before_->Apply(*solid_, text_);
        // Values that were already in force also give true, so callers needing to tell that from a
        // real change must ask Outcome().
        return outcome_ != SolTypedOutcome::kRefused;
    }
    // The refusal is set in advance so that both early returns below report it; only the end of
    // the function replaces it.
    outcome_ = SolTypedOutcome::kRefused;
    if (solid_->Update() != 1 || !solid_->Body()) {
        delete solid_;
        // Clearing the pointer keeps Solid() from handing out the deleted object.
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
    outcome_ = SolTypedOutcome::kChanged;
    return true;
}

PrimTypedBox primtool_TypedBox(const std::array<double, PRIM_FIELDS>& v) {
    PrimTypedBox box;
    box.corner1 = primtool_Point(v, 0);
    box.corner2 = box.corner1 + primtool_Point(v, 3);
    const Pt3D n = primtool_PlaneNormal(), o = primtool_PlaneOrigin();
    // Takes away the part of corner 2 that lies along the normal. In the world frame, corner 1
    // (0,0,0) with fields 20, 10, 5 gives corner 2 (20,10,5) and base corner (20,10,0).
    box.baseCorner = box.corner2 - n * ((box.corner2 - o) * n);
    // In that example the centre is (10,5,0). Its distance from the Y line through corner 1 gives
    // a = 10, from the X line b = 5, and h is 5. Distances have no sign, so negative offsets give
    // positive sizes.
    const Pt3D centre = (box.corner1 + box.baseCorner) * 0.5;
    auto distanceToLine = [](const Pt3D& p, const Pt3D& on, const Pt3D& along) {
        const Pt3D d = p - on;
        return (d - along * (d * along)).Length();
    };
    box.a = distanceToLine(centre, box.corner1, primtool_PlaneY());
    box.b = distanceToLine(centre, box.corner1, primtool_PlaneX());
    box.h = (box.corner2 - box.baseCorner).Length();
    // Only the first size that fails is reported, in the order X, Y, height.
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

bool primtool_CheckBoxExtents(const PrimRun& run, const PrimTypedBox& box, const double* values,
                              const uint8_t* kinds, uint32_t flatText) {
    // Compares full offsets where primtool_TypedBox compares half extents, so an X offset of
    // 1.5e-6 passes here although its half, 0.75e-6, is refused there. The offset is turned into
    // plane coordinates first because the work plane may be tilted.
    const Pt3D d = primtool_VectorToPlane(box.corner2 - box.corner1);
    if (std::fabs(d.x) < PRIM_TINY) {
        primtool_Refuse(run, values, kinds, 3, PRIM_TEXT_ZERO_X);
        return false;
    }
    if (std::fabs(d.y) < PRIM_TINY) {
        primtool_Refuse(run, values, kinds, 4, PRIM_TEXT_ZERO_Y);
        return false;
    }
    if (std::fabs(d.z) < PRIM_TINY) {
        primtool_Refuse(run, values, kinds, 5, flatText);
        return false;
    }
    return true;
}

namespace {

// The sizes of a round solid's typed set written: the base radius, the
// bottom-to-top ratio 1, the top radius (the base's or 0) and the height.
void WriteRound(SolidClass& solid, double diameter, bool roundTop, double height) {
    // A diameter of 20 gives D1 = 10; D3 is also 10 for a cylinder and 0 for a cone.
    solid.data.D1 = diameter / 2;
    solid.data.D2 = 1;
    solid.data.D3 = roundTop ? diameter / 2 : 0;
    solid.data.D4 = height;
}

}  // namespace

double& primtool_RoundSize(const PrimRoundSizes& sizes, int which) {
    // Any place other than the two radii gives the height.
    return which == PRIM_ROUND_RADIUS    ? *sizes.radius
           : which == PRIM_ROUND_RADIUS2 ? *sizes.radius2
                                         : *sizes.height;
}

void primtool_ShowRound(PrimRun& run, uint8_t method, const SolidClass& solid, const PrimRoundSizes& sizes) {
    const Pt3D p0 = solid.RefPts(0);
    // Fills the run's values without displaying them; primtool_RunMethod shows them afterwards. A
    // radius of 5 appears as the diameter 10.
    if (method == 0) {
        run.values[3] = 2 * *sizes.radius;
        run.values[4] = *sizes.height;
    } else if (method == 1) {
        // The axis is shown as an offset from the base point, matching how primtool_OnTypedAxis
        // adds fields 3..5 to the base.
        primtool_SetPoint(run, 3, solid.RefPts(1) - p0);
        run.values[6] = 2 * *sizes.radius;
    } else {
        const Pt3D d = solid.RefPts(1) - p0;
        run.values[3] = d.x;
        run.values[4] = d.y;
        run.values[5] = *sizes.height;
    }
}

void primtool_OnTypedCentre(const PrimRun& run, const EditBarTexts& texts, const uint8_t* kinds, int16_t flag,
                            const PrimRoundSizes& sizes, bool roundTop, uint32_t changeText,
                            uint32_t createText, const std::function<SolidClass*()>& make) {
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const double d = v[3], h = v[4];
    if (primtool_Refused(run, v, kinds,
                         {{std::fabs(d) < PRIM_TINY, 3, PRIM_TEXT_ZERO_DIAMETER},
                          {std::fabs(h) < PRIM_TINY, 4, PRIM_TEXT_ZERO_LENGTH}}))
        return;
    *sizes.radius = *sizes.radius2 = d / 2;
    *sizes.height = h;
    // The sizes are already remembered at this point, so going back to picking keeps what was
    // typed without touching a solid.
    if (flag != 0)
        return;
    PrimTypedSet set(changeText, createText, primtool_Target(), make);
    if (SolidClass* solid = set.Solid()) {
        // Only a new solid is aligned with the work plane; changing an existing one must not turn
        // it to whatever plane is active now.
        if (set.IsNew()) {
            const Pt3D x = primtool_PlaneX(), y = primtool_PlaneY();
            solid->SetFrameAxes(&x, &y);
        }
        WriteRound(*solid, d, roundTop, h);
        const Pt3D base = primtool_Point(v, 0);
        solid->AssignPts(&base, 1);
        // The result is not needed, as a refused change is taken back and a refused new solid
        // deleted; the bar shows the typed values either way.
        set.Finish();
    }
    primtool_ShowValues(run, v.data(), kinds);
}

void primtool_OnTypedAxis(const PrimRun& run, const EditBarTexts& texts, const uint8_t* kinds, int16_t flag,
                          const PrimRoundSizes& sizes, bool roundTop, uint32_t changeText,
                          uint32_t createText, const std::function<SolidClass*()>& make) {
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const Pt3D base = primtool_Point(v, 0);
    const Pt3D top = base + primtool_Point(v, 3);
    const double d = v[6];
    // The height comes from the axis vector: fields 3..5 of 0, 3, 4 give a length of 5.
    const double length = (top - base).Length();
    if (primtool_Refused(run, v, kinds,
                         {{length < PRIM_TINY, 3, PRIM_TEXT_ZERO_VECTOR},
                          {std::fabs(d) < PRIM_TINY, 6, PRIM_TEXT_ZERO_DIAMETER}}))
        return;
    *sizes.radius = *sizes.radius2 = d / 2;
    *sizes.height = length;
    if (flag != 0)
        return;
    PrimTypedSet set(changeText, createText, primtool_Target(), make);
    if (SolidClass* solid = set.Solid()) {
        WriteRound(*solid, d, roundTop, length);
        // Base and top together fix the solid's position and direction, so no frame is set from
        // the work plane here.
        const Pt3D points[2] = {base, top};
        solid->AssignPts(points, 2);
        set.Finish();
    }
    primtool_ShowValues(run, v.data(), kinds);
}

void primtool_OnTypedBox(const PrimRun& run, const EditBarTexts& texts, const uint8_t* kinds, int16_t flag,
                         const PrimRoundSizes& sizes, uint32_t changeText, uint32_t createText,
                         const std::function<SolidClass*()>& make,
                         const std::function<void(SolidClass&, const PrimTypedBox&)>& shape) {
    const std::array<double, PRIM_FIELDS> v = primtool_Read(texts);
    const PrimTypedBox box = primtool_TypedBox(v);
    if (box.message != 0) {
        primtool_Refuse(run, v.data(), kinds, box.field, box.message);
        return;
    }
    *sizes.radius = box.a;
    *sizes.radius2 = box.b;
    *sizes.height = box.h;
    // Only the solid's change depends on the flag. The closing display runs for a fill as well,
    // unlike in the centre and axis handlers, which return before it.
    if (flag == 0) {
        PrimTypedSet set(changeText, createText, primtool_Target(), make);
        if (SolidClass* solid = set.Solid()) {
            if (set.IsNew()) {
                const Pt3D x = primtool_PlaneX(), y = primtool_PlaneY();
                solid->SetFrameAxes(&x, &y);
            }
            // The order matters to the solid: first corner, opposite corner of the base, then the
            // corner above it at full height.
            const Pt3D points[3] = {box.corner1, box.baseCorner, box.corner2};
            solid->AssignPts(points, 3);
            // The shape step runs after the points and before Finish, so the sizes it writes
            // belong to the same undo step. Without it, the points are all that is written.
            if (shape)
                shape(*solid, box);
            set.Finish();
        }
    }
    primtool_ShowValues(run, v.data(), kinds);
}
