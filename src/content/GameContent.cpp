// The build order: the start-up scene first, then the game's scenes, then the fixture scenes
// that tests and reviewers use.
#include "content/GameContent.h"

#include "content/StartupScene.h"
#include "content/audio/AudioCheckScene.h"
#include "content/camera/CameraAidsCheckScene.h"
#include "content/camera/CameraScriptProbes.h"
#include "content/camera/WarningViewCommands.h"
#include "content/gallery/WidgetGalleryScene.h"
#include "content/level/GamePlayHostScene.h"
#include "content/lookbook/BusLookBookScene.h"
#include "content/lookbook/LookBookScene.h"
#include "content/lookbook/MaterialBookScene.h"
#include "content/lookbook/ShadowCheckScene.h"
#include "content/menu/MainMenuScene.h"
#include "content/parking/ParkingModeScene.h"
#include "content/people/PeopleCheckScene.h"
#include "content/people/PeopleCrowdScene.h"
#include "content/proving/ProvingGroundScene.h"
#include "content/sandbox/SandboxScene.h"
#include "content/traffic/TrafficCheckScene.h"
#include "content/vehicles/VehicleTestTrackScene.h"
#include "content/world/city/CityPreviewScene.h"
#include "content/world/city/CityWorld.h"
#include "content/world/offroad/OffroadPreviewScene.h"
#include "content/world/offroad/OffroadWorld.h"
#include "content/world/parking/ParkingScenes.h"
#include "platform/core/Engine.h"
#include "platform/core/NetworkSwitch.h"
#include "platform/core/ScriptRunner.h"
#include "platform/packages/traffic/TrafficScriptProbes.h"
#include "platform/physics/PhysicsScriptProbes.h"
#include "platform/render/RenderWorld.h"
#include "platform/sdk/AdsConsoleCommands.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/UiScriptCommands.h"
#include "state/GameScenes.h"
#include "state/ProgressStore.h"
#include "vehicle/VehicleConsoleCommands.h"

namespace wh {

// Fills the engine in a fixed order: stored defaults, the render system, the scenes, then the
// console commands. The order of the scene registrations is the build order, so moving a line here
// changes which scene comes after which. The builders are only handed over as functions at this
// point, so this step describes the scenes without constructing them.
void RegisterGameContent(Engine& engine) {
  // Before any scene reads them, whichever scene the game starts in (the main menu writes
  // them again at each of its starts).
  ProgressStore::WriteFirstStartDefaults(engine.Store());
  // Made up front: a system added while the engine walks its systems would upset that walk.
  RenderWorld::Of(engine);
  // This is a reference to the engine's own manager, so the helpers below that take the whole
  // engine can add their scenes to the same list.
  SceneManager& scenes = engine.Scenes();
  // The start-up scene hands over to whatever comes next in the build order, so the main menu has
  // to be registered directly after it. A scene slipped in between would be opened in place of the
  // menu.
  scenes.Register(kStartupSceneName, BuildStartupScene);
  scenes.Register(GameScenes::kMainMenu, BuildMainMenuScene);
  // The driving modes' worlds: city, then off-road.
  RegisterGamePlayScenes(engine, static_cast<WorldBuilder>(BuildCityWorld), BuildOffroadWorld);
  // From here come scenes that are opened by name, each pairing a name constant with its builder.
  scenes.Register(kProvingGroundSceneName, BuildProvingGroundScene);
  scenes.Register(kSandboxSceneName, BuildSandboxScene);
  scenes.Register(kCameraAidsCheckSceneName, BuildCameraAidsCheckScene);
  scenes.Register(kWidgetGallerySceneName, BuildWidgetGalleryScene);
  scenes.Register(kAudioCheckSceneName, BuildAudioCheckScene);
  scenes.Register(kLookBookSceneName, BuildLookBookScene);
  // A night or rain variant is a scene of its own with its own builder, because a registration
  // carries a name and a builder and no further settings.
  scenes.Register(kLookBookNightSceneName, BuildLookBookNightScene);
  scenes.Register(kShadowCheckSceneName, BuildShadowCheckScene);
  scenes.Register(kMaterialBookSceneName, BuildMaterialBookScene);
  scenes.Register(kMaterialBookNightSceneName, BuildMaterialBookNightScene);
  scenes.Register(kMaterialBookRainSceneName, BuildMaterialBookRainScene);
  // This helper takes the engine and does its own registering, so its position among these calls
  // decides where its scenes fall in the build order.
  RegisterBusLookBookScenes(engine);
  scenes.Register(kVehicleTestTrackSceneName, BuildVehicleTestTrackScene);
  scenes.Register(kPeopleCheckSceneName, BuildPeopleCheckScene);
  scenes.Register(kPeopleCrowdSceneName, BuildPeopleCrowdScene);
  // The crowd variants stay separate scenes so that each can be started alone by its name and
  // compared with the plain crowd.
  scenes.Register(kPeopleCrowdEmptySceneName, BuildPeopleCrowdEmptyScene);
  scenes.Register(kPeopleCrowdPerFigureSceneName, BuildPeopleCrowdPerFigureScene);
  scenes.Register(kPeopleCrowdFullDetailSceneName, BuildPeopleCrowdFullDetailScene);
  scenes.Register(kTrafficCheckSceneName, BuildTrafficCheckScene);
  scenes.Register(kTrafficCheckNightSceneName, BuildTrafficCheckNightScene);
  scenes.Register(kTrafficCheckNoMapSceneName, BuildTrafficCheckNoMapScene);
  scenes.Register(kCityPreviewSceneName, BuildCityPreviewScene);
  scenes.Register(kCityPreviewAerialSceneName, BuildCityPreviewAerialScene);
  scenes.Register(kOffroadPreviewSceneName, BuildOffroadPreviewScene);
  scenes.Register(kOffroadPreviewNightSceneName, BuildOffroadPreviewNightScene);
  scenes.Register(kOffroadPreviewAerialSceneName, BuildOffroadPreviewAerialScene);
  // The parking grounds and their previews; the parking mode adds its start-up object and levels.
  RegisterParkingScenes(engine, AttachParkingModeToEnvironment);
  // The commands go to the engine and its console, not to a scene, so one registration at start-up
  // covers whichever scene is open.
  RegisterVehicleConsoleCommands(engine);
  RegisterWarningViewCommands(engine.GetConsole());
  ads::RegisterAdsConsoleCommands(engine.GetConsole());
  AnalyticsSdk::RegisterConsoleCommands(engine.GetConsole());
  RegisterNetworkSwitch(engine);
}

// Kept apart from RegisterGameContent because it needs a script runner and not an engine; a start
// without scripts can leave it out. Each call adds its own commands or probes to the same runner,
// so the names have to stay distinct across the five.
void RegisterScriptExtensions(ScriptRunner& runner) {
  RegisterUiScriptExtensions(runner);
  RegisterTrafficScriptProbes(runner);
  RegisterPhysicsScriptProbes(runner);
  RegisterCameraScriptProbes(runner);
  RegisterVehicleScriptCommands(runner);
}

}  // namespace wh
