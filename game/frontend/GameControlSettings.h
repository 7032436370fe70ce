#pragma once
// The settings page: a master-volume control and a sound on/off button. The master volume (a
// float) and the sound switch (an integer, 1 = off) are both kept under "soundKey".

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class GameControlSettings : public Component {
 public:
  Ref<Image> fillImage;      // follows the volume control
  Ref<Image> volumeBarFill;  // set when the page starts

  void Start() override;
  // The volume control's new value, expected 0..1; stored clamped and applied to the listener.
  void SetVolume(float volumeChange);
  // Switches sound off and on; music track 0 is muted by its volume, not stopped.
  void CheckMusicBtn();

 private:
  static void SetTrackZeroVolume(float volume);
};

}  // namespace tf
