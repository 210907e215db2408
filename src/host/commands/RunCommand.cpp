// `nuko run`: opens scene 0 and runs frames on the virtual clock.

#include "host/commands/HostCommand.h"
#include "host/session/HostSession.h"

namespace nuko {
namespace {

struct RunOptions {
  HostOptions host;
  double seconds = 60;
};

// The exit status tells the cases apart: 2 when startHost refuses the options, which has already
// printed why, 1 when scene 0 does not open, and 0 otherwise, also when the app itself asks to
// quit.
int run(const RunOptions& o) {
  std::unique_ptr<Runtime> runtime = startHost(o.host);
  if (!runtime) return 2;
  if (!runtime->openScene(0)) return 1;
  runtime->runFor(o.seconds);
  if (runtime->quitRequested()) runtime->trace().emit("app end");
  return 0;
}

}  // namespace

HostCommand runCommand() {
  return {"run", "Open the launch scene and run on the virtual clock", [](CLI::App& cmd) {
            // Shared, because the parser writes into these fields after this lambda has returned;
            // the returned callable holds the last reference.
            auto o = std::make_shared<RunOptions>();
            addHostOptions(cmd, o->host);
            cmd.add_option("--seconds", o->seconds, "Seconds of app time to run")
                ->check(CLI::NonNegativeNumber);
            return [o] { return run(*o); };
          }};
}

}  // namespace nuko
