// The two commands that run the sun-light settings dialog on the current
// model's sun-and-sky record (rend_GetModelSunSky): the plain one of the
// Render menu and the time-line one of the render-to-file settings.
//
// Each copies the record into the dialog, runs it and after OK copies the
// values back; Cancel leaves the record, the document's changed mark and the
// undo history as they were (only the orientation dialog, run from inside,
// writes the record at once). The plain command leaves the time line and the
// end date and time alone, marks the document changed and redraws the view;
// the time-line command also carries them, the compass and scene-lights boxes
// included, and does neither.
#pragma once

#include <cstdint>

class SunSkyRecord;
struct SunLightFields;

// Record into dialog fields. timeLine: the time line and end date-time too.
void sunlight_CopyIn(const SunSkyRecord& record, SunLightFields* fields, bool timeLine);
// Dialog fields into the record, the colour last.
void sunlight_CopyOut(const SunLightFields& fields, SunSkyRecord* record, bool timeLine);

// 1 after OK, 0 after Cancel or without a model record.
int16_t SunLight_Run();
int16_t SunLight_RunTimeLine();
