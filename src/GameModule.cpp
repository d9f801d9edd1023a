// The game's code links into every program as one object library; this file keeps
// the library non-empty while subsystems are still arriving.
