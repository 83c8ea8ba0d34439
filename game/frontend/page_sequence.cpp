/*
 * Runs six pages as a chain while the time scale is 0. Becoming active shows the first page and
 * hides the rest; each of the first five operations swaps its own page for the next, and the sixth
 * hides the last page, sets the scale to 1 and removes the component.
 */
#include "game/frontend/page_sequence.hpp"

namespace game::frontend {
namespace {
// An unassigned page is skipped, so a scene may leave some of the six empty.
void show(engine::ObjRef& page, bool on) {
    if (page) page->setActive(on);
}
}  // namespace

void DESTROY::describe(engine::Registry& registry) {
    registry.add<DESTROY>("DESTROY")
        .field("image", &DESTROY::image)
        .field("image2", &DESTROY::image2)
        .field("image3", &DESTROY::image3)
        .field("image4", &DESTROY::image4)
        .field("image5", &DESTROY::image5)
        .field("image6", &DESTROY::image6)
        .op("DestroyObject", &DESTROY::DestroyObject)
        .op("DestroyObject2", &DESTROY::DestroyObject2)
        .op("DestroyObject3", &DESTROY::DestroyObject3)
        .op("DestroyObject4", &DESTROY::DestroyObject4)
        .op("DestroyObject5", &DESTROY::DestroyObject5)
        .op("DestroyObject6", &DESTROY::DestroyObject6);
}

void DESTROY::onFirstActive() {
    show(image, true);
    for (engine::ObjRef* page : {&image2, &image3, &image4, &image5, &image6}) show(*page, false);
    engine().setTimeScale(0);
}

void DESTROY::turnPage(engine::ObjRef& from, engine::ObjRef& to) {
    show(from, false);
    // Stops time again on every turn, in case something else changed the scale since the last
    // page.
    engine().setTimeScale(0);
    show(to, true);
}

void DESTROY::DestroyObject() { turnPage(image, image2); }
void DESTROY::DestroyObject2() { turnPage(image2, image3); }
void DESTROY::DestroyObject3() { turnPage(image3, image4); }
void DESTROY::DestroyObject4() { turnPage(image4, image5); }
void DESTROY::DestroyObject5() { turnPage(image5, image6); }

void DESTROY::DestroyObject6() {
    show(image6, false);
    engine().setTimeScale(1);
    // Comes last, after the final use of the members; only the component goes, and its scene
    // object stays.
    engine().objects().removeComponent(*this);
}
}  // namespace game::frontend
