#include "apps/sandkeep/desktop_links.hpp"

#if SANDKEEP_HAS_PLATFORM_DESKTOP
#include <memory>

#include "engine/core/log.hpp"
#include "game/frontend/outside_links.hpp"
#include "platform/desktop/system_links.hpp"

namespace sandkeep {
namespace {
class DesktopLinks final : public game::frontend::OutsideLinks {
  public:
    void openAddress(const std::string& address) override { desktop::openWebAddress(address); }
    // A desktop has no share sheet: the text becomes a mail draft and goes to the clipboard,
    // ready to paste anywhere else.
    void shareText(const std::string& subject, const std::string& text) override {
        desktop::openMailDraft(subject, text);
        if (desktop::copyToClipboard(subject + "\n" + text))
            engine::logInfo("share text copied to the clipboard: {}", subject);
    }
};
}  // namespace

void installDesktopLinks() {
    game::frontend::OutsideLinks::install(std::make_unique<DesktopLinks>());
}
}  // namespace sandkeep
#endif
