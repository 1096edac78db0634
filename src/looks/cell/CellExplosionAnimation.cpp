/*
 * Hides the particles until the shake ends, then plays them, hides FX and schedules the object's
 * destruction.
 */
#include "looks/cell/CellExplosionAnimation.h"

#include "engine/Engine.h"
#include "engine/ViewObject.h"
#include "looks/tween/UITweenRectPosition.h"

namespace hexmire {

void CellExplosionAnimation::Remap(const CloneMap& map) {
    map.Remap(particles);
    map.Remap(trembling);
    map.Remap(FX);
}

void CellExplosionAnimation::Awake() {
    if (particles) particles->SetActive(false);
    if (trembling) trembling->OnFinished.Add(this, &CellExplosionAnimation::OnTrembled);
}

void CellExplosionAnimation::OnTrembled() {
    double life = 0;
    if (particles) {
        particles->SetActive(true);
        auto& p = particles->Particles();
        p.Play(GameTime());
        // Particles born at the end of the duration still live out their lifetime: 1 plus 0.5
        // keeps the object for 1.5 seconds.
        life = static_cast<double>(p.duration) + static_cast<double>(p.startLifetime);
    }
    if (FX) FX->SetActive(false);
    GetEngine()->Destroy(Object(), life > 0 ? life : 1e-3);
}

}  // namespace hexmire
