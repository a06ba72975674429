// The program's message boxes answered by the test, as the tool suites that
// drive the running program take them: every box kept in the order shown,
// questions (kind 2) answered as g_answerYes says and the rest with OK.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/shell/shell_prompts.h"

namespace torvex::test {

struct Message {
    int kind;
    std::string text, title;
};
inline std::vector<Message> g_messages;
inline bool g_answerYes = true;

// The handler for app_SetMessageBoxHandler.
inline bool Answer(int kind, const std::string& text, const std::string& title) {
    g_messages.push_back({kind, text, title});
    return kind != 2 || g_answerYes;
}

// Whether a box of the kind said the text of the id.
inline bool Said(int kind, uint32_t text) {
    return std::any_of(g_messages.begin(), g_messages.end(),
                       [&](const Message& m) { return m.kind == kind && m.text == app_Text(text); });
}

}  // namespace torvex::test
