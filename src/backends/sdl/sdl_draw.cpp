/*
 * Turns a list of draw items into pixels, through the SDL renderer or by writing straight into a
 * 32-bit surface. Draw picks the area to repaint by comparing the items with the last frame's,
 * clears it, then paints the items that touch it in list order. Text lines are rendered once in
 * white, cached by content and size, and tinted when drawn. The text measurer and the drawer round
 * font sizes the same way, so layout agrees with the picture. The current clip is kept both in the
 * renderer and in the drawer, because direct writes bypass SDL's own clipping.
 */
#include "backends/sdl/sdl_draw.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace Orvek::Platform::Sdl {

namespace {

SDL_Color ToColor(const Utility::Rgba& c) {
  // Out-of-range channels are clamped before scaling, since converting them to a byte unclamped
  // would give a wrong colour. The added half rounds to nearest: 0.5 becomes 128.
  auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Measuring and drawing must both go through this rounding, or text would be laid out at one size
// and drawn at another. A size of 0.3 rounds to 0 and is raised to 1.
int PixelSize(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize))); }

// The marker byte before each run records its weight and also separates the runs, so "ab" then "c"
// gets a different key from "a" then "bc", though both read the same.
std::string RunsKey(const std::vector<StyledRun>& runs, int size) {
  std::string key = std::to_string(size);
  for (const auto& r : runs) {
    key += r.bold ? '\x02' : '\x01';
    key += r.text;
  }
  return key;
}

// The point p turned by quarter turns (counter-clockwise on screen) about c.
SDL_FPoint Turn(SDL_FPoint p, SDL_FPoint c, int quarterTurns) {
  float dx = p.x - c.x, dy = p.y - c.y;
  // Masking with 3 reduces any count to 0 to 3 turns, negative ones too: -1 becomes 3.
  for (int i = 0; i < (quarterTurns & 3); ++i) {
    // Screen y points down, so a counter-clockwise turn maps (dx, dy) to (dy, -dx).
    float t = dx;
    // One pass takes (10, 0), right of the centre, to (0, -10), above it on screen.
    dx = dy;
    dy = -t;
  }
  return {c.x + dx, c.y + dy};
}

}  // namespace

float SdlTextMetrics::RunWidth(std::string_view text, bool bold, float fontSize) {
  TTF_Font* font = fonts_.Get(PixelSize(fontSize), bold);
  if (!font || text.empty()) return 0;
  int w = 0, h = 0;
  // SDL_ttf wants a terminated string, which a string_view does not promise, hence the copy.
  std::string s(text);
  if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

float SdlTextMetrics::LineHeight(float fontSize) {
  TTF_Font* font = fonts_.Get(PixelSize(fontSize), false);
  // With no font there is still a usable line height, so layout does not collapse; RunWidth gives
  // 0 in that case.
  return font ? static_cast<float>(TTF_FontLineSkip(font)) : fontSize * 1.2f;
}

namespace {

// Edges on whole pixels: rectangles that share an edge meet exactly, and a gap of a
// pixel between two (a grid line) stays a pixel wherever it falls. The bias makes an
// edge a hair off a half pixel round the same way as its neighbour a pixel away.
int SnapEdge(float v) { return static_cast<int>(std::floor(v + 0.5f + 1e-3f)); }
SDL_FRect SnapToPixels(SDL_FRect r) {
  // The size comes from the two snapped edges, not from rounding the width. With x 0.4 and width
  // 1.2 the edges land on 0 and 2, so the width is 2, and a neighbour starting at 1.6 also starts
  // at 2.
  const int x0 = SnapEdge(r.x), y0 = SnapEdge(r.y);
  return {float(x0), float(y0), float(SnapEdge(r.x + r.w) - x0), float(SnapEdge(r.y + r.h) - y0)};
}

}  // namespace

void FillRoundedRect(SDL_Renderer* renderer, SDL_FRect rect, float radius, SDL_Color color) {
  radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
  if (radius < 0.5f) {
    rect = SnapToPixels(rect);
    // A sliver whose edges snap to the same pixel has no area left and is dropped.
    if (rect.w <= 0 || rect.h <= 0) return;
    // Opaque fills skip blending, which the software renderer does per pixel.
    SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer, &rect);
    // Blending is put back for whatever is drawn next; the fan below sets no mode of its own.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return;
  }
  // A convex outline (8 steps per corner) filled as a fan from the centre.
  const int steps = 8;
  const float pi = 3.14159265f;
  std::vector<SDL_Vertex> verts;
  SDL_FPoint centre{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  verts.push_back({centre, color, {0, 0}});
  const SDL_FPoint corners[4] = {{rect.x + rect.w - radius, rect.y + radius},
                                 {rect.x + radius, rect.y + radius},
                                 {rect.x + radius, rect.y + rect.h - radius},
                                 {rect.x + rect.w - radius, rect.y + rect.h - radius}};
  for (int c = 0; c < 4; ++c) {
    for (int s = 0; s <= steps; ++s) {
      // Corner c covers the angles from c * 90 to c * 90 + 90 degrees, starting at the top right,
      // so the corners array must keep its order. The sine is subtracted because y points down.
      // Corner 1, step 4 is 135 degrees, up and to the left.
      float a = (c * 90.0f + s * 90.0f / steps) * pi / 180.0f;
      verts.push_back({{corners[c].x + radius * std::cos(a), corners[c].y - radius * std::sin(a)}, color, {0, 0}});
    }
  }
  std::vector<int> indices;
  const int rim = static_cast<int>(verts.size()) - 1;
  for (int i = 1; i <= rim; ++i) {
    indices.push_back(0);
    indices.push_back(i);
    // The last triangle closes the outline by going back to vertex 1. Four corners of 9 points
    // make 36 rim vertices, so triangle 36 uses 0, 36 and 1.
    indices.push_back(i == rim ? 1 : i + 1);
  }
  SDL_RenderGeometry(renderer, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

namespace {

// The byte a channel of a 32-bit pixel sits in, or -1 when the mask is not one whole byte.
int ChannelByte(Uint32 mask) {
  // Masks describe the pixel as a number, while the direct writes address bytes in memory. Mask
  // 0x0000FF00 is byte 1 on a little-endian machine and byte 2 on a big-endian one.
  for (int i = 0; i < 4; ++i)
    if (mask == (0xFFu << (8 * i))) return SDL_BYTEORDER == SDL_LIL_ENDIAN ? i : 3 - i;
  return -1;
}

SDL_Rect Unite(const SDL_Rect& a, const SDL_Rect& b) {
  // An empty rectangle counts as nothing at all, so a running union can start from zeros without
  // stretching to the origin.
  if (SDL_RectEmpty(&a)) return b;
  if (SDL_RectEmpty(&b)) return a;
  SDL_Rect r;
  SDL_UnionRect(&a, &b, &r);
  return r;
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect r{0, 0, 0, 0};
  if (!SDL_IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
  return r;
}

// The whole pixels a rectangle touches, a pixel more each way for edges that round outward.
SDL_Rect Cover(const SDL_FRect& r) {
  // An x of 10.2 with width 5 gives edges 9 and 17, a width of 8. Too large an extent costs a few
  // repainted pixels; too small a one would leave old pixels behind.
  const int x0 = static_cast<int>(std::floor(r.x)) - 1, y0 = static_cast<int>(std::floor(r.y)) - 1;
  const int x1 = static_cast<int>(std::ceil(r.x + r.w)) + 1, y1 = static_cast<int>(std::ceil(r.y + r.h)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

// A box turned an odd number of quarter turns about its centre swaps its sides.
SDL_FRect TurnBox(SDL_FRect r, int quarterTurns) {
  // A 100 by 20 box at (0, 0) becomes 20 by 100 at (40, -40), with its centre still at (50, 10).
  if (quarterTurns & 1) r = {r.x + (r.w - r.h) * 0.5f, r.y + (r.h - r.w) * 0.5f, r.h, r.w};
  return r;
}

}  // namespace

Drawer::Drawer(SDL_Renderer* renderer, FontCache& fonts, ByteReader reader, SDL_Surface* direct)
    : renderer_(renderer), direct_(nullptr), fonts_(fonts), sprites_(renderer, std::move(reader)) {
  // Each early return leaves direct_ null, and drawing then goes through the renderer instead.
  if (!direct || direct->format->BytesPerPixel != 4) return;
  const SDL_PixelFormat* f = direct->format;
  const int r = ChannelByte(f->Rmask), g = ChannelByte(f->Gmask), b = ChannelByte(f->Bmask);
  if (r < 0 || g < 0 || b < 0) return;
  // The four byte positions 0 to 3 add up to 6, so a format without an alpha mask has its spare
  // byte at 6 minus the others: 2, 1 and 0 leave 3.
  const int a = f->Amask ? ChannelByte(f->Amask) : 6 - r - g - b;
  if (a < 0 || r + g + b + a != 6) return;
  direct_ = direct;
  red_ = r, green_ = g, blue_ = b, alpha_ = a;
}

// The cached textures belong to the borrowed renderer, so the renderer must outlive the drawer.
Drawer::~Drawer() {
  for (auto& [key, line] : lines_) FreeLine(line);
}

SDL_Rect Drawer::Draw(const std::vector<DrawItem>& items, Utility::Rgba clearColor, bool reuse) {
  // Counted before anything else, because Line stamps the entries it touches with this number,
  // already while extents are measured.
  ++frame_;
  SDL_Color bg = ToColor(clearColor);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const SDL_Rect whole{0, 0, width, height};
  SDL_Rect region = whole;
  std::vector<SDL_Rect> extents;
  if (reuse) {
    std::vector<std::uint64_t> looks;
    looks.reserve(items.size());
    extents.reserve(items.size());
    for (const auto& item : items) {
      looks.push_back(DrawItemFingerprint(item));
      // Measuring a text item also renders or refreshes its cached lines, so text that stays on
      // screen without being repainted does not age out.
      extents.push_back(Extent(item));
    }
    // Items are matched by place in the list: a list that grew or shrank is drawn whole.
    if (items.size() == lastLooks_.size() && clearColor == lastClear_ && width == lastWidth_ && height == lastHeight_) {
      region = {0, 0, 0, 0};
      // Both the old and the new extent of a changed item are needed: the old one to erase what it
      // left, the new one to show it.
      for (std::size_t i = 0; i < items.size(); ++i)
        if (looks[i] != lastLooks_[i]) region = Unite(region, Unite(lastExtents_[i], extents[i]));
      region = Intersect(region, whole);
    }
    lastLooks_ = std::move(looks);
    lastExtents_ = extents;
    lastClear_ = clearColor;
    lastWidth_ = width, lastHeight_ = height;
  } else {
    // Forgets the last frame. The width of -1 cannot match a real output, so the next call with
    // reuse repaints everything, even when both lists are empty.
    lastLooks_.clear();
    lastExtents_.clear();
    lastWidth_ = lastHeight_ = -1;
  }
  // Nothing changed, so the target is left untouched.
  if (SDL_RectEmpty(&region)) return region;
  const bool partial = !SDL_RectEquals(&region, &whole);
  SDL_RenderSetClipRect(renderer_, partial ? &region : nullptr);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  if (partial) {
    // Clearing ignores the clip; a fill keeps to it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &region);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  } else {
    SDL_RenderClear(renderer_);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (item.color.a <= 0.0f) continue;
    // Unchanged items that overlap the region are painted again, since the clear wiped them too.
    // The extents are filled whenever partial is true, because only the reuse branch shrinks the
    // region.
    if (partial && !SDL_HasIntersection(&extents[i], &region)) continue;
    if (item.clipped) {
      SDL_Rect clip{static_cast<int>(std::floor(item.clip.x)), static_cast<int>(std::floor(item.clip.y)),
                    static_cast<int>(std::ceil(item.clip.width)), static_cast<int>(std::ceil(item.clip.height))};
      // Without this an item's own clip would replace the region's, and translucent items would
      // blend a second time over pixels that were not cleared.
      if (partial) clip = Intersect(clip, region);
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(renderer_, &clip);
      // FillDirect and BlitDirect read this copy of the clip, so it must change together with the
      // renderer's.
      clipped_ = true;
      clip_ = clip;
    } else {
      SDL_RenderSetClipRect(renderer_, partial ? &region : nullptr);
      clipped_ = partial;
      clip_ = region;
    }
    if (item.kind == DrawItem::Kind::Image)
      DrawImage(item);
    else
      DrawText(item);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipped_ = false;
  // Runs after the items are drawn, as it may free entries that pointers from Line refer to.
  Evict();
  return region;
}

SDL_Rect Drawer::Extent(const DrawItem& item) {
  if (item.color.a <= 0.0f) return {0, 0, 0, 0};
  SDL_Rect e{0, 0, 0, 0};
  if (item.kind == DrawItem::Kind::Image) {
    e = Cover(TurnBox({item.rect.x, item.rect.y, item.rect.width, item.rect.height}, item.quarterTurns));
  } else {
    const int size = PixelSize(item.fontSize);
    for (const auto& l : item.lines) {
      const LineTexture* tex = Line(l.runs, size);
      if (!tex || !tex->texture) continue;
      // LineBox has already moved the box's centre with the item; what remains is to swap the
      // sides for the combined turns.
      e = Unite(e, Cover(TurnBox(LineBox(item, l, *tex), item.quarterTurns + l.quarterTurns)));
    }
  }
  if (item.clipped) e = Intersect(e, Cover({item.clip.x, item.clip.y, item.clip.width, item.clip.height}));
  return e;
}

void Drawer::DrawImage(const DrawItem& item) {
  SDL_Color c = ToColor(item.color);
  SDL_FRect r{item.rect.x, item.rect.y, item.rect.width, item.rect.height};
  if (item.sprite.empty()) {
    // A turned rectangle covers the same area with its sides swapped.
    if (item.quarterTurns & 1) r = {r.x + (r.w - r.h) * 0.5f, r.y + (r.h - r.w) * 0.5f, r.h, r.w};
    Fill(r, item.cornerRadius, c);
    return;
  }
  SDL_Texture* tex = sprites_.Get(item.sprite, static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h)));
  if (!tex) return;
  // The tint is state on a cached texture that items of other colours may share, so it is set
  // before each copy.
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  Copy(tex, r, item.quarterTurns);
}

// Returns a pointer into the cache. Adding entries to an unordered_map does not move the others,
// so the pointer holds until Evict erases that entry.
Drawer::LineTexture* Drawer::Line(const std::vector<StyledRun>& runs, int pixelSize) {
  std::string key = RunsKey(runs, pixelSize);
  auto it = lines_.find(key);
  if (it != lines_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  // Render every run white and join them; the colour is applied at draw time.
  std::vector<SDL_Surface*> parts;
  int width = 0, height = 0;
  for (const auto& run : runs) {
    TTF_Font* font = fonts_.Get(pixelSize, run.bold);
    if (!font || run.text.empty()) continue;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) continue;
    parts.push_back(s);
    width += s->w;
    height = std::max(height, s->h);
  }
  LineTexture line;
  line.lastUsed = frame_;
  if (width > 0 && height > 0) {
    SDL_Surface* joined = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (joined) {
      SDL_FillRect(joined, nullptr, SDL_MapRGBA(joined->format, 255, 255, 255, 0));
      int x = 0;
      for (SDL_Surface* s : parts) {
        // Copies each glyph's alpha as it is instead of blending it into the transparent
        // background. Runs are placed left to right and aligned at the top.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, 0, s->w, s->h};
        SDL_BlitSurface(s, nullptr, joined, &dst);
        x += s->w;
      }
      line.texture = SDL_CreateTextureFromSurface(renderer_, joined);
      if (line.texture) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
      line.width = width;
      line.height = height;
      // In direct mode the cache entry takes over the surface, and FreeLine releases it later.
      if (direct_)
        line.pixels = joined;
      else
        SDL_FreeSurface(joined);
    }
  }
  for (SDL_Surface* s : parts) SDL_FreeSurface(s);
  // A line that could not be rendered is stored too, with a null texture, so it is not retried on
  // each frame; callers must check for that.
  return &(lines_[key] = line);
}

SDL_FRect Drawer::LineBox(const DrawItem& item, const DrawTextLine& l, const LineTexture& tex) const {
  const SDL_FPoint centre{item.rect.x + item.rect.width * 0.5f, item.rect.y + item.rect.height * 0.5f};
  // The line's box in the unturned item, then its centre turned with the item.
  SDL_FRect box{item.rect.x + l.x, item.rect.y + l.y, static_cast<float>(tex.width), static_cast<float>(tex.height)};
  if (l.height > 0) {
    // A cell of vertical text: centred in its box, turned on its own if sideways.
    box.x += (l.width - box.w) * 0.5f;
    box.y += (l.height - box.h) * 0.5f;
  } else if (item.lineHeight > 0) {
    box.y += (item.lineHeight - box.h) * 0.5f;
  }
  // Only the centre turns; the box keeps its unturned size, and the drawing call turns the image
  // about that centre. In a 100 by 40 item at the origin, a line centred at (20, 20) moves to (50,
  // 50) after one turn.
  SDL_FPoint mid = Turn({box.x + box.w * 0.5f, box.y + box.h * 0.5f}, centre, item.quarterTurns);
  box.x = mid.x - box.w * 0.5f;
  box.y = mid.y - box.h * 0.5f;
  return box;
}

void Drawer::DrawText(const DrawItem& item) {
  SDL_Color c = ToColor(item.color);
  const int size = PixelSize(item.fontSize);
  for (const auto& l : item.lines) {
    LineTexture* tex = Line(l.runs, size);
    if (!tex || !tex->texture) continue;
    SDL_SetTextureColorMod(tex->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex->texture, c.a);
    const SDL_FRect box = LineBox(item, l, *tex);
    // The turns add up: an item turned 3 times with a line turned once is upright again.
    const int turns = (item.quarterTurns + l.quarterTurns) & 3;
    if (direct_ && tex->pixels)
      BlitDirect(tex->pixels, box, c, turns);
    else
      Copy(tex->texture, box, turns);
  }
}

// SDL's angles run clockwise, hence the minus. The null centre makes it turn about the middle of
// dst, which is what LineBox expects.
void Drawer::Copy(SDL_Texture* texture, const SDL_FRect& dst, int quarterTurns) {
  // The rotating copy costs a temporary surface per call in software: use it only
  // for turned items.
  if ((quarterTurns & 3) == 0)
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  else
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -90.0 * (quarterTurns & 3), nullptr, SDL_FLIP_NONE);
}

void Drawer::Fill(SDL_FRect rect, float radius, SDL_Color color) {
  if (direct_)
    FillDirect(rect, radius, color);
  else
    FillRoundedRect(renderer_, rect, radius, color);
}

void Drawer::FillDirect(SDL_FRect rect, float radius, SDL_Color color) {
  SDL_RenderFlush(renderer_);  // earlier queued draws land first
  SDL_Surface* s = direct_;
  int x0 = SnapEdge(rect.x), x1 = SnapEdge(rect.x + rect.w);
  int y0 = SnapEdge(rect.y), y1 = SnapEdge(rect.y + rect.h);
  int cx0 = 0, cy0 = 0, cx1 = s->w, cy1 = s->h;
  // Raw writes ignore the renderer's clip, so the limits are applied here, within the surface's
  // bounds.
  if (clipped_) {
    cx0 = std::max(cx0, clip_.x), cy0 = std::max(cy0, clip_.y);
    cx1 = std::min(cx1, clip_.x + clip_.w), cy1 = std::min(cy1, clip_.y + clip_.h);
  }
  radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
  const Uint32 pixel = SDL_MapRGBA(s->format, color.r, color.g, color.b, 255);
  for (int y = std::max(y0, cy0); y < std::min(y1, cy1); ++y) {
    int inset = 0;
    if (radius >= 0.5f) {
      // Distance into the corner's square, measured at the pixel row's centre.
      float dy = std::max(0.0f, std::max(rect.y + radius - (y + 0.5f), (y + 0.5f) - (rect.y + rect.h - radius)));
      // With radius 8 and the top edge at 0, row 0 has dy 7.5, so the inset is 8 - 2.78, rounded
      // to 5; by row 7 it is 0.
      if (dy > 0) inset = static_cast<int>(std::lround(radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy))));
    }
    int a = std::max(x0 + inset, cx0), b = std::min(x1 - inset, cx1);
    // The insets or the clip can leave a row with no pixels, and the fill below needs its start
    // before its end.
    if (a >= b) continue;
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    if (color.a == 255) {
      std::fill(row + a, row + b, pixel);
      continue;
    }
    // Blend over what is there.
    const unsigned alpha = color.a, inv = 255 - alpha;
    const unsigned r = color.r * alpha, g = color.g * alpha, bl = color.b * alpha;
    for (Uint8* d = reinterpret_cast<Uint8*>(row + a); d < reinterpret_cast<Uint8*>(row + b); d += 4) {
      // Adding 127 rounds the division to nearest. Colour 200 at alpha 128 over 100 gives 38427 /
      // 255, which is 150.
      d[red_] = static_cast<Uint8>((r + d[red_] * inv + 127) / 255);
      d[green_] = static_cast<Uint8>((g + d[green_] * inv + 127) / 255);
      d[blue_] = static_cast<Uint8>((bl + d[blue_] * inv + 127) / 255);
      d[alpha_] = static_cast<Uint8>(alpha + (d[alpha_] * inv + 127) / 255);
    }
  }
}

void Drawer::BlitDirect(SDL_Surface* image, const SDL_FRect& box, SDL_Color color, int quarterTurns) {
  // Sprites still go through the renderer's queue, so without the flush an earlier one could land
  // on top of this text.
  SDL_RenderFlush(renderer_);
  SDL_Surface* s = direct_;
  const int q = quarterTurns & 3;
  const int sw = image->w, sh = image->h;
  const int dw = (q & 1) ? sh : sw, dh = (q & 1) ? sw : sh;
  // Centres the turned image on the box. A 40 by 10 line in a box at (0, 0), turned once, is 10 by
  // 40 and starts at (15, -15).
  const int x0 = static_cast<int>(std::lround(box.x + box.w * 0.5f - dw * 0.5f));
  const int y0 = static_cast<int>(std::lround(box.y + box.h * 0.5f - dh * 0.5f));
  int cx0 = 0, cy0 = 0, cx1 = s->w, cy1 = s->h;
  if (clipped_) {
    cx0 = std::max(cx0, clip_.x), cy0 = std::max(cy0, clip_.y);
    cx1 = std::min(cx1, clip_.x + clip_.w), cy1 = std::min(cy1, clip_.y + clip_.h);
  }
  // The image is RGBA32 (bytes r, g, b, a); the target has its own channel order.
  const int ya = std::max(y0, cy0), yb = std::min(y0 + dh, cy1);
  const int xa = std::max(x0, cx0), xb = std::min(x0 + dw, cx1);
  for (int y = ya; y < yb; ++y) {
    Uint8* drow = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    const int ty = y - y0;
    for (int x = xa; x < xb; ++x) {
      const int tx = x - x0;
      // Each target pixel looks up its source, so a turn leaves no gaps. With one turn and a
      // 40-pixel-wide image, the top left target pixel reads source x 39, y 0: the text's right
      // end is at the top.
      int sx = tx, sy = ty;
      if (q == 1)
        sx = sw - 1 - ty, sy = tx;  // counter-clockwise
      else if (q == 2)
        sx = sw - 1 - tx, sy = sh - 1 - ty;
      else if (q == 3)
        sx = ty, sy = sh - 1 - tx;  // clockwise
      const Uint8* p =
          static_cast<const Uint8*>(image->pixels) + static_cast<std::ptrdiff_t>(sy) * image->pitch + sx * 4;
      // The glyph's coverage times the tint's alpha. White source pixels then take exactly the
      // tint's colour below.
      const unsigned a = (p[3] * color.a + 127) / 255;
      if (a == 0) continue;
      Uint8* d = drow + x * 4;
      const unsigned inv = 255 - a;
      d[red_] = static_cast<Uint8>(((p[0] * color.r + 127) / 255 * a + d[red_] * inv + 127) / 255);
      d[green_] = static_cast<Uint8>(((p[1] * color.g + 127) / 255 * a + d[green_] * inv + 127) / 255);
      d[blue_] = static_cast<Uint8>(((p[2] * color.b + 127) / 255 * a + d[blue_] * inv + 127) / 255);
      d[alpha_] = static_cast<Uint8>(a + (d[alpha_] * inv + 127) / 255);
    }
  }
}

// Entries hold raw pointers with no destructor of their own, so this must run before one is
// erased.
void Drawer::FreeLine(LineTexture& line) {
  if (line.texture) SDL_DestroyTexture(line.texture);
  if (line.pixels) SDL_FreeSurface(line.pixels);
  line.texture = nullptr;
  line.pixels = nullptr;
}

void Drawer::Evict() {
  // Lines unused for a few seconds go; the board's texts stay warm while shown.
  if (lines_.size() < 2048) return;
  for (auto it = lines_.begin(); it != lines_.end();) {
    // The age is counted in Draw calls: at frame 500 an entry last used at 379 goes, and one used
    // at 380 stays. The cache can therefore exceed 2048 entries while they are all recent.
    if (frame_ - it->second.lastUsed > 120) {
      FreeLine(it->second);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace Orvek::Platform::Sdl
