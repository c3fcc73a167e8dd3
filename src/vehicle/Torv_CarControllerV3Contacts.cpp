// The bus controller's body contacts: impacts reported to listeners at intervals, and the
// scraping drag state that fades once a contact ends.
#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {

// Sorts the contact points of body collisions into hits and scrapes and keeps both in bus
// coordinates. Hits add up in the m_sumImpact fields over successive callbacks until HandleImpacts
// averages them, raises onImpact and clears them, while scrapes go straight into the smoothed
// m_localDrag fields. Hardness is a vote of +1 or -1 per contact with a known ground material, and
// a total of zero or more reads as hard. The strong-impact time is noted even with processContacts
// off, because UpdateWheelSleep depends on it.
void Torv_CarControllerV3::OnCollisionEnter(const Collision& collision) {
  if (collision.relativeVelocity.Magnitude() > 4.0f)
    m_lastStrongImpactTime = static_cast<float>(Time::SinceStart());
  if (processContacts) ProcessContacts(collision, true);
}

void Torv_CarControllerV3::OnCollisionStay(const Collision& collision) {
  if (processContacts) ProcessContacts(collision, false);
}

void Torv_CarControllerV3::ProcessContacts(const Collision& collision, bool isCollisionEnter) {
  if (!m_rigidbody) return;
  int impactCount = 0, dragCount = 0;
  Vector3 impactPosition, impactVelocity, dragPosition, dragVelocity;
  int impactHardness = 0, dragHardness = 0;
  const float relativeSpeed = collision.relativeVelocity.Magnitude();

  for (const ContactPoint& contact : collision.contacts) {
    const Collider* other = contact.otherCollider ? contact.otherCollider : collision.collider;
    UpdateGroundMaterialCached(other ? other->sharedMaterial().get() : nullptr,
                               m_lastImpactedMaterial, m_impactedGroundMaterial);
    int h = 0;
    if (m_impactedGroundMaterial) {
      h = m_impactedGroundMaterial->surfaceType == GroundMaterial::SurfaceType::Hard ? 1 : -1;
    }
    Vector3 w = m_rigidbody->GetPointVelocity(contact.point);
    if (collision.rigidbody) w -= collision.rigidbody->GetPointVelocity(contact.point);
    const float wn = Vector3::Dot(w, contact.normal);
    // wn is negative when the bus moves into the surface. With a threshold of 0.6, -1.0 is a hit,
    // -0.3 a scrape, and 0.8 is parting and counts as neither. On first touch, enough relative
    // speed makes every point a hit, even one that only slides.
    if (wn < -impactThreeshold || (isCollisionEnter && relativeSpeed > impactMinSpeed)) {
      ++impactCount;
      impactPosition += contact.point;
      impactVelocity += collision.relativeVelocity;
      impactHardness += h;
    } else if (wn < impactThreeshold) {
      ++dragCount;
      dragPosition += contact.point;
      dragVelocity += w;
      dragHardness += h;
    }
  }

  if (impactCount > 0) {
    const float inv = 1.0f / static_cast<float>(impactCount);
    // The callback adds one averaged impact however many points it had; only the hardness vote
    // grows with the points.
    ++m_sumImpactCount;
    m_sumImpactPosition += m_transform->InverseTransformPoint(impactPosition * inv);
    m_sumImpactVelocity += m_transform->InverseTransformDirection(impactVelocity * inv);
    m_sumImpactHardness += impactHardness;
  }
  if (dragCount > 0) {
    const float inv = 1.0f / static_cast<float>(dragCount);
    UpdateDragState(m_transform->InverseTransformPoint(dragPosition * inv),
                    m_transform->InverseTransformDirection(dragVelocity * inv), dragHardness);
  }
}

void Torv_CarControllerV3::UpdateDragState(const Vector3& dragPosition, const Vector3& dragVelocity,
                                           int dragHardness) {
  const float dt = Time::DeltaTime();
  // At a dt of 0.02 the position moves 0.2 of the way and the velocity 0.4. At about 0.03 m/s or
  // less only the velocity fades, and the position and hardness of the last scrape stay.
  if (dragVelocity.SqrMagnitude() > 0.001f) {
    m_localDragPosition =
        Vector3::Lerp(m_localDragPosition, dragPosition, Mathf::Clamp01(10.0f * dt));
    m_localDragVelocity =
        Vector3::Lerp(m_localDragVelocity, dragVelocity, Mathf::Clamp01(20.0f * dt));
    m_localDragHardness = dragHardness;
  } else {
    m_localDragVelocity =
        Vector3::Lerp(m_localDragVelocity, Vector3::Zero(), Mathf::Clamp01(10.0f * dt));
  }
}

void Torv_CarControllerV3::HandleImpacts() {
  const float now = static_cast<float>(Time::SinceStart());
  // Impacts that come too early stay in the sums and go out with the next report.
  if (now - m_lastImpactTime < impactInterval || m_sumImpactCount <= 0) return;
  const float inv = 1.0f / static_cast<float>(m_sumImpactCount);
  m_sumImpactPosition *= inv;
  m_sumImpactVelocity *= inv;
  if (onImpact.HasListeners()) {
    current = this;
    // Listeners read the averages from the sum fields during this call, so clearing must wait
    // until it returns.
    onImpact.Invoke();
    current = nullptr;
  }
  m_sumImpactCount = 0;
  m_sumImpactPosition = Vector3::Zero();
  m_sumImpactVelocity = Vector3::Zero();
  m_sumImpactHardness = 0;
  // Shifting the stored time varies the gap: 0.2 s with a spread of 0.4 gives 0.12 to 0.28 s.
  m_lastImpactTime =
      now + impactInterval * Random::Range(-impactIntervalRandom, impactIntervalRandom);
}

}  // namespace wh
