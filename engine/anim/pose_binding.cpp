#include "engine/anim/pose_binding.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"

namespace engine {
void PoseBinding::bind(SceneObject& root, const ControllerAsset& asset, std::vector<std::string>& missing) {
    clear();
    asset_ = &asset;
    root_ = &root;
    departuresSeen_ = root.departures();
    for (const ClipAsset& clip : asset.clips) {
        for (const TransformTrack& track : clip.tracks) {
            SceneObject* target = track.path.empty() ? &root : root.findChild(track.path);
            if (!target && std::find(missing.begin(), missing.end(), track.path) == missing.end())
                missing.push_back(track.path);
            targets_.emplace_back(target);
            bound_.push_back(target);
            if (target && (target == &root || !target->tag().empty())) movesRootOrTagged_ = true;
        }
    }
}

void PoseBinding::clear() {
    asset_ = nullptr;
    root_ = nullptr;
    movesRootOrTagged_ = false;
    targets_.clear();
    bound_.clear();
}

void PoseBinding::recheck() {
    departuresSeen_ = root_->departures();
    for (std::size_t i = 0; i < targets_.size(); ++i) bound_[i] = targets_[i].get();
}

// The targets are kept clip after clip: a clip's first is counted from the shared file, which is
// in the cache, rather than read from a list of each controller's own.
std::size_t PoseBinding::firstTarget(int clip) const {
    std::size_t start = 0;
    for (int k = 0; k < clip; ++k) start += asset_->clips[static_cast<std::size_t>(k)].tracks.size();
    return start;
}

void PoseBinding::apply(int clip, float time) {
    if (!asset_ || clip < 0) return;
    if (root_->departures() != departuresSeen_) recheck();
    const std::size_t start = firstTarget(clip);
    const ClipAsset& c = asset_->clips[static_cast<std::size_t>(clip)];
    for (std::size_t i = 0; i < c.tracks.size(); ++i) {
        SceneObject* target = bound_[start + i];
        if (!target) continue;
        const TransformTrack& track = c.tracks[i];
        // A part already in the pose is left alone: its transform, and those below it, stay clean.
        switch (track.property) {
            case TrackProperty::position:
                if (const Vec3 p = sampleVector(track, time); p != target->localPosition())
                    target->setLocalPosition(p);
                break;
            case TrackProperty::rotation:
                // Compared as the part keeps it (normalised), written as sampled (normalised once).
                if (const Quat r = sampleRotation(track, time); glm::normalize(r) != target->localRotation())
                    target->setLocalRotation(r);
                break;
            case TrackProperty::scale:
                if (const Vec3 s = sampleVector(track, time); s != target->localScale()) target->setLocalScale(s);
                break;
        }
    }
}

void PoseBinding::prefetchList() const {
    const auto* list = reinterpret_cast<const char*>(bound_.data());
    for (std::size_t at = 0; at < bound_.size() * sizeof(SceneObject*); at += 64) __builtin_prefetch(list + at);
    if (root_) root_->prefetchDepartures();
}

// A part's local transform, version and flags are in its first line; its parent and children in
// the second, which a pose that dirties the part's children reads. A part with several tracks is
// asked for again: cheaper than a list of the parts apart, one more allocation per controller
// that spread the battle's objects further apart in memory (every phase measured dearer with it).
// Asking for the parts of the clip playing now alone measured twice as dear at 5,000 units.
void PoseBinding::prefetchParts() const {
    for (const SceneObject* part : bound_) {
        __builtin_prefetch(part);
        __builtin_prefetch(reinterpret_cast<const char*>(part) + 64);
    }
}

std::size_t PoseBinding::boundTracks() const {
    return static_cast<std::size_t>(
        std::count_if(targets_.begin(), targets_.end(), [](const ObjRef& r) { return bool(r); }));
}
}  // namespace engine
