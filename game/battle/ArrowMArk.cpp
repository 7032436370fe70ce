#include "game/battle/ArrowMArk.h"

namespace tf {

void ArrowMArk::Start() { StartCoroutine(Blink()); }

Routine ArrowMArk::Blink() {
  // The first phase keeps whatever visibility the scene gave the arrow.
  co_await WaitForSeconds{Delay};
  for (;;) {
    if (go_arrow) go_arrow->SetActive(false);
    co_await WaitForSeconds{Delay};
    if (go_arrow) go_arrow->SetActive(true);
    co_await WaitForSeconds{Delay};
  }
}

}  // namespace tf
