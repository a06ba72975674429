// The journal tests' set-up: the window world of the event-loop tests (frame,
// drawing windows, fake window services), a model list and an undo history,
// the journal file installed as the journal backend with scripted message
// boxes and file dialogs, and a temporary folder for journal files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/base/filespecs.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/journal/journal_file.h"
#include "modeling/journal/journal_lines.h"
#include "modeling/journal/journal_services.h"
#include "modeling/ports/message_port.h"
#include "modeling/undo/undolist.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/windows_fixture.h"

namespace torvex::test {

// Message boxes answered from a field, file dialogs from a path (none: cancelled).
class ScriptedJournalServices : public JournalServices, public MessagePort {
  public:
    int MessageBox(int kind, const std::string& text, const std::string& title) override {
        boxes.push_back(std::to_string(kind) + " " + text + " / " + title);
        return answer;
    }
    bool ChooseFile(bool toRecord, FileSpec* spec) override {
        chosen.push_back(toRecord ? "save" : "open");
        if (path.empty())
            return false;
        spec->SetPath(path);
        return true;
    }
    std::vector<std::string> boxes;
    std::vector<std::string> chosen;
    std::string path;
    int answer = 1;
};

class Dot : public EntData {
  public:
    Dot() { SetType(ENT_POINT); }
};

class JournalTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        savedModel_ = ModelList;
        ModelList = &model_;
        undo_SetCurrent(&history_);
        journal_SetServices(&journal_);
        message_SetPort(&journal_);
        journal_File().Reset();
        Journal::SetBackend(&journal_File());
    }
    void TearDown() override {
        journal_File().Reset();
        Journal::SetBackend(nullptr);
        journal_SetServices(nullptr);
        message_SetPort(nullptr);
        undo_SetCurrent(nullptr);
        history_.Clear();
        model_.Clear(1);
        ModelList = savedModel_;
        WindowsTest::TearDown();
    }

    // Writes a journal file of lines (each ended with CR LF) into the folder.
    std::string Write(const std::string& name, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines)
            bytes += line + "\r\n";
        WriteFileBytes(dir_.file(name), bytes);
        return dir_.file(name);
    }
    std::string Folder() const { return dir_.path().string() + "/"; }

    // The event line of a key press with the key as its wParam, to window 0.
    static std::string Key(int key) {
        JournalEvent e;
        e.message = WM_KEYDOWN;
        e.wParam = key;
        e.time = 100 + key;
        std::string line = journal_FormatEvent(e);
        return line.substr(0, line.size() - 2);
    }

    // The wParam of every event read until the playback stops; a false read
    // (the end of a journal) shows as -1.
    std::vector<int> ReadAll(int limit = 100) {
        std::vector<int> keys;
        while (journal_File().IsPlaying() && limit-- > 0) {
            JournalEvent e;
            keys.push_back(journal_File().ReadEvent(&e) ? e.wParam : -1);
        }
        return keys;
    }

    EntListClass model_{EntListOwnership::Owning};
    UndoList history_;
    EntListClass* savedModel_ = nullptr;
    ScriptedJournalServices journal_;
    TempDir dir_;
};

}  // namespace torvex::test
