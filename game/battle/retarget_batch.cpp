/*
 * Holds back retargeting by counting requests instead of serving each one. requestAll() raises the
 * count during the ticks, and catchUpTarget() brings a unit up to it, either in its own tick or in
 * the pass after the ticks. That pass is skipped when no request has come since the last one.
 */
#include "game/battle/retarget_batch.hpp"

#include "game/battle/character.hpp"

namespace game::battle {
RetargetBatch& retargetBatch(engine::Engine& engine) {
    return engine.ensureSystem<RetargetBatch>();
}

void RetargetBatch::requestAll(engine::Engine& e, Character* except) {
    const engine::ObjectStore& objects = e.objects();
    if (!objects.ticking()) {
        for (engine::Component* c : objects.findAllOfType(engine::typeId<Character>()))
            if (c != except) static_cast<Character*>(c)->findCurrentTarget();
        return;
    }
    // The unit left out still owes the choices asked for before this one.
    if (except) except->catchUpTarget();
    ++requests_;
    joinedBy_ = objects.tagJoins();
    // Marking this request as seen leaves the unit out of it, while a later request still reaches
    // the unit.
    if (except) except->seenRequests_ = requests_;
}

void RetargetBatch::runPhase(engine::FramePhase phase, engine::Engine& e) {
    if (phase != engine::FramePhase::afterTicks || done_ == requests_) return;
    for (engine::Component* c : e.objects().findAllOfType(engine::typeId<Character>()))
        static_cast<Character*>(c)->catchUpTarget();
    done_ = requests_;
    ++passes_;
}
}  // namespace game::battle
