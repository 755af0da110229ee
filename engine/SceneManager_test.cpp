/*
 * Exercises the scene queue, the scene build order, the per-scene registry and the hierarchy
 * look-ups against a real headless Engine. A typical test registers builder functions, queues
 * loads or unloads, and steps the engine, since queued work finishes in a step and not in the call
 * that queues it. The components declared first write to a string log the test owns, so the order
 * of callbacks can be compared as a list. Such a log is declared before the Engine, because locals
 * are destroyed in reverse order and must still exist while the engine tears down.
 */
#include "engine/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Names come out in load order, so tests can compare them with ElementsAre. The surviving scene is
// not among them.
std::vector<std::string> LoadedNames() {
    std::vector<std::string> names;
    for (Scene s : SceneManager::GetLoadedScenes()) names.push_back(s.name());
    return names;
}

// Logs "<object name>.Awake" and "<object name>.Start", so one shared log shows both which object
// was called and in what order. With a null log it stays silent.
class Marker : public Component {
public:
    explicit Marker(std::vector<std::string>* log = nullptr) : _log(log) {}
    void Awake() override {
        if (_log) _log->push_back(name() + ".Awake");
    }
    void Start() override {
        if (_log) _log->push_back(name() + ".Start");
    }

private:
    std::vector<std::string>* _log;
};

// Has no behaviour: it serves as a distinct type to bind, resolve and search for.
class Panel : public Component {};

// Needs a Panel bound in its scene's registry before Inject runs, as Resolve throws otherwise. The
// log is used unchecked, so unlike Marker's it must not be null.
class Manager : public Component, public IInjectable {
public:
    static Manager* Instance;
    explicit Manager(std::vector<std::string>* log) : _log(log) {}
    void Inject(SceneRegistry& registry) override {
        panel = &registry.Resolve<Panel>();
        Instance = this;
        _log->push_back("Inject");
    }
    // The text records whether Inject had already run, so an Awake that came too early would show
    // up in the log.
    void Awake() override { _log->push_back(panel ? "Awake with panel" : "Awake without panel"); }
    void OnDestroy() override {
        // Clears the pointer only while it still refers to this object, so destroying an older
        // Manager does not wipe out a newer one.
        if (Instance == this) Instance = nullptr;
    }
    Panel* panel = nullptr;

private:
    std::vector<std::string>* _log;
};
Manager* Manager::Instance = nullptr;

class Installer : public Component, public IInstaller {
public:
    explicit Installer(std::vector<std::string>* log) : _log(log) {}
    void InstallBindings(SceneRegistry& registry) override {
        _log->push_back("InstallBindings");
        // The search covers all roots of the scene and inactive objects too. If no Panel exists,
        // nothing is bound and no error is raised here; the failure appears later, when Manager
        // resolves it.
        registry.BindFromHierarchy<Panel>();
    }

private:
    std::vector<std::string>* _log;
};

}  // namespace

TEST(Scenes, OperationsRunFirstInFirstOutEachTakingAtLeastOneFrame) {
    std::vector<std::string> events;
    Engine engine;
    for (const char* name : {"A", "B", "C"}) {
        SceneManager::RegisterScene(name, [name](Scene) { GameObject::Create(std::string(name) + "-root"); });
    }
    // Makes B slow on purpose: if operations overlapped, the quick unload of A and load of C would
    // overtake it in the event list.
    SceneManager::SetExtraLoadTime("B", 0.1f);
    SceneManager::sceneLoaded().Connect(
        [&](Scene s, LoadSceneMode) { events.push_back("load " + s.name() + "@" + std::to_string(Time::frameCount())); });
    SceneManager::sceneUnloaded().Connect(
        [&](Scene s) { events.push_back("unload " + s.name() + "@" + std::to_string(Time::frameCount())); });

    auto a = SceneManager::LoadSceneAsync("A", LoadSceneMode::Additive);
    auto b = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    // Queued while A is not even loaded yet. The name is looked up when the operation's turn
    // comes, after both loads, so A is found then.
    auto ua = SceneManager::UnloadSceneAsync("A");
    auto c = SceneManager::LoadSceneAsync("C", LoadSceneMode::Additive);
    // Queuing alone completes nothing; the first step does.
    EXPECT_FALSE(a->isDone());
    // The last operation ends at frame 9, so 12 steps leave some slack and would also expose a
    // stray later event.
    engine.StepFrames(12);
    // A at frame 1; B starts then and needs 0.1 s more (frame 7); then one frame each.
    EXPECT_THAT(events, ElementsAre("load A@1", "load B@7", "unload A@8", "load C@9"));
    EXPECT_TRUE(a->isDone() && b->isDone() && ua->isDone() && c->isDone());
    EXPECT_THAT(LoadedNames(), ElementsAre("B", "C"));
    // With A gone the active scene is B, the older of the two left, and not C, the latest one
    // loaded.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    EXPECT_EQ(SceneManager::GetSceneByName("C").GetRootGameObjects().at(0)->name, "C-root");
}

TEST(Scenes, SingleLoadReplacesEverythingButTheSurvivingScene) {
    Engine engine;
    SceneManager::RegisterScene("Menu", [](Scene) { GameObject::Create("menu"); });
    SceneManager::RegisterScene("Level", [](Scene) { GameObject::Create("level"); });
    SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Single);
    engine.Step();
    GameObject* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    // Held as a Ref because the object is about to be destroyed: a Ref then tests false, where a
    // raw pointer would dangle.
    Ref<GameObject> menuRoot = SceneManager::GetSceneByName("Menu").GetRootGameObjects().at(0);
    SceneManager::LoadSceneAsync("Level", LoadSceneMode::Single);
    engine.Step();
    EXPECT_THAT(LoadedNames(), ElementsAre("Level"));
    EXPECT_FALSE(menuRoot);
    EXPECT_TRUE(Ref<GameObject>(keeper));
    EXPECT_EQ(FindObjectsOfType<Transform>().size(), 2u);  // level + keeper

    GameObject* mover = GameObject::Create("mover");  // into the active scene, Level
    GameObject::Create("child", &mover->transform());
    SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Additive);
    engine.Step();
    Scene menu = SceneManager::GetSceneByName("Menu");
    // The object passed in must be a root. Its child is not moved separately, so the next check
    // shows that the whole subtree changed scene.
    EXPECT_TRUE(SceneManager::MoveGameObjectToScene(mover, menu));
    EXPECT_EQ(mover->transform().GetChild(0)->gameObject()->scene(), menu);
    SceneManager::UnloadSceneAsync("Level");
    engine.Step();
    EXPECT_TRUE(Ref<GameObject>(mover));  // moved out before its old scene went
}

TEST(Scenes, UnknownOrUnloadedScenesCompleteWithALogLine) {
    Engine engine;
    // Even for an unknown name the returned operation is usable and completes, so code that waits
    // on it does not hang. The load logs an error, the unload just a warning.
    auto load = SceneManager::LoadSceneAsync("Missing", LoadSceneMode::Additive);
    auto unload = SceneManager::UnloadSceneAsync("AlsoMissing");
    engine.StepFrames(3);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(unload->isDone());
    EXPECT_TRUE(engine.Logs().Contains(base::LogLevel::Error, "Missing"));
    EXPECT_TRUE(engine.Logs().Contains(base::LogLevel::Warning, "AlsoMissing"));
}

TEST(Scenes, ABuilderThatThrowsIsLoggedAndReportedWithItsReason) {
    Engine engine;
    SceneManager::RegisterScene("Broken", [](Scene) {
        // Made before the throw, so the scene has partial content when the builder fails. The
        // checks below expect the exception to be caught, reported through the signal and the log,
        // and the scene to count as loaded all the same.
        GameObject::Create("MadeBeforeTheFailure");
        throw base::FormatException("[ContentLoader] content/towers.json: Field 'baseHealth' is bad.");
    });
    std::vector<std::string> failures;
    SceneManager::sceneBuildFailed().Connect(
        [&](const std::string& scene, const std::string& reason) { failures.push_back(scene + ": " + reason); });
    SceneManager::LoadSceneAsync("Broken");
    engine.StepFrames(2);
    EXPECT_THAT(failures, ElementsAre("Broken: [ContentLoader] content/towers.json: Field 'baseHealth' is bad."));
    EXPECT_TRUE(engine.Logs().Contains(
        base::LogLevel::Error,
        "[SceneManager] Building scene 'Broken' failed: [ContentLoader] content/towers.json: Field 'baseHealth' is bad."));
    EXPECT_THAT(LoadedNames(), ElementsAre("Broken"));
}

TEST(Scenes, BuildRunsInstallersThenInjectionThenAwakeThenStart) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still calls back
    Engine engine;
    SceneManager::RegisterScene("Level", [&log](Scene) {
        GameObject* root = GameObject::Create("root");
        // Manager sits in the first root and the installer in a later one. A single walk that
        // installed and injected object by object would reach Manager before Panel is bound, and
        // Resolve would throw; the test passes only if all installers run first.
        root->AddComponent<Manager>(&log);
        GameObject* hidden = GameObject::Create("hidden", &root->transform());
        // The Panel's object is inactive, so binding it also proves that the hierarchy search
        // includes inactive objects.
        hidden->SetActive(false);
        hidden->AddComponent<Panel>();
        GameObject::Create("installer")->AddComponent<Installer>(&log);
        log.push_back("built");
    });
    SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    engine.Step();
    EXPECT_THAT(log, ElementsAre("built", "InstallBindings", "Inject", "Awake with panel"));
    // An ASSERT rather than an EXPECT, because the lines below dereference Instance.
    ASSERT_NE(Manager::Instance, nullptr);
    Scene level = SceneManager::GetSceneByName("Level");
    EXPECT_EQ(&level.Registry().Resolve<Panel>(), Manager::Instance->panel);
    EXPECT_THROW(level.Registry().Resolve<Marker>(), base::InvalidOperationException);

    SceneManager::UnloadSceneAsync(level);
    engine.Step();
    EXPECT_EQ(Manager::Instance, nullptr);
    // The Scene handle outlives the scene: it can still be asked whether it is loaded, but asking
    // for its registry throws.
    EXPECT_FALSE(level.isLoaded());
    EXPECT_THROW(level.Registry(), base::InvalidOperationException);
}

TEST(Scenes, ABoundObjectDestroyedLaterResolvesAsUnboundAndCanBeReplaced) {
    struct PanelInstaller : Component, IInstaller {
        void InstallBindings(SceneRegistry& registry) override { registry.BindFromHierarchy<Panel>(); }
    };
    Engine engine;
    GameObject* panelObject = nullptr;
    SceneManager::RegisterScene("Level", [&](Scene) {
        panelObject = GameObject::Create("panel");
        panelObject->AddComponent<Panel>();
        GameObject::Create("installer")->AddComponent<PanelInstaller>();
    });
    SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    engine.Step();
    auto& registry = SceneManager::GetSceneByName("Level").Registry();
    ASSERT_NE(registry.TryResolve<Panel>(), nullptr);

    Destroy(panelObject);
    // The step lets the destruction take effect before the registry is asked again. The binding's
    // entry still exists at that point, but its life token is no longer alive, so TryResolve
    // returns null.
    engine.Step();
    EXPECT_EQ(registry.TryResolve<Panel>(), nullptr);  // not the freed component
    EXPECT_FALSE(registry.HasBinding<Panel>());
    EXPECT_THROW(registry.Resolve<Panel>(), base::InvalidOperationException);

    auto* replacement = GameObject::Create("panel 2")->AddComponent<Panel>();
    // Bind finds the old entry for Panel, sees that its object is dead, and replaces it. The
    // second Bind below meets a living object and throws, even though it is the very same pointer.
    registry.Bind(replacement);
    EXPECT_EQ(registry.TryResolve<Panel>(), replacement);
    EXPECT_THROW(registry.Bind(replacement), base::InvalidOperationException);
}

TEST(Scenes, HierarchyWalksIncludeInactiveObjectsInPreOrderWhenAsked) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still calls back
    Engine engine;
    SceneManager::RegisterScene("S", [&log](Scene) {
        GameObject* a = GameObject::Create("a");
        a->AddComponent<Marker>(&log);
        // Only a1 is switched off, yet a11 below it counts as inactive too, because an object is
        // active only if its ancestors are. The tree is a(a1(a11), a2), b.
        GameObject* a1 = GameObject::Create("a1", &a->transform());
        a1->SetActive(false);
        a1->AddComponent<Marker>(&log);
        GameObject::Create("a11", &a1->transform())->AddComponent<Marker>(&log);
        GameObject::Create("a2", &a->transform())->AddComponent<Marker>(&log);
        GameObject::Create("b")->AddComponent<Marker>(&log);
    });
    SceneManager::LoadSceneAsync("S", LoadSceneMode::Additive);
    engine.Step();
    auto names = [](const std::vector<Marker*>& v) {
        std::vector<std::string> out;
        for (auto* m : v) out.push_back(m->name());
        return out;
    };
    EXPECT_THAT(names(FindObjectsOfType<Marker>(true)), ElementsAre("a", "a1", "a11", "a2", "b"));
    EXPECT_THAT(names(FindObjectsOfType<Marker>(false)), ElementsAre("a", "a2", "b"));
    GameObject* a = SceneManager::GetSceneByName("S").GetRootGameObjects().at(0);
    EXPECT_THAT(names(a->GetComponentsInChildren<Marker>(true)), ElementsAre("a", "a1", "a11", "a2"));
    // A path look-up from a known transform does reach inactive children, unlike the global Find
    // on the next line.
    EXPECT_EQ(a->transform().Find("a1/a11")->name(), "a11");
    EXPECT_EQ(GameObject::Find("a11"), nullptr);  // global look-ups see active objects only
    ASSERT_NE(GameObject::Find("a2"), nullptr);
    EXPECT_EQ(GameObject::Find("a2")->transform().parent(), &a->transform());
    // Inactive objects are not awake; the active ones awoke in hierarchy order and started in the same frame.
    EXPECT_THAT(log, ElementsAre("a.Awake", "a2.Awake", "b.Awake", "a.Start", "a2.Start", "b.Start"));
}

TEST(Scenes, InstantiateDefersAwakeUntilThePrefabIsComplete) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still calls back
    Engine engine;
    // Its Awake looks for a Panel that the prefab adds after this component. If Awake ran as soon
    // as the component was added, it would log "child missing".
    struct NeedsChild : Component {
        std::vector<std::string>* log;
        explicit NeedsChild(std::vector<std::string>* l) : log(l) {}
        void Awake() override { log->push_back(GetComponentInChildren<Panel>() ? "child present" : "child missing"); }
    };
    Prefab prefab = [&log](GameObject& root) {
        root.name = "unit";
        root.AddComponent<NeedsChild>(&log);
        GameObject::Create("part", &root.transform())->AddComponent<Panel>();
    };
    GameObject* parent = GameObject::Create("parent");
    GameObject* unit = Instantiate(prefab, Vector3(1, 2, 3), Quaternion::identity(), &parent->transform());
    // No step lies between Instantiate and this check, so Awake has run by the time Instantiate
    // returns, after the whole prefab function.
    EXPECT_THAT(log, ElementsAre("child present"));
    EXPECT_EQ(unit->transform().parent(), &parent->transform());
    EXPECT_EQ(unit->transform().position(), Vector3(1, 2, 3));
}

TEST(Scenes, OperationsCanBeAwaitedFromRoutinesTasksAndCallbacks) {
    std::vector<std::string> log;
    Engine engine;
    SceneManager::RegisterScene("Slow", [](Scene) {});
    SceneManager::SetExtraLoadTime("Slow", 0.05f);
    auto op = SceneManager::LoadSceneAsync("Slow", LoadSceneMode::Additive);
    op->OnCompleted([&] { log.push_back("callback@" + std::to_string(Time::frameCount())); });
    struct Loader : Component {};
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    // The operation and the log are passed as parameters instead of captured. A coroutine keeps
    // copies of its parameters in its frame, but captures live in the lambda object, which may be
    // gone when the coroutine resumes.
    auto waitIn = [](AsyncOperationPtr op, std::vector<std::string>* log) -> Routine {
        co_await *op;
        log->push_back("routine@" + std::to_string(Time::frameCount()));
    };
    loader->StartCoroutine(waitIn(op, &log));
    // This lambda is a temporary, destroyed at the end of the statement while the task is still
    // waiting, so it must not capture anything.
    auto task = [](AsyncOperationPtr op, std::vector<std::string>* log) -> base::Task<void> {
        co_await op->AsTask();
        log->push_back("task@" + std::to_string(Time::frameCount()));
    }(op, &log);
    engine.StepFrames(6);
    // Done in the scene phase of frame 3: callbacks and the task's awaiter at
    // once, the routine in that frame's routine phase.
    EXPECT_THAT(log, ElementsAre("callback@3", "task@3", "routine@3"));
    EXPECT_TRUE(task.IsCompleted());
}
