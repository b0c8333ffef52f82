#pragma once
// The named values of the 2D layer's enumerated fields, each listed once: the fields, the
// configuration datablock and the lookups of the physics and the scene object read them here.

#include "console/consoleTypes.h"

extern const EnumTable o2dWorldLimitTable;
extern const EnumTable o2dDetectionTable;
extern const EnumTable o2dResponseTable;
// The blend factors with the OpenGL values they stand for.
extern const EnumTable o2dSrcBlendTable;
extern const EnumTable o2dDstBlendTable;
// Particle emitters' orientations and shapes, and particle effects' life modes.
extern const EnumTable o2dParticleOrientationTable;
extern const EnumTable o2dEmitterTypeTable;
extern const EnumTable o2dEffectModeTable;
// The text object's alignments.
extern const EnumTable o2dTextAlignTable;
// The path object's ways between nodes and what its riders do at their end node.
extern const EnumTable o2dPathTypeTable;
extern const EnumTable o2dPathFollowModeTable;

// The value of the first entry of that name, ignoring case, or notFound.
S32 o2dEnumValue(const EnumTable& table, const char* name, S32 notFound);
// The name of the first entry with that value, or "" when none has it.
const char* o2dEnumName(const EnumTable& table, S32 value);
