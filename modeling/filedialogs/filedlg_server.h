// The file-dialog server. The program never shows an open or save dialog
// itself: for each request it starts the helper program filpick, hands it the
// request over a local socket, keeps its own windows painted while the user
// works in the helper's dialog, and takes back the chosen path.
//
// Each request gets its own socket with a random name in the user's private
// runtime folder, reachable by the user alone; a connection is served only
// when it comes from the helper process just started. The helper makes two
// exchanges (pickerapp/picker_protocol.h): it fetches the request, then sends
// the answer. Whatever breaks that protocol (a stranger's or a third
// connection, a message of the wrong size or without its NUL, an answer too
// long or not an absolute path, a helper that stalls or ends early) ends the
// request as a cancel; the helper is then ended. The process locale is never
// touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/wintypes.h"

inline constexpr std::size_t FILEDLG_TEXT_SIZE = 1024;

// One dialog request. Every text is NUL-terminated inside its field.
struct FileDlgRequest {
    char mode = 0;                         // 'O' open, 'S' save, 'F' folder
    char folder[FILEDLG_TEXT_SIZE] = {};   // where the dialog starts (file system bytes)
    char name[FILEDLG_TEXT_SIZE] = {};     // proposed name, without extension (save only)
    char title[FILEDLG_TEXT_SIZE] = {};    // empty: the dialog's own title
    char filter[FILEDLG_TEXT_SIZE] = {};   // "description|patterns|..." (program text)
    char answer[FILEDLG_TEXT_SIZE] = {};   // on return: the chosen path, empty for none
    char program[FILEDLG_TEXT_SIZE] = {};  // the helper program's absolute path
};

// Runs one dialog for the owner window (the main frame; null: none) and
// returns when it has ended. The answer field then holds
// the chosen absolute path, or is empty. Result: the answer's length plus one
// when the helper answered (1 for a cancel); 0 when the request failed on the
// way (the answer is empty); -1 when it could not start (no event loop, an
// invalid or over-long request, a program path that is not absolute, no
// socket, another request running), with the record left as it was.
int xGetPath(FileDlgRequest* request, const HWND* owner);

// The text of a record field up to its NUL; false when the field holds none.
bool FILEDLG_FieldText(const char (&field)[FILEDLG_TEXT_SIZE], std::string* text);

// The request block sent to the helper: the mode byte, then filter, title,
// folder, the owner as signed decimal text and, unless the mode is 'O' or 'F', the
// name, each followed by a NUL, then zero bytes up to the block size. Filter and
// title go from the program's Windows-1252 text into UTF-8. False when the mode
// byte is 0, a field has no NUL inside it, or the block would not fit.
bool FILEDLG_BuildRequestBlock(const FileDlgRequest& request, int32_t owner, std::string* block);

// Whether a helper message is a valid first message: all zero bytes.
bool FILEDLG_IsFirstMessage(const std::string& message);
// Reads the helper's second message into *answer: a text followed by zero
// bytes, no longer than the answer limit, empty (a cancel) or an absolute path.
// False when the message breaks any of these rules.
bool FILEDLG_ReadAnswer(const std::string& message, std::string* answer);

// How long the server waits: for the helper's first connection, for each
// exchange from its connection to its complete message, and for the helper to
// end after its answer. The time the user spends in the dialog is not bounded:
// the helper's end is watched instead.
struct FileDlgLimits {
    int connectMs = 30000;
    int exchangeMs = 10000;
    int exitMs = 3000;
};
// Installs limits and returns the previous ones.
FileDlgLimits FILEDLG_SetLimits(const FileDlgLimits& limits);

// Called with the socket's full name once the server listens, before the
// helper starts; tests use it to reach the socket from outside. Returns the
// previous hook.
using FileDlgListenHook = std::function<void(const std::string& socketName)>;
FileDlgListenHook FILEDLG_SetListenHook(FileDlgListenHook hook);
