#include "program/media/music/cd_audio.h"

namespace velquin {

bool FindGameCD(bool /*search*/) {
    return false;
}

}  // namespace velquin
