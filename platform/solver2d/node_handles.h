// The handles by which a caller names the nodes of one 2D constraint model.
//
// Every node of a `dimension_system` (geometry, dimension, radius, parameter,
// equation, variable) is answered as a small value handle. A handle carries
// the application pointer its node was added with, so a caller can go from a
// handle back to its own record without a lookup; it also names the system
// and the slot of its node, so that the system can refuse a handle of another
// system or of a node already removed instead of using it. A default handle is
// the null handle: what a failed add answers.
#pragma once

#include <cstdint>

namespace solver2d {

class dimension_system;
struct handle_access;

template <typename Tag>
class node_handle {
  public:
    node_handle() = default;

    // The caller's pointer the node was added with (null for the null handle).
    void* application() const { return application_; }
    bool is_null() const { return system_ == 0; }
    explicit operator bool() const { return system_ != 0; }

    friend bool operator==(const node_handle&, const node_handle&) = default;

  private:
    friend class dimension_system;
    friend struct handle_access;

    node_handle(uint32_t system, uint32_t index, void* application)
        : application_(application), system_(system), index_(index) {}

    void* application_ = nullptr;
    uint32_t system_ = 0;  // the serial number of the owning system; 0 for the null handle
    uint32_t index_ = 0;   // the node's slot in its system's table of that kind
};

// A geometry: point, line, circle, ellipse, parametric curve, spline or offset copy.
using g_node = node_handle<struct g_node_tag>;
// A dimension or constraint between two to four geometries.
using d_node = node_handle<struct d_node_tag>;
// A radius of one circle or ellipse.
using r_node = node_handle<struct r_node_tag>;
// The tracked curve parameter at which a dimension meets a curve.
using p_node = node_handle<struct p_node_tag>;
// An equation between variables.
using e_node = node_handle<struct e_node_tag>;
// A variable, free or standing for the value of a dimension or radius.
using v_node = node_handle<struct v_node_tag>;

}  // namespace solver2d
