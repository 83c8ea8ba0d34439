#pragma once
// The menu buttons that leave the game for a moment: web addresses (store pages, the privacy
// page) and the share sheet. The platform installs a handler that reaches the system; until one
// is installed each request is only logged. A request never fails the caller.
#include <memory>
#include <string>

namespace game::frontend {
class OutsideLinks {
  public:
    virtual ~OutsideLinks() = default;
    virtual void openAddress(const std::string& address) = 0;
    virtual void shareText(const std::string& subject, const std::string& text) = 0;

    // Replaces the handler (nullptr restores the logging one).
    static void install(std::unique_ptr<OutsideLinks> handler);
    static void open(const std::string& address);
    static void share(const std::string& subject, const std::string& text);
};

// The game's addresses.
namespace links {
// The game's page in the app store; also the text every share carries.
std::string storePage();
// The developer's page in the app store, by the developer's name (form-encoded).
std::string developerPageByName();
// The developer's page in the app store, by the developer's number.
std::string developerPageByNumber();
std::string privacyPage();
// Form encoding of a query value: letters, digits and "-_.~" stay, a space becomes "+", every
// other byte is written as %XX.
std::string formEncode(const std::string& value);
}  // namespace links
}  // namespace game::frontend
