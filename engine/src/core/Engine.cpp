#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

// ---------------------------------------------------------------- Engine

Engine::Engine() {
  assert(!g_current && "only one Engine may exist at a time");
  g_current = this;
  activeScene_ = std::make_unique<Scene>("");
  persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad");
  work_.reserve(64);
  workRunning_.reserve(64);
}

Engine::~Engine() {
  DestroyAll();
  // Services go last, newest first: they may be used by components' OnDestroy.
  while (!services_.empty()) services_.pop_back();
  g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current && "no Engine is running");
  return *g_current;
}
bool Engine::Exists() { return g_current != nullptr; }

void Engine::DestroyAll() {
  for (auto& g : objects_) {
    g->destroyMarked_ = true;
  }
  anyDestroyMarked_ = true;
  DestroyMarked();
  // OnDestroy may have created objects; remove whatever is left without callbacks.
  for (auto& r : routines_)
    if (!r.dead && r.handle) {
      r.handle.destroy();
      r.dead = true;
    }
  routines_.clear();
  components_.clear();
  objects_.clear();
}

void Engine::Frame(float realDeltaSeconds) {
  if (realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;
  unscaledDeltaTime_ = realDeltaSeconds;
  deltaTime_ = realDeltaSeconds * timeScale_;
  time_ += static_cast<double>(deltaTime_);
  realtime_ += static_cast<double>(realDeltaSeconds);
  ++frameCount_;

  // 1. Input.
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->OnFrameInput();

  // 2. Start for components that became enabled.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
  // 3. Update.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->Update();
  }
  // 4. Routines.
  ResumeRoutines();
  // 5. LateUpdate.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
  // 6. Render.
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->OnRender();
  // 7. End of frame.
  DestroyMarked();
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i].service->OnEndFrame();
  if (hasPendingLoad_) {
    hasPendingLoad_ = false;
    std::string name = std::move(pendingLoad_);
    ApplySceneLoad(name);
  }
  RunMainThreadWork();
}

void Engine::LoadSceneNow(const std::string& name) { ApplySceneLoad(name); }

const SceneBuilder* Engine::RegisteredBuilder(std::string_view name) const {
  for (const auto& [registered, builder] : builders_)
    if (registered == name) return &builder;
  Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
  return nullptr;
}

void Engine::ApplySceneLoad(const std::string& name) {
  const SceneBuilder* registered = RegisteredBuilder(name);
  if (!registered) return;
  SceneBuilder builder = *registered;  // a copy: the builder may register scenes
  for (auto& g : objects_)
    if (g->scene_ == activeScene_.get()) MarkDestroy(g.get());
  DestroyMarked();
  activeScene_ = std::make_unique<Scene>(name);
  {
    BuildScope scope;
    builder(*activeScene_);
  }
  sceneLoaded_.Raise(name);
}

void Engine::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->awoken_) components_[i]->OnApplicationQuit();
  applicationQuitting_.Raise();
  for (auto& s : services_) s.service->OnQuit();
}

void Engine::PostToMainThread(std::function<void()> work) {
  std::lock_guard lock(workMutex_);
  work_.push_back(std::move(work));
}

void Engine::RunMainThreadWork() {
  {
    std::lock_guard lock(workMutex_);
    if (work_.empty()) return;
    std::swap(work_, workRunning_);
  }
  for (auto& w : workRunning_) w();
  workRunning_.clear();
}

// ---------------------------------------------------------------- objects

GameObject* Engine::NewObject(std::string name, GameObject* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* g = owned.get();
  g->scene_ = parent ? parent->scene_ : activeScene_.get();
  objects_.push_back(std::move(owned));
  if (parent) g->transform_.SetParent(&parent->transform_, false);
  return g;
}

void Engine::RegisterComponent(Component* c) {
  components_.push_back(c);
  if (buildDepth_ > 0)
    pendingAwake_.push_back(c);
  else
    Awaken(c);
}

void Engine::Awaken(Component* c) {
  if (c->awoken_ || c->destroyMarked_ || !c->gameObject_->activeInHierarchy()) return;
  c->awoken_ = true;
  c->Awake();
  if (c->enabled_ && !c->enabledCalled_ && !c->destroyMarked_ && c->gameObject_->activeInHierarchy()) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void Engine::EndBuild() {
  std::vector<Component*> pending;
  pending.swap(pendingAwake_);
  for (Component* c : pending) Awaken(c);
}

void Engine::ActivationChanged(GameObject* g, bool nowActive) {
  // By index, without copies: showing and hiding objects happens in play (the hit
  // marker) and must not allocate. Hooks may add components or children; the loops
  // re-read the sizes, and the flags make a second visit harmless.
  for (std::size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    if (nowActive) {
      if (!c->awoken_) {
        if (buildDepth_ == 0) Awaken(c);
      } else if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    } else {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      StopAllOf(c);
    }
  }
  // Children that are inactive themselves do not change.
  for (std::size_t i = 0; i < g->transform_.children_.size(); ++i) {
    GameObject* child = g->transform_.children_[i]->gameObject();
    if (child->activeSelf_) ActivationChanged(child, nowActive);
  }
}

void Engine::MarkDestroy(GameObject* g) {
  g->destroyMarked_ = true;
  anyDestroyMarked_ = true;
  for (Transform* t : g->transform_.children()) MarkDestroy(t->gameObject());
}

void Engine::DestroyMarked() {
  // The lists are kept between frames so a frame that destroys something does not
  // allocate; taking them out first keeps a nested call (a scene load from OnDestroy)
  // from clearing the outer one's.
  std::vector<GameObject*> dying;
  std::vector<Component*> dyingComponents;
  dying.swap(dyingScratch_);
  dyingComponents.swap(dyingComponentsScratch_);
  while (anyDestroyMarked_) {
    anyDestroyMarked_ = false;
    dying.clear();
    dyingComponents.clear();
    for (auto& g : objects_) {
      if (g->destroyMarked_) {
        dying.push_back(g.get());
        for (auto& c : g->components_) dyingComponents.push_back(c.get());
      } else {
        for (auto& c : g->components_)
          if (c->destroyMarked_) dyingComponents.push_back(c.get());
      }
    }
    if (dying.empty() && dyingComponents.empty()) break;
    for (Component* c : dyingComponents) {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
    for (Component* c : dyingComponents) {
      if (c->awoken_) c->OnDestroy();
      c->destroyMarked_ = true;
      StopAllOf(c);
    }
    std::erase_if(components_, [](Component* c) { return c->destroyMarked_; });
    std::erase_if(pendingAwake_, [](Component* c) { return c->destroyMarked_; });
    // Components destroyed on their own.
    for (auto& g : objects_)
      if (!g->destroyMarked_)
        std::erase_if(g->components_, [](const std::unique_ptr<Component>& c) { return c->destroyMarked_; });
    for (GameObject* g : dying) {
      Transform* p = g->transform_.parent_;
      if (p && !p->gameObject()->destroyMarked_) std::erase(p->children_, &g->transform_);
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->destroyMarked_; });
  }
  dying.clear();
  dyingComponents.clear();
  dying.swap(dyingScratch_);
  dyingComponents.swap(dyingComponentsScratch_);
}

// ---------------------------------------------------------------- routines

CoroutineHandle Engine::Start(Component* owner, Coroutine routine) {
  auto h = routine.Release();
  if (!h) return {};
  Routine r{++lastRoutineId_, h, owner, detail::WaitKind::None, frameCount_, 0.0, false};
  routines_.push_back(r);
  std::uint64_t id = r.id;
  Step(routines_.back());
  // The routine may already have finished in its first step.
  return CoroutineHandle{id};
}

void Engine::Step(Routine& rRef) {
  // Step may start routines and grow routines_: work on a copy and write back by id.
  Routine r = rRef;
  Routine* prev = running_;
  running_ = &r;
  r.handle.resume();
  running_ = prev;
  auto it = std::find_if(routines_.begin(), routines_.end(), [&](const Routine& x) { return x.id == r.id; });
  if (it == routines_.end()) return;
  if (r.dead || it->dead || r.handle.done()) {
    r.handle.destroy();
    it->dead = true;
    it->handle = nullptr;
    return;
  }
  auto& p = r.handle.promise();
  it->wait = p.wait;
  it->startFrame = frameCount_;
  if (p.wait == detail::WaitKind::Seconds)
    it->wakeTime = time_ + static_cast<double>(p.seconds);
  else if (p.wait == detail::WaitKind::Realtime)
    it->wakeTime = realtime_ + static_cast<double>(p.seconds);
}

void Engine::Stop(CoroutineHandle h) {
  if (!h) return;
  if (running_ && running_->id == h.id) {
    running_->dead = true;
    return;
  }
  for (auto& r : routines_) {
    if (r.id == h.id && !r.dead) {
      r.dead = true;
      r.handle.destroy();
      r.handle = nullptr;
      return;
    }
  }
}

void Engine::StopAllOf(Component* owner) {
  for (auto& r : routines_) {
    if (r.owner != owner || r.dead) continue;
    if (running_ && running_->id == r.id) {
      running_->dead = true;
      continue;
    }
    r.dead = true;
    r.handle.destroy();
    r.handle = nullptr;
  }
}

void Engine::ResumeRoutines() {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Routine& r = routines_[i];
    if (r.dead || frameCount_ <= r.startFrame) continue;
    bool ready = false;
    switch (r.wait) {
      case detail::WaitKind::None:
      case detail::WaitKind::Frame:
        ready = true;
        break;
      case detail::WaitKind::Seconds:
        ready = time_ >= r.wakeTime;
        break;
      case detail::WaitKind::Realtime:
        ready = realtime_ >= r.wakeTime;
        break;
    }
    if (ready) Step(routines_[i]);
  }
  std::erase_if(routines_, [](const Routine& r) { return r.dead; });
}

std::size_t Engine::runningCoroutineCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r.dead; }));
}

}  // namespace engine
