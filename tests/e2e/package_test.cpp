// The Debian package of this tree (./run test builds it and names it in SHEEP_DEB):
// what it holds, what it asks apt for, and the game unpacked from it running on
// its installed files alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/display.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Shell {
  int code = -1;
  std::string output;
};

// Runs COMMAND in DIR with its standard output and error captured.
Shell RunIn(const fs::path& dir, const std::string& command) {
  const fs::path out = dir / "shell.out";
  int status = std::system(("cd " + dir.string() + " && (" + command + ") >" + out.string() + " 2>&1").c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

class Package : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* deb = std::getenv("SHEEP_DEB");
    ASSERT_TRUE(deb && fs::exists(deb)) << "SHEEP_DEB names no package: ./run test builds it and sets it";
    deb_ = deb;
  }
  // Unpacks the package into ROOT, as dpkg would install it under /.
  void Unpack(const fs::path& root) {
    Shell s = RunIn(dir_.path(), "dpkg-deb -x " + deb_ + " " + root.string());
    ASSERT_EQ(s.code, 0) << s.output;
  }
  std::string deb_;
  TempDir dir_;
};

TEST_F(Package, HoldsTheGameItsDataItsMenuEntryAndItsDocuments) {
  Shell list = RunIn(dir_.path(), "dpkg-deb -c " + deb_);
  ASSERT_EQ(list.code, 0) << list.output;
  const char* files[] = {
      "./usr/games/sheep",
      "./usr/share/games/sheep/scenes/Menu.json",
      "./usr/share/games/sheep/scenes/SampleScene.json",
      "./usr/share/games/sheep/templates/submarines/light1.json",
      "./usr/share/games/sheep/data/world/cell_table.json",
      "./usr/share/games/sheep/art/submarine/light1_hull.svg",
      "./usr/share/games/sheep/sound/background.wav",
      "./usr/share/applications/sheep.desktop",
      "./usr/share/icons/hicolor/scalable/apps/sheep.svg",
      "./usr/share/icons/hicolor/16x16/apps/sheep.png",
      "./usr/share/icons/hicolor/48x48/apps/sheep.png",
      "./usr/share/icons/hicolor/256x256/apps/sheep.png",
      "./usr/share/man/man6/sheep.6.gz",
      "./usr/share/doc/sheep/copyright",
      "./usr/share/doc/sheep/changelog.gz",
      "./usr/share/doc/sheep/README.md.gz",
  };
  for (const char* file : files) EXPECT_NE(list.output.find(" " + std::string(file) + "\n"), std::string::npos) << file;
  EXPECT_EQ(list.output.find(".md\n"), std::string::npos) << "the designers' notes stay in the source tree";

  Shell depends = RunIn(dir_.path(), "dpkg-deb -f " + deb_ + " Depends");
  for (const char* library : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0",
                              "libbox2d2", "libsqlite3-0", "fonts-dejavu-core"})
    EXPECT_NE(depends.output.find(library), std::string::npos) << library << " in: " << depends.output;

  const fs::path root = dir_.path() / "root";
  Unpack(root);
  Shell desktop = RunIn(dir_.path(), "desktop-file-validate " + (root / "usr/share/applications/sheep.desktop").string());
  EXPECT_EQ(desktop.code, 0) << desktop.output;
  EXPECT_EQ(desktop.output, "");
  Shell symbols = RunIn(dir_.path(), "readelf -S " + (root / "usr/games/sheep").string());
  EXPECT_EQ(symbols.output.find(".symtab"), std::string::npos) << "the game is stripped";
  Shell man = RunIn(dir_.path(), "zcat " + (root / "usr/share/man/man6/sheep.6.gz").string());
  EXPECT_NE(man.output.find("\\-\\-check"), std::string::npos) << "made from --help:\n" << man.output;
}

TEST_F(Package, PassesLintian) {
  Shell lintian = RunIn(dir_.path(), "lintian --fail-on error " + deb_);
  EXPECT_EQ(lintian.code, 0) << lintian.output;
  EXPECT_EQ(lintian.output.find("\nE: "), std::string::npos) << lintian.output;
}

TEST_F(Package, TheUnpackedGameRunsOnItsInstalledFiles) {
  const fs::path root = dir_.path() / "root";
  Unpack(root);
  const fs::path data = root / "usr/share/games/sheep";
  // A scene only the installed folder has: the game can have found it nowhere else.
  std::ofstream(data / "scenes/Installed.json")
      << R"({"objects": [{"template": "templates/submarines/light1.json", "position": [0, -3]}]})";
  const std::string game = (root / "usr/games/sheep").string();
  Shell run = RunIn(dir_.path(), game + " --headless --scene Installed --frames 5 --store s.db --screenshot shot.png");
  EXPECT_EQ(run.code, 0) << run.output;
  ASSERT_TRUE(fs::exists(dir_.path() / "shot.png")) << run.output;
  EXPECT_GT(fs::file_size(dir_.path() / "shot.png"), 1000u);

  Shell menu = RunIn(dir_.path(), game + " --headless --frames 5 --store s.db");
  EXPECT_EQ(menu.code, 0) << menu.output;
  Shell check = RunIn(dir_.path(), game + " --check");
  EXPECT_EQ(check.code, 0) << check.output;
  EXPECT_NE(check.output.find("sheep: no errors in "), std::string::npos) << check.output;
  EXPECT_NE(check.output.find(data.lexically_normal().string()), std::string::npos) << check.output;
}

// Live reload serves a checkout; the installed game never reloads, even where its folder
// can be written (a package unpacked by hand, or root), while the same executable on
// another folder that can be written does.
TEST_F(Package, TheInstalledGameNeverReloadsLive) {
  ASSERT_TRUE(HasDisplay()) << "./run test gives the tests an X server";
  const fs::path root = dir_.path() / "root";
  Unpack(root);
  const fs::path data = root / "usr/share/games/sheep";
  fs::copy(data, dir_.path() / "copy", fs::copy_options::recursive);
  const std::string game = (root / "usr/games/sheep").string() + " --frames 3 --store s.db --size 320x240";
  struct Case {
    std::string options;
    bool reloads;
  };
  const Case cases[] = {
      {"", false},
      {"--assets " + data.string(), false},
      {"--assets " + (root / "usr/games/../share/games/sheep").string(), false},
      {"--assets copy", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    fs::remove(dir_.path() / "log.txt");
    Shell run = RunIn(dir_.path(), "SDL_AUDIODRIVER=dummy " + game + " --log log.txt " + c.options);
    ASSERT_EQ(run.code, 0) << run.output;
    std::ifstream in(dir_.path() / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(log.find("live reload: F5") != std::string::npos, c.reloads) << log;
    EXPECT_EQ(log.find("live reload is off: ") != std::string::npos, !c.reloads) << log;
  }
}

// The man page is dated from the sources, never from the day of the build: the same
// sources and settings give the same bytes.
class ManPage : public ::testing::Test {
 protected:
  // Writes the page into the temporary folder from SOURCE (a source tree with its
  // changelog) with the environment ENV before the command; returns its .TH line.
  Shell Write(const std::string& env, const fs::path& source) {
    const std::string tree = std::string(SHEEP_ASSETS_DIR) + "/..";
    Shell s = RunIn(dir_.path(), "env -u SOURCE_DATE_EPOCH " + env + " cmake -D SHEEP=" SHEEP_BINARY_DIR "/sheep" +
                                     " -D HELP2MAN=help2man -D GZIP=gzip -D SOURCE_DIR=" + source.string() +
                                     " -D INCLUDE=" + tree + "/packaging/sheep.h2m \"-D NAME=a game\" -D OUTPUT=" +
                                     (dir_.path() / "sheep.6").string() + " -P " + tree + "/packaging/man_page.cmake" +
                                     " && zcat sheep.6.gz | grep '^.TH'");
    return s;
  }
  std::string Bytes() {
    std::ifstream in(dir_.path() / "sheep.6.gz", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TempDir dir_;
};

TEST_F(ManPage, IsDatedFromSourceDateEpochTheLastCommitOrTheChangelog) {
  // A tree that is no git checkout, with a changelog of its own.
  const fs::path plain = dir_.path() / "plain";
  fs::create_directories(plain / "packaging");
  std::ofstream(plain / "packaging/changelog") << "sheep (0.1.0) unstable; urgency=medium\n\n  * First.\n\n"
                                                  " -- Sheep maintainers <m@example.org>  Tue, 01 Jun 2021 12:00:00 +0000\n";
  struct Case {
    const char* env;
    const char* month;
  };
  const Case cases[] = {
      {"SOURCE_DATE_EPOCH=1577836800", "\"January 2020\""},
      {"", "\"June 2021\""},
      {"LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8", "\"June 2021\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    Shell page = Write(c.env, plain);
    ASSERT_EQ(page.code, 0) << page.output;
    EXPECT_NE(page.output.find(c.month), std::string::npos) << page.output;
    const std::string first = Bytes();
    ASSERT_EQ(Write(c.env, plain).code, 0);
    EXPECT_EQ(Bytes(), first) << "the same page, byte for byte";
  }

  Shell bad = Write("SOURCE_DATE_EPOCH=yesterday", plain);
  EXPECT_NE(bad.code, 0);
  EXPECT_NE(bad.output.find("the date of SOURCE_DATE_EPOCH must be seconds since 1970"), std::string::npos)
      << bad.output;
  EXPECT_NE(bad.output.find("found 'yesterday'"), std::string::npos) << bad.output;

  // In a git checkout (when git is there), the last commit's month.
  const fs::path tree = fs::path(SHEEP_ASSETS_DIR).parent_path();
  Shell commit = RunIn(dir_.path(), "git -C " + tree.string() + " log -1 --format=%ct");
  if (commit.code != 0) GTEST_SKIP() << "not a git checkout: " << commit.output;
  Shell month = RunIn(dir_.path(), "LC_ALL=C date -u -d @" + commit.output.substr(0, commit.output.find('\n')) +
                                       " '+\"%B %Y\"'");
  ASSERT_EQ(month.code, 0) << month.output;
  Shell page = Write("", tree);
  ASSERT_EQ(page.code, 0) << page.output;
  EXPECT_NE(page.output.find(month.output.substr(0, month.output.find('\n'))), std::string::npos)
      << page.output << " for " << month.output;
}

}  // namespace
