/*
 * Reads the field layout from JSON and builds the miners, drop manager, tower, sky, camera and
 * theme backdrops from it. FromJson checks the document first, so BuildField works from a layout
 * whose slot count is bounded and whose miner skeleton is present. BuildField creates the objects
 * under one root and fills in the component references the controllers need. The returned Field
 * points into that scene tree without owning it. The miners get their source of the game flow
 * afterwards, through SetGameFlow.
 */
#include "game/battle/FieldPrefabs.h"

#include "base/Errors.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "game/battle/CameraController.h"
#include "game/battle/CurrencyDropManager.h"
#include "game/battle/PlayerMinerController.h"
#include "game/battle/PlayerMinersManager.h"
#include "game/battle/SkyController.h"
#include "game/battle/ThemeActiveController.h"
#include "game/battle/TowerController.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/JsonRead.h"

namespace Game::Scripts::QuarryRaiders {

namespace {

// Text that is still empty after the read gives the fallback. Anything else must parse as an HTML
// colour, so "#XYZ" throws with the key and the text in the message.
engine::Color ColorField(const nlohmann::ordered_json& doc, const char* key, engine::Color fallback) {
    std::string text;
    ::detail::Read(doc, key, text);
    if (text.empty()) return fallback;
    engine::Color c;
    if (!engine::Color::TryParseHtmlString(text, c)) throw base::FormatException(std::string("Bad colour for ") + key + ": " + text);
    return c;
}

// The position is relative to the parent and defaults to its origin.
engine::GameObject* Child(engine::Transform& parent, const char* name, engine::Vector3 local = {}) {
    auto* go = engine::GameObject::Create(name, &parent);
    go->transform().localPosition(local);
    return go;
}

// Hit effects are built with loop off, as single bursts; the booster and buff effects run until
// they are stopped.
engine::ParticleBurst* Effect(engine::Transform& parent, const char* name, bool loop) {
    auto* burst = Child(parent, name)->AddComponent<engine::ParticleBurst>();
    burst->loop = loop;
    return burst;
}

// The miner's place follows from its slot: x stays at -9, one unit from the tower at -10, and z
// grows by half a unit a slot, so slot 3 stands at z = 1.5. The miners share one skeleton data
// object; each has its own SkeletonAnimation playing it.
Level::PlayerMinerController* BuildMiner(engine::Transform& parent, int slot, const FieldLayout& layout) {
    // Miners stand beside the tower, one row per slot.
    auto* object = Child(parent, "Miner", {-9.0f, 0, 0.5f * static_cast<float>(slot)});
    auto* miner = object->AddComponent<Level::PlayerMinerController>();
    miner->minerID = slot;
    miner->skeletonAnimation = Child(object->transform(), "Skeleton")->AddComponent<engine::SkeletonAnimation>(layout.minerSkeleton);
    miner->particle = Effect(object->transform(), "HitEffect", false);
    miner->boosterParticle = Effect(object->transform(), "BoosterEffect", true);
    miner->buffVfx = Effect(object->transform(), "BuffEffect", true);
    // Hidden on its own, apart from the miner. Activating the miner later leaves this object
    // inactive, so the looping buff effect does not appear with it.
    miner->buffVfx->gameObject()->SetActive(false);
    miner->punchAnim = object->AddComponent<PunchAnim>();
    miner->minerSpeedText = Child(object->transform(), "SpeedText", {0, 1.2f, 0})->AddComponent<engine::Text>();
    object->SetActive(false);  // waiting until its slot is bought
    return miner;
}

}  // namespace

FieldLayout FieldLayout::FromJson(const nlohmann::ordered_json& doc) {
    FieldLayout layout;
    // The layout's current value is passed as the fallback, so the defaults stay in the struct
    // declaration alone.
    layout.skyDefaultColor = ColorField(doc, "skyDefaultColor", layout.skyDefaultColor);
    layout.skyAnimationColor = ColorField(doc, "skyAnimationColor", layout.skyAnimationColor);
    ::detail::Read(doc, "backdrops", layout.backdrops);
    ::detail::ReadCount(doc, "minerSlots", layout.minerSlots, kMaxMinerSlots);
    ::detail::Read(doc, "dropSpawnCount", layout.dropSpawnCount);
    auto skeleton = doc.find("minerSkeleton");
    // Checked after the colours and counts, so one of those mistakes is reported first if the
    // document has both.
    if (skeleton == doc.end()) throw base::FormatException("The field layout has no minerSkeleton.");
    // Written out and parsed again because the document is an ordered_json and SkeletonData reads
    // the plain json type.
    layout.minerSkeleton = engine::SkeletonData::FromJson(nlohmann::json::parse(skeleton->dump()));
    return layout;
}

FieldLayout ShippedFieldLayout(const std::filesystem::path& contentDir) {
    return ::detail::ReadContentFile(contentDir / "field.json",
                                     [](const nlohmann::ordered_json& doc) { return FieldLayout::FromJson(doc); });
}

// Reaches the miners that exist at the time of the call, so it belongs after BuildField. Whatever
// the function refers to has to live as long as the miners may ask it.
void Field::SetGameFlow(const std::function<FightSystem::GameFlow()>& flow) const {
    for (auto* miner : miners) miner->_gameFlowManager = flow;
}

Field BuildField(engine::Transform* parent, const FieldLayout& layout) {
    Field field;
    field.root = engine::GameObject::Create("Field", parent);
    auto& root = field.root->transform();

    auto* minersObject = Child(root, "Miners");
    field.minersManager = minersObject->AddComponent<Level::PlayerMinersManager>();
    // A count of 0 is valid and leaves both lists empty. Slots are built in rising order, which is
    // what makes the index in Field::miners equal to minerID.
    for (int slot = 0; slot < layout.minerSlots; ++slot) {
        auto* miner = BuildMiner(minersObject->transform(), slot, layout);
        field.miners.push_back(miner);
        // The same miner goes into two lists: the manager's list of those still waiting, and
        // Field::miners, which keeps the whole set for SetGameFlow.
        field.minersManager->waitingPlayerMinerControllers.emplace_back(miner);
    }

    field.currencyDropManager = Child(root, "CurrencyDropManager")->AddComponent<CurrencyDropManager>();
    field.currencyDropManager->dropSpawnCount = layout.dropSpawnCount;
    field.currencyDropManager->InitTest();

    auto* towerObject = Child(root, "Tower", {-10.0f, 0, 0});
    field.tower = towerObject->AddComponent<TowerController>();
    field.tower->spriteRenderer = towerObject->AddComponent<engine::SpriteRenderer>();
    field.tower->punchAnim = towerObject->AddComponent<PunchAnim>();
    field.tower->particle = Effect(towerObject->transform(), "HitEffect", false);

    auto* skyObject = Child(root, "Sky", {0, 8, 10});
    field.sky = skyObject->AddComponent<SkyController>();
    field.sky->skyRenderer = skyObject->AddComponent<engine::SpriteRenderer>();
    field.sky->skyDefaultColor = layout.skyDefaultColor;
    field.sky->skyAnimationColor = layout.skyAnimationColor;
    // The renderer gets the default colour directly, so the sky looks right even before its
    // controller has run.
    field.sky->skyRenderer->color = layout.skyDefaultColor;

    field.camera = Child(root, "BattleCamera", {0, 5, -10})->AddComponent<CameraController>();

    auto* backdrops = Child(root, "Backdrops");
    field.themes = backdrops->AddComponent<ThemeActiveController>();
    // The order of the names is kept, since a backdrop is found by its theme index. The name
    // serves as both the object's name and its sprite. The backdrops are left active here;
    // choosing among them is not part of the build.
    for (const auto& name : layout.backdrops) {
        auto* backdrop = engine::GameObject::Create(name, &backdrops->transform());
        backdrop->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite(name);
        field.themes->themes.push_back(backdrop);
    }
    return field;
}

}  // namespace Game::Scripts::QuarryRaiders
