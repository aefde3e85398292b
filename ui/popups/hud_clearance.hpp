#pragma once
// Keeps a world-space popup from being read through the HUD: as the popup climbs into the band at the top
// of the screen where the counters, the timer and the opponents line sit, it fades out, so damage numbers
// over an opponent near the top edge never pile up on the money or the timer. Only the drawn colour
// changes; the popup keeps its own text and colour.
#include "combat/popups/popup.hpp"

class HudClearance : public engine::Behaviour {
    ARENA_BEHAVIOUR(HudClearance, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<HudClearance>& t);

    engine::Ref<Popup> Source;
    // The HUD's band, as a fraction of the screen's height from its top edge: nothing shows inside it.
    float TopBand = 0.12f;
    // Below the band the popup comes back to full strength over this fraction of the screen's height.
    float FadeBand = 0.05f;

    // The strength (0 to 1) of a popup drawn at `fromTop` (fraction of the height from the top edge).
    float StrengthAt(float fromTop) const;

    void OnAfterFrame() override;
    bool ResetForReuse() override { return true; }
};
