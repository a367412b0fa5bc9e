// Play stops while the window is not the one the player is using (another
// window has the focus, or it is minimised): no frame of the rules runs, the
// sounds wait where they are, the mouse is let go and the frozen picture
// says "PAUSED - CLICK TO CONTINUE". Getting the focus back does not resume
// by itself: a click, a key or a gamepad button, once let go, does, and the
// mouse is taken again. The click that gives the window its focus back is
// enough (window systems may report the focus after it); it launches nothing.
#pragma once

#include <cstdint>

// The notice drawn over the frozen picture.
extern const char* const PAUSE_TEXT;

// 1 while play is paused.
extern int32_t game_paused;

// What pause_pass did.
constexpr int PAUSE_NONE = 0;   // nothing: run the frame as usual
constexpr int PAUSE_HELD = 1;   // a paused pass: the frame must not run
constexpr int PAUSE_LEAVE = 2;  // a paused pass in which Escape was hit or Back was down

// One pass of the message loop while paused, of frame_ms milliseconds.
// Pauses when the window is not active.
int pause_pass(uint32_t frame_ms);
// For loops without a pause picture (the title screen): while the window is
// not active, the sounds wait and so does the caller, one frame_ms pass at a
// time, until it is active again or the window is closed.
void pause_wait_while_inactive(uint32_t frame_ms);
// Forgets a pause without resuming anything (a new game in the same process).
void pause_reset();
