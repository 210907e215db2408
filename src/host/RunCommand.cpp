// `nuko run`: opens scene 0 and runs frames on the virtual clock.

#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <optional>

#include "host/HostCommand.h"
#include "platform/InputScript.h"
#include "platform/InputSystem.h"
#include "platform/Runtime.h"

namespace nuko {
namespace {

// Raw values as typed, with the defaults used when an option is absent. Language, platform and
// screen stay text here and run() parses them, so a bad value gets its own message and exit status
// 2.
struct RunOptions {
  std::string content = "content";
  std::string dataDir;   // empty: the XDG data folder of the app
  std::string language;  // empty: from the process locale
  std::string platform = "android";
  std::string input;
  std::string screen = "1080x1920";
  float dpi = 420;
  uint64_t seed = 1;
  double seconds = 60;
  std::string trace;
  bool quiet = false;
};

// Splits at the first 'x' and needs both halves to be whole numbers above zero. "1080x1920" gives
// 1080 and 1920; "1080x1920px" fails because stoi uses only 4 of the 6 characters after the 'x'.
// On failure w and h may already be changed, so the caller must not use them.
bool parseScreen(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    size_t used = 0;
    w = std::stoi(text.substr(0, x), &used);
    if (used != x) return false;
    std::string rest = text.substr(x + 1);
    h = std::stoi(rest, &used);
    if (used != rest.size()) return false;
  } catch (const std::exception&) {
    // stoi throws on an empty half, as in "x1920", and on a number too large for int.
    return false;
  }
  return w > 0 && h > 0;
}

// Returns 2 for a bad option or a failed set-up, 1 when scene 0 does not open, and 0 after the
// run, even one that ended in a quit request.
int run(const RunOptions& o) {
  RuntimeOptions ro;
  ro.contentDir = o.content;
  ro.seed = o.seed;
  if (o.language.empty()) {
    ro.device.language = deviceLanguageFromEnvironment();
  } else if (auto lang = parseDeviceLanguage(o.language)) {
    ro.device.language = *lang;
  } else {
    std::cerr << fmt::format(
        "nuko: --language {}: not a language name (English, Spanish, ChineseSimplified, ...)\n",
        o.language);
    return 2;
  }
  if (auto platform = parseRunPlatform(o.platform)) {
    ro.device.platform = *platform;
  } else {
    std::cerr << fmt::format("nuko: --platform {}: expected android, editor or desktop\n",
                             o.platform);
    return 2;
  }
  ro.device.screen.dpi = o.dpi;
  std::filesystem::path dataDir =
      o.dataDir.empty() ? defaultDataFolder() : std::filesystem::path(o.dataDir);
  ro.device.dataDir = dataDir;
  if (!parseScreen(o.screen, ro.device.screen.width, ro.device.screen.height)) {
    std::cerr << "nuko: --screen takes WIDTHxHEIGHT in pixels, for example 1080x1920\n";
    return 2;
  }
  // The error_code overload reports failure here instead of throwing; a folder that already exists
  // is no error.
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << fmt::format("nuko: cannot create the data folder {}: {}\n", dataDir.string(),
                             ec.message());
    return 2;
  }
  // Loaded before the Runtime is built, so a bad script ends the command early.
  std::optional<InputScript> script;
  if (!o.input.empty()) {
    std::string error;
    script = InputScript::load(o.input, error);
    if (!script) {
      std::cerr << "nuko: " << error << "\n";
      return 2;
    }
  }
  Runtime runtime(ro);
  runtime.log().setEcho(!o.quiet);
  if (!o.trace.empty() && !runtime.trace().openFile(o.trace)) {
    std::cerr << fmt::format("nuko: cannot write the trace file {}\n", o.trace);
    return 2;
  }
  // The script is handed over before the scene opens, so it is in place for the first frame.
  if (script) runtime.system<InputSystem>().play(std::move(*script));
  if (!runtime.openScene(0)) return 1;
  runtime.runFor(o.seconds);
  // Only a requested quit gets this line; a run that uses up its seconds ends without it.
  if (runtime.quitRequested()) runtime.trace().emit("app end");
  return 0;
}

}  // namespace

const bool kRunRegistered = registerHostCommand(
    {"run", "Open the launch scene and run on the virtual clock", [](CLI::App& cmd) {
       // Shared because CLI11 writes through references to these fields while parsing, after this
       // lambda has returned. The returned lambda holds a copy of the pointer, which keeps the
       // options alive until run() reads them.
       auto o = std::make_shared<RunOptions>();
       cmd.add_option("--content", o->content, "Content folder")->check(CLI::ExistingDirectory);
       cmd.add_option("--data-dir", o->dataDir,
                      "Persistent data folder (the settings file lives here); default: "
                      "$XDG_DATA_HOME/nuko or ~/.local/share/nuko");
       cmd.add_option("--language", o->language,
                      "Device language by name, e.g. English, Spanish, ChineseSimplified; "
                      "default: from the process locale");
       cmd.add_option("--platform", o->platform,
                      "Platform to play: android, editor (the authoring editor on Windows) or "
                      "desktop");
       cmd.add_option("--input", o->input, "Play the input script FILE (see docs/input-script.md)")
           ->check(CLI::ExistingFile);
       cmd.add_option("--screen", o->screen, "Screen size in pixels, WIDTHxHEIGHT");
       cmd.add_option("--dpi", o->dpi, "Screen density in dots per inch")
           ->check(CLI::PositiveNumber);
       cmd.add_option("--seed", o->seed, "Random seed");
       cmd.add_option("--seconds", o->seconds, "Seconds of app time to run")
           ->check(CLI::NonNegativeNumber);
       cmd.add_option("--trace", o->trace, "Write what is seen and heard as JSON lines to FILE");
       cmd.add_flag("--quiet", o->quiet, "Do not print the runtime log");
       return [o] { return run(*o); };
     }});

}  // namespace nuko
