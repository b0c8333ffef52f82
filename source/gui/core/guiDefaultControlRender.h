#pragma once
// Frames and backgrounds drawn from a profile: bevelled boxes, the profile's border kinds, and
// frames cut from the profile's bitmap array. A null profile draws nothing; a skin with fewer
// pieces than a frame needs draws the frame's fallback or nothing, never reading past its pieces.

#include "math/color.h"
#include "math/mRect.h"

class GuiControlProfile;

void renderRaisedBox(const RectI& rect, const GuiControlProfile* profile);
void renderLoweredBox(const RectI& rect, const GuiControlProfile* profile);
void renderSunkenBox(const RectI& rect, const GuiControlProfile* profile);
// By the profile's border kind: 0 nothing, 1 to 5 drawn styles, -1 to -3 bitmap frames.
void renderProfileBorder(const RectI& rect, const GuiControlProfile* profile);
void renderFilledBorder(const GuiControlProfile* profile, const RectI& rect);
void renderFramedRect(const RectI& rect, const ColorI& frame, const ColorI& fill);
// Nine pieces per state, states counted from 1.
void renderBitmapFrame9(const RectI& rect, S32 state, const GuiControlProfile* profile);
void renderBitmapFrame9At(S32 first, const RectI& rect, const GuiControlProfile* profile);
// Left, middle and right pieces per state, states counted from 1.
void renderBitmapFrame3(S32 state, const RectI& rect, const GuiControlProfile* profile);
