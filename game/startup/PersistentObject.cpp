#include "game/startup/PersistentObject.h"

namespace tf {

// No search for an earlier copy: the start-up scene never loads twice, so none can exist.
void PersistentObject::Awake() { gameObject().DontDestroyOnLoad(); }

}  // namespace tf
