/*
 * Checks material values, their histories and the tweens that drive them, from single calls up to
 * a running engine. The first two tests read materials directly: private copies per renderer, then
 * the order and trimming of records. The last one steps an engine so that tweens change a material
 * and a sprite, and destroys their object halfway through.
 */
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
    // The first material() call copies the shared material, 0.25 included, and the 1.0 lands in
    // that copy. b makes its own copy two lines below and still reads 0.25.
    a->material().SetFloat("_FillPhase", 1.0f);
    EXPECT_FLOAT_EQ(a->material().GetFloat("_FillPhase"), 1.0f);
    EXPECT_FLOAT_EQ(b->material().GetFloat("_FillPhase"), 0.25f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_FillPhase"), 0.25f);
    EXPECT_FLOAT_EQ(a->material().GetFloat("_Missing"), 0.0f);
    // Reading "_Missing" just before added no record, so the last one is still the 1.0.
    EXPECT_EQ(a->material().floatHistory.back().value, 1.0f);
}

TEST(RendererTest, HistoriesKeepEveryNameAndValueInOrderThroughCopiesAndTrims) {
    Material m;
    m.SetFloat("_FillPhase", 0.5f);
    m.SetFloat("_Alpha", 1.0f);
    m.SetFloat("_FillPhase", 0.25f);
    m.SetColor("_Color", Color(1, 0, 0, 1));
    // Values and histories are copied together and then part ways: m stays at three records while
    // the copy grows to five.
    Material copy(m);
    copy.SetFloat("_Alpha", 2.0f);
    // Properties are matched by text, so this replaces the copy's existing "_FillPhase" value
    // instead of adding a second entry.
    copy.SetFloat(std::string("_Fill") + "Phase", 0.75f);  // the same name made anew
    struct Row {
        const char* property;
        float value;
    };
    for (auto [material, expected] :
         {std::pair{&m, std::vector<Row>{{"_FillPhase", 0.5f}, {"_Alpha", 1.0f}, {"_FillPhase", 0.25f}}},
          std::pair{&copy, std::vector<Row>{{"_FillPhase", 0.5f},
                                            {"_Alpha", 1.0f},
                                            {"_FillPhase", 0.25f},
                                            {"_Alpha", 2.0f},
                                            {"_FillPhase", 0.75f}}}}) {
        ASSERT_EQ(material->floatHistory.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Binds to the name held by the record, through PropertyName's conversion to a string
            // reference.
            const std::string& name = material->floatHistory[i].property;
            EXPECT_EQ(name, expected[i].property) << i;
            EXPECT_EQ(material->floatHistory[i].value, expected[i].value) << i;
        }
    }
    EXPECT_FLOAT_EQ(m.GetFloat("_FillPhase"), 0.25f);
    EXPECT_FLOAT_EQ(copy.GetFloat("_FillPhase"), 0.75f);
    ASSERT_EQ(copy.colorHistory.size(), 1u);
    EXPECT_EQ(copy.colorHistory[0].property.str(), "_Color");
    EXPECT_EQ(copy.color().r, 1.0f);

    // A long run keeps the recent records, names and all.
    for (int i = 0; i < 2500; ++i) m.SetFloat(i % 2 ? "_Alpha" : "_FillPhase", static_cast<float>(i));
    // 3 + 2500 = 2503 values were set by now, so a size of at most 2000 shows that old records
    // were dropped.
    ASSERT_GE(m.floatHistory.size(), 1000u);
    ASSERT_LE(m.floatHistory.size(), 2000u);
    EXPECT_EQ(m.floatHistory.back().property.str(), "_Alpha");
    EXPECT_EQ(m.floatHistory.back().value, 2499.0f);
    // The loop ends on i = 2499, odd and so "_Alpha"; the record before it is i = 2498, even and
    // so "_FillPhase".
    EXPECT_EQ(m.floatHistory[m.floatHistory.size() - 2].property.str(), "_FillPhase");
}

TEST(RendererTest, FlashSequenceOnTheMaterialAndSpriteFadeDieWithTheirObject) {
    Engine engine;
    GameObject* go = GameObject::Create("fighter");
    auto* body = go->AddComponent<MeshRenderer>();
    body->material().SetFloat("_FillPhase", 0.0f);
    Sequence flash = Tweens::CreateSequence();
    // Appended tweens run one after the other: 0.1 s up to 0.8, then 0.1 s back to 0. Each step
    // below covers exactly one of them.
    flash.Append(DOFloat(*body, "_FillPhase", 0.8f, 0.1f)).Append(DOFloat(*body, "_FillPhase", 0.0f, 0.1f));
    engine.StepSeconds(0.1);
    EXPECT_FLOAT_EQ(body->material().GetFloat("_FillPhase"), 0.8f);
    engine.StepSeconds(0.1);
    EXPECT_FLOAT_EQ(body->material().GetFloat("_FillPhase"), 0.0f);
    EXPECT_FALSE(flash.IsActive());

    // A second renderer on the same object, so a single Destroy takes away the owners of both
    // tweens.
    auto* sky = go->AddComponent<SpriteRenderer>(Sprite("Sky"));
    DOFade(*sky, 0.0f, 1.0f);
    DOFloat(*body, "_FillPhase", 1.0f, 1.0f);
    engine.StepSeconds(0.5);
    // Half of the one-second fade has run. Strict bounds, not an exact alpha, keep the check apart
    // from the easing curve.
    EXPECT_GT(sky->color.a, 0.0f);
    EXPECT_LT(sky->color.a, 1.0f);
    // Both tweens still have half a second to go here. The fade's setter holds a plain pointer to
    // sky, so it must not run after this.
    Destroy(go);
    engine.StepSeconds(1.0);  // no touch of the freed renderer
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
