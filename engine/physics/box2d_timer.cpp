// Box2D times every island of every step with the wall clock, for a profile
// (b2World::GetProfile) the engine never reads. A crowd of bodies that do not touch
// each other is a crowd of one-body islands, and the clock calls came to a tenth of
// its step. These definitions stand in for the library's own: the dynamic linker
// binds Box2D's calls to the executable's, and the profile reads zero.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
