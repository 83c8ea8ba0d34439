#pragma once
// The player's side of a campaign battle: the purse, the troop buttons, placing troops, the
// bomb, and the selection of own units for move orders.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/boxes.hpp"
#include "game/common/pointer_ray.hpp"
#include "game/common/troop.hpp"

namespace game::battle {
class CharacterManager : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    // Shared state (one copy for the process).
    static int gold;
    static int startGold;
    static bool selectionMode;
    static engine::ObjRef target;
    // Back to the values at process start; run by the engine when it starts or ends.
    static void resetClassWide();

    // Tuning values from the scene.
    std::vector<Troop> troops;
    engine::TemplateRef button;
    bool highlightSelectedButton = false;
    engine::Color buttonHighlight{1, 1, 0, 1};
    engine::TemplateRef newUnitEffect;
    engine::ui::BoxStyle rectangleStyle;
    engine::SpriteRef cursorTexture;
    engine::SpriteRef cursorTexture1;
    float bombLoadingSpeed = 0.05f;
    float BombRange = 20;
    engine::TemplateRef bombExplosion;
    engine::Key deselectKey = engine::Key::none;
    bool mobileDragInput = false;
    bool originalPreviewSize = false;
    int dragPreviewSize = 100;

    // Looked up or made at creation.
    engine::ObjRef characterParent, selectButton, characterList, characterList2;
    engine::ObjRef goldText, addedGoldText, goldWarning, bombLoadingBar, bombButton, bombRange;

    // Working state.
    int selectedUnit = 0;
    float bombProgress = 0;
    bool isPlacingBomb = false;
    engine::Vec2 mouseDownPos{0, 0}, mouseLastPos{0, 0};
    bool visible = false;
    bool isDown = false;
    // The own units as this frame's tick found them, kept only while a later moment may read
    // them (the selection box, leaving selection mode from a button); otherwise empty, and the
    // tag's list is read in place.
    std::vector<engine::SceneObject*> knights;
    bool canDrag = false;
    engine::ObjRef dragPreview;

    void onCreate() override;
    void onFirstActive() override;
    void tick() override;
    void onInterface() override;

    void addCharacterButtons();
    void selectUnit(int unit);
    void selectCharacters();
    void placeBomb();
    void AddGold();
    void CreateUnit(const PointerHit& hit);
    engine::Routine GoldWarning();
    engine::Routine AddedGoldText();

    // The press rules of a frame: deploy, bomb drop or bomb cancel.
    void handlePress(const std::optional<PointerHit>& hit, bool pointerOverUi);
    void dropBomb(const engine::Vec3& at);
    void chargeBomb(float delta);
    void deselectAll();
    // Shows the bomb's range light above a point of the ground.
    void aimBomb(const engine::Vec3& at);

    bool touchLayout() const;
    const Troop* selectedTroop() const;
    int selectedPrice() const;
    // The label of a troop button: price, damage and lives of the troop's unit.
    static std::string buttonText(int price, float damage, float lives);

  private:
    void setPointerImage(const engine::SpriteRef& image);
    void showDeployState();
    void startDragPreview(const Troop& troop);
    void followDrag(bool touchOverUi);
    void showAffordability(std::size_t troop);
    // The units deselectAll clears: those kept at the tick, or else the tag's list as it is.
    const std::vector<engine::SceneObject*>& ownUnits() const;
    // Keeps the tick's units only in the states where a later moment of the frame reads them.
    void keepUnitsForLater(const std::vector<engine::SceneObject*>& all);
    bool unitsKept_ = false;
    bool bombChargedAtStart_ = false;
    // The gold text for the purse, made again only when the purse changed.
    int goldInText_ = 0;
    std::string goldText_;
    std::vector<signed char> affordable_;  // per troop as last shown: 1 yes, 0 no, -1 not yet
    engine::SceneObject* templatePrototype(const engine::TemplateRef& t);
};
}  // namespace game::battle
