// The Horizons reader of the ephemeris tests, shared by the planner tests.
#include "ephemeris/horizonsrows.cpp"
