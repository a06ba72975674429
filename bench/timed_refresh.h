// The program's selection refresh passed on, with the seconds one of its steps
// took summed up: the benchmarks of windows that follow the selection measure
// their window's share of a selection's end with it.
#pragma once

#include "bench/ours_vs_reference.h"
#include "modeling/selection/selection_hooks.h"

namespace bench {

class TimedRefresh : public SelectionRefresh {
  public:
    enum class Step { BillOfMaterials, CrossHatch };

    TimedRefresh(SelectionRefresh& program, Step timed) : program_(program), timed_(timed) {}
    void Menus() override { program_.Menus(); }
    void DesignExplorer() override { program_.DesignExplorer(); }
    void AttributePalettes() override { program_.AttributePalettes(); }
    void BillOfMaterials() override {
        Run(Step::BillOfMaterials, [&] { program_.BillOfMaterials(); });
    }
    void EquationsWindow(int mode) override { program_.EquationsWindow(mode); }
    void CrossHatch() override {
        Run(Step::CrossHatch, [&] { program_.CrossHatch(); });
    }
    void SingleSelection(EntData& entity) override { program_.SingleSelection(entity); }

    double seconds = 0.0;

  private:
    template <typename F>
    void Run(Step step, F f) {
        if (step == timed_)
            seconds += TimeOf(f);
        else
            f();
    }

    SelectionRefresh& program_;
    Step timed_;
};

}  // namespace bench
