/*
 * Joins the room client to the game's scene: spawns, removals, calls and streams from the room act
 * on scene objects, and room events go out to listeners. views_ maps view ids to attached
 * RoomViews and leads from a message to its object. After loadScene, spawns, removals and calls
 * from the room wait in deferred_ until runPhase sees the load is no longer pending; it runs them
 * in order of arrival and only then polls for more. This peer's own actions skip the queue.
 */
#include "rooms/views/room_service.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "rooms/codec/view_ids.hpp"

namespace rooms::views {
namespace {
// A spawn that owns its strings, for when it has to wait.
struct OwnedSpawn {
    int32_t viewId, owner;
    std::string templateName;
    rooms::Vec3 position;
    rooms::Quat rotation;
    ViewSpawn view() const { return {viewId, owner, templateName, position, rotation}; }
};

// Marks this peer's own actions, which take effect at once even while a scene load waits.
class LocalAction {
  public:
    // The old value is restored, not simply false: when a handler run by one local action starts
    // another, the outer one is still marked after the inner one ends.
    explicit LocalAction(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~LocalAction() { flag_ = before_; }

  private:
    bool& flag_;
    bool before_;
};
}  // namespace

RoomService::RoomService(engine::Engine& engine) : engine_(engine) {
    client_.setListener(this);
    client_.setViewHost(this);
}

RoomService::~RoomService() {
    // Unhooked first, so that the client cannot call back into a service being destroyed.
    client_.setViewHost(nullptr);
    client_.setListener(nullptr);
}

void RoomService::addListener(RoomListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void RoomService::removeListener(RoomListener& listener) {
    std::erase(listeners_, &listener);
}

engine::SceneObject* RoomService::instantiate(std::string_view templateName, const engine::Vec3& position,
                                              const engine::Quat& rotation) {
    // While the flag is up the spawn is placed at once, so objectOf can find it by its id below; a
    // deferred one would not be there yet.
    LocalAction local(localAction_);
    const auto id = client_.instantiate(templateName, toWire(position), toWire(rotation));
    return id ? objectOf(*id) : nullptr;
}

bool RoomService::remove(engine::SceneObject& object) {
    const RoomView* view = object.get<RoomView>();
    // Id 0 means the view never got a place in the room.
    if (!view || view->id() == 0) return false;
    LocalAction local(localAction_);
    return client_.removeView(view->id());
}

bool RoomService::sendCall(int32_t viewId, std::string_view method, Target target,
                           std::span<const Value> args) {
    LocalAction local(localAction_);
    return client_.call(viewId, method, target, args);
}

RoomView* RoomService::viewOf(int32_t viewId) const {
    const auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second;
}

engine::SceneObject* RoomService::objectOf(int32_t viewId) const {
    RoomView* view = viewOf(viewId);
    return view ? &view->object() : nullptr;
}

void RoomService::runPhase(engine::FramePhase phase, engine::Engine& engine) {
    if (phase != engine::FramePhase::events) return;
    // The engine loads scenes at the end of a frame (step 10); by now it has, or has failed to.
    if (waitingForScene_ && !engine.sceneLoadPending()) waitingForScene_ = false;
    // The flag is tested before each action because a call's handler may itself start a scene
    // load, and the remaining actions must then wait for that one.
    while (!waitingForScene_ && !deferred_.empty()) {
        auto action = std::move(deferred_.front());
        deferred_.pop_front();
        action();
    }
    // Polled last, with the queue either empty or still waiting, so new messages cannot overtake
    // older ones.
    client_.poll();
}

void RoomService::attach(RoomView& view) {
    // A spawn is being placed: the first view to attach takes its id and owner, and further views
    // in the same template do not.
    if (spawning_ && !spawnClaimed_) {
        spawnClaimed_ = true;
        view.id_ = spawning_->viewId;
        view.owner_ = spawning_->owner;
    } else if (view.viewId != 0) {
        if (!isSceneViewId(view.viewId)) {
            engine::logError("room view on '{}': scene view ids are 1 to {}", view.object().name(),
                             kViewIdsPerActor - 1);
            return;
        }
        view.id_ = view.viewId;
        view.sceneView_ = true;
        client_.registerSceneView(view.id_);
    } else {
        return;  // a view inside a template copied without the room service
    }
    views_[view.id_] = &view;
}

void RoomService::detach(RoomView& view) {
    if (view.id_ == 0) return;
    const auto it = views_.find(view.id_);
    // The map may hold a newer view under the same id; that entry must stay.
    if (it != views_.end() && it->second == &view) views_.erase(it);
    if (view.sceneView_) client_.unregisterSceneView(view.id_);
}

void RoomService::deferOr(std::function<void()> action) {
    if (waitingForScene_ && !localAction_)
        deferred_.push_back(std::move(action));
    else
        action();
}

void RoomService::loadScene(const std::string& scene) {
    engine_.loadScene(scene);
    // Room messages that follow are meant for the new scene; acting on them now would put their
    // objects into the old one.
    waitingForScene_ = true;
}

void RoomService::instantiate(const ViewSpawn& spawn) {
    OwnedSpawn owned{spawn.viewId, spawn.owner, std::string(spawn.templateName), spawn.position,
                     spawn.rotation};
    deferOr([this, owned] { place(owned.view()); });
}

void RoomService::place(const ViewSpawn& spawn) {
    // Tells attach, while engine_.place builds the object, which id the template's view is to
    // take. Cleared right afterwards, so that views attached later do not claim it.
    spawning_ = &spawn;
    spawnClaimed_ = false;
    engine::SceneObject* object = nullptr;
    try {
        object = &engine_.place(spawn.templateName, fromWire(spawn.position), fromWire(spawn.rotation));
    } catch (const engine::ContentError& e) {
        engine::logError("room view {}: template '{}' cannot be placed: {}", spawn.viewId, spawn.templateName,
                         e.what());
    }
    spawning_ = nullptr;
    if (!object || spawnClaimed_) return;
    // Every template sent over the room should carry a view; give it one rather than lose it.
    engine::logWarn("template '{}' has no RoomView; one is added", spawn.templateName);
    // spawning_ is null by now, so attach cannot give this view the spawn's identity; id, owner
    // and map entry are set by hand.
    RoomView& view = object->add<RoomView>();
    view.id_ = spawn.viewId;
    view.owner_ = spawn.owner;
    views_[view.id_] = &view;
}

void RoomService::remove(int32_t viewId) {
    // The object is looked up when the action runs, since its spawn may be queued ahead of the
    // removal. A view already gone is no error.
    deferOr([this, viewId] {
        if (engine::SceneObject* object = objectOf(viewId)) engine_.objects().remove(*object);
    });
}

// The view's owner stays 0 here; the callers fill it in from the view they find. Without a master
// client, fromMaster is false.
Origin RoomService::originOf(int32_t sender) const {
    const std::optional<Player> master = client_.masterClient();
    return Origin{.sender = sender,
                  .fromMaster = master && master->actor == sender,
                  .local = sender == client_.localPlayer().actor,
                  .viewOwner = 0,
                  .atMaster = client_.isMasterClient()};
}

void RoomService::call(const CallInfo& info, const Args& args) {
    // Who sent it is settled on arrival: the master may have changed by the time a deferred call runs.
    deferOr([this, viewId = info.viewId, method = std::string(info.method), args, from = originOf(info.sender)] {
        engine::SceneObject* object = objectOf(viewId);
        try {
            if (!object) {
                engine::logWarn("call {} for view {}, which is not here", method, viewId);
                return;
            }
            // The owner is read only now, because the view may not have existed yet when the call
            // arrived.
            Origin at = from;
            at.viewOwner = object->get<RoomView>()->owner();
            if (!calls_.dispatch(*object, method, args, at))
                engine::logWarn("call {} on '{}' (view {}): no component has that operation", method,
                                object->name(), viewId);
        } catch (const ValueError& e) {
            // Bad arguments from another player cost only this one call; the exception does not go
            // on into the frame.
            engine::logWarn("call {} on view {}: {}", method, viewId, e.what());
        }
    });
}

void RoomService::writeStream(int32_t viewId, StreamWriter& out) {
    const RoomView* view = viewOf(viewId);
    if (!view) return;
    // Components write one after another with no marks between them, so readStream on the
    // receiving peer must meet matching StateStream components in the same order.
    for (const auto& c : view->object().components())
        if (auto* observed = dynamic_cast<StateStream*>(c.get()); observed && !c->removed())
            observed->writeState(out);
}

void RoomService::readStream(int32_t viewId, int32_t sender, StreamReader& in) {
    const RoomView* view = viewOf(viewId);
    if (!view || waitingForScene_) return;  // streams come again soon; this one may be for the old scene
    Origin from = originOf(sender);
    from.viewOwner = view->owner();
    for (const auto& c : view->object().components())
        if (auto* observed = dynamic_cast<StateStream*>(c.get()); observed && !c->removed())
            observed->readState(in, from);
}

void RoomService::forEachListener(const std::function<void(RoomListener&)>& fn) {
    // Listeners may be added or removed while an event is being told. The copy keeps the walk
    // valid, and the check skips a listener that an earlier one removed; one added now first hears
    // the next event.
    const std::vector<RoomListener*> snapshot = listeners_;
    for (RoomListener* l : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(*l);
}

void RoomService::onConnected() {
    forEachListener([](RoomListener& l) { l.onConnected(); });
}
void RoomService::onDisconnected(const DisconnectReason& reason) {
    forEachListener([&](RoomListener& l) { l.onDisconnected(reason); });
}
void RoomService::onRoomJoined() {
    forEachListener([](RoomListener& l) { l.onRoomJoined(); });
}
void RoomService::onRandomJoinFailed(const std::string& reason) {
    forEachListener([&](RoomListener& l) { l.onRandomJoinFailed(reason); });
}
void RoomService::onCreateRoomFailed(const std::string& reason) {
    forEachListener([&](RoomListener& l) { l.onCreateRoomFailed(reason); });
}
void RoomService::onRoomLeft() {
    forEachListener([](RoomListener& l) { l.onRoomLeft(); });
}
void RoomService::onPlayerEntered(const Player& player) {
    forEachListener([&](RoomListener& l) { l.onPlayerEntered(player); });
}
void RoomService::onPlayerLeft(const Player& player) {
    forEachListener([&](RoomListener& l) { l.onPlayerLeft(player); });
}
void RoomService::onMasterChanged(const Player& player) {
    forEachListener([&](RoomListener& l) { l.onMasterChanged(player); });
}
void RoomService::onNicknameChanged(const Player& player) {
    forEachListener([&](RoomListener& l) { l.onNicknameChanged(player); });
}
}  // namespace rooms::views
