/*
 * Builds the popup for one XP text and, once a copy is on the canvas, fills in its amount and
 * starts its timed removal.
 */
#include "game/progression/mrk_XPFeedText.h"

#include "game/progression/mrk_ShowXp.h"

namespace tf {

// Hands the amount to the label's mrk_ShowXp; the delayed Destroy takes the root, and the label
// goes with it.
void mrk_XPFeedText::SetText(const std::string& text) {
  if (showXP) showXP->xpScore = text;
  Destroy(gameObject(), delay);
}

ObjectTemplate mrk_XPFeedText::Template() {
  ObjectTemplate popup;
  popup.name = kTemplateName;
  popup.build = []() -> Object& {
    Object& root = CreateUiObject(kTemplateName, nullptr, {0, 0}, {160, 50});
    RectTransform& rect = *root.GetComponent<RectTransform>();
    // Placed by screen point: anchored at the canvas's bottom-left corner, the origin of screen space.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {0, 0};
    Object& label = CreateUiObject("XPText", &root.transform(), {0, 0}, {160, 50});
    Text& text = label.AddComponent<Text>();
    text.fontSize = 34;
    text.bold = true;
    text.color = {1, 0.85f, 0.2f, 1};
    auto& show = label.AddComponent<mrk_ShowXp>();
    // The one Text sits on the child label, so both components need a reference to it.
    show.xpDisplayScore = &text;
    auto& feed = root.AddComponent<mrk_XPFeedText>();
    feed.showXP = &show;
    feed.xpText = &text;
    return root;
  };
  return popup;
}

}  // namespace tf
