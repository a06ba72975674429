// The sun-light commands (see SunLightCommands.h).
#include "modeling/dialogs/render/SunLightCommands.h"

#include "modeling/dialogs/render/SunLightSettings.h"
#include "modeling/display/view/view_services.h"
#include "modeling/display/window/window_document.h"
#include "modeling/photorender/sunsky_record.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/photorender/world/render_system.h"

namespace {

// The Render menu's row that switches the sun in and out of the renders.
constexpr int16_t kSunMenuItem = 14;

// The record keeps its switches as int16_t, so every box goes back as exactly 1 or 0.
int16_t Flag(bool on) {
    return on ? 1 : 0;
}

// Both commands come through here. The dialog edits its own copy of the values, so a Cancel has
// nothing to undo; a return of 0 does not tell a Cancel from a missing record.
int16_t RunOn(bool timeLine) {
    SunSkyRecord* record = rend_GetModelSunSky(true);
    if (record == nullptr)
        return 0;
    kelSunLightSettingsDlgC dialog(0, DLG_MODAL, timeLine);
    sunlight_CopyIn(*record, &dialog.fields, timeLine);
    if (dialog.DoModal() == 0)
        return 0;
    // The mark is set before sunlight_CopyOut touches the record; keep it ahead of the write.
    if (!timeLine)
        win_SetDocumentChanged(1);
    sunlight_CopyOut(dialog.fields, record, timeLine);
    if (!timeLine) {
        // A place and a moment chosen for the sun are meant to light the
        // next render: the sun is switched on, its menu row checked (the
        // row switches it off again).
        record->isOn = 1;
        // Goes with isOn above: set one without the other and the menu row would disagree with the
        // record.
        ren_Hooks().CheckRenderMenuItem(kSunMenuItem, true);
        // Comes last, once the record holds the new values.
        view_RedrawCurrentView();
    }
    return 1;
}

}  // namespace

// The record's int16_t switches count as on for any value but 0.
void sunlight_CopyIn(const SunSkyRecord& r, SunLightFields* f, bool timeLine) {
    f->city = r.city;
    f->latitude = r.latitude;
    f->longitude = r.longitude;
    f->timeZone = r.timeZone;
    f->compass = r.drawCompass != 0;
    f->sceneLights = r.useSceneLights != 0;
    f->start = r.Start();
    // The plain command shows the box's field as off whatever the record says; nothing is lost,
    // because sunlight_CopyOut skips the time line there too.
    f->timeLine = timeLine && r.useTimeLine != 0;
    if (timeLine)
        f->end = r.end;
    f->autoColour = r.autoColour != 0;
    f->byColour = r.byColour != 0;
    f->temperature = r.temperature;
    f->presetName = r.presetName;
    f->autoIntensity = r.computedIntensity != 0;
    f->intensity = r.intensity;
    f->intensityUnits = r.intensityUnits;
    f->sky = r.useSkyType != 0;
    f->cloudiness = r.cloudiness;
    f->pressure = r.pressure;
    f->alpha = r.alpha;
    f->aod = r.aod;
    f->colour = r.GetCustomColour();
}

// Expects fields that passed the dialog's CheckValues, since nothing is checked again here.
void sunlight_CopyOut(const SunLightFields& f, SunSkyRecord* r, bool timeLine) {
    r->city = f.city;
    r->latitude = f.latitude;
    r->longitude = f.longitude;
    r->timeZone = f.timeZone;
    r->drawCompass = Flag(f.compass);
    r->useSceneLights = Flag(f.sceneLights);
    r->SetStart(f.start);
    if (timeLine) {
        r->useTimeLine = Flag(f.timeLine);
        r->end = f.end;
    }
    r->autoColour = Flag(f.autoColour);
    r->byColour = Flag(f.byColour);
    // Narrowing to 16 bits loses nothing after OK: the dialog accepts 150 to 20000, and int16_t
    // reaches 32767.
    r->temperature = static_cast<int16_t>(f.temperature);
    r->presetName = f.presetName;
    r->computedIntensity = Flag(f.autoIntensity);
    r->intensity = f.intensity;
    r->intensityUnits = f.intensityUnits;
    r->useSkyType = Flag(f.sky);
    r->cloudiness = f.cloudiness;
    r->pressure = f.pressure;
    r->alpha = f.alpha;
    r->aod = f.aod;
    r->SetCustomColour(f.colour);
}

int16_t SunLight_Run() {
    return RunOn(false);
}

int16_t SunLight_RunTimeLine() {
    return RunOn(true);
}
