// The driver's model over our 2D solver (see dcm_system.h).
#include "modeling/constraints/dcm_system.h"

#include <limits>

namespace {

// Forwards each call of the driver's interface to one solver2d::dimension_system that the object
// owns. Application pointers, nodes and results pass through unchanged; nothing is checked or
// cached here, so a refusal or a failure reaches the driver as the solver reported it. The class
// is hidden in this unnamed namespace, and dcm_MakeSolverSystem hands it out as a DcmSystem.
class SolverSystem final : public DcmSystem {
  public:
    void EnquireCallbacks(solver2d::frustum_functions* table) const override {
        system_.enquire_frustum_functions(table);
    }
    void RegisterCallbacks(const solver2d::frustum_functions& table) override {
        system_.register_frustum_functions(&table);
    }
    solver2d::g_node add_g(void* a) override { return system_.add_g(a); }
    solver2d::g_node add_spline_g(void* a, const solver2d::bs_data& data,
                                  solver2d::bs_status* status) override {
        return system_.add_spline_g(a, data, status);
    }
    solver2d::g_node add_offset_g(void* a, solver2d::g_node base) override {
        return system_.add_offset_g(a, base);
    }
    solver2d::call_result fix(solver2d::g_node node) override { return system_.fix(node); }
    solver2d::call_result fix(solver2d::p_node node) override { return system_.fix(node); }
    // The number of geometry nodes picks the overload, so a caller with two, three or four nodes
    // needs no filler arguments.
    solver2d::d_node add_d(void* a, solver2d::g_node g1, solver2d::g_node g2) override {
        return system_.add_d(a, g1, g2);
    }
    solver2d::d_node add_d(void* a, solver2d::g_node g1, solver2d::g_node g2, solver2d::g_node g3) override {
        return system_.add_d(a, g1, g2, g3);
    }
    solver2d::d_node add_d(void* a, solver2d::g_node g1, solver2d::g_node g2, solver2d::g_node g3,
                           solver2d::g_node g4) override {
        return system_.add_d(a, g1, g2, g3, g4);
    }
    solver2d::r_node add_r(void* a, solver2d::g_node node) override { return system_.add_r(a, node); }
    solver2d::p_node parameter_node(void* a, solver2d::g_node g, solver2d::d_node d) override {
        return system_.parameter_node(a, g, d);
    }
    // The arguments are fixed here, so every plain evaluation runs in the same way and a caller
    // cannot vary it through DcmSystem.
    solver2d::evaluation_type evaluate() override { return system_.evaluate(0, nullptr, 1); }
    solver2d::evaluation_type dynamic_evaluate(int count, const solver2d::g_node* nodes,
                                               const double* transforms,
                                               const solver2d::dragging_transformation* kinds,
                                               solver2d::dragging_result* result) override {
        return system_.dynamic_evaluate(count, nodes, transforms, nullptr, kinds, result, 0, 0);
    }
    int undo_evaluation(int mode) override { return system_.undo_evaluation(mode); }
    solver2d::g_status status(solver2d::g_node node) const override { return system_.status(node); }
    solver2d::d_status status(solver2d::d_node node) const override { return system_.status(node); }
    solver2d::d_status status(solver2d::r_node node) const override { return system_.status(node); }
    // From here on the base class has defaults: without one of these overrides the class would
    // still compile, but the model would answer null nodes, null_handle, NaN or not_evaluated.
    solver2d::e_node add_e(void* a) override { return system_.add_e(a); }
    solver2d::e_node add_e(void* a, double constant) override { return system_.add_e(a, constant); }
    solver2d::v_node add_v(void* a) override { return system_.add_v(a); }
    solver2d::v_node add_v(void* a, solver2d::d_node d) override { return system_.add_v(a, d); }
    solver2d::v_node add_v(void* a, solver2d::r_node r) override { return system_.add_v(a, r); }
    // A zero coefficient must be written 0.0: a literal 0 converts equally well to double and to
    // void*, so the call would be ambiguous.
    solver2d::call_result add_v_to_e(double c, solver2d::e_node e, solver2d::v_node v) override {
        return system_.add_v_to_e(c, e, v);
    }
    solver2d::call_result add_v_to_e(void* a, solver2d::e_node e, solver2d::v_node v) override {
        return system_.add_v_to_e(a, e, v);
    }
    double value(solver2d::v_node v) const override { return system_.value(v); }
    solver2d::d_status equation_status(solver2d::e_node e) const override { return system_.status(e); }

  private:
    // Held by value, so the solver's model ends with this object.
    solver2d::dimension_system system_{nullptr};
};

}  // namespace

// NaN compares unequal even to itself, so a caller must test for it with std::isnan, not with ==.
double DcmSystem::value(solver2d::v_node) const {
    return std::numeric_limits<double>::quiet_NaN();
}

// Each call gives a new, separate model owned by the caller; no callbacks are registered on it
// here.
std::unique_ptr<DcmSystem> dcm_MakeSolverSystem() {
    return std::make_unique<SolverSystem>();
}
