#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

const char* const kGenerators[] = {"make_sea_floor.py", "make_sounds.py", "make_cell_table.py",
                                   "make_map_editor_scene.py", "make_fuzz_dict.py"};

// Runs a generator of tools/ with ARGS in FOLDER; its exit code.
int RunTool(const std::filesystem::path& folder, const std::string& tool, const std::string& args) {
  const std::string cmd = "cd " + folder.string() + " && python3 " + SHEEP_ASSETS_DIR + "/../tools/" + tool + " " +
                          args + " >out.txt 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A flag is never taken for the path to write: --help tells the usage, a wrong flag
// or a second argument is refused, and no file or folder of that name is made.
TEST(Tools, TheGeneratorsTakeNoFlagForTheirOutput) {
  for (const char* tool : kGenerators) {
    TempDir dir;
    EXPECT_EQ(RunTool(dir.path(), tool, "--help"), 0) << tool;
    EXPECT_EQ(RunTool(dir.path(), tool, "--out"), 2) << tool;
    EXPECT_EQ(RunTool(dir.path(), tool, "a.json b.json"), 2) << tool;
    for (const char* made : {"--help", "--out", "a.json", "b.json"})
      EXPECT_FALSE(std::filesystem::exists(dir.path() / made)) << tool << " made " << made;
  }
}
