#include "backends/sdl/sdl_resources.h"

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "base/log.h"

namespace Orvek::Platform::Sdl {

namespace {
// Resource paths usually carry no extension, so SVG is told by its content.
bool LooksLikeSvg(const std::string& bytes) {
  std::string_view head(bytes.data(), std::min<std::size_t>(bytes.size(), 512));
  return head.find("<svg") != std::string_view::npos;
}
}  // namespace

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
  const bool svg = LooksLikeSvg(src->second);
  // Bitmaps do not depend on the drawn size.
  auto key = svg ? std::make_tuple(path, std::max(1, width), std::max(1, height)) : std::make_tuple(path, 0, 0);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  SDL_RWops* rw = SDL_RWFromConstMem(src->second.data(), static_cast<int>(src->second.size()));
  SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, std::get<1>(key), std::get<2>(key)) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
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
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : clips_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
}

Mix_Chunk* AudioPlayer::Load(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (auto data = reader_(path)) {
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    chunk = Mix_LoadWAV_RW(rw, 1);
  }
  if (!chunk) Orvek::Utility::Log::Warning("Sound clip unreadable: {0}", path);
  clips_[path] = chunk;
  return chunk;
}

void AudioPlayer::PlayOneShot(const std::string& path, float volume) {
  if (!open_) return;
  Mix_Chunk* chunk = Load(path);
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::clamp(volume * master_, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void AudioPlayer::SetMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace Orvek::Platform::Sdl
