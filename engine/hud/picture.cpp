/*
 * Stores a Picture as its path or null in JSON, and checks on reading that the path names a
 * picture file.
 */
#include "engine/hud/picture.h"

#include <filesystem>

#include "engine/data/asset_path.h"
#include "engine/data/type_registry.h"

namespace eng {

Json FieldCodec<Picture>::Write(const Picture& p) { return p.empty() ? Json(nullptr) : Json(p.path); }

void FieldCodec<Picture>::Read(Picture& out, const Json& j, ReadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) ctx.Fail("the path of an .svg or .png picture under assets/ (a string) or null", j);
  std::string path = j.get<std::string>();
  std::string ext = std::filesystem::path(path).extension().string();
  // The compare is case-sensitive, so "a.PNG" is refused.
  if (ext != ".svg" && ext != ".png") ctx.Fail("the path of an .svg or .png picture; '" + path + "' is neither");
  // With an error code, a file system error counts as no file instead of throwing from here.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(AssetPath(path), ec))
    ctx.Fail("a picture file under assets/; '" + path + "' does not exist");
  out.path = std::move(path);
}

}  // namespace eng
