// The layer commands and the refresh after a change of the layer table: making
// a layer current, stepping to the next or previous layer, and keeping the
// rest of the program in step (selection, the selection-mask and Edit Object
// windows, the status bar's layer field, the Design Explorer, the document's
// changed mark).
//
// What the commands need of the user interface goes through
// LayerCommandServices, which the application installs; the defaults do
// nothing, so the commands run in tests and without a window. The table's own
// switches (layer.h) call LayerClass::Refresh, which is defined here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class LayerClass;

// String id of the Change Layer dialog's title.
inline constexpr uint32_t LAYER_STR_CHANGE_TITLE = 3465;
// The status bar shows this many characters of the current layer's name.
inline constexpr std::size_t LAYER_STATUS_CHARS = 22;

// Modes of ChangeCurrent and the step commands.
inline constexpr int16_t LAYER_MODE_REDRAW = 0;
inline constexpr int16_t LAYER_MODE_FIT = 1;
inline constexpr int16_t LAYER_MODE_CURRENT_ONLY = 3;
inline constexpr int16_t LAYER_MODE_QUIET = 20;  // no selection or view change (tables being built)

// View commands the layer commands issue.
inline constexpr int LAYER_VIEW_REDRAW = 1;
inline constexpr int LAYER_VIEW_FIT = 25;

class LayerCommandServices {
  public:
    virtual ~LayerCommandServices() = default;
    // The Change Layer dialog: title, the layer preselected; false for Cancel.
    virtual bool ChangeLayerDialog(const std::string& /*title*/, int16_t /*preselected*/,
                                   int16_t* /*chosen*/) {
        return false;
    }
    // A command of the current view (1 redraw, 25 fit).
    virtual void ViewCommand(int /*command*/) {}
    // The status bar's layer field shows this text.
    virtual void ShowLayerStatus(const std::string& /*text*/) {}
    // The cached screen extents of the shown entities are computed again.
    virtual void RefreshScreenExtents(bool /*forced*/) {}
    // The current document is marked changed.
    virtual void MarkDocumentChanged() {}
};

// The installed services (a default instance when none is installed); the
// caller keeps ownership; null restores the default.
LayerCommandServices& layer_CommandServices();
void layer_SetCommandServices(LayerCommandServices* services);

// The first 22 characters of the table's current layer name, shown in the
// status bar's layer field ("" without a current layer).
void layer_RedrawStatus(const LayerClass& table);

// Whether layer changes are blocked (a symbol is being edited).
bool layer_ChangesBlocked();

// The next layer after the current one in walk order; mode 1 also makes it the
// only visible layer, mode 3 only makes it current. Beeps when there is none
// and leaves the current layer. The id, or -1 (also when blocked).
int16_t layer_SelectNext(LayerClass& table, int16_t mode);
// The same with the layer before the current one.
int16_t layer_SelectPrevious(LayerClass& table, int16_t mode);
// Every selected entity of the model list on a layer that is not visible
// leaves the selection and its area is redrawn.
void layer_DeselectHidden(const LayerClass& table);
// Curves without display points on visible layers are tessellated again, and
// every entity on a visible layer recomputes its extents.
void layer_RetessellateShown(const LayerClass& table);
