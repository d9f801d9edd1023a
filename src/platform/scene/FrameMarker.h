#pragma once
// Where each frame ends, for a tool preloaded into the game: the allocation counter
// (tools/alloccount) defines `tw_frame_end(frame, tag)`, and an engine that finds it
// calls it once per frame, after the frame's last phase (its modules' frame end), with
// the frame's count and its tag. Without the tool nothing is called: the hook is looked
// up once per engine.
//
// A tag names what a frame was, for the tool's report: drivers set it (the tracing bot
// tags the frames in which it drags the pen "tracing") and clear it with none. A string
// that lives as long as the program (a literal). Main thread.

namespace tw::FrameMarker {

void SetTag(const char* tag);
const char* Tag();

}  // namespace tw::FrameMarker
