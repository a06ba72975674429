// The solver the constraint driver builds its models in.
//
// DcmSystem is the driver's view of one 2D constraint model: the calls of
// the solver's dimension_system that the driver makes, so that a model can be
// watched (the tests' spy records every call) without a second solver. The
// one implementation that solves is dcm_MakeSolverSystem over
// solver2d::dimension_system; a spy wraps it and forwards.
#pragma once

#include <functional>
#include <memory>

#include "platform/solver2d/dimension_system.h"

class DcmSystem {
  public:
    virtual ~DcmSystem() = default;

    virtual void EnquireCallbacks(solver2d::frustum_functions* table) const = 0;
    virtual void RegisterCallbacks(const solver2d::frustum_functions& table) = 0;
    virtual solver2d::g_node add_g(void* application) = 0;
    virtual solver2d::g_node add_spline_g(void* application, const solver2d::bs_data& data,
                                          solver2d::bs_status* status) = 0;
    virtual solver2d::g_node add_offset_g(void* application, solver2d::g_node base) = 0;
    virtual solver2d::call_result fix(solver2d::g_node node) = 0;
    virtual solver2d::call_result fix(solver2d::p_node node) = 0;
    virtual solver2d::d_node add_d(void* application, solver2d::g_node a, solver2d::g_node b) = 0;
    virtual solver2d::d_node add_d(void* application, solver2d::g_node a, solver2d::g_node b,
                                   solver2d::g_node c) = 0;
    virtual solver2d::d_node add_d(void* application, solver2d::g_node a, solver2d::g_node b,
                                   solver2d::g_node c, solver2d::g_node d) = 0;
    virtual solver2d::r_node add_r(void* application, solver2d::g_node node) = 0;
    virtual solver2d::p_node parameter_node(void* application, solver2d::g_node g, solver2d::d_node d) = 0;
    virtual solver2d::evaluation_type evaluate() = 0;
    virtual solver2d::evaluation_type dynamic_evaluate(int count, const solver2d::g_node* nodes,
                                                       const double* transforms,
                                                       const solver2d::dragging_transformation* kinds,
                                                       solver2d::dragging_result* result) = 0;
    virtual int undo_evaluation(int mode) = 0;
    virtual solver2d::g_status status(solver2d::g_node node) const = 0;
    virtual solver2d::d_status status(solver2d::d_node node) const = 0;
    virtual solver2d::d_status status(solver2d::r_node node) const = 0;

    // Equations and variables. A model that does not take them (a spy that
    // only watches geometry) answers null nodes and NaN values.
    virtual solver2d::e_node add_e(void*) { return {}; }
    virtual solver2d::e_node add_e(void*, double) { return {}; }
    virtual solver2d::v_node add_v(void*) { return {}; }
    virtual solver2d::v_node add_v(void*, solver2d::d_node) { return {}; }
    virtual solver2d::v_node add_v(void*, solver2d::r_node) { return {}; }
    virtual solver2d::call_result add_v_to_e(double, solver2d::e_node, solver2d::v_node) {
        return solver2d::call_result::null_handle;
    }
    virtual solver2d::call_result add_v_to_e(void*, solver2d::e_node, solver2d::v_node) {
        return solver2d::call_result::null_handle;
    }
    virtual double value(solver2d::v_node) const;
    virtual solver2d::d_status equation_status(solver2d::e_node) const {
        return solver2d::d_status::not_evaluated;
    }
};

// A model over our 2D solver.
std::unique_ptr<DcmSystem> dcm_MakeSolverSystem();

// What makes each new model: dcm_MakeSolverSystem unless a test installs
// its own (null restores it).
using DcmSystemFactory = std::function<std::unique_ptr<DcmSystem>()>;
void dcm_SetSystemFactory(DcmSystemFactory factory);
