// The kernel surfaces skinned through sampled sections (subtypes 15, 17, 23, 24,
// 26, 31, 32, 56, 59, 61 and 65): the sampler's sections (section_sampler.h)
// skinned into the body. The sweep along two rails (23) has two more forms chosen
// by Option1: 1 one profile followed by arc length (a straight profile gives the
// ruled skin of the rails, an open one a net of the rails and a spine through 11
// sections, a closed one the adaptive skin), 3 several profiles (the two-rail
// sweep of two_rail_sweep.h, a group among the profiles standing for its members,
// Option2 its scaling mode). 32 is the tube along its path alone.
#pragma once

#include <cstdint>

class ASurfClass;
class EntData;

inline constexpr uint8_t SURF_SECTION_KINDS[] = {15, 17, 23, 24, 26, 31, 32, 56, 59, 61, 65};
inline constexpr uint8_t SURF_TWO_RAIL = 23;
inline constexpr uint8_t SURF_SWEEP_SECTIONS = 31;
inline constexpr uint8_t SURF_SECTION_TUBE = 32;
inline constexpr int16_t SURF_TWO_RAIL_ONE_PROFILE = 1;
inline constexpr int16_t SURF_TWO_RAIL_PROFILES = 3;
// The sections of the open one-profile form.
inline constexpr int16_t SURF_TWO_RAIL_OPEN_SECTIONS = 10;

int16_t SURF_BuildFromSections(ASurfClass& surface);
int16_t SURF_BuildTwoRailProfile(ASurfClass& surface);
// 1 when the curve's ends lie within 0.001 of each other.
int16_t SURF_ProfileIsClosed(EntData* curve);
