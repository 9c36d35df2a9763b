/*
 * Turns UTF-8 strings into white textures with SDL_ttf and keeps them for reuse. A request is
 * checked, normalised and looked up by its full set of parameters; a miss opens the font, renders
 * a surface, uploads it and inserts the texture. A generation number links the texture cache with
 * the memos held by callers: it changes with each insertion and each drop, so that a memo with an
 * older number no longer uses its pointer. Fonts survive a change of renderer, textures do not.
 */
#include "engine/render/text_renderer.h"
#include "engine/core/check.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.h"

namespace eng {
namespace {

// One count for every text renderer, so that a memo of one gone never matches another
// that happens to take its place in memory.
std::uint64_t NextGeneration() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// The request as it is laid out: the size capped, the line alignment only where it shows.
void Normalise(std::string_view text, int& sizePx, int& wrapWidthPx, TextAlign& align) {
  // The cap is applied before a key is built, so requests for 600 and 700 pixels both become 512
  // and share one font and one texture. A negative wrap width becomes 0, which means no wrapping.
  sizePx = std::min(sizePx, TextRenderer::kMaxSizePx);
  wrapWidthPx = std::max(wrapWidthPx, 0);
  // A single unwrapped line looks the same under each alignment, so it is filed under Left and a
  // centred and a right-aligned request share one texture.
  if (wrapWidthPx == 0 && text.find('\n') == std::string_view::npos) align = TextAlign::Left;
}

}  // namespace

std::size_t TextRenderer::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::string>()(k.text);
  h = h * 31 + static_cast<std::size_t>(k.sizePx);
  h = h * 31 + static_cast<std::size_t>(k.bold);
  h = h * 31 + static_cast<std::size_t>(k.wrapWidthPx);
  return h * 31 + static_cast<std::size_t>(k.align);
}

TextRenderer::TextRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      regularFile_(DefaultRegularFont()),
      boldFile_(DefaultBoldFont()),
      generation_(NextGeneration()) {
  // Remembered so that TTF_Quit is matched with a successful start, and so that Font returns null
  // instead of calling into a library that is not running.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::Error(std::string("Text cannot be drawn: SDL_ttf failed to start: ") + TTF_GetError());
}

// Fonts have to be closed while SDL_ttf is still running, hence CloseFonts before TTF_Quit.
TextRenderer::~TextRenderer() {
  textures_.Clear();
  CloseFonts();
  if (ttfReady_) TTF_Quit();
}

std::filesystem::path TextRenderer::DefaultRegularFont() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::filesystem::path TextRenderer::DefaultBoldFont() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

void TextRenderer::SetFontFiles(const std::filesystem::path& regular, const std::filesystem::path& bold) {
  // Key does not name the font file, so a texture made with the old files would be found for the
  // new ones if it stayed.
  DropTextures();
  CloseFonts();
  regularFile_ = regular;
  boldFile_ = bold;
  reportedFiles_.clear();
}

void TextRenderer::SetRenderer(SDL_Renderer* renderer) {
  // The old textures go while their renderer still exists, so call this before destroying it.
  DropTextures();
  renderer_ = renderer;
}

void TextRenderer::DropTextures() {
  textures_.Clear();
  generation_ = NextGeneration();
}

void TextRenderer::CloseFonts() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
}

// Opens a font on first use and keeps it by size and weight. A failed open is kept as nullptr and
// not tried again until CloseFonts empties the map.
TTF_Font* TextRenderer::Font(int sizePx, bool bold) {
  if (!ttfReady_) return nullptr;
  auto key = std::make_pair(sizePx, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::filesystem::path& file = bold ? boldFile_ : regularFile_;
  TTF_Font* font = TTF_OpenFont(file.c_str(), sizePx);
  if (!font && reportedFiles_.insert(file).second)
    Log::Error("Cannot open font " + file.string() + ": " + TTF_GetError());
  fonts_.emplace(key, font);
  return font;
}

const Texture* TextRenderer::Get(std::string_view text, int sizePx, bool bold, int wrapWidthPx, TextAlign align) {
  SHEEP_CHECK(sizePx > 0, "text needs a positive size");
  if (text.empty()) return nullptr;
  Normalise(text, sizePx, wrapWidthPx, align);
  return Find(Key{std::string(text), sizePx, bold, wrapWidthPx, align});
}

const Texture* TextRenderer::Get(std::string_view text, int sizePx, bool bold, int wrapWidthPx, TextAlign align,
                                 Memo& memo) {
  SHEEP_CHECK(sizePx > 0, "text needs a positive size");
  if (text.empty()) return nullptr;
  Normalise(text, sizePx, wrapWidthPx, align);
  if (memo.texture && memo.generation == generation_ && memo.sizePx == sizePx && memo.bold == bold &&
      memo.wrapWidthPx == wrapWidthPx && memo.align == align && memo.text == text)
    return memo.texture;
  memo.text.assign(text);
  memo.sizePx = sizePx;
  memo.bold = bold;
  memo.wrapWidthPx = wrapWidthPx;
  memo.align = align;
  memo.texture = Find(Key{memo.text, sizePx, bold, wrapWidthPx, align});
  // Taken after Find, which changes generation_ when it inserts; the value from before would make
  // this memo miss on its next use.
  memo.generation = generation_;
  return memo.texture;
}

const Texture* TextRenderer::Find(const Key& key) {
  SHEEP_CHECK(renderer_, "the text renderer has no renderer");
  if (Texture* cached = textures_.Find(key)) return cached;
  const int sizePx = key.sizePx, wrapWidthPx = key.wrapWidthPx;
  const bool bold = key.bold;
  const TextAlign align = key.align;
  TTF_Font* font = Font(sizePx, bold);
  if (!font) return nullptr;
  // The alignment is state on the font, which texts of the same size and weight share, so it is
  // set before each rendering.
  TTF_SetFontWrappedAlign(font, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                             : TTF_WRAPPED_ALIGN_RIGHT);
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidthPx));
  if (!surface) {
    Log::Error("Cannot render text \"" + key.text + "\": " + TTF_GetError());
    return nullptr;
  }
  Texture texture = Texture::FromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture.Valid()) {
    Log::Error("Cannot upload text \"" + key.text + "\": " + SDL_GetError());
    return nullptr;
  }
  std::size_t bytes = texture.Bytes();
  generation_ = NextGeneration();
  return &textures_.Insert(key, std::move(texture), bytes);
}

Vec2 TextRenderer::Measure(std::string_view text, int sizePx, bool bold, int wrapWidthPx) {
  if (text.empty()) return {};
  // One unwrapped line is measured from the font alone. Other text goes through Get, which renders
  // and caches it and so may end the validity of pointers handed out earlier.
  if (wrapWidthPx <= 0 && text.find('\n') == std::string_view::npos) {
    TTF_Font* font = Font(std::min(sizePx, kMaxSizePx), bold);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  const Texture* texture = Get(text, sizePx, bold, wrapWidthPx);
  return texture ? texture->Size() : Vec2{};
}

int TextRenderer::LineHeight(int sizePx, bool bold) {
  TTF_Font* font = Font(std::min(sizePx, kMaxSizePx), bold);
  return font ? TTF_FontLineSkip(font) : 0;
}

RectF TextRenderer::Place(Vec2 size, RectF box, const TextStyle& style) {
  // fx and fy are the share of the spare room put before the text. A 41 px wide text centred in a
  // box at x = 10 of width 100 gets 10 + 59 * 0.5 = 39.5, rounded to 40.
  float fx = style.align == TextAlign::Left ? 0.0f : style.align == TextAlign::Center ? 0.5f : 1.0f;
  float fy = style.vAlign == TextVAlign::Top ? 0.0f : style.vAlign == TextVAlign::Middle ? 0.5f : 1.0f;
  // Whole pixels keep the glyphs sharp.
  return {std::round(box.x + (box.w - size.x) * fx), std::round(box.y + (box.h - size.y) * fy), size.x, size.y};
}

}  // namespace eng
