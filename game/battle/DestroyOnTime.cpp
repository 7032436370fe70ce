/*
 * Schedules its object's removal at Start, `time` seconds ahead.
 */
#include "game/battle/DestroyOnTime.h"

namespace tf {

void DestroyOnTime::Start() { Destroy(gameObject(), time); }

}  // namespace tf
