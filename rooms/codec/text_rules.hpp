#pragma once
// What text the service accepts: nicknames, names of rooms, scenes, templates and methods.
#include <string_view>

namespace rooms {
// Valid UTF-8 (no overlong forms, no surrogates) without control characters.
bool isCleanText(std::string_view text);

// Up to kMaxNicknameBytes of clean text; may be empty (a player who has not chosen one).
bool isValidNickname(std::string_view nickname);

// 1 to kMaxNameBytes of clean text: app ids, versions, room, scene, template and method names.
bool isValidName(std::string_view name);
}  // namespace rooms
