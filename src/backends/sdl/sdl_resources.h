#pragma once
// Sprites and sound clips for the SDL backend, read through a byte reader so the
// backend never knows where resources live.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

struct Mix_Chunk;

namespace Orvek::Platform::Sdl {

// Reads a resource's bytes by its path ("Sprites/check.svg"); nullopt when missing.
using ByteReader = std::function<std::optional<std::string>(const std::string& path)>;

// An image resource decoded: an SVG drawn at width x height, a bitmap at its own size.
// Null when unreadable, or when a side would pass SpriteCache::kMaxSide (a PNG is
// measured by its header before it is decoded): refused, when given, then holds that
// size. The caller frees the surface.
SDL_Surface* DecodeImage(const std::string& bytes, int width, int height,
                         std::pair<std::uint64_t, std::uint64_t>* refused = nullptr);

// SVG sprites are rasterised at the size they are shown (crisp at any window size);
// PNG sprites are loaded once. Owns its textures.
class SpriteCache {
 public:
  SpriteCache(SDL_Renderer* renderer, ByteReader reader);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The largest image side decoded or rasterised: 4096 x 4096 x 4 bytes is 64 MB.
  static constexpr std::uint64_t kMaxSide = 4096;

  // The texture for a sprite drawn at width x height pixels; null when the sprite is
  // missing, unreadable or larger than kMaxSide a side (a PNG is measured by its header
  // before it is decoded, an SVG by the drawn size); logged once per name.
  SDL_Texture* Get(const std::string& path, int width, int height);

 private:
  SDL_Texture* Refuse(const std::string& path, std::uint64_t w, std::uint64_t h);
  SDL_Renderer* renderer_;
  ByteReader reader_;
  std::map<std::tuple<std::string, int, int>, SDL_Texture*> textures_;
  std::map<std::string, std::string> bytes_;  // sources kept for re-rasterising
  std::map<std::string, bool> failed_;
};

// One-shot sound with a master volume. Without a sound device it stays silent and
// says so once in the log. Owns its clips.
class AudioPlayer {
 public:
  explicit AudioPlayer(ByteReader reader);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  bool Available() const { return open_; }
  // Plays on a free channel, so a running sound is not cut. volume 0..1.
  void PlayOneShot(const std::string& path, float volume = 1.0f);
  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_; }

 private:
  Mix_Chunk* Load(const std::string& path);
  ByteReader reader_;
  bool open_ = false;
  float master_ = 1.0f;
  std::map<std::string, Mix_Chunk*> clips_;
};

}  // namespace Orvek::Platform::Sdl
