// Entry point of the program torvex. It starts and exits cleanly; the program
// window and its main loop come with the application shell.
#include <cstdio>
#include <cstring>

#include "modeling/acis/acisgei_session.h"
#include "modeling/main/program_services.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Torvex 0.1\n");
            return 0;
        }
    }
    program_InstallServices();
    ACIS_ModellerStart();
    std::printf("Torvex 0.1: the program window comes with the application shell.\n");
    ACIS_ModellerStop();
    program_RemoveServices();
    return 0;
}
