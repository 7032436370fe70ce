/*
 * Spins the object by an angle scaled with frame time, so the rate does not depend on the frame
 * rate.
 */
#include "game/battle/ObjectRotate.h"

namespace tf {

void ObjectRotate::Update() { transform().Rotate({0, 0, kDegreesPerSecond * Time::deltaTime()}, Space::World); }

}  // namespace tf
