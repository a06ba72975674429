// The drawing password prompt (kelPasswordDlgC): asks for the password of a
// protected drawing. The field masks what is typed; the entered text is kept
// only in the prompt, never logged or stored, and handed to the caller by
// GetPassword. OK with an empty field answers an empty password.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/ui/dialog/dialog.h"

inline constexpr int32_t PASSWORD_DIALOG = 111;
inline constexpr int32_t PASSWORD_FIELD = 112;
inline constexpr int32_t PASSWORD_LABEL = 113;
// The longest password taken from the field, in characters.
inline constexpr std::size_t PASSWORD_MAX_LENGTH = 1023;

class kelPasswordDlgC : public kelDialog {
  public:
    // Without a parent the main frame window owns the prompt.
    explicit kelPasswordDlgC(kelUserObj* parent);
    ~kelPasswordDlgC() override;

    // The entered password as typed (empty until OK).
    std::string GetPassword() const { return password_; }

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    std::string password_;
};
