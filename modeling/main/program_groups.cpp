// Wires the group entity (see program_groups.h).
#include "modeling/main/program_groups.h"

#include <memory>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/groups/group_menu.h"
#include "modeling/files/doc_factory.h"
#include "modeling/main/program_text.h"
#include "modeling/shell/app_menu.h"

namespace {

class ProgramEntApiMakers : public EntApiMakers {
  public:
    // Texts (program_text.cpp).
    EntData* MakeText(const Pt3D& position) override { return program_text::MakeText(position); }
    char* TextField(EntData& text) override { return program_text::TextField(text); }
    bool SetTextJustify(EntData& text, uint8_t code) override { return program_text::SetJustify(text, code); }
    bool GetTextJustify(const EntData& text, uint8_t* code) override {
        return program_text::GetJustify(text, code);
    }
    bool SetTextHeight(EntData& text, float height) override { return program_text::SetHeight(text, height); }
    bool GetTextFontScale(const EntData& text, float* scale) override {
        return program_text::GetHeight(text, scale);
    }
    bool SetTextAngle(EntData& text, float degrees) override { return program_text::SetAngle(text, degrees); }
    bool GetTextAngle(const EntData& text, float* degrees) override {
        return program_text::GetAngle(text, degrees);
    }

    // Groups.
    EntData* MakeGroup() override {
        kelList none;
        return group_CreateFromList(&none);
    }
};

ProgramEntApiMakers g_makers;
DocEntityKind g_docBefore;

void RunGroupMenu(int16_t, int16_t item) {
    group_MenuCommand(item);
}

std::unique_ptr<EntData> MakeGroupForDocument(int) {
    return std::make_unique<GroupClass>();
}

}  // namespace

void program_InstallGroups() {
    g_docBefore = DOC_RegisterEntityKind(ENT_GROUP, {&MakeGroupForDocument, {}});
    entapi_SetMakers(&g_makers);
    app_SetMenuHandler(GROUP_MENU, RunGroupMenu);
}

void program_RemoveGroups() {
    app_SetMenuHandler(GROUP_MENU, nullptr);
    entapi_SetMakers(nullptr);
    DOC_RegisterEntityKind(ENT_GROUP, g_docBefore);
}
