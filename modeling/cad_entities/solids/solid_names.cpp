// How solids are named, and the flattening of a solid's history.
//
// A solid's default name is the text of its kind (one string id per subtype,
// a few by a parameter); all solids of one history share the name of the
// history's holder. Flattening makes a solid independent of the history that
// made it: it keeps its body as a solid without a history, and the hidden
// solids of the history are deleted, each change recorded for undo first.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "modeling/base/istring.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linkservices.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/undo/hook/undo.h"

namespace {

// The default-name text of a subtype that has one of its own; 0 for the others.
uint32_t KindTextId(uint8_t s) {
    if (s >= 100 && s <= 102)
        return 3793;
    if (s >= 120 && s <= 122)
        return 3794;
    if (s >= 130 && s <= 132)
        return 3799;
    if (s >= 135 && s <= 137)
        return 3800;
    if (s >= 140 && s <= 142)
        return 3801;
    if (s >= 150 && s <= 152)
        return 3803;
    if (s >= 160 && s <= 162)
        return 3802;
    if (s >= 163 && s <= 165)
        return 3792;
    switch (s) {
        case 1:
            return 3814;
        case 3:
            return 3815;
        case 4:
            return 3813;
        case 16:
            return 3829;
        case 46:
            return 4380;
        case 50:
            return 3821;
        case 51:
            return 3822;
        case 52:
            return 3823;
        case 53:
            return 3842;
        case 54:
            return 5215;
        case 110:
            return 3795;
        case 175:
            return 3811;
        case 176:
            return 3810;
        case 200:
            return 3796;
        case 201:
            return 3798;
        case 202:
            return 3797;
        case 204:
            return 3830;
        case 205:
            return 3831;
        case 206:
            return 4759;
        case 211:
            return 3812;
        case 212:
            return 3817;
        case 213:
            return 3819;
        case 214:
            return 3818;
        case 215:
            return 3816;
        case 217:
            return 3820;
        case 218:
            return 3824;
        case 219:
            return 3825;
        case 221:
            return 3804;
        case 223:
            return 3826;
        case 224:
            return 3828;
        case 225:
            return 3841;
        case 226:
            return 3827;
        case 227:
            return 4760;
        case 230:
            return 3832;
        case 231:
            return 3833;
        case 232:
            return 3834;
        case 233:
            return 3835;
        case 234:
            return 3836;
        case 237:
            return 4586;
        case 239:
            return 3837;
        case 241:
            return 1303;
        case 242:
            return 3838;
        case 243:
            return 3840;
        case 244:
            return 3839;
        case 245:
            return 4396;
        case 246:
            return 4742;
        case 250:
            return 3843;
        default:
            return 0;
    }
}

constexpr uint32_t kTextOther = 3609;
constexpr uint32_t kTextFeatureArray = 5539;

std::string Text(uint32_t id) {
    return IString_Text(id);
}

// The instance's own name: answered by the instance code when it is there.
SolidNameSource g_instanceNames = nullptr;

std::string KindName(const SolidClass& solid) {
    const uint8_t s = solid.IsSubType();
    const int16_t s1 = solid.data.S1;
    switch (s) {
        case 45: {
            static const uint32_t kAssembly[] = {0, 3845, 3846, 3847, 3848, 3844, 3849};
            return s1 >= 1 && s1 <= 6 ? Text(kAssembly[s1]) : std::string();
        }
        case 210:
        case 222:
        case 235:
            return Text(s1 == 4 ? 3805 : 3806);
        case 236:
            return Text(s1 == 1 ? 3807 : s1 == 2 ? 3808 : s1 == 3 ? 3809 : 3805);
        case 220:
        case 248:
            return g_instanceNames != nullptr ? g_instanceNames(solid) : std::string();
        case 228:
            return "Trim Solid";
        case 247: {
            static const uint32_t kArray[] = {1005, 1007, 1009, 1011, 4445};
            std::string name = Text(kTextFeatureArray) + "_";
            if (s1 >= 0 && s1 <= 4)
                name += Text(kArray[s1]);
            return name;
        }
        case 251:
            return Text(kTextFeatureArray) + "_" + Text(5505);
        case 252:
            return Text(kTextFeatureArray) + "_" + Text(5503);
        case 253:
            return Text(kTextFeatureArray) + "_" + Text(969);
        case 254:
            return Text(kTextFeatureArray) + "_" + Text(991);
        default:
            break;
    }
    if (const uint32_t id = KindTextId(s); id != 0)
        return Text(id);
    char buffer[300];
    std::snprintf(buffer, sizeof(buffer), "%s %d", Text(kTextOther).c_str(), static_cast<int>(s));
    return buffer;
}

}  // namespace

SolidNameSource solid_SetInstanceNameSource(SolidNameSource source) {
    SolidNameSource old = g_instanceNames;
    g_instanceNames = source;
    return old;
}

const char* SolidClass::DefaultName(char* buffer, int size, int withId) {
    // The name answered without a buffer lives until the next default name is asked for.
    static std::string shared;
    std::string name = KindName(*this);
    if (withId != 0)
        name += "_" + std::to_string(GetId());
    if (buffer != nullptr && size > 0) {
        const size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, name.data(), n);
        buffer[n] = '\0';
        return buffer;
    }
    shared = std::move(name);
    return shared.c_str();
}

const char* SolidClass::SetNameWrapper(const char* text) {
    SolidClass* root = Solid_GetRootSolid(this, false);
    if (root == nullptr || root == this)
        return SetName(text);
    return root->SetName(text);
}

const char* SolidClass::GetNameWrapper(char* buffer, int size) {
    SolidClass* root = Solid_GetRootSolid(this, false);
    if (root == nullptr || root == this)
        return GetName(buffer, size);
    return root->GetName(buffer, size);
}

int SolidClass::RelinkDrawingViews(int recordUndo, int resetChildren) {
    EntData* top = Solid_FindTopSolid(this);
    if (top == nullptr)
        return 0;
    // The top and every solid of its history, down the first suspended children.
    std::vector<EntData*> history;
    std::unordered_set<const EntData*> seen;
    for (EntData* e = top; e != nullptr && seen.insert(e).second;) {
        history.push_back(e);
        EntData* next = nullptr;
        e = link_FindHistoryChild(e, 1, &next, true) ? next : nullptr;
    }
    EntData::RelinkDrawingViews(recordUndo, resetChildren);
    if (!IsPrimitive()) {
        if (recordUndo != 0)
            link_RecordUndo(this, UNDO_FLAG, UNDO_FLAG_SUBTYPE);
        SetSubType(solidsub::plain);
    }
    for (EntData* e : history) {
        if (e == this || e->Flags().hiddenState == 0)
            continue;
        if (recordUndo != 0)
            link_RecordUndo(e, UNDO_FLAG, UNDO_FLAG_DELETE);
        e->Flags().SetDeleteState(ENT_DELETED);
    }
    SuppressState() = SOLID_ACTIVE;
    return 1;
}
