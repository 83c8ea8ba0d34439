/*
 * Opens the display, GL and sound libraries once per process and drops the handles, so they stay
 * mapped after SDL closes its own.
 */
#include <dlfcn.h>

#include "tests/desktop/display_fixture.hpp"

namespace desktop::testing {
void keepDisplayLibrariesLoaded() {
    static const bool loaded = [] {
        // Results are ignored: a name this system lacks, such as one of the two driver paths, is
        // passed over.
        for (const char* lib :
             {"libdbus-1.so.3", "libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6",
              "libXrandr.so.2", "libXss.so.1", "libXfixes.so.3", "libXinerama.so.1", "libxkbcommon.so.0",
              "libGLX.so.0", "libGLX_mesa.so.0", "libEGL.so.1", "libGLESv2.so.2", "libasound.so.2",
              "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        return true;
    }();
    (void)loaded;
}
}  // namespace desktop::testing
