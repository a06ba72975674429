// The Information menu's report dialogs: the one SolInfoDialogs the program
// installs, answering each report the general dialogs have a window for
// (the verify point, three-point angle and area windows, the Mass
// Properties dialog, the distance and deltas and the Curvature Settings
// dialogs, the interference report and the validation log); the other
// reports keep their message-box defaults until their dialogs exist. Also the
// IGES transfer's results window.
#pragma once

class EntEditDisplayDialogs;
class IgesResultsPort;
class SolInfoDialogs;

// The program's report dialogs (installed by program_InstallSolInfo).
SolInfoDialogs& program_AnalysisDialogs();
// The Display page's plot settings windows (installed with the report dialogs).
EntEditDisplayDialogs& program_PlotDialogs();
// The IGES transfer results dialog (installed with the report dialogs).
IgesResultsPort& program_IgesResults();
