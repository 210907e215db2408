#include "window/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/media/VideoPlayback.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RawImageView.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiMask.h"

namespace nuko {

namespace {
SDL_Color toSdl(Color c, float alpha) {
  auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha)};
}

// The lit word of a read-along subtitle: warm, and bright enough to read.
constexpr Color kHighlight{1.0f, 0.78f, 0.25f, 1.0f};

int ttfAlign(const std::string& a) {
  if (a == "left") return TTF_WRAPPED_ALIGN_LEFT;
  if (a == "right") return TTF_WRAPPED_ALIGN_RIGHT;
  return TTF_WRAPPED_ALIGN_CENTER;
}

// The picture a video playback on the parent shows in this image, if any.
const VideoPlayback* videoOf(const SceneNode& node) {
  if (node.getComponent<VideoPlayback>() || !node.parent()) return nullptr;
  auto* v = node.parent()->getComponent<VideoPlayback>();
  return v && v->isActiveAndEnabled() ? v : nullptr;
}
}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer& renderer, Runtime& runtime)
    : renderer_(renderer),
      runtime_(runtime),
      pictures_(renderer, runtime.resources(), runtime.log()),
      texts_(renderer, runtime.log()) {
  // A GPU scales as it draws; SDL's software renderer scales on the CPU.
  SDL_RendererInfo info{};
  scaleOnce_ = SDL_GetRendererInfo(&renderer, &info) == 0 && info.name &&
               std::string_view(info.name) == "software";
}

void SceneDrawer::draw(const Letterbox& box) {
  box_ = box;
  SDL_GetRendererOutputSize(&renderer_, &outputWidth_, &outputHeight_);
  SDL_RenderSetClipRect(&renderer_, nullptr);
  if (record_) {
    record_->items.clear();
    record_->width = outputWidth_;
    record_->height = outputHeight_;
    const Vec2 a = box.toWindow({0, 0});
    const Vec2 b = box.toWindow({box.screenWidth, box.screenHeight});
    record_->designArea = {a.x, a.y, b.x - a.x, b.y - a.y};
    record_->box = box;
    record_->pictures = &pictures_;
  }
  SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 255);
  SDL_RenderClear(&renderer_);
  SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
  clipped_ = false;
  for (size_t i = 0; i < runtime_.roots().size(); ++i) drawTree(*runtime_.roots()[i], nullptr);
  SDL_RenderSetClipRect(&renderer_, nullptr);
  pictures_.endFrame();
  texts_.endFrame();
}

// A node, then its children, cut to the masks above them.
void SceneDrawer::drawTree(SceneNode& node, const SDL_Rect* clip) {
  if (!node.activeInHierarchy()) return;
  SDL_Rect own;
  if (auto* mask = node.getComponent<UiMask>(); mask && mask->isActiveAndEnabled()) {
    const auto rect = DesignSpace::nodeRect(node);
    if (!rect) return;
    const DesignQuad q = DesignQuad::of(node, *rect);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2& c : q.corner) {
      const Vec2 w = box_.toWindow(c);
      x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x),
      y1 = std::max(y1, w.y);
    }
    const SDL_Rect mine{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                        static_cast<int>(std::lround(x1 - x0)),
                        static_cast<int>(std::lround(y1 - y0))};
    if (clip) {
      if (!SDL_IntersectRect(clip, &mine, &own)) return;
    } else {
      own = mine;
    }
    // Nothing of a node cut to an empty rectangle shows.
    if (own.w <= 0 || own.h <= 0) return;
    clip = &own;
  }
  const bool same = clip ? clipped_ && SDL_RectEquals(clip, &clip_) : !clipped_;
  if (!same) {
    SDL_RenderSetClipRect(&renderer_, clip);
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
  }
  drawNode(node);
  for (size_t i = 0; i < node.children().size(); ++i) drawTree(*node.children()[i], clip);
}

void SceneDrawer::drawNode(SceneNode& node) {
  auto* graphic = node.getComponent<UiGraphic>();
  if (!graphic || !graphic->isActiveAndEnabled()) return;
  const float alpha = effectiveGroupAlpha(node);
  if (alpha <= 0) return;
  const SDL_Color color = toSdl(graphic->color(), alpha);
  if (color.a == 0) return;
  const auto rect = DesignSpace::nodeRect(node);
  if (!rect || rect->width == 0 || rect->height == 0) return;
  const DesignQuad quad = DesignQuad::of(node, *rect);

  if (auto* image = dynamic_cast<ImageView*>(graphic)) {
    image->clearDirty();
    if (const VideoPlayback* video = videoOf(node)) {
      if (const VideoPicture* pic = video->picture()) {
        const ImagePlacement at =
            placeImage(*rect, {static_cast<float>(pic->width), static_cast<float>(pic->height)},
                       image->aspect());
        const DesignQuad shown = DesignQuad::of(node, at.rect);
        drawTexture(pictures_.video(video->stream(), *pic), shown, at.part.x, at.part.y,
                    at.part.x + at.part.width, at.part.y + at.part.height, color);
        recordItem(node, DrawnItem::Kind::Video, shown,
                   {pic->width * at.part.width, pic->height * at.part.height});
        return;
      }
    }
    const auto& sprite = image->displayedSprite();
    // An image with no sprite is a plain colour (a panel, the night).
    if (!sprite) {
      fillQuad(quad, color);
      if (recordItem(node, DrawnItem::Kind::Colour, quad, {0, 0}))
        record_->items.back().opacity = color.a / 255.0f;
      return;
    }
    if (sprite->picture().empty()) return;
    const CachedTexture& t = pictures_.picture(sprite->picture());
    if (!t.shows()) return;
    const ImagePlacement at = image->placeIn(*rect);
    // The shown part of the sprite's rectangle of its picture, y upwards
    // from the bottom row.
    const Rect r = sprite->rect();
    const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    const float sx = r.x + r.width * at.part.x, sy = r.y + r.height * at.part.y;
    const float sw = r.width * at.part.width, sh = r.height * at.part.height;
    const DesignQuad shown = DesignQuad::of(node, at.rect);
    drawTexture(t, shown, sx / w, sy / h, (sx + sw) / w, (sy + sh) / h, color);
    if (recordItem(node, DrawnItem::Kind::Picture, shown, {sw, sh})) {
      record_->items.back().picture = sprite->picture();
      record_->items.back().sourceRect = {sx, sy, sw, sh};
    }
  } else if (auto* raw = dynamic_cast<RawImageView*>(graphic)) {
    if (!raw->texture() || raw->texture()->picture().empty()) return;
    const CachedTexture& t = pictures_.picture(raw->texture()->picture());
    drawTiled(t, quad, raw->uvRect(), color);
    if (t.shows()) {
      recordItem(node, DrawnItem::Kind::Tiled, quad,
                 {static_cast<float>(t.width), static_cast<float>(t.height)});
    }
  } else if (auto* label = dynamic_cast<TextLabel*>(graphic)) {
    if (label->text().empty()) return;
    const TextPlace at = place(*label, *rect);
    if (!at.texture->texture) return;
    drawTexture(*at.texture, DesignQuad::of(node, at.box), 0, 0, 1, 1, color);
    if (label->hasHighlight()) drawHighlight(node, *label, at, alpha);
    if (record_) recordText(node, *label, *rect, quad, at);
  }
}

bool SceneDrawer::recordItem(SceneNode& node, DrawnItem::Kind kind, const DesignQuad& quad,
                             Vec2 source) {
  if (!record_) return false;
  DrawnItem item;
  item.node = &node;
  item.kind = kind;
  item.source = source;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 4; ++i) {
    item.corner[i] = box_.toWindow(quad.corner[i]);
    x0 = std::min(x0, item.corner[i].x);
    y0 = std::min(y0, item.corner[i].y);
    x1 = std::max(x1, item.corner[i].x);
    y1 = std::max(y1, item.corner[i].y);
  }
  // What a mask cuts off is neither seen nor touched: only the part inside
  // the clipping rectangle is kept, and nothing when none is left.
  if (clipped_) {
    x0 = std::max(x0, static_cast<float>(clip_.x));
    y0 = std::max(y0, static_cast<float>(clip_.y));
    x1 = std::min(x1, static_cast<float>(clip_.x + clip_.w));
    y1 = std::min(y1, static_cast<float>(clip_.y + clip_.h));
    if (x1 <= x0 || y1 <= y0) return false;
  }
  item.bounds = {x0, y0, x1 - x0, y1 - y0};
  record_->items.push_back(std::move(item));
  return true;
}

// A text's lines as the drawer set them: each line's letters carried to the
// window, and how many lines of its font the rectangle holds (one at least:
// a rectangle as high as the letters is a one-line box).
void SceneDrawer::recordText(SceneNode& node, const TextLabel& label, Rect rect,
                             const DesignQuad& quad, const TextPlace& at) {
  if (!recordItem(node, DrawnItem::Kind::Text, quad, {at.box.width, at.box.height})) return;
  DrawnItem& item = record_->items.back();
  // The font's measures are texture pixels: at.unit of them to a unit of
  // the node's space.
  const TextMetrics m = texts_.metrics(label.text(), at.style);
  const float u = at.unit;
  const float skip = static_cast<float>(std::max(1, m.lineSkip)) / u;
  item.linesHeld = std::max(
      1, 1 + static_cast<int>(std::floor((rect.height - static_cast<float>(m.height) / u) / skip)));
  const float top = at.box.y + at.box.height;  // texture rows run down from here
  for (const TextLine& line : texts_.lines(label.text(), at.style)) {
    const float baseline = top - static_cast<float>(line.y + m.ascent) / u;
    const Rect letters{at.box.x + static_cast<float>(line.x) / u, baseline,
                       static_cast<float>(line.width) / u, static_cast<float>(m.capHeight) / u};
    const DesignQuad q = DesignQuad::of(node, letters);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2& c : q.corner) {
      const Vec2 w = box_.toWindow(c);
      x0 = std::min(x0, w.x);
      y0 = std::min(y0, w.y);
      x1 = std::max(x1, w.x);
      y1 = std::max(y1, w.y);
    }
    item.letters.push_back({x0, y0, x1 - x0, y1 - y0});
    item.lineBytes.emplace_back(line.begin, line.end);
    item.capHeight = y1 - y0;
  }
}

// Window pixels per unit of a node's space, in steps of a quarter octave: a
// text is set at the size it is seen (sharp on a large window), and a node
// growing or shrinking sets it again only a few times.
float SceneDrawer::pixelsPerUnit(const SceneNode& node) const {
  const Vec2 o = box_.toWindow(DesignQuad::of(node, {0, 0, 1, 1}).corner[0]);
  const Vec2 x = box_.toWindow(DesignQuad::of(node, {0, 0, 1, 1}).corner[1]);
  const float k = std::hypot(x.x - o.x, x.y - o.y);
  if (!(k > 1e-3f) || !std::isfinite(k)) return 1;
  return std::exp2(std::round(std::log2(k) * 4) / 4);
}

SceneDrawer::TextPlace SceneDrawer::place(const TextLabel& label, Rect rect) {
  TextPlace at;
  at.unit = pixelsPerUnit(label.node());
  at.style.size = std::max(1, static_cast<int>(std::lround(label.fontSize() * at.unit)));
  at.style.wrapWidth = label.wrap() ? std::max(1, static_cast<int>(rect.width * at.unit)) : 0;
  at.style.align = ttfAlign(label.alignment());
  at.texture = &texts_.text(label.text(), at.style);
  // The text's box inside the rectangle: aligned across, centred up and
  // down (it may stand out of a rectangle too small for it).
  const float tw = static_cast<float>(at.texture->width) / at.unit,
              th = static_cast<float>(at.texture->height) / at.unit;
  float x0 = rect.x + (rect.width - tw) / 2;
  if (at.style.align == TTF_WRAPPED_ALIGN_LEFT) x0 = rect.x;
  if (at.style.align == TTF_WRAPPED_ALIGN_RIGHT) x0 = rect.x + rect.width - tw;
  at.box = {x0, rect.y + (rect.height - th) / 2, tw, th};
  return at;
}

// The lit range, one cached piece per line it covers, laid over the white
// text where the piece's letters stand: the whole text stays one cached
// texture and a moving light costs a piece per word.
void SceneDrawer::drawHighlight(SceneNode& node, const TextLabel& label, const TextPlace& at,
                                float alpha) {
  const std::string& text = label.text();
  const int from = label.highlightOffset(), to = from + label.highlightLength();
  TextStyle pieceStyle = at.style;
  pieceStyle.wrapWidth = 0;
  pieceStyle.face = needsCjkFace(text) ? 1 : 0;
  const SDL_Color warm = toSdl(kHighlight, alpha * label.color().a);
  for (const TextLine& line : texts_.lines(text, at.style)) {
    const int b = std::max(from, line.begin), e = std::min(to, line.end);
    if (b >= e) continue;
    const CachedTexture& piece = texts_.text(text.substr(b, e - b), pieceStyle);
    if (!piece.texture) continue;
    // Placed by where the piece ends: a run measured up to a space would
    // not count the space's full advance.
    // (Texture pixels, at.unit to a unit of the node.)
    const float pw = static_cast<float>(piece.width) / at.unit,
                ph = static_cast<float>(piece.height) / at.unit;
    const float x =
        at.box.x +
        static_cast<float>(line.x + texts_.measure(text, pieceStyle, line.begin, e)) / at.unit - pw;
    // Texture rows run down from the top; the node's y runs up.
    const float y = at.box.y + at.box.height - static_cast<float>(line.y) / at.unit - ph;
    drawTexture(piece, DesignQuad::of(node, {x, y, pw, ph}), 0, 0, 1, 1, warm);
  }
}

int SceneDrawer::byteAt(const TextLabel& label, Vec2 local) {
  if (label.text().empty()) return -1;
  const auto rect = DesignSpace::nodeRect(label.node());
  if (!rect) return -1;
  const TextPlace at = place(label, *rect);
  if (!at.texture->texture) return -1;
  // Texture rows run down from the top of the box.
  return texts_.byteAt(
      label.text(), at.style,
      {(local.x - at.box.x) * at.unit, (at.box.y + at.box.height - local.y) * at.unit});
}

// u, v: fractions of the texture, v upwards from its bottom row.
void SceneDrawer::drawTexture(const CachedTexture& t, const DesignQuad& q, float u0, float v0,
                              float u1, float v1, SDL_Color color) {
  if (!t.shows()) return;
  auto clampUv = [](float f) { return std::clamp(f, 0.0f, 1.0f); };
  // A rectangle (turned or not, unmirrored) goes through the renderer's
  // blitter, far quicker in software than general triangles.
  Vec2 w[4];
  for (int i = 0; i < 4; ++i) w[i] = box_.toWindow(q.corner[i]);
  const Vec2 ex = w[1] - w[0], ey = w[3] - w[0];
  const float cross = ex.x * ey.y - ex.y * ey.x;
  if (std::fabs(ex.x * ey.x + ex.y * ey.y) < 1e-3f * (1 + std::fabs(cross)) && cross < 0) {
    const float width = std::hypot(ex.x, ex.y), height = std::hypot(ey.x, ey.y);
    const Vec2 c = (w[0] + w[2]) * 0.5f;
    const SDL_FRect dst{c.x - width / 2, c.y - height / 2, width, height};
    const float tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
    const float su0 = clampUv(u0) * tw, su1 = clampUv(u1) * tw;
    const float sv0 = (1 - clampUv(v1)) * th, sv1 = (1 - clampUv(v0)) * th;
    const SDL_Rect src{static_cast<int>(std::lround(su0)), static_cast<int>(std::lround(sv0)),
                       std::max(1, static_cast<int>(std::lround(su1 - su0))),
                       std::max(1, static_cast<int>(std::lround(sv1 - sv0)))};
    const double angle = std::atan2(ex.y, ex.x) * 180.0 / 3.14159265358979323846;
    if (angle == 0) {
      // Wholly outside the window or its mask's cut, it shows nothing:
      // neither drawn nor given a scaled copy (the frames of a story's strip
      // waiting beyond the edge).
      SDL_FRect seen{0, 0, static_cast<float>(outputWidth_), static_cast<float>(outputHeight_)};
      if (clipped_) {
        seen = {static_cast<float>(clip_.x), static_cast<float>(clip_.y),
                static_cast<float>(clip_.w), static_cast<float>(clip_.h)};
      }
      if (dst.x >= seen.x + seen.w || dst.y >= seen.y + seen.h || dst.x + dst.w <= seen.x ||
          dst.y + dst.h <= seen.y) {
        return;
      }
      // The software renderer scales a picture again on every draw: one
      // whose size holds still is drawn from a copy scaled once.
      const int iw = static_cast<int>(dst.w), ih = static_cast<int>(dst.h);
      if (scaleOnce_ && (iw != src.w || ih != src.h)) {
        if (const CachedTexture* copy = pictures_.scaled(t, src, iw, ih)) {
          copyUnturned(*copy, {0, 0, iw, ih},
                       {dst.x, dst.y, static_cast<float>(iw), static_cast<float>(ih)}, color);
          return;
        }
      }
      if (pictures_.whole(t)) copyUnturned(t, src, dst, color);
      return;
    }
    if (!pictures_.whole(t)) return;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t.texture, color.a);
    SDL_RenderCopyExF(&renderer_, t.texture, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
    return;
  }
  if (!pictures_.whole(t)) return;
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.texture, 255);
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = box_.toWindow(q.corner[i]);
    v[i].position = {p.x, p.y};
    v[i].color = color;
    v[i].tex_coord = {clampUv(us[i]), clampUv(1 - vs[i])};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(&renderer_, t.texture, v, 4, indices, 6);
}

void SceneDrawer::copyUnturned(const CachedTexture& t, const SDL_Rect& src, const SDL_FRect& dst,
                               SDL_Color color) {
  SDL_SetTextureColorMod(t.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(t.texture, color.a);
  const bool unscaled = static_cast<int>(dst.w) == src.w && static_cast<int>(dst.h) == src.h;
  // Opaque pixels drawn unfaded replace what is under them: no blending.
  // Drawn pixel for pixel, only the rows that are not all opaque blend.
  const int from = std::max(t.opaqueFrom, src.y), to = std::min(t.opaqueTo, src.y + src.h);
  if (color.a != 255 || to <= from || (!unscaled && !(from == src.y && to == src.y + src.h))) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(&renderer_, t.texture, &src, &dst);
    return;
  }
  if (!unscaled) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(&renderer_, t.texture, &src, &dst);
    return;
  }
  // Whole pixels, so that the bands meet without a gap.
  const float x = std::floor(dst.x), y = std::floor(dst.y);
  auto band = [&](int y0, int y1, SDL_BlendMode mode) {
    if (y1 <= y0) return;
    SDL_SetTextureBlendMode(t.texture, mode);
    const SDL_Rect part{src.x, y0, src.w, y1 - y0};
    const SDL_FRect at{x, y + static_cast<float>(y0 - src.y), static_cast<float>(src.w),
                       static_cast<float>(y1 - y0)};
    SDL_RenderCopyF(&renderer_, t.texture, &part, &at);
  };
  band(src.y, from, SDL_BLENDMODE_BLEND);
  band(from, to, SDL_BLENDMODE_NONE);
  band(to, src.y + src.h, SDL_BLENDMODE_BLEND);
}

void SceneDrawer::fillQuad(const DesignQuad& q, SDL_Color color) {
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = box_.toWindow(q.corner[i]);
    v[i].position = {p.x, p.y};
    v[i].color = color;
    v[i].tex_coord = {0, 0};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(&renderer_, nullptr, v, 4, indices, 6);
}

// A UV rectangle past 0..1 repeats the texture: one piece per tile it spans.
void SceneDrawer::drawTiled(const CachedTexture& t, const DesignQuad& q, Rect uv, SDL_Color color) {
  if (!t.shows() || uv.width <= 0 || uv.height <= 0) return;
  const float uEnd = uv.x + uv.width, vEnd = uv.y + uv.height;
  // A scroll far from the origin still draws a handful of pieces.
  if (uv.width > 16 || uv.height > 16) return;
  for (float u = uv.x; u < uEnd;) {
    const float uNext = std::min(uEnd, std::floor(u) + 1);
    for (float v = uv.y; v < vEnd;) {
      const float vNext = std::min(vEnd, std::floor(v) + 1);
      const DesignQuad piece = q.part((u - uv.x) / uv.width, (v - uv.y) / uv.height,
                                      (uNext - uv.x) / uv.width, (vNext - uv.y) / uv.height);
      const float tu = std::floor(u), tv = std::floor(v);
      drawTexture(t, piece, u - tu, v - tv, uNext - tu, vNext - tv, color);
      v = vNext;
    }
    u = uNext;
  }
}

}  // namespace nuko
