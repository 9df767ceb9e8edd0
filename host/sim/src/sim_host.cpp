#include "host/sim/sim_host.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "addin_callback.h"
#include "host/api/core/host_registry.h"
#include "host_calls.h"
#include "host_state.h"
#include "sim_application.h"
#include "sim_user_interface.h"

namespace host::sim {

namespace {

// The registry in host/api is one per process, so is the running host.
bool hostRunning = false;

std::shared_ptr<HostState> startHost(const SimHostOptions& options) {
  if (hostRunning) {
    throw std::logic_error("A simulated host is already running in this process.");
  }
  auto state = std::make_shared<HostState>();
  state->options = options;
  state->application = std::make_shared<SimApplication>(state);
  state->userInterface =
      std::make_shared<SimUserInterface>(state, options.camWorkspace, options.millingTab);
  std::weak_ptr<HostState> weak = state;
  state->cam = std::make_shared<cam::CamRuntime>([weak](const std::function<void()>& work) {
    const auto running = weak.lock();
    if (!running) {
      work();
      return;
    }
    const OwnHostCalls own(*running);
    work();
  });
  cam::CamRuntime::install(state->cam);
  core::registerHost({state->application, std::make_shared<SimCamManager>(), [weak] {
                        if (auto running = weak.lock()) {
                          ++running->doEventsCount;
                          running->cam->processEvents();
                        }
                      }});
  core::setHostCallGuard(makeHostCallGuard(state));
  hostRunning = true;
  return state;
}

std::vector<std::string> definitionIds(const core::CommandDefinitions& definitions) {
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < definitions.count(); ++i) {
    ids.push_back(definitions.item(i)->id());
  }
  return ids;
}

// Unloads a stopped add-in's library, unless the add-in left command definitions behind: the
// handlers it subscribed to them are its objects, and releasing them must find their code
// still mapped. Such a library stays loaded until the host ends.
void unloadStoppedAddIn(HostState& state) {
  std::string leftBehind;
  for (const auto& id : definitionIds(*state.userInterface->definitions())) {
    const auto& before = state.definitionsBeforeRun;
    if (std::find(before.begin(), before.end(), id) == before.end()) {
      leftBehind += (leftBehind.empty() ? "" : ", ") + id;
    }
  }
  if (leftBehind.empty()) {
    state.addIn.close();
    return;
  }
  state.notes.push_back("The add-in " + state.addIn.file().string() +
                        " left command definitions behind after stop (" + leftBehind +
                        "); its library stays loaded until the host ends.");
  state.keptLibraries.push_back(state.addIn.release());
}

}  // namespace

SimHost::SimHost(SimHostOptions options) : state_(startHost(options)), driver_(*this) {}

SimHost::~SimHost() {
  // Stop the add-in while the host still answers its calls; keep its code mapped until the
  // host has dropped every object that may point into it (handlers it subscribed, exception
  // and control-block types), then unmap it.
  if (state_->addIn.isOpen()) {
    callAddIn(*state_, "stop", [&] { state_->addIn.stop()(R"({"IsApplicationClosing":true})"); });
  }
  state_->openCommand.reset();
  // The toolpath worker ends before the documents it works for.
  state_->cam->shutdown();
  cam::CamRuntime::install(nullptr);
  state_->documents.clear();
  core::clearHost();
  state_->userInterface.reset();
  state_->application.reset();
  state_->addIn.close();
  for (void* library : state_->keptLibraries) {
    closeLibrary(library);
  }
  hostRunning = false;
}

core::Ptr<core::Application> SimHost::application() const {
  return state_->application;
}

core::Ptr<core::UserInterface> SimHost::userInterface() const {
  return state_->userInterface;
}

core::Ptr<SimDocument> SimHost::openDocument(const std::string& name,
                                             std::vector<core::Ptr<core::Base>> models,
                                             bool withCam) {
  auto document = std::make_shared<SimDocument>(name, std::move(models), withCam);
  state_->documents.push_back(document);
  return document;
}

void SimHost::closeDocument() {
  if (!state_->documents.empty()) {
    state_->documents.pop_back();
  }
}

void SimHost::activateDocument(const core::Ptr<SimDocument>& document) {
  auto& documents = state_->documents;
  const auto found = std::find(documents.begin(), documents.end(), document);
  if (found == documents.end()) {
    throw std::logic_error("The document to activate is not open.");
  }
  std::rotate(found, found + 1, documents.end());
}

core::Ptr<SimDocument> SimHost::activeDocument() const {
  return state_->documents.empty() ? nullptr : state_->documents.back();
}

bool SimHost::loadAddIn(const std::filesystem::path& folder, bool applicationStartup) {
  if (state_->addIn.isOpen()) {
    throw AddInLoadError("The add-in " + state_->addIn.file().string() +
                         " is still loaded; unload it first.");
  }
  state_->addIn.open(folder);
  state_->definitionsBeforeRun = definitionIds(*state_->userInterface->definitions());
  const std::string context =
      std::string(R"({"IsApplicationStartup":)") + (applicationStartup ? "true" : "false") + "}";
  bool started = false;
  callAddIn(*state_, "run", [&] { started = state_->addIn.run()(context.c_str()); });
  return started;
}

void SimHost::unloadAddIn() {
  if (!state_->addIn.isOpen()) {
    return;
  }
  callAddIn(*state_, "stop", [&] { state_->addIn.stop()(R"({"IsApplicationClosing":false})"); });
  state_->openCommand.reset();
  unloadStoppedAddIn(*state_);
}

bool SimHost::hasAddIn() const {
  return state_->addIn.isOpen();
}

}  // namespace host::sim
