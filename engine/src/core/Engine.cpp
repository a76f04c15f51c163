/*
 * Owns the objects, services and routines, and drives them through a fixed frame order: input,
 * Start, Update, routines, LateUpdate, render, destruction, end-of-frame hooks, scene load, posted
 * work. Components register once and are awakened when their object is active and no build is in
 * progress. Destruction is two-phase: marking leaves pointers valid, and DestroyMarked later runs
 * the hooks and frees memory. Posted work is guarded by _workMutex; the other state is used
 * without a lock.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

// ---------------------------------------------------------------- Engine

Engine::Engine() {
  assert(!g_current && "only one Engine may exist at a time");
  g_current = this;
  _activeScene = std::make_unique<Scene>("");
  _persistentScene = std::make_unique<Scene>("DontDestroyOnLoad");
  _work.reserve(64);
  _workRunning.reserve(64);
}

Engine::~Engine() {
  DestroyAll();
  // Services go last, newest first: they may be used by components' OnDestroy.
  while (!_services.empty()) _services.pop_back();
  // Services may complete their pending tasks as they go; let the waiters see that
  // (their objects are gone, so they end) instead of leaving their frames behind.
  for (int round = 0; round < 8; ++round) {
    {
      std::lock_guard lock(_workMutex);
      if (_work.empty()) break;
    }
    // The limited number of rounds keeps work that posts more work from holding up shutdown
    // forever.
    RunMainThreadWork();
  }
  // Cleared last, because hooks and component destructors above still reach the engine through
  // Current.
  g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current && "no Engine is running");
  return *g_current;
}
bool Engine::Exists() { return g_current != nullptr; }

void Engine::DestroyAll() {
  for (auto& g : _objects) {
    g->_destroyMarked = true;
  }
  _anyDestroyMarked = true;
  DestroyMarked();
  // OnDestroy may have created objects; remove whatever is left without callbacks.
  for (auto& r : _routines)
    if (!r.dead && r.handle) {
      r.handle.destroy();
      r.dead = true;
    }
  _routines.clear();
  _components.clear();
  _objects.clear();
}

void Engine::Frame(float realDeltaSeconds) { RunFrame(realDeltaSeconds, true); }
void Engine::FrameWithoutRender(float realDeltaSeconds) { RunFrame(realDeltaSeconds, false); }

// Unscaled time and _realtime advance even while the simulation is paused. The component loops
// work by index and re-read both the size and the pause flag, so a hook may add components, which
// the same pass reaches, and a hook that pauses ends the pass there.
void Engine::RunFrame(float realDeltaSeconds, bool render) {
  if (realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
  _unscaledDeltaTime = realDeltaSeconds;
  _deltaTime = _simulationPaused ? 0.0f : realDeltaSeconds * _timeScale;
  if (_simulationPaused) {
    // The clock stands still.
  } else if (_hasNextFrameTime) {
    // A preset time replaces the sum for one frame; _deltaTime still comes from the real delta.
    _time = _nextFrameTime;
    _hasNextFrameTime = false;
  } else {
    _time += static_cast<double>(_deltaTime);
  }
  _realtime += static_cast<double>(realDeltaSeconds);
  ++_frameCount;

  // 1. Input.
  for (std::size_t i = 0; i < _services.size(); ++i) _services[i].service->OnFrameInput();

  // 2. Start for components that became enabled.
  for (std::size_t i = 0; i < _components.size() && !_simulationPaused; ++i) {
    Component* c = _components[i];
    if (!c->_started && c->_awoken && c->isActiveAndEnabled()) {
      c->_started = true;
      c->Start();
    }
  }
  // 3. Update.
  for (std::size_t i = 0; i < _components.size() && !_simulationPaused; ++i) {
    Component* c = _components[i];
    if (c->_started && c->isActiveAndEnabled()) c->Update();
  }
  // 4. Routines.
  if (!_simulationPaused) ResumeRoutines();
  // 5. LateUpdate.
  for (std::size_t i = 0; i < _components.size() && !_simulationPaused; ++i) {
    Component* c = _components[i];
    if (c->_started && c->isActiveAndEnabled()) c->LateUpdate();
  }
  // 6. Render.
  for (std::size_t i = 0; i < _services.size() && render; ++i) _services[i].service->OnRender();
  // 7. End of frame.
  DestroyMarked();
  for (std::size_t i = 0; i < _services.size(); ++i) _services[i].service->OnEndFrame();
  if (_hasPendingLoad) {
    // Flag and name are taken before the load, so a load requested while this one runs is kept for
    // the next frame's end.
    _hasPendingLoad = false;
    std::string name = std::move(_pendingLoad);
    ApplySceneLoad(name);
  }
  RunMainThreadWork();
}

void Engine::LoadSceneNow(const std::string& name) { ApplySceneLoad(name); }

const SceneBuilder* Engine::RegisteredBuilder(std::string_view name) const {
  for (const auto& [registered, builder] : _builders)
    if (registered == name) return &builder;
  Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
  return nullptr;
}

// An unregistered name leaves the current scene as it is. Objects moved to the persistent scene
// don't match _activeScene and survive.
void Engine::ApplySceneLoad(const std::string& name) {
  const SceneBuilder* registered = RegisteredBuilder(name);
  if (!registered) return;
  SceneBuilder builder = *registered;  // a copy: the builder may register scenes
  for (auto& g : _objects)
    if (g->_scene == _activeScene.get()) MarkDestroy(g.get());
  // The old objects go before their Scene is replaced, because they hold a raw pointer to it.
  DestroyMarked();
  _activeScene = std::make_unique<Scene>(name);
  {
    BuildScope scope;
    builder(*_activeScene);
  }
  _sceneLoaded.Raise(name);
}

// Runs once, in the order components, event, services; components that were never awakened are
// skipped.
void Engine::Quit() {
  if (_quitRequested) return;
  _quitRequested = true;
  for (std::size_t i = 0; i < _components.size(); ++i)
    if (_components[i]->_awoken) _components[i]->OnApplicationQuit();
  _applicationQuitting.Raise();
  for (auto& s : _services) s.service->OnQuit();
}

void Engine::PostToMainThread(std::function<void()> work) {
  std::lock_guard lock(_workMutex);
  _work.push_back(std::move(work));
  // Called with the lock held, so SetPostedWorkWakes can't swap the function out during the call.
  if (_postedWorkWakes) _postedWorkWakes();
}

void Engine::SetPostedWorkWakes(std::function<void()> wake) {
  std::lock_guard lock(_workMutex);
  _postedWorkWakes = std::move(wake);
}

// Tells how many real seconds may pass before a frame has something to do: 0 for posted work, a
// pending load or a routine waiting on a frame, infinity when nothing is waiting.
double Engine::SecondsUntilDue() const {
  {
    std::lock_guard lock(_workMutex);
    if (!_work.empty()) return 0.0;
  }
  if (_hasPendingLoad) return 0.0;
  double due = std::numeric_limits<double>::infinity();
  for (const Routine& r : _routines) {
    if (r.dead) continue;
    switch (r.wait) {
      case detail::WaitKind::None:
      case detail::WaitKind::Frame:
        return 0.0;
      case detail::WaitKind::Seconds:
        // Scaled waits are turned into real seconds: 2 s left at time scale 0.5 is 4 s. At scale 0
        // they can't come due and are left out.
        if (_timeScale > 0.0f) due = std::min(due, (r.wakeTime - _time) / static_cast<double>(_timeScale));
        break;
      case detail::WaitKind::Realtime:
        due = std::min(due, r.wakeTime - _realtime);
        break;
    }
  }
  return std::max(due, 0.0);
}

void Engine::RunMainThreadWork() {
  {
    std::lock_guard lock(_workMutex);
    if (_work.empty()) return;
    // Swapping lets the functions run unlocked, so they may post again; what they add lands in
    // _work and waits for the next call. The two vectors trade buffers and keep their capacity.
    std::swap(_work, _workRunning);
  }
  for (auto& w : _workRunning) w();
  _workRunning.clear();
}

// ---------------------------------------------------------------- objects

GameObject* Engine::NewObject(std::string name, GameObject* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* g = owned.get();
  // A child takes its parent's scene, so an object created under a persistent one also survives
  // scene loads.
  g->_scene = parent ? parent->_scene : _activeScene.get();
  _objects.push_back(std::move(owned));
  if (parent) g->_transform.SetParent(&parent->_transform, false);
  return g;
}

void Engine::RegisterComponent(Component* c) {
  _components.push_back(c);
  // During a build components only queue up. EndBuild awakens them in the order they were
  // attached, so an Awake can find objects that were built after its own.
  if (_buildDepth > 0)
    _pendingAwake.push_back(c);
  else
    Awaken(c);
}

// Components of inactive objects are passed over here; ActivationChanged comes back to them once
// the object becomes active.
void Engine::Awaken(Component* c) {
  if (c->_awoken || c->_destroyMarked || !c->_gameObject->activeInHierarchy()) return;
  c->_awoken = true;
  c->Awake();
  // Everything is checked again because Awake may have disabled, destroyed or deactivated the
  // component, or already triggered OnEnable through SetEnabled.
  if (c->_enabled && !c->_enabledCalled && !c->_destroyMarked && c->_gameObject->activeInHierarchy()) {
    c->_enabledCalled = true;
    c->OnEnable();
  }
}

void Engine::EndBuild() {
  std::vector<Component*> pending;
  // Taken out first, so components queued by a build that an Awake starts don't disturb this loop.
  pending.swap(_pendingAwake);
  for (Component* c : pending) Awaken(c);
}

void Engine::ActivationChanged(GameObject* g, bool nowActive) {
  // By index, without copies: showing and hiding objects happens in play (the hit
  // marker) and must not allocate. Hooks may add components or children; the loops
  // re-read the sizes, and the flags make a second visit harmless.
  for (std::size_t i = 0; i < g->_components.size(); ++i) {
    Component* c = g->_components[i].get();
    if (nowActive) {
      if (!c->_awoken) {
        if (_buildDepth == 0) Awaken(c);
      } else if (c->_enabled && !c->_enabledCalled) {
        c->_enabledCalled = true;
        c->OnEnable();
      }
    } else {
      if (c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
      }
      // Deactivating an object ends its routines for good; activating it again doesn't restart
      // them. Disabling just the component leaves them running.
      StopAllOf(c);
    }
  }
  // Children that are inactive themselves do not change.
  for (std::size_t i = 0; i < g->_transform._children.size(); ++i) {
    GameObject* child = g->_transform._children[i]->gameObject();
    if (child->_activeSelf) ActivationChanged(child, nowActive);
  }
}

// Marks the whole subtree but frees nothing, so pointers to it stay usable until DestroyMarked
// runs.
void Engine::MarkDestroy(GameObject* g) {
  g->_destroyMarked = true;
  _anyDestroyMarked = true;
  for (Transform* t : g->_transform.children()) MarkDestroy(t->gameObject());
}

void Engine::DestroyMarked() {
  // The lists are kept between frames so a frame that destroys something does not
  // allocate; taking them out first keeps a nested call (a scene load from OnDestroy)
  // from clearing the outer one's.
  std::vector<GameObject*> dying;
  std::vector<Component*> dyingComponents;
  dying.swap(_dyingScratch);
  dyingComponents.swap(_dyingComponentsScratch);
  while (_anyDestroyMarked) {
    _anyDestroyMarked = false;
    dying.clear();
    dyingComponents.clear();
    for (auto& g : _objects) {
      if (g->_destroyMarked) {
        dying.push_back(g.get());
        for (auto& c : g->_components) dyingComponents.push_back(c.get());
      } else {
        for (auto& c : g->_components)
          if (c->_destroyMarked) dyingComponents.push_back(c.get());
      }
    }
    if (dying.empty() && dyingComponents.empty()) break;
    // Every dying component gets its OnDisable before the first OnDestroy, so no OnDestroy sees a
    // neighbour that is still enabled.
    for (Component* c : dyingComponents) {
      if (c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
      }
    }
    for (Component* c : dyingComponents) {
      if (c->_awoken) c->OnDestroy();
      c->_destroyMarked = true;
      StopAllOf(c);
    }
    // These lists hold raw pointers, so they are purged before the owning objects are freed below.
    std::erase_if(_components, [](Component* c) { return c->_destroyMarked; });
    std::erase_if(_pendingAwake, [](Component* c) { return c->_destroyMarked; });
    // Components destroyed on their own.
    for (auto& g : _objects)
      if (!g->_destroyMarked)
        std::erase_if(g->_components, [](const std::unique_ptr<Component>& c) { return c->_destroyMarked; });
    for (GameObject* g : dying) {
      Transform* p = g->_transform._parent;
      // Only a surviving parent needs its child list corrected; a dying one takes its list along.
      if (p && !p->gameObject()->_destroyMarked) std::erase(p->_children, &g->_transform);
    }
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& g) { return g->_destroyMarked; });
  }
  dying.clear();
  dyingComponents.clear();
  dying.swap(_dyingScratch);
  dyingComponents.swap(_dyingComponentsScratch);
}

// ---------------------------------------------------------------- routines

CoroutineHandle Engine::Start(Component* owner, Coroutine routine) {
  auto h = routine.Release();
  if (!h) return {};
  Routine r{++_lastRoutineId, h, owner, detail::WaitKind::None, _frameCount, 0.0, false};
  _routines.push_back(r);
  std::uint64_t id = r.id;
  Step(_routines.back());
  // The routine may already have finished in its first step.
  return CoroutineHandle{id};
}

void Engine::Step(Routine& rRef) {
  // Step may start routines and grow _routines: work on a copy and write back by id.
  Routine r = rRef;
  Routine* prev = _running;
  // Marks the routine being resumed, so Stop and StopAllOf can recognise it; the previous value is
  // restored because a routine may start another inside its own step.
  _running = &r;
  r.handle.resume();
  _running = prev;
  auto it = std::find_if(_routines.begin(), _routines.end(), [&](const Routine& x) { return x.id == r.id; });
  if (it == _routines.end()) return;
  if (r.dead || it->dead || r.handle.done()) {
    r.handle.destroy();
    it->dead = true;
    it->handle = nullptr;
    return;
  }
  auto& p = r.handle.promise();
  it->wait = p.wait;
  // Keeps ResumeRoutines from stepping it again this frame: a routine stepped in frame 10 resumes
  // in frame 11 at the earliest.
  it->startFrame = _frameCount;
  // Wake times are absolute: a 2 s wait begun at _time 10 ends at 12, on the scaled clock for
  // Seconds and on _realtime for Realtime.
  if (p.wait == detail::WaitKind::Seconds)
    it->wakeTime = _time + static_cast<double>(p.seconds);
  else if (p.wait == detail::WaitKind::Realtime)
    it->wakeTime = _realtime + static_cast<double>(p.seconds);
}

void Engine::Stop(CoroutineHandle h) {
  if (!h) return;
  if (_running && _running->id == h.id) {
    // A routine that stops itself is still executing inside resume, so its frame can't be
    // destroyed here; Step does that once control returns.
    _running->dead = true;
    return;
  }
  for (auto& r : _routines) {
    if (r.id == h.id && !r.dead) {
      // The entry is only marked dead, so indices held by a running ResumeRoutines stay valid;
      // that method erases it at its end.
      r.dead = true;
      r.handle.destroy();
      r.handle = nullptr;
      return;
    }
  }
}

void Engine::StopAllOf(Component* owner) {
  for (auto& r : _routines) {
    if (r.owner != owner || r.dead) continue;
    if (_running && _running->id == r.id) {
      _running->dead = true;
      continue;
    }
    r.dead = true;
    r.handle.destroy();
    r.handle = nullptr;
  }
}

void Engine::ResumeRoutines() {
  // The count is fixed up front: routines started during the pass have already had their first
  // step and wait for a later frame.
  const std::size_t n = _routines.size();
  for (std::size_t i = 0; i < n; ++i) {
    Routine& r = _routines[i];
    if (r.dead || _frameCount <= r.startFrame) continue;
    bool ready = false;
    switch (r.wait) {
      case detail::WaitKind::None:
      case detail::WaitKind::Frame:
        ready = true;
        break;
      case detail::WaitKind::Seconds:
        ready = _time >= r.wakeTime;
        break;
      case detail::WaitKind::Realtime:
        ready = _realtime >= r.wakeTime;
        break;
    }
    if (ready) Step(_routines[i]);
  }
  std::erase_if(_routines, [](const Routine& r) { return r.dead; });
}

// Stopped routines can linger in the list until the next ResumeRoutines, so they are filtered out
// here.
std::size_t Engine::runningCoroutineCount() const {
  return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(), [](auto& r) { return !r.dead; }));
}

}  // namespace engine
