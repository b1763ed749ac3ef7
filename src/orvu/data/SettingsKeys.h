/*
 * Names six entries of the settings store as compile-time strings and gives five of them a
 * default, also as text even for numbers and switches; kUserProfile has no default here.
 */
#pragma once
// The game's keys in the settings store, with their defaults.
namespace orvu::settingskeys {

constexpr const char* kGameCursor = "game_cursor";
constexpr const char* kSoundVolume = "snd_volume";
constexpr const char* kWindowed = "scr_windowed";
constexpr const char* kMusicVolume = "mus_volume";
constexpr const char* kVsync = "scr_vsync";
constexpr const char* kUserProfile = "user_profile";

constexpr const char* kDefaultGameCursor = "true";
constexpr const char* kDefaultSoundVolume = "0.75";
constexpr const char* kDefaultWindowed = "false";
constexpr const char* kDefaultMusicVolume = "0.45";
constexpr const char* kDefaultVsync = "false";

}  // namespace orvu::settingskeys
