// Missing texture pictures: the question asked when a document or a library
// file names a picture that is not in its folder.
//
// CheckTextureFile tells whether the picture is there (its name compared
// exactly with the folder's files). When it is not, the user is asked once
// per name (letter case ignored) and folder per document: locate the file
// (it is then copied into the folder), skip it, or skip every further missing
// picture of this document. Every answer still reports the file missing: the
// caller keeps the name it read either way.
//
// The folder is listed once and listed again only when one of its
// directories changes, so a document naming thousands of pictures does not
// list the folder for each.
//
// The question, the file choice and the message go through a
// TextureQuestionPort that the dialogs install; the default skips.
//
// Main thread only: the answers are process-wide.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/photorender/kelrendermaterial.h"

// Text ids of the question and the copy's message.
inline constexpr uint32_t TEXCHECK_STR_MISSING = 5262;
inline constexpr uint32_t TEXCHECK_STR_NOT_FOUND = 5263;
inline constexpr uint32_t TEXCHECK_STR_LOCATE = 5264;
inline constexpr uint32_t TEXCHECK_STR_COPIED = 5265;
inline constexpr uint32_t TEXCHECK_STR_NOT_COPIED = 5266;
inline constexpr uint32_t TEXCHECK_STR_FROM = 5267;
inline constexpr uint32_t TEXCHECK_STR_TO = 5268;
// A picture name that cannot be a file of the folder (a path, "..").
inline constexpr uint32_t TEXCHECK_STR_BAD_NAME = 10520;

// The answers: the ids of the question's buttons.
inline constexpr int TEXCHECK_LOCATE = 93;
inline constexpr int TEXCHECK_SKIP = 92;
inline constexpr int TEXCHECK_SKIP_ALL = 99;

class TextureQuestionPort {
  public:
    virtual ~TextureQuestionPort() = default;
    // Asks the question; the id of the button that closed it (other values: skip).
    virtual int Ask(const std::string& /*message*/) { return TEXCHECK_SKIP; }
    // The picture the user chose for the missing name (a full path); empty when cancelled.
    virtual std::string Locate(const std::string& /*name*/) { return {}; }
    // A message box; an empty title is the program's.
    virtual void Tell(const std::string& /*text*/, const std::string& /*title*/) {}
};
TextureQuestionPort& texcheck_QuestionPort();
// Installs the port (null: the default again).
void texcheck_SetQuestionPort(TextureQuestionPort* port);

// True when the picture is in the folder; otherwise false, after asking when
// this document has not asked about it yet. A name of fewer than five
// characters is reported missing without a question.
bool CheckTextureFile(const char* name, int32_t folderId);
// A document starts: every name may be asked about again, skip-all is off
// and the folders are listed afresh.
void texcheck_ResetForDocument();

// The full path of a picture in the folder: the name exactly, with letter
// case ignored, or with the extension left off either side; empty when
// none. The folder is listed again only when one of its directories changed.
std::string texcheck_FindPicture(const std::string& name, int32_t folderId);

// CheckTextureFile as the materials' and decals' texture check.
class TextureFileChecker : public TextureCheckPort {
  public:
    bool CheckTextureFile(const char* name, int32_t folderId) override;
};
