// The solids' part of the program's wiring: solid records in documents, solids
// made from kernel bodies, and what lower layers ask of solids, answered by one
// small adapter (SolidPort) so the answers can be re-pointed in one place.
#pragma once

#include <cstdint>

class EntData;
struct Color8;

// What lower layers ask of solids.
class SolidPort {
  public:
    // A new hidden history holder (subtype 53) in no list.
    EntData* MakeHistoryHolder() const;
    // The colour a solid's face was painted with; false for none.
    bool FaceColor(const EntData& solid, int32_t faceId, Color8* color) const;
};

const SolidPort& program_SolidPort();

void program_InstallSolids();
void program_RemoveSolids();
