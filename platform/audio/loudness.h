// Level measures of decoded sound: sample peak, RMS and integrated loudness
// (ITU-R BS.1770: K-weighting, 400 ms blocks every 100 ms, the absolute gate
// at -70 LUFS and the relative gate 10 LU below). Used by the sound-set check
// (tools/sound_levels) and by the sound script to set every clip's level.
// A clip shorter than one block is measured as one block of its own length.
#pragma once

#include "platform/audio/decode.h"

namespace sp {

struct SoundLevels {
    double peakDb = -120;  ///< highest absolute sample, dBFS
    double rmsDb = -120;   ///< over the whole clip, dBFS
    double loudness = -70; ///< integrated loudness, LUFS (-70 for silence)
};

SoundLevels MeasureLevels(const PcmClip& clip);

} // namespace sp
