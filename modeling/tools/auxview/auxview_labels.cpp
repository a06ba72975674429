// Labels of derived drawing views (see auxview_labels.h).
#include "modeling/tools/auxview/auxview_labels.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/text/text.h"

namespace {

// Dimension kinds that mark a derived view with its label.
constexpr char kMarkKinds[] = "cdefj";

}  // namespace

// Gaps among single letters are not filled: "A", "C" and "AB" in use give "D", and the two-letter
// label does not count towards the highest.
std::string auxview_NextLabelAfter(const std::vector<std::string>& inUse) {
    // '@' comes just before 'A' in ASCII, so an empty list yields "A".
    char highest = '@';
    for (const std::string& label : inUse) {
        if (label.size() == 1 && label[0] > highest && label[0] <= 'Z')
            highest = label[0];
    }
    if (highest < 'Z')
        return std::string(1, static_cast<char>(highest + 1));
    // Reached only when "Z" is in use. Here gaps are filled: with "AA" and "AC" taken the answer
    // is "AB".
    const std::set<std::string> used(inUse.begin(), inUse.end());
    for (char a = 'A'; a <= 'Z'; ++a) {
        for (char b = 'A'; b <= 'Z'; ++b) {
            const std::string label{a, b};
            if (used.count(label) == 0)
                return label;
        }
    }
    // With all 676 pairs taken, "ZZ" is answered although it is in use.
    return "ZZ";
}

std::vector<std::string> auxview_LabelsInUse() {
    std::vector<std::string> labels;
    for (EntListElement* el = EntListClass::GetHead(ModelList); el != nullptr; el = el->Next()) {
        EntData* e = el->GetEntity();
        if (e == nullptr || e->Type() != ENT_DIMENSION || e->Flags().deleteState != 0)
            continue;
        auto* dim = dynamic_cast<DimenClass*>(e);
        // Kind 0 is excluded separately because strchr would match it with the string's
        // terminating null.
        if (dim == nullptr || dim->Kind() == 0 ||
            std::strchr(kMarkKinds, static_cast<char>(dim->Kind())) == nullptr)
            continue;
        // A mark without a value piece contributes no label.
        if (TextClass* piece = dim->GetPiece(DIM_PIECE_VALUE))
            labels.push_back(piece->Text());
    }
    return labels;
}

std::string auxview_NextLabel() {
    return auxview_NextLabelAfter(auxview_LabelsInUse());
}
