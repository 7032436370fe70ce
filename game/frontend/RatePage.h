#pragma once
// The rating pop-up offered after chosen levels: the player taps a star; four stars or more lead
// to the app store, fewer only thank the player. Either way the game counts as rated, and the
// rating bonus is paid once, a moment after the store opens.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class RatePage : public Component {
 public:
  static constexpr int32_t kStoreStars = 4;  // star counts from here on lead to the store
  static constexpr float kBonusDelay = 2.0f;

  Ref<Object> PopUp;
  std::vector<Ref<Object>> FillStars;  // the filled-star images, first star first
  Ref<Object> RateBtn;
  Ref<Object> ThankYouBtn;
  Ref<Text> Desc;

  static RatePage* instance;

  // Told when the player has left the page rated. Add returns the id that Remove takes.
  static int AddRateSuccessCallBack(std::function<void()> callback);
  static void RemoveRateSuccessCallBack(int id);

  void Awake() override;
  void OnDestroy() override;

  void Open();
  void StarClick(int32_t StarCount);
  void RateClick();
  void ThankYouClick();
  void Close();

 private:
  static void RateSuccessCallBack();
  // Writes "IsRated"; true when the game had not been rated before.
  static bool MarkRated();

  struct Listener {
    int id;
    std::function<void()> callback;
  };
  static std::vector<Listener> listeners_;
  static int nextListenerId_;
};

}  // namespace tf
