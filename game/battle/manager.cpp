/*
 * Runs a battle from the paused start panel to its end panel. Creation looks up panels and labels
 * by name; the first active frame stops time, resets the shared flags and stores the starting
 * castle strengths, by which the strength bars later divide. Each tick sums the castles anew and
 * tests for defeat and victory before it updates panels, fade, minimap and labels, so a flag set
 * by these tests shows its panel in the same tick. The end flags and kill count are static and
 * outlive a battle, which is why they are reset at its start.
 */
#include "game/battle/manager.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/ui/group_opacity.hpp"
#include "engine/ui/image.hpp"
#include "game/common/battle_events.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/character_manager.hpp"
#include "game/common/widgets.hpp"
#include "game/common/ad_requests.hpp"
#include "game/common/pref_keys.hpp"
#include "game/common/settings_menu.hpp"
#include "game/common/tags.hpp"

namespace game::battle {
bool Manager::gameOver = false;
bool Manager::victory = false;
int Manager::enemiesKilled = 0;
engine::ObjRef Manager::StartMenu;

void Manager::resetClassWide() {
    gameOver = false;
    victory = false;
    enemiesKilled = 0;
    StartMenu.reset();
}

void Manager::describe(engine::Registry& registry) {
    registry.add<Manager>("Manager")
        .field("menuTapSfx", &Manager::menuTapSfx)
        .field("destroyCastle", &Manager::destroyCastle)
        .field("killEnemies", &Manager::killEnemies)
        .field("timeSeconds", &Manager::timeSeconds)
        .field("fadespeed", &Manager::fadespeed)
        .field("Minimap", &Manager::Minimap)
        .field("minimapZoomSlider", &Manager::minimapZoomSlider)
        .field("fading", &Manager::fading)
        .op("startGame", &Manager::startGame)
        .op("openMissionPanel", &Manager::openMissionPanel)
        .op("endGame", &Manager::endGame)
        .op("surrender", &Manager::surrender)
        .op("restart", &Manager::restart)
        .op("showHideUnits", &Manager::showHideUnits)
        .op("showHideMinimap", &Manager::showHideMinimap)
        .op("setMinimapSize", &Manager::setMinimapSize)
        .op("GetCastleStrength", &Manager::GetCastleStrength);
}

// Includes inactive objects, because panels may be hidden at the time of the lookup.
engine::SceneObject* Manager::named(const char* name) const {
    return engine().objects().findIncludingInactive(name);
}

void Manager::onCreate() {
    characterButtons = named("Character panel");
    showHideUnitsButton = named("Show/hide units");
    showHideMinimapButton = named("Show/hide minimap");
    unitsLabel = named("Amount of units label");
    playerCastleStrengthText = named("Player castle strength text");
    enemyCastleStrengthText = named("Enemy castle strength text");
    playerCastleStrengthBar = named("Player castle strength bar");
    enemyCastleStrengthBar = named("Enemy castle strength bar");
    if (engine::SceneObject* cam = named("Minimap camera")) miniMapCamera = cam->get<engine::Camera>();
    StartMenu = named("Start panel");
    GameOverMenu = named("Game over panel");
    VictoryMenu = named("Victory panel");
    GamePanel = named("Game panel");
    missionPanel = named("Mission");
    // The level this battle was started with: another copy of the game on the same profile may
    // store another level before this battle is won.
    currentLevel = "scene" + engine().preferences().getString(prefs::currentLevel);
}

void Manager::onFirstActive() {
    // The slider takes its first value from the camera, so the scene's own zoom is what the battle
    // starts with.
    if (minimapZoomSlider && miniMapCamera) minimapZoomSlider->setValue(miniMapCamera->orthographicSize);
    engine().setTimeScale(0);
    StartMenu->setActive(true);
    GameOverMenu->setActive(false);
    VictoryMenu->setActive(false);
    GamePanel->setActive(false);
    gameOver = false;
    victory = false;
    enemiesKilled = 0;
    // Must come before the two copies below, which keep this sum as the full strength.
    GetCastleStrength();
    playerCastleStrengthStart = playerCastleStrength;
    enemyCastleStrengthStart = enemyCastleStrength;
    setText(missionPanel->findChild("Mission text"), missionText(mission()));
    missionPanel->setActive(false);
    time = 0;
}

void Manager::tick() {
    // Castle lives change outside this class, so the sums are renewed before anything in this tick
    // relies on them.
    GetCastleStrength();
    updateStrengthDisplay();
    // The first frame's delta was measured before the start screen stopped time: skip it.
    if (engine().timeScale() > 0) time += engine().time().delta;
    if (defeatReached(playerCastleStrength)) {
        engine().setTimeScale(0);
        gameOver = true;
    }
    if (victoryReached(mission(), enemyCastleStrength, enemiesKilled, time)) {
        engine().setTimeScale(0);
        victory = true;
    }
    // Runs after both tests, so that it sees their flags, and before the fade, which must not
    // bring the game panel back once the battle has ended.
    showEndPanels();
    fadeStep();
    updateMinimap();
    updateLabels();
}

void Manager::updateStrengthDisplay() {
    // Whole numbers, truncated toward zero.
    const long player = static_cast<long>(playerCastleStrength);
    const long enemy = static_cast<long>(enemyCastleStrength);
    // The text is rewritten only when the whole number changes: 424.9 falling to 424.2 leaves it
    // alone. The shown values start at -1, which a sum of positive lives cannot equal, so the
    // first tick writes both.
    if (player != shownPlayerStrength_) setText(playerCastleStrengthText.get(), std::to_string(player));
    if (enemy != shownEnemyStrength_) setText(enemyCastleStrengthText.get(), std::to_string(enemy));
    shownPlayerStrength_ = player;
    shownEnemyStrength_ = enemy;
    // The bars use the strength before truncation and move every tick: 424.9 of 500 fills 0.8498.
    if (auto* bar = imageOf(playerCastleStrengthBar.get()))
        bar->fillFraction = playerCastleStrength / playerCastleStrengthStart;
    if (auto* bar = imageOf(enemyCastleStrengthBar.get()))
        bar->fillFraction = enemyCastleStrength / enemyCastleStrengthStart;
}

// Lowers the start panel's opacity a little each tick; at a fadespeed of 2, going from 1 to 0
// takes half a second. The panel is switched off on the tick after the opacity has reached zero or
// less, or at once if it has no opacity group.
void Manager::fadeStep() {
    if (!fading) return;
    auto* group = StartMenu->get<engine::ui::GroupOpacity>();
    if (group && group->alpha > 0) {
        group->alpha -= engine().time().delta * fadespeed;
        return;
    }
    fading = false;
    StartMenu->setActive(false);
    // A battle that ended during the fade keeps its end panel alone on screen.
    if (!gameOver && !victory) GamePanel->setActive(true);
}

void Manager::updateLabels() {
    auto& objects = engine().objects();
    const std::size_t knights = objects.countWithTag(tags::knight);
    const std::size_t enemies = objects.countWithTag(tags::enemy);
    // The shown counts start at SIZE_MAX, which no real count reaches, so the first tick gets past
    // this check and writes the label.
    if (knights == shownKnights_ && enemies == shownEnemies_) return;
    shownKnights_ = knights;
    shownEnemies_ = enemies;
    setText(unitsLabel.get(), unitsText(knights, enemies));
}

void Manager::setMinimapSize() {
    if (miniMapCamera && minimapZoomSlider) miniMapCamera->orthographicSize = minimapZoomSlider->value();
}

void Manager::updateMinimap() {
    if (!Minimap) return;
    // An empty reference counts as a panel that is not shown.
    const auto shown = [](const engine::ObjRef& panel) { return panel && panel->activeSelf(); };
    const bool covered =
        shown(StartMenu) || SettingsMenu::shown() || shown(GameOverMenu) || shown(VictoryMenu);
    // The player's wish and the actual visibility are kept apart, so the map returns by itself
    // once the covering panel has closed.
    Minimap->setActive(showMinimap && !covered);
}

void Manager::showHideUnits() {
    characterButtons->setActive(!characterButtons->activeSelf());
    // Read after the switch, so the sign tells what the next press will do: "-" hides, "+" shows.
    setText(showHideUnitsButton.get(), characterButtons->activeSelf() ? "-" : "+");
}

void Manager::showHideMinimap() {
    const bool wasShown = showMinimap;
    // Only the wish changes here; the map itself follows when the next tick calls updateMinimap().
    showMinimap = !showMinimap;
    setText(showHideMinimapButton.get(), wasShown ? "+" : "-");
}

// The end flags stay set, so the panel's own active state serves as the guard: the event, the ad
// request and the stored win happen only on the tick that opens the panel.
void Manager::showEndPanels() {
    if (gameOver && !GameOverMenu->activeSelf()) {
        GamePanel->setActive(false);
        GameOverMenu->setActive(true);
        BattleEvents::emit("defeat", {{"kills", enemiesKilled}, {"battleSeconds", time}});
        AdRequests::fullScreen();
    }
    if (victory && !VictoryMenu->activeSelf()) {
        GamePanel->setActive(false);
        VictoryMenu->setActive(true);
        recordWin();
        BattleEvents::emit("victory", {{"kills", enemiesKilled}, {"battleSeconds", time}});
        AdRequests::fullScreen();
    }
}

// Cuts the prefix off again: "scene17" gives "17", and "scene" alone gives empty text. The view
// points into currentLevel and must not be kept beyond a change to it.
std::string_view Manager::levelText() const {
    return std::string_view(currentLevel).substr(std::string_view("scene").size());
}

void Manager::recordWin() {
    auto& store = engine().preferences();
    // With no level text stored, currentLevel is just the prefix, and the win is also saved under
    // level 1.
    if (currentLevel == "scene") store.setInt(prefs::savedLevel(1), 1);
    store.setInt(savedLevelKey(levelText()), 1);
}

// Adds up the lives of the parts still standing. Lives below zero are left out so that they do not
// reduce the other parts: 300 and -50 give 300, not 250. Each object with a castle tag must carry
// a Castle component.
void Manager::GetCastleStrength() {
    enemyCastleStrength = 0;
    playerCastleStrength = 0;
    auto& objects = engine().objects();
    for (engine::SceneObject* part : objects.findAllWithTag(tags::enemyCastle))
        if (const float lives = part->get<Castle>()->lives; lives > 0) enemyCastleStrength += lives;
    for (engine::SceneObject* part : objects.findAllWithTag(tags::playerCastle))
        if (const float lives = part->get<Castle>()->lives; lives > 0) playerCastleStrength += lives;
}

// Lets time run again after onFirstActive() stopped it, so it must not be called before that. The
// fade only begins here and is carried on by tick(). The manager's object must also carry a
// CharacterManager.
void Manager::startGame() {
    playSfx(menuTapSfx);
    engine().setTimeScale(1);
    fading = true;
    object().get<CharacterManager>()->addCharacterButtons();
    BattleEvents::emit("battle started", {{"level", levelText()}});
}

void Manager::openMissionPanel() {
    missionPanel->setActive(true);
}

void Manager::endGame() {
    engine().loadScene("levelselect");
}

// Only sets the flag; the next tick opens the panel and sends the event, on the same path as a
// lost castle.
void Manager::surrender() {
    engine().setTimeScale(0);
    gameOver = true;
}

void Manager::restart() {
    engine().loadScene(engine().activeSceneName());
}

std::string Manager::unitsText(std::size_t knights, std::size_t enemies) {
    return "Player Units: " + std::to_string(knights) +
           "             Enemy Units: " + std::to_string(enemies);
}

void Manager::playSfx(const engine::AudioClipRef& clip) {
    engine::AudioSource* source = object().get<engine::AudioSource>();
    // A scene without an audio source simply stays silent.
    if (!source) return;
    source->setClip(clip);
    if (!source->isPlaying()) source->play();
}
}  // namespace game::battle
