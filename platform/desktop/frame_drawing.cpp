#include "platform/desktop/frame_drawing.hpp"

namespace desktop {
FrameDrawing& frameDrawing(engine::Engine& engine) {
    if (FrameDrawing* existing = engine.system<FrameDrawing>()) return *existing;
    return engine.addSystem<FrameDrawing>();
}
}  // namespace desktop
