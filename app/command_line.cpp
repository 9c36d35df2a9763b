/*
 * Turns the program's arguments into options or the text of one error, and leaves printing and
 * exiting to the caller. ParseCommandLine walks the arguments once, left to right; an option with
 * a value takes the next argument through a shared lambda, and numbers are checked before the walk
 * goes on. The first error ends the walk but leaves the options read so far in the result, so a
 * caller must look at the error first. Rules between options, such as what --headless needs, are
 * not checked here.
 */
#include "app/command_line.h"

#include <charconv>

namespace app {
namespace {

// The whole string must be the number. "12x" returns false although from_chars has already written
// 12 to OUT, so a caller must not use OUT after a failure. A leading plus sign or space fails too.
bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string UsageText() {
  return "Usage: sheep [options]\n"
         "  --headless           run without a window (frames at a fixed 1/60 s, or 1/N with --fps)\n"
         "  --scene NAME         start with the scene scenes/NAME.json of the assets folder instead of the menu\n"
         "  --frames N           stop after N frames (needed with --headless unless a script ends the run)\n"
         "  --store PATH         keep the stored settings in PATH instead of the user's data folder\n"
         "  --dump FILE          write the live state (objects, components, settings) to FILE as JSON at the end\n"
         "  --screenshot FILE    write a PNG of the last frame to FILE\n"
         "  --size WxH           screen size in pixels, 16 to 16384 each (default 1280x720, or the window's last size)\n"
         "  --script FILE        play a script of timed steps (see the README)\n"
         "  --assets DIR         read assets from DIR (default: the installed game's folder, else the source tree's)\n"
         "  --log FILE           append the log to FILE (default: sheep.log beside the stored settings)\n"
         "  --fullscreen         start in full screen (else as the last window run left it)\n"
         "  --no-watch           do not reload when a file under the assets changes (F5 still does); live reload\n"
         "                       serves window runs on an assets folder you can write, never the installed game's\n"
         "  --seed N             start the random source from N (headless runs default to a fixed seed)\n"
         "  --fps N              frames per second of a headless run, 1 to 1000 (default 60)\n"
         "  --check              load every scene, template and data file under the assets folder (or --assets DIR),\n"
         "                       print every error, one a line, and exit with 1 if there is any\n"
         "  --version            show the version and exit\n"
         "  -h, --help           show this text and exit\n";
}

std::string VersionText() { return std::string("sheep ") + SHEEP_VERSION + "\n"; }

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  AppOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      // Two leading dashes mark the next option: "--dump --headless" is an error, not a dump to a
      // file of that name. A single dash passes, so "--frames -5" gets as far as its range check.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = "option " + a + " needs a value";
        return false;
      }
      // An empty value would pass for none given: --store "" would open the player's own store.
      if (args[i + 1].empty()) {
        r.error = "option " + a + " needs a value, not an empty one";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // The walk goes on, so a wrong option after --help still sets the error, which main reports
      // instead of the help.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--no-watch") {
      o.watch = false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return r;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      // A typed negative is refused because -1 in the options stands for no limit; 0 is accepted
      // and ends the run before its first frame.
      if (!ParseInt(v, o.frames) || o.frames < 0) {
        r.error = "--frames needs a whole number of frames, 0 or more; '" + v + "' is not one";
        return r;
      }
    } else if (a == "--store") {
      if (!value(o.store)) return r;
    } else if (a == "--dump") {
      if (!value(o.dump)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
    } else if (a == "--script") {
      if (!value(o.script)) return r;
    } else if (a == "--assets") {
      if (!value(o.assets)) return r;
    } else if (a == "--log") {
      if (!value(o.logFile)) return r;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      uint64_t seed = 0;
      // Parsed apart from ParseInt to take the full unsigned 64-bit range; a minus sign or an
      // overflow fails, and the option stays unset.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (ec != std::errc() || p != v.data() + v.size()) {
        r.error = "--seed needs a whole number, 0 or more; '" + v + "' is not one";
        return r;
      }
      o.seed = seed;
    } else if (a == "--fps") {
      if (!value(v)) return r;
      if (!ParseInt(v, o.fps) || o.fps < 1 || o.fps > 1000) {
        r.error = "--fps needs a whole number of frames per second from 1 to 1000; '" + v + "' is not one";
        return r;
      }
    } else if (a == "--size") {
      if (!value(v)) return r;
      auto x = v.find('x');
      // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because
      // "720x2" is not a whole number.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), o.width) || !ParseInt(v.substr(x + 1), o.height) ||
          o.width < 16 || o.height < 16 || o.width > 16384 || o.height > 16384) {
        r.error = "--size needs WIDTHxHEIGHT in pixels, such as 1280x720; '" + v + "' is not one";
        return r;
      }
      // A typed 1280x720 equals the defaults, so the numbers alone could not show that a size was
      // given.
      o.sizeGiven = true;
    } else {
      r.error = "unknown option '" + a + "'";
      return r;
    }
  }
  return r;
}

}  // namespace app
