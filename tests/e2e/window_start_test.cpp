#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "window_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Read(const fs::path& file) {
  std::stringstream s;
  s << std::ifstream(file).rdbuf();
  return s.str();
}

// The first scene is built while the window's renderer is made: what is wrong with
// it is still said as a data error, and the run ends before a frame.
TEST(WindowStart, ABrokenFirstSceneIsADataErrorNotAMissingScreen) {
  ASSERT_TRUE(HasDisplay()) << "this test opens a real window: run it under xvfb-run";
  TempDir dir;
  const int code = PlayInWindow(dir, "SampleScene", "dive_tap.json",
                                [](json& dive) { dive["objects"][0]["components"] = "not a list"; });
  const std::string log = Read(dir.path() / "log.txt");
  EXPECT_EQ(code, 1) << log;
  EXPECT_NE(log.find("SampleScene.json"), std::string::npos) << log;
  EXPECT_EQ(log.find("no screen could be opened"), std::string::npos) << log;
  EXPECT_EQ(log.find("First frame drawn"), std::string::npos) << log;
}

// A window start lists what its first frame drew, for the next start to read ahead.
TEST(WindowStart, ListsWhatItsFirstFrameDrew) {
  ASSERT_TRUE(HasDisplay()) << "this test opens a real window: run it under xvfb-run";
  TempDir dir;
  const fs::path cache = dir.path() / "cache";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  const int code = PlayInWindow(dir, "SampleScene", "dive_tap.json", [](json&) {});
  unsetenv("XDG_CACHE_HOME");
  ASSERT_EQ(code, 0) << Read(dir.path() / "log.txt");
  int lists = 0;
  for (const auto& entry : fs::directory_iterator(cache / "SheepStudio/Sheep/sprites"))
    if (entry.path().extension() == ".list") {
      ++lists;
      const std::string list = Read(entry.path());
      EXPECT_EQ(list.rfind("sheep first frame 1\n", 0), 0u) << list;
      EXPECT_NE(list.find(" art/world/sky.svg\n"), std::string::npos) << list;
    }
  EXPECT_EQ(lists, 1);
}

}  // namespace
