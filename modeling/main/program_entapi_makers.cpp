// Wires the importers' makers (see program_entapi_makers.h).
#include "modeling/main/program_entapi_makers.h"

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/drafting/patterns/pattern_table.h"

namespace {

class ProgramEntApiMakers : public EntApiMakers {
  public:
    EntData* MakeGroup() override {
        kelList none;
        return group_CreateFromList(&none);
    }
    int16_t PatternIndex(const char* name) override { return pattern_FindByName(name); }
    bool PatternName(int16_t index, std::string* name) override {
        return pattern_GetName(index, name, nullptr);
    }
};

ProgramEntApiMakers g_makers;

}  // namespace

void program_InstallEntApiMakers() {
    entapi_SetMakers(&g_makers);
}

void program_RemoveEntApiMakers() {
    entapi_SetMakers(nullptr);
}
