// The Information menu's report dialogs: the one SolInfoDialogs the program
// installs, answering every report with its window (the verify point,
// three-point angle and area windows, the Mass Properties dialogs, the
// distance and deltas, Object Counts and Curvature Settings dialogs, the
// interference report and the validation log). Also the Display page's plot
// settings windows and the IGES transfer's results window.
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
