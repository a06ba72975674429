/*
 * Sets environment variables for a test and remembers what each held, or that it was unset. Both
 * the constructor and the destructor change the variables first and reset the folder layer last,
 * since a reset before the changes could let it keep the old roots.
 */
#include "tests/support/folder_roots.h"

#include <stdlib.h>

#include <filesystem>

#include "modeling/base/filemgr.h"

namespace torvex::test {

namespace {

void Apply(const FolderRoots::Setting& setting) {
    if (setting.second.has_value()) {
        setenv(setting.first.c_str(), setting.second->c_str(), 1);
    } else {
        unsetenv(setting.first.c_str());
    }
}

}  // namespace

FolderRoots::FolderRoots(const std::vector<Setting>& settings) {
    for (const Setting& setting : settings) {
        // The old value is copied before Apply, because setenv may invalidate the pointer that
        // getenv gave.
        const char* old = std::getenv(setting.first.c_str());
        saved_.emplace_back(setting.first, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(setting);
    }
    FILE_ResetFolderRoots();
}

FolderRoots::FolderRoots(const std::string& base)
    : FolderRoots({{"TORVEX_DATA_DIR", base + "/share"},
                   {"XDG_CONFIG_HOME", base + "/config"},
                   {"XDG_DATA_HOME", base + "/data"},
                   {"XDG_STATE_HOME", base + "/state"},
                   {"XDG_CACHE_HOME", base + "/cache"},
                   {"TORVEX_ALLUSERS_DIR", base + "/allusers"}}) {}

FolderRoots::~FolderRoots() {
    // In reverse, so a variable named twice ends with its value from before.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        // With a variable set to A and then B over X, saved_ holds X, A; going backwards writes A,
        // then X.
        Apply(*it);
    }
    FILE_ResetFolderRoots();
}

void InstallFactoryPrefs(const std::string& installation) {
    const std::filesystem::path environ = std::filesystem::path(installation) / "Environ";
    std::filesystem::create_directories(environ);
    std::filesystem::copy_file(TORVEX_TEST_SHIPPED_FACTORY_PREFS, environ / "txFactoryPrefs.ini",
                               std::filesystem::copy_options::skip_existing);
}

}  // namespace torvex::test
