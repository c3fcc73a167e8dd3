#include "content/level/PickDropHudStrip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/level/LevelPanelStyle.h"
#include "game/GamePlayManager.h"
#include "parking/CollisionCheckLinks.h"
#include "parking/CollisionChecker.h"
#include "platform/core/Console.h"
#include "platform/core/NumberParsing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "services/RewardHandler.h"
#include "state/MainMenuManager.h"
#include "transport/DialogueLibrary.h"
#include "transport/PassengerDriverDialogueSystem.h"
#include "transport/PickDropScenesUIManager.h"

namespace wh::level_hud {
namespace {

using namespace level_style;

// Dark and see-through: white and gold read on it over a sunny road and a night street alike,
// and it never hides a text drawn under it.
const Color kBacking{0.0f, 0.0f, 0.0f, 0.55f};
const Color kGaugeBack{1.0f, 1.0f, 1.0f, 0.18f};
const Color kFuel{0.35f, 0.85f, 0.4f, 1.0f};
// Right of the driving panel's controls button, under the top banner strip.
constexpr float kLeft = 230.0f;
constexpr float kTop = -180.0f;
constexpr float kWidth = 270.0f;

Text* Row(GameObject* strip, const char* name, const char* caption, const char* value, int index) {
  GameObject* row = ui::MakeBoxPanel(
      name, strip, At(0.0f, 1.0f, 0, -6.0f - 40.0f * index, kWidth, 40), Color::Clear());
  Text* label = ui::MakeText("Label", row, caption, At(0.0f, 0.5f, 12, 0, 100, 36), 28);
  label->alignment = TextAnchor::MiddleLeft;
  Text* count = ui::MakeText("Value", row, value, At(1.0f, 0.5f, -12, 0, 140, 36), 30, kGold);
  count->alignment = TextAnchor::MiddleRight;
  return count;
}

Image* Gauge(GameObject* parent, const char* name, const char* caption, float y,
             const Color& fill) {
  GameObject* gauge =
      ui::MakeBoxPanel(name, parent, At(0.0f, 1.0f, 0, y, kWidth, 44), Color::Clear());
  Text* label = ui::MakeText("Label", gauge, caption, At(0.0f, 0.5f, 12, 0, 90, 36), 26);
  label->alignment = TextAnchor::MiddleLeft;
  ui::MakeImage("Back", gauge, At(0.0f, 0.5f, 105, 0, 150, 22), kGaugeBack);
  Image* bar = ui::MakeImage("Fill", gauge, At(0.0f, 0.5f, 105, 0, 150, 22), fill);
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  return bar;
}

// `raise` lifts the gauges into the room the stop rows would take.
void BuildGauges(PickDropScenesUIManager& display, GameObject* hud, float raise) {
  GameObject* gauges = ui::MakeBoxPanel(
      "Gauges", hud, At(0.0f, 1.0f, kLeft, kTop - 136.0f + raise, kWidth, 150), kBacking);
  // The skill gauge's own object is the one hidden in free roaming.
  GameObject* skill =
      ui::MakeBoxPanel("Skill", gauges, At(0.0f, 1.0f, 0, 0, kWidth, 96), Color::Clear());
  display.starBar = Gauge(skill, "SkillBar", "SKILL", -4, kGold);
  for (int i = 0; i < 3; ++i) {
    display._stars[static_cast<size_t>(i)] =
        ui::MakeImage(fmt::format("Star{}", i + 1), skill,
                      At(0.0f, 1.0f, 105 + 55.0f * i, -54, 40, 36), kGold)
            ->gameObject;
  }
  display._fuelBar = Gauge(gauges, "FuelBar", "FUEL", -100, kFuel);
  PickDropScenesUIManager* d = &display;
  Button* refill = ui::MakeButton(
      "RefillFuel", hud, "REFILL FUEL", At(0.0f, 1.0f, kLeft, kTop - 296.0f, kWidth, 64),
      [d] { d->OnRefillFuelButton(); }, Color(0.8f, 0.25f, 0.2f, 1.0f));
  display._refillFuelAdBtn = Hidden(refill->gameObject);
  display._fuelWarningLabel =
      Hidden(ui::MakeText("FuelWarning", hud, "LOW FUEL!",
                          At(0.0f, 1.0f, kLeft, kTop - 370.0f, kWidth, 50), 40, kRed)
                 ->gameObject);
}

void BuildDialogueBox(PickDropScenesUIManager& display, GameObject* hud) {
  // Just above the door button: the top of the view belongs to the commercial break's pop-up
  // and the camera and parking hints, which may all show while a conversation runs.
  GameObject* box =
      Hidden(ui::MakeBoxPanel("DialogueBox", hud, At(0.5f, 0.0f, 0, 410, 860, 62), kBacking));
  auto* dialogue = hud->AddComponent<PassengerDriverDialogueSystem>();
  dialogue->_dialogueText = ui::MakeText("Line", box, "", At(0.5f, 0.5f, 0, 0, 840, 60), 26);
  dialogue->_dialogues = DialogueLibrary::LoadAll(Engine::Current().Resources()).dialogues;
  display.passengerDriverDialogueSystem = dialogue;
}

// A white arrowhead pointing left or right, soft at its edges, tinted by the image's colour.
std::shared_ptr<const Sprite> ArrowSprite(bool pointsRight) {
  constexpr int kSize = 48;
  std::vector<std::uint8_t> rgba(kSize * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y) {
    // Half the arrow's height at this row, from the tip (x = 0) to the back (x = kSize).
    const float fromMiddle = std::abs((y + 0.5f) - kSize * 0.5f);
    for (int x = 0; x < kSize; ++x) {
      const float along = pointsRight ? kSize - (x + 0.5f) : x + 0.5f;
      const float inside = along * 0.5f - fromMiddle;
      const float alpha = std::clamp(inside + 0.5f, 0.0f, 1.0f);
      rgba[(y * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(alpha * 255.0f);
    }
  }
  return Sprite::FromPixels(kSize, kSize, std::move(rgba),
                            pointsRight ? "Arrow right" : "Arrow left");
}

// Either side of the level caption, above everything else of the driving view.
void BuildArrows(PickDropScenesUIManager& display, GameObject* hud) {
  display._leftIndicatorArrow =
      ui::MakeImage("LeftIndicatorArrow", hud, At(0.5f, 1.0f, -520, -25, 56, 56), Color::White());
  display._leftIndicatorArrow->sprite = ArrowSprite(false);
  display._rightIndicatorArrow =
      ui::MakeImage("RightIndicatorArrow", hud, At(0.5f, 1.0f, 520, -25, 56, 56), Color::White());
  display._rightIndicatorArrow->sprite = ArrowSprite(true);
}

}  // namespace

PickDropScenesUIManager* BuildPickDropHud(GamePlayManager& manager, GameObject* hud) {
  (void)manager;
  // Stops and passengers belong to the pick-and-drop modes. Parking keeps the skill and fuel
  // gauges (the skill counts in its earnings); free drive has neither, so its strip holds the
  // speed alone, and without a fuel gauge its throttle burns none (nothing would show it
  // running out).
  const UiModeSelection::Modes mode = MainMenuManager::SelectedMode;
  const bool withStops = UiModeSelection::IsPickDrop(mode);
  GameObject* strip = ui::MakeBoxPanel(
      "PickDropStrip", hud, At(0.0f, 1.0f, kLeft, kTop, kWidth, withStops ? 130 : 52), kBacking);
  auto* display = strip->AddComponent<PickDropScenesUIManager>();
  display->_speedText = Row(strip, "Speed", "SPEED", "0 KM/H", 0);
  if (withStops) {
    display->_terminalsTxt = Row(strip, "Stops", "STOPS", "0/0", 1);
    display->_passengersInBusTxt = Row(strip, "Passengers", "ON BUS", "0", 2);
  }
  if (!UiModeSelection::IsFreeDrive(mode)) BuildGauges(*display, hud, withStops ? 0.0f : 78.0f);
  BuildDialogueBox(*display, hud);
  BuildArrows(*display, hud);
  display->levelFailedOutOfFuel = [] {
    if (GamePlayManager* level = GamePlayManager::Instance()) {
      level->LevelFailed(GamePlayManager::LevelFailedReason::OutOfFuel);
    }
  };
  display->restartCommercialBreak = [] {
    if (GamePlayManager* level = GamePlayManager::Instance()) {
      level->ResetComercialBrakePopup(false, level->CommercialBrakeTime);
    }
  };
  display->offerRefillAd = [] {
    if (RewardHandler* handler = RewardHandler::Instance())
      handler->HandleReward(MyRewardType::RewardType::RefillFuel, 0, true,
                            MyRewardType::InfoPanelPosition::Centre);
  };
  return display;
}

void RegisterPickDropHudCommands() {
  Console& console = Engine::Current().GetConsole();
  auto display = [] { return PickDropScenesUIManager::Instance(); };
  console.Register("hud.fuel", "sets the fuel gauge's fill: hud.fuel FILL (0..1)",
                   [display](const std::vector<std::string>& args) {
                     PickDropScenesUIManager* d = display();
                     if (!d) return ConsoleResult{false, "no driving display in the scene"};
                     const auto fill = args.size() == 1 ? ParseFiniteNumber(args[0]) : std::nullopt;
                     if (!fill || *fill < 0 || *fill > 1) {
                       return ConsoleResult{false, "usage: hud.fuel FILL (a number from 0 to 1)"};
                     }
                     d->UpdateFuelBar(static_cast<float>(*fill) - d->GetFuelBarValue());
                     return ConsoleResult{true, fmt::format("fuel at {}", d->GetFuelBarValue())};
                   });
  console.Register(
      "hud.knock", "hard knocks as the bus's collision checks report them: hud.knock COUNT",
      [](const std::vector<std::string>& args) {
        CollisionCheckLinks* links = CollisionCheckLinks::Instance();
        if (!links) return ConsoleResult{false, "no level is running"};
        const auto count = args.size() == 1 ? ParseFiniteNumber(args[0]) : std::nullopt;
        if (!count || *count < 1 || *count > 1000 || *count != std::floor(*count)) {
          return ConsoleResult{false, "usage: hud.knock COUNT (a whole number, 1 to 1000)"};
        }
        for (int i = 0; i < static_cast<int>(*count); ++i) {
          links->ReduceStarBar(CollisionChecker::kStarBarPerKnock);
        }
        return ConsoleResult{true, ""};
      });
  // Stands in for the door cycle: the bus leaving a stop (start) and reaching the next (end).
  console.Register("hud.dialogue",
                   "starts or ends the passengers' conversations: hud.dialogue start|end",
                   [display](const std::vector<std::string>& args) {
                     PickDropScenesUIManager* d = display();
                     PassengerDriverDialogueSystem* dialogue =
                         d ? d->passengerDriverDialogueSystem.Get() : nullptr;
                     if (!dialogue) return ConsoleResult{false, "no dialogue box in the scene"};
                     if (args.size() != 1 || (args[0] != "start" && args[0] != "end")) {
                       return ConsoleResult{false, "usage: hud.dialogue start|end"};
                     }
                     if (args[0] == "start") {
                       dialogue->StartDialogue();
                     } else {
                       dialogue->EndDialogue();
                     }
                     return ConsoleResult{true, ""};
                   });
  console.Register("hud.refill", "fills the fuel tank as the refill reward does",
                   [display](const std::vector<std::string>&) {
                     PickDropScenesUIManager* d = display();
                     if (!d) return ConsoleResult{false, "no driving display in the scene"};
                     d->RefillFuel();
                     return ConsoleResult{true, "tank full"};
                   });
}

}  // namespace wh::level_hud
