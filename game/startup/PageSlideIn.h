#pragma once
// The entrance of the game's pop-up pages: the panel drops in from high above its place and
// springs past it before it settles.

#include "platform/engine.h"
#include "platform/tween.h"

namespace tf {

inline constexpr float kPageSlideHeight = 1000.0f;
inline constexpr float kPageSlideSeconds = 0.4f;

// Stops the panel's running tweens, puts it at its local origin and slides it in from above.
TweenHandle SlideInPage(Object& panel);

// A page's close button grows in from nothing after `delay`, so the page cannot be dismissed at
// once; a page reopened mid-way starts the button over instead of stacking tweens.
TweenHandle GrowInCloseButton(Object& button, float delay, float seconds);

}  // namespace tf
