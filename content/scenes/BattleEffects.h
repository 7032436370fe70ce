#pragma once
// The battle's particle effects: each builder makes an object of emitters that plays once (and then
// removes itself) or keeps burning while it is active.

#include <string>

#include "platform/engine.h"
#include "platform/render.h"

namespace tf {

// Flash and smoke at a gun's muzzle, thrown along the object's forward.
Object& BuildMuzzleBlast(const std::string& name);
// The shell's glowing streak, with a ShotTracer that flies it to where the shot ends and throws
// sparks and dust there.
Object& BuildShotTracer(const std::string& name);
// Sparks and a puff of dust where a shell strikes, thrown back along the object's forward.
Object& BuildShotImpact(const std::string& name);
// Fire, sparks, debris and smoke where a shell or a rocket bursts.
Object& BuildExplosion(const std::string& name);
// Flames and a column of smoke over a destroyed tank, for as long as the object is active.
Object& BuildBurningWreck(const std::string& name, Transform* parent, float size);
// Fire and a smoke trail behind a flying rocket.
void AddRocketTrail(Object& exhaust);
// A ring of glints where a crate is taken.
Object& BuildPickupGlints(const std::string& name, Color colour);

}  // namespace tf
