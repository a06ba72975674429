// The steps of a split holder's rebuild (solid_split.cpp): its piece solids, which of
// them took a body in this rebuild (their refresh marks), matching a new body to the
// piece that held it before, and what happens to the pieces left over.
#pragma once

#include <vector>

#include "platform/kernel/bodies/body.h"

class EntData;
class SolidClass;

struct SplitPieces {
    std::vector<SolidClass*> solids;  // the holder's LINK_SOLID_SPLIT children, in link order
    std::vector<char> refreshed;      // set for a piece that took a body in this rebuild
};

// The holder's pieces, none of them refreshed.
SplitPieces Split_CollectPieces(EntData* holder);
void Split_ClearRefreshMarks(SplitPieces* pieces);
// The first piece without refresh mark whose body has the body's first-face kind and
// face count and whose first edge starts and ends at the body's first edge's points
// within 1e-6 in each coordinate; -1 when none.
int Split_MatchPiece(const SplitPieces& pieces, const tvk::BodyPtr& body);
// The first piece without refresh mark; -1 when none.
int Split_FindFreePiece(const SplitPieces& pieces);
// What a successful update does to a solid, for a piece that took a new body: its
// regeneration byte cleared, its dependents marked, its display data dropped, its
// stored ids given to the new body by position and refilled, its failed state cleared,
// its references refreshed.
void Split_FinishPiece(SolidClass& piece);
// Pieces without refresh mark are hidden (state 3) and their dependents deleted.
void Split_MarkPiecesEmpty(SplitPieces* pieces);
void Split_DropEmptyPieces(SplitPieces* pieces);
