#pragma once
// The clips AudioClip::Load has read stay loaded for the rest of the run; a test that starts afresh
// lets go of them here.

namespace tf {

void ForgetLoadedClips();

}  // namespace tf
