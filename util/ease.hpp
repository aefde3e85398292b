#pragma once
// Easing functions: map a normalised time k (0 at the start of a motion, 1 at its end) to a normalised
// progress. Pure, stateless and allocation-free, in 32-bit floats; no function clamps its input. Used by
// bullets (Cubic::Out) and anything else that animates by hand rather than through the tween library.
namespace EaseTween {

class Ease {
public:
    Ease() = delete;

    static float Linear(float k);

    class Quadratic {
    public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    class Cubic {
    public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    class Quartic {
    public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    class Quintic {
    public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    class Sinusoidal {
    public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    // In treats only k == 0 (or a denormal) as the start; Out treats anything within ~1e-6 of 1 as the end.
    class Exponential {
    public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    // Not a number outside [0, 1] (square root of a negative).
    class Circular {
    public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    // Period 0.4, phase 0.1. In and Out pin k <= 0 to 0 and k >= 1 to 1; InOut does not, and ends about
    // 0.000488 off at both ends.
    class Elastic {
    public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    // Overshoots by about 10 % (In dips below 0, Out rises past 1).
    class Back {
    public:
        static constexpr float s = 1.70158f;     // overshoot of In and Out
        static constexpr float s2 = 2.5949094f;  // overshoot of InOut: s * 1.525
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
    };
    class Bounce {
    public:
        static float In(float k);
        static float Out(float k);
        static float InOut(float k);
        // A hammer blow: the first arc of Out up to 1, then a jump into the last arc lowered by 0.1, ending
        // at 0.9 rather than 1.
        static float OutHammer(float k);
    };
};

}  // namespace EaseTween
