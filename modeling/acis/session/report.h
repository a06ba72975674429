// The program's one way of showing a kernel error to the user.
//
// A report is a modal alert holding the program's words for the kernel failure
// (fault_texts.h) or the caller's text, then on a line of its own the name of
// the entity concerned and, for a solid, the feature whose edge or face failed.
// While it is on screen the entity is hidden from repaints, solids, surfaces and
// kernel curves skip their re-faceting and regeneration (the kernel-update switch
// of the application state), and a second kernel error is not reported. Reports
// can be switched off around work that may fail for many objects.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/bodies/core.h"

class EntData;

// Text ids of the report: its caption and the word before the failing feature's name.
inline constexpr uint32_t GEI_TEXT_REPORT_CAPTION = 1;
inline constexpr uint32_t GEI_TEXT_FEATURE = 5000;

// Sets the error-report switch (1 at start; 0 suppresses every report) and answers it.
int16_t GEI_SetErrorReporting(int16_t on);
// The error-report switch as it stands.
int16_t GEI_GetErrorReporting();

// Shows one kernel error: `text`, or the words of the outcome's error number when text
// is null (the kernel's message goes to the log); with an entity, a line break and its
// name, and for a solid the failing feature (GEI_AppendFeatureName).
// Nothing is shown while reports are switched off or one is already on screen; while
// the program runs quietly the same bookkeeping is done but no box appears.
void GEI_ReportError(const tvk::Outcome& outcome, EntData* entity, const char* text);
// How many reports have been shown (or, while the program runs quietly, would have
// been) since the program started: a caller that sees it unchanged after a failed
// operation knows that nothing told the user why.
uint32_t GEI_ReportCount();

// The entity when the user gave it a name, else null: a report that names the
// solid a tool worked on names it only by the user's name, never by the
// program's own ("Shell_147"), which means nothing to the user.
EntData* GEI_UserNamed(EntData* entity);

// Appends ": ", string 5000, a blank and the name of the feature solid that owns the
// edge behind the failure, when the outcome names an edge (or a face of the solid's
// body, by its first edge) and a feature other than the solid itself owns it.
void GEI_AppendFeatureName(EntData* solid, const tvk::Outcome& outcome, std::string* message);
