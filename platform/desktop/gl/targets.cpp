/*
 * Creates and binds the OpenGL framebuffers that drawing goes into. The screen target sends a
 * frame either straight to the window or into multisampled renderbuffers that a later resolve
 * copies to the window, so a frame calls begin, draws, then calls resolve. Named texture targets
 * are built on first request and rebuilt when their size changes, while the shadow atlas has one
 * fixed-size depth texture whose tiles the cascades share. These functions change the global GL
 * bindings and mostly leave them changed, so the order of calls matters.
 */
#include "platform/desktop/gl/targets.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace desktop::gl {
namespace {
// A multisampled resolve needs the window's own colour format.
GLenum windowColourFormat() {
    // The query reads whichever framebuffer is bound, so the window's has to be bound first. It
    // stays bound afterwards, which is why begin binds its own framebuffer only after calling
    // this.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint alpha = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                          &alpha);
    return alpha > 0 ? GL_RGBA8 : GL_RGB8;
}

// Limits the request to what the driver offers: 16 asked with a maximum of 4 gives 4, and a
// negative request gives 0, which begin takes as no multisampling.
int supportedSamples(int asked) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    return std::clamp(asked, 0, static_cast<int>(most));
}
}  // namespace

// Rebuilds the buffers only when there are none or the size or clamped sample count has changed;
// otherwise it just binds the existing framebuffer. Comparing the clamped count matters, as an
// unsupported request would otherwise differ from samples_ on every call and force a rebuild each
// time.
void ScreenTarget::begin(int width, int height, int samples) {
    samples = supportedSamples(samples);
    if (samples == 0) {
        samples_ = 0;
        // Dropping the framebuffer makes resolve do nothing, since the scene is then drawn
        // directly into the window.
        fbo_.reset();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    if (!fbo_ || width != width_ || height != height_ || samples != samples_) {
        fbo_ = makeFramebuffer();
        colour_ = makeRenderbuffer();
        depth_ = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, colour_.id());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, windowColourFormat(), width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
        // Colour and depth use the same sample count, as a framebuffer with differing counts is
        // incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_.id());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            engine::logWarn("multisampling x{} is not available here; drawing without it", samples);
            // With fbo_ empty, the bind at the end falls back to the window and samples() reports
            // 0, so the frame is still drawn, only without multisampling.
            fbo_.reset();
            samples = 0;
        }
        width_ = width;
        height_ = height;
        samples_ = samples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_ ? fbo_.id() : 0);
}

void ScreenTarget::resolve() {
    if (!fbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination rectangles are identical because a multisampled blit in OpenGL ES
    // cannot scale or move the image. Only colour is copied; the scene's depth does not reach the
    // window.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TextureTarget& TextureTargets::get(std::string_view name, int width, int height) {
    auto it = targets_.find(name);
    if (it == targets_.end()) it = targets_.emplace(std::string(name), TextureTarget{}).first;
    TextureTarget& t = it->second;
    // A new entry has no framebuffer yet and so falls through to be built. A match returns without
    // touching any binding, whereas a rebuild leaves the new framebuffer bound, so a caller cannot
    // infer the binding from this call.
    if (t.fbo && t.width == width && t.height == height) return t;
    t.fbo = makeFramebuffer();
    t.colour = makeTexture();
    t.depth = makeRenderbuffer();
    t.width = width;
    t.height = height;
    glBindTexture(GL_TEXTURE_2D, t.colour.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 present the texture would be
    // incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour.id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth.id());
    return t;
}

// Looks up without creating: an unknown name gives null, and the caller does not own the result.
const TextureTarget* TextureTargets::find(std::string_view name) const {
    auto it = targets_.find(name);
    return it == targets_.end() ? nullptr : &it->second;
}

ShadowAtlas::ShadowAtlas() : fbo_(makeFramebuffer()), depth_(makeTexture()) {
    glBindTexture(GL_TEXTURE_2D, depth_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling through a shadow sampler compares a reference depth with the stored one and yields
    // lit when the reference is less than or equal to it, instead of returning the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour writes and reads are turned off for this
    // framebuffer; desktop drivers may otherwise call it incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Tiles fill a two-by-two grid row by row. With 4 cascades the side is 1024, so cascade 3 lands at
// x = 1024, y = 1024; with 2 only the y = 0 row is used, and with 1 the tile is the whole 2048
// square.
void ShadowAtlas::tile(int cascades, int i, int& x, int& y, int& side) {
    side = tileSize(cascades);
    x = (i % 2) * side;
    y = (i / 2) * side;
}

void ShadowAtlas::bindForDrawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
}
}  // namespace desktop::gl
