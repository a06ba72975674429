// A temporary set of roots for the known-folders tests: installation, per-user
// settings, per-user data, all-users and custom folders, each empty at start,
// with the language and the custom folder under the test's control.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "tests/support/folder_roots.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {

// Points the known-folder lookups at a private temporary tree for the length of one test. SetUp
// names the roots, hands them over as folder settings, empties the list cache and installs
// services that read the fixture's fields. TearDown undoes this: services first, then the cache
// and its switch, then the settings.
class FileRootsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        install = dir.file("install") + "/";
        config = dir.file("config") + "/";
        data = dir.file("data") + "/";
        state = dir.file("state") + "/";
        cache = dir.file("cache") + "/";
        allUsers = dir.file("allusers") + "/";
        custom = dir.file("custom") + "/";
        // The other roots stay mere paths, so a test can tell whether a lookup made a folder.
        std::filesystem::create_directories(install);
        roots.emplace(std::vector<FolderRoots::Setting>{{"TORVEX_DATA_DIR", install},
                                                        {"XDG_CONFIG_HOME", config},
                                                        {"XDG_DATA_HOME", data},
                                                        {"XDG_STATE_HOME", state},
                                                        {"XDG_CACHE_HOME", cache},
                                                        {"TORVEX_ALLUSERS_DIR", allUsers}});
        FILE_ClearFolderListCache();
        FileManagerServices services;
        // Both callbacks read the fields when called, so a test may change language or customOn
        // halfway through.
        services.languageName = [this] { return language; };
        services.customFolder = [this] { return customOn ? custom : std::string(); };
        previous = FILE_SetServices(services);
    }
    void TearDown() override {
        // This also removes services a test installed itself, because previous was taken in SetUp.
        FILE_SetServices(previous);
        FILE_ClearFolderListCache();
        FILE_SetFolderListCaching(false);
        roots.reset();
    }
    // Writes a file, making its folders.
    static void Put(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, bytes);
    }

    TempDir dir;
    // Optional, because the settings need paths that SetUp works out first, and they must go
    // before dir does.
    std::optional<FolderRoots> roots;
    std::string install, config, data, state, cache, allUsers, custom;
    std::string language;
    bool customOn = false;
    FileManagerServices previous;
};

}  // namespace torvex::test
