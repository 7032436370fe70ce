#pragma once
// An engine over the in-memory store with the small XP table of XpFixture (targets 100, 250, 500;
// titles Rookie, Gunner, Commander) and helpers that put the XP system's scene objects in place:
// the battle's XP session with its banner, the menu's rank rewards and the XP screen.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "backends/prefs_sqlite/TempDir.h"
#include "content/scenes/XpScreen.h"
#include "game/progression/XpManager.h"
#include "game/progression/mrk_RewardsManager.h"
#include "game/progression/mrk_SessionXP.h"
#include "game/progression/mrk_XP.h"
#include "game/progression/mrk_XPDisplayManager.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "support/EngineFixture.h"

namespace tf::testing {

class ProgressionFixture : public EngineFixture {
 protected:
  struct RewardRow {
    std::string name;
    int32_t rank;
    int32_t amount;
  };

  void SetUp() override {
    EngineFixture::SetUp();
    Resources::SetRoot(dir_.path());
    Write("XPData/XPData.txt", "0\n100\n250\n500\n");
    Write("RankData/RankData.txt", "None\nRookie\nGunner\nCommander\nPrestige\n");
  }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::path file = dir_.path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // The state an XP screen leaves behind: initialised, with the derived values stored.
  void Saved(int32_t rank, int32_t curXP) {
    if (PlayerPrefs::GetInt("XPIntialized") == 0) XpManager::IntializeXPData();
    PlayerPrefs::SetInt("XPIntialized", 1);
    PlayerPrefs::SetInt("Rank", rank);
    PlayerPrefs::SetInt("NextRank", rank + 1);
    PlayerPrefs::SetInt("CurXP", curXP);
    PlayerPrefs::SetInt("MaxXpLevel", 500);
    PlayerPrefs::SetInt("MaxTotalXP", 850);
  }

  // The menu's reward manager (surviving scene changes) holding `rows` in order.
  mrk_RewardsManager& Rewards(const std::vector<RewardRow>& rows) {
    engine().BeginConstruction();
    auto& manager = engine().CreateObject(mrk_RewardsManager::kSyncObjectName).AddComponent<mrk_RewardsManager>();
    for (const RewardRow& row : rows) {
      manager.rewardNameList.push_back(row.name);
      manager.rewardDescriptionList.push_back(row.name + " description");
      manager.rewardRankList.push_back(row.rank);
      manager.rewardAmountList.push_back(row.amount);
    }
    engine().EndConstruction();
    return manager;
  }

  // The battle's XP session with its banner, and one enemy tank's award component.
  mrk_XP& Battle(int32_t xpAmount = 10, int32_t xpMultiplier = 1) {
    engine().BeginConstruction();
    Object& session = engine().CreateObject("SessionXP");
    session_ = &session.AddComponent<mrk_SessionXP>();
    session_->anim = &engine().CreateObject("RankUpBanner").AddComponent<Animator>();
    session_->rankName = &engine().CreateObject("RankName").AddComponent<Text>();
    session_->audioSource = &session.AddComponent<AudioSource>();
    session_->levelUpSound = std::make_shared<AudioClip>();
    session_->levelUpSound->length = 0.5f;
    auto& award = engine().CreateObject("AiCar").AddComponent<mrk_XP>();
    award.xpAmount = xpAmount;
    award.xpMultiplier = xpMultiplier;
    engine().EndConstruction();
    engine().Step(1);
    return award;
  }

  // The XP screen as the menu builds it, with its prestige button and pop-ups.
  mrk_XPDisplayManager& Screen() {
    engine().BeginConstruction();
    Object& page = engine().CreateObject("MainMenuPage");
    mrk_XPDisplayManager& display = BuildXpScreen({&page.transform(), {0, 0}, &page.transform(), true});
    engine().EndConstruction();
    engine().Step(1);
    return display;
  }

  bool Active(const char* name) {
    Object* object = engine().FindObject(name, true);
    return object != nullptr && object->activeInHierarchy();
  }
  std::string Label(const char* name) {
    Object* object = engine().FindObject(name, true);
    return object != nullptr ? object->GetComponent<Text>()->text : "<missing>";
  }
  bool BannerIn() const { return session_->anim->GetBool(mrk_SessionXP::kBannerParameter); }
  static int32_t Int(const std::string& key) { return PlayerPrefs::GetInt(key); }
  static std::string Str(const std::string& key) { return PlayerPrefs::GetString(key); }

  mrk_SessionXP* session_ = nullptr;
  TempDir dir_;
};

}  // namespace tf::testing
