// The audio engine knows its backend interface, not the mixer's header.
#include "audio/AudioEngine.h"
#include "audio/mixer/MixerAudioBackend.h"
