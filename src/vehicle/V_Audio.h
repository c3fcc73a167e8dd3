// The bus's own sounds, made every frame from its controller's state: an engine whose speed and
// gear are simulated from the driven wheels' spin (the controller has no engine), turbo whistle
// and blow-off, transmission whine, tyre skid, off-road rumble, wheel bumps, wind, impacts and
// scraping, the air-brake hiss at a stop, and the sounds driven from outside: the reverse beep,
// the gear-shift click, the obstacle beep and the horn's source.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "vehicle/BusWarningSounds.h"

namespace wh {

class AudioSource;
class Torv_CarControllerV3;

class V_Audio : public Behaviour, public BusWarningSounds {
 public:
  // Engine speeds in revolutions per minute.
  struct Engine {
    Ref<AudioSource> audioSource;
    float idleRpm = 600.0f;
    float idlePitch = 0.25f;
    float idleVolume = 0.4f;
    float maxRpm = 6000.0f;
    // The parking levels lower it to 0.6, so a bus manoeuvring in a lot never screams.
    float maxPitch = 1.5f;
    float maxVolume = 0.6f;
    float throttleRpmBoost = 500.0f;
    float throttleVolumeBoost = 0.4f;
    float wheelsToEngineRatio = 16.0f;
    int gears = 5;
    float gearDownRpm = 2500.0f;
    float gearUpRpm = 5000.0f;
    float gearUpRpmRate = 5.0f;
    float gearDownRpmRate = 6.0f;
    float volumeChangeRateUp = 48.0f;
    float volumeChangeRateDown = 16.0f;
  };

  struct EngineExtras {
    Ref<AudioSource> turboAudioSource;
    float turboMinRpm = 3500.0f;
    float turboMaxRpm = 5500.0f;
    float turboMinPitch = 0.8f;
    float turboMaxPitch = 1.5f;
    float turboMaxVolume = 1.0f;
    bool turboRequiresThrottle = true;
    AudioClipPtr turboDumpClip;
    float turboDumpMinRpm = 5000.0f;
    float turboDumpMinInterval = 2.0f;
    float turboDumpMinThrottleTime = 0.3f;
    float turboDumpVolume = 0.5f;
    Ref<AudioSource> transmissionAudioSource;
    float transmissionMaxRatio = 0.9f;
    float transmissionMinPitch = 0.2f;
    float transmissionMaxPitch = 1.1f;
    float transmissionMinVolume = 0.1f;
    float transmissionMaxVolume = 0.2f;
  };

  // Speeds in m/s, forces in N.
  struct Wheels {
    Ref<AudioSource> skidAudioSource;
    float skidMinSlip = 2.0f;
    float skidMaxSlip = 7.0f;
    float skidMinPitch = 0.9f;
    float skidMaxPitch = 0.8f;
    float skidMaxVolume = 0.75f;
    Ref<AudioSource> offroadAudioSource;
    float offroadMinSpeed = 1.0f;
    float offroadMaxSpeed = 20.0f;
    float offroadMinPitch = 0.3f;
    float offroadMaxPitch = 2.5f;
    float offroadMinVolume = 0.3f;
    float offroadMaxVolume = 0.6f;
    AudioClipPtr bumpAudioClip;
    float bumpMinForceDelta = 2000.0f;
    float bumpMaxForceDelta = 18000.0f;
    float bumpMinVolume = 0.2f;
    float bumpMaxVolume = 0.6f;
  };

  struct Impacts {
    AudioClipPtr hardImpactAudioClip;
    AudioClipPtr softImpactAudioClip;
    float minSpeed = 0.1f;
    float maxSpeed = 10.0f;
    float minPitch = 0.3f;
    float maxPitch = 0.6f;
    float randomPitch = 0.2f;
    float minVolume = 0.7f;
    float maxVolume = 1.0f;
    float randomVolume = 0.2f;
  };

  struct Drags {
    Ref<AudioSource> hardDragAudioSource;
    Ref<AudioSource> softDragAudioSource;
    float minSpeed = 2.0f;
    float maxSpeed = 20.0f;
    float minPitch = 0.6f;
    float maxPitch = 0.8f;
    float minVolume = 0.8f;
    float maxVolume = 1.0f;
    AudioClipPtr scratchAudioClip;
    float scratchRandomThreshold = 0.02f;
    float scratchMinSpeed = 2.0f;
    float scratchMinInterval = 0.2f;
    float scratchMinPitch = 0.7f;
    float scratchMaxPitch = 1.1f;
    float scratchMinVolume = 0.9f;
    float scratchMaxVolume = 1.0f;
  };

  struct Wind {
    Ref<AudioSource> windAudioSource;
    float minSpeed = 3.0f;
    float maxSpeed = 30.0f;
    float minPitch = 0.5f;
    float maxPitch = 1.0f;
    float maxVolume = 0.5f;
  };

  struct WheelAudioData {
    float lastDownforce = 0.0f;
    float lastWheelBumpTime = 0.0f;
    // Set once the wheel has carried the bus: the landing of a bus just placed is no bump.
    bool settled = false;
  };

  // The simulated gearbox's answer for a wheel speed: the gear and the engine speed it gives
  // before clamping and smoothing.
  struct GearAndRpm {
    int gear = 0;
    float rpm = 0.0f;
  };
  static GearAndRpm SimulateGearbox(const Engine& engine, float wheelsRpm);

  Ref<AudioSource> audioClipTemplate;
  Ref<AudioSource> HornAs;
  Engine engine;
  EngineExtras engineExtras;
  Wheels wheels;
  Impacts impacts;
  Drags drags;
  Wind wind;
  float skidRatioChangeRate = 40.0f;
  float offroadSpeedChangeRate = 20.0f;
  float offroadCutoutSpeed = 0.02f;
  float dragCutoutSpeed = 0.01f;
  float turboRatioChangeRate = 8.0f;
  float wheelsRpmChangeRateLimit = 400.0f;

  std::vector<AudioClipPtr> _airBrakes;
  Ref<AudioSource> _reverseSoundAS;
  AudioClipPtr _gearShiftSound;
  bool playBrakeAudioOnce = false;
  bool _isReversing = false;
  Ref<AudioSource> _warningBeepAS;
  // The obstacle beep used when no sound manager offers its own (the template sets it).
  AudioClipPtr _obstacleBeepClip;

  int simulatedGear() const { return m_gear; }
  float simulatedEngineRpm() const { return m_engineRpm; }

  void BusReverseAudioHandler(bool isReversing);
  void PlayGearShiftSound();
  void BusIsNearObstacleWarningBeepHandler(bool isNear) override;
  AudioSource* GetBusReverseAS() const { return _reverseSoundAS.Get(); }
  AudioSource* GetWarningBeepAS() const { return _warningBeepAS.Get(); }
  void DisableReverseAndWarningSources() override;
  void EnableReverseAndWarningSources() override;

  // One-shot sound on a short-lived object; nothing below 0.01 volume or pitch, or without a
  // clip. Returns the source that plays it (null when nothing plays).
  AudioSource* PlayOneTime(const AudioClipPtr& clip, const Vector3& position, float volume,
                           float pitch = 1.0f);

  // The controller's impact report (its onImpact event).
  void DoImpactAudio();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void StopContinuousSounds();
  void DoEngineAudio(float dt);
  void DoEngineExtrasAudio(float dt, float now);
  void DoBodyDragAudio(float now);
  void DoWindAudio();
  void DoTireAudio(float dt);
  void DoAirBrakesAudio();
  void DoWheelBumps(float now);
  AudioSource* CreateWarningBeepSource();

  Torv_CarControllerV3* m_vehicle = nullptr;
  int m_impactListener = 0;
  float m_engineRpm = 0.0f;
  float m_engineThrottleRpm = 0.0f;
  float m_engineRpmDamp = 0.0f;
  float m_wheelsRpm = 0.0f;
  int m_gear = 0;
  int m_lastGear = 0;
  float m_skidRatio = 0.0f;
  float m_offroadSpeed = 0.0f;
  float m_lastScratchTime = 0.0f;
  float m_turboRatio = 0.0f;
  float m_lastTurboDumpTime = 0.0f;
  float m_lastThrottleInput = 0.0f;
  float m_lastThrottlePressedTime = 0.0f;
  std::vector<WheelAudioData> m_audioData;
};

}  // namespace wh
