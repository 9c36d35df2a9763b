/*
 * Checks the command line on two levels. The parser and the help text are called directly, and the
 * built sheep program is run through the shell and judged by its exit code, its output and the
 * files it leaves. Those runs work on stores and dumps in a temporary folder of each test. Across
 * them 0 means success, 2 a command line or option value that is refused, and 1 a run that could
 * not load its scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "support/temp_dir.h"

using app::ParseCommandLine;

TEST(CommandLine, OptionsAndErrors) {
  auto ok = ParseCommandLine({"--headless", "--scene", "Core", "--frames", "10", "--store", "s.db", "--dump",
                              "out.json", "--size", "800x600"});
  // An empty error is how the parser reports success, so it is checked ahead of the options.
  EXPECT_EQ(ok.error, "");
  EXPECT_TRUE(ok.options.headless);
  EXPECT_EQ(ok.options.scene, "Core");
  EXPECT_EQ(ok.options.frames, 10);
  EXPECT_EQ(ok.options.store, "s.db");
  EXPECT_EQ(ok.options.dump, "out.json");
  EXPECT_EQ(ok.options.width, 800);
  EXPECT_EQ(ok.options.height, 600);
  // An unset seed is a state of its own, distinct from a seed of 0.
  EXPECT_FALSE(ok.options.seed) << "no seed chosen";
  EXPECT_EQ(ok.options.fps, 60);
  // The largest unsigned 64-bit number, 2^64 - 1; reading it as a signed integer or through a
  // double would not give it back exactly.
  auto seeded = ParseCommandLine({"--seed", "18446744073709551615", "--fps", "30"});
  EXPECT_EQ(seeded.error, "");
  EXPECT_EQ(seeded.options.seed, 18446744073709551615ull);
  EXPECT_EQ(seeded.options.fps, 30);

  // Each row is a whole command line and a piece of the error it must give. A following option is
  // not taken as a missing value, "-1" must not wrap round to a huge seed, and digits with other
  // text behind them are refused.
  const std::pair<std::vector<std::string>, const char*> bad[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--scene"}, "--scene needs a value"},
      {{"--frames", "--headless"}, "--frames needs a value"},
      {{"--frames", "ten"}, "'ten' is not one"},
      {{"--frames", "-3"}, "'-3' is not one"},
      {{"--size", "800"}, "WIDTHxHEIGHT"},
      {{"--seed", "-1"}, "'-1' is not one"},
      {{"--seed", "12x"}, "'12x' is not one"},
      {{"--fps", "0"}, "from 1 to 1000"},
      {{"--fps", "sixty"}, "from 1 to 1000"},
      {{"--store", ""}, "--store needs a value, not an empty one"},
      {{"--scene", ""}, "--scene needs a value, not an empty one"},
      {{"--assets", ""}, "--assets needs a value, not an empty one"},
  };
  for (auto& [args, message] : bad)
    EXPECT_NE(ParseCommandLine(args).error.find(message), std::string::npos) << args[0];
}

// The help names every spelling the command line takes, each with the value it needs,
// and nothing it does not take.
TEST(CommandLine, TheHelpListsEveryOptionWithItsValue) {
  // An empty value marks an option that takes none. The table is kept by hand: an option added to
  // the help or removed from it needs the same change here, or one of the two loops below fails.
  const std::map<std::string, std::string> accepted = {
      {"--headless", ""},    {"--scene", "Menu"},        {"--frames", "3"},    {"--store", "s.db"},
      {"--dump", "d.json"},  {"--screenshot", "s.png"},  {"--size", "800x600"}, {"--script", "s.json"},
      {"--assets", "dir"},   {"--log", "l.txt"},         {"--fullscreen", ""}, {"--no-watch", ""},
      {"--seed", "7"},       {"--fps", "30"},            {"--check", ""},      {"--version", ""},
      {"--help", ""},        {"-h", ""},
  };
  std::map<std::string, bool> listed;  // option, whether the help shows a value after it
  std::istringstream help(app::UsageText());
  for (std::string line; std::getline(help, line);) {
    // With a start position of 0, rfind tests only the beginning of the line, so headings and
    // continuation lines are passed over.
    if (line.rfind("  -", 0) != 0) continue;
    // "  -h, --help    text" or "  --size WxH    text": the spellings, then the value's name.
    std::istringstream column(line.substr(2, line.find("  ", 2) - 2));
    // "-h, --help" splits into "-h" and " --help"; the space left after the comma is then removed,
    // or it would be taken for the one before a value.
    for (std::string item; std::getline(column, item, ',');) {
      if (item[0] == ' ') item.erase(0, 1);
      const auto space = item.find(' ');
      // "--size WxH" is stored as --size with true. Without a space, substr takes the whole item
      // and the mark is false, so a value counts only for the spelling it directly follows.
      listed[item.substr(0, space)] = space != std::string::npos;
    }
  }
  for (const auto& [option, value] : accepted) {
    SCOPED_TRACE(option);
    // Must stop the test when the option is absent, because listed[option] below would insert it
    // with false.
    ASSERT_TRUE(listed.count(option)) << "not in the help:\n" << app::UsageText();
    EXPECT_EQ(listed[option], !value.empty()) << "the help shows a value exactly when the option takes one";
    std::vector<std::string> args{option};
    if (!value.empty()) args.push_back(value);
    // The same row is given to the parser, so the help is compared with what is really accepted
    // and not just with the table.
    EXPECT_EQ(ParseCommandLine(args).error, "");
  }
  // The opposite direction: finds options the help names but the table lacks.
  for (const auto& [option, value] : listed) EXPECT_TRUE(accepted.count(option)) << option << " is listed but not taken";
}

namespace {
// Returns the exit code, or -1 when the shell did not exit normally, and discards all output. It
// does not change folder, so relative paths in ARGS are taken from the test's own working folder.
int RunSheep(const std::string& args) {
  std::string cmd = std::string(SHEEP_BINARY_DIR) + "/sheep " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(CommandLine, HeadlessRunWritesTheDumpAndExitCodesTellWhatWentWrong) {
  TempDir dir;
  std::string store = (dir.path() / "s.db").string();
  std::string dump = (dir.path() / "out.json").string();
  // The dump is parsed next, so a failed run must end the test here.
  ASSERT_EQ(RunSheep("--headless --scene Core --frames 10 --store " + store + " --dump " + dump), 0);
  nlohmann::json state = nlohmann::json::parse(std::ifstream(dump));
  EXPECT_EQ(state["scene"], "Core");
  EXPECT_EQ(state["frame"], 10);
  bool found = false;
  for (auto& o : state["objects"]) {
    if (o["name"] != "Child") continue;
    found = true;
    EXPECT_EQ(o["parent"], "Base");
    EXPECT_NEAR(o["position"][0].get<double>(), -5.75, 1e-4);
    EXPECT_NEAR(o["rotation"].get<double>(), 45, 1e-4);
  }
  // The loop checks nothing when no object is called Child; this makes such a dump fail.
  EXPECT_TRUE(found);
  EXPECT_TRUE(state["settings"].is_object());

  EXPECT_EQ(RunSheep("--help"), 0);
  EXPECT_EQ(RunSheep("--frobnicate"), 2);
  EXPECT_EQ(RunSheep("--headless --frames"), 2);
  // The command line itself is well formed, so the missing scene gives 1 and not 2.
  EXPECT_EQ(RunSheep("--headless --scene NoSuchScene --frames 1 --store " + store), 1);
}

// Pictures are found under a relative assets folder as under an absolute one.
TEST(CommandLine, ARelativeAssetsFolderIsTakenFromTheWorkingFolder) {
  TempDir dir;
  std::filesystem::copy(SHEEP_ASSETS_DIR, dir.path() / "assets", std::filesystem::copy_options::recursive);
  std::string cmd = "cd " + dir.path().string() + " && " + SHEEP_BINARY_DIR +
                    "/sheep --headless --scene Menu --frames 2 --assets assets --store s.db --screenshot shot.png"
                    " >out.txt 2>&1";
  int status = std::system(cmd.c_str());
  std::ifstream out(dir.path() / "out.txt");
  const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  // The exit code alone is not enough, as a problem may be reported while the run still ends with
  // 0.
  EXPECT_EQ(text.find("sheep: "), std::string::npos) << text;
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "shot.png"));
  EXPECT_GT(std::filesystem::file_size(dir.path() / "shot.png"), 1000u);
}

// An unreadable store is moved aside with an error, and that error reaches the log
// file beside the store as well as standard error.
TEST(CommandLine, AnUnreadableStoreIsReportedInTheLogFile) {
  TempDir dir;
  std::ofstream(dir.path() / "s.db") << "this is no database, only some words that SQLite will not take for one";
  // The run must succeed despite the store, or there would be no recovery to look for in the log.
  ASSERT_EQ(RunSheep("--headless --scene Core --frames 1 --store " + (dir.path() / "s.db").string()), 0);
  std::ifstream log(dir.path() / "sheep.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[error]"), std::string::npos) << text;
  EXPECT_NE(text.find("s.db"), std::string::npos) << text;
}

// A mistyped assets folder is told as such, naming the option, before any store or
// log is touched.
TEST(CommandLine, AnAssetsFolderWithoutScenesIsAWrongValue) {
  TempDir dir;
  // The folder exists but is empty, so the refusal must come from the missing scenes/ and not from
  // a missing folder.
  std::filesystem::create_directories(dir.path() / "empty");
  std::string cmd = std::string(SHEEP_BINARY_DIR) + "/sheep --headless --frames 1 --assets " +
                    (dir.path() / "empty").string() + " --store " + (dir.path() / "s.db").string() + " >" +
                    (dir.path() / "out.txt").string() + " 2>&1";
  int status = std::system(cmd.c_str());
  std::ifstream out(dir.path() / "out.txt");
  const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << text;
  EXPECT_NE(text.find("--assets " + (dir.path() / "empty").string()), std::string::npos) << text;
  EXPECT_NE(text.find("scenes/"), std::string::npos) << text;
  // No store file shows that the folder was checked before the store was opened.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "s.db"));
}
