// `nuko shots`: every screen the app can reach, in every language and
// window shape, drawn by the window's drawer and checked.

#include "host/commands/HostCommand.h"
#include "host/session/HostSession.h"
#include "host/session/HostWindow.h"

namespace nuko {

HostCommand shotsCommand() {
  return {"shots",
          "Picture every screen in every language and window shape, and report what is wrong "
          "with them",
          [](CLI::App& cmd) {
            // The options bind to the fields of this object by reference, and parsing happens
            // after this lambda has ended. The shared pointer captured by the returned callable
            // keeps the fields alive until the command runs.
            auto o = std::make_shared<ShotsOptions>();
            // Set before the option is added, so a command line without a folder leaves this value
            // in place. The directory check applies to a folder the user types, not to this
            // default.
            o->content = defaultContentFolder();
            cmd.add_option("content", o->content, "Content folder (default: content)")
                ->check(CLI::ExistingDirectory);
            cmd.add_option("--shape", o->shapes,
                           "Window shape WIDTHxHEIGHT (repeatable; default: 540x960, 960x540, "
                           "800x1280, 1280x800, 1920x1080)");
            cmd.add_option("--language", o->languages,
                           "Language code of the translation table, e.g. fr (repeatable)");
            cmd.add_option("--story", o->stories, "Build index of a story (repeatable)");
            cmd.add_option("--out", o->out, "Folder for the pictures (default: shots)");
            cmd.add_option("--threads", o->threads, "Runs at once (default: one per core)");
            cmd.add_flag("--json", o->json, "Print the findings as JSON");
            // The fields are read here, when the command runs; at registration they still hold
            // their defaults.
            return [o] { return runShots(*o); };
          }};
}

}  // namespace nuko
