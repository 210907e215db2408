/*
 * Turns the command line's text into a runtime that is ready to open a scene. addHostOptions binds
 * the options to a HostOptions; after parsing, startHost checks language, platform, screen and
 * input script in turn, and prints one message and returns null at the first it cannot use. Only
 * then does it build the Runtime, since the device settings are handed to its constructor. Log
 * echo, trace file and input script are set on the finished runtime, before the caller opens a
 * scene.
 */
#include "host/session/HostSession.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cctype>
#include <filesystem>
#include <iostream>

#include "platform/input/InputSystem.h"

namespace nuko {

namespace {
// Takes "1080x1920" with a lower-case x and nothing after either number. On false, w and h may
// already have been changed.
bool parseScreen(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    size_t used = 0;
    w = std::stoi(text.substr(0, x), &used);
    // stoi stops quietly at the first character that is no digit: for "10a8x20" it reads 10 and
    // sets used to 2, while the x is at 4, so the text is refused. It throws when there is no
    // number or one too large for an int, and the catch turns that into false.
    if (used != x) return false;
    std::string rest = text.substr(x + 1);
    h = std::stoi(rest, &used);
    if (used != rest.size()) return false;
  } catch (const std::exception&) {
    return false;
  }
  return w > 0 && h > 0;
}

// For ASCII text; the cast keeps tolower defined for negative char values.
std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A language by name ("Spanish", "Chinese Simplified") or by the code people
// type ("es", "pt-BR", "zh_CN"); "tk" is the app's own code for Turkish.
std::optional<DeviceLanguage> hostLanguage(const std::string& text) {
  if (auto named = parseDeviceLanguage(text)) return named;
  // Has to come before the locale lookup, where "tk" would be read as a standard language code,
  // and that is Turkmen.
  if (lowered(text) == "tk") return DeviceLanguage::Turkish;
  // Only the part before '_' or '-' is measured: "pt-BR" and "zh_CN" have 2 letters and pass,
  // while a misspelt name such as "Spanisch" has 8 and is refused, whatever the locale lookup
  // would make of it.
  size_t part = text.find_first_of("_-");
  size_t length = part == std::string::npos ? text.size() : part;
  if (length < 2 || length > 3) return std::nullopt;
  for (size_t i = 0; i < length; ++i) {
    if (!std::isalpha(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  DeviceLanguage coded = deviceLanguageFromLocale(text);
  if (coded == DeviceLanguage::Unknown) return std::nullopt;
  // A person typing "zh" means the Chinese the app speaks; a device locale
  // without a script or region stays plain Chinese, as the device reports it.
  if (coded == DeviceLanguage::Chinese) return DeviceLanguage::ChineseSimplified;
  return coded;
}

// The list for the message on a wrong --language, without Unknown, which is no choice for a user.
std::string languageNames() {
  std::vector<std::string> names;
  for (const EnumEntry& e : enumEntries(DeviceLanguage{})) {
    if (static_cast<DeviceLanguage>(e.value) != DeviceLanguage::Unknown) names.push_back(e.name);
  }
  return fmt::format("{}", fmt::join(names, ", "));
}
}  // namespace

std::string defaultContentFolder() {
  // The overloads that take an error code do not throw, so an unreadable folder counts as absent.
  std::error_code ec;
  if (std::filesystem::is_directory("content", ec)) return "content";
  // Linux gives the running executable's real path here. For /usr/bin/nuko the folder tried is
  // /usr/share/nuko/content, once the ".." is resolved. Where the link cannot be read, the plain
  // name is returned.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::filesystem::path installed = self.parent_path() / "../share/nuko/content";
    if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal().string();
  }
  return "content";
}

// The parser keeps references to the fields of `o`, so `o` must live until parsing is over. Fields
// whose option is not given keep the values they had.
void addHostOptions(CLI::App& cmd, HostOptions& o, bool temporaryData) {
  cmd.add_option("--content", o.content, "Content folder")->check(CLI::ExistingDirectory);
  cmd.add_option("--data-dir", o.dataDir,
                 temporaryData
                     ? "Persistent data folder (the settings file lives here); default: a fresh "
                       "temporary folder, removed afterwards, so a run leaves no settings behind"
                     : "Persistent data folder (the settings file lives here); default: "
                       "$XDG_DATA_HOME/nuko or ~/.local/share/nuko");
  cmd.add_option("--language", o.language,
                 "Device language by name (English, Spanish, ChineseSimplified, ...) or by "
                 "two-letter code (en, es, zh, ...); default: from the process locale");
  cmd.add_option("--platform", o.platform,
                 "Platform to play: android, editor (the authoring editor on Windows) or desktop");
  cmd.add_option("--input", o.input, "Play the input script FILE (see docs/input-script.md)")
      ->check(CLI::ExistingFile);
  cmd.add_option("--screen", o.screen, "Screen size in pixels, WIDTHxHEIGHT");
  cmd.add_option("--dpi", o.dpi, "Screen density in dots per inch")->check(CLI::PositiveNumber);
  cmd.add_option("--seed", o.seed, "Random seed");
  cmd.add_option("--trace", o.trace, "Write what is seen and heard as JSON lines to FILE");
  cmd.add_flag("--quiet", o.quiet, "Do not print the runtime log");
}

std::unique_ptr<Runtime> startHost(const HostOptions& o) {
  RuntimeOptions ro;
  ro.contentDir = o.content;
  ro.seed = o.seed;
  if (o.language.empty()) {
    ro.device.language = deviceLanguageFromEnvironment();
  } else if (auto lang = hostLanguage(o.language)) {
    ro.device.language = *lang;
  } else {
    std::cerr << fmt::format(
        "nuko: --language {}: not a language; give a two-letter code (es, en, pt, zh, ja, ko, "
        "fr, it, de, ru, tr, ...) or one of the names: {}\n",
        o.language, languageNames());
    return nullptr;
  }
  if (auto platform = parseRunPlatform(o.platform)) {
    ro.device.platform = *platform;
  } else {
    std::cerr << fmt::format("nuko: --platform {}: expected android, editor or desktop\n",
                             o.platform);
    return nullptr;
  }
  ro.device.screen.dpi = o.dpi;
  std::filesystem::path dataDir =
      o.dataDir.empty() ? defaultDataFolder() : std::filesystem::path(o.dataDir);
  ro.device.dataDir = dataDir;
  if (!parseScreen(o.screen, ro.device.screen.width, ro.device.screen.height)) {
    std::cerr << "nuko: --screen takes WIDTHxHEIGHT in pixels, for example 1080x1920\n";
    return nullptr;
  }
  // Made after language, platform and screen have been accepted, so a mistake in those creates no
  // folder.
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  // As with a read-only folder, a data folder that cannot be made is no
  // reason not to start: the app runs on the default settings.
  std::string dataDirError;
  // The runtime and its log do not exist yet, so the message is kept and logged once they do.
  if (ec) {
    dataDirError = fmt::format("Data folder {} cannot be created ({}); using the default settings",
                               dataDir.string(), ec.message());
  }
  // Loaded before the runtime is built, so a bad script ends the start early.
  std::optional<InputScript> script;
  if (!o.input.empty()) {
    std::string error;
    script = InputScript::load(o.input, error);
    if (!script) {
      std::cerr << "nuko: " << error << "\n";
      return nullptr;
    }
  }
  auto runtime = std::make_unique<Runtime>(ro);
  // Set before the first message is logged, so that --quiet covers the data folder error as well.
  runtime->log().setEcho(!o.quiet);
  if (!dataDirError.empty()) runtime->log().error(dataDirError);
  // An unwritable trace file ends the start; the runtime just built is destroyed on return.
  if (!o.trace.empty() && !runtime->trace().openFile(o.trace)) {
    std::cerr << fmt::format("nuko: cannot write the trace file {}\n", o.trace);
    return nullptr;
  }
  if (script) runtime->system<InputSystem>().play(std::move(*script));
  return runtime;
}

}  // namespace nuko
