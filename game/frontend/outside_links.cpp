/*
 * Builds the store and website addresses and passes requests to leave the game to one replaceable
 * handler. The static open and share calls both run through guarded, which calls the current
 * handler's virtual method and turns a std::exception into a logged warning. The handler lives in
 * a function-local static that starts as a logging one, so a request works before anything is
 * installed.
 */
#include "game/frontend/outside_links.hpp"

#include <exception>

#include "engine/core/log.hpp"

namespace game::frontend {
namespace {
constexpr const char* storeHost = "https://play.google.com";
constexpr const char* packageId = "com.sandkeep.castles";
constexpr const char* developerName = "Sandkeep Games";
constexpr const char* developerNumber = "7261530048816250931";
constexpr const char* websiteHost = "https://sandkeep.example";

class LoggedLinks final : public OutsideLinks {
  public:
    void openAddress(const std::string& address) override { engine::logInfo("open address {}", address); }
    void shareText(const std::string& subject, const std::string& text) override {
        engine::logInfo("share '{}': {}", subject, text);
    }
};

// Returns a reference to the owning pointer itself, so install can replace the handler in place.
// The static is created on the first call, whichever function makes it.
std::unique_ptr<OutsideLinks>& handler() {
    static std::unique_ptr<OutsideLinks> current = std::make_unique<LoggedLinks>();
    return current;
}

template <class F>
void guarded(F&& call) {
    try {
        call(*handler());
    } catch (const std::exception& e) {
        engine::logWarn("leaving the game failed: {}", e.what());
    }
}
}  // namespace

// A null argument becomes a new LoggedLinks, so the pointer is never empty and guarded can
// dereference it unchecked. The assignment destroys the handler held before.
void OutsideLinks::install(std::unique_ptr<OutsideLinks> next) {
    handler() = next ? std::move(next) : std::make_unique<LoggedLinks>();
}

void OutsideLinks::open(const std::string& address) {
    guarded([&](OutsideLinks& h) { h.openAddress(address); });
}

void OutsideLinks::share(const std::string& subject, const std::string& text) {
    guarded([&](OutsideLinks& h) { h.shareText(subject, text); });
}

namespace links {
std::string storePage() {
    return std::string(storeHost) + "/store/apps/details?id=" + packageId;
}
std::string developerPageByName() {
    return std::string(storeHost) + "/store/apps/developer?id=" + formEncode(developerName);
}
std::string developerPageByNumber() {
    return std::string(storeHost) + "/store/apps/dev?id=" + developerNumber;
}
std::string privacyPage() {
    return std::string(websiteHost) + "/privacy.html";
}

// Works byte by byte, so a character of several UTF-8 bytes becomes several escapes.
std::string formEncode(const std::string& value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : value) {
        // A plain char may be signed; without the cast, bytes from 0x80 up could give a negative
        // index into hex.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // The high four bits come first: '&' is 0x26, so the digits are hex[2] and hex[6],
            // giving %26.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace links
}  // namespace game::frontend
