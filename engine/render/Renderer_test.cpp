#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/RenderTweens.h"

namespace engine {
namespace {

TEST(RendererTest, MaterialRecordsValuesAndEachRendererGetsItsOwnCopy) {
    Engine engine;
    auto shared = std::make_shared<Material>("Skeleton");
    shared->SetFloat("_FillPhase", 0.25f);
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->sharedMaterial = b->sharedMaterial = shared;
    a->material().SetFloat("_FillPhase", 1.0f);
    EXPECT_FLOAT_EQ(a->material().GetFloat("_FillPhase"), 1.0f);
    EXPECT_FLOAT_EQ(b->material().GetFloat("_FillPhase"), 0.25f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_FillPhase"), 0.25f);
    EXPECT_FLOAT_EQ(a->material().GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(a->material().floatHistory.back().value, 1.0f);
}

TEST(RendererTest, FlashSequenceOnTheMaterialAndSpriteFadeDieWithTheirObject) {
    Engine engine;
    GameObject* go = GameObject::Create("fighter");
    auto* body = go->AddComponent<MeshRenderer>();
    body->material().SetFloat("_FillPhase", 0.0f);
    Sequence flash = Tweens::CreateSequence();
    flash.Append(DOFloat(*body, "_FillPhase", 0.8f, 0.1f)).Append(DOFloat(*body, "_FillPhase", 0.0f, 0.1f));
    engine.StepSeconds(0.1);
    EXPECT_FLOAT_EQ(body->material().GetFloat("_FillPhase"), 0.8f);
    engine.StepSeconds(0.1);
    EXPECT_FLOAT_EQ(body->material().GetFloat("_FillPhase"), 0.0f);
    EXPECT_FALSE(flash.IsActive());

    auto* sky = go->AddComponent<SpriteRenderer>(Sprite("Sky"));
    DOFade(*sky, 0.0f, 1.0f);
    DOFloat(*body, "_FillPhase", 1.0f, 1.0f);
    engine.StepSeconds(0.5);
    EXPECT_GT(sky->color.a, 0.0f);
    EXPECT_LT(sky->color.a, 1.0f);
    Destroy(go);
    engine.StepSeconds(1.0);  // no touch of the freed renderer
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
