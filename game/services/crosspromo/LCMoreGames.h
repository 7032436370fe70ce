#pragma once
// The more-games panel of the level-complete page: one of the downloaded more-games pictures at
// each opening, the one after the picture shown last (also across restarts); tapping it opens the
// picture's link.

#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace tf {

class LCMoreGames : public Component {
 public:
  // Entry i has a picture (RawImage) and a button that calls MGBtnClick(i).
  std::vector<Ref<Object>> MGList;
  static LCMoreGames* instance;
  bool IsCreatedMGList = false;
  int32_t MgListCount = 0;

  void Awake() override;
  void OnDestroy() override;
  // Puts the downloaded pictures on the entries, once the last one has been stored.
  void CreateMGList(int32_t count);
  void Open();
  void Close();
  void SetMGList();
  void MGBtnClick(int32_t index);
};

}  // namespace tf
