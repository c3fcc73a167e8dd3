// Traffic liveries from content: the shipped designs give every car kind a choice, a design the
// file gets wrong is named and left out, painting is repeatable, and every traffic car the
// package builds wears them, with a rider on a bike and an engine that sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ambient/TrafficEngineSound.h"
#include "ambient/TrafficVehicleReskin.h"
#include "content/traffic/LiveryPainter.h"
#include "content/traffic/TrafficCarExtras.h"
#include "content/traffic/TrafficLiveries.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/packages/traffic/TrafficCarBuilder.h"
#include "platform/packages/traffic/TrafficCarKind.h"
#include "platform/packages/traffic/TrafficVehicle.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "support/TempDir.h"

namespace wh {
namespace {

// Parses the shipped file and holds it against the table of car kinds, so a kind added there
// without at least three liveries in the content fails here by name.
TEST(TrafficLiveries, TheShippedFileGivesEveryKindSeveralLiveriesWithoutAProblem) {
  Engine engine;
  auto doc = engine.Resources().LoadContentJson("traffic_liveries");
  ASSERT_TRUE(doc.has_value());
  TrafficLiveryBook book = ParseTrafficLiveries(*doc);
  // The message is evaluated only when the check fails, which is just when there is a first
  // problem for front() to return.
  EXPECT_TRUE(book.problems.empty()) << book.problems.front();
  for (const TrafficCarKind& kind : TrafficCarKinds()) {
    auto it = book.kinds.find(kind.name);
    // Has to stop the test, since the next check reads through the iterator.
    ASSERT_NE(it, book.kinds.end()) << kind.name;
    EXPECT_GE(it->second.size(), 3u) << kind.name;
  }
}

// Puts each faulty design second in the Van's list, behind a good one, so a pass shows both that
// the fault is reported at its own place and that its neighbour survives.
TEST(TrafficLiveries, AWrongDesignIsNamedAndLeftOutAndTheRestAreKept) {
  struct Case {
    const char* design;
    const char* named;  // a piece of the problem's text
  };
  // The accent 12 is a number where a colour string belongs, "Bakery" is refused at its first
  // small letter, and the last row is valid JSON but a bare string instead of an object.
  const Case cases[] = {
      {R"({"pattern": "zigzag"})", "unknown pattern \"zigzag\""},
      {R"({"pattern": "stripe", "base": "reddish"})", "base is not a colour"},
      {R"({"pattern": "plain", "accent": 12})", "accent is not a colour"},
      {R"({"pattern": "lettering", "base": "#ffffff"})", "lettering needs a text"},
      {R"({"pattern": "lettering", "text": "Bakery"})", "has 'a'"},
      {R"("plain")", "not an object"},
  };
  for (const Case& c : cases) {
    // The design is spliced in as raw JSON text, so a row may hold any JSON value, not only an
    // object.
    const auto doc = nlohmann::json::parse(
        std::string(R"({"kinds": {"Van": [{"pattern": "plain", "base": "#102030"}, )") + c.design +
        "]}}");
    TrafficLiveryBook book = ParseTrafficLiveries(doc);
    ASSERT_EQ(book.problems.size(), 1u) << c.design;
    EXPECT_NE(book.problems[0].find(c.named), std::string::npos) << book.problems[0];
    // Designs are counted from one in the message: the good one is livery 1, the faulty one livery
    // 2.
    EXPECT_NE(book.problems[0].find("kind \"Van\" livery 2"), std::string::npos)
        << book.problems[0];
    ASSERT_EQ(book.kinds["Van"].size(), 1u) << "the good design stays";
  }
  // Here the fault is in the shape around the designs: the root, the kinds or one kind's list has
  // the wrong JSON type, which costs one problem and yields no designs.
  for (const char* whole : {R"([])", R"({"kinds": []})", R"({"kinds": {"Van": {}}})"}) {
    TrafficLiveryBook book = ParseTrafficLiveries(nlohmann::json::parse(whole));
    EXPECT_EQ(book.problems.size(), 1u) << whole;
    // The Van may be absent or present with an empty list; the first half of the test keeps
    // begin() from being read on an empty map.
    EXPECT_TRUE(book.kinds.empty() || book.kinds.begin()->second.empty()) << whole;
  }
}

// A file that is missing or broken leaves every kind in its plain paint, with a warning that
// names it; one wrong design in a good file costs only that design.
TEST(TrafficLiveries, ABrokenOrMissingFileLeavesThePlainPaintAndSaysSo) {
  struct Case {
    const char* text;  // null: no file
    size_t vanLiveries;
  };
  // No file, a file cut off in mid-list, and a readable file whose unknown pattern is dropped. The
  // design that gives only a base colour is kept, so the last row expects one livery.
  for (const Case c :
       {Case{nullptr, 0}, Case{R"({"kinds": {"Van": [)", 0},
        Case{R"({"kinds": {"Van": [{"pattern": "dots"}, {"base": "#ffffff"}]}})", 1}}) {
    SCOPED_TRACE(c.text ? c.text : "no file");
    test::TempDir content;
    if (c.text) test::WriteFile(content / "traffic_liveries.json", c.text);
    EngineOptions options;
    options.contentDir = content.Path();
    Engine engine(options);
    // Capturing starts once the engine is up, so the warning has to come from the livery calls
    // below.
    LogCapture log;
    EXPECT_EQ(TrafficLiveries::Of(engine).TexturesFor("Van").size(), c.vanLiveries);
    // No row mentions a Taxi, so this also covers asking for a kind the file doesn't list.
    EXPECT_TRUE(TrafficLiveries::Of(engine).TexturesFor("Taxi").empty());
    bool named = false;
    for (const auto& line : log.Lines()) {
      named = named || (line.level == LogLevel::Warning &&
                        line.text.find("traffic_liveries.json") != std::string::npos);
    }
    EXPECT_TRUE(named);
  }
}

TEST(LiveryPainter, PaintsTheSameDesignAlikeAndEachPatternItsOwnWay) {
  LiveryDesign plain{LiveryDesign::Pattern::Plain, Color(0.8f, 0.1f, 0.1f), Color::White(), ""};
  auto a = LiveryPainter::Paint(plain, 7);
  EXPECT_EQ(a->Pixels(), LiveryPainter::Paint(plain, 7)->Pixels());
  EXPECT_NE(a->Pixels(), LiveryPainter::Paint(plain, 8)->Pixels()) << "the grain has a seed";
  // Share of the image in the accent (white, which the red base never comes near).
  auto accentShare = [](const Texture2D& t) {
    // Green tells the two colours apart: the base has 0.1 of full green, about 26 of 255, and the
    // white accent has 255, so 200 lies well between them.
    int n = 0;
    for (const Color32& p : t.Pixels()) n += p.g > 200;
    return static_cast<float>(n) / t.Pixels().size();
  };
  EXPECT_EQ(accentShare(*a), 0.0f);
  for (auto pattern : {LiveryDesign::Pattern::Stripe, LiveryDesign::Pattern::TwoTone,
                       LiveryDesign::Pattern::Checker, LiveryDesign::Pattern::Lettering}) {
    LiveryDesign d = plain;
    d.pattern = pattern;
    d.text = "PARCELS 24";
    // Between 3% and 60% of the image: the pattern must show without swallowing the base colour.
    const float share = accentShare(*LiveryPainter::Paint(d, 7));
    EXPECT_GT(share, 0.03f) << static_cast<int>(pattern);
    EXPECT_LT(share, 0.6f) << static_cast<int>(pattern);
  }
  // The lettering draws its letters, not only the line beneath them.
  LiveryDesign blank = plain;
  blank.pattern = LiveryDesign::Pattern::Lettering;
  // A single space leaves only the line beneath the text, which gives the share that the real
  // letters must exceed.
  blank.text = " ";
  LiveryDesign lettered = blank;
  lettered.text = "PARCELS 24";
  EXPECT_GT(accentShare(*LiveryPainter::Paint(lettered, 7)),
            accentShare(*LiveryPainter::Paint(blank, 7)) + 0.03f);
}

TEST(TrafficCarExtras, EveryBuiltCarWearsItsKindsLiveriesAndABikeCarriesARider) {
  Engine engine;
  Log::SetConsoleEnabled(false);
  for (int kind = 0; kind < kTrafficCarKindCount; ++kind) {
    GameObject* car = TrafficCarBuilder::Build(kind, nullptr, kind);
    AddTrafficCarExtras(*car);
    // Switched off and on after the extras are added, then run for a frame, so the checks see a
    // car that has been reactivated with everything in place.
    car->SetActive(false);
    car->SetActive(true);
    engine.RunFrame();
    // The same index picks the built car and its table row, so the builder and the table must keep
    // the same order.
    const TrafficCarKind& k = TrafficCarKinds()[static_cast<size_t>(kind)];
    auto* reskin = car->GetComponent<TrafficVehicleReskin>();
    ASSERT_NE(reskin, nullptr) << k.name;
    const auto& liveries = TrafficLiveries::Of(engine).TexturesFor(k.name);
    // Without this, two empty lists would compare equal below and the test would pass with no
    // livery at all.
    ASSERT_FALSE(liveries.empty()) << k.name;
    EXPECT_EQ(reskin->bodyTexures, liveries) << k.name;
    EXPECT_EQ(reskin->_dayColor, k.dayColor) << k.name;
    EXPECT_EQ(reskin->_nightColor, k.nightColor) << k.name;
    const auto* vehicle = car->GetComponent<TrafficVehicle>();
    ASSERT_FALSE(vehicle->bodyRenderers.empty());
    const Material* paint = vehicle->bodyRenderers[0]->GetMaterial();
    // Which livery the car picked is left open; the paint only has to show one from its kind's
    // list.
    EXPECT_NE(std::find(liveries.begin(), liveries.end(), paint->mainTexture), liveries.end());
    EXPECT_EQ(reskin->_isBike, k.isBike) << k.name;
    // Compares two booleans, so it fails both for a bike without a rider and for any other car
    // that has one.
    EXPECT_EQ(reskin->_preSpawnedRider != nullptr, k.isBike) << k.name;
    auto* sound = car->GetComponent<TrafficEngineSound>();
    ASSERT_NE(sound, nullptr) << k.name;
    ASSERT_NE(sound->source, nullptr);
    EXPECT_NE(sound->source->clip, nullptr) << k.name;
    EXPECT_TRUE(sound->source->loop);
    EXPECT_EQ(sound->source->spatialBlend, 1.0f);
  }
}

}  // namespace
}  // namespace wh
