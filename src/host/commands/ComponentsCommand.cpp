// `nuko components`: every component and data-asset kind with its authored
// fields and its operations by name, from the same declarations the runtime
// uses to read scenes and dispatch calls.

#include <fmt/format.h>

#include <iostream>

#include "host/commands/HostCommand.h"
#include "platform/scene/Reflection.h"

namespace nuko {

namespace {

// Builds the one description that both outputs use: printText() reads the same keys that --json
// dumps. Optional keys are left out rather than written as null or false, so a reader has to test
// for them.
Json describeKind(const ClassInfo& info) {
  Json out = Json::object();
  out["kind"] = info.name();
  out["component"] = info.isComponent();
  if (info.base() && !info.base()->name().empty()) out["base"] = info.base()->name();
  // The sample exists only to read defaults from. A kind that cannot be created has none, and its
  // fields then carry no "default" key.
  std::unique_ptr<Reflected> sample = info.canCreate() ? info.create() : nullptr;
  Json fields = Json::array();
  for (const auto& f : info.fields()) {
    Json j = {{"name", f.name}, {"type", f.typeName}};
    // The default is whatever a freshly created object holds in this field, so it follows the
    // class without a second list to keep up to date.
    if (sample) j["default"] = f.write(*sample);
    if (!f.meta.help.empty()) j["help"] = f.meta.help;
    if (f.meta.helpHeight > 0) j["helpHeight"] = f.meta.helpHeight;
    if (!f.meta.header.empty()) j["header"] = f.meta.header;
    if (f.meta.readOnly) j["readOnly"] = true;
    if (f.meta.hidden) j["hidden"] = true;
    if (f.meta.required) j["required"] = true;
    fields.push_back(std::move(j));
  }
  out["fields"] = std::move(fields);
  Json methods = Json::array();
  for (const auto& m : info.methods()) methods.push_back(m.signature());
  out["operations"] = std::move(methods);
  Json needs = Json::array();
  for (const ClassInfo* r : info.requiredComponents()) needs.push_back(r->name());
  if (!needs.empty()) out["needs"] = std::move(needs);
  return out;
}

// The Json is const here, and operator[] on a const object must not be given a missing key. Each
// optional key is therefore tested with contains(), or read through value() with a fallback.
void printText(const Json& kind) {
  std::cout << kind["kind"].get<std::string>();
  if (kind.contains("base")) std::cout << " : " << kind["base"].get<std::string>();
  std::cout << (kind["component"].get<bool>() ? "  (component)" : "  (data)") << "\n";
  if (kind.contains("needs")) std::cout << "  needs: " << kind["needs"].dump() << "\n";
  for (const auto& f : kind["fields"]) {
    std::cout << fmt::format("  {} {}", f["type"].get<std::string>(), f["name"].get<std::string>());
    if (f.contains("default")) std::cout << " = " << f["default"].dump();
    if (f.value("readOnly", false)) std::cout << "  [read-only]";
    if (f.value("required", false)) std::cout << "  [required]";
    if (f.contains("help")) std::cout << "  -- " << f["help"].get<std::string>();
    std::cout << "\n";
  }
  for (const auto& m : kind["operations"]) std::cout << "  " << m.get<std::string>() << "\n";
}

struct ComponentsOptions {
  bool json = false;
  std::string only;
};

int listComponents(const ComponentsOptions& o) {
  Json all = Json::array();
  for (const ClassInfo* info : ClassInfo::all()) {
    // The name must match exactly, upper and lower case included.
    if (!o.only.empty() && info->name() != o.only) continue;
    all.push_back(describeKind(*info));
  }
  // An empty result is an error only when a kind was asked for by name.
  if (!o.only.empty() && all.empty()) {
    std::cerr << fmt::format("nuko components: no kind named \"{}\"\n", o.only);
    return 1;
  }
  if (o.json) {
    // The output is an array even when one kind was named, so a script can read both cases the
    // same way.
    std::cout << all.dump(2) << "\n";
  } else {
    for (const auto& k : all) printText(k);
  }
  return 0;
}

}  // namespace

HostCommand componentsCommand() {
  return {"components", "List every component kind with its fields and operations",
          [](CLI::App& cmd) {
            // CLI11 writes into these options while parsing, after this function has returned. The
            // shared pointer captured by the returned function keeps them alive until the command
            // has run.
            auto o = std::make_shared<ComponentsOptions>();
            cmd.add_flag("--json", o->json, "Print JSON instead of text");
            cmd.add_option("kind", o->only, "Only this kind");
            return [o] { return listComponents(*o); };
          }};
}

}  // namespace nuko
