// Attribution: the start and the once-per-process backend start, user
// properties from the install's attribution, the segmentation refetch, the
// attribution reported to the backend, and the device identifiers.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "game/liveops/testing/LiveOpsWorld.h"

using namespace Game::Scripts::SDK;
using Game::Scripts::SDK::fixtures::LiveOpsWorld;
using platform::attribution::Attribution;

namespace {

// Notes the time of each RemoteConfigForceFelch event. The handler captures this, so the object
// must stay where it was built. Preferences can be passed in because some tests need a value in
// place before the world is constructed.
struct AttributionWorld : LiveOpsWorld {
    std::vector<float> forceFetchAt;
    explicit AttributionWorld(std::unique_ptr<engine::MemoryPreferences> prefs = nullptr) : LiveOpsWorld(std::move(prefs)) {
        // Unscaled time keeps advancing when a test sets the time scale to 0, so the recorded
        // moments stay usable there.
        Bus().Register(EventTypes::RemoteConfigForceFelch,
                       EventHandler::Function([this](const EventArgsPtr&) { forceFetchAt.push_back(engine::Time::unscaledTime()); }),
                       false);
    }
    // The attribution manager is given the remote configuration and the analytics manager after
    // Start. A test that changes how the services answer at start-up does so before this call.
    void StartAll() {
        Start();
        adjust->Initialize(rc, firebase);
    }
    // Counts from the beginning and includes the start-up fetch, so tests take a baseline first
    // and compare the difference.
    int Fetches() const { return standIns.analytics->fetchCalls; }
    // Keeps the order in which the properties were set, so a comparison also checks that order.
    std::vector<std::string> Properties() const {
        std::vector<std::string> out;
        for (const auto& [k, v] : standIns.analytics->userProperties) out.push_back(k + "=" + v);
        return out;
    }
};

}  // namespace

TEST(AttributionTest, StartConfiguresTheServiceEndsTheDelayAndStartsTheBackendOncePerProcess) {
    AttributionWorld w;
    w.StartAll();
    // Dereferencing is valid only after StartAll, which hands the configuration over.
    const auto& config = *w.standIns.attribution->config;
    EXPECT_EQ(config.appToken, "qr7k2m9x4p1w");
    EXPECT_EQ(config.environment, platform::attribution::Environment::Production);
    EXPECT_EQ(config.logLevel, platform::attribution::LogLevel::Verbose);
    EXPECT_EQ(config.externalDeviceId, engine::SystemInfo::deviceUniqueIdentifier());
    EXPECT_TRUE(config.firstSessionDelayEnabled);
    EXPECT_EQ(w.standIns.attribution->attributionRequests, 1);
    EXPECT_EQ(w.standIns.attribution->endDelayCalls, 1);
    EXPECT_EQ(w.backend->starts, 1);
    // Two ways to start again: the same manager ends the delay once more, and a second manager
    // initialises from scratch. Neither raises the counts, so the guard cannot be a field of one
    // manager object.
    w.adjust->EndFirstSessionDelay();
    auto* second = engine::GameObject::Create("Second")->AddComponent<AdjustManager>();
    second->Initialize(w.rc, w.firebase);
    EXPECT_EQ(w.standIns.attribution->endDelayCalls, 1);
    EXPECT_EQ(w.backend->starts, 1);
    // The app token goes to the service but must not appear in any log entry.
    for (const auto& e : w.t.world->Logs().Entries()) EXPECT_EQ(e.text.find("qr7k2m9x4p1w"), std::string::npos);
}

TEST(AttributionTest, ALaterRunAfterTheAttributionWasLoggedAsksForNoAttributionButStartsTheBackend) {
    auto prefs = std::make_unique<engine::MemoryPreferences>();
    // Seeded before the world exists, as if an earlier run had finished the attribution work.
    prefs->SetInt("pp_attr_logged", 1);
    AttributionWorld w(std::move(prefs));
    w.StartAll();
    EXPECT_EQ(w.standIns.attribution->attributionRequests, 0);
    EXPECT_EQ(w.backend->starts, 1);
    // No user property follows from this change, yet GetAttributionInfos still answers with the
    // new network.
    w.standIns.attribution->ChangeAttribution(Attribution{"Organic", "c", "t"});
    EXPECT_TRUE(w.Properties().empty()) << "callbacks only keep the record now";
    EXPECT_EQ(w.adjust->GetAttributionInfos().Network, "Organic");
}

TEST(AttributionTest, TheNetworkBecomesFourUserPropertiesThroughItsNormalisedName) {
    struct Case {
        std::optional<std::string> network, campaign;
        std::vector<std::string> properties;
    };
    // Spaces and the word Installs drop out of the network name: "Some Network Installs" becomes
    // SomeNetwork, and "Installs Installs" leaves nothing after c_adj_. That is still a network,
    // whereas an empty or missing one sets no property at all. A missing campaign is sent as empty
    // text.
    const Case cases[] = {
        {"Organic", "", {"user_network=c_adj_Organic", "user_campaign=", "Adjust_Networks=c_adj_Organic", "Adjust_Campaigns="}},
        {"Some Network Installs", "spring",
         {"user_network=c_adj_SomeNetwork", "user_campaign=spring", "Adjust_Networks=c_adj_SomeNetwork", "Adjust_Campaigns=spring"}},
        {"Installs Installs", std::nullopt, {"user_network=c_adj_", "user_campaign=", "Adjust_Networks=c_adj_", "Adjust_Campaigns="}},
        {"", "spring", {}},
        {std::nullopt, "spring", {}},
    };
    for (const auto& c : cases) {
        // A fresh world per case, since an attribution that was already handled would change what
        // the next one does.
        AttributionWorld w;
        w.StartAll();
        w.standIns.attribution->ChangeAttribution(Attribution{c.network, c.campaign, std::nullopt});
        w.Frames(1);
        EXPECT_EQ(w.Properties(), c.properties) << c.network.value_or("<none>");
        if (c.properties.empty()) {
            EXPECT_FALSE(AdjustManager::AttributionLogged());
            // A full refetch lasts 2 + 4 + 8 + 16 + 32 = 62 seconds and then sets the logged flag.
            // After 70 seconds a flag that is still unset shows that none was started.
            w.Seconds(70);
            EXPECT_FALSE(AdjustManager::AttributionLogged()) << "no refetch started";
        }
    }
}

TEST(AttributionTest, SegmentationReadyAtOnceForcesNoFetchAndAnnouncesTheReload) {
    AttributionWorld w;
    // Set before StartAll, so the start-up fetch already brings it and the segmentation is ready
    // when the attribution arrives.
    w.standIns.analytics->Set("seg_ready", "true");
    w.StartAll();
    // Taken after the start-up fetch, so an unchanged count later means that the attribution
    // forced none.
    int fetches = w.Fetches();
    w.standIns.attribution->ChangeAttribution(Attribution{"Organic", "", ""});
    w.Frames(2);
    EXPECT_EQ(w.Fetches(), fetches);
    EXPECT_EQ(w.forceFetchAt.size(), 1u);
    EXPECT_TRUE(AdjustManager::AttributionLogged());
    // Stored as the normalised name, without the c_adj_ prefix that the user properties carry.
    EXPECT_EQ(w.Prefs().GetString("pp_attr_network"), "Organic");
}

TEST(AttributionTest, SegmentationNeverReadyForcesFiveFetchesTwoFourEightSixteenThirtyTwoSecondsApart) {
    AttributionWorld w;
    w.StartAll();
    int fetches = w.Fetches();
    w.t.world->timeScale(0.0f);  // real-time waits: a frozen game does not stop them
    w.standIns.attribution->ChangeAttribution(Attribution{"Some Network Installs", "", ""});
    std::vector<float> fetchTimes;
    // Samples once per frame until the routine sets the logged flag; the limit of 80 seconds lies
    // above the expected 62 and keeps a routine that never ends from hanging the test.
    while (engine::Time::unscaledTime() < 80) {
        // A fetch is new when the count exceeds the baseline plus those already noted, so with two
        // noted the third is reached at baseline + 3.
        if (w.Fetches() > fetches + static_cast<int>(fetchTimes.size())) fetchTimes.push_back(engine::Time::unscaledTime());
        if (AdjustManager::AttributionLogged()) break;
        w.Frames(1);
    }
    ASSERT_EQ(fetchTimes.size(), 5u);
    // Five fetches have four gaps between them. The fifth wait has no fetch after it, so it is
    // checked through the total: 2 + 4 + 8 + 16 + 32 = 62 seconds from the first fetch to the end.
    const float gaps[] = {2, 4, 8, 16};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(fetchTimes[i + 1] - fetchTimes[i], gaps[i], 1.5f / 60) << i;
    EXPECT_NEAR(engine::Time::unscaledTime() - fetchTimes[0], 62.0f, 2.0f / 60) << "the last wait of 32 s ends the routine";
    EXPECT_EQ(w.Prefs().GetString("pp_attr_network"), "SomeNetwork");
    EXPECT_TRUE(w.forceFetchAt.empty());

    // A later attribution sets its properties again but starts no second refetch.
    w.Prefs().SetInt("pp_attr_logged", 0);
    // With the logged flag cleared, the attribution is handled again. The 70 seconds that follow
    // would hold a whole second series, so a count still at baseline + 5 shows there was none.
    w.standIns.attribution->ChangeAttribution(Attribution{"Organic", "", ""});
    w.Seconds(70);
    EXPECT_EQ(w.Fetches(), fetches + 5);
}

TEST(AttributionTest, SegmentationArrivingAfterTheSecondFetchEndsTheRefetchThere) {
    AttributionWorld w;
    w.StartAll();
    int fetches = w.Fetches();
    w.standIns.attribution->ChangeAttribution(Attribution{"Organic", "", ""});
    w.Seconds(1);
    // Set one second in, between the fetch made at once and the one due at 2 seconds, which is the
    // first that can bring it. This key ends the refetch just as seg_ready does in the other
    // tests.
    w.standIns.analytics->Set("is_user_property_set", "true");
    w.Seconds(3);
    EXPECT_EQ(w.Fetches(), fetches + 2);
    ASSERT_EQ(w.forceFetchAt.size(), 1u);
    // A third fetch would be due at about 6 seconds and a full series would end at 62; at 64
    // seconds neither count has moved.
    w.Seconds(60);
    EXPECT_EQ(w.Fetches(), fetches + 2);
    EXPECT_EQ(w.forceFetchAt.size(), 1u);
}

TEST(AttributionTest, TheRefetchWaitsForTheFirstRemoteConfigurationWithoutALimit) {
    AttributionWorld w;
    // Held before the start, so the first remote configuration stays outstanding.
    w.standIns.analytics->holdFetches = true;
    w.StartAll();
    w.standIns.attribution->ChangeAttribution(Attribution{"Organic", "", ""});
    // Longer than a full series of 62 seconds, so the routine is waiting and not merely between
    // two fetches.
    w.Seconds(100);
    EXPECT_EQ(w.Fetches(), 1) << "only the start-up fetch, still held";
    EXPECT_FALSE(AdjustManager::AttributionLogged());
    w.standIns.analytics->holdFetches = false;
    // The value must be in place before the held fetch completes, so that this first answer
    // already carries it.
    w.standIns.analytics->Set("seg_ready", "true");
    w.standIns.analytics->CompleteHeldFetch();
    w.Frames(3);
    EXPECT_TRUE(AdjustManager::AttributionLogged());
    EXPECT_EQ(w.forceFetchAt.size(), 1u);
}

TEST(AttributionTest, AttributionInfosCases) {
    struct Case {
        const char* name;
        std::function<void(AttributionWorld&)> setup;
        const char *network, *campaign, *channel;
        bool stored;
    };
    // The last column says whether the network is in the preferences after the query. The unknown
    // and editor names are fallbacks and are not stored, while a live empty network is stored and
    // stays empty. Each stored field is looked up by itself: with the network alone present, the
    // campaign and the channel fall back to the unknown names.
    const Case cases[] = {
        {"nothing known", {}, "TavroUnknownNetwork", "TavroUnknownCampaign", "TavroUnknownTrackerName", false},
        {"in the editor", [](AttributionWorld& w) { w.t.world->App().isEditor = true; }, "TavroEditorNetwork",
         "TavroEditorCampaign", "TavroEditorTrackerName", false},
        {"live", [](AttributionWorld& w) { w.adjust->OnAttributionChanged(Attribution{"Some Network Installs", "spring", "trk"}); },
         "SomeNetwork", "spring", "trk", true},
        {"live, empty network", [](AttributionWorld& w) { w.adjust->OnAttributionChanged(Attribution{"", std::nullopt, ""}); }, "",
         "", "", true},
        {"stored, campaign missing", [](AttributionWorld& w) { w.Prefs().SetString("Adj_Network_Info", "Kept"); }, "Kept",
         "TavroUnknownCampaign", "TavroUnknownTrackerName", true},
    };
    for (const auto& c : cases) {
        AttributionWorld w;
        w.Start();
        // The first case has no setup, and calling an empty std::function would throw.
        if (c.setup) c.setup(w);
        auto info = w.adjust->GetAttributionInfos();
        EXPECT_EQ(info.Network, c.network) << c.name;
        EXPECT_EQ(info.Campaign, c.campaign) << c.name;
        EXPECT_EQ(info.Channel, c.channel) << c.name;
        EXPECT_EQ(w.Prefs().HasKey("Adj_Network_Info"), c.stored) << c.name;
        // Once stored, the stored values answer whatever the service reports later.
        w.adjust->OnAttributionChanged(Attribution{"Other", "other", "other"});
        // Where nothing was stored, the later attribution may change the answer, so no claim is
        // made for those cases.
        if (c.stored) {
            EXPECT_EQ(w.adjust->GetAttributionInfos().Network, c.network) << c.name;
        }
    }
}

TEST(AttributionTest, TheDeviceIdIsCachedOrAskedForTenTimesTwoSecondsApart) {
    {
        AttributionWorld w;
        w.Prefs().SetString("AdjustAdId", "cached-id");
        auto id = w.adjust->GetDeviceId();
        // Completed without running a frame and without a request to the service, because the
        // cached id answers.
        ASSERT_TRUE(id.IsCompleted());
        EXPECT_EQ(id.Get(), "cached-id");
        EXPECT_EQ(w.standIns.attribution->adidRequests, 0);
    }
    {
        AttributionWorld w;  // a service that never has a device id
        auto id = w.adjust->GetDeviceId();
        std::vector<float> askedAt;
        // The limit of 40 seconds is about twice the expected 20, so a task that never completes
        // fails the assertion below instead of looping forever.
        while (!id.IsCompleted() && engine::Time::unscaledTime() < 40) {
            if (w.standIns.attribution->adidRequests > static_cast<int>(askedAt.size())) askedAt.push_back(engine::Time::unscaledTime());
            w.Frames(1);
        }
        ASSERT_TRUE(id.IsCompleted());
        // Giving up completes the task with empty text, and that text is not written to the cache.
        EXPECT_EQ(id.Get(), "");
        ASSERT_EQ(askedAt.size(), 10u);
        for (std::size_t i = 1; i < askedAt.size(); ++i) EXPECT_NEAR(askedAt[i] - askedAt[i - 1], 2.0f, 2.5f / 60) << i;
        // Ten waits of 2 s, and each answer comes a frame after its request.
        EXPECT_NEAR(engine::Time::unscaledTime() - askedAt[0], 20.0f + 10.0f / 60, 2.0f / 60);
        EXPECT_TRUE(w.Logged("AdjustAdId could not be retrieved after retries."));
        EXPECT_FALSE(w.Prefs().HasKey("AdjustAdId"));
    }
    {
        AttributionWorld w;  // answers on a worker thread, the third time with an id
        w.standIns.attribution->delivery = platform::Delivery::WorkerThread;
        // With 2 seconds between requests the third answer comes after about 4 seconds, so the 5
        // seconds below are enough.
        w.standIns.attribution->adidAnswers = {"", "", "adid-3"};
        auto id = w.adjust->GetDeviceId();
        w.Seconds(5);
        ASSERT_TRUE(id.IsCompleted());
        EXPECT_EQ(id.Get(), "adid-3");
        EXPECT_EQ(w.Prefs().GetString("AdjustAdId"), "adid-3");
    }
}

TEST(AttributionTest, OnAndroidTheVendorIdIsTheAdvertisingIdAndTheIdfvIsEmpty) {
    AttributionWorld w;
    w.standIns.attribution->googleAdIdAnswers = {"gaid-456"};
    auto idfv = w.adjust->GetIdfv();
    ASSERT_TRUE(idfv.IsCompleted());
    // Empty at once, with no request made; the vendor id does ask the service and needs a frame to
    // complete.
    EXPECT_EQ(idfv.Get(), "");
    EXPECT_EQ(w.standIns.attribution->idfvRequests, 0);
    auto vendor = w.adjust->GetVendorId();
    w.Frames(1);
    ASSERT_TRUE(vendor.IsCompleted());
    EXPECT_EQ(vendor.Get(), "gaid-456");
}

TEST(AttributionTest, TestModeAppliesTheFakeAttributionAfterTheRealStart) {
    AttributionWorld w;
    // Set before StartAll, since the start reads it. The backend is still started once, and the
    // fake network then takes the normal path into the user properties.
    w.adjust->useTestAttribution = true;
    w.StartAll();
    EXPECT_EQ(w.backend->starts, 1);
    EXPECT_TRUE(w.Logged("[AdjustTest] useTestAttribution = TRUE → fake attribution gönderilecek."));
    EXPECT_TRUE(w.Logged("[AdjustTest] SendTestAttribution çağrıldı. testAdjustNetwork='Test', testAdjustCampaign='debug_campaign_01'"));
    EXPECT_EQ(w.Properties().front(), "user_network=c_adj_Test");
}
