#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/store/settings.h"
#include "support/temp_dir.h"

using namespace eng;

TEST(Settings, ValuesSurviveARestart) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  {
    Settings s(file);
    EXPECT_FALSE(s.HasKey("Coins"));
    EXPECT_EQ(s.GetInt("Coins", 7), 7);
    EXPECT_EQ(s.GetString("Sheep"), "");
    s.SetInt("Coins", 30);
    s.SetString("Sheep", "Light2");
    s.SetString("Имя", "Лодка 'первая'; DROP TABLE settings;--");
  }
  Settings again(file);
  EXPECT_TRUE(again.HasKey("Coins"));
  EXPECT_EQ(again.GetInt("Coins"), 30);
  EXPECT_EQ(again.GetString("Sheep"), "Light2");
  EXPECT_EQ(again.GetString("Имя"), "Лодка 'первая'; DROP TABLE settings;--");
  // A key holds one kind: asking for the other kind gives the default.
  EXPECT_EQ(again.GetInt("Sheep", -1), -1);
  EXPECT_EQ(again.GetString("Coins", "none"), "none");
  again.SetInt("Coins", 5);
  EXPECT_EQ(again.GetInt("Coins"), 5);
  EXPECT_EQ(again.All().size(), 3u);
}

TEST(Settings, WriteIsOnDiskBeforeTheCallReturns) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  Settings writer(file);
  writer.SetInt("BestDepth", 42);
  Settings reader(file);  // a second connection sees only what was committed
  EXPECT_EQ(reader.GetInt("BestDepth"), 42);
}

TEST(Settings, UnreadableFileIsMovedAsideNotDeleted) {
  TempDir dir;
  auto file = dir.path() / "s.db";
  {
    std::ofstream junk(file, std::ios::binary);
    junk << "this is not a database, just some bytes that were left here" << std::string(5000, 'x');
  }
  LogCapture cap;
  Settings s(file);
  EXPECT_EQ(cap.Count(LogLevel::Error, "moved aside"), 1);
  EXPECT_FALSE(s.HasKey("Coins"));
  s.SetInt("Coins", 3);
  EXPECT_EQ(s.GetInt("Coins"), 3);
  int aside = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    if (e.path().filename().string().find("unreadable") != std::string::npos) {
      ++aside;
      std::ifstream in(e.path());
      std::string first;
      in >> first;
      EXPECT_EQ(first, "this");
    }
  }
  EXPECT_EQ(aside, 1);
}
