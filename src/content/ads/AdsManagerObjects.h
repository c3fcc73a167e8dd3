// Builds the advertising manager's object for the start-up scene: the manager with its unit
// settings, the consent gate, the loading panel in front of the app-open ad and the
// no-internet panel; and the start-up scene's loading bar the manager fills.
#pragma once

namespace wh {

class AdsManager;
class GameObject;

// The start-up loading bar's canvas (part of the start-up scene) and the manager's object
// (kept across scenes once the manager has started). Returns the manager.
AdsManager* BuildAdsManagerObjects();

}  // namespace wh
