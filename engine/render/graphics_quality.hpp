#pragma once
// The graphics quality: named presets, each fixing every detail, and the details one by one.
// Choosing a preset resets every detail to the preset's value. The desktop front end applies
// the values whenever changeCount() moves.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
enum class AnisotropicMode : std::uint8_t { off, perTexture, forcedOn };
enum class ShadowProjection : std::uint8_t { closeFit, stableFit };

struct QualityDetails {
    int multisampleCount = 0;    // 0, 2, 4 or 8 samples
    int vsyncCount = 1;          // 0 (off) to 4 screen refreshes per frame
    int textureMipmapLimit = 0;  // 0 full size; each step halves the textures (up to 3)
    int bonesPerVertex = 4;      // 1, 2 or 4 bones per skinned vertex
    AnisotropicMode anisotropic = AnisotropicMode::perTexture;
    float shadowDistance = 70;  // world units from the camera that get shadows
    int shadowCascades = 2;     // 0, 2 or 4
    ShadowProjection shadowProjection = ShadowProjection::stableFit;
    bool operator==(const QualityDetails&) const = default;
};

struct QualityPreset {
    std::string name;
    QualityDetails details;
};

class GraphicsQuality {
  public:
    static constexpr int maxVsyncCount = 4;
    static constexpr int maxTextureMipmapLimit = 3;

    // The built-in presets, from the cheapest to the finest; starts at defaultPreset().
    GraphicsQuality();
    explicit GraphicsQuality(std::vector<QualityPreset> presets, int startPreset);

    static const std::vector<QualityPreset>& builtInPresets();
    static int defaultPreset();

    const std::vector<QualityPreset>& presets() const { return presets_; }
    std::vector<std::string> presetNames() const;  // for a dropdown, in index order
    int presetIndex() const { return preset_; }
    // Resets every detail to the preset's (an index out of range is clamped). Without the costly
    // changes the multisample count stays, since a new count needs new framebuffers.
    void setPreset(int index, bool applyCostlyChanges = true);

    const QualityDetails& details() const { return details_; }
    int multisampleCount() const { return details_.multisampleCount; }
    int vsyncCount() const { return details_.vsyncCount; }
    int textureMipmapLimit() const { return details_.textureMipmapLimit; }
    int bonesPerVertex() const { return details_.bonesPerVertex; }
    AnisotropicMode anisotropic() const { return details_.anisotropic; }
    float shadowDistance() const { return details_.shadowDistance; }
    int shadowCascades() const { return details_.shadowCascades; }
    ShadowProjection shadowProjection() const { return details_.shadowProjection; }

    // Each detail alone; the preset index stays. Counts between the supported ones round down
    // to the one below (3 samples give 2), counts under the lowest give the lowest.
    void setMultisampleCount(int samples);
    void setVsyncCount(int count);          // clamped to 0..4
    void setTextureMipmapLimit(int limit);  // clamped to 0..3
    void setBonesPerVertex(int bones);      // 1, 2 or 4
    void setAnisotropic(AnisotropicMode mode);
    void setShadowDistance(float distance);  // negative gives 0
    void setShadowCascades(int cascades);    // 0, 2 or 4
    void setShadowProjection(ShadowProjection projection);

    std::uint64_t changeCount() const { return changes_; }

  private:
    template <class T>
    void change(T& detail, T value);

    std::vector<QualityPreset> presets_;
    int preset_ = 0;
    QualityDetails details_;
    std::uint64_t changes_ = 0;
};
}  // namespace engine
