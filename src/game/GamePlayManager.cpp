/*
 * Runs one level from loading to its result and owns what the modes share: the bus, the heads-up
 * display, the commercial break and the end panels. Awake loads the scene of the selected mode's
 * manager, which later calls SpawnBusPlayer and then GamplayIsReady. LevelFailed and
 * LevelCompleted both close the level through _isLevelFinish, so whichever comes first decides,
 * and each starts a timed routine that leads to its panel. Buttons, the Escape key and the console
 * reach the same actions through UIClick.
 */
#include "game/GamePlayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "audio/ISoundManager.h"
#include "camera/LayValDriving.h"
#include "camera/SingLay.h"
#include "camera/Torv_Camera.h"
#include "game/CompleteLevelPanelScript.h"
#include "game/DrivingModeGpManager.h"
#include "game/LoadingScreen.h"
#include "parking/CollisionChecker.h"
#include "parking/ParkingModeGPManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/NumberParsing.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsInitializer.h"
#include "services/RewardHandler.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"
#include "transport/PickDropScenesUIManager.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VParticleEffects.h"
#include "vehicle/VehicleInput.h"
#include "vehicle/VehicleProperties.h"

namespace wh {
namespace {

// The sound manager's own listener is heard whenever the player camera is not.
void SoundManagerListener(bool enabled) {
  // Both the sound manager and its listener may be absent, in which case nothing is switched.
  ISoundManager* sound = ISoundManager::Instance();
  if (AudioListener* ears = sound ? sound->GetSoundManagerAudioListener() : nullptr)
    ears->SetEnabled(enabled);
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

KeyValueStore& Store() {
  return Engine::Current().Store();
}

}  // namespace

// ------------------------------------------------------------------ creation and start

void GamePlayManager::Awake() {
  if (instance_ && instance_ != this) {
    // A second manager replaces the first; the old one goes with its object.
    wh::Destroy(instance_->gameObject);
  }
  // The registration moves at once, before the old manager's OnDestroy, which then sees that it is
  // no longer the registered one.
  instance_ = this;
  // The completion sequence leaves the clock stopped under its panel, so a level started from
  // there has to set it running again.
  Time::SetTimeScale(1.0f);
  if (LoadingScreen* loading = GetLoadingScreen()) {
    loading->LoadScene(GameScenes::ModeManagerScene(MainMenuManager::SelectedMode),
                       LoadSceneMode::Additive, false);
  }
  RegisterConsoleCommands();
  hud.ShowMusicVolume();
}

void GamePlayManager::Start() {
  // SpawnBusPlayer picks the bus template by this number, so it has to be read before the mode's
  // manager asks for the bus.
  _activeVehicleNum = Store().GetInt(ProgressStore::kSelectedVehicle);
  SetActive(_loadingScreen, true);
  hud.ActiveGPPanelsSafetyBanners();
  hud.ShowCashBar();
  ResetComercialBrakePopup(false, CommercialBrakeTime);
  hud.SetVehicleSounds(true);
}

// Escape (the gamepad's B and Back arrive as Escape too) pauses a level in play and resumes it.
void GamePlayManager::Update() {
  if (!Input::GetKeyDown(Key::Escape)) return;
  // Resuming is tried first and has no further conditions. Pausing is refused once the level has
  // ended, behind the loading screen and while a commercial break holds the clock, because that
  // break sets the time scale back itself.
  if (IsPaused()) {
    UIClick("Resume");
  } else if (!_isLevelFinish && !(_loadingScreen && _loadingScreen->ActiveSelf()) &&
             !commercialBrake.IsFreezing()) {
    UIClick("Pause");
  }
}

void GamePlayManager::OnDestroy() {
  // When a second manager has taken over, its Awake has already registered the same command names;
  // unregistering them here would take the newer manager's commands away.
  if (instance_ == this) {
    instance_ = nullptr;
    Console& console = Engine::Current().GetConsole();
    console.Unregister("level.complete");
    console.Unregister("level.fail");
    console.Unregister("level.click");
    console.Unregister("level.break-in");
    console.Unregister("level.ads");
  }
}

LoadingScreen* GamePlayManager::GetLoadingScreen() const {
  return _loadingScreen ? _loadingScreen->GetComponent<LoadingScreen>() : nullptr;
}

void GamePlayManager::RegisterConsoleCommands() {
  Console& console = Engine::Current().GetConsole();
  // The handlers capture nothing and look up instance_ when they run, so a command given after a
  // restart reaches the manager of that moment, and one given without a level gets an error reply.
  console.Register("level.complete", "ends the running level as completed", [](const auto&) {
    if (!instance_) return ConsoleResult{false, "no level is running"};
    instance_->LevelCompleted();
    return ConsoleResult{true, "level completed"};
  });
  console.Register("level.fail", "ends the running level as failed: level.fail fuel|crash",
                   [](const std::vector<std::string>& args) {
                     if (!instance_) return ConsoleResult{false, "no level is running"};
                     if (args.size() != 1 || (args[0] != "fuel" && args[0] != "crash")) {
                       return ConsoleResult{false, "usage: level.fail fuel|crash"};
                     }
                     instance_->LevelFailed(args[0] == "fuel" ? LevelFailedReason::OutOfFuel
                                                              : LevelFailedReason::GotCrashed);
                     return ConsoleResult{true, "level failed"};
                   });
  console.Register("level.click", "presses a level button by name: level.click Home|Retry|Next|...",
                   [](const std::vector<std::string>& args) {
                     if (!instance_) return ConsoleResult{false, "no level is running"};
                     if (args.size() != 1) return ConsoleResult{false, "usage: level.click NAME"};
                     instance_->UIClick(args[0]);
                     return ConsoleResult{true, ""};
                   });
  console.Register("level.break-in", "restarts the wait for the next commercial break: SECONDS",
                   [](const std::vector<std::string>& args) {
                     if (!instance_) return ConsoleResult{false, "no level is running"};
                     // A missing argument, extra arguments and text that is not a finite number
                     // all end as an empty value and lead to the usage reply.
                     const auto seconds =
                         args.size() == 1 ? ParseFiniteNumber(args[0]) : std::nullopt;
                     if (!seconds || *seconds < 0) {
                       return ConsoleResult{false, "usage: level.break-in SECONDS (0 or more)"};
                     }
                     instance_->ResetComercialBrakePopup(false, *seconds);
                     return ConsoleResult{true, fmt::format("next break in {} s", *seconds)};
                   });
  console.Register("level.ads", "level.ads stand-in|none: a stand-in advertising manager or none",
                   [](const std::vector<std::string>& args) {
                     if (!instance_) return ConsoleResult{false, "no level is running"};
                     if (args.size() != 1 || (args[0] != "stand-in" && args[0] != "none")) {
                       return ConsoleResult{false, "usage: level.ads stand-in|none"};
                     }
                     instance_->adsStandIn_.reset();
                     if (args[0] == "stand-in") {
                       instance_->adsStandIn_ = std::make_unique<LevelAdsStandIn>();
                     }
                     return ConsoleResult{true, "advertising: " + args[0]};
                   });
}

// ------------------------------------------------------------------ the bus

void GamePlayManager::SpawnBusPlayer(const Vector3& position, const Quaternion& rotation) {
  if (_activeVehicleNum < 0 || _activeVehicleNum >= static_cast<int>(_busPlayers.size())) {
    Log::Error("Selected vehicle {} has no bus template ({} templates); using bus 0",
               _activeVehicleNum, _busPlayers.size());
    // The fallback is written back to the member, so the level goes on with bus 0. The empty list
    // is tested afterwards, because even index 0 needs one template.
    _activeVehicleNum = 0;
  }
  if (_busPlayers.empty()) {
    Log::Error("The level has no bus templates");
    return;
  }
  GameObject* bus = Engine::Current().Instantiate(
      _busPlayers[static_cast<size_t>(_activeVehicleNum)], position, rotation);
  if (!bus) return;
  _activePlayer = bus;
  // The bus is kept switched off while it is registered and the camera is pointed at it, and is
  // switched on as the last step, so that it does not run half connected.
  bus->SetActive(false);
  Torv_SceneManager::Instance()->RegisterPlayer(bus->transform);
  Torv_SceneManager::Instance()->vParticle = bus->GetComponent<VParticleEffects>();
  Torv_Camera* camera = PlayerCamera();
  if (!camera) return;  // without a player camera the bus stays inactive
  camera->orgTarget = bus->transform;
  // The bus's own aim points replace the root only when it carries VehicleProperties.
  if (auto* properties = bus->GetComponent<VehicleProperties>()) {
    camera->target = properties->_camTarget;
    camera->targetY = properties->_camTargetY;
  }
  // The interior views sit at the driver's seat and in the aisle; a bus without those nodes
  // leaves them at its root. Without the bus's own camera targets the rig aims at the root.
  camera->attachTo.attachTarget = bus->transform->Find("Interior/DriverView");
  camera->attachTo2nd.attachTarget2nd = bus->transform->Find("Interior/DriverView2nd");
  // The camera object is switched on after its targets are set, and the sound manager's listener
  // goes off with it, so that only one of the two listeners is heard.
  camera->gameObject->SetActive(true);
  SoundManagerListener(false);
  AddLayerCulling(*camera);
  bus->SetActive(true);
}

Torv_Camera* GamePlayManager::PlayerCamera() const {
  // Null means that there is no registry yet or that it has no active camera; the callers treat
  // both as having no player camera.
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  return registry ? registry->activeCamera.Get() : nullptr;
}

void GamePlayManager::SetPlayerCameraActive(bool active) const {
  if (Torv_Camera* camera = PlayerCamera()) camera->gameObject->SetActive(active);
}

void GamePlayManager::AddLayerCulling(Torv_Camera& camera) const {
  // The culling component goes on the first child of the camera rig, so a rig without children
  // gets none.
  if (camera.transform->ChildCount() == 0) return;
  auto* culling = camera.transform->GetChild(0)->gameObject->AddComponent<SingLay>();
  if (!drivingObjCamLay) {
    Log::Warning(
        "The level has no per-layer draw distances; the camera draws every layer to "
        "its far clip plane");
    return;
  }
  const auto& table = drivingObjCamLay->LayInfoArray;
  // A table that is too short is refused as a whole, since copying part of it would leave some
  // layers without their distances. A longer one is accepted and its surplus entries are ignored.
  if (table.size() < culling->LayerCullInfoArray.size()) {
    Log::Error("The per-layer draw distances hold {} layers, not {}; they are not applied",
               table.size(), culling->LayerCullInfoArray.size());
    return;
  }
  for (size_t i = 0; i < culling->LayerCullInfoArray.size(); ++i) {
    auto& entry = culling->LayerCullInfoArray[i];
    // An entry may still be empty and has to be created before its fields can be written.
    if (!entry) entry.emplace();
    entry->UseDefaultCullDistance = table[i].UseDefaultCullDistance;
    entry->CullDistance = table[i].CullDistance;
  }
  // Called once after the whole array is filled, so that the component works from complete values.
  culling->OnValidate();
}

void GamePlayManager::GamplayIsReady() {
  // The loading screen stays up until the mode's manager reports here, which hides the building of
  // the level and the bus.
  SetActive(_loadingScreen, false);
  // The tutorial belongs to city pick-and-drop alone and comes up at each start until the store
  // marks it as completed with a 1.
  if (MainMenuManager::SelectedMode == UiModeSelection::Modes::CityPickDrop &&
      Store().GetInt(ProgressStore::kGPTutorialCompleted) != 1) {
    SetActive(_tutorial, true);
  }
  ShowGamePlayAds();
}

void GamePlayManager::UpdateUIOnTerminal(bool show) {
  // The flag is passed on as it is: true shows the listed objects and false hides them, so a
  // terminal that wants them gone passes false.
  for (auto& object : _uiToHideOnTerminal) SetActive(object, show);
}

bool GamePlayManager::GetCompletePanelActiveState() const {
  return _completePanel && _completePanel->ActiveSelf();
}

// ------------------------------------------------------------------ failing

void GamePlayManager::HideCollisionWarningCam() const {
  // The warning camera exists only with a parking manager; in the driving modes there is nothing
  // to switch off.
  ParkingModeGPManager* parking = ParkingModeGPManager::Instance();
  if (GameObject* cam = parking ? parking->GetCollisionWarningCam() : nullptr)
    cam->SetActive(false);
}

const char* GamePlayManager::FailTitle() const {
  return MainMenuManager::SelectedMode == UiModeSelection::Modes::CityFreeDrive ? "GAME OVER"
                                                                                : "LEVEL FAILED";
}

void GamePlayManager::LevelFailed(LevelFailedReason reason) {
  // A second failure, or a failure after completion, changes nothing, so the panels and the reason
  // stay those of the first result.
  if (_isLevelFinish) return;
  _isLevelFinish = true;
  HideCollisionWarningCam();
  _levelFailedReason = reason;
  // With `stop` set the wait time is not used. A break that is holding the clock gives it back
  // here unless the game is paused, which the delayed fail panel needs because its wait runs in
  // game time.
  ResetComercialBrakePopup(true, 0.0);
  // The failed bus is held where it stands while the panels show.
  if (GameObject* bus = _activePlayer.Get()) {
    if (auto* input = bus->GetComponent<VehicleInput>()) input->ApplyExternalBrakes(1.0f);
  }
  SetText(_preLevelFailLabel, FailTitle());
  // Each reason other than a crash shows the fuel text, so a new reason needs its own case here.
  SetText(_preLevelFailedDescription, reason == LevelFailedReason::GotCrashed
                                          ? "VEHICLE GOT CRASHED WHILE PARKING!!!"
                                          : "YOUR VEHICLE RAN OUT OF FUEL!!!");
  SetActive(_preLevelFail, true);
  RestartRoutine(_failPanelCo, ShowFailPanelLater());
}

Routine GamePlayManager::ShowFailPanelLater() {
  co_await WaitForSeconds(kFailPanelDelay);
  // The texts are filled before the panel is switched on, so it does not appear with old contents.
  SetText(_levelFailLabel, FailTitle());
  SetText(_levelFailCashTxt, FormatCashLevel(InGameCollectedCash()));
  SetActive(_preLevelFail, false);
  SetActive(_tutorial, false);  // its pages are about driving on, not over the way out
  SetActive(_failPanel, true);
  // The player camera carries the level's ears, so once it is off the sound manager's listener has
  // to take over or the panel would be silent.
  SetPlayerCameraActive(false);
  SoundManagerListener(true);
  if (ISoundManager* sound = ISoundManager::Instance()) sound->RainSound(false);
  hud.SetVehicleSounds(false);
  ShowGamePlayPannelAds();
}

// ------------------------------------------------------------------ completing

void GamePlayManager::LevelCompleted() {
  if (_isLevelFinish) return;
  _isLevelFinish = true;
  HideCollisionWarningCam();
  // Progress, cash and the counters of one completion reach the disk together.
  KeyValueStore::Transaction completion(Store());
  // The statistics come first: they pay the cash and fill the completion panel, which the sequence
  // started next only has to show.
  LevelCompleteSats();
  RestartRoutine(_completeLevelCo, CompleteLevelSequence());
  // Completions are counted towards the rating request until the player has rated;
  // CompleteLevelSequence reads the count before it shows that request.
  if (Store().GetInt(ProgressStore::kRated) != 1) {
    ProgressStore::AddToCounter(Store(), ProgressStore::kCountForRate, 1);
  }
  if (AnalyticsInitializer* analytics = AnalyticsInitializer::Instance();
      analytics && analytics->analyticsInitialized) {
    // This counter grows only while analytics is running, so it counts the completions that were
    // reported rather than all of them.
    const int played =
        ProgressStore::AddToCounter(Store(), ProgressStore::kAllLevelsPlayedCount, 1);
    AnalyticsInitializer::LogEventIfReady(
        fmt::format("Level_{}_Comp_Mode_{}", MainMenuManager::LevelNo,
                    UiModeSelection::Name(MainMenuManager::SelectedMode)));
    AnalyticsInitializer::LogEventIfReady(fmt::format("Totl_Times_Lvls_Plyd_{}", played));
  }
}

GamePlayManager::CompletionTable GamePlayManager::ComputeCompletionTable(
    UiModeSelection::Modes mode, int levelNo, UiWeatherSelection::Weather weather, float skillBar,
    int hits) {
  // Works from its arguments alone. Pick-and-drop level 2 in rain with the bar at 0.6 gives 4999,
  // -69, 60 and 199, a profit of 5189. Parking level 0 in dry weather with 3 hits and the bar at
  // 0.455 gives 1099, -30, 46 and 0, a profit of 1115.
  CompletionTable table;
  const int weatherBonus = weather == UiWeatherSelection::Weather::Rainy ? 199 : 0;
  // Rounded up, but a bar at 0.6 is skill 60, not 61: 0.6f * 100 lands a few millionths above
  // 60 in single precision, which a plain ceiling would turn into a point the player never had.
  const float skill = std::isfinite(skillBar) ? std::clamp(skillBar, 0.0f, 1.0f) * 100.0f : 0.0f;
  // The small deduction only matters next to a whole number: 60.000002 becomes 60, while 60.5
  // still becomes 61. An empty bar gives a ceiling of zero, not a negative point.
  const int skillRounded = static_cast<int>(std::ceil(skill - 1e-3f));
  // Amounts are figured in 64 bits and held at the 32-bit limits the table and the store keep,
  // so that no level number or hit count makes a payout wrap around.
  const std::int64_t level = levelNo;
  std::array<std::int64_t, kStatCount> wide{};
  if (UiModeSelection::IsParking(mode)) {
    table.labels = {"LEVEL BONUS", "HITS DEDUCTION", "PARKING SKILL", "WEATHER BONUS", "PROFIT"};
    // The hit count is widened before the multiplication; multiplied as a plain int, a huge count
    // could overflow before it reached the 64-bit array.
    wide = {1000 * level + 1099, -10 * std::int64_t{hits}, skillRounded, weatherBonus, 0};
  } else if (UiModeSelection::IsPickDrop(mode)) {
    table.labels = {"ROUTE INCOME", "RUNNING COST", "DRIVING SKILL", "WEATHER BONUS", "PROFIT"};
    wide = {1000 * level + 2999, -10 * level - 49, skillRounded, weatherBonus, 0};
  } else {
    // Free drive has neither rows nor a total, so the table goes back without hasTable being set
    // and the panel is left unfilled.
    return table;
  }
  table.hasTable = true;
  std::int64_t profit = 0;  // of the amounts as shown, so that the rows add up to it
  for (int i = 0; i < kStatCount - 1; ++i) {
    // Adding zero with saturation serves as the narrowing step: a value beyond the 32-bit range is
    // held at the nearest limit.
    table.counts[i] = ProgressStore::SaturatingAdd(wide[i], 0);
    profit += table.counts[i];
  }
  table.counts[kStatCount - 1] = ProgressStore::SaturatingAdd(profit, 0);
  return table;
}

void GamePlayManager::LevelCompleteSats() {
  const UiModeSelection::Modes mode = MainMenuManager::SelectedMode;
  // Progress is recorded in each mode, including those that have no completion table.
  ProgressStore::RecordLevelCompleted(Store(), mode, MainMenuManager::LevelNo,
                                      MainMenuManager::IsPlayOnceLevel);
  // The driving display's skill bar and stars; a scene without the display earns no skill.
  const PickDropScenesUIManager* display = PickDropScenesUIManager::Instance();
  const int stars = display ? display->GetActiveStarsCount() : 0;
  const float skillBar = display ? display->GetStarBarValue() : 0.0f;
  const CollisionChecker* checker =
      _activePlayer ? _activePlayer->GetComponent<CollisionChecker>() : nullptr;
  // A bus without a collision checker, or no bus at all, counts as zero hits. The figure only
  // enters the parking table.
  const int hits = checker ? checker->GetHitCountForParking() : 0;
  CompletionTable table = ComputeCompletionTable(mode, MainMenuManager::LevelNo,
                                                 MainMenuManager::SelectedWeather, skillBar, hits);
  _statLabels = table.labels;
  _statCounts = table.counts;
  // This is the first and regular payment of the profit; the panel's doubling offer later adds the
  // same amount again.
  ProgressStore::AddCash(Store(), table.Profit());
  if (table.hasTable && _completePanel) {
    if (auto* panel = _completePanel->GetComponent<CompleteLevelPanelScript>()) {
      // The panel is filled while the fade is only beginning and is shown about 7.5 seconds later,
      // at the end of CompleteLevelSequence.
      panel->LevelCompleted(table.counts, table.labels, stars);
    }
  }
}

Routine GamePlayManager::CompleteLevelSequence() {
  using Modes = UiModeSelection::Modes;
  // The steps run on game time: 2 seconds of fade, 5 seconds of completion scene, the
  // advertisement, half a second more and then the panel.
  SetActive(_fadePanel, true);
  co_await WaitForSeconds(2.0);

  SetActive(_fadePanel, false);
  // The driving interface, the camera and the minimap go together, and the listener changes over
  // before the jingle so that it can be heard.
  SetActive(_uiCanvas, false);
  SetPlayerCameraActive(false);
  if (DrivingModeGpManager* driving = DrivingModeGpManager::Instance()) {
    if (GameObject* map = driving->GetMap()) map->SetActive(false);
  }
  SoundManagerListener(true);
  if (ISoundManager* sound = ISoundManager::Instance()) {
    sound->PlayPreLevelCompSounds();
    sound->RainSound(false);
  }
  hud.SetVehicleSounds(false);
  SetActive(_preCompleteStuff, true);
  const Modes mode = MainMenuManager::SelectedMode;
  // At most one of the two labels shows, and free drive shows neither.
  if (UiModeSelection::IsParking(mode)) SetActive(_parkingCompletedLabel, true);
  if (UiModeSelection::IsPickDrop(mode)) SetActive(_routeCompletedLabel, true);
  co_await WaitForSeconds(5.0);

  // An exception from the advertising code would otherwise end this routine before the completion
  // panel appears and leave the player without a way on.
  try {
    ShowGamePlayPannelAds();
  } catch (const std::exception& e) {
    Log::Error("Caught an exception: {}", e.what());
  }
  co_await WaitForSeconds(0.5);

  // The clock stops only after the last wait, since WaitForSeconds would not finish at a time
  // scale of zero.
  Time::SetTimeScale(0.0f);
  SetActive(_completePanel, true);
  // The rating request comes with the third counted completion, when the count passes 2, and may
  // come again on later ones until the player has rated.
  if (RewardHandler* reward = RewardHandler::Instance();
      reward && Store().GetInt(ProgressStore::kRated) != 1 &&
      Store().GetInt(ProgressStore::kCountForRate) > 2) {
    reward->ShowRateUsPanelBottomRight();
  }
}

// ------------------------------------------------------------------ buttons

void GamePlayManager::LoadMainMenu() {
  // The loading screen is switched on before the load is requested, so it covers the change of
  // scene. Without a LoadingScreen component the scene is loaded directly.
  SetActive(_loadingScreen, true);
  if (LoadingScreen* loading = GetLoadingScreen()) {
    loading->LoadScene(GameScenes::kMainMenu, LoadSceneMode::Single, false);
  } else {
    Engine::Current().Scenes().LoadSceneAsync(GameScenes::kMainMenu);
  }
}

void GamePlayManager::RestartGamePlay() {
  SetActive(_loadingScreen, true);
  if (LoadingScreen* loading = GetLoadingScreen()) {
    // The loading screen runs the restart when there is one; otherwise the gameplay scene is
    // requested again, and its new manager's Awake resets the clock and the registration.
    loading->RestartGamePlay();
  } else {
    Engine::Current().Scenes().LoadSceneAsync(GameScenes::kGamePlayScenesManager);
  }
}

void GamePlayManager::UIClick(std::string_view name) {
  // While a reward is being handled every button is ignored, without even a click sound. This also
  // holds for the Escape key and for level.click, which both come through here.
  if (RewardHandler* reward = RewardHandler::Instance(); reward && reward->_rewardInProgress)
    return;
  if (name == "Home") {
    LoadMainMenu();
  } else if (name == "Retry") {
    RestartGamePlay();
  } else if (name == "Next") {
    // Level numbers count from zero and 9 is the last that Next can reach: from 8 it goes on to 9,
    // and from 9 it returns to the main menu. A play-once level has no successor either.
    if (MainMenuManager::LevelNo > 8 || MainMenuManager::IsPlayOnceLevel) {
      LoadMainMenu();
    } else {
      ++MainMenuManager::LevelNo;
      RestartGamePlay();
    }
  } else if (name == "NoContinueOnCrash") {
    // The crash question is closed first, then the level fails in the ordinary way with its notice
    // and delayed panel.
    SetActive(CrashPanel, false);
    LevelFailed(LevelFailedReason::GotCrashed);
  } else if (name == "Pause") {
    hud.Pause();
  } else if (name == "Resume") {
    hud.Resume();
  } else if (name == "Horn") {
    hud.ToggleHornBar();
  } else if (name == "Music") {
    hud.ToggleMusicBar();
  }
  // The sound follows whatever the name was, so an unknown name does nothing except click.
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayUiClick();
}

}  // namespace wh
