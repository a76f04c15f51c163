#pragma once
// Engine: owns every object, component, scene and routine of the running game and
// runs the frame, the same on every host:
//   1. input (services' OnFrameInput: devices updated, action callbacks)
//   2. Start for components enabled since the last frame
//   3. Update, in creation order
//   4. routines whose wait is over
//   5. LateUpdate
//   6. render (services' OnRender)
//   7. end of frame: marked objects destroyed, a pending scene load applied and
//      sceneLoaded raised, work posted to the main thread run.
// One engine exists at a time; the static accessors (Time, SceneManager, ...) use it.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

/// A per-engine subsystem (input, physics, renderer, audio, ...), created on first
/// use and destroyed with the engine, after every object.
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void OnFrameInput() {}
  virtual void OnRender() {}
  virtual void OnEndFrame() {}
  virtual void OnQuit() {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine; asserts when there is none.
  static Engine& Current();
  static bool Exists();

  /// Runs one frame that lasted `realDeltaSeconds` of real time.
  void Frame(float realDeltaSeconds);
  /// A frame whose picture is not drawn (the renderer is skipped): a replay catching
  /// up with the clock runs several game frames per picture.
  void FrameWithoutRender(float realDeltaSeconds);
  /// While the simulation is paused, frames still take input (the UI works), draw and
  /// end, but the game clock stands still and no component's Start, Update, routine or
  /// LateUpdate runs: nothing in the game moves or changes (a replay's pause).
  void SetSimulationPaused(bool paused) { _simulationPaused = paused; }
  bool simulationPaused() const { return _simulationPaused; }

  /// Builds a scene right away (start-up, tests), as if a load had just been applied.
  void LoadSceneNow(const std::string& name);

  /// OnApplicationQuit on every component, then every service's OnQuit; the host
  /// leaves its loop afterwards. Runs once.
  void Quit();
  bool quitRequested() const { return _quitRequested; }
  /// Raised by Quit after the components' OnApplicationQuit.
  Event<>& applicationQuitting() { return _applicationQuitting; }

  /// Thread-safe: runs `work` on the main thread at the end of the current or next frame.
  void PostToMainThread(std::function<void()> work);
  /// Called (on the posting thread, under the work queue's lock) each time work is
  /// posted, so a host that waits for events can wake up for it; null for none.
  void SetPostedWorkWakes(std::function<void()> wake);

  /// Real seconds until the next frame has work of its own that is not input: 0 when a
  /// routine waits for the next frame, main-thread work is waiting or a scene load is
  /// due; the nearest timed routine's wake otherwise (scaled time counted at the time
  /// scale, none while it is 0); infinity when nothing is due. Updates that animate by
  /// themselves are seen in the picture, not here.
  double SecondsUntilDue() const;

  template <typename T>
  T& Service() {
    for (auto& s : _services)
      if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.service);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    _services.push_back({std::type_index(typeid(T)), std::move(owned)});
    return ref;
  }
  template <typename T>
  T* FindService() {
    for (auto& s : _services)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.service.get());
    return nullptr;
  }
  /// Installs a service object (a host's renderer, say), replacing any of that type.
  template <typename T>
  T& InstallService(std::unique_ptr<T> service) {
    for (auto& s : _services)
      if (s.type == std::type_index(typeid(T))) {
        s.service = std::move(service);
        return static_cast<T&>(*s.service);
      }
    T& ref = *service;
    _services.push_back({std::type_index(typeid(T)), std::move(service)});
    return ref;
  }

  // Counters for tests and benchmarks.
  std::size_t objectCount() const { return _objects.size(); }
  std::size_t runningCoroutineCount() const;

 private:
  struct Routine {
    std::uint64_t id;
    std::coroutine_handle<Coroutine::promise_type> handle;
    Component* owner;
    detail::WaitKind wait;
    long long startFrame;  // frame of the last step: no second step in it
    double wakeTime;       // seconds on the scaled or real clock (per `wait`)
    bool dead;             // stopped or finished; removed after the routine step
  };

  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  friend class BuildScope;
  friend class Time;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  friend void DontDestroyOnLoad(GameObject*);
  friend GameObject* Instantiate(const Template&, Vec3, Quat);
  friend GameObject* Instantiate(const Template&, Transform*);
  friend const std::vector<Component*>& detail::AllComponents();

  struct ServiceSlot {
    std::type_index type;
    std::unique_ptr<EngineService> service;
  };

  GameObject* NewObject(std::string name, GameObject* parent);
  void RegisterComponent(Component* c);
  void Awaken(Component* c);
  void ActivationChanged(GameObject* root, bool nowActive);
  void EndBuild();
  void MarkDestroy(GameObject* g);
  void DestroyMarked();
  void DeleteObject(GameObject* g);
  void ApplySceneLoad(const std::string& name);
  /// The builder registered under `name`; logs an error when there is none.
  const SceneBuilder* RegisteredBuilder(std::string_view name) const;
  void RunMainThreadWork();
  CoroutineHandle Start(Component* owner, Coroutine routine);
  void Stop(CoroutineHandle h);
  void StopAllOf(Component* owner);
  void ResumeRoutines();
  void Step(Routine& r);
  void DestroyAll();

  // Time
  double _time = 0.0;
  double _realtime = 0.0;
  float _deltaTime = 0.0f;
  float _unscaledDeltaTime = 0.0f;
  float _timeScale = 1.0f;
  double _nextFrameTime = 0.0;     // the next frame's clock, when _hasNextFrameTime
  bool _hasNextFrameTime = false;  // set by Time::SetTimeOfNextFrame, cleared by the frame
  bool _simulationPaused = false;
  void RunFrame(float realDeltaSeconds, bool render);
  long long _frameCount = 0;

  // Objects and components, in creation order.
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<Component*> _components;
  std::vector<Component*> _pendingAwake;
  int _buildDepth = 0;
  bool _anyDestroyMarked = false;
  // Reused by DestroyMarked.
  std::vector<GameObject*> _dyingScratch;
  std::vector<Component*> _dyingComponentsScratch;

  // Scenes
  std::unique_ptr<Scene> _activeScene;
  std::unique_ptr<Scene> _persistentScene;
  std::vector<std::pair<std::string, SceneBuilder>> _builders;
  std::string _pendingLoad;
  bool _hasPendingLoad = false;
  Event<const std::string&> _sceneLoaded;

  // Routines
  std::vector<Routine> _routines;
  std::uint64_t _lastRoutineId = 0;
  Routine* _running = nullptr;

  // Main-thread work
  mutable std::mutex _workMutex;
  std::vector<std::function<void()>> _work;
  std::vector<std::function<void()>> _workRunning;
  std::function<void()> _postedWorkWakes;

  bool _quitRequested = false;
  Event<> _applicationQuitting;

  std::vector<ServiceSlot> _services;
};

}  // namespace engine
