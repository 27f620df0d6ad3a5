/*
 * Turns resource bytes into SDL textures and mixer chunks and keeps the results by path. A sprite
 * request passes the list of failures, then the stored bytes, then the finished textures, and only
 * a miss there decodes and uploads. Sounds are likewise loaded on first use, with a stored null
 * marking a clip that failed. The cache destroys its textures itself, so the renderer must outlive
 * it.
 */
#include "backends/sdl/sdl_resources.h"

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "base/log.h"

namespace Orvek::Platform::Sdl {

namespace {
// Resource paths usually carry no extension, so SVG is told by its content.
bool LooksLikeSvg(const std::string& bytes) {
  // Only the first 512 bytes are searched, so a tag that starts after a longer prologue is not
  // seen and the data goes to the bitmap path.
  std::string_view head(bytes.data(), std::min<std::size_t>(bytes.size(), 512));
  return head.find("<svg") != std::string_view::npos;
}
// The size a PNG declares in its header, read before anything is decoded; nullopt for
// other formats.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(const std::string& bytes) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width (4) and height (4),
  // so the reads at 16 and 20 stay in bounds.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // Plain char may be signed; without the cast a byte of 0x80 or more would smear ones over the
    // higher bits. Bytes 00 00 02 00 give 512.
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return std::make_pair(be32(16), be32(20));
}

bool TooLarge(std::uint64_t w, std::uint64_t h) { return w > SpriteCache::kMaxSide || h > SpriteCache::kMaxSide; }

}  // namespace

SDL_Surface* DecodeImage(const std::string& bytes, int width, int height,
                         std::pair<std::uint64_t, std::uint64_t>* refused) {
  const bool svg = LooksLikeSvg(bytes);
  // A small file can hold a huge image; decoding it would cost width x height x 4 bytes.
  std::uint64_t w = svg ? static_cast<std::uint64_t>(std::max(1, width)) : 0;
  std::uint64_t h = svg ? static_cast<std::uint64_t>(std::max(1, height)) : 0;
  // For other bitmaps both sides stay 0, which passes the first check; they are measured after
  // decoding.
  if (!svg)
    if (auto size = PngSize(bytes)) std::tie(w, h) = *size;
  auto refuse = [&](std::uint64_t rw, std::uint64_t rh) -> SDL_Surface* {
    if (refused) *refused = {rw, rh};
    return nullptr;
  };
  // Must come before the casts to int below, which rely on sides of at most kMaxSide.
  if (TooLarge(w, h)) return refuse(w, h);
  // An empty buffer gives no stream at all (SDL answers null for size 0).
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    // Sets the error text here so that the caller's log line does not show a stale one.
    SDL_SetError("%s", bytes.empty() ? "empty file" : "file too large");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return nullptr;
  // The 0 leaves the stream open, so it is closed once below for both loaders.
  SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, static_cast<int>(w), static_cast<int>(h)) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (surface && TooLarge(static_cast<std::uint64_t>(surface->w), static_cast<std::uint64_t>(surface->h))) {
    // Another bitmap format, told only once decoded.
    w = static_cast<std::uint64_t>(surface->w);
    h = static_cast<std::uint64_t>(surface->h);
    SDL_FreeSurface(surface);
    return refuse(w, h);
  }
  return surface;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, ByteReader reader) : renderer_(renderer), reader_(std::move(reader)) {}

SpriteCache::~SpriteCache() {
  for (auto& [key, tex] : textures_)
    if (tex) SDL_DestroyTexture(tex);
}

SDL_Texture* SpriteCache::Get(const std::string& path, int width, int height) {
  if (failed_.count(path)) return nullptr;
  auto src = bytes_.find(path);
  if (src == bytes_.end()) {
    auto data = reader_(path);
    if (!data) {
      Orvek::Utility::Log::Warning("Sprite not found: {0}", path);
      failed_[path] = true;
      return nullptr;
    }
    src = bytes_.emplace(path, std::move(*data)).first;
  }
  // An SVG shown at 64 x 64 and at 128 x 128 gets two textures; a bitmap has one, under 0 x 0.
  const bool svg = LooksLikeSvg(src->second);
  // Bitmaps do not depend on the drawn size.
  auto key = svg ? std::make_tuple(path, std::max(1, width), std::max(1, height)) : std::make_tuple(path, 0, 0);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  std::pair<std::uint64_t, std::uint64_t> refused{0, 0};
  SDL_Surface* surface = DecodeImage(src->second, std::get<1>(key), std::get<2>(key), &refused);
  // The pair stays at zero when decoding merely fails, which leads to the general warning below.
  if (!surface && refused.first > 0) return Refuse(path, refused.first, refused.second);
  SDL_Texture* tex = nullptr;
  if (surface) {
    tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
  }
  if (!tex) {
    Orvek::Utility::Log::Warning("Sprite unreadable: {0} ({1})", path, std::string(IMG_GetError()));
    failed_[path] = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  textures_[key] = tex;
  return tex;
}

SDL_Texture* SpriteCache::Refuse(const std::string& path, std::uint64_t w, std::uint64_t h) {
  Orvek::Utility::Log::Warning("Sprite too large: {0} ({1} x {2}, more than {3} a side)", path, w, h, kMaxSide);
  failed_[path] = true;
  return nullptr;
}

AudioPlayer::AudioPlayer(ByteReader reader) : reader_(std::move(reader)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Orvek::Utility::Log::Warning("No sound device ({0}); the game runs silently.", std::string(SDL_GetError()));
    return;
  }
  Mix_AllocateChannels(16);
  open_ = true;
}

AudioPlayer::~AudioPlayer() {
  if (!open_) return;
  // Playback stops before the chunks it reads from are freed.
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : clips_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
}

Mix_Chunk* AudioPlayer::Load(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  auto data = reader_(path);
  if (data && !data->empty() && data->size() <= static_cast<std::size_t>(INT32_MAX)) {
    // Mix_LoadWAV_RW frees the stream, also when it fails.
    if (SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size())))
      chunk = Mix_LoadWAV_RW(rw, 1);
  }
  // Without bytes the resource store has said why already (a clip is checked to exist
  // when it is made), so one line tells of each clip.
  if (!chunk && data) {
    const std::string why = data->empty() ? "empty file" : std::string(Mix_GetError());
    Orvek::Utility::Log::Warning("Sound clip unreadable: {0} ({1})", path, why);
  }
  // A null is stored too, so a bad clip is read and reported once.
  clips_[path] = chunk;
  return chunk;
}

void AudioPlayer::PlayOneShot(const std::string& path, float volume) {
  if (!open_) return;
  Mix_Chunk* chunk = Load(path);
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, 0);
  // Set on the channel, not the chunk, so overlapping plays of one clip keep their own loudness:
  // 0.5 x master 0.5 x 128 gives 32. With all channels busy the sound is dropped.
  if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::clamp(volume * master_, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Takes effect from the next PlayOneShot; sounds already running keep their level.
void AudioPlayer::SetMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace Orvek::Platform::Sdl
