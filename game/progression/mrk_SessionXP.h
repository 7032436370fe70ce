#pragma once
// The battle's XP session: adds each award to the saved XP, runs the target step every frame (which
// promotes one rank at a time; a frame where nothing it reads has moved since a run that changed
// nothing skips it, as it would change nothing again) and shows each promotion on a banner that slides in for a few
// seconds with the new rank's title and badge.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class mrk_SessionXP : public Component {
 public:
  static constexpr const char* kBannerParameter = "canMove";
  static constexpr float kLevelUpVolume = 0.7f;

  Ref<Animator> anim;  // the banner: "canMove" true slides it in, false out
  float rankAnimationTime = 3;
  Ref<Text> rankName;
  Ref<Image> newRankBadge;
  std::shared_ptr<AudioClip> levelUpSound;
  Ref<AudioSource> audioSource;
  int32_t xpAmount = 0;  // the award being added, handed over by the XP award
  int32_t xpMultiplier = 0;
  int32_t targetXP = 0;
  int32_t maxXp = 0;  // the top rank
  int32_t xpCap = 0;  // the top target
  std::string xpData;
  std::string rankData;
  std::vector<std::string> rankLadder;
  std::vector<std::string> xpLadder;
  int32_t totalActualXP = 0;  // the XP table added up

  void Awake() override;
  void Start() override;
  void Update() override;

  void AddXP();
  void UpdateTargetXP();
  void CheckNewForRank();
  void LoadResourceData();

  bool bannerShowing() const { return static_cast<bool>(banner_); }

 private:
  // Everything the target step reads or writes, but the log.
  struct TargetState {
    uint64_t prefsRevision;
    const void* table;
    int32_t curXP, sharedCap, rankIndex, nextRankIndex, inPrestigeMode, requiredXP, catchedXP, carriedXP, curRank,
        nextRank, showNewRank;
    float xpBarValue;
    int32_t targetXP, maxXp, xpCap, totalActualXP;
    bool operator==(const TargetState&) const = default;
  };
  TargetState CurrentTargetState() const;

  std::string RankTitle(int32_t rank) const;
  void ShowBanner();
  Routine BannerSequence();

  RoutineHandle banner_;
  bool targetSettled_ = false;  // the last run of the target step changed nothing
  TargetState settledState_{};
};

}  // namespace tf
