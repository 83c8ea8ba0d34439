#include "game/online/castle_multiplayer.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/nav/agent_crowd.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "game/common/battle_events.hpp"
#include "game/online/box_select_units.hpp"
#include "game/online/initialize_game.hpp"
#include "game/online/room_access.hpp"
#include "game/online/side_colours.hpp"

namespace game::online {
engine::ObjRef CastleMultiplayer::LocalCastle;

void CastleMultiplayer::resetClassWide() { LocalCastle.reset(); }

void CastleMultiplayer::describe(engine::Registry& registry) {
    auto type = registry.add<CastleMultiplayer>("CastleMultiplayer");
    type.field("troops", &CastleMultiplayer::troops)
        .field("skeleton", &CastleMultiplayer::skeleton)
        .field("maxGold", &CastleMultiplayer::maxGold)
        .field("goldDelay", &CastleMultiplayer::goldDelay)
        .field("goldAmount", &CastleMultiplayer::goldAmount)
        .field("spawnEffect", &CastleMultiplayer::spawnEffect)
        .field("ownHalfOnly", &CastleMultiplayer::ownHalfOnly)
        .field("highlightSelectedButton", &CastleMultiplayer::highlightSelectedButton)
        .field("buttonHighlight", &CastleMultiplayer::buttonHighlight)
        .field("bombLoadingSpeed", &CastleMultiplayer::bombLoadingSpeed)
        .field("bombRange", &CastleMultiplayer::bombRange)
        .field("bombExplosion", &CastleMultiplayer::bombExplosion)
        .field("toggleSelectionMode", &CastleMultiplayer::toggleSelectionMode)
        .field("clearSelection", &CastleMultiplayer::clearSelection)
        .field("spawnCircle", &CastleMultiplayer::spawnCircle)
        .field("clientColor", &CastleMultiplayer::clientColor)
        .field("masterClientColor", &CastleMultiplayer::masterClientColor)
        .field("loseColor", &CastleMultiplayer::loseColor)
        .field("victoryColor", &CastleMultiplayer::victoryColor)
        .field("castleParts", &CastleMultiplayer::castleParts);
    wire::describeSideTags(type);
    type.op("ChangeSelectionMode", &CastleMultiplayer::ChangeSelectionMode)
        .op("ClearSelection", &CastleMultiplayer::ClearSelection)
        .op("PlaceBomb", &CastleMultiplayer::PlaceBomb)
        .op("AddGold", &CastleMultiplayer::AddGold)
        .op("SelectUnit", &CastleMultiplayer::SelectUnit);
}

CastleMultiplayer* castleOf(const engine::SceneObject& castlePart) {
    return castlePart.parent() ? castlePart.parent()->get<CastleMultiplayer>() : nullptr;
}

void CastleMultiplayer::onCreate() {
    boxSelection = object().get<BoxSelectUnits>();
    if (boxSelection) boxSelection->setEnabled(false);
    const auto* view = object().get<rooms::views::RoomView>();
    if (view && view->isMine()) {
        LocalCastle = object();
    } else {
        // Each peer looks through its own castle's camera.
        for (engine::SceneObject* child : object().children())
            if (child->get<engine::Camera>()) child->setActive(false);
    }
    const rooms::views::RoomService* service = roomServiceOf(*this);
    master = service && service->client().isMasterClient();
    tagCastleParts();
    wearSideColours(object(), mastersCastle());
    object().setKeepAcrossScenes(true);
    // The walk mesh is baked when the battle scene loads, with the castles that came along from
    // the waiting scene. A castle that arrives later (a player taken straight into the battle) has
    // it baked again, before any unit walks, so that its walls stand in the way too.
    bakeWalkMeshAgain();
}

void CastleMultiplayer::tagCastleParts() {
    const std::string& tag = castlePartTag(mastersCastle());
    for (engine::SceneObject* child : object().children())
        if (!child->get<engine::Camera>()) child->setTag(tag);
}

void CastleMultiplayer::bakeWalkMeshAgain() {
    engine::AgentCrowd* crowd = engine::agentCrowd(engine());
    if (crowd && crowd->hasWalkMesh()) crowd->bake(engine().objects(), crowd->settings());
}

void CastleMultiplayer::tick() {
    if (!initialized_) return joinStartedBattle();
    if (!gameUI || battleEnded) return;
    const float delta = engine().time().delta;
    battleDuration += delta;
    if (ownCastle()) inputStep(delta);
    if (mastersCastle()) showStrengths(delta);
}

// A castle that arrives after the start signal (or in the same frame, before the signal could
// find it) initialises itself here.
void CastleMultiplayer::joinStartedBattle() {
    const InitializeGame* start = engine().objects().findOfType<InitializeGame>();
    // The own castle's camera looks at the battle only: the waiting scene has a view of its own,
    // over which it would draw the field unseen every frame.
    if (ownCastle()) showOwnCamera(start != nullptr);
    if (start && start->started()) Initialize();
}

void CastleMultiplayer::showOwnCamera(bool shown) {
    for (engine::SceneObject* child : object().children())
        if (child->get<engine::Camera>() && child->activeSelf() != shown) child->setActive(shown);
}

void CastleMultiplayer::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    gameUI = engine().objects().findOfType<GameUI>();
    if (!gameUI) {
        engine::logError("castle '{}': the battle scene has no GameUI", object().name());
        return;
    }
    setBarColours();
    takeStartStrengths();
    SetFlagColors();
    if (!ownCastle()) return;
    showOwnCamera(true);  // started by the signal before a frame in the battle showed it
    if (BattleEvents::listening()) BattleEvents::emit("battle started", {{"side", sideName(master)}});
    callRepeating("AddGold", 1.0f, goldDelay);
    makeTroopButtons();
    if (boxSelection) boxSelection->Initialize(*gameUI, *this);
    if (gameUI->selectionButton)
        if (auto* button = gameUI->selectionButton->object().get<engine::ui::Button>())
            button->addListener([self = engine::Ref<CastleMultiplayer>(this)] {
                if (self) self->ChangeSelectionMode();
            });
    if (gameUI->bombButton)
        gameUI->bombButton->addListener([self = engine::Ref<CastleMultiplayer>(this)] {
            if (self) self->PlaceBomb();
        });
    if (gameUI->bombRange)
        if (auto* light = gameUI->bombRange->get<engine::Light>()) light->spotAngle = bombRange;
    if (gameUI->boxSelectTarget) gameUI->boxSelectTarget->setActive(false);
}

bool CastleMultiplayer::touchLayout() const {
    return engine().objects().find("Mobile multiplayer") != nullptr;
}
}  // namespace game::online
