// `nuko check [CONTENT]`: loads every scene of the manifest and reports what
// an author must fix, with the file and the JSON path or node.

#include <fmt/format.h>

#include <cstdlib>
#include <iostream>

#include "host/checks/ContentCheck.h"
#include "host/commands/HostCommand.h"
#include "host/session/HostSession.h"
#include "platform/scene/Runtime.h"

namespace nuko {
namespace {

struct CheckOptions {
  std::string content = defaultContentFolder();
};

int check(const CheckOptions& o) {
  std::error_code ec;
  if (!std::filesystem::is_directory(o.content, ec)) {
    std::cerr << fmt::format("nuko check: {} is not a content folder\n", o.content);
    return 2;
  }
  RuntimeOptions ro;
  ro.contentDir = o.content;
  Runtime runtime(ro);
  CheckReport report = checkContent(runtime);
  // Errors and warnings the runtime logged while building (assets that would
  // not load): a missing clip or picture plays as silence for the child, but
  // the author must see it.
  for (const LogEntry& e : runtime.log().entries()) {
    if (e.level != LogLevel::Info) report.error("log", e.text);
  }
  for (const CheckFinding& f : report.findings()) {
    std::cout << fmt::format("{}: {}: {}\n",
                             f.level == CheckFinding::Level::Error ? "error" : "warning", f.where,
                             f.message);
  }
  for (const std::string& line : summaryLines(report.summary())) {
    std::cout << "nuko check: " << line << "\n";
  }
  std::cout << fmt::format("nuko check: {} error(s), {} warning(s)\n", report.errors(),
                           report.warnings());
  std::cout.flush();
  // The process ends with the check. What the runtime holds (every scene
  // built, every language's clips) goes back to the system at once, where
  // freeing it piece by piece took a tenth of the check.
  std::quick_exit(report.errors() > 0 ? 1 : 0);
}

}  // namespace

HostCommand checkCommand() {
  return {"check", "Check a content folder: scenes, bindings, texts, voices, pictures",
          [](CLI::App& cmd) {
            auto o = std::make_shared<CheckOptions>();
            cmd.add_option("content", o->content, "Content folder (default: content)");
            return [o] { return check(*o); };
          }};
}

}  // namespace nuko
