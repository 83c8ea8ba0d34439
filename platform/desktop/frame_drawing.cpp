/*
 * Resolves the drawing hook by type through the engine's ensureSystem.
 */
#include "platform/desktop/frame_drawing.hpp"

namespace desktop {
FrameDrawing& frameDrawing(engine::Engine& engine) {
    return engine.ensureSystem<FrameDrawing>();
}
}  // namespace desktop
