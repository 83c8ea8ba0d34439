#pragma once
// A page sequence (a tutorial, a story) that holds the game still: six pages shown one after
// another by buttons bound in the scene; the last one lets the game run again.
#include "engine/core/engine.hpp"

namespace game::frontend {
class DESTROY : public engine::Behaviour {
  public:
    static void describe(engine::Registry& registry);

    engine::ObjRef image, image2, image3, image4, image5, image6;

    void onFirstActive() override;
    void DestroyObject();
    void DestroyObject2();
    void DestroyObject3();
    void DestroyObject4();
    void DestroyObject5();
    void DestroyObject6();

  private:
    void turnPage(engine::ObjRef& from, engine::ObjRef& to);
};
}  // namespace game::frontend
