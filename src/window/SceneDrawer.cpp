#include "window/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/media/VideoPlayback.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RawImageView.h"
#include "platform/ui/TextLabel.h"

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
      texts_(renderer, runtime.log()) {}

void SceneDrawer::draw(const Letterbox& box) {
  box_ = box;
  if (record_) {
    record_->items.clear();
    SDL_GetRendererOutputSize(&renderer_, &record_->width, &record_->height);
    const Vec2 a = box.toWindow({0, 0});
    const Vec2 b = box.toWindow({DesignSpace::kWidth, DesignSpace::kHeight});
    record_->designArea = {a.x, a.y, b.x - a.x, b.y - a.y};
    record_->box = box;
    record_->pictures = &pictures_;
  }
  SDL_SetRenderDrawColor(&renderer_, 0, 0, 0, 255);
  SDL_RenderClear(&renderer_);
  for (size_t i = 0; i < runtime_.roots().size(); ++i) {
    runtime_.roots()[i]->walk([this](SceneNode& n) {
      drawNode(n);
      return true;
    });
  }
  pictures_.endFrame();
  texts_.endFrame();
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
        drawTexture(pictures_.video(video->stream(), *pic), quad, 0, 0, 1, 1, color);
        recordItem(node, DrawnItem::Kind::Video, quad,
                   {static_cast<float>(pic->width), static_cast<float>(pic->height)});
        return;
      }
    }
    const auto& sprite = image->displayedSprite();
    if (!sprite || sprite->picture().empty()) return;
    const CachedTexture& t = pictures_.picture(sprite->picture());
    if (!t.texture) return;
    // The sprite's rectangle of its picture, y upwards from the bottom row.
    Rect r = sprite->rect();
    const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    drawTexture(t, quad, r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h, color);
    recordItem(node, DrawnItem::Kind::Picture, quad, {r.width, r.height});
    if (record_) {
      record_->items.back().picture = sprite->picture();
      record_->items.back().sourceRect = r;
    }
  } else if (auto* raw = dynamic_cast<RawImageView*>(graphic)) {
    if (!raw->texture() || raw->texture()->picture().empty()) return;
    const CachedTexture& t = pictures_.picture(raw->texture()->picture());
    drawTiled(t, quad, raw->uvRect(), color);
    if (t.texture) {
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

void SceneDrawer::recordItem(SceneNode& node, DrawnItem::Kind kind, const DesignQuad& quad,
                             Vec2 source) {
  if (!record_) return;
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
  item.bounds = {x0, y0, x1 - x0, y1 - y0};
  record_->items.push_back(std::move(item));
}

// A text's lines as the drawer set them: each line's letters carried to the
// window, and how many lines of its font the rectangle holds (one at least:
// a rectangle as high as the letters is a one-line box).
void SceneDrawer::recordText(SceneNode& node, const TextLabel& label, Rect rect,
                             const DesignQuad& quad, const TextPlace& at) {
  recordItem(node, DrawnItem::Kind::Text, quad, {at.box.width, at.box.height});
  DrawnItem& item = record_->items.back();
  const TextMetrics m = texts_.metrics(label.text(), at.style);
  const float skip = static_cast<float>(std::max(1, m.lineSkip));
  item.linesHeld = std::max(
      1, 1 + static_cast<int>(std::floor((rect.height - static_cast<float>(m.height)) / skip)));
  const float top = at.box.y + at.box.height;  // texture rows run down from here
  for (const TextLine& line : texts_.lines(label.text(), at.style)) {
    const float baseline = top - static_cast<float>(line.y + m.ascent);
    const Rect letters{at.box.x + static_cast<float>(line.x), baseline,
                       static_cast<float>(line.width), static_cast<float>(m.capHeight)};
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

SceneDrawer::TextPlace SceneDrawer::place(const TextLabel& label, Rect rect) {
  TextPlace at;
  at.style.size = std::max(1, static_cast<int>(std::lround(label.fontSize())));
  at.style.wrapWidth = label.wrap() ? std::max(1, static_cast<int>(rect.width)) : 0;
  at.style.align = ttfAlign(label.alignment());
  at.texture = &texts_.text(label.text(), at.style);
  // The text's box inside the rectangle: aligned across, centred up and
  // down (it may stand out of a rectangle too small for it).
  const float tw = static_cast<float>(at.texture->width),
              th = static_cast<float>(at.texture->height);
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
    const float x =
        at.box.x +
        static_cast<float>(line.x + texts_.measure(text, pieceStyle, line.begin, e) - piece.width);
    // Texture rows run down from the top; design y runs up.
    const float y =
        at.box.y + at.box.height - static_cast<float>(line.y) - static_cast<float>(piece.height);
    drawTexture(piece,
                DesignQuad::of(node, {x, y, static_cast<float>(piece.width),
                                      static_cast<float>(piece.height)}),
                0, 0, 1, 1, warm);
  }
}

int SceneDrawer::byteAt(const TextLabel& label, Vec2 local) {
  if (label.text().empty()) return -1;
  const auto rect = DesignSpace::nodeRect(label.node());
  if (!rect) return -1;
  const TextPlace at = place(label, *rect);
  if (!at.texture->texture) return -1;
  // Texture rows run down from the top of the box.
  return texts_.byteAt(label.text(), at.style,
                       {local.x - at.box.x, at.box.y + at.box.height - local.y});
}

// u, v: fractions of the texture, v upwards from its bottom row.
void SceneDrawer::drawTexture(const CachedTexture& t, const DesignQuad& q, float u0, float v0,
                              float u1, float v1, SDL_Color color) {
  if (!t.texture) return;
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
    SDL_SetTextureColorMod(t.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t.texture, color.a);
    SDL_RenderCopyExF(&renderer_, t.texture, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
    return;
  }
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

// A UV rectangle past 0..1 repeats the texture: one piece per tile it spans.
void SceneDrawer::drawTiled(const CachedTexture& t, const DesignQuad& q, Rect uv, SDL_Color color) {
  if (!t.texture || uv.width <= 0 || uv.height <= 0) return;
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
