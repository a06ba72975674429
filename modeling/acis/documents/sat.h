// SAT files: a text form of kernel data, which the SAT and Parasolid filters, the
// DWG exporter and the native document's optional preamble write, and the SAT
// import reads.
//
// Every SAT call goes through one seam, SatTranslator, which the program fills
// with its own translator (sat_text.h); while none is installed (in tests) each
// call tells the user that SAT data cannot be written (or read), writes nothing
// and answers failure. What does not depend on the text form is built here:
// which objects a write takes, the scaling between the model's inches and a
// document unit, and SAT files written through a temporary beside the target
// that replaces it only when whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "modeling/acis/documents/collect.h"
#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"

class EntData;

// Writes and reads the SAT text form.
class SatTranslator {
  public:
    virtual ~SatTranslator() = default;
    // Writes the bodies at the file's position, with the session's file
    // information (product id, units, save version).
    virtual tvk::Outcome Write(FILE* file, const std::vector<const tvk::Body*>& bodies) = 0;
    // Reads the next block of kernel objects from the file's position: false
    // (nothing read) at the end of the file. *units receives the block's units,
    // -1 when it records none.
    virtual bool Read(FILE* file, std::vector<tvk::BodyPtr>* bodies, double* units,
                      tvk::Outcome* outcome) = 0;
};
// Installs the translator (null: none); the caller keeps it.
void GEI_SetSatTranslator(SatTranslator* translator);

// Writes the kernel objects of the model's entities that pass the criterion as
// SAT text into an open file: solids' and surfaces' bodies, kernel curves (wires
// made afresh with rebuildCurveWires), groups' members, other curves' edges and
// points as kernel points; with scaleToDocumentUnit scaled to the document unit.
// True when a translator wrote at least one object. Without a translator the
// user is told and nothing is written.
bool GEI_WriteSat(FILE* file, int16_t criterion, int32_t saveMajor, int32_t saveMinor, bool rebuildCurveWires,
                  bool scaleToDocumentUnit);
// Whether a write by the criterion finds anything to write.
bool GEI_HasSatObjects(int16_t criterion);
// Writes the bodies to a SAT file at `path`; a failure is reported. Nothing
// happens for an empty list or path.
void GEI_WriteSatFile(const std::vector<tvk::BodyPtr>& bodies, const char* path);
// Writes one entity to a SAT file at `path` (kernel wires made for curves, not
// scaled): true when something was written. Without a translator nothing is
// written, not even an empty file.
bool GEI_WriteEntitySat(const char* path, EntData* entity, int32_t major, int32_t minor);
// Imports every kernel object of a SAT file as new entities (restored.h),
// each block scaled to model units: true when an object was read. A file that
// gives nothing is reported with the reader's reason, or, with `failure`,
// told to nobody: *failure says why (a file of no body, the record that
// stopped the reader).
bool GEI_ImportSatFile(const char* path, bool text, tvk::Outcome* failure = nullptr);

// The native document's SAT preamble: with the Filing preference
// "SaveWithSATFile" on and a generation above 7, the model's SAT text and the
// marker line before the tag. False only when a write failed.
bool GEI_WriteSatPreamble(FILE* file);

// The scale a document unit applies to the model's inches, and the units (the
// millimetres of one unit) its header records: inches 1 and 25.4; feet (2, 3)
// 1/12 and 304.8; millimetres (4) 25.4 and 1.0; centimetres (5) 2.54 and 10.0;
// metres (6) 0.0254 and 1000.0; any other unit is written in inches.
void GEI_UnitScale(int16_t unitCode, double* scale, double* headerUnits);
// The list's bodies replaced by copies scaled for the document unit (about the
// origin; ids and attributes kept) and the header units that go with them. A copy
// that cannot be made leaves its body out (false).
bool GEI_ScaleForUnit(KernelWriteList* list, int16_t unitCode, double* headerUnits);
// A kernel block of the list scaled for the document unit, its header recording
// the unit; the session's units are 25.4 again afterwards.
tvk::Outcome GEI_WriteScaledBlock(const KernelWriteList& list, int16_t unitCode, std::vector<uint8_t>* block);
// Bodies read with the given header units brought into the model's inches: by
// units / 25.4, or 1/25.4 for -1 (no units: taken as millimetres); nothing within
// 0.0001 of 25.4. A body that cannot be scaled stays as read.
void GEI_ScaleToModelUnits(std::vector<tvk::BodyPtr>* bodies, double units);
