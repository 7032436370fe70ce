#pragma once
// The settings that outlive an engine (log, preferences binding, input feed, device, content root,
// screen size, picture limits) belong to the process, not to one run.

namespace tf {

// Restores every process-wide setting to its start-up value, so that a test or a fuzz case starts
// from a fresh state.
void ResetProcessState();

}  // namespace tf
