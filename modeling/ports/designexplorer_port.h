// The Design Explorer port: how every layer below the modeling dialogs
// reaches the Design Explorer window (show, hide or query it, open it on its
// Layer Manager page, and the refresh requests sent after the model or the
// layer table changed). The modeling dialogs answer it in the program; the
// stand-in has no window, so every request does nothing and every query
// answers that there is none.
#pragma once

#include <cstdint>

class DesignExplorerPort {
  public:
    virtual ~DesignExplorerPort() = default;

    // DesignExplorer_Show: -2 toggle, 1 show (made when needed, then the page
    // selected when not 0), -1 hide, 0 delete, -6 create hidden, -5 / -4
    // disable and enable, 99 show when the start-up setting asks for it, 100
    // store whether it is shown, any other mode a query. 1 when the window is
    // shown afterwards, else -1.
    virtual int16_t Show(int16_t /*mode*/, int32_t /*page*/) { return -1; }
    // DesignExplorer_Hide: expands a collapsed window; non-zero keeps it open
    // and brings it back onto the screen, zero hides it.
    virtual void Hide(int /*keepOpen*/) {}
    // DesignExplorer_ShowLayerManager: the window made (shown when asked) and
    // its layer page; false when there is no such page.
    virtual bool ShowLayerManager(bool /*show*/) { return false; }
    // DesignExplorer_RefreshAll: both pages refreshed (nothing without a window).
    virtual void RefreshAll() {}
    // The feature-tree requests: 0 after a command changed entities, 1 the
    // status badges only; UpdateTree (2) empties the tree before the model
    // list goes.
    virtual void RefreshTree(int /*flag*/) {}
    virtual void UpdateTree(int /*flag*/) {}
    // DesignExplorer_RefreshLayers: the layer tree rebuilt (or marked for a
    // rebuild while it cannot be seen).
    virtual void RefreshLayers(int /*force*/) {}
    // DesignExplorer_UpdateLayer: the layer page's kind mask set (0 empties the
    // tree), rebuilt when asked; the previous mask, 0 without the page.
    virtual int UpdateLayer(int /*mask*/, bool /*rebuild*/) { return 0; }
    // The layer page (made hidden when missing): the layer it shows as its
    // root, its kind mask and the layer of its selected row (0 for none);
    // each out-parameter may be null. False when there is no such page.
    virtual bool LayerPage(int16_t* /*root*/, int* /*mask*/, int16_t* /*selected*/) { return false; }
    // A new layer made through the layer page's tree under the parent (0 the
    // page's top level); its id, or -1 when none was made.
    virtual int16_t NewLayer(int16_t /*parent*/) { return -1; }
    // Whether the program has the Design Explorer at all.
    virtual bool Exists() const { return false; }
};

DesignExplorerPort& designexplorer_Port();
void designexplorer_SetPort(DesignExplorerPort* port);
bool designexplorer_PortInstalled();
