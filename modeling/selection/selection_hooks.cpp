// The installed selection hooks and their defaults (see selection_hooks.h).
#include "modeling/selection/selection_hooks.h"

#include "modeling/cad_entities/entity/entdata.h"

namespace {
// Fallback objects with static storage, so the getters below can return a reference even when
// nothing is installed.
SelectionHost g_defaultHost;
SelectionModel g_defaultModel;
SelectionRefresh g_defaultRefresh;
// Null means the default answers. These pointers don't own their objects, so an installed one must
// be replaced or reset before it is destroyed.
SelectionHost* g_host = nullptr;
SelectionModel* g_model = nullptr;
SelectionRefresh* g_refresh = nullptr;
}  // namespace

// Defined here because the header only forward-declares EntData.
void SelectionHost::RedrawEntity(EntData& entity, int mode) {
    entity.DrawAs(mode);
}

bool SelectionModel::InActiveDrawingView(const EntData& entity) const {
    return entity.Flags().ownerViewId == ent_Services().ActiveDrawingViewId();
}

// Chosen anew on each call, so a reference kept across selection_SetHost still names the earlier
// host.
SelectionHost& selection_Host() {
    return g_host != nullptr ? *g_host : g_defaultHost;
}
void selection_SetHost(SelectionHost* host) {
    g_host = host;
}
SelectionModel& selection_Model() {
    return g_model != nullptr ? *g_model : g_defaultModel;
}
void selection_SetModel(SelectionModel* model) {
    g_model = model;
}
SelectionRefresh& selection_Refresh() {
    return g_refresh != nullptr ? *g_refresh : g_defaultRefresh;
}
// The object replaced is neither deleted nor told.
void selection_SetRefresh(SelectionRefresh* refresh) {
    g_refresh = refresh;
}
