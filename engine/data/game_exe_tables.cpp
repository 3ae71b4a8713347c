// The tile colours of the executable's version 1.01: eight hashed byte
// ranges that recognise that file, and per area the byte offsets of the
// colours and the runs of tile ids that use them. This data lies in the
// executable itself and is not part of this project; until someone who owns
// it supplies it, the table stays empty.

#include "engine/data/game_exe.h"

namespace zorbit {

const ExeColourTable& knownExeColours() {
    static const ExeColourTable table;
    return table;
}

}  // namespace zorbit
