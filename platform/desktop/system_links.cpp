/*
 * Hands web addresses and mail drafts to the system through SDL, and text to its clipboard. A web
 * address must pass isWebAddress before it reaches SDL_OpenURL, while mail text is taken as it is
 * and percent-encoded into a mailto address. A failure in SDL becomes a logged warning and false,
 * never an exception from these functions.
 */
#include "platform/desktop/system_links.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.hpp"

namespace desktop {
bool isWebAddress(std::string_view address) {
    std::string_view rest;
    if (address.starts_with("https://")) rest = address.substr(8);
    else if (address.starts_with("http://")) rest = address.substr(7);
    else return false;
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty()) return false;
    // Printable ASCII only, no spaces or quotes: an address is never a command line.
    return std::all_of(address.begin(), address.end(), [](unsigned char c) {
        return c > 0x20 && c < 0x7f && c != '"' && c != '\'' && c != '\\' && c != '`';
    });
}

bool openWebAddress(const std::string& address) {
    if (!isWebAddress(address)) {
        engine::logWarn("not a web address, not opened: {}", address);
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine::logWarn("could not open {}: {}", address, SDL_GetError());
        return false;
    }
    engine::logInfo("opened {}", address);
    return true;
}

std::string mailDraftAddress(const std::string& subject, const std::string& body) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto encode = [](const std::string& text) {
        std::string out;
        for (const char ch : text) {
            // std::isalnum needs a value that is not negative, and the shift below must give an
            // index from 0 to 15; a plain char above 0x7f may be negative.
            const auto c = static_cast<unsigned char>(ch);
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out += ch;
            } else {
                out += '%';
                // High half first: a line break, 0x0A, becomes "%0A".
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        return out;
    };
    // An '&' in the text becomes "%26", so the one written here is the only separator. No
    // recipient is named.
    return "mailto:?subject=" + encode(subject) + "&body=" + encode(body);
}

bool openMailDraft(const std::string& subject, const std::string& body) {
    if (SDL_OpenURL(mailDraftAddress(subject, body).c_str()) != 0) {
        engine::logWarn("could not open a mail draft: {}", SDL_GetError());
        return false;
    }
    return true;
}

bool copyToClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        engine::logWarn("could not put the text on the clipboard: {}", SDL_GetError());
        return false;
    }
    return true;
}
}  // namespace desktop
