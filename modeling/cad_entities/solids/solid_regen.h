// The rebuild of a solid's body: SolidClass::Update asks six builder stages in
// a fixed order; the first answer other than -1 is the result (0 failed, a
// positive value built).
//
// The stages are a table so that tests can put spies in. The builders of profile
// solids, features and derived solids are in solid_builders.h.
#pragma once

#include <cstdint>
#include <vector>

class SolidClass;
class EntData;

using SolidStage = int16_t (*)(SolidClass& solid);

struct SolidStages {
    SolidStage passThrough;    // 1: suppressed solids take their parent's body
    SolidStage primitive;      // 2: the primitives
    SolidStage profileSolid;   // 3: subtypes 1, 3, 4, 241, 245
    SolidStage feature;        // 4: the feature subtypes
    SolidStage historyHolder;  // 5: subtype 53
    SolidStage other;          // 6: everything left; never -1
};

// The stages in use; callers may replace entries.
SolidStages& solid_Stages();
// The stages as this library builds them.
SolidStages solid_DefaultStages();

// The assembly builder stage 6 runs for subtype 45; without one the assembly fails
// with a log line and keeps its body.
using SolidDerivedBuilder = int16_t (*)(SolidClass& solid);
SolidDerivedBuilder solid_SetAssemblyBuilder(SolidDerivedBuilder builder);

int16_t Solid_BuildPassThrough(SolidClass& solid);
int16_t Solid_BuildHistoryHolder(SolidClass& solid);
int16_t Solid_BuildOther(SolidClass& solid);

// The history-holder step of a successful update.
void Solid_SyncHistoryHolder(SolidClass& solid);
// Refill the created lists: the ids of the solid's edges (faces) that its first
// parent solid does not have, in the solid's order.
void Solid_RecordCreatedEdges(SolidClass& solid);
void Solid_RecordCreatedFaces(SolidClass& solid);
// The ids of the solid's edges (faces): from the body, else the stored lists.
void Solid_CollectEdgeIds(const SolidClass& solid, std::vector<int32_t>* out);
void Solid_CollectFaceIds(const SolidClass& solid, std::vector<int32_t>* out);

// Whether an update runs (the application's update byte, set while any solid rebuilds).
bool solid_UpdateRunning();

// While one lives, an update of a solid that has no body and is not marked for
// Regenerate only makes again the body its record describes (the first drawing
// after a document was read, say): what was made from the solid was made from
// the same record, so it is not marked out of date.
class SolidRestoreScope {
  public:
    SolidRestoreScope();
    ~SolidRestoreScope();
    SolidRestoreScope(const SolidRestoreScope&) = delete;
    SolidRestoreScope& operator=(const SolidRestoreScope&) = delete;
};
