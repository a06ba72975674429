// Copy, Cut's copy step, Copy Bitmap and Paste through the program's
// clipboard list, carried on the system clipboard as well.
//
// The clipboard list (AppSettings::ClipboardList) holds copies, never the
// model's own entities, and no copy keeps a link to anything outside the
// list, so the list outlives every document. Every copy is also published on
// the system clipboard under the program's own type (clip_payload.h); a paste
// that finds another process's copy there (or a newer one than this
// process's own) reads it into a scratch model, which becomes the clipboard
// list, before it pastes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Matrix3D;

// Modes of clip_Copy.
inline constexpr int16_t CLIP_COPY = 0;
inline constexpr int16_t CLIP_COPY_FOR_CUT = 1;
inline constexpr int16_t CLIP_COPY_BITMAP = 2;
// Modes of clip_Paste and clip_PastePlacement.
inline constexpr int16_t CLIP_PASTE = 1;
inline constexpr int16_t CLIP_PASTE_AT_POINT = 2;

// Copy (0), the copy step of Cut (1) or Copy Bitmap (2).
void clip_Copy(int16_t mode);
// Paste in place or at the last click (1), or at a picked point (2). One undo
// command (902) when anything was pasted; none when the point input was
// cancelled. Inside a command already open the copies are recorded in it.
void clip_Paste(int16_t mode);
// 1 with the transform that places the clipboard's entities; 0 when the user
// cancelled the point input.
int16_t clip_PastePlacement(int16_t mode, Matrix3D* transform);
// Whether Paste has something to paste: the clipboard list, another copy of
// ours on the system clipboard, or a bitmap.
bool clip_CanPaste();
// The clipboard list's copies deleted (at shut-down, and by tests).
void clip_ClearList();
// A payload of the program's format (clip_payload.h) becomes the clipboard
// list, as Paste takes another process's copy: read in full into a scratch
// model, its views, work planes and deleted entities dropped with the link
// records on both ends, and no copy left with a link outside the list.
// False with the reader's message in error when the payload is damaged (or
// there is no clipboard list); the clipboard list is then unchanged.
bool clip_TakePayload(const std::vector<unsigned char>& bytes, std::string* error);
