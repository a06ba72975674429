// The Information menu's report dialogs (see program_analysis.h).
#include "modeling/main/program_analysis.h"

#include "modeling/dialogs/Verify3PtAngle.h"
#include "modeling/dialogs/VerifyArea.h"
#include "modeling/dialogs/VerifyXYZ.h"
#include "modeling/dialogs/analysis/dlglog.h"
#include "modeling/dialogs/analysis/iges_results.h"
#include "modeling/dialogs/analysis/interference.h"
#include "modeling/dialogs/analysis/massprop_report.h"
#include "modeling/dialogs/analysis/object_counts.h"
#include "modeling/dialogs/analysis/planar_area.h"
#include "modeling/dialogs/modeling/falsecolor/curvature_opts.h"
#include "modeling/dialogs/modeling/falsecolor/distance_deltas.h"
#include "modeling/dialogs/modeling/falsecolor/falsecolor_dialog.h"
#include "modeling/dialogs/properties/enteditdisplay.h"
#include "modeling/dialogs/render/envmap/EnvMapDlg.h"
#include "modeling/files/xlat/iges.h"
#include "modeling/tools/info/solinfo_services.h"

namespace {

// Opens the windows behind three dialog interfaces, so their callers depend on the interface and
// not on the dialogs. Most methods build the dialog as a local object and run it with DoModal,
// while the others pass their data to a free function of the dialog's module. The three classes
// hold no data, so everything a window needs comes in through the arguments, and results go back
// through a return value or the settings or point passed in. The accessors at the end hand out one
// shared instance of each class.
class ProgramAnalysisDialogs : public SolInfoDialogs {
  public:
    // The distance dialog asks for its two points through its input set.
    void PickDistance() override {
        kelDistanceDeltasDlgC dialog(nullptr, 0, DLG_MODAL);
        dialog.DoModal();
    }
    void ShowDistance(double distance, const Pt3D& deltas) override {
        // The order is positional, the total first: a distance of 5 with deltas 3, 4 and 0 goes
        // out as 5, 3, 4, 0.
        const double values[4] = {distance, deltas.x, deltas.y, deltas.z};
        DistanceDeltas_Show(values);
    }
    // The point stays exactly as it was unless the user changed a field.
    bool VerifyPoint(Pt3D* point, const std::string& label) override {
        // A null point answers false, the same as a dialog that ends with a result other than 1.
        if (point == nullptr)
            return false;
        kelVerifyXYZDlgC dialog(point, label.empty() ? nullptr : label.c_str(), 0, DLG_MODAL);
        return dialog.DoModal() == 1;
    }
    void VerifyAngle() override {
        kelVerify3PtAngleDlgC dialog(0, DLG_MODAL);
        dialog.DoModal();
    }
    void ShowArea(const std::string& title, const std::array<double, 3>& areas,
                  const std::array<std::string, 3>& labels) override {
        // Each empty text is replaced by null on its own, so a title can be given without labels.
        // The pointers refer to the caller's strings and array.
        VerifyArea_Run(title.empty() ? nullptr : title.c_str(),
                       labels[0].empty() ? nullptr : labels[0].c_str(),
                       labels[1].empty() ? nullptr : labels[1].c_str(),
                       labels[2].empty() ? nullptr : labels[2].c_str(), areas.data());
    }
    void PlanarProperties2D(EntData* entity, const PlanarProperties& record,
                            const std::string& unitName) override {
        // The unit name is shown in fields of 63 characters.
        const std::string unit = unitName.substr(0, 63);
        // The dialog receives a bare pointer to the unit text, so the shortened copy is a named
        // local declared before it and is destroyed after it. The c_str of a temporary would
        // dangle once this declaration ends.
        kelMassProp2DDlgC dialog(entity, &record, unit.c_str(), 0, DLG_MODAL);
        dialog.DoModal();
    }
    // The menu has measured every solid already: the rows take its records.
    void MassProperties3D(const std::vector<EntData*>& solids,
                          const std::vector<MassProperties>& records) override {
        // Without solids no window opens.
        if (solids.empty())
            return;
        kelMassProp3DDlgC dialog(solids, records, 0, DLG_MODAL);
        dialog.DoModal();
    }
    void ObjectCounts(uint32_t flags) override {
        kelObjectCountDlgC dialog(0, flags);
        dialog.DoModal();
    }
    void CurvatureSettings(uint32_t flags) override {
        kelCurvatureOptsDlgC dialog(0, flags);
        dialog.DoModal();
    }
    int16_t InterferenceReport(const std::vector<std::string>& lines) override {
        return interference_Report(&lines);
    }
    void ValidationLog(uint32_t flags) override {
        kelValidateObjLogDlgC dialog(flags);
        dialog.DoModal();
    }
};

// The IGES transfer's counts in their own dialog.
class ProgramIgesResults : public IgesResultsPort {
  public:
    void Show(const IgesResults& results) override { igesresults_Show(results); }
};

// The Display page's plot settings: the legend windows and the hidden engine.
class ProgramPlotDialogs : public EntEditDisplayDialogs {
  public:
    // The environment-map and zebra dialog on the settings.
    bool EditEnvMap(EnvMapSettings* settings) override {
        if (settings == nullptr)
            return false;
        kelEnvMapDlg dialog(*settings, nullptr, 0, 0x8000001);
        if (dialog.DoModal() != 1)
            return false;
        // The working copy is taken over only after a result of 1, while the dialog that owns it
        // still exists; any other result has already returned false.
        envmap_Assign(settings, dialog.Working());
        return true;
    }
    void EditCurvatureSettings(const std::vector<EntData*>& objects) override {
        // The flag picks the plot: false for curvature here, true for draft angle below.
        // RefreshPlotRange passes the same flag.
        falsecolor_RunPlot(objects, false);
    }
    void EditDraftAngleSettings(const std::vector<EntData*>& objects) override {
        falsecolor_RunPlot(objects, true);
    }
    void RefreshPlotRange(DisplayAnalysis plot, const std::vector<EntData*>& objects) override {
        // An environment map computes no colours here. Of the other kinds, kDraftAngle gives true
        // and the rest give false.
        if (plot != DisplayAnalysis::kEnvMap)
            falsecolor_ComputeColors(objects, plot == DisplayAnalysis::kDraftAngle);
    }
};

}  // namespace

EntEditDisplayDialogs& program_PlotDialogs() {
    // Built on the first call; later calls return the same object, so the reference stays valid
    // after this function returns.
    static ProgramPlotDialogs dialogs;
    return dialogs;
}

SolInfoDialogs& program_AnalysisDialogs() {
    static ProgramAnalysisDialogs dialogs;
    return dialogs;
}

IgesResultsPort& program_IgesResults() {
    static ProgramIgesResults port;
    return port;
}
