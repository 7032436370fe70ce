#pragma once
// Every tag the game gives its objects, each spelled here once; code names the constant, never the
// text. Contacts and ray hits tell what they touched by these.

namespace tf::tags {

inline constexpr const char* kPlayer = "Player";              // the player's tank body parts
inline constexpr const char* kPlayerCar = "PlayerCar";        // the player's tank root
inline constexpr const char* kPlayerArrow = "PlayerArrow";    // the player's marker on the radar
inline constexpr const char* kAiCar = "AiCar";                // an enemy tank and its collider
inline constexpr const char* kTurretObject = "TurretObject";  // turret parts, which keep their shape
inline constexpr const char* kGround = "Ground";              // the arena floor rockets burst on
inline constexpr const char* kMainCamera = "MainCamera";      // the camera the screen shows

}  // namespace tf::tags
