#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/math.h"
#include "engine/render/lru_cache.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
  int sizePx = 16;  // the font's em size in pixels
  Color color;
  bool bold = false;
  TextAlign align = TextAlign::Left;  // of the block in its box and of each line in the block
  TextVAlign vAlign = TextVAlign::Top;
  bool wrap = false;  // break lines at the box width; '\n' always breaks
};

// UTF-8 text in DejaVu Sans (regular and bold) for one renderer. Fonts are opened
// once per pixel size; rendered texts are cached (white, to be tinted when drawn)
// under a memory budget. Drawing goes through RenderDevice::DrawText.
class TextRenderer {
 public:
  static constexpr std::size_t kDefaultBudgetBytes = std::size_t{32} << 20;
  static constexpr int kMaxSizePx = 512;

  explicit TextRenderer(SDL_Renderer* renderer);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  static std::filesystem::path DefaultRegularFont();
  static std::filesystem::path DefaultBoldFont();
  // Uses other font files from now on (closes the open fonts, drops the textures).
  void SetFontFiles(const std::filesystem::path& regular, const std::filesystem::path& bold);

  // Drops every texture and creates new ones on RENDERER from now on.
  void SetRenderer(SDL_Renderer* renderer);
  void DropTextures();

  // TEXT rendered white, broken at WRAPWIDTHPX when above 0 and at every '\n', its
  // lines aligned by ALIGN. Nullptr for empty text or a font that cannot be opened
  // (logged once per file). Valid until the next call on the renderer.
  const Texture* Get(std::string_view text, int sizePx, bool bold = false, int wrapWidthPx = 0,
                     TextAlign align = TextAlign::Left);
  // What one caller asked for last and got: the same request again takes the texture
  // from here without building a key or looking it up (a label asks every frame),
  // until a text is added or the textures are dropped. Kept by the caller, one per
  // place that asks.
  struct Memo {
    std::uint64_t generation = 0;
    std::string text;
    int sizePx = 0;
    bool bold = false;
    int wrapWidthPx = 0;
    TextAlign align = TextAlign::Left;
    const Texture* texture = nullptr;
  };
  const Texture* Get(std::string_view text, int sizePx, bool bold, int wrapWidthPx, TextAlign align, Memo& memo);
  // The size TEXT takes when drawn so, in pixels; zero for empty text.
  Vec2 Measure(std::string_view text, int sizePx, bool bold = false, int wrapWidthPx = 0);
  // The distance from one baseline to the next, in pixels.
  int LineHeight(int sizePx, bool bold = false);

  // Where a rendered text of SIZE lands in BOX under STYLE (whole pixels).
  static RectF Place(Vec2 size, RectF box, const TextStyle& style);

  std::size_t TextureCount() const { return textures_.Count(); }

 private:
  struct Key {
    std::string text;
    int sizePx;
    bool bold;
    int wrapWidthPx;
    TextAlign align;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };

  TTF_Font* Font(int sizePx, bool bold);
  void CloseFonts();
  // The texture of a request already normalised, made when missing.
  const Texture* Find(const Key& key);

  SDL_Renderer* renderer_;
  bool ttfReady_ = false;
  std::filesystem::path regularFile_, boldFile_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;  // nullptr: the file failed to open
  std::set<std::filesystem::path> reportedFiles_;
  LruCache<Key, Texture, KeyHash> textures_{kDefaultBudgetBytes};
  // Changes whenever a texture may have gone (an insertion evicts, a drop): Memo's check.
  std::uint64_t generation_;
};

}  // namespace eng
